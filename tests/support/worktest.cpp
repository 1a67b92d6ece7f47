/*
 * Wraps the work context around the database fixture: it is emptied and given the new connection
 * once the base SetUp has made it, and emptied again before the base TearDown removes the
 * database.
 */
#include "tests/support/worktest.h"

#include "core/schema/agency.h"
#include "core/workcontext.h"

namespace tv::test {

void WorkTest::SetUp()
{
    DbTest::SetUp();
    core::resetContext();
    core::ctx().MainConnection = db;
}

void WorkTest::TearDown()
{
    core::resetContext();
    DbTest::TearDown();
}

void WorkTest::addAgency(const QString &numero, const QString &nombre, bool listar)
{
    core::AgencyRow row;
    row.numero = numero;
    row.nombre = nombre;
    row.tables = core::DefaultAgencyTableNames(numero);
    row.listar = listar;
    core::InsertAgencyRow(db, row);
    core::CreateAgencyTables(db, numero);
}

}  // namespace tv::test
