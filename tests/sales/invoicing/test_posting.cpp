// The invoice's number from the agency's counter and its posting into the
// movement tables.
#include "tests/sales/invoicing/fixture.h"
#include "tests/support/elsewhere.h"
#include "tests/support/widgets.h"

#include "core/openmonth.h"
#include "inventory/entry/abo.h"
#include "inventory/entry/lines.h"
#include "inventory/entry/movements.h"
#include "tests/support/dates.h"
#include "tests/support/helperprocess.h"

#include <QDeadlineTimer>
#include <QSet>
#include <QTextStream>
#include <QThread>
#include <atomic>
#include <thread>

using namespace tv;
using namespace Qt::StringLiterals;
using namespace tv::invoicing;

namespace {
using Posting = test::InvoicingTest;
using Payment = OrderOnScreen::Payment;

// Another workstation's monthly close of agency 01 in March 2005 (the orders'
// month), on a connection of its own, in a thread of its own: it holds the
// agency's row alone, as the close does, and commits when `release` (asked
// with a connection of the thread's own) says so.
class CloseElsewhere {
public:
    CloseElsewhere(const db::ConnectionSettings &settings, std::function<bool(const db::Database &)> release)
        : work_(settings, [this, settings, release](const db::Database &other) {
              // A connection outside the close's transaction sees others' waits as they change.
              const db::Database watch = db::Database::open(settings);
              started_ = true;
              db::Transaction t(other);
              other.exec(u"UPDATE Agencias SET Mes = 4, MesCon = '42005' WHERE NUMERO = '01'"_s);
              holding_ = true;
              const QDeadlineTimer bound(tv::test::kWaitMs);
              while (!release(watch) && !bound.hasExpired()) QThread::msleep(2);
              t.commit();
              committed_ = true;
          })
    {}
    void join() { work_.join(); }
    bool started() const { return started_; }
    bool holding() const { return holding_; }
    bool committed() const { return committed_; }
    QString error() const { return work_.error(); }

private:
    std::atomic<bool> started_{false}, holding_{false}, committed_{false};
    test::Elsewhere work_;  // last: it starts once the flags are there
};
}  // namespace

