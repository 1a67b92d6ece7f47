// The receivable report frame (currency list, client range, run ids and the
// close of a layout), the aging report with its work rows and layout, the
// documents-with-balance checklist and the main menu's general receivables
// report.
#include "core/agencychoice.h"
#include "core/mainmenu.h"
#include "core/reportenv.h"
#include "core/runids.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/reports/preview.h"
#include "platform/ui/messages.h"
#include "reports/receivables/aging.h"
#include "reports/receivables/aging_window.h"
#include "reports/receivables/documentos_window.h"
#include "reports/receivables/frame.h"
#include "reports/receivables/register.h"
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
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <limits>

using namespace tv;
using namespace Qt::StringLiterals;
using core::ctx;
namespace rr = tv::receivables_reports;

// GoogleTest finds this printer by the argument's namespace. QString lives in the global one, so
// the function must stay outside the unnamed namespace below. With it, a failed comparison prints
// the text itself, for example "001", in quotes.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The balances, days and buckets expected below are worked out against this day. The windows open
// with 16-03-2026 instead, so a test that prints and expects these figures must first put this
// date into tFecha.
const QDate kAgingDay(2026, 3, 31);

// Gives each test a fresh set of three clients, four document types and eleven documents, nearly
// every one placed at an edge of the selection or of a bucket. Changing a date, balance or type
// here shifts sums and row counts in several tests at once, such as the 1,975.00 total or the six
// rows of a run.
class ReceivableReports : public test::ReportWindowTest {
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        // The checklist of documents with balance prints this name in its heading, and its test
        // looks for it there.
        ctx().AgencyName = u"AGENCIA CENTRAL"_s;
        exec("INSERT INTO MONEDAS(CODIGO, MONEDA) VALUES('Q', 'Quetzal')");
        exec("INSERT INTO MONEDAS(CODIGO, MONEDA) VALUES('USDOL', 'Dolares')");
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA) VALUES('FC', 'FACTURA', 'C', 'Q')");
        // The currency is stored padded on purpose: ND-3 must still be selected by a run for "Q",
        // so the match has to disregard trailing blanks.
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA) VALUES('ND', 'NOTA DE DEBITO', 'C', "
             "'Q  ')");
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA) VALUES('RC', 'RECIBO', 'A', 'Q')");
        // The one type in dollars. Its document FD-7 must stay out of runs in Q and be the only
        // one in a run for USDOL.
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA) VALUES('FD', 'FACTURA US', 'C', "
             "'USDOL')");
        // Codes and names sort in opposite ways: 001 is BETA and 002 is ALFA. A report ordered by
        // code instead of by name therefore fails the order checks. Only 002 has JURIDICO 'S'; 003
        // is inserted without a value, which must not count as legal collection.
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, DIAS, LIMITE, JURIDICO) VALUES('001', 'BETA', 30, 5000, 'N')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, DIAS, LIMITE, JURIDICO) VALUES('002', 'ALFA', 15, 1000, 'S')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, DIAS, LIMITE) VALUES('003', 'GAMMA', 0, 0)");
        // Aged at 31-03-2026: due 01-03 is 30 days late, due 31-01 59, due 01-04 not yet due.
        doc("FC", 1, "001", QDateTime({2026, 2, 1}, {0, 0}), QDate(2026, 3, 1), "C", 100);
        // From 31-01 to 31-03 there are 28 + 31 = 59 days, so this one falls in the 60 bucket,
        // while FC-1 with exactly 30 days is still in the 30 bucket.
        doc("FC", 2, "001", QDateTime({2026, 1, 1}, {0, 0}), QDate(2026, 1, 31), "C", 200);
        // The last argument is the postdated amount. It is reported in a column of its own,
        // POSTFE, and the 300 balance is not reduced by it.
        doc("ND", 3, "001", QDateTime({2026, 3, 2}, {0, 0}), QDate(2026, 4, 1), "C", 300, nullptr, 50);
        doc("FC", 4, "001", QDateTime({2026, 2, 1}, {0, 0}), QDate(2026, 3, 1), "C", 400, "A");  // voided
        // The balance is stored as a positive 25; it is type 'A' that makes it come out as -25 in
        // the aging.
        doc("RC", 5, "001", QDateTime({2026, 3, 10}, {0, 0}), QDate(2026, 3, 10), "A", 25);
        // From 01-11-2025 to 31-03-2026 there are 150 days, which puts it in the last bucket. It
        // is also the only open document of client 002, so "FC-6" alone in a result means that
        // client alone was chosen.
        doc("FC", 6, "002", QDateTime({2025, 10, 1}, {0, 0}), QDate(2025, 11, 1), "C", 500);
        doc("FD", 7, "001", QDateTime({2026, 3, 1}, {0, 0}), QDate(2026, 3, 1), "C", 700);          // other currency
        doc("FC", 8, "003", QDateTime({2026, 3, 31}, {23, 59, 30}), QDate(2026, 4, 30), "C", 800);  // after the day
        // Together with FC-8, thirty seconds later, this fixes where the day ends: 23:59:00 is
        // still counted and 23:59:30 is not.
        doc("FC", 9, "003", QDateTime({2026, 3, 31}, {23, 59}), QDate(2026, 4, 30), "C", 900);      // last minute
        doc("FC", 10, "003", QDateTime({2026, 3, 1}, {0, 0}), QDate(2026, 3, 1), "C", 0);           // paid
        // XX has no row in CXC_TRANSACCIONES, so neither a description nor a currency can be found
        // for it, and no report may list it or add in its 1,100.
        doc("XX", 11, "001", QDateTime({2026, 3, 1}, {0, 0}), QDate(2026, 3, 1), "C", 1100);        // unknown type
        rr::RegisterReceivableReportWindows();
    }
    /// Two hundred more clients of three documents each: some thirty pages.
    void twoHundredClients()
    {
        // One transaction holds all 800 inserts, 200 clients and 600 documents, so they are
        // committed together and not one by one.
        db::Transaction t(db);
        for (int c = 0; c < 200; ++c) {
            // The codes run from C000 to C199. They sort after 003, so a range from 001 to C199
            // takes in the three clients of SetUp as well.
            const QString code = u"C%1"_s.arg(c, 3, 10, QLatin1Char('0'));
            db.prepare(u"INSERT INTO CLIENTES(CODIGO, NOMBRE, DIAS, LIMITE) VALUES(?, ?, 30, 100)"_s)
                .add(code)
                .add(QString(u"CLIENTE "_s + code))
                .exec();
            // Numbers are 100 + 3c + d: client C000 gets 100 to 102 and C199 gets 697 to 699. They
            // neither repeat nor meet the low numbers used elsewhere in these tests.
            for (int d = 0; d < 3; ++d)
                doc("FC", 100 + 3 * c + d, code.toLatin1().constData(), QDateTime({2026, 1, 1 + d}, {0, 0}),
                    QDate(2026, 2, 1 + d), "C", 10 + d);
        }
        t.commit();
    }
    /// Page 1 alone is laid out before the preview shows; the rest as events come.
    struct SlowPace {
        // Members are initialised before the constructor body runs, so this holds the earlier pace
        // by the time the body overwrites the shared one.
        reports::LayoutPace saved = reports::layoutPace();
        SlowPace() { reports::layoutPace() = {0, 0}; }
        // Being in the destructor, the restore also happens when an ASSERT leaves the test early;
        // otherwise the slow pace would carry over into the tests that follow. It also undoes a
        // pace the test set itself in the meantime.
        ~SlowPace() { reports::layoutPace() = saved; }
    };
    // Writes an open document whose VALOR and SALDO are the same amount, with "type-number" as its
    // MOV_ID. Leaving out `estado` stores a null, meaning not voided here, and a negative `postfe`
    // stores a null, so 0 remains usable as a real postdated amount. Due date and TIPO are given
    // by the caller and not taken from the client or the type.
    void doc(const char *type, int n, const char *client, const QDateTime &date, const QDate &due, const char *tipo,
             int saldo, const char *estado = nullptr, int postfe = -1)
    {
        db.prepare(u"INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, VENCE, TIPO, VALOR, SALDO, "
                   "ESTADO, POSTFE_VAL) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s)
            .add(QString(QString::fromLatin1(type) + u'-' + QString::number(n)))
            .add(QString::fromLatin1(type))
            .add(n)
            .add(QString::fromLatin1(client))
            .add(date)
            .add(due)
            .add(QString::fromLatin1(tipo))
            .add(QVariant::fromValue(Money(saldo)))
            .add(QVariant::fromValue(Money(saldo)))
            .add(estado ? QVariant(QString::fromLatin1(estado)) : QVariant(QMetaType(QMetaType::QString)))
            .add(postfe < 0 ? QVariant(QMetaType(QMetaType::Double)) : QVariant::fromValue(Money(postfe)))
            .exec();
    }
    // For statements that give one number in one row, such as COUNT(*). The text goes to the
    // database as it stands, so values must already be in it.
    int count(const QString &sql) { return db.scalar(sql).toInt(); }
    // The run's document rows: "TYPE-NUMBER" -> the row's values.
    QMap<QString, QVariantMap> detail(const QString &run)
    {
        // QMap keeps its keys in text order, so keys() can be compared directly with a written
        // list. Those lists must follow the same order, in which "FC-12" would come before "FC-2".
        QMap<QString, QVariantMap> out;
        db::Query q = db.prepare(u"SELECT * FROM WRKANTIKDET WHERE IDREPORTE = :r"_s);
        q.bind(u":r"_s, run).exec();
        while (q.next()) {
            QVariantMap row;
            for (const char *c : {"CLIENTE", "SALDO", "TCORRIENTE", "T30", "T60", "T90", "T120", "POSTFE", "DIAS",
                                  "DIAS_EMITIDA", "DIAS_VENCIDA"}) {
                const QString col = QString::fromLatin1(c);
                // The column's name decides how it is read: CLIENTE as trimmed text, the names
                // beginning with DIAS as integers and the rest as money. A column added to the
                // list above must fit one of these three.
                row[col] = col == u"CLIENTE"_s         ? QVariant(q.trimmed(col))
                           : col.startsWith(u"DIAS"_s) ? QVariant(q.integer(col))
                                                       : QVariant(q.money(col).toDouble());
            }
            out[q.trimmed(u"TRANSACCION"_s) + u'-' + QString::number(q.integer(u"NUMERO"_s))] = row;
        }
        return out;
    }
    // Sets only the day, the range 001 to 003 and the currency. The rest is left to the defaults
    // of AgingCriteria, which the tests rely on: charges and credits together, selection by code,
    // and all buckets on.
    rr::AgingCriteria criteria() const
    {
        rr::AgingCriteria c;
        c.fecha = kAgingDay;
        c.clienteInicial = u"001"_s;
        c.clienteFinal = u"003"_s;
        c.moneda = u"Q"_s;
        return c;
    }
    template <class W>
    static W &open(const char *name)
    {
        return test::openRegistered<W>(name);
    }
    static void closeReport(reports::Report *r)
    {
        r->preview()->close();
        // The preview's close leaves objects waiting to be deleted, and Qt would do that only on
        // returning to an event loop, which a test does not have at this point. Sending these
        // events now makes a QPointer to the report null straight away. After this call `r` must
        // not be used through a plain pointer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QStringList entries(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

// Reads the lists as the window fills them, then asks for the chosen code in its three forms, and
// finally repeats the opening with empty tables.
TEST_F(ReceivableReports, CurrencyListAndClientRangeComeFromTheirTablesAndReadBackTheCode)
{
    auto &w = open<rr::frmCXC_Documentos>("frmCXC_Documentos");
    // Each entry is the code padded to five characters, a hyphen and the name. USDOL fills the
    // five by itself, Q needs four blanks.
    EXPECT_EQ(entries(w.tMoneda), (QStringList{u"Q    -Quetzal"_s, u"USDOL-Dolares"_s}));
    EXPECT_EQ(w.tMoneda->currentIndex(), 0);
    EXPECT_EQ(w.tMoneda->font().family(), u"Courier New"_s);
    EXPECT_FALSE(w.tMoneda->isEditable());
    EXPECT_EQ(rr::ChosenCurrency(w.tMoneda), u"Q"_s);
    EXPECT_EQ(rr::ChosenCurrency(w.tMoneda, rr::CurrencyForm::Padded), u"Q    "_s);
    // Same entry, three readings: "Q" trimmed, "Q" with four blanks as the list holds it, and here
    // its first three characters, "Q" with two blanks.
    EXPECT_EQ(rr::ChosenCurrency(w.tMoneda, rr::CurrencyForm::FirstThree), u"Q  "_s);
    EXPECT_EQ(rr::CurrencyCaption(w.tMoneda), u"MONEDA: Q    -Quetzal"_s);
    w.tMoneda->setCurrentIndex(1);
    EXPECT_EQ(rr::ChosenCurrency(w.tMoneda), u"USDOL"_s);
    // The range opens at the lowest and the highest code in CLIENTES, so printing without touching
    // it covers every client.
    EXPECT_EQ(w.cInicial->text(), u"001"_s);
    EXPECT_EQ(w.cFinal->text(), u"003"_s);
    w.close();

    // No currency and no client: both lists open empty.
    exec("DELETE FROM MONEDAS");
    exec("DELETE FROM CLIENTES");
    // It is the same window object shown again after its close. The lists have to be read anew on
    // each showing, or the deleted currencies and clients would still be there.
    w.show();
    EXPECT_EQ(w.tMoneda->count(), 0);
    EXPECT_EQ(w.tMoneda->currentIndex(), -1);
    EXPECT_EQ(rr::ChosenCurrency(w.tMoneda), QString());
    EXPECT_EQ(rr::CurrencyCaption(w.tMoneda), u"MONEDA: "_s);
    EXPECT_EQ(w.cInicial->text(), QString());
    EXPECT_EQ(w.cFinal->text(), QString());
    EXPECT_TRUE(ui::Messages::texts().isEmpty());
}

// Calls the routine directly, without a window, so only the work rows it writes under the given
// run id are under test.
TEST_F(ReceivableReports, KavAntiguedadAgesTheOpenDocumentsAtTheDay)
{
    rr::kavAntiguedad(db, criteria(), u"R1"_s);
    const auto rows = detail(u"R1"_s);
    // Voided, other currency, after the day (23:59:30), paid and unknown types are out.
    EXPECT_EQ(rows.keys(), (QStringList{u"FC-1"_s, u"FC-2"_s, u"FC-6"_s, u"FC-9"_s, u"ND-3"_s, u"RC-5"_s}));
    struct Case {
        const char *doc, *bucket;
        double saldo;
        int issued, overdue;
    };
    // Columns: document, the bucket that must hold its balance, the signed balance, days since
    // issue and days past due. For FC-1 that is 58 days from 01-02 and 30 from 01-03. Days past
    // due are negative before the due date: ND-3 is due on 01-04, hence -1.
    const Case cases[] = {
        {"FC-1", "T30", 100, 58, 30},         // due 01-03: 30 days
        {"FC-2", "T60", 200, 89, 59},         // due 31-01: 59 days
        {"ND-3", "TCORRIENTE", 300, 29, -1},  // due 01-04: not yet due
        {"FC-6", "T120", 500, 181, 150},      // over 90 days
        {"RC-5", "T30", -25, 21, 21},         // a credit counts negative
        {"FC-9", "TCORRIENTE", 900, 0, -30},  // dated 23:59 of the day
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.doc);
        const QVariantMap r = rows.value(QString::fromLatin1(c.doc));
        EXPECT_EQ(r[u"SALDO"_s].toDouble(), c.saldo);
        // The other four buckets must be exactly zero, so a balance counted in two buckets fails
        // as surely as one placed in the wrong one.
        for (const char *b : {"TCORRIENTE", "T30", "T60", "T90", "T120"})
            EXPECT_EQ(r[QString::fromLatin1(b)].toDouble(), qstrcmp(b, c.bucket) == 0 ? c.saldo : 0.0) << b;
        EXPECT_EQ(r[u"DIAS_EMITIDA"_s].toInt(), c.issued);
        EXPECT_EQ(r[u"DIAS_VENCIDA"_s].toInt(), c.overdue);
    }
    EXPECT_EQ(rows[u"ND-3"_s][u"POSTFE"_s].toDouble(), 50.0);
    // FC-1 was stored with a null postdated amount; it reads as zero in the work row.
    EXPECT_EQ(rows[u"FC-1"_s][u"POSTFE"_s].toDouble(), 0.0);
    // DIAS is the credit term of the client, 15 for 002, and not an age of the document.
    EXPECT_EQ(rows[u"FC-6"_s][u"DIAS"_s].toInt(), 15);
    // One header row per client with something in the run: 001, 002 and 003, the last with FC-9
    // alone.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WRKANTIKENC WHERE IDREPORTE = 'R1'"_s), 3);
}

// Each case changes one thing in the usual criteria and names the documents that must remain, so a
// failure points to a single condition of the selection.
TEST_F(ReceivableReports, KavAntiguedadCriteriaSelectKindsBucketsRangesAndLegalCollection)
{
    struct Case {
        const char *name;
        std::function<void(rr::AgingCriteria &)> change;
        QStringList docs;
    };
    // Ranges by name compare initials without regard to case: "a" to "a" finds ALFA, and B to G
    // includes GAMMA, which as whole text would sort after "G". A code may carry trailing blanks,
    // as in "002  ". Empty initials select nobody, not everybody, and an apostrophe must be taken
    // as part of the value and simply match no client. With only d60 on, 59 days is in and 30 is
    // out.
    const QList<Case> cases = {
        {"charges only", [](auto &c) { c.reporte = 1; }, {"FC-1", "FC-2", "FC-6", "FC-9", "ND-3"}},
        {"credits only", [](auto &c) { c.reporte = 2; }, {"RC-5"}},
        {"legal collection only", [](auto &c) { c.juridico = true; }, {"FC-6"}},
        {"no bucket ticked", [](auto &c) { c.d0 = c.d30 = c.d60 = c.d90 = c.d120 = false; }, {}},
        {"31 to 60 days only", [](auto &c) { c.d0 = c.d30 = c.d90 = c.d120 = false; }, {"FC-2"}},
        {"one client's code", [](auto &c) { c.clienteInicial = c.clienteFinal = u"002  "_s; }, {"FC-6"}},
        {"names from a to a",
         [](auto &c) { c.opSelect = u"N"_s, c.clienteInicial = c.clienteFinal = u"a"_s; },
         {"FC-6"}},
        {"names from B to G",
         [](auto &c) { c.opSelect = u"N"_s, c.clienteInicial = u"B"_s, c.clienteFinal = u"G"_s; },
         {"FC-1", "FC-2", "FC-9", "ND-3", "RC-5"}},
        {"empty initials", [](auto &c) { c.opSelect = u"N"_s, c.clienteInicial = c.clienteFinal = QString(); }, {}},
        {"an apostrophe in the range", [](auto &c) { c.clienteInicial = c.clienteFinal = u"0'1"_s; }, {}},
        {"the other currency", [](auto &c) { c.moneda = u"USDOL"_s; }, {"FD-7"}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rr::AgingCriteria cr = criteria();
        c.change(cr);
        // Run ids C1, C2 and so on keep the cases apart, because the rows of earlier cases stay in
        // the work tables.
        const QString run = u"C"_s + QString::number(++n);
        rr::kavAntiguedad(db, cr, run);
        EXPECT_EQ(detail(run).keys(), c.docs);
    }
}

TEST_F(ReceivableReports, AgingWithoutBalanceKindShowsTheMessageAndRunsNothing)
{
    auto &w = open<rr::frmCXC_Antiguedad>("frmCXC_Antiguedad");
    // A marker: if the refused print took a new run id, this value would be gone by the end.
    ctx().ReportRunId = u"ANTERIOR"_s;
    w.chkSal->setChecked(false);
    w.chkApli->setChecked(false);
    // The box offers OK and Cancel, but neither may lead to a print, so both are tried.
    for (ui::Answer a : {ui::Answer::Ok, ui::Answer::Cancel}) {
        ui::Messages::answerNext(a);
        w.btImprimir->click();
    }
    ASSERT_EQ(ui::Messages::shown().size(), 2);
    for (const ui::Message &m : ui::Messages::shown()) {
        EXPECT_EQ(m.text, u"DEBE SELECIONAR AL MENOS UN TIPO DE REPORTE"_s);
        EXPECT_EQ(m.title, u"IMPRESION"_s);
        EXPECT_EQ(m.buttons, ui::Buttons::OkCancel);
        EXPECT_EQ(m.icon, ui::Icon::Information);
    }
    EXPECT_EQ(w.report(), nullptr);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(ctx().ReportRunId, u"ANTERIOR"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WRKANTIKDET"_s), 0);
    // No run id was registered either: the check comes before anything is written to the database.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM IDREPORTES"_s), 0);
}

// Checks the way from the controls to AgingCriteria: first as the window opens, then after
// changing each group, and last the client search.
TEST_F(ReceivableReports, AgingWindowOpensWithItsDefaultsAndSendsItsCriteria)
{
    auto &w = open<rr::frmCXC_Antiguedad>("frmCXC_Antiguedad");
    EXPECT_EQ(w.windowTitle(), u"Reporte de Saldos por Antiguedad"_s);
    EXPECT_TRUE(w.opCodigo->isChecked());
    // This is the date of the test clock, which the run ids further down show too.
    EXPECT_EQ(w.tFecha->date(), QDate(2026, 3, 16));
    for (QCheckBox *c : {w.d0, w.d30, w.d60, w.d90, w.d120, w.chkSal, w.chkApli}) EXPECT_TRUE(c->isChecked());
    EXPECT_FALSE(w.chkJuridico->isChecked());
    EXPECT_EQ(w.nInicial->text(), QString());
    EXPECT_EQ(w.bucketsText(), u"0 30 60 90 120+"_s);
    rr::AgingCriteria c = w.criteria();
    // The two balance boxes combine into one number: charges (chkSal) give 1, credits (chkApli)
    // give 2, and both together give 3.
    EXPECT_EQ(c.reporte, 3);
    EXPECT_EQ(c.opSelect, u"C"_s);
    EXPECT_EQ(c.clienteInicial, u"001"_s);
    EXPECT_EQ(c.moneda, u"Q"_s);

    for (QCheckBox *b : {w.d0, w.d30, w.d60, w.d90, w.d120}) b->setChecked(false);
    w.chkApli->setChecked(false);
    w.opAlfa->setChecked(true);
    w.nInicial->setText(u"A"_s);
    w.nFinal->setText(u"M"_s);
    c = w.criteria();
    // The five labels are joined by blanks even when a label is empty, so with nothing ticked four
    // blanks remain. With only d30 ticked the text is one blank, "30" and three blanks.
    EXPECT_EQ(w.bucketsText(), u"    "_s);
    EXPECT_FALSE(c.d0 || c.d30 || c.d60 || c.d90 || c.d120);
    EXPECT_EQ(c.reporte, 1);
    EXPECT_EQ(c.opSelect, u"N"_s);
    EXPECT_EQ(c.clienteInicial, u"A"_s);
    EXPECT_EQ(c.clienteFinal, u"M"_s);
    w.chkSal->setChecked(false);
    w.chkApli->setChecked(true);
    EXPECT_EQ(w.criteria().reporte, 2);
    w.d30->setChecked(true);
    EXPECT_EQ(w.bucketsText(), u" 30   "_s);

    // F1 in the last client asks for kind 70, and the pick lands there.
    EXPECT_TRUE(search::MissingTargets(&w).isEmpty());
    w.cFinal->setFocus();
    // The search must remember which box asked. While it is open the window behind is disabled,
    // and the pick writes 002 into cFinal only, leaving cInicial at 001.
    test::pressKey(w.cFinal, Qt::Key_F1);
    auto *s = search::frmBusquedas::instance();
    ASSERT_TRUE(s->isVisible());
    EXPECT_EQ(ctx().SearchKind, 70);
    EXPECT_FALSE(w.isEnabled());
    s->cConsulta->setText(u"ALFA"_s);
    s->search();
    s->pick();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.cFinal->text(), u"002"_s);
    EXPECT_EQ(w.cInicial->text(), u"001"_s);
}

// By keyboard alone: under "Por Codigo" Enter walks the code range, never the
// initials beside it, and on to "Imprimir", which prints the range typed;
// under "Alfabetico" it walks the initials instead of the codes.
TEST_F(ReceivableReports, AgingByKeyboardWalksTheChosenRangeAndPrintsWhatWasTyped)
{
    auto &w = open<rr::frmCXC_Antiguedad>("frmCXC_Antiguedad");
    // The focus is looked up again at each key, so every key goes to the control that the previous
    // Enter moved to, as it would for a person typing.
    const auto focused = [] { return QApplication::focusWidget(); };
    const auto enter = [&] { QTest::keyClick(focused(), Qt::Key_Return); };
    const auto type = [&](const QString &text) { QTest::keyClicks(focused(), text); };
    // Focus by Tab makes a line edit select its text, so the typed code replaces the 001 already
    // there instead of being added to it.
    w.cInicial->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    type(u"002"_s);
    enter();
    EXPECT_EQ(focused(), w.cFinal);
    // The box already holds 003. Arriving by Enter must select it too, or the range would end at
    // "003003".
    type(u"003"_s);
    enter();
    QStringList path;
    // The limit of 20 steps ends the walk if Enter goes round in a circle and never reaches the
    // button; the names collected are then shown by the assertion below.
    for (int i = 0; i < 20 && focused() && focused() != w.btImprimir; ++i) {
        path << focused()->objectName();
        enter();
    }
    ASSERT_EQ(focused(), w.btImprimir) << path.join(u' ').toStdString();
    EXPECT_FALSE(path.contains(u"nInicial"_s) || path.contains(u"nFinal"_s)) << path.join(u' ').toStdString();
    EXPECT_EQ(w.nInicial->text() + w.nFinal->text(), QString());
    enter();
    QPointer<rr::drAntik2> r = w.report();
    ASSERT_TRUE(r);
    EXPECT_EQ(w.criteria().clienteInicial, u"002"_s);
    EXPECT_EQ(w.criteria().clienteFinal, u"003"_s);
    const QStringList printed = test::printedLines(r);
    EXPECT_TRUE(printed.contains(u"ALFA"_s)) << printed.join(u'|').toStdString();
    EXPECT_FALSE(printed.contains(u"BETA"_s)) << "client 001 is before the range";
    closeReport(r);

    // The arrow chooses "Alfabetico": Enter goes to the initials, then on.
    w.opCodigo->setFocus(Qt::TabFocusReason);
    // An arrow key inside a group of radio buttons moves the choice as well as the focus, so no
    // click or space is needed.
    QTest::keyClick(w.opCodigo, Qt::Key_Right);
    ASSERT_TRUE(w.opAlfa->isChecked());
    enter();
    EXPECT_EQ(focused(), w.nInicial);
    type(u"A"_s);
    enter();
    EXPECT_EQ(focused(), w.nFinal);
    type(u"B"_s);
    enter();
    EXPECT_EQ(focused(), w.tFecha);
    const rr::AgingCriteria c = w.criteria();
    // Selection kind and both initials are compared in one text: "N", "A" and "B".
    EXPECT_EQ(c.opSelect + c.clienteInicial + c.clienteFinal, u"NAB"_s);
    EXPECT_EQ(w.cInicial->text(), u"002"_s) << "the codes are left as they were";
}

TEST_F(ReceivableReports, AgingLayoutShowsTheRunWithItsTextsSumsAndClosesItsOwnRows)
{
    // A row of some other run, to show at the end that closing a layout deletes by run id and does
    // not empty the table.
    exec("INSERT INTO WRKANTIKDET(IDREPORTE, CLIENTE, TRANSACCION, NUMERO, SALDO) VALUES('OTRA', '001', 'FC', 1, 5)");
    auto &w = open<rr::frmCXC_Antiguedad>("frmCXC_Antiguedad");
    w.tFecha->setDate(kAgingDay);
    w.btImprimir->click();
    QPointer<rr::drAntik2> r = w.report();
    ASSERT_TRUE(r);
    // The id is the clock's day, month, year and time run together: 16-03-2026, 10:30:00. It
    // follows the time of printing, not the date the report is aged at.
    EXPECT_EQ(r->runId(), u"16032026103000"_s);
    EXPECT_EQ(ctx().ReportRunId, r->runId());
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(r->layout().orientation, QPageLayout::Landscape);
    EXPECT_EQ(r->Controls(u"lAnt"_s).caption, u"0 30 60 90 120+"_s);
    EXPECT_EQ(r->Controls(u"lTitulo"_s).caption,
              u"REPORTE GENERAL DE SALDOS POR ANTIGUEDAD AL : 31 DE MARZO DE 2026    MONEDA: Q    -Quetzal"_s);
    EXPECT_EQ(r->Controls(u"xTotal"_s).caption, u"TOTAL GENERAL AL 31/03/2026..:"_s);

    const auto &doc = r->output()->document();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0].setup.orientation, QPageLayout::Landscape);
    const QStringList t = test::printedLines(r);
    // The sums can be followed from the fixture. BETA: 100 + 200 + 300 - 25 = 575. General total:
    // 575 + ALFA's 500 + GAMMA's 900 = 1,975. Not yet due: 300 + 900 = 1,200. Up to 30 days: 100 -
    // 25 = 75. The 50.00 is the postdated amount of ND-3.
    for (const char *s : {"DISTRIBUIDORA TRALVIO",
                          "Transaccion",
                          "a 120 Dias o Mas",
                          "ALFA",
                          "EN JURIDICO",
                          "BETA",
                          "DIAS CREDITO:",
                          "LIMITE DE CREDITO:",
                          "5,000.00",
                          "FACTURA",
                          "RECIBO",
                          "NOTA DE DEBITO",
                          "01-Mar-26",
                          "31-Ene-26",
                          "-25.00",
                          "TOTAL CLIENTE...",
                          "575.00",
                          "50.00",
                          "PAGINA 1 DE 1",
                          "TOTAL GENERAL AL 31/03/2026..:",
                          "1,975.00",
                          "1,200.00",
                          "75.00"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(s))) << s << "\n" << t.join(u'|').toStdString();
    // Clients by name; a client's documents by due date.
    EXPECT_LT(t.indexOf(u"ALFA"_s), t.indexOf(u"BETA"_s));
    EXPECT_LT(t.indexOf(u"31-Ene-26"_s), t.indexOf(u"01-Mar-26"_s));
    EXPECT_EQ(t.count(u"EN JURIDICO"_s), 1);
    // These belong to the type in dollars, the voided FC-4 and the unknown type XX.
    for (const char *s : {"FACTURA US", "400.00", "1,100.00"}) EXPECT_FALSE(t.contains(QString::fromLatin1(s))) << s;

    // Copied first, because the report no longer exists once it is closed and the counts below
    // still need its id.
    const QString run = r->runId();
    closeReport(r);
    EXPECT_TRUE(r.isNull());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(core::DEMain().isOpen(u"Ant01a"_s));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WRKANTIKDET WHERE IDREPORTE = '"_s + run + u"'"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WRKANTIKENC WHERE IDREPORTE = '"_s + run + u"'"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WRKANTIKDET WHERE IDREPORTE = 'OTRA'"_s), 1);
}

