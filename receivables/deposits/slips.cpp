/*
 * Supplies the choices for a new deposit slip, saves its header and marks it as printed. A saved
 * slip starts pending with zero payment sums, and the definitive print moves it to 'I', after
 * which the line procedures no longer change it. Saving relies on a numbering lock, a duplicate
 * test and a unique index, in that order, so that two workstations cannot record the same bank
 * slip twice.
 */
#include "receivables/deposits/slips.h"

#include "core/counters.h"
#include "core/helpers.h"
#include "core/reportwindow.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/textguard.h"
#include "receivables/documents/documents.h"

namespace tv::deposits {

using namespace Qt::StringLiterals;

namespace {

// Blanks are trimmed on both sides, so " 4501 " matches a stored "4501". The same number under
// another bank, account or currency does not count as taken.
bool slipNumberTaken(const db::Database &db, const NewDepositSlip &s)
{
    db::Query q(db, u"SELECT 1 FROM CXC_DEPOSITOS_ENC WHERE BANCO = :b AND CUENTA = :c AND MONEDA = :m "
                    "AND TRIM(BOLETA) = :n LIMIT 1"_s);
    q.bindCode(u":b"_s, s.banco)
        .bindCode(u":c"_s, s.cuenta)
        .bindCode(u":m"_s, s.moneda)
        .bind(u":n"_s, s.boleta.trimmed())
        .exec();
    return q.next();
}
}  // namespace

QStringList CurrencyEntries(const db::Database &db) { return core::CurrencyEntries(db, u"-"_s); }

QStringList PaymentTypeEntries(const db::Database &db)
{
    db::Query q(db, u"SELECT CODIGO, DESCRIPCION FROM CXC_TRANSACCIONES WHERE TIPO = 'A' AND FORMA = 2 "
                    "ORDER BY CODIGO"_s);
    q.exec();
    QStringList out;
    while (q.next()) out << receivables::CodeEntry(q.text(u"CODIGO"_s), q.text(u"DESCRIPCION"_s));
    return out;
}

// The inner join leaves out banks without accounts and accounts whose bank has no row.
QList<BankAccount> BankAccounts(const db::Database &db)
{
    db::Query q(db, u"SELECT C.CUENTA, C.MONEDA, B.CODIGO, B.BANCO FROM BANCOS B "
                    "INNER JOIN BANCOS_CUENTAS C ON B.CODIGO = C.BANCO ORDER BY B.CODIGO, C.CUENTA"_s);
    q.exec();
    QList<BankAccount> out;
    while (q.next())
        out.append({q.trimmed(u"CUENTA"_s), q.trimmed(u"MONEDA"_s), q.trimmed(u"CODIGO"_s), q.text(u"BANCO"_s)});
    return out;
}

std::optional<int> SaveDepositSlip(const db::Database &db, const NewDepositSlip &s)
{
    // Stands outside the try block, so an error from the date goes straight to the caller without
    // the duplicate test of the catch.
    db::checkedDate(s.fecha);
    try {
        db::Transaction tx(db);
        // Other workstations saving a slip wait here until we commit.
        db::lockForNumbering(db, u"CXC_DEPOSITOS_ENC"_s);
        // The test must follow the lock: before it, two workstations could both find the number
        // free.
        if (slipNumberTaken(db, s)) return std::nullopt;
        const int numero = core::kavCorrelativos(db, u"DEPO"_s);
        if (numero <= 0) throw db::DbError(u"NO EXISTE LA SERIE DE BOLETAS DE DEPOSITO (DEPO) EN CORRELATIVOS"_s);
        // EFETRAN, CHETRAN and TOTALTRAN start at 0 because the slip has no lines yet. TOTALBCO is
        // derived: cash 500 and cheques 250 store 750.
        db::Query ins(db, u"INSERT INTO CXC_DEPOSITOS_ENC (NUMERO, BANCO, CUENTA, BOLETA, FECHA, FECHA_OP, USUARIO, "
                          "EFEBCO, CHEBCO, ESTADO, TOTALBCO, MONEDA, EFETRAN, CHETRAN, TOTALTRAN) "
                          "VALUES (:n, :b, :c, :bol, :f, :op, :u, :ef, :ch, 'P', :tot, :m, 0, 0, 0)"_s);
        ins.bind(u":n"_s, numero)
            .bindCode(u":b"_s, s.banco)
            .bindCode(u":c"_s, s.cuenta)
            .bind(u":bol"_s, db::storedCode(s.boleta))
            .bind(u":f"_s, s.fecha)
            .bind(u":op"_s, Clock::now())
            .bind(u":u"_s, s.usuario)
            .bind(u":ef"_s, s.efectivo)
            .bind(u":ch"_s, s.cheques)
            .bind(u":tot"_s, s.efectivo + s.cheques)
            .bindCode(u":m"_s, s.moneda)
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

// Sets the state whatever it was before; a number with no slip updates no row and raises nothing
// here.
void MarkSlipPrinted(const db::Database &db, int numero)
{
    db::Query q(db, u"UPDATE CXC_DEPOSITOS_ENC SET ESTADO = 'I' WHERE NUMERO = :n"_s);
    q.bind(u":n"_s, numero).exec();
}

}  // namespace tv::deposits
