#pragma once
// How a database error that ends an operation reaches the user.
#include "platform/db/database.h"

#include <functional>

class QWidget;

namespace tv::core {

/// Shows the error's message and detail in the error box.
void ShowDbError(QWidget *parent, const db::DbError &e);

/// Runs `work`; when it throws a database error, the error is shown and false
/// returned (the operation ends there).
bool RunShowingDbError(QWidget *parent, const std::function<void()> &work);
/// The same, with `operation` ("NO SE PUDO ...") shown beneath the message.
bool RunShowingDbError(QWidget *parent, const QString &operation, const std::function<void()> &work);

} // namespace tv::core