// The work rows are written by hand, since kavAntiguedad would already have dropped the unknown
// type; what is tested is the shape that reads them back.
TEST_F(ReceivableReports, AgingShapeLeavesOutDocumentsOfUnknownTypesAndClients)
{
    // The amounts are 100, 1,000 and 10,000, so any sum that lets in a wrong row prints a
    // different figure, for instance 1,100.00 with the unknown type.
    for (const char *row : {"'R', '001', 'FC', 1, 100", "'R', '001', 'XX', 2, 1000", "'R', '999', 'FC', 3, 10000"})
        exec(
            ("INSERT INTO WRKANTIKDET(IDREPORTE, CLIENTE, TRANSACCION, NUMERO, SALDO) VALUES(" + std::string(row) + ")")
                .c_str());
    for (const char *client : {"001", "999"})
        exec(("INSERT INTO WRKANTIKENC(IDREPORTE, CLIENTE) VALUES('R', '" + std::string(client) + "')").c_str());
    auto *r = new rr::drAntik2(nullptr);
    // The order matters: the shape ties the command to run 'R', running it gives the rows, the
    // layout receives them, and only then is it shown.
    core::DEMain().setShape(u"Ant01a"_s, rr::AgingShape(u"R"_s));
    r->setCommandRows(u"Ant01a"_s, core::DEMain().run(u"Ant01a"_s));
    r->Show();
    const QStringList t = test::printedLines(r);
    EXPECT_TRUE(t.contains(u"100.00"_s));
    EXPECT_FALSE(t.contains(u"1,000.00"_s));
    EXPECT_FALSE(t.contains(u"1,100.00"_s));
    EXPECT_FALSE(t.contains(u"10,000.00"_s));
    EXPECT_EQ(t.count(u"100.00"_s), 3);  // the document, the client's and the report's sums
    r->Unload();
}

