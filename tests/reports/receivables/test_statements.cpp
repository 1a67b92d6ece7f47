// The client statement reports: the overdue portfolio, the account
// statements, the credits pending application (work rows under a run id,
// shaped over EDOCTA_ENC) and the receivable movement summary.
#include "core/reportenv.h"
#include "core/workcontext.h"
#include "platform/reports/preview.h"
#include "platform/ui/messages.h"
#include "reports/receivables/register.h"
#include "reports/receivables/statement_windows.h"
#include "reports/receivables/statements.h"
#include "search/frmbusquedas.h"
#include "tests/support/reportwindows.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

using namespace tv;
using namespace Qt::StringLiterals;
using core::ctx;
namespace rr = tv::receivables_reports;

// GoogleTest finds PrintTo through the namespace of the argument's type. QString is global, so
// this has to stay outside the anonymous namespace below; with it a failed comparison prints
// readable text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The last day of March serves as the cutoff for days overdue and as the end of the statement and
// summary periods, so the worked numbers of the tests all hang on it.
const QDate kCutoff(2026, 3, 31);

// One set of documents feeds the four reports. Client 001 has the overdue charges and a credit
// note, 002 a receipt and charges that must not count, 003 a balance from before March plus
// movements in it, and 004 a single charge just after the month's last minute. The sums are
// shared: the summary's opening 700.00 is 600 of client 001 and 100 of client 003, so a changed
// amount here moves the expected values of several tests.
class StatementReports : public test::ReportWindowTest {
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        // The statements and the pending credits print this agency name at their head, while the
        // overdue report and the movement summary print the company's, so the two are kept
        // different.
        ctx().AgencyName = u"AGENCIA CENTRAL"_s;
        exec("INSERT INTO MONEDAS(CODIGO, MONEDA) VALUES('Q', 'Quetzal')");
        exec("INSERT INTO MONEDAS(CODIGO, MONEDA) VALUES('USDOL', 'Dolares')");
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA) VALUES('FC', 'FACTURA', 'C', 'Q')");
        // RC and NC are both credits (TIPO A) and differ in TIPO2, which NC leaves null. The
        // pending credits have to tell the two kinds apart.
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA, TIPO2) "
             "VALUES('RC', 'RECIBO', 'A', 'Q', 'R')");
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA) VALUES('NC', 'NOTA CREDITO', 'A', 'Q')");
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA) VALUES('FD', 'FACTURA US', 'C', "
             "'USDOL')");
        // The names run against the codes, BETA under 001 and ALFA under 002, so a listing by code
        // cannot be mistaken for one by name.
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, VENDEDOR) VALUES('001', 'BETA', 'V1')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, VENDEDOR) VALUES('002', 'ALFA', 'V2')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE) VALUES('003', 'GAMMA')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE) VALUES('004', 'DELTA')");
        // Overdue at 31-03-2026: due 30-01 is 60 days late, due 14-02 45, due 31-12 90.
        doc("FC", 1, "001", {{2026, 1, 1}, {0, 0}}, {2026, 1, 30}, "C", 200, 150);
        doc("FC", 2, "001", {{2026, 2, 1}, {0, 0}}, {2026, 2, 14}, "C", 100, 100);
        doc("FC", 3, "001", {{2025, 12, 1}, {0, 0}}, {2025, 12, 31}, "C", 300, 300);
        doc("FC", 4, "001", {{2026, 3, 1}, {0, 0}}, {2026, 3, 31}, "C", 400, 400);      // due on the day
        doc("FC", 5, "001", {{2026, 3, 2}, {0, 0}}, {2026, 3, 2}, "C", 80, 0);          // paid
        doc("FC", 6, "002", {{2026, 1, 1}, {0, 0}}, {2026, 1, 2}, "C", 600, 600, "A");  // voided
        doc("FD", 7, "002", {{2026, 1, 1}, {0, 0}}, {2026, 1, 2}, "C", 700, 700);       // other currency
        // The two credits that still have a balance, a receipt and a note, belong to different
        // clients. Each kind alone therefore gives one client and both together give two.
        doc("RC", 8, "002", {{2026, 3, 5}, {0, 0}}, {2026, 3, 5}, "A", 40, 40);
        doc("NC", 9, "001", {{2026, 3, 6}, {0, 0}}, {2026, 3, 6}, "A", 25, 25);
        // Client 003: 100.00 before March, a charge of 50.00 and a payment of 30.00 in it.
        doc("FC", 10, "003", {{2026, 2, 10}, {0, 0}}, {2026, 2, 10}, "C", 100, 0);
        // The zero SALDO of client 003's documents keeps them out of the overdue and pending runs.
        // The statements and the movement summary go by VALOR and still count them.
        doc("FC", 11, "003", {{2026, 3, 5}, {9, 0}}, {2026, 4, 4}, "C", 50, 0);
        doc("RC", 12, "003", {{2026, 3, 10}, {0, 0}}, {2026, 3, 10}, "A", 30, 0);
        // After the last minute of the last day of March.
        doc("FC", 13, "004", {{2026, 3, 31}, {23, 59, 30}}, {2026, 3, 31}, "C", 1000, 0);
        // The windows are opened by name, so they must be registered before a test calls open() or
        // goes through the menu.
        rr::RegisterReceivableReportWindows();
    }
    // Value and balance are both given, and the part already applied is their difference: FC 1
    // with 200 and 150 has 50 applied. The direction is passed as tipo and is not looked up from
    // the type, so a caller must keep the two in agreement. A null estado is stored as SQL NULL,
    // and A marks a voided document.
    void doc(const char *type, int n, const char *client, const QDateTime &date, const QDate &due, const char *tipo,
             int valor, int saldo, const char *estado = nullptr)
    {
        db.prepare(u"INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, VENCE, TIPO, VALOR, SALDO, "
                   "ESTADO) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s)
            .add(QString(QString::fromLatin1(type) + u'-' + QString::number(n)))
            .add(QString::fromLatin1(type))
            .add(n)
            .add(QString::fromLatin1(client))
            .add(date)
            .add(due)
            .add(QString::fromLatin1(tipo))
            .add(QVariant::fromValue(Money(valor)))
            .add(QVariant::fromValue(Money(saldo)))
            .add(estado ? QVariant(QString::fromLatin1(estado)) : QVariant(QMetaType(QMetaType::QString)))
            .exec();
    }
    int count(const QString &sql) { return db.scalar(sql).toInt(); }
    // The run's lines as "CLIENTE TRANSACCION-NUMERO IDTABLA REF CARGO ABONO SALDO SALDO_I SALDO_F".
    QStringList lines(const QString &run)
    {
        QStringList out;
        // IDTABLA restarts with each client, so both columns are needed to get the lines back in
        // the order the run gave them.
        db::Query q = db.prepare(u"SELECT * FROM WRKEDOCTA WHERE IDREPORTE = :r ORDER BY CLIENTE, IDTABLA"_s);
        q.bind(u":r"_s, run).exec();
        while (q.next()) {
            // An opening line has no type and a null number, which leaves a lone dash: "001 - 0
            // SALDO ANTERIOR". An empty REF leaves two blanks in a row, and the expected texts
            // carry them.
            QStringList l{q.trimmed(u"CLIENTE"_s),
                          q.trimmed(u"TRANSACCION"_s) + u'-'
                              + (q.isNull(u"NUMERO"_s) ? QString() : q.text(u"NUMERO"_s)),
                          QString::number(q.integer(u"IDTABLA"_s)), q.trimmed(u"REF"_s)};
            // QString::number writes a double with six significant digits and no trailing zeros,
            // so 300.00 reads 300. An amount of a million or more would turn into exponent form,
            // so the seeded values stay small.
            for (const char *c : {"CARGO", "ABONO", "SALDO", "SALDO_I", "SALDO_F"})
                l << QString::number(q.money(QString::fromLatin1(c)).toDouble());
            out << l.join(u' ');
        }
        return out;
    }
    template <class W>
    static W &open(const char *name)
    {
        return test::openRegistered<W>(name);
    }
    // Closing the preview posts the deletion of the report, and delivering it here lets the caller
    // check the released window and the cleared rows at once. The report is gone afterwards, so
    // anything needed from it, such as its run id, must be copied before.
    static void closeReport(reports::Report *r)
    {
        r->preview()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The comparison is with whole printed texts, not parts of them: "50.00" is not satisfied by
    // "150.00". A failure shows the text looked for and the page's full list.
    static void expectShown(const QStringList &t, std::initializer_list<const char *> texts)
    {
        for (const char *s : texts)
            EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.join(u'|').toStdString();
    }
};

TEST_F(StatementReports, KavGetMorososWritesTheOverdueChargesWithDaysAndAppliedCredits)
{
    // From 31 December to 31 March there are 31 + 28 + 31 = 90 days, from 30 January 60 and from
    // 14 February 45. The days go into REF, the lines are numbered from the oldest due date, and
    // ABONO is value less balance, 200 - 150 = 50 for FC 1.
    rr::kavGetMorosos(db, u"001"_s, u"004"_s, kCutoff, u"R1"_s, u"Q"_s);
    // Due on the day, paid, voided, other currency and credits are not overdue.
    EXPECT_EQ(lines(u"R1"_s), (QStringList{u"001 FC-3 1 90 300 0 300 0 0"_s, u"001 FC-1 2 60 200 50 150 0 0"_s,
                                           u"001 FC-2 3 45 100 0 100 0 0"_s}));
    EXPECT_EQ(db.scalar(u"SELECT NOMBRE FROM WRKPORAPLICARENC WHERE IDREPORTE = 'R1'"_s).toString().trimmed(),
              u"BETA"_s);
    // The heading table gets one row for a client, not one for each of its three charges.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WRKPORAPLICARENC WHERE IDREPORTE = 'R1'"_s), 1);
    // Clients 002 to 004 have charges, but these are voided, in another currency or without
    // balance, so the run writes no lines for them.
    rr::kavGetMorosos(db, u"002"_s, u"004"_s, kCutoff, u"R2"_s, u"Q"_s);
    EXPECT_TRUE(lines(u"R2"_s).isEmpty());
}

TEST_F(StatementReports, OverdueLinesComeByDaysAsANumberLargestFirstAnEmptyOneLast)
{
    exec("INSERT INTO WRKPORAPLICARENC(IDREPORTE, CODIGO, NOMBRE) VALUES('R', '001', 'BETA')");
    const char *refs[][2] = {{"1", "45"}, {"2", ""}, {"3", "100"}, {"4", "90"}, {"5", NULL}};
    for (const auto &[n, ref] : refs)
        db.prepare(u"INSERT INTO WRKEDOCTA(IDREPORTE, CLIENTE, IDTABLA, NUMERO, REF) VALUES('R', '001', ?, ?, ?)"_s)
            .add(QString::fromLatin1(n).toInt())
            .add(QString::fromLatin1(n).toInt())
            .add(ref ? QVariant(QString::fromLatin1(ref)) : QVariant(QMetaType(QMetaType::QString)))
            .exec();
    // More than one layout uses the name EDOCTA_ENC, so the shape for this run has to be set
    // before the command is run.
    core::DEMain().setShape(u"EDOCTA_ENC"_s, rr::OverdueShape(u"R"_s));
    const auto data = core::DEMain().run(u"EDOCTA_ENC"_s);
    QList<qlonglong> order;
    ASSERT_TRUE(data->child);
    // The list for parent 0 holds row indexes into the child set, in the order in which the
    // client's lines are printed.
    for (int i : data->childRows.at(0)) order << data->child->rows.value(i, u"NUMERO"_s).toLongLong();
    EXPECT_EQ(order, (QList<qlonglong>{3, 4, 1, 2, 5}));
}

TEST_F(StatementReports, OverdueWindowPrintsTheRunByClientAndClosesItsOwnRows)
{
    // Rows of another run stand in both work tables. They must not be printed, and they must still
    // be there when the report has cleared its own.
    exec("INSERT INTO WRKEDOCTA(IDREPORTE, CLIENTE, IDTABLA) VALUES('OTRA', '001', 1)");
    exec("INSERT INTO WRKPORAPLICARENC(IDREPORTE, CODIGO) VALUES('OTRA', '001')");
    auto &w = open<rr::frmCXC_Morosos>("frmCXC_Morosos");
    EXPECT_EQ(w.windowTitle(), u"Reporte de Cartera Morosa"_s);
    EXPECT_EQ(w.fFinal->date(), QDate(2026, 3, 16));
    EXPECT_EQ(w.cInicial->text(), u"001"_s);
    EXPECT_EQ(w.cFinal->text(), u"004"_s);
    // The window starts on 16 March; with the month's end the days overdue are the 90, 60 and 45
    // of the direct run.
    w.fFinal->setDate(kCutoff);
    w.btImprimir->click();
    QPointer<rr::drCXC_Morosos> r = w.report();
    ASSERT_TRUE(r);
    EXPECT_FALSE(w.isEnabled());
    const QStringList t = test::printedLines(r);
    expectShown(t, {"DISTRIBUIDORA TRALVIO", "REPORTE CARTERA MOROSA", "DEL CLIENTE: 001  AL CLIENTE: 004",
                    "AL: 31-Mar-2026", "MONEDA: Q    -Quetzal", "MORA/DIAS", "VALOR", "ABONOS", "BETA", "90.00",
                    "60.00", "45.00", "200.00", "50.00", "150.00", "550.00", "TOTAL GENERAL:", "ana", "PAGINA"});
    // The most overdue first.
    EXPECT_LT(t.indexOf(u"90.00"_s), t.indexOf(u"60.00"_s));
    EXPECT_LT(t.indexOf(u"60.00"_s), t.indexOf(u"45.00"_s));
    EXPECT_EQ(t.count(u"550.00"_s), 2);  // the client's and the report's sums
    // ALFA and GAMMA have nothing overdue, and 400.00 is the charge due on the cutoff itself,
    // which is zero days late.
    for (const char *s : {"ALFA", "GAMMA", "400.00"}) EXPECT_FALSE(t.contains(QString::fromLatin1(s))) << s;

    // Copied now because the report no longer exists when its rows are counted below.
    const QString run = r->runId();
    EXPECT_EQ(r->workTables(), (QStringList{u"WRKEDOCTA"_s, u"WRKPORAPLICARENC"_s}));
    closeReport(r);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(core::DEMain().isOpen(u"EDOCTA_ENC"_s));
    // Both tables are checked with both runs, so clearing too little and clearing too much would
    // each show.
    for (const char *table : {"WRKEDOCTA", "WRKPORAPLICARENC"}) {
        const QString q = u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(table) + u" WHERE IDREPORTE = '%1'"_s;
        EXPECT_EQ(count(q.arg(run)), 0) << table;
        EXPECT_EQ(count(q.arg(u"OTRA"_s)), 1) << table;
    }
}

TEST_F(StatementReports, KavEstadoCuentaOpensEachClientWithItsBalanceAndRunsItThroughThePeriod)
{
    rr::kavEstadoCuenta(db, {2026, 3, 1}, kCutoff, u"001"_s, u"004"_s, u"R"_s, u"Q"_s);
    EXPECT_EQ(lines(u"R"_s), (QStringList{
                                 // 001: 600.00 before March; FC 4 and 5, the credit note.
                                 u"001 - 0 SALDO ANTERIOR 0 0 600 600 0"_s, u"001 FC-4 1  400 0 1000 0 0"_s,
                                 u"001 FC-5 2  80 0 1080 0 0"_s, u"001 NC-9 3  0 25 1055 0 1055"_s,
                                 // 002: the voided and the other currency's charges do not count.
                                 u"002 - 0 SALDO ANTERIOR 0 0 0 0 0"_s, u"002 RC-8 1  0 40 -40 0 -40"_s,
                                 u"003 - 0 SALDO ANTERIOR 0 0 100 100 0"_s, u"003 FC-11 1  50 0 150 0 0"_s,
                                 u"003 RC-12 2  0 30 120 0 120"_s,
                                 // 004: its only document is after 23:59 of the last day: no line.
                             }));
    // A client with an opening balance and nothing in the period gets its opening line alone.
    rr::kavEstadoCuenta(db, {2026, 4, 1}, {2026, 4, 30}, u"003"_s, u"003"_s, u"R2"_s, u"Q"_s);
    // 100 + 50 - 30 = 120 is brought into April. The opening line is also the last one here, so it
    // carries SALDO_F as well.
    EXPECT_EQ(lines(u"R2"_s), QStringList{u"003 - 0 SALDO ANTERIOR 0 0 120 120 120"_s});
}

TEST_F(StatementReports, StatementsGiveEveryClientOfTheRangeAPageAndSumUpOnAPageOfTheirOwn)
{
    auto &w = open<rr::frmCXC_EstadoCuenta>("frmCXC_EstadoCuenta");
    EXPECT_EQ(w.windowTitle(), u"Estados de Cuenta de Clientes"_s);
    EXPECT_EQ(w.fInicial->date(), QDate(2026, 3, 16));
    EXPECT_EQ(w.fFinal->date(), QDate(2026, 3, 16));
    // The range takes one client with movements and one without, to show that a page depends on
    // the client being in the range and not on having lines.
    w.cInicial->setText(u"003"_s);
    w.cFinal->setText(u"004"_s);
    w.fInicial->setDate({2026, 3, 1});
    w.fFinal->setDate(kCutoff);
    w.btImprimir->click();
    QPointer<rr::drCXC_EstadoCuentaDet> r = w.report();
    ASSERT_TRUE(r);
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(r->layout().margins.left, 500);
    EXPECT_EQ(r->workTables(), QStringList{u"WRKEDOCTA"_s});
    const auto &doc = r->output()->document();
    // GAMMA, DELTA (no lines), then the summary.
    ASSERT_EQ(doc.pages.size(), 3u);
    // One client to a page, in code order, with the summary last; the checks below also look for
    // names that must not run over onto a neighbouring page.
    const QStringList gamma = test::printedLines(r, 0), delta = test::printedLines(r, 1),
                      summary = test::printedLines(r, 2);
    expectShown(gamma, {"AGENCIA CENTRAL", "REPORTE DE ESTADOS DE CUENTA", "DEL CLIENTE: 003  AL CLIENTE: 004",
                        "DEL: 01/03/2026  AL: 31/03/2026", "MONEDA: Q    -Quetzal", "GAMMA", "CARGOS", "ABONOS", "REF",
                        "SALDO ANTERIOR", "100.00", "05-Mar-26", "04-Abr-26", "50.00", "30.00", "150.00", "120.00",
                        "ana", "PAGINA"});
    EXPECT_FALSE(gamma.contains(u"DELTA"_s));
    EXPECT_FALSE(gamma.contains(u"RESUMEN"_s));
    expectShown(delta, {"004", "DELTA", "TRANSACCION", "0.00", "REPORTE DE ESTADOS DE CUENTA"});
    EXPECT_EQ(delta.count(u"0.00"_s), 3);
    // The range's sums: 100 brought forward, 50 charged, 30 paid, and 100 + 50 - 30 = 120. DELTA
    // adds nothing, since its charge comes after the last minute of the period.
    expectShown(summary, {"RESUMEN", "SALDO INICIAL:", "100.00", "(+) CARGOS:", "50.00", "(-) ABONOS:", "30.00",
                          "SALDO FINAL:", "120.00"});
    EXPECT_FALSE(summary.contains(u"GAMMA"_s));

    const QString run = r->runId();
    closeReport(r);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WRKEDOCTA WHERE IDREPORTE = '"_s + run + u"'"_s), 0);
}

TEST_F(StatementReports, StatementSearchInTheLastClientLandsThere)
{
    auto &w = open<rr::frmCXC_EstadoCuenta>("frmCXC_EstadoCuenta");
    EXPECT_TRUE(search::MissingTargets(&w).isEmpty());
    // The field with the focus is the one the search must fill. The first client has the same kind
    // of search, so the test ends by checking that it kept 001.
    w.cFinal->setFocus();
    test::pressKey(w.cFinal, Qt::Key_F1);
    auto *s = search::frmBusquedas::instance();
    ASSERT_TRUE(s->isVisible());
    EXPECT_EQ(ctx().SearchKind, 79);
    // The calling window is disabled while the search is open and comes back when a row is picked.
    EXPECT_FALSE(w.isEnabled());
    s->cConsulta->setText(u"GAMMA"_s);
    s->search();
    s->pick();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.cFinal->text(), u"003"_s);
    EXPECT_EQ(w.cInicial->text(), u"001"_s);
}

