/*
 * Books receivable documents and payment deposits into the external ledger while keeping the
 * database in step with it. Both postings validate first, stage their ledger rows in a LedgerRun,
 * change the database inside a transaction, apply the staged rows, and then commit the database
 * before the run. A refused posting shows its reason and returns nothing, while database failures
 * are thrown; the ShowingErrors functions turn those into a message and an empty string.
 */
#include "receivables/documents/accounting.h"

#include "core/counters.h"
#include "core/dberrorbox.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/ui/messages.h"
#include "receivables/documents/ledger.h"

#include <cstdint>

namespace tv::receivables {

using namespace Qt::StringLiterals;

namespace {

// The product of two raw amounts carries eight decimals, and 64 bits would overflow once it passed
// about 92 thousand million. __extension__ keeps pedantic builds from warning about the type.
__extension__ typedef __int128 i128;

// num / den to the nearest whole number, halves to the even one.
std::int64_t divideEven(i128 num, i128 den)
{
    // The tie test below needs a positive divisor. Zero is the caller's business:
    // PostDocumentToAccounting refuses a factor of zero or less before it gets here.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    i128 q = num / den;
    i128 r = num % den;
    if (r < 0) {  // floor, so the remainder is the distance above q
        q -= 1;
        r += den;
    }
    // 25/10 leaves q 2 and r 5, a tie with q even, so 2; 35/10 has q 3, odd, so 4. For -25/10 the
    // floor gives q -3 and r 5, and the tie moves it to -2.
    if (2 * r > den || (2 * r == den && q % 2 != 0)) q += 1;
    return std::int64_t(q);
}

Money cents(std::int64_t n) { return Money::fromRaw(n * (Money::Scale / 100)); }

void refuse(QWidget *parent, const QString &text)
{
    ui::MsgBox(parent, text, ui::Buttons::Ok, ui::Icon::Information, u"Error"_s);
}

// The ledger accounts of a receivable type.
struct TypeAccounts {
    QString cuenta;
    QString iva;
    QString clientes;
    QString serie;
};

// No value means the type doesn't exist; a type without accounts comes back with empty strings.
// The callers give each case its own message.
std::optional<TypeAccounts> typeAccounts(const db::Database &db, const QString &code)
{
    db::Query q(db, u"SELECT CUENTA, IVA, CLIENTES, SERIE FROM CXC_TRANSACCIONES WHERE CODIGO = :c"_s);
    q.bindCode(u":c"_s, code).exec();
    if (!q.next()) return std::nullopt;
    return TypeAccounts{q.trimmed(u"CUENTA"_s), q.trimmed(u"IVA"_s), q.trimmed(u"CLIENTES"_s), q.trimmed(u"SERIE"_s)};
}

const QString kReceivableGroup = u"005"_s;
const QString kDepositGroup = u"001"_s;

}  // namespace

// ---------------------------------------------------------------- voucher of a document

VoucherAmounts PostingAmounts(Money amount, Money factor, Money rate, bool withTax)
{
    // Worked on the exact product and quotient: only the cents are rounded.
    const i128 gross = i128(amount.raw()) * rate.raw();  // amount * rate in 1e-8
    // One cent in units of the gross: 1,000,000 at 1e-8 each.
    constexpr i128 centsOfGross = i128(Money::Scale) * Money::Scale / 100;
    if (!withTax) return {cents(divideEven(gross, centsOfGross)), Money()};
    // The amount includes the tax, so the base is the gross divided by the factor. For 100.00 at
    // rate 1 and factor 1.12, 10^10 / 1,120,000 is 8928.57, giving 8929 cents or 89.29.
    const std::int64_t base = divideEven(gross, i128(factor.raw()) * 100);
    // The tax is what the rounded base leaves, not a rounding of its own, so both add up to the
    // gross to the nearest cent: 10.71 with 89.29.
    const std::int64_t tax = divideEven(gross - i128(base) * centsOfGross, centsOfGross);
    return {cents(base), cents(tax)};
}

// Only a preview: the run ends here without a commit, and posting draws its own number, which can
// differ if another voucher is written in between.
QString NextAccountingVoucherNumber(const QDate &date)
{
    const LedgerRun run(LedgerFolder());
    return run.nextReceivableVoucher(date);
}

std::optional<QString> PostDocumentToAccounting(const db::Database &db, const DocumentPosting &p, Money factor,
                                                QWidget *parent)
{
    // Everything is checked before the first write on either side.
    const std::optional<TypeAccounts> type = typeAccounts(db, p.typeCode);
    if (!type) {
        refuse(parent, u"La transaccion no existe"_s);
        return std::nullopt;
    }
    if (p.rate.isZero()) {
        refuse(parent, u"La operacion no fue contabilizada debido a que no ingreso una tasa de cambio valida"_s);
        return std::nullopt;
    }
    if (type->cuenta.isEmpty() || type->clientes.isEmpty()) {
        refuse(parent, u"La transaccion no tiene cuentas contables"_s);
        return std::nullopt;
    }
    // The type's IVA account decides whether tax is split off; without one the factor is neither
    // checked nor used.
    const bool withTax = !type->iva.isEmpty();
    if (withTax && factor <= Money()) {
        refuse(parent, u"El factor de impuesto de la agencia no es valido"_s);
        return std::nullopt;
    }
    bool whole = false;
    // Text that isn't a whole number leaves `whole` false, which skips the query and ends in the
    // same refusal as an unknown document.
    const qlonglong numero = p.number.trimmed().toLongLong(&whole);
    // Read to its end here: the run below writes on this connection.
    const bool stored = whole && [&] {
        db::Query saved(db, u"SELECT 1 FROM CXC_ENC WHERE CXC_TRANSACCION = :t AND NUMERO = :n"_s);
        saved.bindCode(u":t"_s, p.typeCode).bind(u":n"_s, numero).exec();
        return saved.next();
    }();
    if (!stored) {
        refuse(parent, u"El documento no ha sido grabado"_s);
        return std::nullopt;
    }

    const VoucherAmounts a = PostingAmounts(p.amount, factor, p.rate, withTax);
    // A charge credits its accounts and debits the clients; a payment the reverse.
    const Money sign = p.payment ? Money(1) : Money(-1);

    // The run holds the tables' locks from the number's drawing to the writing.
    LedgerRun run(LedgerFolder());
    const QString voucher = run.nextReceivableVoucher(p.date);
    const auto line = [&](const QString &account, Money amount) {
        run.add(LedgerJournalLine{u"0"_s, u"0"_s, voucher, p.date, account, amount, kReceivableGroup});
    };
    // Debits are positive and credits negative, and the lines sum to zero. A charge of 112.00 at
    // rate 1 and factor 1.12 gives -100.00, -12.00 and +112.00.
    line(type->cuenta, sign * a.base);
    if (withTax) line(type->iva, sign * a.tax);
    line(type->clientes, -sign * (a.base + a.tax));
    run.add(LedgerVoucherHeader{voucher, kReceivableGroup, p.date, Clock::now()});
    run.add(
        LedgerExplanation{u"0"_s, u"0"_s, voucher, p.heading + u"  "_s + p.number.trimmed() + u"  Notas:"_s + p.notes});

    db::Transaction t(db);
    db::Query upd(db, u"UPDATE CXC_ENC SET POLIZA = :v WHERE CXC_TRANSACCION = :t AND NUMERO = :n"_s);
    upd.bind(u":v"_s, voucher).bindCode(u":t"_s, p.typeCode).bind(u":n"_s, numero).exec();
    // The document may have gone since the check above; throwing here leaves before any staged row
    // is applied.
    if (upd.rowsAffected() != 1) throw db::DbError(u"El documento no ha sido grabado"_s);
    // Applied while the update is still uncommitted, so an error here cannot leave the document
    // with a voucher number the ledger lacks.
    run.apply();
    t.commit();
    run.commit();
    return voucher;
}

// An empty result covers both a refusal and a database error; either way the user has already seen
// the message.
QString PostShowingErrors(QWidget *window, const DocumentPosting &p)
{
    std::optional<QString> voucher;
    core::RunShowingDbError(window, u"NO SE PUDO CONTABILIZAR EL DOCUMENTO"_s, [&] {
        voucher = PostDocumentToAccounting(core::mainDb(), p, core::ctx().AgencyTaxFactor, window);
    });
    return voucher.value_or(QString());
}

QString NextVoucherShowingErrors(QWidget *window, const QDate &date)
{
    QString voucher;
    core::RunShowingDbError(window, u"NO SE PUDO LEER EL NUMERO DE POLIZA"_s,
                            [&] { voucher = NextAccountingVoucherNumber(date); });
    return voucher;
}

// ---------------------------------------------------------------- deposit of a payment

namespace {

bool slipRecorded(const db::Database &db, const QString &bank, const QString &account, const QString &slip)
{
    db::Query q(db, u"SELECT 1 FROM CXC_DEPOSITOS_ENC WHERE BANCO = :b AND CUENTA = :c AND TRIM(BOLETA) = :s "
                    "LIMIT 1"_s);
    q.bindCode(u":b"_s, bank).bindCode(u":c"_s, account).bind(u":s"_s, slip).exec();
    return q.next();
}

const QString kSlipRecorded = u"Ya existe una boleta de depostito con este numero en esta cuenta"_s;

}  // namespace

std::optional<int> RegisterPaymentDeposit(const db::Database &db, const PaymentDeposit &d, QWidget *parent)
{
    const QString slip = d.slip.trimmed();
    if (slip.isEmpty()) {
        refuse(parent, u"Debe ingresar un numero de boleta"_s);
        return std::nullopt;
    }
    QString bank;
    QString bankCode;  // the account's code in the external chart
    // With no account chosen the query is skipped, and the empty bank leads to the same refusal as
    // an id that isn't found.
    if (d.accountId > 0) {
        db::Query q(db, u"SELECT BANCO, CODIGO_BCT FROM BANCOS_CUENTAS WHERE IDTABLA = :id"_s);
        q.bind(u":id"_s, d.accountId).exec();
        if (q.next()) {
            bank = q.trimmed(u"BANCO"_s);
            bankCode = q.trimmed(u"CODIGO_BCT"_s);
        }
    }
    if (bank.isEmpty()) {
        refuse(parent, u"Debe seleccionar una cuenta para el deposito"_s);
        return std::nullopt;
    }
    // An early answer before any ledger work. It runs without a lock, so the test is repeated
    // inside the transaction.
    if (slipRecorded(db, bank, d.accountNumber, slip)) {
        refuse(parent, kSlipRecorded);
        return std::nullopt;
    }
    if (slip.size() > 11) {
        refuse(parent, u"El numero de boleta no puede tener mas de 11 caracteres"_s);
        return std::nullopt;
    }
    const std::optional<TypeAccounts> type = typeAccounts(db, d.typeCode);
    if (!type) {
        refuse(parent, u"La transaccion no existe"_s);
        return std::nullopt;
    }
    // Only this account is needed: a deposit has no tax or clients line.
    if (type->cuenta.isEmpty()) {
        refuse(parent, u"La transaccion no tiene cuentas contables"_s);
        return std::nullopt;
    }

    // The external rows are staged first: a chart without the account stops
    // here, before a number is drawn.
    LedgerRun run(LedgerFolder());
    const QString ledgerAccount = run.bankLedgerAccount(bankCode);
    const QString voucher = DepositVoucherNumber(bankCode, slip);
    const Money converted = d.totals.ConvertedMeansTotal;
    run.add(LedgerBankDeposit{bankCode, slip, d.date, converted, Money(1), Clock::today()});
    // The two lines cancel out: a converted total of 500.00 puts 500.00 on the bank's account and
    // -500.00 on the type's.
    run.add(LedgerJournalLine{u"B"_s, u"1"_s, voucher, d.date, ledgerAccount, converted, kDepositGroup});
    run.add(LedgerJournalLine{u"B"_s, u"1"_s, voucher, d.date, type->cuenta, -converted, kDepositGroup});
    run.add(LedgerExplanation{u"B"_s, u"1"_s, voucher,
                              d.notes + u"  TRANSACCION: "_s + d.typeCode.trimmed() + u", "_s + type->serie + u'-'
                                  + d.paymentNumber.trimmed()});

    // The slip header keeps the means in their own currency, MeansCurrency, while the ledger rows
    // above carry the converted total.
    const Money cash = d.totals.CashMeansTotal;
    const Money cheques = d.totals.ChequeMeansTotal;
    int numero = 0;
    {
        db::Transaction t(db);
        // Another workstation recording a slip waits here until we commit.
        db::lockForNumbering(db, u"CXC_DEPOSITOS_ENC"_s);
        if (slipRecorded(db, bank, d.accountNumber, slip)) {
            // Marks a duplicate found under the lock. The message waits until the transaction's
            // block has ended, so other workstations aren't held up while the box is open.
            numero = -1;
        } else {
            numero = core::kavCorrelativos(db, u"DEPO"_s);
            // Throwing leaves the block before the insert and both commits.
            if (numero <= 0) throw db::DbError(u"NO EXISTE LA SERIE DE BOLETAS DE DEPOSITO (DEPO) EN CORRELATIVOS"_s);
            db::Query ins(db, u"INSERT INTO CXC_DEPOSITOS_ENC (NUMERO, BANCO, CUENTA, BOLETA, FECHA, FECHA_OP, "
                              "USUARIO, EFEBCO, CHEBCO, ESTADO, TOTALBCO, MONEDA, EFETRAN, CHETRAN, TOTALTRAN) "
                              "VALUES (:n, :b, :c, :bol, :f, :op, :u, :ef, :ch, 'I', :tot, :m, :ef2, :ch2, :tot2)"_s);
            ins.bind(u":n"_s, numero)
                .bindCode(u":b"_s, bank)
                .bindCode(u":c"_s, d.accountNumber)
                .bind(u":bol"_s, slip)
                .bind(u":f"_s, d.date)
                .bind(u":op"_s, Clock::now())
                .bind(u":u"_s, d.user)
                .bind(u":ef"_s, cash)
                .bind(u":ch"_s, cheques)
                .bind(u":tot"_s, cash + cheques)
                .bindCode(u":m"_s, d.totals.MeansCurrency)
                .bind(u":ef2"_s, cash)
                .bind(u":ch2"_s, cheques)
                .bind(u":tot2"_s, cash + cheques)
                .exec();
            // The slip header stands only once the external rows are written.
            run.apply();
            t.commit();
            run.commit();
        }
    }
    if (numero < 0) {
        refuse(parent, kSlipRecorded);
        return std::nullopt;
    }
    return numero;
}

}  // namespace tv::receivables