TEST_F(ReceivableReports, DocumentsWithBalanceListByClientInTextThenNumberOrder)
{
    // Number 12 tells the two orders apart: by number it follows 2, but compared as text it would
    // come between 1 and 2.
    doc("FC", 12, "001", QDateTime({2026, 3, 5}, {0, 0}), QDate(2026, 4, 5), "C", 120);
    auto &w = open<rr::frmCXC_Documentos>("frmCXC_Documentos");
    EXPECT_EQ(w.windowTitle(), u"Inventario de Documentos Con Saldo"_s);
    w.cInicial->setText(u"001"_s);
    w.cFinal->setText(u"002"_s);
    w.btImprimir->click();
    QPointer<rr::drCXC_Documentos> r = w.report();
    ASSERT_TRUE(r);
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(r->layout().orientation, QPageLayout::Portrait);
    const QStringList t = test::printedLines(r);
    for (const char *s : {"AGENCIA CENTRAL",
                          "REPORTE DE INVENTARIO DE DOCUMENTOS CON SALDO",
                          "DEL CLIENTE: 001  AL CLIENTE: 002",
                          "AL: 16-Mar-2026",
                          "MONEDA: Q    -Quetzal",
                          "TRANSACCION",
                          "NUMERO",
                          "F/EMISION",
                          "F/VENCE",
                          "SALDO",
                          "SI",
                          "NO",
                          "FC  FACTURA",
                          "ND  NOTA DE DEBITO",
                          "RC  RECIBO",
                          "25.00",
                          "01-Feb-26",
                          "PAGINA",
                          "DE",
                          "ana"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(s))) << s << "\n" << t.join(u'|').toStdString();
    // GAMMA lies outside the range 001 to 002; the amounts belong to the voided document, the one
    // in dollars and the one of unknown type.
    for (const char *s : {"GAMMA", "400.00", "700.00", "1,100.00"})
        EXPECT_FALSE(t.contains(QString::fromLatin1(s))) << s;
    // ALFA before BETA; within BETA: FC 1, 2, 12, then ND 3, then RC 5.
    EXPECT_LT(t.indexOf(u"ALFA"_s), t.indexOf(u"BETA"_s));
    QList<int> at;
    // Each amount occurs in just one document chosen here, so its position stands for that
    // document. The credit prints as 25.00, without the minus sign the aging gives it.
    for (const char *s : {"100.00", "200.00", "120.00", "300.00", "25.00"}) at << t.indexOf(QString::fromLatin1(s));
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << t.join(u'|').toStdString();
    // Two empty boxes per document.
    int boxes = 0;
    for (const auto &page : r->output()->document().pages)
        for (const auto &item : page.items) boxes += std::holds_alternative<print::BoxItem>(item) ? 1 : 0;
    // Six documents: FC 1, 2 and 12, ND 3 and RC 5 of BETA, and FC 6 of ALFA.
    EXPECT_EQ(boxes, 2 * 6);

    const QString pdf = QDir(tdb->folder()).filePath(u"documentos.pdf"_s);
    ASSERT_TRUE(r->preview()->savePdf(pdf));
    QProcess p;
    // The program pdftotext has to be installed where the tests run. With -layout it keeps a
    // printed row on one line and fills the gaps with blanks, which is why the expression below
    // allows any number of them between columns.
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    ASSERT_TRUE(p.waitForFinished(tv::test::kProgramWaitMs));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QRegularExpression(u"FC +FACTURA +1 +01-Feb-26 +01-Mar-26 +100\\.00"_s)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"REPORTE DE INVENTARIO DE DOCUMENTOS CON SALDO"_s));

    const QString run = r->runId();
    closeReport(r);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(core::DEMain().isOpen(u"CC_ENC"_s));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WRKANTIKDET WHERE IDREPORTE = '"_s + run + u"'"_s), 0);
}