TEST_F(StatementReports, KavPorAplicarRepWritesThePendingCreditsOfTheKind)
{
    // The kind adds up as flags: 1 for receipts, 2 for credit notes, 3 for both. A pending credit
    // goes into SALDO alone, with CARGO and ABONO at zero, and the numbering starts again at 1 for
    // the next client, as the run of kind 3 shows.
    const std::pair<int, QStringList> cases[] = {
        {1, {u"002 RC-8 1  0 0 40 0 0"_s}},
        {2, {u"001 NC-9 1  0 0 25 0 0"_s}},
        {3, {u"001 NC-9 1  0 0 25 0 0"_s, u"002 RC-8 1  0 0 40 0 0"_s}},
    };
    for (const auto &[kind, expected] : cases) {
        SCOPED_TRACE(kind);
        const QString run = u"K"_s + QString::number(kind);
        rr::kavPorAplicarRep(db, u"001"_s, u"004"_s, run, u"Q"_s, kind);
        EXPECT_EQ(lines(run), expected);
    }
    db::Query q = db.prepare(u"SELECT CODIGO, NOMBRE, VENDEDOR, SALDO FROM WRKPORAPLICARENC WHERE IDREPORTE = 'K3' "
                             "ORDER BY CODIGO"_s);
    q.exec();
    QStringList clients;
    while (q.next())
        clients << q.trimmed(u"CODIGO"_s) + u' ' + q.trimmed(u"NOMBRE"_s) + u' ' + q.trimmed(u"VENDEDOR"_s) + u' '
                       + QString::number(q.money(u"SALDO"_s).toDouble());
    // The heading rows carry the client's pending sum and seller, taken from the run of both
    // kinds: 25 for the note of client 001 and 40 for the receipt of client 002.
    EXPECT_EQ(clients, (QStringList{u"001 BETA V1 25"_s, u"002 ALFA V2 40"_s}));
}

