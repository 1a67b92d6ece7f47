#pragma once
// An agency's own tables. Every agency keeps its movements, stock, counters,
// closing archive, receipts and orders in tables of its own whose names its
// `Agencias` row holds; this module creates that set from the row.
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QString>

namespace tv::core {

/// The names an `Agencias` row gives an agency's tables (trimmed, unchecked).
struct AgencyTableNames {
    QString tMov01a;    // movement headers
    QString tMov01b;    // movement lines
    QString tEArt01;    // stock per article
    QString tSal01;     // balance view (live stock per article)
    QString tSalFec01;  // balances at a date, kept by the balance repair tool
    QString tCorre01;   // counters and print settings per transaction type
    QString tCierre01;  // closing archive
    QString tFis01;     // prefix of the yearly physical-count tables
    QString tRec01a;    // receipt headers
    QString tRec01b;    // receipt lines
    QString tPed01a;    // order headers
    QString tPed01b;    // order lines
    QString tqrAnt01a;  // aging detail view
    QString tqrAnt01b;  // aging header view
    QString tqrMov01a;  // document list view
};

/// The customary names for agency `numero` ("01" gives MOV01A, MOV01B, EART01,
/// qrSal01, SALFEC01, CORRE01, Cierre01, FIS01, REC01A, REC01B, PED01A, PED01B,
/// qrAnt01a, qrAnt01b, qrMov01a).
AgencyTableNames DefaultAgencyTableNames(const QString &numero);

/// A new `Agencias` row: number, name, table names, rates and open period.
struct AgencyRow {
    QString numero;
    QString nombre;
    AgencyTableNames tables;
    Money tasa1 = Money(1);
    Money tasa2 = Money(1);
    Money tasaCambio = Money(1);
    Money impuesto = Money::fromRaw(11200);  // 1.12
    int mes = 1;
    int ano = 2026;
    QString sAjuste;
    QString eAjuste;
    bool listar = true;
};

/// Inserts the `Agencias` row (values bound; table names checked first).
void InsertAgencyRow(const db::Database &db, const AgencyRow &row);

/// The number of every `Agencias` row, in order.
QStringList AgencyNumbers(const db::Database &db);

/// Reads the table names of agency `numero` from its `Agencias` row.
/// Throws DbError when there is no such row.
AgencyTableNames ReadAgencyTableNames(const db::Database &db, const QString &numero);

/// Creates (or completes) the table set of agency `numero` under the names its
/// `Agencias` row holds, in one transaction. Every name is checked first: a bad
/// name throws DbError and creates nothing. Running it again changes nothing.
void CreateAgencyTables(const db::Database &db, const QString &numero);

/// Creates the table set of every `Agencias` row (used by migrations that add
/// columns to the agency tables).
void CreateAllAgencyTables(const db::Database &db);

/// Creates the book table (prefix + year) and the count table ("Con" + that
/// name) of a yearly physical count when they are missing, both empty.
void CreateYearCountTables(const db::Database &db, const QString &prefix, int year);

}  // namespace tv::core
