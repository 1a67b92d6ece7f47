/*
 * Computes per-client sums of receivable documents for three reports through one shared query.
 * Each procedure describes its figures as a list of date windows, and sumByClient turns each
 * window into one sum column and returns one record per client, with the sums in window order. The
 * procedures then read those sums by position, derive balances or totals and drop clients with
 * nothing to show. The order in which windows are pushed must therefore match the order in which
 * they are read.
 */
#include "reports/receivables/balances.h"

#include "core/helpers.h"
#include "reports/receivables/frame.h"

#include <QDateTime>
#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

namespace {

// What a sum counts of each document.
enum class Counted { Signed, Charges, Credits, Collections };

// One sum over the documents dated in [from, to) (or [from, to] with
// `toIncluded`); a null bound leaves that side open; an empty window
// counts nothing.
struct Window {
    Counted counted = Counted::Signed;
    QDateTime from, to;
    bool toIncluded = false;
    bool empty = false;
};

// The expressions use the aliases E for the document and T for its transaction type, so they work
// only in a query whose FROM supplies both. The signed form subtracts any document whose TIPO is
// not 'C', while the credit forms require 'A'.
QString countedValue(Counted c)
{
    switch (c) {
    case Counted::Signed: return u"CASE WHEN E.TIPO = 'C' THEN E.VALOR ELSE -E.VALOR END"_s;
    case Counted::Charges: return u"CASE WHEN E.TIPO = 'C' THEN E.VALOR ELSE 0 END"_s;
    case Counted::Credits: return u"CASE WHEN E.TIPO = 'A' THEN E.VALOR ELSE 0 END"_s;
    case Counted::Collections: return u"CASE WHEN E.TIPO = 'A' AND T.TIPO2 = 'R' THEN E.VALOR ELSE 0 END"_s;
    }
    return {};
}

// The month `m` as a window of `counted`; a month or year out of range gives
// an empty window.
Window monthWindow(Counted counted, const MonthYear &m)
{
    // Starts out empty and is opened only after the range check, so the early return needs no
    // further work and never builds an invalid date.
    Window w{counted, {}, {}, false, true};
    if (m.month < 1 || m.month > 12 || m.year < 1 || m.year > 9999) return w;
    const QDate first(m.year, m.month, 1);
    w.from = DayStart(first);
    // The end is the start of the next month and is excluded, which handles month lengths and year
    // ends: 12/2024 runs from 1 December 2024 up to, but not including, 1 January 2025.
    w.to = DayStart(first.addMonths(1));
    w.empty = false;
    return w;
}

// Per client of the range with a document of the currency in `where`: the
// client's code, name and seller, then one sum per window, by code.
struct ClientSums {
    QString cliente, nombre, vendedor;
    std::vector<Money> sums;
};

// `where` limits which documents are read at all, and only its dates are used, not its `counted`.
// The windows then split those documents into columns, so `where` must cover every window or their
// sums would miss documents.
std::vector<ClientSums> sumByClient(const db::Database &db, const QString &currency, const QString &first,
                                    const QString &last, const std::vector<Window> &windows, const Window &where)
{
    QString sql = u"SELECT C.CODIGO, C.NOMBRE, C.VENDEDOR"_s;
    std::vector<std::pair<QString, QDateTime>> bounds;
    // Builds the date condition and records the values to bind under names made from the window:
    // window 0 uses :w0s and :w0e, `where` uses :alls and :alle. Distinct names keep the bounds of
    // different windows apart in one statement.
    const auto condition = [&](const Window &w, const QString &name) {
        if (w.empty) return u"1 = 0"_s;
        QStringList parts;
        const auto bound = [&](const QDateTime &at, const QString &op, const QString &suffix) {
            // An open side adds neither a condition nor a bound value, so the placeholders in the
            // text and the entries in `bounds` stay in step.
            if (!at.isValid()) return;
            const QString placeholder = QString(u':' + name + suffix);
            parts << QString(u"E.FECHA "_s + op + u' ' + placeholder);
            bounds.emplace_back(placeholder, at);
        };
        bound(w.from, u">="_s, u"s"_s);
        bound(w.to, w.toIncluded ? u"<="_s : u"<"_s, u"e"_s);
        return parts.isEmpty() ? u"1 = 1"_s : parts.join(u" AND "_s);
    };
    for (size_t i = 0; i < windows.size(); ++i) {
        const Window &w = windows[i];
        // An empty window still takes a column, a constant 0, so the positions of the sums after
        // it do not shift.
        if (w.empty) sql += u", 0"_s;
        else
            sql += u", SUM(CASE WHEN "_s + condition(w, u"w"_s + QString::number(i)) + u" THEN "_s
                   + countedValue(w.counted) + u" ELSE 0 END)"_s;
    }
    // The inner join drops documents whose client code is not in CLIENTES.
    sql += u" FROM "_s + ReceivableDocuments() + u" INNER JOIN CLIENTES C ON C.CODIGO = E.CLIENTE WHERE "_s
           + CurrencyIs(u":m"_s) + u" AND C.CODIGO BETWEEN :a AND :b AND "_s + condition(where, u"all"_s)
           + u" GROUP BY C.CODIGO, C.NOMBRE, C.VENDEDOR ORDER BY C.CODIGO"_s;
    db::Query q = db.prepare(sql);
    q.bindCode(u":m"_s, currency.trimmed()).bindCode(u":a"_s, first).bindCode(u":b"_s, last);
    // The bounds can be bound only now, since the placeholders are collected while the text is
    // being built.
    for (const auto &[name, value] : bounds) q.bind(name, value);
    q.exec();
    std::vector<ClientSums> out;
    while (q.next()) {
        ClientSums c{q.trimmed(u"CODIGO"_s), q.text(u"NOMBRE"_s), q.trimmed(u"VENDEDOR"_s), {}};
        // The first three columns are code, name and seller, so the sum of window i is column i +
        // 3.
        for (size_t i = 0; i < windows.size(); ++i) c.sums.push_back(q.money(int(i) + 3));
        out.push_back(std::move(c));
    }
    return out;
}

QVariant money(Money m) { return QVariant::fromValue(m); }

}  // namespace

