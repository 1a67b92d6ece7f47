#pragma once
// How a database error that ends an operation reaches the user.
#include "platform/db/database.h"

class QWidget;

namespace tv::core {

/// Shows the error's message and detail in the error box.
void ShowDbError(QWidget *parent, const db::DbError &e);

} // namespace tv::core
