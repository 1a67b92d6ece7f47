// Posting a saved charge or payment to the external accounting tables: the
// voucher numbering per month, the amounts and signs of the lines, the rate
// and account refusals, and all-or-nothing on both sides.
#include "platform/ui/entryfields.h"
#include "receivables/documents/abo01_window.h"
#include "receivables/documents/accounting.h"
#include "receivables/documents/car01_window.h"
#include "tests/receivables/documents/fixture.h"
#include "tests/support/dbfreader.h"
#include "tests/support/widgets.h"

#include <QLabel>
#include <QPushButton>
#include <functional>
#include <memory>

using namespace tv;
using namespace tv::receivables;
using tv::core::ctx;
using ui::Messages;

namespace {
// Expected both when the rate box is empty and when it holds 0, so the two cases share one text.
const QString kNoRate =
    QStringLiteral("La operacion no fue contabilizada debido a que no ingreso una tasa de cambio valida");
// The order here fixes the order of the cells in every expected line: system, module, voucher,
// date, account, amount, group. A charge's first line thus reads
// 0|0|0000000011-0324|2024-03-05|4101|-100|005.
const QStringList kLineFields = {QStringLiteral("sistema_dpc"), QStringLiteral("modulo_dpc"),
                                 QStringLiteral("numpol_dpc"),  QStringLiteral("fecha_dpc"),
                                 QStringLiteral("codcue_dpc"),  QStringLiteral("monto_dpc"),
                                 QStringLiteral("grupol_dpc")};

// Each test gets three document types: NC and AB post to three accounts, CU has no tax account and
// is in dollars. Tests put a document in the database, post it from its window, then compare both
// sides: the ledger tables in the folder and the POLIZA column of CXC_ENC.
class Posting : public test::ReceivableTest {
protected:
    void SetUp() override
    {
        ReceivableTest::SetUp();
        folder = ledgerFolder();
        // Raw money carries four decimals, so 11200 is a factor of 1.12: a gross amount of 112
        // splits into 100 and 12 of tax.
        ctx().AgencyTaxFactor = Money::fromRaw(11200);
        type("NC", "NOTA DE CARGO", "C", "M");
        type("AB", "ABONO DE CLIENTE", "A", "M");
        type("CU", "CARGO EN DOLARES", "C", "M", 1, 1, "M", "USD");
        // The accounts are set by an UPDATE, so each type must be created first.
        accounts("NC", "4101", "2105", "1105");
        accounts("AB", "4101", "2105", "1105");
        accounts("CU", "4102", "", "1106");
    }
    void TearDown() override
    {
        // The windows go before the base fixture is taken down, so that neither outlives the setup
        // it was opened on.
        charge.reset();
        payment.reset();
        ReceivableTest::TearDown();
    }
    // In the postings below, cuenta receives the base, iva the tax and clientes the gross amount
    // with the opposite sign. An empty iva means no tax line is written.
    void accounts(const char *code, const char *cuenta, const char *iva, const char *clientes)
    {
        // A code without a row matches nothing and raises no error here, so a misspelt type would
        // only show up later as a posting refusal.
        db::Query q(db, QStringLiteral("UPDATE CXC_TRANSACCIONES SET CUENTA = :c, IVA = :i, CLIENTES = :k "
                                       "WHERE CODIGO = :t"));
        q.bind(QStringLiteral(":c"), cuenta)
            .bind(QStringLiteral(":i"), iva)
            .bind(QStringLiteral(":k"), clientes)
            .bind(QStringLiteral(":t"), code)
            .exec();
    }
    /// A journal line some earlier posting wrote.
    void earlierLine(const char *voucher, const char *group)
    {
        // The voucher and the group are what the numbering tests vary. Account 9999 belongs to
        // none of the fixture's types, which keeps these rows apart from posted ones.
        ledgerTable(folder, "CoDetallePolizasContables")
            .append({{QStringLiteral("sistema_dpc"), QStringLiteral("0")},
                     {QStringLiteral("modulo_dpc"), QStringLiteral("0")},
                     {QStringLiteral("numpol_dpc"), QString::fromLatin1(voucher)},
                     {QStringLiteral("codcue_dpc"), QStringLiteral("9999")},
                     {QStringLiteral("grupol_dpc"), QString::fromLatin1(group)}});
    }
    /// The charge window for `code`, a charge typed into it and saved ("No"
    /// to another one, which closes the window and leaves the charge shown).
    frmCXC_Car01 &saveCharge(const char *code, const char *description, const QDate &date, const char *amount,
                             const char *rate = nullptr)
    {
        // The window's constructor takes no type, so the choice has to be in place before the
        // window is built.
        ChosenReceivableType() = {QString::fromLatin1(code), QString::fromLatin1(description), QStringLiteral("CARGO")};
        charge = std::make_unique<frmCXC_Car01>();
        charge->show();
        charge->activateWindow();
        // Keyboard focus needs an active window, so the typing below waits for it.
        EXPECT_TRUE(tv::test::waitActive(charge.get()));
        // A date outside March 2026 gets its own open period covering the whole month: 5 March
        // 2024 opens 1 to 31 March 2024.
        if (date.year() != 2026 || date.month() != 3)
            period(QDate(date.year(), date.month(), 1), QDate(date.year(), date.month(), date.daysInMonth()), "A");
        // Every charge saved here is number 125, which is why the tests look up 125 and why a
        // second save of the same type needs the first row removed.
        typeInto(charge->tNumero, QStringLiteral("125"));
        charge->tFecha->setDate(date);
        charge->tVence->setDate(date);
        typeInto(charge->tCliente, QStringLiteral("c01"));
        typeInto(charge->tValor, QString::fromLatin1(amount));
        typeInto(charge->tNotas, QStringLiteral("flete de marzo"));
        // Without a rate the box keeps what the window put there, which the NC test expects to be
        // 1.00.
        if (rate) typeInto(charge->TasaC, QString::fromLatin1(rate));
        clearShown();
        // The question comes up inside the click, so its answer must be queued beforehand.
        Messages::answerNext(ui::Answer::No);
        charge->btActualizar->click();
        // This question being the sole message shows that the save went through without a refusal.
        EXPECT_EQ(shown(), QStringList{QStringLiteral("DESEA INGRESAR OTRO REGISTRO?")});
        // Cleared again, so that whatever a test later finds in shown() comes from the posting.
        clearShown();
        return *charge;
    }
    // Three results are told apart: a voucher number, an empty text for a saved document that was
    // not posted, and "(no row)" when the document does not exist.
    QString poliza(const char *code, int numero)
    {
        db::Query q(db, QStringLiteral("SELECT POLIZA FROM CXC_ENC WHERE CXC_TRANSACCION = :t AND NUMERO = :n"));
        q.bind(QStringLiteral(":t"), code).bind(QStringLiteral(":n"), numero).exec();
        return q.next() ? q.text(QStringLiteral("POLIZA")) : QStringLiteral("(no row)");
    }
    // Rows are compared in the order they are read, so the expectations also fix the sequence of
    // lines within a voucher.
    QStringList lines() { return ledgerRows(folder, "CoDetallePolizasContables", kLineFields); }
    QStringList headers()
    {
        return ledgerRows(folder, "CoCabeceraPolizascontables",
                          {QStringLiteral("numero_cpc"), QStringLiteral("grupol_cpc"), QStringLiteral("fecha_cpc"),
                           QStringLiteral("quiengrabo")});
    }
    QStringList explanations() { return ledgerExplanations(folder); }
    // The tests read the ledger through this path and not through the ini setting, so they can
    // still inspect it after DB_PATH has been emptied.
    QString folder;
    // saveCharge returns a reference into this pointer. The next saveCharge replaces the window,
    // and a reference kept from before must not be used after that.
    std::unique_ptr<frmCXC_Car01> charge;
    std::unique_ptr<frmCXC_Abo01> payment;
};

}  // namespace