TEST_F(StatementReports, PendingCreditsNeedAKindAndTitleTheRunWithIt)
{
    auto &w = open<rr::frmCXC_PorAplicar>("frmCXC_PorAplicar");
    EXPECT_FALSE(w.chkRecibos->isChecked());
    EXPECT_FALSE(w.chkNC->isChecked());
    // A known run id is put in place so that the refusal can be seen to leave it alone. The kinds
    // must be checked before a run is started, otherwise this value would change and IDREPORTES
    // would gain a row.
    ctx().ReportRunId = u"ANTERIOR"_s;
    w.btImprimir->click();
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown()[0].text, u"DEBE SELECCIONAR AL MENOS UN TIPO DE DOCUMENTO"_s);
    EXPECT_EQ(ui::Messages::shown()[0].title, u"ERROR"_s);
    EXPECT_EQ(ui::Messages::shown()[0].icon, ui::Icon::Information);
    EXPECT_EQ(w.report(), nullptr);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(ctx().ReportRunId, u"ANTERIOR"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM IDREPORTES"_s), 0);

    w.chkNC->setChecked(true);
    EXPECT_EQ(w.kind(), 2);
    w.btImprimir->click();
    QPointer<rr::drCXC_PorAplicar> r = w.report();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Controls(u"lReporte"_s).caption, u"REPORTE DE NOTAS DE CREDITO PENDIENTES DE APLICAR"_s);
    // The one pending note is printed as the line, as the client's sum and as the general total.
    EXPECT_EQ(test::printedLines(r).count(u"25.00"_s), 3);
    closeReport(r);

    // These rows go in between two prints of the same window, so the second closing has another
    // run's rows beside its own.
    exec("INSERT INTO WRKEDOCTA(IDREPORTE, CLIENTE, IDTABLA) VALUES('OTRA', '001', 1)");
    exec("INSERT INTO WRKPORAPLICARENC(IDREPORTE, CODIGO) VALUES('OTRA', '001')");
    w.chkRecibos->setChecked(true);
    EXPECT_EQ(w.kind(), 3);
    w.btImprimir->click();
    r = w.report();
    ASSERT_TRUE(r);
    EXPECT_EQ(w.windowTitle(), u"Por Aplicar"_s);  // the window's own caption, not the preview's
    EXPECT_EQ(r->layout().title, u"Documentos Pendientes de Aplicar"_s);
    const QStringList t = test::printedLines(r);
    // With both kinds ticked the title names both, and the general total is 25 + 40 = 65.
    expectShown(t, {"AGENCIA CENTRAL", "REPORTE DE RECIBOS Y NOTAS DE CREDITO PENDIENTES DE APLICAR",
                    "DEL CLIENTE: 001  AL CLIENTE: 004", "AL: 16-Mar-2026", "MONEDA: Q    -Quetzal", "F/EMISION",
                    "F/VENCE", "001", "BETA", "002", "ALFA", "NC", "RC", "06-Mar-26", "25.00", "40.00",
                    "TOTAL GENERAL:", "65.00"});
    EXPECT_LT(t.indexOf(u"BETA"_s), t.indexOf(u"ALFA"_s));  // by code
    const QString run = r->runId();
    EXPECT_EQ(r->workTables(), (QStringList{u"WRKEDOCTA"_s, u"WRKPORAPLICARENC"_s}));
    closeReport(r);
    EXPECT_TRUE(w.isEnabled());
    for (const char *table : {"WRKEDOCTA", "WRKPORAPLICARENC"}) {
        const QString q = u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(table) + u" WHERE IDREPORTE = '%1'"_s;
        EXPECT_EQ(count(q.arg(run)), 0) << table;
        EXPECT_EQ(count(q.arg(u"OTRA"_s)), 1) << table;
    }
}

