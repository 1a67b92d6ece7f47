// The receivable balance rebuild: balances of movement headers and receivable
// documents from the applications, the progress bar, the transaction, and the
// repair of headers without amount.
#include "closing/maintenance/actuclie.h"
#include "closing/maintenance/actuclie_window.h"
#include "closing/maintenance/slicedrun.h"
#include "core/agencychoice.h"
#include "core/documentholds.h"
#include "core/schema/agency.h"
#include "tests/support/reportwindows.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <thread>

using namespace tv;
using namespace Qt::StringLiterals;
using core::ctx;

namespace {

// Exercises the rebuild on a test database. Helpers insert movement headers, receivable documents
// and applications whose stored balances often disagree with the applications, so a row the
// rebuild skips shows up. Tests then start the work from the window's button, by a direct call or
// from a second connection, and read ABONO and SALDO back as a pair. The last tests turn to
// headers without an amount, which a separate call on the same window fills from their lines.
// SetUp must run first, because every helper writes to the tables of agency 01.
class ActuClie : public test::ReportWindowTest {
protected:
    void SetUp() override
    {
        // The base set-up comes before the rest because the next calls need db. The agency row
        // must exist before LoadAgency reads it, and open() finds the form by its registered name.
        ReportWindowTest::SetUp();
        addAgency(u"01"_s, u"CENTRAL"_s);
        core::LoadAgency(ctx(), db, u"01"_s);
        closing::RegisterMaintenanceWindows();
    }
    // The tests use contcred 1 for cash and 2 for credit. MOVID is built as type, dash and number,
    // so header(10, ...) is stored as 002-10, and lines in MOV01B carry the same key.
    void header(int numero, int contcred, const char *valor, const char *abono = "0", const char *saldo = "0",
                const char *tran = "002")
    {
        db.prepare(u"INSERT INTO MOV01A(TRANSACCION, NUMERO, MOVID, CLIENTE, CONTCRED, VALOR, ABONO, SALDO) "
                   "VALUES(?, ?, ?, 'c01', ?, ?, ?, ?)"_s)
            .add(QString::fromLatin1(tran))
            .add(numero)
            .add(QString(QString::fromLatin1(tran) + u'-' + QString::number(numero)))
            .add(contcred)
            .add(QString::fromLatin1(valor).toDouble())
            .add(QString::fromLatin1(abono).toDouble())
            .add(QString::fromLatin1(saldo).toDouble())
            .exec();
    }
    // The tests pass tipo C for charges (ND) and A for receipts (RC). Balances default to 0, so a
    // document that gets none starts with neither a paid nor an open amount.
    void document(const char *tran, int numero, const char *tipo, int valor, int abono = 0, int saldo = 0)
    {
        db.prepare(u"INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, TIPO, VALOR, ABONO, SALDO) "
                   "VALUES(?, ?, ?, 'c01', ?, ?, ?, ?)"_s)
            .add(QString(QString::fromLatin1(tran) + u'-' + QString::number(numero)))
            .add(QString::fromLatin1(tran))
            .add(numero)
            .add(QString::fromLatin1(tipo))
            .add(valor)
            .add(abono)
            .add(saldo)
            .exec();
    }
    // An application of the paying document to the paid one, with the
    // movement header the paid charge came from (none when origin is 0).
    void apply(const char *tran, int numero, const char *paidTran, int paid, int origin, int valor)
    {
        // With origin 0 both origin columns are bound as typed nulls instead of 002 and 0, so the
        // application names no movement header at all.
        db.prepare(u"INSERT INTO CXC_DET(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, CXC_TRANSACCION_ABO, NUMERO_ABO, "
                   "ORIGEN_TRANSACCION, ORIGEN_NUMERO, VALOR) VALUES(?, ?, ?, 'c01', ?, ?, ?, ?, ?)"_s)
            .add(QString(QString::fromLatin1(tran) + u'-' + QString::number(numero)))
            .add(QString::fromLatin1(tran))
            .add(numero)
            .add(QString::fromLatin1(paidTran))
            .add(paid)
            .add(origin ? QVariant(u"002"_s) : QVariant(QMetaType(QMetaType::QString)))
            .add(origin ? QVariant(origin) : QVariant(QMetaType(QMetaType::Int)))
            .add(valor)
            .exec();
    }
    std::pair<Money, Money> balance(const QString &table, const QString &key, const QString &tran, int numero)
    {
        // Table and key column are joined into the text because identifiers cannot be bound as
        // parameters; the values compared are bound.
        db::Query q =
            db.prepare(u"SELECT ABONO, SALDO FROM "_s + table + u" WHERE "_s + key + u" = ? AND NUMERO = ?"_s);
        q.add(tran).add(numero).exec();
        // EXPECT rather than ASSERT, as a fatal assertion cannot be used in a function that
        // returns a value. The table and number in the message tell which lookup found no row.
        EXPECT_TRUE(q.next()) << table.toStdString() << ' ' << numero;
        return {q.money(u"ABONO"_s), q.money(u"SALDO"_s)};
    }
    // The type matters as much as the number: one test stores number 10 under both 002 and 003.
    std::pair<Money, Money> movBalance(int numero, const QString &tran = u"002"_s)
    {
        return balance(u"MOV01A"_s, u"TRANSACCION"_s, tran, numero);
    }
    std::pair<Money, Money> docBalance(const char *tran, int numero)
    {
        return balance(u"CXC_ENC"_s, u"CXC_TRANSACCION"_s, QString::fromLatin1(tran), numero);
    }
    // Same order as balance() returns: paid first, open second. m(300, 700) means 300 paid and 700
    // still open.
    static std::pair<Money, Money> m(int abono, int saldo) { return {Money(abono), Money(saldo)}; }
    closing::frmActuClie &open() { return test::openRegistered<closing::frmActuClie>("frmActuClie"); }
};

// CXC_DET stays empty here, so the stored balances have nothing to support them and must all be
// replaced.
TEST_F(ActuClie, WithoutApplicationsEveryCreditIsOpenInFullAndTheBarWaitsAtTheTopForTheMessage)
{
    header(10, 2, "1000", "300", "700");
    header(11, 1, "250", "10", "240");  // a cash invoice changed by hand
    document("ND", 1, "C", 400, 100, 300);
    document("RC", 1, "A", 500, 500, 0);
    auto &w = open();
    EXPECT_EQ(w.windowTitle(), u"Actualizacion de Saldos de Clientes"_s);
    EXPECT_EQ(w.cActuFact->text(), u"Actualizar Saldos de Cliente"_s);
    QList<std::pair<int, qsizetype>> seen;  // the bar's values, with the messages shown by then
    // Connected before the click, so no step is missed. Each entry pairs the bar's value with the
    // number of messages already shown, which fixes the order of the two.
    QObject::connect(w.pbActua, &QProgressBar::valueChanged, [&](int v) {
        seen.append({v, ui::Messages::shown().size()});
    });
    w.cActuFact->click();
    // The pair 100, 0 followed by 0, 1 proves that the bar is still full when the message appears
    // and is reset only afterwards. The starting 0 is not in the list because valueChanged fires
    // only on a change.
    EXPECT_EQ(seen, (QList<std::pair<int, qsizetype>>{{20, 0}, {40, 0}, {60, 0}, {80, 0}, {100, 0}, {0, 1}}));
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    const ui::Message msg = ui::Messages::shown().first();
    EXPECT_EQ(msg.text, u"Actualizacion finalizada"_s);
    EXPECT_EQ(msg.title, u"Actualizacion"_s);
    EXPECT_EQ(msg.icon, ui::Icon::Information);
    EXPECT_TRUE(w.cActuFact->isEnabled());

    // The stored 300 paid has no application behind it, so the whole 1000 is open again.
    EXPECT_EQ(movBalance(10), m(0, 1000));
    // Cash goes the other way: the stored 10 and 240 become 250 paid and nothing open, whatever
    // the applications say.
    EXPECT_EQ(movBalance(11), m(250, 0));
    EXPECT_EQ(docBalance("ND", 1), m(0, 400));
    // A receipt's ABONO is the part of it already applied. With no application the full 500 is
    // still to be applied.
    EXPECT_EQ(docBalance("RC", 1), m(0, 500));
}

// One application counts up to three times: on the charge paid, on the receipt paying it and on
// the credit header the charge came from. The rows below leave out or exceed each of these in
// turn.
TEST_F(ActuClie, ApplicationsCreditThePaidThePayingAndTheOriginCreditHeader)
{
    header(10, 2, "1000", "0", "1000");
    header(11, 2, "150");
    header(12, 1, "80");  // cash: stays paid in full even when named as origin
    header(13, 2, "90", "90", "0");
    // Shares number 10 with the first header, so a rebuild that matched origins by number alone
    // would credit it 300 by mistake.
    header(10, 2, "75", "0", "75", "003");  // another type with the same number
    document("ND", 1, "C", 1000);
    document("ND", 2, "C", 150);
    document("ND", 3, "C", 80);
    document("ND", 4, "C", 60);
    document("RC", 1, "A", 500);
    document("RC", 2, "A", 120);
    apply("RC", 1, "ND", 1, 10, 300);
    // The charge and its origin hold only 150. The header's open amount stops at 0 while the
    // document's goes to 150 - 200 = -50, so the two tables follow different rules.
    apply("RC", 1, "ND", 2, 11, 200);  // more than charge and origin hold
    apply("RC", 2, "ND", 3, 12, 80);
    apply("RC", 2, "ND", 4, 0, 25);   // no origin: only the two documents
    // The receipt still counts these 5, giving 80 + 25 + 5 = 110 applied and 120 - 110 = 10 left,
    // although there is no charge or header to credit.
    apply("RC", 2, "ND", 99, 99, 5);  // neither the paid document nor the origin is here

    struct Expected {
        const char *why;
        std::pair<Money, Money> got;
        std::pair<Money, Money> want;
    };
    // The second run starts from the balances written by the first and must give the same figures.
    // A rebuild that added to the stored values instead of replacing them would pass once and fail
    // here.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run ? "second run" : "first run");
        if (run == 0) {
            auto &w = open();
            w.cActuFact->click();
            EXPECT_EQ(ui::Messages::texts(), QStringList{u"Actualizacion finalizada"_s});
        } else {
            // The direct call skips the window, so the same table name the context holds for the
            // agency is passed in.
            closing::RebuildReceivableBalances(db, ctx().AgencyMovHeaderTable);
        }
        // Built inside the loop because the balances are read while the array is filled; outside
        // it, the second pass would compare the first run's values again.
        const Expected cases[] = {
            {"credit header paid in part", movBalance(10), m(300, 700)},
            {"credit header over-applied stops at 0", movBalance(11), m(200, 0)},
            {"cash header named as origin", movBalance(12), m(80, 0)},
            {"credit header without applications", movBalance(13), m(0, 90)},
            {"same number of another type untouched by the applications", movBalance(10, u"003"_s), m(0, 75)},
            {"charge paid in part", docBalance("ND", 1), m(300, 700)},
            {"charge over-applied goes negative", docBalance("ND", 2), m(200, -50)},
            {"charge paid in full", docBalance("ND", 3), m(80, 0)},
            {"charge paid without origin", docBalance("ND", 4), m(25, 35)},
            {"receipt applied to two charges", docBalance("RC", 1), m(500, 0)},
            {"receipt still to apply in part, a missing paid document counting", docBalance("RC", 2), m(110, 10)},
        };
        for (const Expected &c : cases) EXPECT_EQ(c.got, c.want) << c.why;
    }
}

