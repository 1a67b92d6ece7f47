#include "purchasing/transfers/transfers.h"

#include "catalogs/articles/saldos.h"
#include "core/counters.h"
#include "core/schema/agency.h"
#include "inventory/entry/movements.h"
#include "platform/db/clock.h"

namespace tv::transfers {

namespace {
QString S(const char *s) { return QString::fromLatin1(s); }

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
    db::Query q(db, S("UPDATE TRASLADOS_ENC SET ESTADO = ESTADO WHERE NUMERO = :n AND ESTADO = 'P'"));
    q.bind(S(":n"), numero).exec();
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
    db::Query q(db, S("SELECT TRASLADOS_SALIDA, TRASLADOS_ENTRADA FROM SYSDATA"));
    q.exec();
    Codes c;
    if (q.next()) c = {q.text(S("TRASLADOS_SALIDA")), q.text(S("TRASLADOS_ENTRADA"))};
    while (q.next()) {
    }
    return c;
}
}  // namespace

QString NotPendingText() { return S("NO SE PUEDE MODIFICAR UNA TRASLADO YA AUTORIZADO"); }

QString WarehouseOf(const QString &entryText) { return entryText.left(3).trimmed(); }

reports::RowSet kavGetTraslados(const db::Database &db, const TrasladosParams &p)
{
    switch (p.parametro) {
    case 'A': {
        // Both days whole: from the first one's midnight to the midnight after the last.
        QString sql = S(kHeaderSelect) + S(", E.USUARIO, E.ESTADO") + S(kHeaderFrom)
                      + S(" WHERE E.FECHA >= :desde AND E.FECHA < :hasta AND E.ESTADO = :e");
        const QString all = S(AllWarehouses);
        if (p.saleDe.trimmed() != all) sql += S(" AND E.BODEGA_SALIDA = :s");
        if (p.entraA.trimmed() != all) sql += S(" AND E.BODEGA_ENTRADA = :t");
        reports::SqlText text(sql + S(" ORDER BY E.NUMERO"));
        text.bind(S(":desde"), QDateTime(p.fechaInicial, QTime(0, 0)))
            .bind(S(":hasta"), QDateTime(p.fechaFinal.addDays(1), QTime(0, 0)))
            .bind(S(":e"), p.estado.trimmed());
        if (p.saleDe.trimmed() != all) text.bind(S(":s"), p.saleDe.trimmed());
        if (p.entraA.trimmed() != all) text.bind(S(":t"), p.entraA.trimmed());
        return reports::runQuery(db, text);
    }
    case 'B':
        return reports::runQuery(db, reports::SqlText(S(kHeaderSelect) + S(kHeaderFrom) + S(" WHERE E.NUMERO = :n"))
                                         .bind(S(":n"), p.numero));
    case 'D':
        return reports::runQuery(db, reports::SqlText(S("SELECT D.IDTABLA, D.CODIGO, A.DESCRIPCION, A.MEDIDA, "
                                                        "D.CANTIDAD FROM TRASLADOS_DET D LEFT JOIN ARTICULOS A "
                                                        "ON A.CODIGO = D.CODIGO WHERE D.NUMERO = :n ORDER BY "
                                                        "D.IDTABLA"))
                                         .bind(S(":n"), p.numero));
    default: return {};
    }
}

qint32 CreateTransfer(const db::Database &db, const QString &saleDe, const QString &entraA, const QString &user)
{
    db::Transaction t(db);
    const qint32 numero = core::kavCorrelativos(S("TRA"));
    if (numero <= 0) throw db::DbError(S("NO EXISTE EL CORRELATIVO DE TRASLADOS"));
    db::Query q(db, S("INSERT INTO TRASLADOS_ENC(NUMERO, FECHA, BODEGA_SALIDA, BODEGA_ENTRADA, USUARIO, ESTADO) "
                      "VALUES(:n, :f, :s, :t, :u, 'P')"));
    q.bind(S(":n"), numero)
        .bind(S(":f"), Clock::now())
        .bindCode(S(":s"), saleDe.trimmed())
        .bindCode(S(":t"), entraA.trimmed())
        .bind(S(":u"), user)
        .exec();
    t.commit();
    return numero;
}

std::optional<TransferArticle> FindTransferArticle(const db::Database &db, const QString &code)
{
    db::Query q = db.prepareCached(S("SELECT CODIGO, DESCRIPCION, COALESCE(NEGATIVOS, 0) AS NEGATIVOS FROM ARTICULOS "
                                     "WHERE UPPER(CODIGO) = UPPER(:c) AND COALESCE(ACTIVO, 1) <> 0 LIMIT 1"));
    q.bindCode(S(":c"), code).exec();
    std::optional<TransferArticle> a;
    if (q.next()) a = TransferArticle{q.trimmed(S("CODIGO")), q.text(S("DESCRIPCION")), int(q.integer(S("NEGATIVOS")))};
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
    db::Query q(db, S("INSERT INTO TRASLADOS_DET(NUMERO, CODIGO, CANTIDAD) VALUES(:n, :c, :q)"));
    q.bind(S(":n"), numero).bindCode(S(":c"), codigo).bind(S(":q"), cantidad).exec();
    t.commit();
    return true;
}

bool DeleteTransferLine(const db::Database &db, qint32 numero, qlonglong idtabla)
{
    db::Transaction t(db);
    if (!holdPending(db, numero)) return false;
    db::Query q(db, S("DELETE FROM TRASLADOS_DET WHERE IDTABLA = :i AND NUMERO = :n"));
    q.bind(S(":i"), idtabla).bind(S(":n"), numero).exec();
    t.commit();
    return true;
}