TEST_F(Posting, TheInvoiceTakesTheCountersNumberAndPostsHeaderAndLines)
{
    storeLine(QStringLiteral("PC"), 41, "A1", 3, 10);
    storeLine(QStringLiteral("PC"), 41, "ZZ", 1, 5, Money::fromRaw(5000));  // no article row: posted all the same
    storeLine(QStringLiteral("PC"), 40, "B2", 1, 1);                        // another order

    struct Case {
        const char *why;
        Payment pago;
        const char *dias;
        QDate fecha;
        QDate due;
        int pago_, dias_;
        Money saldo;
        const char *mescon;
    } cases[] = {
        {"cash, days empty", Payment::Cash, "", QDate(2005, 1, 5), QDate(2026, 3, 16), 1, 0, Money(), "12005"},
        {"credit of 30 days", Payment::Credit, "30", QDate(2005, 12, 5), QDate(2006, 1, 4), 2, 30,
         Money::fromRaw(345000), "122005"},
        {"days typed on a cash order are kept", Payment::Cheque, "15", QDate(2005, 12, 5), QDate(2026, 3, 16), 1, 15,
         Money(), "122005"},
    };
    int numero = 57;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        OrderOnScreen o = order();
        o.pago = c.pago;
        o.dias = QString::fromLatin1(c.dias);
        o.fecha = c.fecha;
        o.creditFlag = c.pago == Payment::Credit ? 2 : 1;
        o.vencimiento = c.due;
        EXPECT_EQ(PrintPostInvoice(o), numero);
        EXPECT_EQ(counter(), numero + 1);
        const QVariantMap h = invoice(numero);
        ASSERT_FALSE(h.isEmpty());
        EXPECT_EQ(h[u"MOVID"_s].toString(), u"002-"_s + QString::number(numero));
        EXPECT_EQ(h[u"CONTCRED"_s].toInt(), 2);
        EXPECT_EQ(h[u"PAGO"_s].toInt(), c.pago_);
        EXPECT_EQ(Money::fromVariant(h[u"SALDO"_s]), c.saldo);
        EXPECT_EQ(db::parseDateTime(h[u"FVENCIMIENTO"_s]).date(), c.due);
        EXPECT_EQ(db::parseDateTime(h[u"FECHA"_s]).date(), c.fecha);
        EXPECT_EQ(h[u"DIAS"_s].toInt(), c.dias_);
        EXPECT_EQ(h[u"MESCON"_s].toString(), QString::fromLatin1(c.mescon));
        EXPECT_EQ(Money::fromVariant(h[u"VALOR"_s]), Money::fromRaw(345000));
        // The tax contained in the total, to the column's four places.
        EXPECT_EQ(Money::fromVariant(h[u"IVA"_s]), Money::fromRaw(36964));
        EXPECT_EQ(Money::fromVariant(h[u"TOTAL"_s]), Money::fromRaw(345000 - 36964));
        EXPECT_EQ(Money::fromVariant(h[u"DESCUENTO"_s]), Money::fromRaw(5000));
        EXPECT_EQ(h[u"TIPOTRAN"_s].toString(), u"A"_s);
        EXPECT_EQ(h[u"NUMPAGO"_s].toString(), QString());
        EXPECT_FALSE(h[u"NUMPAGO"_s].isNull()) << "an empty text, not a null";
        EXPECT_EQ(h[u"EMISOR"_s].toString(), u"BANCO UNO"_s);
        EXPECT_EQ(h[u"TTEL"_s].toString(), u"."_s);
        EXPECT_EQ(h[u"PEDIDO"_s].toString(), u"PC-41"_s);
        EXPECT_EQ(h[u"MONITOR"_s].toString(), u"1"_s);
        EXPECT_EQ(h[u"ENTREGA"_s].toString(), u"BODEGA NORTE"_s);
        EXPECT_EQ(h[u"TCLIENTE"_s].toString(), u"TIENDA LA ESPERANZA"_s);
        // Columns left to their defaults: pending delivery, nothing paid.
        EXPECT_EQ(h[u"DESPACHO"_s].toString(), u"P"_s);
        EXPECT_EQ(Money::fromVariant(h[u"ABONO"_s]), Money());

        // The order's two lines, the one without an article too, with their own date and the window's client.
        const QList<inventory::MovementLine> lines = inventory::DocumentLines(db, u"002"_s, numero);
        ASSERT_EQ(lines.size(), 2);
        for (const inventory::MovementLine &l : lines) {
            EXPECT_EQ(l.movid, u"002-"_s + QString::number(numero));
            EXPECT_EQ(l.fecha.date(), QDate(2026, 3, 16));
            EXPECT_EQ(l.cliente, u"00123"_s);
            EXPECT_EQ(l.mescon, QString::fromLatin1(c.mescon));
            EXPECT_EQ(l.tipotran, u"A"_s);
        }
        EXPECT_EQ(lines[0].valor + lines[1].valor, Money::fromRaw(345000));
        ++numero;
    }
    EXPECT_TRUE(ui::Messages::texts().isEmpty());
}

TEST_F(Posting, AnOrderWithoutLinesIsRefusedBeforeAnythingPrints)
{
    try {
        PrintPostInvoice(order());
        ADD_FAILURE() << "an invoice without lines was printed";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.message(), u"EL PEDIDO PC-41 NO TIENE LINEAS, NO SE IMPRIMIO LA FACTURA"_s);
    }
    EXPECT_TRUE(jobs().isEmpty());
    EXPECT_EQ(count("MOV01A"), 0);
    EXPECT_EQ(counter(), 57) << "no number was taken";
}

TEST_F(Posting, AnImpossibleDayIsRefusedByThePostingItself)
{
    storeLine(u"PC"_s, 41, "A1", 3, 10);
    SalesInvoice inv = InvoiceOf(order());
    inv.fecha = QDate(2026, 2, 31);  // 31-02 reaches the posting as an invalid date
    QString said;
    try {
        PostInvoice(core::mainDb(), inv, 57, 1);
    } catch (const db::DbError &e) {
        said = e.message();
    }
    EXPECT_EQ(said, u"LA FECHA NO ES VALIDA"_s);
    EXPECT_EQ(count("MOV01A"), 0);
    EXPECT_EQ(count("MOV01B"), 0);
}

