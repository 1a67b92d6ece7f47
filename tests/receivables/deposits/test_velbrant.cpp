// The deposit export to the external accounting system, driven through its
// window: what it reads from the printed slips, what it writes (read back by
// an independent reader), the replacement of an earlier export, and what it
// refuses before writing anything.
#include "core/mainmenu.h"
#include "core/security.h"
#include "core/windowregistry.h"
#include "platform/dbf/table.h"
#include "platform/settings/inifile.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/messages.h"
#include "receivables/deposits/procedures.h"
#include "receivables/deposits/register.h"
#include "receivables/deposits/velbrant.h"
#include "receivables/deposits/velbrant_window.h"
#include "receivables/documents/ledger.h"
#include "tests/receivables/deposits/fixture.h"
#include "tests/support/dbfreader.h"

#include <QDir>
#include <QProgressBar>
#include <QPushButton>

using namespace tv;
using namespace Qt::StringLiterals;
using tv::ui::Messages;

namespace {

// Sets up an external ledger in the test's own folder, with the bank accounts and payment types
// mapped to it, and the export window over both. Tests make payments, put them on printed slips,
// call generate() and read the ledger tables back.
class Velbrant : public test::DepositTest {
protected:
    QString ledger;
    std::unique_ptr<deposits::frmVelbrant> w;

    void SetUp() override
    {
        DepositTest::SetUp();
        // The frozen day is later than the slip dates most tests use, so a recording date in the
        // output cannot be mistaken for a slip date.
        Clock::freeze(QDateTime(QDate(2026, 3, 20), QTime(9, 30)));
        ledger = QDir(tdb->folder()).filePath(u"conta"_s);
        QDir().mkpath(ledger);
        receivables::CreateLedgerTables(ledger);
        // The window finds the ledger through this setting; folder, tables and entry are all in
        // place before it is built.
        WriteIniValue(DataIniPath(), u"CONTA_DB"_s, u"DB_PATH"_s, ledger);
        chartAccount("B01", "1101-01");
        exec("UPDATE BANCOS_CUENTAS SET CODIGO_BCT = 'B01' WHERE CUENTA = '100-1'");
        // Only B01 gets a row in the ledger's chart. B02 has none, so a slip on account 200-2 is
        // the one the export must refuse.
        exec("UPDATE BANCOS_CUENTAS SET CODIGO_BCT = 'B02' WHERE CUENTA = '200-2'");
        exec("UPDATE CXC_TRANSACCIONES SET CUENTA = '1201', SERIE = 'A' WHERE CODIGO = 'RC'");
        // AB is given an account but no series, unlike RC with series A. The explanation texts
        // depend on that difference.
        exec("UPDATE CXC_TRANSACCIONES SET CUENTA = '1202' WHERE CODIGO = 'AB'");
        w = std::make_unique<deposits::frmVelbrant>();
        w->show();
    }
    void TearDown() override
    {
        w.reset();
        Clock::freeze({});
        DepositTest::TearDown();
    }

    void chartAccount(const char *code, const char *account)
    {
        dbf::Table::open(dbf::findTable(ledger, u"bcatalogocuentas"_s), dbf::Table::Mode::ReadWrite)
            .append({{u"CODIGO_BCT"_s, QString::fromLatin1(code)}, {u"CODCUE_BCT"_s, QString::fromLatin1(account)}});
    }
    /// A slip printed for good carrying the payments (type, number) given.
    int printedSlip(const char *boleta, const QDate &fecha, const QList<std::pair<const char *, int>> &payments,
                    const char *cuenta = "100-1", const char *banco = "01")
    {
        // The slip's own amounts are fixed at 100 and 0 whatever payments it carries, so an
        // exported 750 can only come from the payments.
        const int n = slip(boleta, banco, cuenta, "QTZ", Money(100), Money(0), fecha);
        for (const auto &[type, numero] : payments)
            EXPECT_EQ(deposits::kavSetDepositosDetA(db, QString::fromLatin1(type), numero, n, u"QTZ"_s).RES, u"S"_s);
        // The state changes last: payments are attached while the slip is still pending, since a
        // printed slip takes no more.
        exec(QStringLiteral("UPDATE CXC_DEPOSITOS_ENC SET ESTADO = 'I' WHERE NUMERO = %1").arg(n).toLatin1());
        return n;
    }
    // Lets a statement built at run time be passed directly. Declaring exec here hides the
    // inherited one, so the using line below brings the const char* form back.
    void exec(const QByteArray &sql) { test::DepositTest::exec(sql.constData()); }
    using test::DepositTest::exec;

