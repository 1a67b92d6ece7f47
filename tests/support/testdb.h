#pragma once
// A fresh database for each test: a temporary SQLite file (with its accounting
// sibling), or, when TRALVIO_TEST_PG names a PostgreSQL server ("host:port"),
// a fresh database on that server, dropped afterwards.
#include "platform/db/database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace tv::test {

class TestDatabase {
public:
    /// Creates the database; with `schema` the program's migrations are applied.
    explicit TestDatabase(bool schema = true);
    ~TestDatabase();
    const db::Database &db() const { return db_; }
    /// Connection settings of this database (to open a second connection).
    db::ConnectionSettings settings() const { return settings_; }
    /// A folder for files the test writes (DATA.INI, PDFs...).
    QString folder() const { return dir_.path(); }
    static bool onPostgres();

private:
    QTemporaryDir dir_;
    db::ConnectionSettings settings_;
    db::Database db_;
    QString pgName_;
};

/// Fixture: fresh database with the schema, clock frozen at 2026-03-16 10:30,
/// TRALVIO_HOME pointed at a temporary folder, message boxes recorded.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<TestDatabase> tdb;
    db::Database db;
};

}  // namespace tv::test