TEST_F(Posting, LinesRemovedMeanwhileRefuseThePostingAndStoreNothing)
{
    storeLine(u"PC"_s, 41, "A1", 3, 10);
    storeLine(u"PC"_s, 41, "B2", 1, 5);
    const OrderOnScreen o = order();
    // The invoice was printed from two lines; another workstation removed one
    // before the booking copied them.
    db::Database other = db::Database::open(tdb->settings());
    other.exec(u"DELETE FROM "_s + core::ctx().AgencyOrderLineTable + u" WHERE CODIGO = 'B2'"_s);
    QString said;
    try {
        PostInvoice(core::mainDb(), InvoiceOf(o), 57, 2);
        ADD_FAILURE() << "an invoice was posted without one of its lines";
    } catch (const db::DbError &e) {
        said = e.message() + u'\n' + e.detail();
    }
    EXPECT_TRUE(said.contains(u"EL PEDIDO PC-41 TENIA 2 LINEAS Y SE ENCONTRARON 1, NO SE REGISTRO LA FACTURA 002-57"_s))
        << said.toStdString();
    EXPECT_EQ(count("MOV01A"), 0);
    EXPECT_EQ(count("MOV01B"), 0);
}

TEST_F(Posting, EachPostedLineCarriesItsCost)
{
    db.exec(u"INSERT INTO CORRE01(CODIGO, CORRELATIVO) VALUES('008', 900)"_s);
    db.exec(u"UPDATE ARTICULOS SET PRECOSTO = 2.5 WHERE CODIGO = 'B2'"_s);
    const QString orderLines = core::ctx().AgencyOrderLineTable;
    struct Case {
        const char *why;
        const char *branch, *currency, *transaccion;
        int numero;
    } cases[] = {
        {"standard invoice", "", "GTQ", "002", 57},
        {"branch H in local currency", "H", "GTQ", "002", 58},
        {"branch H dollar invoice, numbered by the order's counter", "H", "USD", "008", 59},
    };
    int pedido = 41;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // A1 holds its cost on the order line; B2's line holds none and takes
        // 3 x the article's 2.50; C3 has no cost anywhere.
        storeLine(u"PC"_s, pedido, "A1", 3, 10);
        storeLine(u"PC"_s, pedido, "B2", 3, 4);
        storeLine(u"PC"_s, pedido, "C3", 1, 1);
        db::Query cost(db, u"UPDATE "_s + orderLines + u" SET COSTO = 12.6 WHERE NUMERO = :n AND CODIGO = 'A1'"_s);
        cost.bind(u":n"_s, pedido).exec();
        OrderOnScreen o = order();
        o.numero = QString::number(pedido++);
        o.branch = QString::fromLatin1(c.branch);
        o.currency = QString::fromLatin1(c.currency);
        o.tipo = u"D - Iva Detallado"_s;
        EXPECT_EQ(o.branch.isEmpty() ? PrintPostInvoice(o) : PrintPostInvoiceBranchH(o), c.numero);
        db::Query q(db, u"SELECT CODIGO, COSTO FROM MOV01B WHERE TRANSACCION = :t AND NUMERO = :n ORDER BY CODIGO"_s);
        q.bind(u":t"_s, QString::fromLatin1(c.transaccion)).bind(u":n"_s, c.numero).exec();
        QStringList costs;
        while (q.next()) costs << q.text(0) + u' ' + Money::fromVariant(q.value(1)).toString(2);
        EXPECT_EQ(costs, (QStringList{u"A1 12.60"_s, u"B2 7.50"_s, u"C3 0.00"_s}));
    }
}

TEST_F(Posting, ATransactionHeldWithBlanksIsNumberedAndStoredTrimmed)
{
    storeLine(u"PC"_s, 41, "A1", 3, 10);
    OrderOnScreen o = order();
    o.transaccion = u"002  "_s;
    EXPECT_EQ(PrintPostInvoice(o), 57);
    EXPECT_EQ(counter(), 58);
    EXPECT_EQ(invoice(57)[u"TRANSACCION"_s].toString(), u"002"_s);
    EXPECT_EQ(invoice(57)[u"MOVID"_s].toString(), u"002-57"_s);
}

