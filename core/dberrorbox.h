#pragma once
// How a database error that ends an operation reaches the user.
#include "platform/db/database.h"

#include <exception>
#include <functional>

class QWidget;

namespace tv::core {

/// Shows the error's message and detail in the error box.
void ShowDbError(QWidget *parent, const db::DbError &e);

/// Runs `work`; when it throws a database error, the error is shown and false
/// returned (the operation ends there). Any other exception (memory, a damaged
/// file) ends the operation the same way, with UnexpectedError's message.
bool RunShowingDbError(QWidget *parent, const std::function<void()> &work);

/// The message for an exception that is not a database error: a Spanish text,
/// with the exception's own text as the detail.
db::DbError UnexpectedError(const std::exception_ptr &error);

} // namespace tv::core