// Keeps two layouts open at once, lets a third take over the command they use, and closes them in
// another order than they were opened, counting the rows after each step.
TEST_F(ReceivableReports, TwoRunsInOneSecondGetTwoIdsAndEachCloseDeletesOnlyItsRows)
{
    auto &aging = open<rr::frmCXC_Antiguedad>("frmCXC_Antiguedad");
    aging.tFecha->setDate(kAgingDay);
    aging.btImprimir->click();
    QPointer<rr::drAntik2> first = aging.report();
    ASSERT_TRUE(first);
    auto &docs = open<rr::frmCXC_Documentos>("frmCXC_Documentos");
    docs.btImprimir->click();
    QPointer<rr::drCXC_Documentos> second = docs.report();
    ASSERT_TRUE(second);
    EXPECT_EQ(first->runId(), u"16032026103000"_s);
    // The test clock still says 10:30:00, and that id is taken, so the second run moves one second
    // on.
    EXPECT_EQ(second->runId(), u"16032026103001"_s);
    // The shared context knows only the latest run. The close of the first layout therefore has to
    // go by its own runId().
    EXPECT_EQ(ctx().ReportRunId, second->runId());
    const QString q = u"SELECT COUNT(*) FROM WRKANTIKDET WHERE IDREPORTE = '%1'"_s;
    const int firstRows = count(q.arg(first->runId()));
    EXPECT_EQ(firstRows, 6);
    EXPECT_GT(count(q.arg(second->runId())), 0);

    // The general report replaces the aging command while the first layout is open.
    ctx().AgencyAgingHeaderTable = u"qrAnt01b"_s;
    ctx().AgencyAgingDetailTable = u"qrAnt01a"_s;
    addAgency(u"01"_s, u"CENTRAL"_s);
    // An empty answer to the client prompt means all clients.
    ui::Messages::typeNext(QString());
    QPointer<rr::drAntik2> general = rr::ReporteGeneralCxC(nullptr);
    ASSERT_TRUE(general);
    // The two layouts must not share their rows, or the general report would replace what the
    // first one shows.
    EXPECT_NE(first->data(), general->data());
    closeReport(general);

    closeReport(second);
    EXPECT_EQ(count(q.arg(u"16032026103001"_s)), 0);
    EXPECT_EQ(count(q.arg(first->runId())), firstRows);
    // Each window waits for its own report: the aging layout is still open, so its window stays
    // disabled while the other one is free again.
    EXPECT_FALSE(aging.isEnabled());
    EXPECT_TRUE(docs.isEnabled());
    // The first layout still shows its own rows.
    first->generate();
    EXPECT_TRUE(test::printedLines(first).contains(u"TOTAL GENERAL AL 31/03/2026..:"_s));
    EXPECT_TRUE(test::printedLines(first).contains(u"1,975.00"_s));
    closeReport(first);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WRKANTIKDET"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WRKANTIKENC"_s), 0);
    EXPECT_TRUE(aging.isEnabled());
}