TEST_F(Posting, ANumberAlreadyPostedIsRefusedBeforeAnythingPrints)
{
    // Without a counter row every invoice is number 0: the first prints and
    // posts, the second would print a second invoice 0.
    db.exec(u"DELETE FROM CORRE01"_s);
    storeLine(u"PC"_s, 41, "A1", 3, 10);
    EXPECT_EQ(PrintPostInvoice(order()), 0);
    EXPECT_EQ(invoice(0)[u"MOVID"_s].toString(), u"002-0"_s);
    EXPECT_EQ(jobs().size(), 1);
    try {
        PrintPostInvoice(order());
        ADD_FAILURE() << "a second invoice 0 was printed";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.message(), u"YA EXISTE LA FACTURA 002-0, NO SE IMPRIMIO"_s);
    }
    EXPECT_EQ(jobs().size(), 1);
    EXPECT_EQ(count("MOV01A"), 1);
}

TEST_F(Posting, AnInvoiceOfAMonthClosedElsewhereTakesNoNumberAndPrintsNothing)
{
    storeLine(u"PC"_s, 41, "A1", 3, 10);
    // Another workstation closed March 2005, the order's month.
    db.exec(u"UPDATE Agencias SET Mes = 4, MesCon = '42005' WHERE NUMERO = '01'"_s);
    try {
        PrintPostInvoice(order());
        ADD_FAILURE() << "an invoice was posted into a closed month";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.message().toStdString(), core::MonthClosedMessage);
    }
    EXPECT_TRUE(jobs().isEmpty());
    EXPECT_EQ(count("MOV01A"), 0);
    EXPECT_EQ(counter(), 57);
    EXPECT_EQ(core::ctx().OpenPeriodKey, u"42005"_s);
}

TEST_F(Posting, AFailedPostingLeavesNeitherHeaderNorLinesAndNamesTheInvoice)
{
    storeLine(QStringLiteral("PC"), 41, "A1", 3, 10);
    breakLineCopy();
    try {
        PrintPostInvoice(order());
        ADD_FAILURE() << "the posting did not fail";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.message(), u"NO SE PUDO REGISTRAR LA FACTURA 002-57, NO SE IMPRIMIO"_s);
    }
    EXPECT_TRUE(jobs().isEmpty()) << "nothing printed without its rows";
    EXPECT_EQ(count("MOV01A"), 0);
    EXPECT_EQ(counter(), 57) << "the refusal gives its number back";
}

TEST_F(Posting, AMonthClosedWhileTheRunWaitsForItsMonthTakesNoNumber)
{
    storeLine(u"PC"_s, 41, "A1", 3, 10);
    // Another workstation is closing March 2005 when the run starts: the run
    // waits for the close to commit, then finds the month closed.
    std::atomic<bool> runStarted{false};
    CloseElsewhere close(tdb->settings(),
                         [&](const db::Database &other) { return runStarted && test::AnotherSessionWaits(other); });
    ASSERT_TRUE(tv::test::waitFor([&] { return close.holding() || !close.error().isEmpty(); }));
    runStarted = true;
    QString said;
    try {
        PrintPostInvoice(order());
        ADD_FAILURE() << "an invoice was posted into a closed month";
    } catch (const db::DbError &e) {
        said = e.message();
    }
    close.join();
    EXPECT_TRUE(close.committed()) << close.error().toStdString();
    EXPECT_EQ(said.toStdString(), core::MonthClosedMessage);
    EXPECT_TRUE(jobs().isEmpty());
    EXPECT_EQ(count("MOV01A"), 0);
    EXPECT_EQ(counter(), 57) << "a refused invoice uses no number";
}

TEST_F(Posting, ACloseTriedOnceTheRunHoldsItsMonthCommitsOnlyAfterTheBooking)
{
    storeLine(u"PC"_s, 41, "A1", 3, 10);
    const OrderOnScreen o = order();
    std::unique_ptr<CloseElsewhere> close;
    const db::Database watcher = db::Database::open(tdb->settings());
    // The close is tried from another connection once the run has checked
    // its month and taken its number, while its page is being composed.
    const int n =
        PrintPostInvoiceWith(o, InvoiceOf(o), StandardInvoiceRules, [&](const InvoiceNumber &taken, const auto &) {
            StartInvoicePage(taken.numero, 1, 1, false, false);
            close = std::make_unique<CloseElsewhere>(tdb->settings(), [](const db::Database &) { return true; });
            EXPECT_TRUE(tv::test::waitFor([&] { return close->started() && test::AnotherSessionWaits(watcher); }));
            EXPECT_FALSE(close->committed());
        });
    ASSERT_TRUE(close);
    close->join();
    EXPECT_TRUE(close->committed()) << close->error().toStdString();
    EXPECT_EQ(n, 57);
    EXPECT_EQ(invoice(57)[u"MOVID"_s].toString(), u"002-57"_s);
    EXPECT_EQ(counter(), 58);
    EXPECT_EQ(db.scalar(u"SELECT MesCon FROM Agencias WHERE NUMERO = '01'"_s).toString().trimmed(), u"42005"_s);
}