    QList<dbf::Record> live(const char *table) const
    {
        // The table is opened anew on each call, so the result reflects what the last export left
        // on disk.
        return dbf::Table::open(dbf::findTable(ledger, QString::fromLatin1(table))).records();
    }
    void generate(const QDate &from, const QDate &to)
    {
        w->Inicial->setDate(from);
        w->Final->setDate(to);
        w->Generar->click();
    }
};

}  // namespace

// Two slips are exported twice over a ledger that already holds bank rows. The second pass must
// end with the same rows as the first.
TEST_F(Velbrant, ExportsEachPaymentOfThePrintedSlipsAndReplacesAnEarlierExport)
{
    const QDate day(2026, 3, 16);
    payment("RC", 15, day, "c01", Money(500), Money(250));
    payment("RC", 16, day, "c02", Money(40), Money(0));
    payment("RC", 17, day, "c02", Money(70), Money(0));
    exec("UPDATE CXC_ENC SET DESCRIPCION = 'COBRO MARZO' WHERE NUMERO = 15");
    // One slip number is shorter than the ledger's 11-character document number and the next fills
    // it exactly, so padding and the full width are both covered.
    printedSlip("123", day, {{"RC", 15}});
    printedSlip("12345678901", day.addDays(1), {{"RC", 16}});
    const int pending = slip("999", "01", "100-1", "QTZ", Money(70), Money(0), day);
    deposits::kavSetDepositosDetA(db, u"RC"_s, 17, pending, u"QTZ"_s);  // not printed: not exported

    // Another program's bank rows stay, as do ours outside the range.
    dbf::Table bank = dbf::Table::open(dbf::findTable(ledger, u"BTransacciones"_s), dbf::Table::Mode::ReadWrite);
    // This row lies inside the exported range and differs from ours by its quiengrabo, so only
    // that can save it. The next row is ours but two days after the start, past the end of the
    // range.
    bank.append(
        {{u"sistema_btr"_s, u"B"_s}, {u"tipotr_btr"_s, u"1"_s}, {u"quiengrabo"_s, u"CAJA"_s}, {u"fecha_btr"_s, day}});
    bank.append({{u"sistema_btr"_s, u"B"_s},
                 {u"tipotr_btr"_s, u"1"_s},
                 {u"quiengrabo"_s, u"SYSTEMCXC"_s},
                 {u"fecha_btr"_s, day.addDays(2)}});

    // The second pass finds the first one's rows in place. If it only added, the bank table would
    // hold 6 rows instead of 4.
    for (int pass = 0; pass < 2; ++pass) {
        Messages::startRecording();
        generate(day, day.addDays(1));
        EXPECT_EQ(Messages::texts(), QStringList{u"Generacion finalizada!"_s}) << pass;
        // Two payments fall in the range, so the bar ends full at 2 of 2.
        EXPECT_EQ(w->Estado->maximum(), 2);
        EXPECT_EQ(w->Estado->value(), 2);
    }
    EXPECT_EQ(live("BTransacciones").size(), 4) << "two kept, one per exported payment";
    // Each payment gives two lines, a debit and its credit, and one explanation: 2 payments make 4
    // lines and 2 explanations.
    EXPECT_EQ(live("CoDetallePolizasContables").size(), 4);
    EXPECT_EQ(live("CoExplicacionPolizas").size(), 2);

    // The counts above are already checked when this skips; only the field values read by the
    // independent reader are left out.
    if (!test::haveDbfReader()) GTEST_SKIP() << "python3-dbf missing";
    const QList<QVariantMap> rows = test::LiveDbfRows(dbf::findTable(ledger, u"BTransacciones"_s));
    QStringList slips;
    // Leaves out the two rows put in by hand, one by its writer and the other by its date, the
    // 18th.
    for (const QVariantMap &r : rows)
        if (r[u"quiengrabo"_s] == u"SYSTEMCXC"_s && r[u"fecha_btr"_s] != u"2026-03-18"_s)
            slips << r[u"numdoc_btr"_s].toString() + u' ' + QString::number(r[u"monto_btr"_s].toDouble()) + u' '
                         + r[u"horagrabad"_s].toString();
    // 123 is padded to 00000000123, and 750 is the payment's 500 plus 250. The date is the frozen
    // clock's day, not the slips' 16th and 17th.
    EXPECT_EQ(slips, (QStringList{u"00000000123 750 2026-03-20"_s, u"12345678901 40 2026-03-20"_s}));
    const QList<QVariantMap> lines = test::LiveDbfRows(dbf::findTable(ledger, u"CoDetallePolizasContables"_s));
    ASSERT_EQ(lines.size(), 4);
    // The policy number is the account's ledger code followed by the padded slip number: B01 and
    // 00000000123.
    EXPECT_EQ(lines[0][u"numpol_dpc"_s], u"B0100000000123"_s);
    // The debit account is looked up in the chart by B01, while the credit account 1201 below
    // comes from the payment type RC.
    EXPECT_EQ(lines[0][u"codcue_dpc"_s], u"1101-01"_s);
    EXPECT_DOUBLE_EQ(lines[0][u"monto_dpc"_s].toDouble(), 750.0);
    EXPECT_EQ(lines[1][u"codcue_dpc"_s], u"1201"_s);
    EXPECT_DOUBLE_EQ(lines[1][u"monto_dpc"_s].toDouble(), -750.0) << "credit = - debit";
    EXPECT_EQ(lines[2][u"numpol_dpc"_s], u"B0112345678901"_s);
    const QList<QVariantMap> why = test::LiveDbfRows(dbf::findTable(ledger, u"CoExplicacionPolizas"_s));
    ASSERT_EQ(why.size(), 2);
    EXPECT_EQ(why[0][u"razon_epl"_s], u"COBRO MARZO  TRANSACCION: RC, A-15"_s);
    // Payment 16 was given no description here, so the name of its type stands where payment 15
    // has COBRO MARZO.
    EXPECT_EQ(why[1][u"razon_epl"_s], u"RECIBO DE CAJA  TRANSACCION: RC, A-16"_s);
}