// Covers the whole path of a charge: the number offered, the lines, header and explanation
// written, the number stored on the document, and a second posting of the same document.
TEST_F(Posting, AChargeTakesTheNextVoucherOfItsMonthAndKeepsItsNumber)
{
    // Only group 005 with the suffix 0324 counts, so the highest number is 10 and the next voucher
    // is 11. Counting the other group would give 16, and ignoring the month would give 21.
    earlierLine("0000000009-0324", "005");
    earlierLine("0000000010-0324", "005");
    earlierLine("0000000015-0324", "001");  // a deposit's group: not counted
    earlierLine("0000000020-0424", "005");  // another month
    // Taken before posting, so the comparison below also proves that the existing lines stay as
    // they were.
    const QStringList earlier = lines();
    frmCXC_Car01 &w = saveCharge("NC", "NOTA DE CARGO", QDate(2024, 3, 5), "112");
    EXPECT_EQ(w.TasaC->text(), QStringLiteral("1.00"));
    // Asking for the number does not use it up: the posting that follows still gets 11.
    EXPECT_EQ(w.NextAccountingVoucherNumber(), QStringLiteral("0000000011-0324"));

    w.PostChargeToAccounting();
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'\n').toStdString();
    const QString v = QStringLiteral("0000000011-0324");
    // 112 / 1.12 gives a base of 100 and a tax of 12. A charge credits both as negative amounts
    // and debits the client with 112, so the voucher sums to zero.
    EXPECT_EQ(lines(),
              earlier
                  + QStringList({u"0|0|" + v + u"|2024-03-05|4101|-100|005", u"0|0|" + v + u"|2024-03-05|2105|-12|005",
                                 u"0|0|" + v + u"|2024-03-05|1105|112|005"}));
    // The header carries the document's date, not the day of posting.
    EXPECT_EQ(headers(), QStringList{v + u"|005|2024-03-05|SYSTEMCXC"});
    EXPECT_EQ(explanations(), QStringList{u"0|0|" + v + u"|NOTA DE CARGO  125  Notas:flete de marzo"});
    EXPECT_EQ(poliza("NC", 125), v);
    // The recording time is separate from the document's date: the charge is from 2024, but the
    // header is stamped 16 March 2026 at 10:30.
    const dbf::Record header = ledgerTable(folder, "CoCabeceraPolizascontables").records().value(0);
    EXPECT_EQ(header.dateTime(QStringLiteral("horagrabado")), QDateTime(QDate(2026, 3, 16), QTime(10, 30)));

    // An independent reader sees the voucher's lines.
    if (test::haveDbfReader()) {
        // The table also holds the four earlier lines, so only rows of the new voucher are
        // collected. This reader prints amounts with a decimal, hence -100.0 where the other
        // helper gives -100.
        QStringList seen;
        for (const QVariantMap &r :
             test::LiveDbfRows(dbf::findTable(folder, QStringLiteral("CoDetallePolizasContables"))))
            if (r.value(QStringLiteral("numpol_dpc")).toString() == v)
                seen << r.value(QStringLiteral("codcue_dpc")).toString() + u'|'
                            + r.value(QStringLiteral("monto_dpc")).toString();
        EXPECT_EQ(seen, (QStringList{QStringLiteral("4101|-100.0"), QStringLiteral("2105|-12.0"),
                                     QStringLiteral("1105|112.0")}));
    }

    // Posting again writes the next voucher and keeps that one.
    EXPECT_EQ(w.NextAccountingVoucherNumber(), QStringLiteral("0000000012-0324"));
    w.PostChargeToAccounting();
    EXPECT_EQ(poliza("NC", 125), QStringLiteral("0000000012-0324"));
}