// By keyboard: Enter past the two kinds with none ticked says what is
// missing and keeps the clerk there; a kind ticked with Space, Enter goes on
// to "Imprimir".
TEST_F(StatementReports, PendingCreditsByKeyboardStopAtTheKindsUntilOneIsTicked)
{
    auto &w = open<rr::frmCXC_PorAplicar>("frmCXC_PorAplicar");
    w.chkRecibos->setFocus(Qt::TabFocusReason);
    // Enter passes the first box unticked, because the second may still be ticked. The check comes
    // on leaving the second, when no further kind is left to choose.
    QTest::keyClick(w.chkRecibos, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w.chkNC);
    QTest::keyClick(w.chkNC, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.chkNC);
    EXPECT_EQ(ui::Messages::texts(), QStringList{u"DEBE SELECCIONAR AL MENOS UN TIPO DE DOCUMENTO"_s});
    EXPECT_EQ(w.report(), nullptr);
    // The earlier message is dropped, so the empty list below speaks for the second attempt alone.
    ui::Messages::clear();
    QTest::keyClick(w.chkNC, Qt::Key_Space);
    QTest::keyClick(w.chkNC, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.btImprimir);
    EXPECT_TRUE(ui::Messages::texts().isEmpty());
    EXPECT_EQ(w.kind(), 2);
}

