/*
 * Runs a test's work on a second connection in its own thread and tells, through two atomic flags,
 * how far it has come.
 */
#include "tests/support/elsewhere.h"

namespace tv::test {

Elsewhere::Elsewhere(const db::ConnectionSettings &settings, std::function<void(const db::Database &)> work)
    : thread_([this, settings, work = std::move(work)] {
          try {
              const db::Database other = db::Database::open(settings);
              started_ = true;
              work(other);
          } catch (const db::DbError &e) {
              error_ = e.message() + u' ' + e.detail();
          }
          // Set after error_ is written, on both ways out of the try, so whoever sees done() finds
          // the error text complete.
          done_ = true;
      })
{}

void Elsewhere::join()
{
    if (thread_.joinable()) thread_.join();
}

bool AnotherSessionWaits(const db::Database &db)
{
    if (db.isSQLite()) return true;
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                                    "wait_event_type = 'Lock' AND pid <> pg_backend_pid()"))
               .toInt()
           > 0;
}

}  // namespace tv::test