QStringList CheckTransferStock(const db::Database &db, const reports::RowSet &lines, const QString &bodega)
{
    QStringList out;
    if (lines.isEmpty()) return out;
    const QString view = balanceView(db, bodega);
    const int cCodigo = lines.column(S("CODIGO")), cDescripcion = lines.column(S("DESCRIPCION")),
              cCantidad = lines.column(S("CANTIDAD"));
    db::Query strict =
        db.prepareCached(S("SELECT 1 FROM ARTICULOS WHERE CODIGO = :c AND COALESCE(NEGATIVOS, 0) = 0 LIMIT 1"));
    for (int i = 0; i < lines.rowCount(); ++i) {
        const QString codigo = lines.value(i, cCodigo).toString().trimmed();
        strict.bindCode(S(":c"), codigo).exec();
        const bool checked = strict.next();
        strict.raw().finish();
        if (!checked) continue;
        // A line alone against the whole balance: lines of one article are not summed.
        const Money saldo = articles::ArticleBalance(db, view, codigo).saldo;
        if (saldo < Money::fromVariant(lines.value(i, cCantidad)))
            out << codigo + S(" - ") + lines.value(i, cDescripcion).toString();
    }
    return out;
}

QString ShortfallText(const QStringList &shortLines)
{
    QString text = S("NO HAY EXISTENCIA PARA EFECTUAR SALIDA DE LOS SIGUIENTES PRODUCTOS: \n");
    for (const QString &l : shortLines) text += l + S("\n");
    return text;
}

PostingResult PostTransfer(const db::Database &db, qint32 numero)
{
    using Outcome = PostingResult::Outcome;
    db::Transaction t(db);
    db::Query mark(db, S("UPDATE TRASLADOS_ENC SET ESTADO = 'I' WHERE NUMERO = :n AND ESTADO = 'P'"));
    mark.bind(S(":n"), numero).exec();
    if (mark.rowsAffected() != 1) return {Outcome::NotPending, {}};

    const reports::RowSet head = kavGetTraslados(db, {'B', {}, {}, {}, {}, {}, numero});
    const QString saleDe = head.value(0, S("SALEDENUM")).toString().trimmed();
    const QString entraA = head.value(0, S("ENTRAANUM")).toString().trimmed();
    // The source warehouse is held until the end, so two postings from it
    // check and take its stock one after the other.
    db::Query hold(db, S("UPDATE Agencias SET Nombre = Nombre WHERE NUMERO = :s"));
    hold.bindCode(S(":s"), saleDe).exec();

    const reports::RowSet lines = kavGetTraslados(db, {'D', {}, {}, {}, {}, {}, numero});
    if (lines.isEmpty()) return {Outcome::NoLines, {}};
    const QStringList shortLines = CheckTransferStock(db, lines, saleDe);
    if (!shortLines.isEmpty()) return {Outcome::Shortfall, shortLines};

    const core::AgencyTableNames source = core::ReadAgencyTableNames(db, saleDe);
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
        db::Query h(db, S("INSERT INTO ") + s.head
                            + S("(MOVID, TRANSACCION, NUMERO, FECHA, CLIENTE, CONTCRED, TIPOTRAN) "
                                "VALUES(:m, :t, :n, :f, '**', 1, :d)"));
        h.bind(S(":m"), s.movid)
            .bind(S(":t"), s.transaccion)
            .bind(S(":n"), numero)
            .bind(S(":f"), now)
            .bind(S(":d"), S(s.tipotran))
            .exec();
    }
    db::Query out(db, S("INSERT INTO ") + sides[0].lines
                          + S("(MOVID, TRANSACCION, NUMERO, FECHA, CLIENTE, CODIGO, ARTICULO, CANTIDAD, TIPOTRAN) "
                              "VALUES(:m, :t, :n, :f, '**', :c, :a, :q, :d)"));
    db::Query in(db, S("INSERT INTO ") + sides[1].lines
                         + S("(MOVID, TRANSACCION, NUMERO, FECHA, CLIENTE, CODIGO, ARTICULO, CANTIDAD, TIPOTRAN) "
                             "VALUES(:m, :t, :n, :f, '**', :c, :a, :q, :d)"));
    const int cCodigo = lines.column(S("CODIGO")), cDescripcion = lines.column(S("DESCRIPCION")),
              cCantidad = lines.column(S("CANTIDAD"));
    for (int i = 0; i < lines.rowCount(); ++i) {
        const QString codigo = lines.value(i, cCodigo).toString();
        const QString articulo = lines.value(i, cDescripcion).toString();
        const Money cantidad = Money::fromVariant(lines.value(i, cCantidad));
        for (int k = 0; k < 2; ++k) {
            db::Query &q = k == 0 ? out : in;
            q.bind(S(":m"), sides[k].movid)
                .bind(S(":t"), sides[k].transaccion)
                .bind(S(":n"), numero)
                .bind(S(":f"), now)
                .bindCode(S(":c"), codigo)
                .bind(S(":a"), articulo)
                .bind(S(":q"), cantidad)
                .bind(S(":d"), S(sides[k].tipotran))
                .exec();
        }
    }
    t.commit();
    return {Outcome::Posted, {}};
}

}  // namespace tv::transfers