// Both layouts run under the command name EDOCTA_ENC while their previews are open together. The
// run id keeps their rows apart in the shared work tables, and each report has to bring its own
// shape when it is generated.
TEST_F(StatementReports, TwoLayoutsOverEdoctaEncKeepTheirOwnRows)
{
    auto &overdue = open<rr::frmCXC_Morosos>("frmCXC_Morosos");
    overdue.fFinal->setDate(kCutoff);
    overdue.btImprimir->click();
    QPointer<rr::drCXC_Morosos> first = overdue.report();
    ASSERT_TRUE(first);
    auto &pending = open<rr::frmCXC_PorAplicar>("frmCXC_PorAplicar");
    pending.chkRecibos->setChecked(true);
    pending.btImprimir->click();
    QPointer<rr::drCXC_PorAplicar> second = pending.report();
    ASSERT_TRUE(second);
    EXPECT_NE(first->runId(), second->runId());
    closeReport(second);
    // Closing the second report must release its own window and not the overdue one, whose preview
    // is still open.
    EXPECT_FALSE(overdue.isEnabled());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WRKEDOCTA WHERE IDREPORTE = '"_s + first->runId() + u"'"_s), 3);
    // Generating the first report again comes after the second has used the command. It must print
    // its own three charges, 550.00 for the client and again for the report, and not the pending
    // credits.
    first->generate();
    EXPECT_EQ(test::printedLines(first).count(u"550.00"_s), 2);
    closeReport(first);
    // No other run was written in this test, so the tables must be empty once both reports are
    // closed.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WRKEDOCTA"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WRKPORAPLICARENC"_s), 0);
}