// The stored balances differ from what a completed rebuild would write, for example 300 and 700
// against 0 and 1000 for header 10. Any update that survived the failure would therefore be seen.
TEST_F(ActuClie, AFailureLeavesEveryBalanceAsItWas)
{
    header(10, 2, "1000", "300", "700");
    header(11, 1, "250", "10", "240");
    document("ND", 1, "C", 400, 100, 300);
    db.exec(u"DROP TABLE CXC_DET"_s);  // the applications cannot be read
    auto &w = open();
    w.cActuFact->click();
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown().first().title, u"ERROR"_s);
    EXPECT_EQ(movBalance(10), m(300, 700));
    EXPECT_EQ(movBalance(11), m(10, 240));
    EXPECT_EQ(docBalance("ND", 1), m(100, 300));
    // The bar must return to 0 and the button be usable again after an error too, so that the user
    // can retry.
    EXPECT_EQ(w.pbActua->value(), 0);
    EXPECT_TRUE(w.cActuFact->isEnabled());
}

// The payment is left half done in an open transaction while a rebuild starts on another
// connection. The rebuild must wait, then see the whole payment, and neither side may end in a
// deadlock error.
TEST_F(ActuClie, APaymentAppliedMeanwhileAtAnotherWorkstationIsCountedOnceAndNeitherFails)
{
    header(10, 2, "1000", "0", "1000");
    document("ND", 1, "C", 400, 0, 400);
    document("RC", 1, "A", 500, 0, 500);
    // The payment as it is applied: both documents, the application, then the
    // invoice it came from; the rebuild starts between them.
    QString failure, mine;
    std::atomic<bool> done{false};
    // Declared outside the try block so that the join after it can still reach the thread.
    std::thread other;
    try {
        db::Transaction tx(db);
        // Updating the two documents first leaves their rows locked until the commit, as a real
        // payment would.
        db.exec(u"UPDATE CXC_ENC SET ABONO = ABONO + 100, SALDO = SALDO - 100 WHERE CXC_TRANSACCION IN ('ND', 'RC')"_s);
        apply("RC", 1, "ND", 1, 10, 100);
        other = std::thread([&] {
            try {
                // The thread needs a connection of its own: on the shared one it would be part of
                // the payment's transaction and would have nothing to wait for.
                db::Database conn = db::Database::open(tdb->settings());
                closing::RebuildReceivableBalances(conn, u"MOV01A"_s);
                done = true;
                conn.close();
            } catch (const db::DbError &e) {
                // Kept as text because an exception must not leave a thread function. It is read
                // only after the join, so it needs no lock, unlike done, which is read while the
                // thread runs.
                failure = e.message() + u' ' + e.detail();
            }
        });
        // Gives the rebuild time to start and reach its wait; without the pause, done could be
        // false merely because the thread had not begun.
        QTest::qWait(300);
        EXPECT_FALSE(done.load());  // the rebuild waits for the payment
        // The invoice comes last on purpose. Had the waiting rebuild already locked the headers,
        // this update would wait for it in turn and the database would end one of the two with an
        // error.
        db.exec(u"UPDATE MOV01A SET ABONO = ABONO + 100, SALDO = SALDO - 100 WHERE NUMERO = 10"_s);
        // The commit has to come before the join, since the rebuild finishes only once the
        // payment's locks are released.
        tx.commit();
    } catch (const db::DbError &e) {
        mine = e.message() + u' ' + e.detail();
    }
    other.join();
    EXPECT_TRUE(mine.isEmpty()) << mine.toStdString();
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    // The payment wrote 100 itself and the rebuild finds the same 100 in CXC_DET. Adding one to
    // the other would give 200 and 800.
    EXPECT_EQ(movBalance(10), m(100, 900));
    EXPECT_EQ(docBalance("ND", 1), m(100, 300));
    EXPECT_EQ(docBalance("RC", 1), m(100, 400));
}

