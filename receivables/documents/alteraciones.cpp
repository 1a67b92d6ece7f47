#include "receivables/documents/alteraciones.h"

#include "core/documentholds.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"

using namespace Qt::StringLiterals;

namespace tv::receivables {

QList<QPair<QString, QString>> RenumberableTransactions(const db::Database &db)
{
    db::Query q(db, u"SELECT TRANSACCION, DESCRIPCION FROM CORRIGE_CORRELATIVOS ORDER BY TRANSACCION"_s);
    q.exec();
    QList<QPair<QString, QString>> out;
    while (q.next()) out.append({q.text(u"TRANSACCION"_s), q.text(u"DESCRIPCION"_s)});
    return out;
}

namespace {
bool exists(const db::Database &db, const QString &sql, const QString &code, qlonglong numero)
{
    db::Query q(db, sql);
    q.bindCode(u":t"_s, code).bind(u":n"_s, numero).exec();
    return q.next();
}

// Moves every row of `table` whose (typeColumn, numberColumn) names the
// document to the new number.
void renumberColumns(const db::Database &db, const QString &table, const QString &typeColumn,
                     const QString &numberColumn, const QString &code, qlonglong from, qlonglong to)
{
    db::Query q(db, u"UPDATE "_s + table + u" SET "_s + numberColumn + u" = :to WHERE "_s + typeColumn + u" = :t AND "_s
                        + numberColumn + u" = :from"_s);
    q.bind(u":to"_s, to).bindCode(u":t"_s, code).bind(u":from"_s, from).exec();
}

QString renumberInAgency(const db::Database &db, qlonglong actual, qlonglong nuevo, const QString &code,
                         const QString &usuario)
{
    const core::WorkContext &c = core::ctx();
    const QString head = db::checkedIdentifier(c.AgencyMovHeaderTable);
    const QString lines = db::checkedIdentifier(c.AgencyMovLineTable);
    const QString counters = db::checkedIdentifier(c.AgencyCorrelativeTable);

    db::Transaction tx(db);
    // A clerk who has either number open would go on writing under a number
    // that no longer names her document, or into another's: both are claimed
    // first, before the table is locked, as a clerk's save takes her hold
    // before it writes the header.
    switch (core::TryClaimDocument(db, head, code, actual)) {
    case core::Claim::Made: break;
    case core::Claim::HeldHere: return u"EL DOCUMENTO ESTA ABIERTO EN ESTA ESTACION, CIERRELO PARA MODIFICARLO"_s;
    case core::Claim::HeldElsewhere: return u"EL DOCUMENTO ESTA ABIERTO EN OTRA ESTACION, NO PUEDE SER MODIFICADO"_s;
    }
    switch (core::TryClaimDocument(db, head, code, nuevo)) {
    case core::Claim::Made: break;
    case core::Claim::HeldHere:
        return u"EL NUEVO NUMERO ESTA EN USO EN ESTA ESTACION, CIERRE ESE DOCUMENTO PARA UTILIZARLO"_s;
    case core::Claim::HeldElsewhere: return u"EL NUEVO NUMERO ESTA EN USO EN OTRA ESTACION, NO PUEDE SER UTILIZADO"_s;
    }
    // No other workstation numbers a document of the agency meanwhile.
    db::lockForNumbering(db, head);
    const QString inHead = u"SELECT 1 FROM "_s + head + u" WHERE TRANSACCION = :t AND NUMERO = :n"_s;
    if (!exists(db, inHead, code, actual)) return u"EL DOCUMENTO A MODIFICAR NO EXISTE"_s;
    // Lines under the new number without a header are a document left
    // unsaved: its lines would be mixed with the ones moved there.
    if (exists(db, inHead, code, nuevo)
        || exists(db, u"SELECT 1 FROM "_s + lines + u" WHERE TRANSACCION = :t AND NUMERO = :n LIMIT 1"_s, code, nuevo))
        return u"EL NUEVO NUMERO YA EXISTE, NO PUEDE SER UTILIZADO"_s;
    db::Query counter(db, u"SELECT CORRELATIVO FROM "_s + counters + u" WHERE CODIGO = :t"_s);
    counter.bindCode(u":t"_s, code).exec();
    if (!counter.next()) return u"LA TRANSACCION NO TIENE CORRELATIVO EN LA AGENCIA"_s;
    if (nuevo >= counter.integer(u"CORRELATIVO"_s))
        return u"EL NUEVO NUMERO DEBE SER MENOR AL CORRELATIVO ACTUAL DE LA TRANSACCION"_s;

    // The receivable charges made from the document; one numbered like it
    // moves to the new number too, and must find that number free.
    struct Charge {
        QString type;
        qlonglong numero;
    };
    QList<Charge> charges;
    db::Query made(db, u"SELECT CXC_TRANSACCION, NUMERO FROM CXC_ENC WHERE ORIGENTRAN = :t AND NUMEROTRAN = :n"_s);
    made.bindCode(u":t"_s, code).bind(u":n"_s, actual).exec();
    while (made.next()) charges.append({made.trimmed(u"CXC_TRANSACCION"_s), made.integer(u"NUMERO"_s)});
    const QString inCharges = u"SELECT 1 FROM CXC_ENC WHERE CXC_TRANSACCION = :t AND NUMERO = :n"_s;
    for (const Charge &ch : charges)
        if (ch.numero == actual && exists(db, inCharges, ch.type, nuevo))
            return u"EL NUEVO NUMERO YA EXISTE EN CUENTAS POR COBRAR, NO PUEDE SER UTILIZADO"_s;

    const QString movId = code.trimmed() + u'-' + QString::number(nuevo);
    for (const QString &table : {head, lines}) {
        db::Query q(db, u"UPDATE "_s + table
                            + u" SET NUMERO = :to, MOVID = :id WHERE TRANSACCION = :t AND NUMERO = :from"_s);
        q.bind(u":to"_s, nuevo).bind(u":id"_s, movId).bindCode(u":t"_s, code).bind(u":from"_s, actual).exec();
    }
    renumberColumns(db, u"CXC_ENC"_s, u"ORIGENTRAN"_s, u"NUMEROTRAN"_s, code, actual, nuevo);
    renumberColumns(db, u"CXC_DET"_s, u"ORIGEN_TRANSACCION"_s, u"ORIGEN_NUMERO"_s, code, actual, nuevo);
    for (const Charge &ch : charges) {
        if (ch.numero != actual) continue;
        db::Query q(db,
                    u"UPDATE CXC_ENC SET NUMERO = :to, MOV_ID = :id WHERE CXC_TRANSACCION = :t AND NUMERO = :from"_s);
        q.bind(u":to"_s, nuevo)
            .bind(u":id"_s, ch.type + u'-' + QString::number(nuevo))
            .bindCode(u":t"_s, ch.type)
            .bind(u":from"_s, actual)
            .exec();
        // What names the charge: its applications and post-dated provisions.
        renumberColumns(db, u"CXC_DET"_s, u"CXC_TRANSACCION_ABO"_s, u"NUMERO_ABO"_s, ch.type, actual, nuevo);
        renumberColumns(db, u"CXC_DET"_s, u"ORIGEN_TRANSACCION"_s, u"ORIGEN_NUMERO"_s, ch.type, actual, nuevo);
        renumberColumns(db, u"CXC_CHEQUESPOST_DET"_s, u"CXC_TRANSACCION"_s, u"CXC_NUMERO"_s, ch.type, actual, nuevo);
    }

    db::Query log(db, u"INSERT INTO SQL_LOGS(REF1, REF2, USUARIO, FECHA, ISQL) VALUES(:r1, :r2, :u, :f, :s)"_s);
    log.bind(u":r1"_s, u"CORRELATIVOS"_s)
        .bind(u":r2"_s, code.trimmed() + u'-' + QString::number(actual))
        .bind(u":u"_s, usuario)
        .bind(u":f"_s, Clock::now())
        .bind(u":s"_s, u"CAMBIO DE NUMERO DEL DOCUMENTO "_s + code.trimmed() + u'-' + QString::number(actual)
                           + u" AL NUMERO "_s + QString::number(nuevo) + u" EN LA AGENCIA "_s + c.AgencyNumber)
        .exec();
    tx.commit();
    return u"EL NUMERO DEL DOCUMENTO FUE MODIFICADO EXITOSAMENTE"_s;
}
}  // namespace

QString kavAlteraCorrelativos(const db::Database &db, const QString &tipo, qlonglong numeroActual,
                              qlonglong nuevoNumero, const QString &transaccion, const QString &usuario)
{
    if (tipo != u"T"_s) return u"TIPO DE OPERACION NO VALIDO"_s;
    if (numeroActual <= 0 || nuevoNumero <= 0) return u"LOS NUMEROS DEBEN SER MAYORES A CERO"_s;
    if (numeroActual == nuevoNumero) return u"LOS NUMEROS SON IGUALES, NO HAY NADA QUE MODIFICAR"_s;
    // Read to its end before the renumbering's transaction begins.
    const bool isOffered = [&] {
        db::Query offered(db, u"SELECT 1 FROM CORRIGE_CORRELATIVOS WHERE TRANSACCION = :t"_s);
        offered.bindCode(u":t"_s, transaccion).exec();
        return offered.next();
    }();
    if (!isOffered) return u"LA TRANSACCION NO PUEDE SER MODIFICADA"_s;
    return renumberInAgency(db, numeroActual, nuevoNumero, transaccion, usuario);
}

}  // namespace tv::receivables