TEST_F(StatementReports, MovementSummaryBalancesThePeriodByDirectionAndType)
{
    auto &w = open<rr::frmCXC_ResumenMovimientos>("frmCXC_ResumenMovimientos");
    EXPECT_EQ(w.windowTitle(), u"Resumen de Movimientos CXC"_s);
    w.fInicial->setDate({2026, 3, 1});
    w.fFinal->setDate(kCutoff);
    w.btImprimir->click();
    QPointer<rr::drCXC_ResumenMovimiento> r = w.report();
    ASSERT_TRUE(r);
    EXPECT_FALSE(w.isEnabled());
    // Before March 700.00; in it FC 400 + 80 + 50, RC -(40 + 30), NC -25; FC 13 (23:59:30) in neither.
    EXPECT_EQ(r->Controls(u"lInicial"_s).caption, u"SALDO AL 28/02/2026"_s);
    EXPECT_EQ(r->Controls(u"tInicial"_s).caption, u"700.00"_s);
    EXPECT_EQ(r->Controls(u"lFinal"_s).caption, u"SALDO AL 31/03/2026"_s);
    // 700 + 530 - 70 - 25 = 1,135.
    EXPECT_EQ(r->Controls(u"tFinal"_s).caption, u"1,135.00"_s);
    const QStringList t = test::printedLines(r);
    // Credits are printed in parentheses. FC has three documents for 530, RC two for 70 and NC one
    // for 25, so the credits come to 95 and the period to 530 - 95 = 435. Voided documents and
    // those in another currency are in none of these figures.
    expectShown(t, {"DISTRIBUIDORA TRALVIO",
                    "RESUMEN DE MOVIMIENTOS POR TIPO",
                    "DEL: 01/03/2026  AL: 31/03/2026",
                    "MONEDA: Q    -Quetzal",
                    "RESUMEN",
                    "CARGOS",
                    "ABONOS",
                    "OPERACIONES",
                    "FC",
                    "FACTURA",
                    "3",
                    "530.00",
                    "RC",
                    "RECIBO",
                    "2",
                    "(70.00)",
                    "NC",
                    "NOTA CREDITO",
                    "1",
                    "(25.00)",
                    "(95.00)",
                    "SALDO DEL PERIODO",
                    "435.00",
                    "ana"});
    // Charges before credits; types by code within.
    EXPECT_LT(t.indexOf(u"CARGOS"_s), t.indexOf(u"ABONOS"_s));
    EXPECT_LT(t.indexOf(u"NOTA CREDITO"_s), t.indexOf(u"RECIBO"_s));
    // FC 13 is dated half a minute past 23:59 of the last day, so its amount must not appear among
    // the charges.
    EXPECT_FALSE(t.contains(u"1,000.00"_s));
    // The layout reads the count before the amount.
    const auto &d = r->layout().section(u"EDOCTARES_DET_Detail"_s);
    EXPECT_LT(d.control(u"tCantidad"_s).rect.left, d.control(u"tValor"_s).rect.left);

    const QString pdf = QDir(tdb->folder()).filePath(u"resumen.pdf"_s);
    ASSERT_TRUE(r->preview()->savePdf(pdf));
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    ASSERT_TRUE(p.waitForFinished(tv::test::kProgramWaitMs));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // Read back from the PDF, the count stands before the amount on the same row, as in the
    // layout. The blanks are matched loosely because their number depends on the column positions.
    EXPECT_TRUE(text.contains(QRegularExpression(u"RC +RECIBO +2 +\\(70\\.00\\)"_s))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(u"SALDO AL 28/02/2026 +700\\.00"_s))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(u"SALDO AL 31/03/2026 +1,135\\.00"_s))) << text.toStdString();

    const int before = count(u"SELECT COUNT(*) FROM CXC_ENC"_s);
    closeReport(r);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(core::DEMain().isOpen(u"EDOCTARES_ENC"_s));
    // Closing a report clears work rows; the receivable documents it read must all still be there.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CXC_ENC"_s), before);

    // A period without documents: both directions with a zero sum, the balances equal.
    w.fInicial->setDate({2026, 4, 1});
    // The same window is used again after its report was closed, so this also shows that a second
    // print starts afresh.
    w.fFinal->setDate({2026, 4, 30});
    w.btImprimir->click();
    r = w.report();
    ASSERT_TRUE(r);
    const QStringList empty = test::printedLines(r);
    expectShown(empty, {"CARGOS", "ABONOS", "SALDO DEL PERIODO"});
    EXPECT_EQ(empty.count(u"0.00"_s), 3);
    // FC 13 (31-03 at 23:59:30) is before the first of April.
    EXPECT_EQ(r->Controls(u"tInicial"_s).caption, u"2,135.00"_s);
    // March closed at 1,135.00, and the 1,000.00 of FC 13 is now brought forward with it. Nothing
    // moves in April, so the closing balance is the same 2,135.00.
    EXPECT_EQ(r->Controls(u"tFinal"_s).caption, u"2,135.00"_s);
    closeReport(r);
}

// Pairs a menu entry with the name its window is registered under, so a renamed window or a moved
// entry fails here.
TEST_F(StatementReports, MenuOpensTheFourWindows)
{
    test::ExpectMenuOpens({{"rptCxC(1)", "frmCXC_EstadoCuenta"},
                           {"rptCxC(5)", "frmCXC_ResumenMovimientos"},
                           {"rptCxC(6)", "frmCXC_PorAplicar"},
                           {"rptCxC(8)", "frmCXC_Morosos"}});
}

}  // namespace