// Headers 20 and 21 have no amount, one as 0 and the other as NULL, and both must be picked up.
// Header 22 has one and must be left alone.
TEST_F(ActuClie, HeadersWithoutAmountTakeTheirLinesSums)
{
    header(20, 2, "0");
    header(21, 2, "0");  // voided: no lines
    header(22, 2, "50");
    db.exec(u"UPDATE MOV01A SET VALOR = NULL WHERE NUMERO = 21"_s);
    const auto line = [&](int numero, const char *valor, const char *iva, const char *total) {
        db.prepare(u"INSERT INTO MOV01B(MOVID, TRANSACCION, NUMERO, CODIGO, VALOR, IVA, TOTAL) "
                   "VALUES(?, '002', ?, 'A1', ?, ?, ?)"_s)
            .add(QString(u"002-"_s + QString::number(numero)))
            .add(numero)
            .add(QString::fromLatin1(valor).toDouble())
            .add(QString::fromLatin1(iva).toDouble())
            .add(QString::fromLatin1(total).toDouble())
            .exec();
    };
    line(20, "112", "12", "100");
    line(20, "56", "6", "50");
    // These lines disagree with the 50 in header 22, so a recompute that touched headers with an
    // amount would show 999 there.
    line(22, "999", "99", "900");
    auto &w = open();
    QList<int> values;
    QObject::connect(w.pbActua, &QProgressBar::valueChanged, [&](int v) { values << v; });
    // With slices of one header the bar moves once for each of the two headers found, which makes
    // its steps countable. The 0 after the call ends the forced size before anything else runs.
    closing::SetSlicesForTests(1);
    w.RecomputeHeaderAmounts();
    closing::SetSlicesForTests(0);
    EXPECT_EQ(ui::Messages::texts(), QStringList{u"Actualizacion finalizada"_s});
    EXPECT_EQ(values, (QList<int>{1, 2, 0}));  // a slice of one header at a time
    const auto amounts = [&](int numero) {
        db::Query q = db.prepare(u"SELECT IVA, TOTAL, VALOR FROM MOV01A WHERE NUMERO = ?"_s);
        q.add(numero).exec();
        EXPECT_TRUE(q.next());
        return QList<Money>{q.money(u"IVA"_s), q.money(u"TOTAL"_s), q.money(u"VALOR"_s)};
    };
    // IVA is 12 + 6 = 18, TOTAL 100 + 50 = 150 and VALOR 112 + 56 = 168, each summed from its own
    // column of the two lines.
    EXPECT_EQ(amounts(20), (QList<Money>{Money(18), Money(150), Money(168)}));
    // Without lines the sums come to 0, not to an error or a skipped header.
    EXPECT_EQ(amounts(21), (QList<Money>{Money(0), Money(0), Money(0)}));
    EXPECT_EQ(amounts(22), (QList<Money>{Money(0), Money(0), Money(50)}));

    // Only the voided header is left without amount; without it nothing is found.
    db.exec(u"DELETE FROM MOV01A WHERE NUMERO = 21"_s);
    // Clears the first run's message, so that the count of one below belongs to the second run
    // alone.
    ui::Messages::clear();
    w.RecomputeHeaderAmounts();
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown().first().text, u"No hay registros para actualizar"_s);
    EXPECT_EQ(ui::Messages::shown().first().title, u"Informacion"_s);
    EXPECT_EQ(amounts(20), (QList<Money>{Money(18), Money(150), Money(168)}));
}