TEST_F(ReceivableReports, ALongAgingShowsPageOneWhileLaidOutAndItsCloseStopsAndDeletesTheRun)
{
    twoHundredClients();
    // Must be in force before the click. At the usual pace the layout could be complete by the
    // time the preview is examined.
    const SlowPace pace;
    auto &w = open<rr::frmCXC_Antiguedad>("frmCXC_Antiguedad");
    w.tFecha->setDate(kAgingDay);
    w.cFinal->setText(u"C199"_s);
    w.btImprimir->click();
    QPointer<rr::drAntik2> r = w.report();
    ASSERT_TRUE(r);
    reports::PreviewWindow *preview = r->preview();
    ASSERT_TRUE(preview && preview->isVisible());
    EXPECT_TRUE(r->isLayingOut());
    EXPECT_EQ(preview->currentPage(), 1);
    EXPECT_GE(preview->pageCount(), 1);
    // output() counts pages from 0, while currentPage() above counts from 1.
    const QStringList first = preview->output()->page(0).textLines();
    EXPECT_TRUE(first.contains(u"ALFA"_s)) << first.join(u'|').toStdString();
    // The number of pages is unknown until the last one is laid out, so an ellipsis stands in its
    // place.
    EXPECT_TRUE(first.contains(u"PAGINA 1 DE …"_s)) << first.join(u'|').toStdString();
    // A few slices more; the rest is still to come when the clerk closes it.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    // A precondition of the test: if the layout had already finished, the close below would show
    // nothing about stopping it halfway.
    ASSERT_TRUE(r->isLayingOut());

    const QString run = r->runId();
    closeReport(r);
    EXPECT_TRUE(r.isNull());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WRKANTIKDET WHERE IDREPORTE = '"_s + run + u"'"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WRKANTIKENC WHERE IDREPORTE = '"_s + run + u"'"_s), 0);
}

