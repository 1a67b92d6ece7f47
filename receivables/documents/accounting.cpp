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

namespace {

QString S(const char *s) { return QString::fromLatin1(s); }

__extension__ typedef __int128 i128;

// num / den to the nearest whole number, halves to the even one.
std::int64_t divideEven(i128 num, i128 den)
{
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
    if (2 * r > den || (2 * r == den && q % 2 != 0)) q += 1;
    return std::int64_t(q);
}

Money cents(std::int64_t n) { return Money::fromRaw(n * (Money::Scale / 100)); }

void refuse(QWidget *parent, const QString &text)
{
    ui::MsgBox(parent, text, ui::Buttons::Ok, ui::Icon::Information, S("Error"));
}

// The ledger accounts of a receivable type.
struct TypeAccounts {
    QString cuenta;
    QString iva;
    QString clientes;
    QString serie;
};

std::optional<TypeAccounts> typeAccounts(const db::Database &db, const QString &code)
{
    db::Query q(db, S("SELECT CUENTA, IVA, CLIENTES, SERIE FROM CXC_TRANSACCIONES WHERE CODIGO = :c"));
    q.bindCode(S(":c"), code).exec();
    if (!q.next()) return std::nullopt;
    return TypeAccounts{q.trimmed(S("CUENTA")), q.trimmed(S("IVA")), q.trimmed(S("CLIENTES")), q.trimmed(S("SERIE"))};
}

const QString kReceivableGroup = S("005");
const QString kDepositGroup = S("001");

}  // namespace

// ---------------------------------------------------------------- voucher of a document

VoucherAmounts PostingAmounts(Money amount, Money factor, Money rate, bool withTax)
{
    // Worked on the exact product and quotient: only the cents are rounded.
    const i128 gross = i128(amount.raw()) * rate.raw();  // amount * rate in 1e-8
    constexpr i128 centsOfGross = i128(Money::Scale) * Money::Scale / 100;
    if (!withTax) return {cents(divideEven(gross, centsOfGross)), Money()};
    const std::int64_t base = divideEven(gross, i128(factor.raw()) * 100);
    const std::int64_t tax = divideEven(gross - i128(base) * centsOfGross, centsOfGross);
    return {cents(base), cents(tax)};
}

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
        refuse(parent, S("La transaccion no existe"));
        return std::nullopt;
    }
    if (p.rate.isZero()) {
        refuse(parent, S("La operacion no fue contabilizada debido a que no ingreso una tasa de cambio valida"));
        return std::nullopt;
    }
    if (type->cuenta.isEmpty() || type->clientes.isEmpty()) {
        refuse(parent, S("La transaccion no tiene cuentas contables"));
        return std::nullopt;
    }
    const bool withTax = !type->iva.isEmpty();
    if (withTax && factor <= Money()) {
        refuse(parent, S("El factor de impuesto de la agencia no es valido"));
        return std::nullopt;
    }
    bool whole = false;
    const qlonglong numero = p.number.trimmed().toLongLong(&whole);
    db::Query saved(db, S("SELECT 1 FROM CXC_ENC WHERE CXC_TRANSACCION = :t AND NUMERO = :n"));
    if (whole) saved.bindCode(S(":t"), p.typeCode).bind(S(":n"), numero).exec();
    if (!whole || !saved.next()) {
        refuse(parent, S("El documento no ha sido grabado"));
        return std::nullopt;
    }

    const VoucherAmounts a = PostingAmounts(p.amount, factor, p.rate, withTax);
    // A charge credits its accounts and debits the clients; a payment the reverse.
    const Money sign = p.payment ? Money(1) : Money(-1);

    // The run holds the tables' locks from the number's drawing to the writing.
    LedgerRun run(LedgerFolder());
    const QString voucher = run.nextReceivableVoucher(p.date);
    const auto line = [&](const QString &account, Money amount) {
        run.add(LedgerJournalLine{S("0"), S("0"), voucher, p.date, account, amount, kReceivableGroup});
    };
    line(type->cuenta, sign * a.base);
    if (withTax) line(type->iva, sign * a.tax);
    line(type->clientes, -sign * (a.base + a.tax));
    run.add(LedgerVoucherHeader{voucher, kReceivableGroup, p.date, Clock::now()});
    run.add(
        LedgerExplanation{S("0"), S("0"), voucher, p.heading + S("  ") + p.number.trimmed() + S("  Notas:") + p.notes});

    db::Transaction t(db);
    db::Query upd(db, S("UPDATE CXC_ENC SET POLIZA = :v WHERE CXC_TRANSACCION = :t AND NUMERO = :n"));
    upd.bind(S(":v"), voucher).bindCode(S(":t"), p.typeCode).bind(S(":n"), numero).exec();
    if (upd.rowsAffected() != 1) throw db::DbError(S("El documento no ha sido grabado"));
    run.apply();
    t.commit();
    run.commit();
    return voucher;
}

QString PostShowingErrors(QWidget *window, const DocumentPosting &p)
{
    std::optional<QString> voucher;
    core::RunShowingDbError(window, S("NO SE PUDO CONTABILIZAR EL DOCUMENTO"), [&] {
        voucher = PostDocumentToAccounting(core::mainDb(), p, core::ctx().AgencyTaxFactor, window);
    });
    return voucher.value_or(QString());
}