// A header another workstation has open is its window's to write: the
// recompute passes over it, says so, and takes it on a later run, once it is
// let go, which then says the work is finished.
TEST_F(ActuClie, AHeaderAWorkstationHasOpenIsLeftToIt)
{
    header(20, 2, "0");
    header(22, 2, "0");
    for (const int numero : {20, 22})
        db.prepare(u"INSERT INTO MOV01B(MOVID, TRANSACCION, NUMERO, CODIGO, VALOR, IVA, TOTAL) "
                   "VALUES(?, '002', ?, 'A1', 112, 12, 100)"_s)
            .add(QString(u"002-"_s + QString::number(numero)))
            .add(numero)
            .exec();
    // The hold is taken on a second connection, which stands for the other workstation.
    db::Database other = db::Database::open(tdb->settings());
    // The returned value identifies this hold and has to be given back to ReleaseDocument.
    const qlonglong hold = core::HoldDocument(other, u"MOV01A"_s, u"002"_s, 22);
    const auto valor = [&](int numero) {
        return Money::fromVariant(db.scalar(u"SELECT VALOR FROM MOV01A WHERE NUMERO = "_s + QString::number(numero)));
    };
    auto &w = open();
    w.RecomputeHeaderAmounts();
    // Only one message comes up: the notice naming 002-22 takes the place of the finished text, it
    // does not follow it.
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown().first().text, u"1 DOCUMENTO QUEDO SIN ACTUALIZAR POR ESTAR ABIERTO EN OTRA "
                                                  "ESTACION: 002-22. EJECUTE EL PROCESO NUEVAMENTE MAS TARDE PARA "
                                                  "ACTUALIZARLO"_s);
    EXPECT_EQ(ui::Messages::shown().first().title, u"Actualizacion"_s);
    EXPECT_EQ(w.pbActua->value(), 0);
    // The held header does not stop the run; header 20 still receives its line's 112.
    EXPECT_EQ(valor(20), Money(112));
    EXPECT_TRUE(valor(22).isZero());
    core::ReleaseDocument(other, u"MOV01A"_s, u"002"_s, 22, hold);
    ui::Messages::clear();
    // Header 20 now has an amount, so the second run has only header 22 left to fill.
    w.RecomputeHeaderAmounts();
    EXPECT_EQ(ui::Messages::texts(), QStringList{u"Actualizacion finalizada"_s});
    EXPECT_EQ(valor(22), Money(112));
}

// The pair gives the menu item to trigger and the form expected to open.
TEST_F(ActuClie, TheHiddenCurrentAccountItemOpensIt) { test::ExpectMenuOpens({{"mnClMov(3)", "frmActuClie"}}); }

}  // namespace
