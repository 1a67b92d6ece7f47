#pragma once
// A document is printed and stored together: its rows are written in a
// transaction, the job is handed to the printer, and the transaction commits
// when the spooler accepted the job. Every posting that prints what it stores
// goes through here, so none can leave a printed document without its rows or
// rows for a job that never printed.
#include "platform/db/database.h"

#include <QString>
#include <functional>

namespace tv::print {

/// In one transaction on `db` (or the caller's, when one is open): `store`
/// writes the rows, then `print` composes the document on the printer object
/// and ends its job, answering whether the spooler accepted it. The
/// transaction commits only then, and true is returned. A job that was not
/// accepted rolls everything back and gives false (Spooler::lastRefusal says
/// why). Anything that throws rolls back, drops the job being composed (a
/// failed write prints nothing) and goes on.
bool PrintAndStore(const db::Database &db, const std::function<void()> &store, const std::function<bool()> &print);

}  // namespace tv::print
