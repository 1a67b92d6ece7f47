#include "closing/count/count.h"

#include "core/counters.h"
#include "core/openmonth.h"
#include "core/workcontext.h"
#include "inventory/entry/lines.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/textguard.h"

using namespace Qt::StringLiterals;

namespace tv::closing {

namespace {
// A line's difference, counted minus book balance; either one missing
// counts as 0, as the grid shows it. `alias` is the table's with its point.
QString difference(const QString &alias = {})
{
    return u"(COALESCE("_s + alias + u"CANTIDAD, 0) - COALESCE("_s + alias + u"SALDO, 0))"_s;
}
}  // namespace

CountDocumentState FindCountDocument(const db::Database &db, const QString &agency, qlonglong number)
{
    db::Query q(db, u"SELECT FECHA, AJUSTADO FROM INVENTARIOS WHERE NUMERO = :n AND AGENCIA = :a ORDER BY ID"_s);
    q.bind(u":n"_s, number).bindCode(u":a"_s, agency).exec();
    CountDocumentState s;
    while (q.next()) {
        if (!s.exists) s.fecha = q.date(u"FECHA"_s);
        s.exists = true;
        if (q.integer(u"AJUSTADO"_s) == 1) s.adjusted = true;
    }
    return s;
}

qlonglong NextCountNumber(const db::Database &db)
{
    const QVariant top = db.scalar(u"SELECT MAX(NUMERO) FROM INVENTARIOS"_s);
    return top.isNull() ? 1 : top.toLongLong() + 1;
}

QList<CountLine> CountLines(const db::Database &db, const QString &agency, qlonglong number)
{
    db::Query q(db, u"SELECT I.CODIGO, A.DESCRIPCION, I.CANTIDAD, I.SALDO, "_s + difference(u"I."_s)
                        + u" AS DIFERENCIA, I.FECHA, I.NUMERO, I.COSTO, I.ID FROM INVENTARIOS I "
                          "JOIN ARTICULOS A ON A.CODIGO = I.CODIGO WHERE I.NUMERO = :n AND I.AGENCIA = :a "
                          "ORDER BY I.ID"_s);
    q.bind(u":n"_s, number).bindCode(u":a"_s, agency).exec();
    QList<CountLine> out;
    while (q.next())
        out.append({q.text(u"CODIGO"_s), q.text(u"DESCRIPCION"_s), q.money(u"CANTIDAD"_s), q.money(u"SALDO"_s),
                    q.money(u"DIFERENCIA"_s), q.date(u"FECHA"_s), q.integer(u"NUMERO"_s), q.money(u"COSTO"_s),
                    q.integer(u"ID"_s)});
    return out;
}

std::optional<CountArticle> FindCountArticle(const db::Database &db, const QString &code)
{
    db::Query q(db, u"SELECT DESCRIPCION, PRECOSTO FROM ARTICULOS WHERE CODIGO = :c"_s);
    q.bindCode(u":c"_s, code).exec();
    if (!q.next()) return std::nullopt;
    return CountArticle{q.text(u"DESCRIPCION"_s), q.money(u"PRECOSTO"_s)};
}

std::optional<Money> CountBookBalance(const db::Database &db, const QString &balanceTable, const QString &code)
{
    db::Query q(db, u"SELECT SALDO FROM "_s + db::checkedIdentifier(balanceTable) + u" WHERE CODIGO = :c"_s);
    q.bindCode(u":c"_s, code).exec();
    if (!q.next()) return std::nullopt;
    return q.money(u"SALDO"_s);
}

namespace {
// Whether a line of the document was adjusted: the whole document is then
// only read.
bool documentAdjusted(const db::Database &db, const QString &agency, qlonglong number)
{
    db::Query q(db, u"SELECT COUNT(*) FROM INVENTARIOS WHERE AGENCIA = :a AND NUMERO = :n "
                    "AND COALESCE(AJUSTADO, 0) <> 0"_s);
    q.bindCode(u":a"_s, agency).bind(u":n"_s, number).exec();
    return q.next() && q.integer(0) > 0;
}

// The condition that keeps a statement on line :id away from adjusted documents.
const QString kLineOfOpenDocument =
    u" AND NOT EXISTS (SELECT 1 FROM INVENTARIOS J JOIN INVENTARIOS L ON L.AGENCIA = J.AGENCIA AND "
    "L.NUMERO = J.NUMERO WHERE L.ID = :id2 AND COALESCE(J.AJUSTADO, 0) <> 0)"_s;
}  // namespace

qlonglong InsertCountLine(const db::Database &db, const QString &agency, qlonglong number, bool newDocument,
                          const QDate &fecha, const QString &code, Money cantidad, Money saldo, Money costo)
{
    db::checkedDate(fecha);
    db::Transaction t(db);
    // Numbers and adjustments are decided one workstation at a time.
    db::lockForNumbering(db, u"INVENTARIOS"_s);
    if (!newDocument && documentAdjusted(db, agency, number)) return 0;
    if (newDocument) {
        db::Query taken(db, u"SELECT COUNT(*) FROM INVENTARIOS WHERE NUMERO = :n"_s);
        taken.bind(u":n"_s, number).exec();
        if (taken.next() && taken.integer(0) > 0) number = NextCountNumber(db);
    }
    db::Query q(db, u"INSERT INTO INVENTARIOS(AGENCIA, NUMERO, FECHA, CODIGO, CANTIDAD, SALDO, COSTO) "
                    "VALUES(:a, :n, :f, :c, :q, :s, :k)"_s);
    q.bindCode(u":a"_s, agency)
        .bind(u":n"_s, number)
        .bind(u":f"_s, fecha)
        .bindCode(u":c"_s, code)
        .bind(u":q"_s, cantidad)
        .bind(u":s"_s, saldo)
        .bind(u":k"_s, costo)
        .exec();
    t.commit();
    return number;
}

bool UpdateCountQuantity(const db::Database &db, qlonglong id, Money cantidad)
{
    db::Transaction t(db);
    db::lockForNumbering(db, u"INVENTARIOS"_s);
    db::Query q(db, u"UPDATE INVENTARIOS SET CANTIDAD = :q WHERE ID = :id"_s + kLineOfOpenDocument);
    q.bind(u":q"_s, cantidad).bind(u":id"_s, id).bind(u":id2"_s, id).exec();
    t.commit();
    return q.rowsAffected() > 0;
}

bool DeleteCountLine(const db::Database &db, qlonglong id)
{
    db::Transaction t(db);
    db::lockForNumbering(db, u"INVENTARIOS"_s);
    db::Query q(db, u"DELETE FROM INVENTARIOS WHERE ID = :id"_s + kLineOfOpenDocument);
    q.bind(u":id"_s, id).bind(u":id2"_s, id).exec();
    t.commit();
    return q.rowsAffected() > 0;
}

AdjustResult AdjustCountDocument(const QString &agency, qlonglong number, int *linesMarked)
{
    const db::Database &db = core::mainDb();
    if (linesMarked) *linesMarked = 0;
    QString out, in;
    {
        // Read to its end before the transaction begins.
        db::Query codes(db, u"SELECT sAjuste, eAjuste FROM Agencias WHERE NUMERO = :a"_s);
        codes.bindCode(u":a"_s, agency).exec();
        if (codes.next()) {
            out = codes.trimmed(u"sAjuste"_s);
            in = codes.trimmed(u"eAjuste"_s);
        }
    }
    const QString lineTable = db::checkedIdentifier(core::ctx().AgencyMovLineTable);
    // A movement line of the adjustment: the quantity moved, the count's unit
    // cost and what the line is worth at it, the value the close gives an exit.
    struct Movement {
        QString codigo, articulo;
        Money cantidad, precio, costo;
    };
    struct Direction {
        QString code;
        const char *sign;
        const char *tipotran;
        int lines = 0;
        QList<Movement> movements;
    };
    Direction directions[] = {{out, "<", "A", 0, {}}, {in, ">", "C", 0, {}}};

    db::Transaction t(db);
    const QDateTime now = Clock::now();
    // The adjustment's lines are dated today in this agency's lines.
    core::HoldOpenMonth(db, core::ctx().AgencyNumber, now.date());
    // Two workstations adjusting one document: the second finds it adjusted.
    db::lockForNumbering(db, u"INVENTARIOS"_s);
    if (documentAdjusted(db, agency, number)) return AdjustResult::AlreadyAdjusted;
    for (Direction &d : directions) {
        db::Query n(db, u"SELECT COUNT(*) FROM INVENTARIOS WHERE AGENCIA = :a AND NUMERO = :n AND "_s + difference()
                            + u" "_s + QLatin1String(d.sign) + u" 0"_s);
        n.bindCode(u":a"_s, agency).bind(u":n"_s, number).exec();
        d.lines = n.next() ? int(n.integer(0)) : 0;
        // A direction with lines and no transaction code would post lines
        // of no document: nothing is written.
        if (d.lines > 0 && d.code.isEmpty()) return AdjustResult::MissingCode;
    }
    {
        // Every difference, its value and the sums the close will make of
        // them are worked out before anything is written: one the movement
        // columns cannot hold stops the adjustment whole.
        db::Query q(db, u"SELECT I.CODIGO, A.DESCRIPCION, I.CANTIDAD, I.SALDO, I.COSTO FROM INVENTARIOS I "
                        "JOIN ARTICULOS A ON A.CODIGO = I.CODIGO WHERE I.AGENCIA = :a AND I.NUMERO = :n "
                        "ORDER BY I.ID"_s);
        q.bindCode(u":a"_s, agency).bind(u":n"_s, number).exec();
        Money sums[2][2];  // per direction: quantity, value
        while (q.next()) {
            const Money gap = q.money(u"CANTIDAD"_s) - q.money(u"SALDO"_s);
            if (gap.isZero()) continue;
            const int side = gap < Money() ? 0 : 1;
            const Money cantidad = side == 0 ? -gap : gap, precio = q.money(u"COSTO"_s);
            const Money costo = cantidad * precio;
            sums[side][0] += cantidad;
            sums[side][1] += costo;
            directions[side].movements.append({q.text(u"CODIGO"_s), q.text(u"DESCRIPCION"_s), cantidad, precio, costo});
        }
    }
    db::Query line(db, u"INSERT INTO "_s + lineTable
                           + u"(MOVID, TRANSACCION, NUMERO, FECHA, CLIENTE, CODIGO, ARTICULO, CANTIDAD, PRECIO, COSTO, "
                             "TIPOTRAN) VALUES(:movid, :t, :num, :f, '**', :c, :art, :q, :p, :k, :tipo)"_s);
    for (const Direction &d : directions) {
        if (d.lines == 0) continue;
        // The counter passes over a number a clerk typed ahead of it.
        const qlonglong numero = inventory::TakeFreeNumber(db, d.code);
        for (const Movement &m : d.movements)
            line.bind(u":movid"_s, d.code + u"-"_s + QString::number(numero))
                .bindCode(u":t"_s, d.code)
                .bind(u":num"_s, numero)
                .bind(u":f"_s, now)
                .bindCode(u":c"_s, m.codigo)
                .bind(u":art"_s, m.articulo)
                .bind(u":q"_s, m.cantidad)
                .bind(u":p"_s, m.precio)
                .bind(u":k"_s, m.costo)
                .bind(u":tipo"_s, QString::fromLatin1(d.tipotran))
                .exec();
        db::Query mark(db, u"UPDATE INVENTARIOS SET AJUSTADO = 1, TRAN_AJUSTA = :t, NUM_AJUSTA = :num "
                           "WHERE AGENCIA = :a AND NUMERO = :n AND "_s
                               + difference() + u" "_s + QLatin1String(d.sign) + u" 0"_s);
        mark.bindCode(u":t"_s, d.code).bind(u":num"_s, numero).bindCode(u":a"_s, agency).bind(u":n"_s, number).exec();
        if (linesMarked) *linesMarked += mark.rowsAffected();
    }
    t.commit();
    return AdjustResult::Adjusted;
}

}  // namespace tv::closing
