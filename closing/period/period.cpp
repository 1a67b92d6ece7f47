#include "closing/period/period.h"

#include "core/agencychoice.h"
#include "core/mainmenu.h"
#include "platform/db/dialect.h"

using namespace Qt::StringLiterals;

namespace tv::closing {

namespace {

// A table the operation needs: checked, and refused when the agency has none.
QString needed(const QString &name)
{
    if (name.trimmed().isEmpty()) throw db::DbError(u"LA AGENCIA NO TIENE DEFINIDAS SUS TABLAS DE INVENTARIO"_s);
    return db::checkedIdentifier(name);
}

const QString kStockColumns = u"CODIGO, PEDIDO, RESERVADO, DISPONIBLE, SALDOANTERIOR, SALDOANTERIORQ, ENTRADAS, "
                              u"ENTRADASQ, SALIDAS, SALIDASQ, SALDO, SALDOQ"_s;

// A new stock row for the article: `values` in kStockColumns order after CODIGO.
void insertStockRow(const db::Database &db, const QString &table, const QString &codigo, const QList<Money> &values)
{
    db::Query i = db.prepareCached(u"INSERT INTO "_s + table + u" ("_s + kStockColumns
                                   + u") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    i.add(db::storedCode(codigo));
    for (const Money m : values) i.add(QVariant::fromValue(m));
    i.exec();
}

// The agency row, held until the transaction ends so that two workstations
// never close, reopen or update the same agency at once. Postings hold it
// shared (core::HoldOpenMonth): the close waits for those under way, and
// those that come meanwhile wait for it and then see the month it opened.
OpenPeriod holdOpenPeriod(const db::Database &db, const QString &numero)
{
    db::Query h(db, u"UPDATE Agencias SET Mes = Mes WHERE NUMERO = :n"_s);
    h.bindCode(u":n"_s, numero).exec();
    return ReadOpenPeriod(db, numero);
}

// The agency's movement lines, held until the transaction ends: a posting
// another workstation has under way is counted once it is committed, and none
// is added while the month's lines are being summed.
void holdMovementLines(const db::Database &db, const QString &lines) { db::lockForNumbering(db, lines); }

void writeOpenPeriod(const db::Database &db, const QString &numero, int mes, int ano)
{
    db::Query q(db, u"UPDATE Agencias SET Mes = :m, Ano = :a, MesCon = :k WHERE NUMERO = :n"_s);
    q.bind(u":m"_s, mes)
        .bind(u":a"_s, ano)
        .bind(u":k"_s, QString::number(mes) + QString::number(ano))
        .bindCode(u":n"_s, numero)
        .exec();
}

void report(const Progress &p, Phase phase, int done, int total)
{
    if (p) p(phase, done, total);
}

// The transfer codes of SYSDATA (blank when the installation has none).
struct TransferCodes {
    QString out, in;
};
TransferCodes transferCodes(const db::Database &db)
{
    db::Query q(db, u"SELECT TRASLADOS_SALIDA, TRASLADOS_ENTRADA FROM SYSDATA"_s);
    q.exec();
    TransferCodes c;
    if (q.next()) c = {q.trimmed(u"TRASLADOS_SALIDA"_s), q.trimmed(u"TRASLADOS_ENTRADA"_s)};
    while (q.next()) {
    }
    return c;
}

// The month's lines of both directions, goods in ("C") and goods out ("A"),
// summed per article in one read: the lines that carry the month's key and
// those without a key (found by header or date), each by the index on
// MESCON. An entry is worth its price times its quantity, an exit its cost
// (1 when it has none), a transfer either way its quantity at the cost the
// month began with.
struct MonthSums {
    QString sql;  // SELECT CODIGO, EQ, EV, SQ, SV ... GROUP BY CODIGO
    void bind(db::Query &q, const OpenPeriod &p, const TransferCodes &tc) const
    {
        BindMonthRule(q, p);
        if (!tc.out.isEmpty() || !tc.in.isEmpty()) q.bind(u":ts"_s, tc.out).bind(u":te"_s, tc.in);
    }
};

MonthSums monthSums(const PeriodTables &t, const TransferCodes &tc)
{
    const QString qty = u"COALESCE(X.CANTIDAD, 0)"_s;
    const QString own = u"CASE WHEN X.TIPOTRAN = 'C' THEN ROUND(COALESCE(X.PRECIO, 0) * "_s + qty
                        + u", 4) ELSE COALESCE(X.COSTO, 1) END"_s;
    const bool transfers = !tc.out.isEmpty() || !tc.in.isEmpty();
    const QString value = transfers ? u"CASE WHEN X.TRANSACCION IN (:ts, :te) THEN ROUND("_s + qty
                                          + u" * COALESCE(A.PRECOSTO, 0), 4) ELSE "_s + own + u" END"_s
                                    : own;
    const QString columns =
        u"SELECT L.CODIGO, L.TIPOTRAN, L.TRANSACCION, L.CANTIDAD, L.PRECIO, L.COSTO FROM "_s + t.lines + u" L"_s;
    const QString directions = u"L.TIPOTRAN IN ('C', 'A')"_s;
    const QString lines = columns + u" WHERE "_s + directions + u" AND L.MESCON = :k1 UNION ALL "_s + columns
                          + u" WHERE "_s + directions + u" AND "_s + UnkeyedMonthLine(t.headers);
    const auto sum = [](const QString &direction, const QString &what) -> QString {
        return u"SUM(CASE WHEN X.TIPOTRAN = '"_s + direction + u"' THEN "_s + what + u" ELSE 0 END)"_s;
    };
    MonthSums s;
    s.sql = u"SELECT X.CODIGO AS CODIGO, "_s + sum(u"C"_s, qty) + u" AS EQ, "_s + sum(u"C"_s, value) + u" AS EV, "_s
            + sum(u"A"_s, qty) + u" AS SQ, "_s + sum(u"A"_s, value) + u" AS SV FROM ("_s + lines + u") X"_s
            + (transfers ? u" LEFT JOIN ARTICULOS A ON A.CODIGO = X.CODIGO"_s : QString()) + u" GROUP BY X.CODIGO"_s;
    return s;
}

// Rows for the articles of `codesSql` (aliased L) that have none, with 0 in
// every column.
QString insertMissing(const QString &stock, const QString &codesSelect)
{
    return u"INSERT INTO "_s + stock + u" ("_s + kStockColumns
           + u") SELECT C.CODIGO, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 "_s + u"FROM ("_s + codesSelect
           + u") C WHERE NOT EXISTS (SELECT 1 FROM "_s + stock + u" S WHERE S.CODIGO = C.CODIGO)"_s;
}

// The month's sums, kept on this connection for the steps that post them
// (and dropped with the transaction's end or by postMonth).
const QString kMonthSumsTable = u"CIERRE_SUMAS"_s;

// The month posted into the stock table, as AddStockMovement posts each line:
// the month's lines read once into their sums per article, the sums added to
// the articles' rows, and rows made for the articles that had none.
void postMonth(const db::Database &db, const PeriodTables &t, const OpenPeriod &p, const TransferCodes &tc,
               const Progress &progress)
{
    const MonthSums s = monthSums(t, tc);
    report(progress, Phase::Entries, 0, 2);
    db::execDdl(db, u"CREATE TEMP TABLE "_s + kMonthSumsTable
                        + u" (CODIGO VARCHAR(20) NOT NULL PRIMARY KEY, EQ %MONEY%, EV %MONEY%, SQ %MONEY%, "
                          u"SV %MONEY%)"_s);
    db::Query gather(db, u"INSERT INTO "_s + kMonthSumsTable + u" (CODIGO, EQ, EV, SQ, SV) "_s + s.sql);
    s.bind(gather, p, tc);
    gather.exec();
    report(progress, Phase::Entries, 1, 2);
    db.exec(u"UPDATE "_s + t.stock
            + u" SET ENTRADAS = ENTRADAS + M.EQ, ENTRADASQ = ENTRADASQ + M.EV, SALIDAS = SALIDAS + M.SQ, "
              u"SALIDASQ = SALIDASQ + M.SV FROM "_s
            + kMonthSumsTable + u" M WHERE "_s + t.stock + u".CODIGO = M.CODIGO"_s);
    report(progress, Phase::Entries, 2, 2);
    report(progress, Phase::Exits, 0, 1);
    db.exec(u"INSERT INTO "_s + t.stock + u" ("_s + kStockColumns
            + u") SELECT M.CODIGO, 0, 0, 0, 0, 0, M.EQ, M.EV, M.SQ, M.SV, 0, 0 FROM "_s + kMonthSumsTable
            + u" M WHERE NOT EXISTS (SELECT 1 FROM "_s + t.stock + u" S WHERE S.CODIGO = M.CODIGO)"_s);
    db.exec(u"DROP TABLE "_s + kMonthSumsTable);
    report(progress, Phase::Exits, 1, 1);
}

bool validPeriod(const OpenPeriod &p) { return p.mes >= 1 && p.mes <= 12 && p.ano > 0 && !p.mesCon.isEmpty(); }

}  // namespace

PeriodTables PeriodTables::of(const core::WorkContext &c)
{
    auto checkedOrBlank = [](const QString &n) { return n.trimmed().isEmpty() ? QString() : db::checkedIdentifier(n); };
    PeriodTables t;
    t.stock = checkedOrBlank(c.AgencyStockTable);
    t.archive = checkedOrBlank(c.AgencyCloseArchiveTable);
    t.lines = checkedOrBlank(c.AgencyMovLineTable);
    t.headers = checkedOrBlank(c.AgencyMovHeaderTable);
    t.datedBalances = checkedOrBlank(c.AgencyDatedBalanceTable);
    return t;
}

void AddStockMovement(const db::Database &db, const QString &stockTable, const QString &mode, const QString &codigo,
                      Money cantidad, Money valor)
{
    const bool in = mode == u"E"_s;
    const QString set = in ? u"ENTRADAS = ENTRADAS + :q, ENTRADASQ = ENTRADASQ + :v"_s
                           : u"SALIDAS = SALIDAS + :q, SALIDASQ = SALIDASQ + :v"_s;
    const QString table = db::checkedIdentifier(stockTable);
    db::Query u = db.prepareCached(u"UPDATE "_s + table + u" SET "_s + set + u" WHERE CODIGO = :c"_s);
    u.bind(u":q"_s, cantidad).bind(u":v"_s, valor).bindCode(u":c"_s, codigo).exec();
    if (u.rowsAffected() > 0) return;
    QList<Money> row(11);
    row[in ? 5 : 7] = cantidad;
    row[in ? 6 : 8] = valor;
    insertStockRow(db, table, codigo, row);
}

void AddStockQuantity(const db::Database &db, const QString &stockTable, const QString &mode, const QString &codigo,
                      Money cantidad)
{
    int column;  // position after CODIGO in kStockColumns
    QString set;
    if (mode == u"E"_s) {
        column = 5;
        set = u"ENTRADAS = ENTRADAS + "_s;
    } else if (mode == u"S"_s) {
        column = 7;
        set = u"SALIDAS = SALIDAS + "_s;
    } else if (mode == u"SA"_s) {
        column = 3;
        set = u"SALDOANTERIOR = "_s;
    } else {
        return;
    }
    const QString table = db::checkedIdentifier(stockTable);
    db::Query u = db.prepareCached(u"UPDATE "_s + table + u" SET "_s + set + u":q WHERE CODIGO = :c"_s);
    u.bind(u":q"_s, cantidad).bindCode(u":c"_s, codigo).exec();
    if (u.rowsAffected() > 0) return;
    QList<Money> row(11);
    row[column] = cantidad;
    insertStockRow(db, table, codigo, row);
}

OpenPeriod ReadOpenPeriod(const db::Database &db, const QString &numero)
{
    db::Query q(db, u"SELECT Mes, Ano, MesCon FROM Agencias WHERE NUMERO = :n"_s);
    q.bindCode(u":n"_s, numero).exec();
    if (!q.next()) throw db::DbError(u"NO EXISTE LA AGENCIA "_s + numero.trimmed());
    OpenPeriod p{int(q.integer(u"Mes"_s)), int(q.integer(u"Ano"_s)), q.trimmed(u"MesCon"_s)};
    while (q.next()) {
    }
    return p;
}

void RefreshOpenPeriod(core::WorkContext &c, const db::Database &db)
{
    const OpenPeriod p = ReadOpenPeriod(db, c.AgencyNumber);
    core::SetOpenPeriod(c, p.mesCon, p.mes, p.ano);
    core::SetMenuPeriodText(c.OpenPeriodText);
}

void RebuildMonthBalances(const db::Database &db, const PeriodTables &t, const OpenPeriod &period, Money cashRate,
                          const Progress &progress)
{
    const QString stock = needed(t.stock);
    needed(t.lines);
    needed(t.headers);
    if (!validPeriod(period)) throw db::DbError(u"EL PERIODO ABIERTO DE LA AGENCIA NO ES VALIDO"_s);
    if (cashRate.isZero()) throw db::DbError(u"LA TASA DE CAMBIO DE LA AGENCIA ES CERO"_s);
    db::Transaction tx(db);
    holdMovementLines(db, t.lines);

    report(progress, Phase::Initialising, 0, 1);
    db.exec(u"UPDATE "_s + stock
            + u" SET ENTRADAS = 0, ENTRADASQ = 0, SALIDAS = 0, SALIDASQ = 0, SALDO = 0, SALDOQ = 0"_s);
    report(progress, Phase::Initialising, 1, 1);

    const TransferCodes tc = transferCodes(db);
    // Exits before the costs: a transfer out takes the cost the month began with.
    postMonth(db, t, period, tc, progress);

    report(progress, Phase::Costs, 0, 1);
    const QString base = u"(COALESCE(SALDOANTERIOR, 0) + ENTRADAS)"_s;
    db::Query cost(db, u"UPDATE ARTICULOS SET PRECOSTO = C.COSTO, PRECOSDOL = C.COSTO / :rate FROM (SELECT CODIGO, "
                       u"(COALESCE(SALDOANTERIORQ, 0) + ENTRADASQ) * 1.0 / "_s
                           + base + u" AS COSTO FROM "_s + stock + u" WHERE "_s + base
                           + u" > 0) C WHERE ARTICULOS.CODIGO = C.CODIGO"_s);
    cost.bind(u":rate"_s, cashRate).exec();
    report(progress, Phase::Costs, 1, 1);

    report(progress, Phase::Finishing, 0, 1);
    db.exec(u"UPDATE "_s + stock
            + u" SET SALDO = COALESCE(SALDOANTERIOR, 0) + (ENTRADAS - SALIDAS), "
              u"SALDOQ = COALESCE(SALDOANTERIORQ, 0) + (ENTRADASQ - SALIDASQ)"_s);
    report(progress, Phase::Finishing, 1, 1);
    tx.commit();
}

namespace {
// The close of the month held in `period`, on the caller's transaction.
CloseResult closeHeldMonth(const db::Database &db, const core::WorkContext &c, const PeriodTables &t,
                           const OpenPeriod &period, const Progress &progress)
{
    const QString stock = needed(t.stock);
    const QString archive = needed(t.archive);
    RebuildMonthBalances(db, t, period, c.AgencyCashRate, progress);

    CloseResult r;
    r.closedKey = period.mesCon;
    r.prioridad = int(db.scalar(u"SELECT COALESCE(MAX(PRIORIDAD), 0) + 1 FROM "_s + archive).toLongLong());
    db::Query copy(db, u"INSERT INTO "_s + archive
                           + u" (CODIGO, MESCON, PRIORIDAD, SALDOANTERIOR, SALDOANTERIORQ, ENTRADAS, ENTRADASQ, "
                             u"SALIDAS, SALIDASQ, SALDO, SALDOQ) SELECT CODIGO, :k, :p, COALESCE(SALDOANTERIOR, 0), "
                             u"COALESCE(SALDOANTERIORQ, 0), ENTRADAS, ENTRADASQ, SALIDAS, SALIDASQ, SALDO, SALDOQ "
                             u"FROM "_s
                           + stock);
    copy.bind(u":k"_s, period.mesCon).bind(u":p"_s, r.prioridad).exec();
    db.exec(u"UPDATE "_s + stock
            + u" SET SALDOANTERIOR = SALDO, SALDOANTERIORQ = SALDOQ, ENTRADAS = 0, ENTRADASQ = 0, SALIDAS = 0, "
              u"SALIDASQ = 0"_s);

    const bool yearEnd = period.mes == 12;
    r.opened.mes = yearEnd ? 1 : period.mes + 1;
    r.opened.ano = yearEnd ? period.ano + 1 : period.ano;
    r.opened.mesCon = QString::number(r.opened.mes) + QString::number(r.opened.ano);
    writeOpenPeriod(db, c.AgencyNumber, r.opened.mes, r.opened.ano);
    return r;
}
}  // namespace

CloseResult CloseMonth(const db::Database &db, core::WorkContext &c, const Progress &progress)
{
    const PeriodTables t = PeriodTables::of(c);
    needed(t.stock);
    needed(t.archive);
    if (c.AgencyCashRate.isZero()) throw db::DbError(u"LA TASA DE CAMBIO DE LA AGENCIA ES CERO"_s);

    CloseResult r;
    bool movedOn = false;
    {
        db::Transaction tx(db);
        const OpenPeriod period = holdOpenPeriod(db, c.AgencyNumber);
        // Only the month this workstation shows is closed: when another one
        // closed or reopened a month meanwhile, nothing is closed here and
        // the month open now is shown instead.
        movedOn = period.mesCon != c.OpenPeriodKey.trimmed();
        if (!movedOn) {
            r = closeHeldMonth(db, c, t, period, progress);
            tx.commit();
        }
    }
    RefreshOpenPeriod(c, db);
    if (movedOn) throw db::DbError(u"EL MES CONTABLE CAMBIO EN OTRA ESTACION"_s);
    return r;
}

QString ClosedMonthKey(const QString &mes, const QString &ano) { return mes.trimmed() + ano.trimmed(); }

namespace {
// The month and year typed, when they are a month's key as the close writes it.
std::optional<std::pair<int, int>> typedMonth(const QString &mes, const QString &ano)
{
    bool okM = false, okA = false;
    const int m = mes.trimmed().toInt(&okM);
    const int a = ano.trimmed().toInt(&okA);
    if (!okM || !okA || m < 1 || m > 12 || a <= 0) return std::nullopt;
    if (QString::number(m) + QString::number(a) != ClosedMonthKey(mes, ano)) return std::nullopt;
    return std::pair{m, a};
}
}  // namespace

int ClosedMonthRows(const db::Database &db, const PeriodTables &t, const QString &mes, const QString &ano)
{
    const QString archive = needed(t.archive);
    if (!typedMonth(mes, ano)) return 0;
    db::Query q(db, u"SELECT COUNT(*) FROM "_s + archive + u" WHERE MESCON = :k"_s);
    q.bind(u":k"_s, ClosedMonthKey(mes, ano)).exec();
    return q.next() ? int(q.value(0).toLongLong()) : 0;
}

void ReopenMonth(const db::Database &db, core::WorkContext &c, const QString &mes, const QString &ano)
{
    const PeriodTables t = PeriodTables::of(c);
    const QString stock = needed(t.stock);
    const QString archive = needed(t.archive);
    const auto month = typedMonth(mes, ano);
    const QString key = ClosedMonthKey(mes, ano);
    {
        db::Transaction tx(db);
        holdOpenPeriod(db, c.AgencyNumber);
        db::Query first(db, u"SELECT PRIORIDAD FROM "_s + archive + u" WHERE MESCON = :k ORDER BY PRIORIDAD LIMIT 1"_s);
        first.bind(u":k"_s, key).exec();
        if (!month || !first.next()) throw db::DbError(u"No existe mes cerrado"_s);
        const qlonglong prioridad = first.integer(u"PRIORIDAD"_s);
        while (first.next()) {
        }

        db.exec(u"DELETE FROM "_s + stock);
        db::Query restore(db, u"INSERT INTO "_s + stock
                                  + u" (CODIGO, SALDOANTERIOR, ENTRADAS, SALIDAS, SALDO, SALDOANTERIORQ, ENTRADASQ, "
                                    u"SALIDASQ, SALDOQ) SELECT CODIGO, SALDOANTERIOR, ENTRADAS, SALIDAS, SALDO, "
                                    u"SALDOANTERIORQ, ENTRADASQ, SALIDASQ, SALDOQ FROM "_s
                                  + archive + u" WHERE MESCON = :k"_s);
        restore.bind(u":k"_s, key).exec();
        db::Query drop(db, u"DELETE FROM "_s + archive + u" WHERE PRIORIDAD >= :p"_s);
        drop.bind(u":p"_s, prioridad).exec();
        writeOpenPeriod(db, c.AgencyNumber, month->first, month->second);
        tx.commit();
    }
    RefreshOpenPeriod(c, db);
}

void UpdateMovements(const db::Database &db, const core::WorkContext &c, const Progress &progress)
{
    const PeriodTables t = PeriodTables::of(c);
    const QString stock = needed(t.stock);
    const QString lines = needed(t.lines);
    const QString dated = needed(t.datedBalances);
    db::Transaction tx(db);
    // One update of the agency at a time, and none beside its close or reopening.
    holdOpenPeriod(db, c.AgencyNumber);
    holdMovementLines(db, lines);

    report(progress, Phase::Initialising, 0, 1);
    db.exec(u"UPDATE "_s + stock
            + u" SET ENTRADAS = 0, ENTRADASQ = 0, SALIDAS = 0, SALIDASQ = 0, SALDO = 0, SALDOQ = 0"_s);
    report(progress, Phase::Initialising, 1, 1);

    // Lines after the latest balance date, per article: goods in ("C") and
    // everything else as goods out.
    report(progress, Phase::Movements, 0, 2);
    const QString after = u" L WHERE L.FECHA > (SELECT MAX(FECHA) FROM "_s + dated + u")"_s;
    db.exec(insertMissing(stock, u"SELECT DISTINCT L.CODIGO FROM "_s + lines + after));
    report(progress, Phase::Movements, 1, 2);
    db.exec(u"UPDATE "_s + stock
            + u" SET ENTRADAS = ENTRADAS + M.E, SALIDAS = SALIDAS + M.S FROM (SELECT L.CODIGO, "
              u"SUM(CASE WHEN L.TIPOTRAN = 'C' THEN COALESCE(L.CANTIDAD, 0) ELSE 0 END) AS E, "
              u"SUM(CASE WHEN L.TIPOTRAN = 'C' THEN 0 ELSE COALESCE(L.CANTIDAD, 0) END) AS S "
              u"FROM "_s
            + lines + after + u" GROUP BY L.CODIGO) M WHERE "_s + stock + u".CODIGO = M.CODIGO"_s);
    report(progress, Phase::Movements, 2, 2);

    // Each dated balance replaces its article's opening quantity.
    report(progress, Phase::Balances, 0, 2);
    db.exec(insertMissing(stock, u"SELECT DISTINCT CODIGO FROM "_s + dated));
    report(progress, Phase::Balances, 1, 2);
    db.exec(u"UPDATE "_s + stock + u" SET SALDOANTERIOR = COALESCE(B.SALDO, 0) FROM "_s + dated + u" B WHERE "_s + stock
            + u".CODIGO = B.CODIGO"_s);
    report(progress, Phase::Balances, 2, 2);

    report(progress, Phase::Finishing, 0, 1);
    db.exec(u"UPDATE "_s + stock + u" SET SALDO = COALESCE(SALDOANTERIOR, 0) + (ENTRADAS - SALIDAS)"_s);
    report(progress, Phase::Finishing, 1, 1);
    tx.commit();
}

QString UnkeyedMonthLine(const QString &headers, const QString &line, const QString &suffix)
{
    const QString L = line, H = u"H"_s + suffix;
    const QString header = u"SELECT 1 FROM "_s + headers + u" "_s + H + u" WHERE "_s + H + u".TRANSACCION = "_s + L
                           + u".TRANSACCION AND "_s + H + u".NUMERO = "_s + L + u".NUMERO AND "_s;
    return u"("_s + L + u".MESCON IS NULL OR "_s + L + u".MESCON = '') AND (EXISTS ("_s + header + H
           + u".MESCON = :k2"_s + suffix + u") OR (NOT EXISTS ("_s + header + H + u".MESCON IS NOT NULL AND "_s + H
           + u".MESCON <> '') AND "_s + L + u".FECHA >= :d1"_s + suffix + u" AND "_s + L + u".FECHA < :d2"_s + suffix
           + u"))"_s;
}

QString MonthLine(const QString &headers, const QString &line, const QString &suffix)
{
    return u"("_s + line + u".MESCON = :k1"_s + suffix + u" OR ("_s + UnkeyedMonthLine(headers, line, suffix) + u"))"_s;
}

void BindMonthRule(db::Query &q, const OpenPeriod &p, const QString &suffix)
{
    const QDate first(p.ano, p.mes, 1);
    q.bind(u":k1"_s + suffix, p.mesCon)
        .bind(u":k2"_s + suffix, p.mesCon)
        .bind(u":d1"_s + suffix, first)
        .bind(u":d2"_s + suffix, first.addMonths(1));
}

}  // namespace tv::closing