reports::RowSet kavBalanceSaldos(const db::Database &db, const QString &currency, const QString &first,
                                 const QString &last, const QDate &from, const QDate &to)
{
    const QDateTime start = DayStart(from), end = DayEnd(to);
    // The first window stops just before `start` and the other two begin at it, so no document
    // counts both in the opening balance and in the period.
    const std::vector<Window> windows{
        {Counted::Signed, {}, start, false, false},
        {Counted::Charges, start, end, true, false},
        {Counted::Credits, start, end, true, false},
    };
    reports::RowSet rows(QStringList{u"CLIENTE"_s, u"NOMBRE"_s, u"INICIAL"_s, u"COMPRAS"_s, u"PAGOS"_s, u"FINAL"_s});
    // The overall window has no lower bound because the opening balance needs the documents from
    // before the period too.
    for (const ClientSums &c :
         sumByClient(db, currency, first, last, windows, {Counted::Signed, {}, end, true, false})) {
        const Money inicial = c.sums[0], compras = c.sums[1], pagos = c.sums[2];
        // An opening balance of 100 with charges of 50 and payments of 30 ends at 120.
        const Money final = inicial + compras - pagos;
        // A zero final balance alone does not drop the client: charges of 50 paid by 50 in the
        // period still give a row.
        if (inicial.isZero() && compras.isZero() && pagos.isZero() && final.isZero()) continue;
        rows.addRow({c.cliente, c.nombre, money(inicial), money(compras), money(pagos), money(final)});
    }
    return rows;
}