// Both payments share one account and slip number, so they cannot be told apart by those. Clearing
// old rows payment by payment on that key would take out lines just written.
TEST_F(Velbrant, SeveralPaymentsOfOneSlipKeepEachTheirLines)
{
    const QDate day(2026, 3, 16);
    payment("RC", 15, day, "c01", Money(500), Money(0));
    payment("AB", 4, day, "c02", Money(30), Money(0));
    exec("UPDATE CXC_TRANSACCIONES SET FORMA = 2 WHERE CODIGO = 'AB'");
    printedSlip("77", day, {{"RC", 15}, {"AB", 4}});
    // Run twice so that replacing is covered as well as the first write.
    for (int pass = 0; pass < 2; ++pass) generate(day, day);
    EXPECT_EQ(live("BTransacciones").size(), 2);
    EXPECT_EQ(live("CoDetallePolizasContables").size(), 4) << "the second payment no longer erases the first's";
    const QList<dbf::Record> why = live("CoExplicacionPolizas");
    ASSERT_EQ(why.size(), 2);
    // AB comes out first although RC was attached first. With no series, only the hyphen is left
    // before the number: "AB, -4".
    EXPECT_EQ(why[0].text(u"razon_epl"_s), u"ABONO SIMPLE  TRANSACCION: AB, -4"_s) << "a type without series";
    EXPECT_EQ(why[1].text(u"razon_epl"_s), u"RECIBO DE CAJA  TRANSACCION: RC, A-15"_s);
}