// A payment uses the same accounts, split and line order as a charge, with every sign reversed.
TEST_F(Posting, APaymentPostsTheChargesLinesTurned)
{
    // A saved payment of 5 January 2025, the first voucher of its month.
    db.exec(QStringLiteral("INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, TIPO, VALOR, SALDO) "
                           "VALUES('AB-7', 'AB', 7, 'c01', 'A', 112, 112)"));
    frmCXC_Abo01 &w = openEntry(payment, "AB", "ABONO DE CLIENTE");
    EXPECT_EQ(w.TasaC->text(), QStringLiteral("1.00"));
    // The inserted row has neither date nor notes, so the date and explanation found in the ledger
    // can only come from these window fields. The row itself is needed to receive the voucher
    // number.
    w.tNumero->setText(QStringLiteral("7"));
    w.tFecha->setDate(QDate(2025, 1, 5));
    w.tValor->setText(QStringLiteral("112.00"));
    w.tNotas->setText(QStringLiteral("pago parcial"));
    // With no line in the ledger yet, numbering starts at 1, and January 2025 gives the suffix
    // 0125.
    EXPECT_EQ(w.NextAccountingVoucherNumber(), QStringLiteral("0000000001-0125"));
    w.PostPaymentToAccounting();
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'\n').toStdString();
    const QString v = QStringLiteral("0000000001-0125");
    // 100 and 12 are now positive and the client's 112 negative, so the sum is again zero.
    EXPECT_EQ(lines(), (QStringList{u"0|0|" + v + u"|2025-01-05|4101|100|005", u"0|0|" + v + u"|2025-01-05|2105|12|005",
                                    u"0|0|" + v + u"|2025-01-05|1105|-112|005"}));
    EXPECT_EQ(headers(), QStringList{v + u"|005|2025-01-05|SYSTEMCXC"});
    EXPECT_EQ(explanations(), QStringList{u"0|0|" + v + u"|ABONO DE CLIENTE  7  Notas:pago parcial"});
    EXPECT_EQ(poliza("AB", 7), v);
}