reports::RowSet kavRelacionCV(const db::Database &db, const QString &first, const QString &last,
                              const QString &currency, const MonthYear &m1, const MonthYear &m2, const MonthYear &m3)
{
    std::vector<Window> windows;
    // Pushes two windows per month, so month n (from 0) has its charges at 2n and its collections
    // at 2n + 1. An unused month yields empty windows and keeps its place.
    for (const MonthYear &m : {m1, m2, m3}) {
        windows.push_back(monthWindow(Counted::Charges, m));
        windows.push_back(monthWindow(Counted::Collections, m));
    }
    QStringList columns{u"CLIENTE"_s, u"NOMBRE"_s, u"VENDEDOR"_s};
    for (const QString &n : {u"1"_s, u"2"_s, u"3"_s, u"T"_s})
        columns << u"VMES"_s + n << u"CMES"_s + n << u"RMES"_s + n;
    reports::RowSet rows(columns);
    // The default window is open on both sides, so clients with documents outside the three months
    // come back too; the zero test below removes them.
    for (const ClientSums &c : sumByClient(db, currency, first, last, windows, {})) {
        if (std::all_of(c.sums.begin(), c.sums.end(), [](Money m) { return m.isZero(); })) continue;
        QList<QVariant> row{c.cliente, c.nombre, c.vendedor};
        Money sales, collected;
        for (size_t n = 0; n < 3; ++n) {
            const Money v = c.sums[2 * n], cobro = c.sums[2 * n + 1];
            // The third figure is collections minus charges, so charges of 200 with collections of
            // 150 show -50. The order must follow VMES, CMES, RMES in the column list.
            row << money(v) << money(cobro) << money(cobro - v);
            sales += v;
            collected += cobro;
        }
        row << money(sales) << money(collected) << money(collected - sales);
        rows.addRow(row);
    }
    return rows;
}

int LeadingYear(const QString &text)
{
    // The range is tested on the double before the conversion to int, which cuts any fraction:
    // 2024.7 gives 2024 and 0.5 gives 0.
    const double y = core::ParseAmount(text).toDouble();
    return y >= 1 && y <= 999999 ? int(y) : 0;
}

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Its order must match the windows for months 1 to 12 in kavCobrosAnuales.
const QStringList &MonthColumns()
{
    static const QStringList months{u"ENERO"_s,      u"FEBRERO"_s, u"MARZO"_s,     u"ABRIL"_s,
                                    u"MAYO"_s,       u"JUNIO"_s,   u"JULIO"_s,     u"AGOSTO"_s,
                                    u"SEPTIEMBRE"_s, u"OCTUBRE"_s, u"NOVIEMBRE"_s, u"DICIEMBRE"_s};
    return months;
}

reports::RowSet kavCobrosAnuales(const db::Database &db, int year, const QString &first, const QString &last,
                                 const QString &currency)
{
    reports::RowSet rows(QStringList{u"CLIENTE"_s, u"NOMBRE"_s} + MonthColumns() + QStringList{u"TOTAL"_s});
    // The columns are already set here, so a year out of range returns a row set without rows but
    // with its full column list.
    if (year < 1 || year > 9999) return rows;
    std::vector<Window> windows;
    for (int m = 1; m <= 12; ++m) windows.push_back(monthWindow(Counted::Collections, {m, year}));
    // Limits the query to documents of the year, but not to collections: a client with only
    // charges in it comes back with twelve zeros and is dropped below.
    const Window wholeYear{Counted::Collections, DayStart(QDate(year, 1, 1)), DayStart(QDate(year, 1, 1).addYears(1)),
                           false, false};
    for (const ClientSums &c : sumByClient(db, currency, first, last, windows, wholeYear)) {
        Money total;
        QList<QVariant> row{c.cliente, c.nombre};
        for (Money m : c.sums) {
            row << money(m);
            total += m;
        }
        // The months are tested as well as the total, because 100 in one month and -100 in another
        // add up to zero and the client must still be listed.
        if (total.isZero() && std::all_of(c.sums.begin(), c.sums.end(), [](Money m) { return m.isZero(); })) continue;
        row << money(total);
        rows.addRow(row);
    }
    return rows;
}

}  // namespace tv::receivables_reports