// Dates that are no date - an impossible day arrives as an invalid QDate,
// and so does an empty box - are refused by every save that stores a date,
// before anything is written and before a number is taken.
TEST_F(Posting, EverySaveRefusesADateThatIsNoDate)
{
    storeLine(u"PC"_s, 41, "A1", 3, 10);
    const auto headerRows = [&] { return count("MOV01A"); };
    struct Save {
        const char *why;
        std::function<void(const QDate &)> save;
    } saves[] = {
        {"the invoice run, by its date",
         [&](const QDate &d) {
             OrderOnScreen o = order();
             o.fecha = d;
             PrintPostInvoice(o);
         }},
        {"the invoice run, by its due date (a layout that writes one)",
         [&](const QDate &d) {
             OrderOnScreen o = order();
             o.vencimiento = d;
             PrintPostInvoice(o);
         }},
        {"the invoice posting, by its date",
         [&](const QDate &d) {
             SalesInvoice inv = InvoiceOf(order());
             inv.fecha = d;
             PostInvoice(db, inv, 57, 1);
         }},
        {"the invoice posting with a charge, by its due date",
         [&](const QDate &d) {
             SalesInvoice inv = InvoiceOf(order());
             inv.creditFlag = 2;
             inv.vencimiento = d;
             InvoiceLayoutRules rules;
             rules.chargeType = "002";
             PostInvoice(db, inv, 57, 1, rules);
         }},
        {"the goods-out header",
         [&](const QDate &d) {
             inventory::MovementHeader h;
             h.transaccion = u"001"_s;
             h.numero = 900;
             h.fecha = d;
             h.fvencimiento = d.addDays(30);
             h.cliente = u"00123"_s;
             h.mescon = inventory::PeriodKey(d);
             h.tipotran = u"A"_s;
             inventory::SaveGoodsOutHeader(db, h, true);
         }},
        {"a goods-out line of a document so dated",
         [&](const QDate &d) {
             inventory::ChangeDocumentLines(db, d, [&] {
                 inventory::MovementLine l;
                 l.movid = u"001-900"_s;
                 l.transaccion = u"001"_s;
                 l.numero = 900;
                 l.codigo = u"A1"_s;
                 l.cantidad = Money(1);
                 inventory::InsertMovementLine(db, l);
             });
         }},
        {"the hold of the open month", [&](const QDate &d) { core::HoldOpenMonth(db, u"01"_s, d); }},
    };
    for (const Save &save : saves) {
        for (const test::NoDate &day : test::DatesThatAreNoDate()) {
            SCOPED_TRACE(std::string(save.why) + ", " + day.why);
            QString said;
            try {
                save.save(day.date);
                ADD_FAILURE() << "a date that is no date was accepted";
            } catch (const db::DbError &e) {
                said = e.message();
            }
            EXPECT_EQ(said, u"LA FECHA NO ES VALIDA"_s);
            EXPECT_EQ(headerRows(), 0);
            EXPECT_EQ(count("MOV01B"), 0);
            EXPECT_EQ(count("CXC_ENC"), 0);
            EXPECT_EQ(counter(), 57) << "no number was taken";
            EXPECT_FALSE(db.inTransaction());
        }
    }
    EXPECT_TRUE(jobs().isEmpty());
}

