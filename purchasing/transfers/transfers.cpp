#include "purchasing/transfers/transfers.h"

#include "catalogs/articles/saldos.h"
#include "core/counters.h"
#include "core/openmonth.h"
#include "core/schema/agency.h"
#include "inventory/entry/movements.h"
#include "platform/db/clock.h"
#include "platform/text/utf8.h"

namespace tv::transfers {

using namespace Qt::StringLiterals;

namespace {

// The header with both warehouses' names beside their numbers.
const char *kHeaderSelect = "SELECT E.NUMERO, E.FECHA, E.BODEGA_SALIDA AS SALEDENUM, S.NOMBRE AS SALEDE, "
                            "E.BODEGA_ENTRADA AS ENTRAANUM, T.NOMBRE AS ENTRAA";
const char *kHeaderFrom = " FROM TRASLADOS_ENC E LEFT JOIN Agencias S ON S.NUMERO = E.BODEGA_SALIDA "
                          "LEFT JOIN Agencias T ON T.NUMERO = E.BODEGA_ENTRADA";

// Holds a pending transfer's header row until the transaction ends: a posting
// of the same transfer waits here (or this waits for it) and the state is
// tested after the wait. False when the transfer is not pending.
bool holdPending(const db::Database &db, qint32 numero)
{
    db::Query q(db, u"UPDATE TRASLADOS_ENC SET ESTADO = ESTADO WHERE NUMERO = :n AND ESTADO = 'P'"_s);
    q.bind(u":n"_s, numero).exec();
    return q.rowsAffected() == 1;
}

// The balance view of warehouse `bodega`, named by its Agencias row.
QString balanceView(const db::Database &db, const QString &bodega)
{
    return db::checkedIdentifier(core::ReadAgencyTableNames(db, bodega).tSal01);
}

struct Codes {
    QString salida, entrada;
};
Codes transferCodes(const db::Database &db)
{
    db::Query q = db.prepareCached(u"SELECT TRASLADOS_SALIDA, TRASLADOS_ENTRADA FROM SYSDATA"_s);
    q.exec();
    Codes c;
    if (q.next()) c = {q.text(u"TRASLADOS_SALIDA"_s), q.text(u"TRASLADOS_ENTRADA"_s)};
    while (q.next()) {
    }
    return c;
}

// A transfer line as the posting and the stock check read it.
struct Line {
    QString codigo;  // trimmed
    QString descripcion;
    Money cantidad;
};

// The lines that lack stock in balance view `view`: the article's code and
// description of each line of an article that may not go negative and whose
// quantity is above the whole balance (lines of one article are not summed).
QStringList shortLinesIn(const db::Database &db, const QList<Line> &lines, const QString &view)
{
    QStringList out;
    db::Query strict =
        db.prepareCached(u"SELECT 1 FROM ARTICULOS WHERE CODIGO = :c AND COALESCE(NEGATIVOS, 0) = 0 LIMIT 1"_s);
    for (const Line &l : lines) {
        strict.bindCode(u":c"_s, l.codigo).exec();
        const bool checked = strict.next();
        strict.raw().finish();
        if (!checked) continue;
        if (articles::ArticleBalance(db, view, l.codigo).saldo < l.cantidad) out << l.codigo + u" - "_s + l.descripcion;
    }
    return out;
}

// The lines of transfer `numero` in their order, read as the posting needs them.
QList<Line> transferLines(const db::Database &db, qint32 numero)
{
    db::Query q = db.prepareCached(u"SELECT D.CODIGO, A.DESCRIPCION, D.CANTIDAD FROM TRASLADOS_DET D "
                                   "LEFT JOIN ARTICULOS A ON A.CODIGO = D.CODIGO WHERE D.NUMERO = :n "
                                   "ORDER BY D.IDTABLA"_s);
    q.bind(u":n"_s, numero).exec();
    QList<Line> out;
    while (q.next()) out.append({q.text(0).trimmed(), q.text(1), q.money(2)});
    return out;
}
}  // namespace

QString NotPendingText() { return u"NO SE PUEDE MODIFICAR UNA TRASLADO YA AUTORIZADO"_s; }

QString WarehouseOf(const QString &entryText) { return entryText.left(3).trimmed(); }

reports::RowSet kavGetTraslados(const db::Database &db, const TrasladosParams &p)
{
    switch (p.parametro) {
    case 'A': {
        // Both days whole: from the first one's midnight to the midnight after the last.
        QString sql = text::utf8(kHeaderSelect) + u", E.USUARIO, E.ESTADO"_s + text::utf8(kHeaderFrom)
                      + u" WHERE E.FECHA >= :desde AND E.FECHA < :hasta AND E.ESTADO = :e"_s;
        const QString all = text::utf8(AllWarehouses);
        if (p.saleDe.trimmed() != all) sql += u" AND E.BODEGA_SALIDA = :s"_s;
        if (p.entraA.trimmed() != all) sql += u" AND E.BODEGA_ENTRADA = :t"_s;
        reports::SqlText text(sql + u" ORDER BY E.NUMERO"_s);
        text.bind(u":desde"_s, QDateTime(p.fechaInicial, QTime(0, 0)))
            .bind(u":hasta"_s, QDateTime(p.fechaFinal.addDays(1), QTime(0, 0)))
            .bind(u":e"_s, p.estado.trimmed());
        if (p.saleDe.trimmed() != all) text.bind(u":s"_s, p.saleDe.trimmed());
        if (p.entraA.trimmed() != all) text.bind(u":t"_s, p.entraA.trimmed());
        return reports::runQuery(db, text);
    }
    case 'B':
        return reports::runQuery(db, reports::SqlText(text::utf8(kHeaderSelect) + text::utf8(kHeaderFrom)
                                                      + u" WHERE E.NUMERO = :n"_s)
                                         .bind(u":n"_s, p.numero));
    case 'D':
        return reports::runQuery(db, reports::SqlText(u"SELECT D.IDTABLA, D.CODIGO, A.DESCRIPCION, A.MEDIDA, "
                                                      "D.CANTIDAD FROM TRASLADOS_DET D LEFT JOIN ARTICULOS A "
                                                      "ON A.CODIGO = D.CODIGO WHERE D.NUMERO = :n ORDER BY "
                                                      "D.IDTABLA"_s)
                                         .bind(u":n"_s, p.numero));
    default: return {};
    }
}

qint32 CreateTransfer(const db::Database &db, const QString &saleDe, const QString &entraA, const QString &user)
{
    db::Transaction t(db);
    const qint32 numero = core::kavCorrelativos(db, u"TRA"_s);
    if (numero <= 0) throw db::DbError(u"NO EXISTE EL CORRELATIVO DE TRASLADOS"_s);
    db::Query q(db, u"INSERT INTO TRASLADOS_ENC(NUMERO, FECHA, BODEGA_SALIDA, BODEGA_ENTRADA, USUARIO, ESTADO) "
                    "VALUES(:n, :f, :s, :t, :u, 'P')"_s);
    q.bind(u":n"_s, numero)
        .bind(u":f"_s, Clock::now())
        .bindCode(u":s"_s, saleDe.trimmed())
        .bindCode(u":t"_s, entraA.trimmed())
        .bind(u":u"_s, user)
        .exec();
    t.commit();
    return numero;
}

std::optional<TransferArticle> FindTransferArticle(const db::Database &db, const QString &code)
{
    db::Query q = db.prepareCached(u"SELECT CODIGO, DESCRIPCION, COALESCE(NEGATIVOS, 0) AS NEGATIVOS FROM ARTICULOS "
                                   "WHERE UPPER(CODIGO) = UPPER(:c) AND COALESCE(ACTIVO, 1) <> 0 LIMIT 1"_s);
    q.bindCode(u":c"_s, code).exec();
    std::optional<TransferArticle> a;
    if (q.next()) a = TransferArticle{q.trimmed(u"CODIGO"_s), q.text(u"DESCRIPCION"_s), int(q.integer(u"NEGATIVOS"_s))};
    q.raw().finish();
    return a;
}

Money WarehouseBalance(const db::Database &db, const QString &bodega, const QString &code)
{
    return articles::ArticleBalance(db, balanceView(db, bodega), code).saldo;
}

bool AddTransferLine(const db::Database &db, qint32 numero, const QString &codigo, Money cantidad)
{
    db::Transaction t(db);
    if (!holdPending(db, numero)) return false;
    db::Query q(db, u"INSERT INTO TRASLADOS_DET(NUMERO, CODIGO, CANTIDAD) VALUES(:n, :c, :q)"_s);
    q.bind(u":n"_s, numero).bindCode(u":c"_s, codigo).bind(u":q"_s, cantidad).exec();
    t.commit();
    return true;
}

bool DeleteTransferLine(const db::Database &db, qint32 numero, qlonglong idtabla)
{
    db::Transaction t(db);
    if (!holdPending(db, numero)) return false;
    db::Query q(db, u"DELETE FROM TRASLADOS_DET WHERE IDTABLA = :i AND NUMERO = :n"_s);
    q.bind(u":i"_s, idtabla).bind(u":n"_s, numero).exec();
    t.commit();
    return true;
}

QStringList CheckTransferStock(const db::Database &db, const reports::RowSet &lines, const QString &bodega)
{
    if (lines.isEmpty()) return {};
    const int cCodigo = lines.column(u"CODIGO"_s), cDescripcion = lines.column(u"DESCRIPCION"_s),
              cCantidad = lines.column(u"CANTIDAD"_s);
    QList<Line> read;
    for (int i = 0; i < lines.rowCount(); ++i)
        read.append({lines.value(i, cCodigo).toString().trimmed(), lines.value(i, cDescripcion).toString(),
                     Money::fromVariant(lines.value(i, cCantidad))});
    return shortLinesIn(db, read, balanceView(db, bodega));
}

QString ShortfallText(const QStringList &shortLines)
{
    QString text = u"NO HAY EXISTENCIA PARA EFECTUAR SALIDA DE LOS SIGUIENTES PRODUCTOS: \n"_s;
    for (const QString &l : shortLines) text += l + u"\n"_s;
    return text;
}

PostingResult PostTransfer(const db::Database &db, qint32 numero)
{
    using Outcome = PostingResult::Outcome;
    // Transfers are posted one after another: every statement is kept
    // prepared on the connection rather than prepared again for each.
    db::Transaction t(db);
    db::Query mark = db.prepareCached(u"UPDATE TRASLADOS_ENC SET ESTADO = 'I' WHERE NUMERO = :n AND ESTADO = 'P'"_s);
    mark.bind(u":n"_s, numero).exec();
    if (mark.rowsAffected() != 1) return {Outcome::NotPending, {}};

    QString saleDe, entraA;
    {
        db::Query head =
            db.prepareCached(u"SELECT BODEGA_SALIDA, BODEGA_ENTRADA FROM TRASLADOS_ENC WHERE NUMERO = :n"_s);
        head.bind(u":n"_s, numero).exec();
        if (head.next()) {
            saleDe = head.text(0).trimmed();
            entraA = head.text(1).trimmed();
        }
    }
    // Both warehouses' rows are held until the end, in the order of their
    // numbers, so that two transfers in opposite directions never each hold
    // the row the other waits for. The source's alone: two postings from it
    // check and take its stock one after the other. Neither warehouse closes
    // its month meanwhile, and a transfer dated in a month either has closed
    // is refused.
    const QDate today = Clock::today();
    const auto holdSource = [&] {
        db::Query hold = db.prepareCached(u"UPDATE Agencias SET Nombre = Nombre WHERE NUMERO = :s"_s);
        hold.bindCode(u":s"_s, saleDe).exec();
        core::HoldOpenMonth(db, saleDe, today);
    };
    const bool targetFirst = db::storedCode(entraA) < db::storedCode(saleDe);
    if (targetFirst) core::HoldOpenMonth(db, entraA, today);
    holdSource();
    if (!targetFirst) core::HoldOpenMonth(db, entraA, today);

    const QList<Line> lines = transferLines(db, numero);
    if (lines.isEmpty()) return {Outcome::NoLines, {}};
    const core::AgencyTableNames source = core::ReadAgencyTableNames(db, saleDe);
    const QStringList shortLines = shortLinesIn(db, lines, db::checkedIdentifier(source.tSal01));
    if (!shortLines.isEmpty()) return {Outcome::Shortfall, shortLines};

    const core::AgencyTableNames target = core::ReadAgencyTableNames(db, entraA);
    const Codes codes = transferCodes(db);
    const QDateTime now = Clock::now();
    struct Side {
        QString head, lines, transaccion, movid;
        const char *tipotran;
    };
    const Side sides[] = {
        {db::checkedIdentifier(source.tMov01a), db::checkedIdentifier(source.tMov01b), codes.salida,
         inventory::DocumentId(codes.salida, numero), inventory::GoodsOut},
        {db::checkedIdentifier(target.tMov01a), db::checkedIdentifier(target.tMov01b), codes.entrada,
         inventory::DocumentId(codes.entrada, numero), inventory::GoodsIn},
    };
    // Only these columns are written: the period, prices, costs and the
    // rest keep the tables' defaults.
    for (const Side &s : sides) {
        db::Query h = db.prepareCached(u"INSERT INTO "_s + s.head
                                       + u"(MOVID, TRANSACCION, NUMERO, FECHA, CLIENTE, CONTCRED, TIPOTRAN) "
                                         "VALUES(:m, :t, :n, :f, '**', 1, :d)"_s);
        h.bind(u":m"_s, s.movid)
            .bind(u":t"_s, s.transaccion)
            .bind(u":n"_s, numero)
            .bind(u":f"_s, now)
            .bind(u":d"_s, text::utf8(s.tipotran))
            .exec();
    }
    db::Query out =
        db.prepareCached(u"INSERT INTO "_s + sides[0].lines
                         + u"(MOVID, TRANSACCION, NUMERO, FECHA, CLIENTE, CODIGO, ARTICULO, CANTIDAD, TIPOTRAN) "
                           "VALUES(:m, :t, :n, :f, '**', :c, :a, :q, :d)"_s);
    db::Query in =
        db.prepareCached(u"INSERT INTO "_s + sides[1].lines
                         + u"(MOVID, TRANSACCION, NUMERO, FECHA, CLIENTE, CODIGO, ARTICULO, CANTIDAD, TIPOTRAN) "
                           "VALUES(:m, :t, :n, :f, '**', :c, :a, :q, :d)"_s);
    for (const Line &l : lines) {
        for (int k = 0; k < 2; ++k) {
            db::Query &q = k == 0 ? out : in;
            q.bind(u":m"_s, sides[k].movid)
                .bind(u":t"_s, sides[k].transaccion)
                .bind(u":n"_s, numero)
                .bind(u":f"_s, now)
                .bindCode(u":c"_s, l.codigo)
                .bind(u":a"_s, l.descripcion)
                .bind(u":q"_s, l.cantidad)
                .bind(u":d"_s, text::utf8(sides[k].tipotran))
                .exec();
        }
    }
    t.commit();
    return {Outcome::Posted, {}};
}

}  // namespace tv::transfers