// Calls the calculation directly, without a window or a posting, because the rounding rules are
// easier to pin down one amount at a time.
TEST_F(Posting, AmountsAreExactToTheCentWithHalvesToTheEvenCent)
{
    struct Case {
        const char *why;
        Money amount, factor, rate;
        // False stands for a type without a tax account: the factor is then ignored and the tax is
        // zero.
        bool withTax;
        Money base, tax;
    };
    const Money f = Money::fromRaw(11200);
    // The gross is converted and rounded, and base and tax must add up to it. For 10 at 7.63 the
    // gross is 76.30; the base of 68.125 becomes 68.12 and the tax 8.18. Rounding the base to 8.93
    // before applying the rate would give 68.14 instead. Without tax, 0.125 becomes 0.12 and 0.135
    // becomes 0.14.
    const Case cases[] = {
        {"tax contained in a gross amount", Money(112), f, Money(1), true, Money(100), Money(12)},
        {"at a rate", Money(112), f, Money::fromRaw(75000), true, Money(750), Money(90)},
        {"no tax account: the whole amount at the rate", Money::fromRaw(103300), f, Money::fromRaw(76300), false,
         Money::fromRaw(788200), Money()},  // 78.8179
        {"a half cent goes to the even cent", Money::fromRaw(1250), f, Money(1), false, Money::fromRaw(1200), Money()},
        {"and up to it when the cent is odd", Money::fromRaw(1350), f, Money(1), false, Money::fromRaw(1400), Money()},
        {"base and tax add up to the rounded gross", Money(10), f, Money(1), true, Money::fromRaw(89300),
         Money::fromRaw(10700)},  // 8.928571..., 1.071428...
        {"rounded once: 10 / 1.12 * 7.63 is 68.125 exactly", Money(10), f, Money::fromRaw(76300), true,
         Money::fromRaw(681200), Money::fromRaw(81800)},
    };
    for (const Case &c : cases) {
        const VoucherAmounts a = PostingAmounts(c.amount, c.factor, c.rate, c.withTax);
        EXPECT_EQ(a.base.toString(), c.base.toString()) << c.why;
        EXPECT_EQ(a.tax.toString(), c.tax.toString()) << c.why;
    }
}

