/*
 * Reads one deposit slip for display, and deletes a slip with its lines while leaving a log
 * record. The two functions share only the slip number: the reversal reads the slip again in its
 * own transaction, so it does not depend on what was displayed before.
 */
#include "receivables/deposits/reversal.h"

#include "platform/db/clock.h"

using namespace Qt::StringLiterals;

namespace tv::deposits {

std::optional<SlipToReverse> kavGetDepositosZ(const db::Database &db, qlonglong numero)
{
    // The left join keeps a slip whose bank code has no row in BANCOS.
    db::Query q(db, u"SELECT COALESCE(B.BANCO, D.BANCO) AS BANCO, D.CUENTA, D.BOLETA, D.FECHA, D.FECHA_OP, "
                    "D.USUARIO, D.ESTADO FROM CXC_DEPOSITOS_ENC D LEFT JOIN BANCOS B ON B.CODIGO = D.BANCO "
                    "WHERE D.NUMERO = :n"_s);
    q.bind(u":n"_s, numero).exec();
    if (!q.next()) return std::nullopt;
    return SlipToReverse{q.text(u"BANCO"_s),        q.text(u"CUENTA"_s),  q.text(u"BOLETA"_s), q.dateTime(u"FECHA"_s),
                         q.dateTime(u"FECHA_OP"_s), q.text(u"USUARIO"_s), q.text(u"ESTADO"_s)};
}

bool kavGetDepositos1(const db::Database &db, qlonglong numero, const QString &usuario)
{
    db::Transaction tx(db);
    db::Query slip(db, u"SELECT BOLETA, ESTADO FROM CXC_DEPOSITOS_ENC WHERE NUMERO = :n"_s);
    slip.bind(u":n"_s, numero).exec();
    if (!slip.next()) return false;
    // Both values are read before the deletes because the log text needs them once the header is
    // gone.
    const QString boleta = slip.text(u"BOLETA"_s), estado = slip.trimmed(u"ESTADO"_s);
    // Without its lines and its header the slip's payments are on no slip:
    // pending deposit again (also those whose means name the slip).
    for (const QString &sql :
         {u"DELETE FROM CXC_DEPOSITOS_DET WHERE NUMERO = :n"_s, u"DELETE FROM CXC_DEPOSITOS_ENC WHERE NUMERO = :n"_s}) {
        db::Query q(db, sql);
        q.bind(u":n"_s, numero).exec();
    }
    // The log row commits together with the deletes. Slip 120 with BOLETA 4501 in state 'I' logs
    // "REVERSION DEL DEPOSITO No. 120, BOLETA 4501, ESTADO ANTERIOR I".
    db::Query log(db, u"INSERT INTO SQL_LOGS(REF1, REF2, USUARIO, FECHA, ISQL) VALUES(:r1, :r2, :u, :f, :s)"_s);
    log.bind(u":r1"_s, u"DEPOSITOS"_s)
        .bind(u":r2"_s, u"BOLETA "_s + boleta)
        .bind(u":u"_s, usuario)
        .bind(u":f"_s, Clock::now())
        .bind(u":s"_s, u"REVERSION DEL DEPOSITO No. "_s + QString::number(numero) + u", BOLETA "_s + boleta
                           + u", ESTADO ANTERIOR "_s + estado)
        .exec();
    tx.commit();
    return true;
}

}  // namespace tv::deposits