// The server ends every session of a program whose preview is still being
// laid out, and a start elsewhere comes in that moment: the program lives
// (its lease runs), so its run's work rows stay. The report then gives its
// pages whole or says plainly that it could not be generated, never a part
// of itself as if it were all.
TEST_F(ReceivableReports, ARunWhoseServerSessionsEndedKeepsItsRowsAndIsWholeOrSaysSo)
{
    // SQLite works on a file inside the program, without server sessions that could be ended.
    if (db.isSQLite()) GTEST_SKIP() << "a server restart";
    twoHundredClients();
    auto &w = open<rr::frmCXC_Antiguedad>("frmCXC_Antiguedad");
    w.tFecha->setDate(kAgingDay);
    w.cFinal->setText(u"C199"_s);
    const auto allPages = [](reports::Report *r) {
        QStringList lines;
        for (int p = 0; p < r->preview()->pageCount(); ++p) lines << r->preview()->output()->page(p).textLines();
        return lines;
    };
    // The report as it reads when nothing happens to it.
    w.btImprimir->click();
    QPointer<rr::drAntik2> r = w.report();
    ASSERT_TRUE(r);
    // This first run goes at the normal pace to its end and serves as the measure for the second,
    // so the slow pace is set only after it.
    ASSERT_TRUE(test::waitFor([&] { return !r->isLayingOut(); }));
    const QStringList whole = allPages(r);
    closeReport(r);

    const SlowPace pace;
    w.btImprimir->click();
    r = w.report();
    ASSERT_TRUE(r && r->isLayingOut());
    const QString run = r->runId();
    {
        // Every session of this program ends; another workstation starts
        // before this one runs another statement.
        db::Database other = db::Database::open(tdb->settings());
        // Run from a second connection, which spares itself through pg_backend_pid(). The
        // connection behind `db` and any other one to this database are cut.
        db::Query end(other, u"SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                             "WHERE datname = current_database() AND pid <> pg_backend_pid()"_s);
        end.exec();
        while (end.next()) {
        }
        // Does what another workstation does on starting, removing the rows of runs left behind.
        // It must pass over this run, whose program still holds its lease.
        core::RemoveRunsLeftOpen(other);
        EXPECT_TRUE(db::Query(other, u"SELECT 1 FROM WRKANTIKDET WHERE IDREPORTE = :r"_s).bind(u":r"_s, run).exec().next())
            << "the run of a program that lives keeps its rows";
    }
    // Whatever is shown after this point comes from the interrupted report, so the first message
    // can be taken as its outcome.
    ui::Messages::clear();
    reports::layoutPace() = {std::numeric_limits<int>::max(), 40};
    // The report may delete itself when it fails, so a null pointer also ends the wait.
    ASSERT_TRUE(test::waitFor([&] { return r.isNull() || !r->isLayingOut(); }));
    if (const QList<ui::Message> shown = ui::Messages::shown(); !shown.isEmpty()) {
        EXPECT_EQ(shown.front().title, u"NO SE PUDO GENERAR EL REPORTE"_s) << shown.front().text.toStdString();
    } else {
        ASSERT_TRUE(r);
        // Without a message the text must equal the undisturbed run line by line; a missing page
        // or row at the end would show here.
        EXPECT_EQ(allPages(r), whole) << "the report gave a part of itself";
    }
    // The first statement after the cut may fail with DbError. It is spent here on purpose, so
    // that closing the report and cleaning up meet a working connection.
    try {
        db.scalar(u"SELECT 1"_s);  // meets the lost connection; the next statement opens it again
    } catch (const db::DbError &) {
    }
    if (r) closeReport(r);
}

// Follows the whole way from the menu entry through the client prompt to the preview, and back to
// the menu when the preview closes.
TEST_F(ReceivableReports, GeneralReportFromTheMenuShowsTheAgencyAgingAndBringsTheMenuBack)
{
    addAgency(u"01"_s, u"CENTRAL"_s);
    core::LoadAgency(ctx(), db, u"01"_s);
    exec("INSERT INTO MOV01A(TRANSACCION, NUMERO, MOVID, FECHA, FVENCIMIENTO, CLIENTE, CONTCRED, VALOR, SALDO) "
         "VALUES('002', 7, '002-7', '2026-01-02', '2026-02-01', '001', 2, 150, 150)");
    exec("INSERT INTO MOV01A(TRANSACCION, NUMERO, MOVID, FECHA, FVENCIMIENTO, CLIENTE, CONTCRED, VALOR, SALDO) "
         "VALUES('002', 8, '002-8', '2026-01-02', '2026-02-01', '002', 2, 90, 90)");
    ctx().SessionUserCode = u"zumbek"_s;
    core::frmMenu &menu = core::MainMenuWindow();
    core::ShowMainMenu();
    // Opening the menu may leave entries in the record; clearing it makes the prompt list below
    // hold this run's prompt alone.
    ui::Messages::clear();
    ui::Messages::typeNext(u"001"_s);
    menu.runEntry(u"mnClRep(8)"_s);
    EXPECT_EQ(ui::Messages::prompts(), QStringList{u"INGRESE CODIGO DE CLIENTE O DEJE EN BLANCO PARA TODOS"_s});
    EXPECT_FALSE(menu.isVisible());
    EXPECT_FALSE(menu.isEnabled());
    reports::PreviewWindow *preview = nullptr;
    // The menu entry hands no report back, so the preview is looked for among the application's
    // visible windows.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<reports::PreviewWindow *>(w); p && p->isVisible()) preview = p;
    ASSERT_TRUE(preview);
    const auto &doc = preview->output()->document();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0].setup.orientation, QPageLayout::Landscape);
    const QStringList t = doc.pages[0].textLines();
    for (const char *s : {"CENTRAL", "REPORTE GENERAL DE CUENTAS POR COBAR AL : 31 DE JULIO DE 2005", "BETA", "150.00"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(s))) << s << "\n" << t.join(u'|').toStdString();
    // Client 002 also has an open document in MOV01A, of 90, so its absence shows that the typed
    // code 001 limited the report.
    EXPECT_FALSE(t.contains(u"ALFA"_s));
    EXPECT_FALSE(t.contains(u"90.00"_s));

    preview->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(menu.isEnabled());
    // The shared command must be closed along with the preview, so that the next report can set it
    // up again.
    EXPECT_FALSE(core::DEMain().isOpen(u"Ant01a"_s));
}