// With no tax account the full amount goes to the income account, and the rate typed by the user
// is applied.
TEST_F(Posting, ATypeWithoutTaxAccountPostsTwoLinesAtTheRate)
{
    frmCXC_Car01 &w = saveCharge("CU", "CARGO EN DOLARES", QDate(2026, 3, 16), "10.33", "7.63");
    EXPECT_TRUE(w.TasaC->isEnabled());
    w.PostChargeToAccounting();
    const QString v = QStringLiteral("0000000001-0326");
    // 10.33 * 7.63 is 78.8179, rounded to 78.82. Both lines carry the same rounded figure with
    // opposite signs, so they cancel out.
    EXPECT_EQ(lines(),
              (QStringList{u"0|0|" + v + u"|2026-03-16|4102|-78.82|005", u"0|0|" + v + u"|2026-03-16|1106|78.82|005"}));
    EXPECT_EQ(poliza("CU", 125), v);
}

// Each case saves a good charge, breaks one thing and posts. Neither the ledger nor the document
// may show a trace of the attempt.
TEST_F(Posting, RefusalsWriteNothingOnEitherSide)
{
    struct Case {
        const char *why;
        const char *rate;            // typed into the rate box
        // Runs after the charge is saved and before it is posted, so the save itself never meets
        // the broken state.
        std::function<void()> make;  // breaks something before the posting
        QString message;             // shown; empty: the error box
    };
    // The last case leaves its message empty because only the number of boxes is checked there,
    // not their text.
    const Case cases[] = {
        {"an empty rate", "", [] {}, kNoRate},
        {"a rate of 0", "0", [] {}, kNoRate},
        {"no clients' account", "7", [&] { accounts("CU", "4102", "", ""); },
         QStringLiteral("La transaccion no tiene cuentas contables")},
        {"no type row", "7", [&] { db.exec(QStringLiteral("DELETE FROM CXC_TRANSACCIONES WHERE CODIGO = 'CU'")); },
         QStringLiteral("La transaccion no existe")},
        {"the document is not saved", "7", [&] { db.exec(QStringLiteral("DELETE FROM CXC_ENC")); },
         QStringLiteral("El documento no ha sido grabado")},
        {"no ledger folder",
         "7",
         [] { WriteIniValue(DataIniPath(), QStringLiteral("CONTA_DB"), QStringLiteral("DB_PATH"), QString()); },
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Number 125 is used again in every round, so the previous round's document has to go
        // first.
        db.exec(QStringLiteral("DELETE FROM CXC_ENC"));
        frmCXC_Car01 &w = saveCharge("CU", "CARGO EN DOLARES", QDate(2026, 3, 16), "10");
        // The rate is replaced only after saving, so a bad value reaches the posting and not the
        // save.
        w.TasaC->setText(QString::fromLatin1(c.rate));
        c.make();
        // Read after the case has done its damage: it is false only where the document was
        // deleted, and then the lookup below must find no row instead of an empty voucher.
        const bool saved = db.scalar(QStringLiteral("SELECT COUNT(*) FROM CXC_ENC")).toInt() == 1;
        w.PostChargeToAccounting();
        if (c.message.isEmpty()) EXPECT_EQ(shown().size(), 1);
        else EXPECT_EQ(shown(), QStringList{c.message});
        // No round may write anything, so the tables are never emptied between rounds and must
        // still be empty after each one.
        EXPECT_TRUE(lines().isEmpty());
        EXPECT_TRUE(headers().isEmpty());
        EXPECT_TRUE(explanations().isEmpty());
        EXPECT_EQ(poliza("CU", 125), saved ? QString() : QStringLiteral("(no row)"));
        // Deleting first works whether or not the case already removed the type, and avoids a
        // second CU row. The new row then needs its accounts set again.
        db.exec(QStringLiteral("DELETE FROM CXC_TRANSACCIONES WHERE CODIGO = 'CU'"));
        type("CU", "CARGO EN DOLARES", "C", "M", 1, 1, "M", "USD");  // put back what the case broke
        accounts("CU", "4102", "", "1106");
        WriteIniValue(DataIniPath(), QStringLiteral("CONTA_DB"), QStringLiteral("DB_PATH"), folder);
    }
}