// Covers the two ways an export ends without writing: nothing matches the dates, or one payment
// cannot be mapped to the ledger.
TEST_F(Velbrant, AnEmptyRangeOrABadRowWritesNothing)
{
    const QDate day(2026, 3, 16);
    // This row is ours and inside the range, so a successful export would replace it. Its survival
    // shows that nothing is deleted before the checks are over.
    dbf::Table::open(dbf::findTable(ledger, u"BTransacciones"_s), dbf::Table::Mode::ReadWrite)
        .append({{u"sistema_btr"_s, u"B"_s},
                 {u"tipotr_btr"_s, u"1"_s},
                 {u"quiengrabo"_s, u"SYSTEMCXC"_s},
                 {u"fecha_btr"_s, day}});
    Messages::startRecording();
    generate(day, day);
    EXPECT_EQ(Messages::texts(), QStringList{u"No hay registros operados en ese rango de fechas"_s});
    EXPECT_EQ(live("BTransacciones").size(), 1) << "nothing deleted";

    // Later than the end: not refused, and nothing matches.
    Messages::startRecording();
    generate(day.addDays(1), day);
    EXPECT_EQ(Messages::texts(), QStringList{u"No hay registros operados en ese rango de fechas"_s});

    // One good payment and one whose account is not in the external chart:
    // the bad one is named and neither is written; the old row stays.
    payment("RC", 15, day, "c01", Money(500), Money(0));
    payment("RC", 16, day, "c01", Money(20), Money(0));
    printedSlip("1", day, {{"RC", 15}});
    // Account 200-2 carries code B02, which the chart lacks, so this payment fails while the one
    // on slip 1 is good.
    printedSlip("2", day, {{"RC", 16}}, "200-2", "02");
    Messages::startRecording();
    generate(day, day);
    // Asserted, not just expected, because the first text is read by index next.
    ASSERT_EQ(Messages::texts().size(), 1);
    // The row number counts the payments in export order. The good one is row 1, so the bad one is
    // named as row 2 with its slip and document.
    EXPECT_TRUE(Messages::texts()[0].startsWith(u"FILA 2 (BOLETA 2, TRANSACCION RC-16)"_s))
        << Messages::texts()[0].toStdString();
    EXPECT_TRUE(Messages::texts()[0].endsWith(u"NO SE GENERO NINGUN DEPOSITO"_s));
    EXPECT_FALSE(Messages::texts().contains(u"Generacion finalizada!"_s));
    EXPECT_EQ(live("BTransacciones").size(), 1);
    EXPECT_EQ(live("CoDetallePolizasContables").size(), 0);
    EXPECT_EQ(live("CoExplicacionPolizas").size(), 0);
    // After a refusal the window must be usable again, so the clerk can correct the data and
    // retry.
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(Velbrant, FromTheMenuTheExportRuns)
{
    // The fixture's own window is dropped so that the one examined below is the one the menu
    // opens.
    w.reset();
    payment("RC", 15, QDate(2026, 3, 20), "c01", Money(500), Money(0));
    printedSlip("123", QDate(2026, 3, 20), {{"RC", 15}});
    // Registration comes before the menu entry runs, because the window is then found by its
    // registered name.
    deposits::RegisterDepositWindows();
    core::ctx().SessionUserCode = core::MakerLoginCode().toLower();
    core::frmMenu &menu = core::MainMenuWindow();
    menu.show();
    menu.runEntry(u"mnCxc(12)"_s);
    auto *v = core::Window<deposits::frmVelbrant>(u"frmVelbrant"_s);
    ASSERT_TRUE(v && v->isVisible());
    // Shows that a window opened from the menu also takes its folder from the setting written in
    // SetUp.
    EXPECT_EQ(v->ledgerFolder(), ledger);
    EXPECT_EQ(v->windowTitle(), u"Generacion de Depositos Velbrant"_s);
    // The start date defaults to the frozen day. The slip bears that same day, so the click below
    // needs no dates set.
    EXPECT_EQ(v->Inicial->date(), QDate(2026, 3, 20));
    Messages::startRecording();
    v->Generar->click();
    EXPECT_EQ(Messages::texts(), QStringList{u"Generacion finalizada!"_s});
    // One payment, hence one debit and one credit line.
    EXPECT_EQ(live("CoDetallePolizasContables").size(), 2);
    v->close();
    EXPECT_TRUE(menu.isVisible());
    // The menu is not owned by the test, so it is hidden rather than destroyed.
    menu.hide();
}