// Breaks the print at two different points by renaming a table it needs, then expects the same
// clean state after each.
TEST_F(ReceivableReports, AFailingPrintShowsOneErrorAndLeavesTheWindowEnabledWithoutRows)
{
    auto &w = open<rr::frmCXC_Antiguedad>("frmCXC_Antiguedad");
    struct Case {
        // workTable is the name under which the detail rows can be counted while the break lasts.
        // In the second case that is WRK_APARTE, as WRKANTIKDET does not exist then.
        const char *why, *breakIt, *mendIt, *workTable;
    } cases[] = {
        {"a table the documents are read from", "ALTER TABLE CXC_TRANSACCIONES RENAME TO CXC_TIPOS_APARTE",
         "ALTER TABLE CXC_TIPOS_APARTE RENAME TO CXC_TRANSACCIONES", "WRKANTIKDET"},
        {"a work table", "ALTER TABLE WRKANTIKDET RENAME TO WRK_APARTE", "ALTER TABLE WRK_APARTE RENAME TO WRKANTIKDET",
         "WRK_APARTE"},
    };
    for (const Case &c : cases) {
        exec(c.breakIt);
        ui::Messages::clear();
        w.btImprimir->click();
        ASSERT_EQ(ui::Messages::shown().size(), 1) << c.why;
        const ui::Message m = ui::Messages::shown()[0];
        EXPECT_EQ(m.title, u"ERROR"_s) << c.why;
        EXPECT_TRUE(m.text.contains(u"NO SE PUDO GENERAR EL REPORTE"_s)
                    || m.informative.contains(u"NO SE PUDO GENERAR EL REPORTE"_s))
            << c.why;
        EXPECT_EQ(w.report(), nullptr) << c.why;
        EXPECT_TRUE(w.isEnabled()) << c.why;
        // A wait cursor set for the print must be taken off on failure too, or the application
        // would go on looking busy.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.why;
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(c.workTable)), 0) << c.why;
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM WRKANTIKENC"_s), 0) << c.why;
        // Gives the table its name back before the next case, which must fail only because of its
        // own break.
        exec(c.mendIt);
    }
}

TEST_F(ReceivableReports, MenuOpensBothReportWindowsAndTheirCloseShowsTheMenu)
{
    // Pairs each menu entry with the registered name of the window it must open.
    test::ExpectMenuOpens({{"rptCxC(2)", "frmCXC_Antiguedad"}, {"rptCxC(18)", "frmCXC_Documentos"}});
}

}  // namespace