QString NextVoucherShowingErrors(QWidget *window, const QDate &date)
{
    QString voucher;
    core::RunShowingDbError(window, S("NO SE PUDO LEER EL NUMERO DE POLIZA"),
                            [&] { voucher = NextAccountingVoucherNumber(date); });
    return voucher;
}

// ---------------------------------------------------------------- deposit of a payment

namespace {

bool slipRecorded(const db::Database &db, const QString &bank, const QString &account, const QString &slip)
{
    db::Query q(db, S("SELECT 1 FROM CXC_DEPOSITOS_ENC WHERE BANCO = :b AND CUENTA = :c AND TRIM(BOLETA) = :s "
                      "LIMIT 1"));
    q.bindCode(S(":b"), bank).bindCode(S(":c"), account).bind(S(":s"), slip).exec();
    return q.next();
}

const QString kSlipRecorded = S("Ya existe una boleta de depostito con este numero en esta cuenta");

}  // namespace

std::optional<int> RegisterPaymentDeposit(const db::Database &db, const PaymentDeposit &d, QWidget *parent)
{
    const QString slip = d.slip.trimmed();
    if (slip.isEmpty()) {
        refuse(parent, S("Debe ingresar un numero de boleta"));
        return std::nullopt;
    }
    QString bank;
    QString bankCode;  // the account's code in the external chart
    if (d.accountId > 0) {
        db::Query q(db, S("SELECT BANCO, CODIGO_BCT FROM BANCOS_CUENTAS WHERE IDTABLA = :id"));
        q.bind(S(":id"), d.accountId).exec();
        if (q.next()) {
            bank = q.trimmed(S("BANCO"));
            bankCode = q.trimmed(S("CODIGO_BCT"));
        }
    }
    if (bank.isEmpty()) {
        refuse(parent, S("Debe seleccionar una cuenta para el deposito"));
        return std::nullopt;
    }
    if (slipRecorded(db, bank, d.accountNumber, slip)) {
        refuse(parent, kSlipRecorded);
        return std::nullopt;
    }
    if (slip.size() > 11) {
        refuse(parent, S("El numero de boleta no puede tener mas de 11 caracteres"));
        return std::nullopt;
    }
    const std::optional<TypeAccounts> type = typeAccounts(db, d.typeCode);
    if (!type) {
        refuse(parent, S("La transaccion no existe"));
        return std::nullopt;
    }
    if (type->cuenta.isEmpty()) {
        refuse(parent, S("La transaccion no tiene cuentas contables"));
        return std::nullopt;
    }

    // The external rows are staged first: a chart without the account stops
    // here, before a number is drawn.
    LedgerRun run(LedgerFolder());
    const QString ledgerAccount = run.bankLedgerAccount(bankCode);
    const QString voucher = DepositVoucherNumber(bankCode, slip);
    const Money converted = d.totals.ConvertedMeansTotal;
    run.add(LedgerBankDeposit{bankCode, slip, d.date, converted, Money(1), Clock::today()});
    run.add(LedgerJournalLine{S("B"), S("1"), voucher, d.date, ledgerAccount, converted, kDepositGroup});
    run.add(LedgerJournalLine{S("B"), S("1"), voucher, d.date, type->cuenta, -converted, kDepositGroup});
    run.add(LedgerExplanation{S("B"), S("1"), voucher,
                              d.notes + S("  TRANSACCION: ") + d.typeCode.trimmed() + S(", ") + type->serie + u'-'
                                  + d.paymentNumber.trimmed()});

    const Money cash = d.totals.CashMeansTotal;
    const Money cheques = d.totals.ChequeMeansTotal;
    int numero = 0;
    {
        db::Transaction t(db);
        // Another workstation recording a slip waits here until we commit.
        db::lockForNumbering(db, S("CXC_DEPOSITOS_ENC"));
        if (slipRecorded(db, bank, d.accountNumber, slip)) {
            numero = -1;
        } else {
            numero = core::kavCorrelativos(S("DEPO"));
            if (numero <= 0) throw db::DbError(S("NO EXISTE LA SERIE DE BOLETAS DE DEPOSITO (DEPO) EN CORRELATIVOS"));
            db::Query ins(db, S("INSERT INTO CXC_DEPOSITOS_ENC (NUMERO, BANCO, CUENTA, BOLETA, FECHA, FECHA_OP, "
                                "USUARIO, EFEBCO, CHEBCO, ESTADO, TOTALBCO, MONEDA, EFETRAN, CHETRAN, TOTALTRAN) "
                                "VALUES (:n, :b, :c, :bol, :f, :op, :u, :ef, :ch, 'I', :tot, :m, :ef2, :ch2, :tot2)"));
            ins.bind(S(":n"), numero)
                .bindCode(S(":b"), bank)
                .bindCode(S(":c"), d.accountNumber)
                .bind(S(":bol"), slip)
                .bind(S(":f"), d.date)
                .bind(S(":op"), Clock::now())
                .bind(S(":u"), d.user)
                .bind(S(":ef"), cash)
                .bind(S(":ch"), cheques)
                .bind(S(":tot"), cash + cheques)
                .bindCode(S(":m"), d.totals.MeansCurrency)
                .bind(S(":ef2"), cash)
                .bind(S(":ch2"), cheques)
                .bind(S(":tot2"), cash + cheques)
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