// Another clerk holds the invoice's next number as a goods document typed at
// the counter, stores a line under it and lets it go (Cancelar), his
// transaction still open, while the invoice's number is taken: the take
// waits for his hold, then finds his line and takes the next number.
TEST_F(Posting, AnInvoiceNumberThatWaitedForAnotherClerksHoldPassesOverHisLine)
{
    const db::Database b = db::Database::open(tdb->settings());
    std::atomic<int> taken = 0;
    {
        db::Transaction t(b);
        const qlonglong hold = inventory::HoldAgencyDocument(b, u"002"_s, 57);
        inventory::MovementLine l;
        l.movid = inventory::DocumentId(u"002"_s, 57);
        l.transaccion = u"002"_s;
        l.numero = 57;
        l.codigo = l.articulo = u"A1"_s;
        l.cantidad = Money(1);
        l.precio = l.valor = l.total = Money(3);
        l.tipotran = QString::fromLatin1(inventory::GoodsOut);
        inventory::InsertMovementLine(b, l);
        inventory::ReleaseAgencyDocument(b, u"002"_s, 57, hold);
        test::Elsewhere a(tdb->settings(), [&](const db::Database &other) {
            db::Transaction run(other);
            taken = TakeInvoiceNumber(other, u"002"_s, u"002"_s).numero;
            run.commit();
        });
        ASSERT_TRUE(tv::test::waitFor([&] { return a.started() && test::AnotherSessionWaits(db); }));
        t.commit();
        a.join();
        ASSERT_TRUE(a.error().isEmpty()) << a.error().toStdString();
    }
    EXPECT_EQ(taken, 58);
    EXPECT_EQ(counter(), 59);
}

// Two programs taking invoice numbers on one database at once - alone, and
// inside the transaction the invoice run holds them in - never fail and
// never share a number. Each takes a fixed count, whatever the time it needs.
TEST_F(Posting, TwoProgramsTakingInvoiceNumbersAtOnceNeverFailAndNeverShareOne)
{
    constexpr int kTakes = 200;
    std::unique_ptr<QProcess> programs[] = {
        test::StartHelper(u"PostingHelper.DISABLED_TakesInvoiceNumbers"_s, tdb->settings(),
                          {{u"TAKES"_s, QString::number(kTakes)}}),
        test::StartHelper(u"PostingHelper.DISABLED_TakesInvoiceNumbers"_s, tdb->settings(),
                          {{u"TAKES"_s, QString::number(kTakes)}}),
    };
    QList<int> numbers;
    QStringList errors;
    for (auto &p : programs) {
        ASSERT_TRUE(p->waitForFinished(tv::test::kProgramWaitMs));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QString &line : QString::fromUtf8(p->readAllStandardOutput()).split(u'\n')) {
            if (line.startsWith(u"NUMERO "_s)) numbers << line.mid(7).toInt();
            if (line.startsWith(u"ERROR "_s)) errors << line;
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(numbers.size(), 2 * kTakes);
    const QSet<int> distinct(numbers.cbegin(), numbers.cend());
    EXPECT_EQ(distinct.size(), numbers.size()) << "a number was handed out twice";
    for (int n = 57; n < 57 + 2 * kTakes; ++n) EXPECT_TRUE(distinct.contains(n)) << n;
    EXPECT_EQ(counter(), 57 + 2 * kTakes);
}

// The other program of the test above: takes TAKES invoice numbers of "002",
// every other one alone and the rest as the invoice run does (under the
// agency's open month, with the key looked up), and prints each.
TEST(PostingHelper, DISABLED_TakesInvoiceNumbers)
{
    const auto settings = test::HelperSettings();
    if (!settings) GTEST_SKIP() << "run by the test of two programs";
    const db::Database db = db::Database::open(*settings);
    core::WorkContext &c = core::ctx();
    c.AgencyNumber = u"01"_s;
    c.AgencyCorrelativeTable = u"CORRE01"_s;
    c.AgencyMovHeaderTable = u"MOV01A"_s;
    c.AgencyMovLineTable = u"MOV01B"_s;
    c.OpenPeriodKey = db.scalar(u"SELECT MesCon FROM Agencias WHERE NUMERO = '01'"_s).toString().trimmed();
    const int takes = test::HelperValue(u"TAKES"_s).toInt();
    QTextStream out(stdout);
    for (int i = 0; i < takes; ++i) {
        try {
            int n = 0;
            if (i % 2 == 0) {
                n = TakeInvoiceNumber(db, u"002"_s, u"002"_s).numero;
            } else {
                db::Transaction t(db);
                core::HoldOpenMonth(db, c.AgencyNumber, QDate(2005, 3, 5));
                n = TakeInvoiceNumber(db, u"002"_s, u"002"_s).numero;
                if (InvoiceExists(db, u"002"_s, n)) throw db::DbError(u"YA EXISTE"_s);
                t.commit();
            }
            out << "NUMERO " << n << Qt::endl;
        } catch (const db::DbError &e) {
            out << "ERROR " << e.message() << ' ' << e.detail() << Qt::endl;
        }
    }
}
