#pragma once
// The fixture of tests that run the program's code on a fresh database: the
// work context starts empty with this database as its connection, and is
// emptied again afterwards.
#include "tests/support/testdb.h"

#include <QString>

namespace tv::test {

class WorkTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// An `Agencias` row `numero` with the customary table names, and its tables.
    void addAgency(const QString &numero, const QString &nombre, bool listar = true);
};

}  // namespace tv::test
