#include "receivables/deposits/slips.h"

#include "core/counters.h"
#include "core/helpers.h"
#include "core/reportwindow.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "receivables/documents/documents.h"

namespace tv::deposits {

namespace {
QString S(const char *s) { return QString::fromLatin1(s); }

bool slipNumberTaken(const db::Database &db, const NewDepositSlip &s)
{
    db::Query q(db, S("SELECT 1 FROM CXC_DEPOSITOS_ENC WHERE BANCO = :b AND CUENTA = :c AND MONEDA = :m "
                      "AND TRIM(BOLETA) = :n LIMIT 1"));
    q.bindCode(S(":b"), s.banco)
        .bindCode(S(":c"), s.cuenta)
        .bindCode(S(":m"), s.moneda)
        .bind(S(":n"), s.boleta.trimmed())
        .exec();
    return q.next();
}
}  // namespace

QStringList CurrencyEntries(const db::Database &db) { return core::CurrencyEntries(db, S("-")); }

QStringList PaymentTypeEntries(const db::Database &db)
{
    db::Query q(db, S("SELECT CODIGO, DESCRIPCION FROM CXC_TRANSACCIONES WHERE TIPO = 'A' AND FORMA = 2 "
                      "ORDER BY CODIGO"));
    q.exec();
    QStringList out;
    while (q.next()) out << receivables::CodeEntry(q.text(S("CODIGO")), q.text(S("DESCRIPCION")));
    return out;
}

QList<BankAccount> BankAccounts(const db::Database &db)
{
    db::Query q(db, S("SELECT C.CUENTA, C.MONEDA, B.CODIGO, B.BANCO FROM BANCOS B "
                      "INNER JOIN BANCOS_CUENTAS C ON B.CODIGO = C.BANCO ORDER BY B.CODIGO, C.CUENTA"));
    q.exec();
    QList<BankAccount> out;
    while (q.next())
        out.append({q.trimmed(S("CUENTA")), q.trimmed(S("MONEDA")), q.trimmed(S("CODIGO")), q.text(S("BANCO"))});
    return out;
}

std::optional<int> SaveDepositSlip(const db::Database &db, const NewDepositSlip &s)
{
    try {
        db::Transaction tx(db);
        // Other workstations saving a slip wait here until we commit.
        db::lockForNumbering(db, S("CXC_DEPOSITOS_ENC"));
        if (slipNumberTaken(db, s)) return std::nullopt;
        const int numero = core::kavCorrelativos(S("DEPO"));
        if (numero <= 0) throw db::DbError(S("NO EXISTE LA SERIE DE BOLETAS DE DEPOSITO (DEPO) EN CORRELATIVOS"));
        db::Query ins(db, S("INSERT INTO CXC_DEPOSITOS_ENC (NUMERO, BANCO, CUENTA, BOLETA, FECHA, FECHA_OP, USUARIO, "
                            "EFEBCO, CHEBCO, ESTADO, TOTALBCO, MONEDA, EFETRAN, CHETRAN, TOTALTRAN) "
                            "VALUES (:n, :b, :c, :bol, :f, :op, :u, :ef, :ch, 'P', :tot, :m, 0, 0, 0)"));
        ins.bind(S(":n"), numero)
            .bindCode(S(":b"), s.banco)
            .bindCode(S(":c"), s.cuenta)
            .bind(S(":bol"), db::storedCode(s.boleta))
            .bind(S(":f"), s.fecha)
            .bind(S(":op"), Clock::now())
            .bind(S(":u"), s.usuario)
            .bind(S(":ef"), s.efectivo)
            .bind(S(":ch"), s.cheques)
            .bind(S(":tot"), s.efectivo + s.cheques)
            .bindCode(S(":m"), s.moneda)
            .exec();
        tx.commit();
        return numero;
    } catch (const db::DbError &) {
        // The unique index on bank, account, currency and slip number is the
        // last guard: a slip another workstation saved meanwhile is refused
        // as the test above refuses it.
        if (slipNumberTaken(db, s)) return std::nullopt;
        throw;
    }
}

void MarkSlipPrinted(const db::Database &db, int numero)
{
    db::Query q(db, S("UPDATE CXC_DEPOSITOS_ENC SET ESTADO = 'I' WHERE NUMERO = :n"));
    q.bind(S(":n"), numero).exec();
}

}  // namespace tv::deposits
