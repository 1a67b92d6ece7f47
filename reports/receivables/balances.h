#pragma once
// The procedures of the client balance, collections-versus-sales and annual
// collections reports: each returns the rows its layout binds. They count the
// documents of the receivable reports (ReceivableDocuments) of one currency,
// trailing blanks of the code ignored, with the signed value VALOR for a
// charge (TIPO 'C') and -VALOR for a credit. A collection is a credit whose
// type is a receipt type (CXC_TRANSACCIONES.TIPO2 'R'). Clients compare by
// code as text, both ends of the range included. Money values are Money.
#include "platform/db/database.h"
#include "platform/reports/rowset.h"

#include <QDate>
#include <QString>

namespace tv::receivables_reports {

/// CLIENTE, NOMBRE, INICIAL (signed sum dated before `from`), COMPRAS
/// (charges from `from` 00:00 to `to` 23:59:00), PAGOS (credits in that
/// range), FINAL = INICIAL + COMPRAS - PAGOS; clients whose four figures are
/// all zero are left out; by code.
reports::RowSet kavBalanceSaldos(const db::Database &db, const QString &currency, const QString &first,
                                 const QString &last, const QDate &from, const QDate &to);

/// One chosen month: month 1..12 of a year 1..9999; anything else (the 0/0 of
/// an unused pair) counts no document.
struct MonthYear {
    int month = 0;
    int year = 0;
};

/// CLIENTE, NOMBRE, VENDEDOR (the client's), VMESn (charges of month n), CMESn
/// (collections of month n), RMESn = CMESn - VMESn for n = 1..3, and VMEST,
/// CMEST, RMEST over the three; clients with a charge or a collection in one
/// of the months, by code.
reports::RowSet kavRelacionCV(const db::Database &db, const QString &first, const QString &last,
                              const QString &currency, const MonthYear &m1, const MonthYear &m2, const MonthYear &m3);

/// CLIENTE, NOMBRE, ENERO … DICIEMBRE (collections dated in each month of
/// `year`) and TOTAL; clients with a collection in the year, by code. A year
/// outside 1..9999 counts nothing.
reports::RowSet kavCobrosAnuales(const db::Database &db, int year, const QString &first, const QString &last,
                                 const QString &currency);

/// The year a year box sends: the leading number of its text (blanks
/// skipped, "20x6" gives 20); no number, or one beyond 999999, gives 0.
int LeadingYear(const QString &text);

/// The month columns of kavCobrosAnuales, January first.
const QStringList &MonthColumns();

}  // namespace tv::receivables_reports
