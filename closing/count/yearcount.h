#pragma once
// The year-end count: per agency and year a book table (every article's book
// balance and cost when the year was generated) and a count table (the
// counted articles, their count and the difference), both named from the
// agency's count prefix and the year. The counts later replace the agency's
// stock table, and two reports read the tables.
#include "platform/db/database.h"
#include "platform/db/money.h"
#include "platform/reports/layout.h"
#include "platform/reports/report.h"
#include "platform/reports/rowset.h"

#include <QList>
#include <QString>
#include <optional>

namespace tv::closing {

/// The years the year-end count takes: from 2000 up to the current year
/// (the workstation's clock).
constexpr int kFirstCountYear = 2000;
int LastCountYear();

/// The year typed at a year prompt, read as an amount (commas dropped, the
/// leading number taken, an empty answer 0). Nothing when it lies below
/// 2000 or above the current year. With `whole` the amount is rounded to a whole year
/// (halves to the even one) before the check.
std::optional<Money> ReadCountYear(const QString &answer, bool whole);

/// The two tables of a year: the book table (prefix and year) and the count
/// table ("Con" and the book table's name). Names checked.
struct YearCountTables {
    QString book;
    QString count;
};
YearCountTables YearCountTableNames(const QString &prefix, int year);
/// The tables of a year read by ReadCountYear when both exist; nothing when
/// either is missing or the year is not a whole number (it names no table).
std::optional<YearCountTables> ExistingYearTables(const db::Database &db, const QString &prefix, Money year);

enum class GenerateResult {
    Generated,
    Exists,  // the book or the count table of the year exists: nothing created
};
/// Creates the year's book table, filled from every article with its stock
/// row's balance (0 when negative, null without a stock row) and its cost,
/// and the empty count table, in one transaction.
GenerateResult GenerateYearCount(const db::Database &db, const QString &prefix, const QString &stockTable, int year);

/// A row of a count (or book) table.
struct YearCountRow {
    QString codigo;
    QString descripcion;
    std::optional<Money> nSaldo;  // null in a book row of an article without stock row
    Money precosto;               // a null cost as 0
    std::optional<double> conteo;
    std::optional<double> diferencia;
};

/// Every row of the count table, by code.
QList<YearCountRow> YearCountRows(const db::Database &db, const YearCountTables &t);
/// The count row of an article; nothing when it was not counted yet.
std::optional<YearCountRow> FindYearCount(const db::Database &db, const YearCountTables &t, const QString &code);
/// The book row of an article; nothing when it is not in the book table.
std::optional<YearCountRow> FindYearBook(const db::Database &db, const YearCountTables &t, const QString &code);

/// Adds the count row of an article not counted yet; false, with nothing
/// written, when another workstation counted it meanwhile.
bool InsertYearCount(const db::Database &db, const YearCountTables &t, const YearCountRow &row);
/// Replaces the count and the difference of an article's count rows.
void UpdateYearCount(const db::Database &db, const YearCountTables &t, const QString &code, double conteo,
                     double diferencia);

/// Adds `quantity` (negative: takes it away) to the stored count of an
/// article, never below zero, and its difference with it; the count it now
/// has, or nothing when the article has no count row. What another
/// workstation stored meanwhile is added to, not replaced. A count beyond
/// the money range throws db::DbError with nothing changed.
std::optional<double> AddToYearCount(const db::Database &db, const YearCountTables &t, const QString &code,
                                     double quantity);

enum class YearAdjustResult {
    Adjusted,
    WrongPeriod,  // the open period is not January of the year after the count
    NoCounts,     // the count table has no rows: the stock table is left alone
};
/// Replaces every row of the stock table by the counted quantities of the
/// year, valued at the count rows' cost (a null cost or count as 0), in one
/// transaction. Allowed only while `openPeriodKey` is January of year + 1
/// and the workstation's agency row, read and held inside the transaction,
/// still has that month open.
YearAdjustResult AdjustStockFromYearCount(const db::Database &db, const YearCountTables &t, const QString &stockTable,
                                          const QString &openPeriodKey, int year);

/// The costed count: every counted article found in ARTICULOS with its book
/// balance, count and difference and each one's value at cost.
reports::RowSet CostedCountRows(const db::Database &db, const YearCountTables &t);
/// The articles of the book table with a positive balance and no count row.
reports::RowSet NotCountedRows(const db::Database &db, const YearCountTables &t);

reports::Layout FisicoLayout();

/// The count report layout, handed its rows and headings by frmMenuFisico2.
class drFisico : public reports::DataReport {
    Q_OBJECT
public:
    drFisico();
};

}  // namespace tv::closing
