// A write that waits for another workstation says so: past half a second a
// busy cursor and a status line in the clerk's window, both gone once the
// write ends.
#include "core/counters.h"
#include "core/dberrorbox.h"
#include "core/documentholds.h"
#include "core/openmonth.h"
#include "core/waitsign.h"
#include "platform/db/dialect.h"
#include "platform/db/waits.h"
#include "platform/ui/forms.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"
#include "tests/support/worktest.h"

#include <QApplication>
#include <QLineEdit>
#include <QThread>
#include <QVBoxLayout>
#include <atomic>
#include <functional>
#include <thread>

using namespace tv;
using namespace Qt::StringLiterals;

namespace {
class WaitSign : public test::WorkTest {
protected:
    void SetUp() override
    {
        WorkTest::SetUp();
        addAgency(u"01"_s, u"CENTRAL"_s);
    }
};

// Waits, on a thread that is not the user's, until `done` holds.
template <class F>
bool waitHere(F done)
{
    for (int waited = 0; waited < test::kWaitMs; waited += 5) {
        if (done()) return true;
        QThread::msleep(5);
    }
    return done();
}

// Binds and runs `q`, a statement on the hold of the clerk's document (MOV01A, 001 7).
db::Query &onHold(db::Query &&q)
{
    return q.bindCode(u":a"_s, u"MOV01A"_s).bindCode(u":t"_s, u"001"_s).bind(u":n"_s, 7).exec();
}
const QString kHold = u" DOCUMENTOS_EN_USO WHERE TABLA = :a AND TRANSACCION = :t AND NUMERO = :n"_s;
// Keeps the titles `window` takes.
class TitleChanges : public QObject {
public:
    TitleChanges(QWidget *window, QStringList *titles) : window_(window), titles_(titles)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == window_ && e->type() == QEvent::WindowTitleChange) *titles_ << window_->windowTitle();
        return false;
    }

private:
    QWidget *window_;
    QStringList *titles_;
};
const QString kWriteCounterRow = u"UPDATE CORRELATIVOS SET DESCRIPCION = DESCRIPCION WHERE TIPO = 'CL'"_s;
}  // namespace

// What the clerk's write waits for, in another workstation's open
// transaction: on SQLite any write keeps hers waiting, on PostgreSQL the
// lock or row her write takes.
TEST_F(WaitSign, AWriteThatWaitsForAnotherWorkstationSaysSoUntilItEnds)
{
    ui::Form w(u"frmEspera"_s);
    w.setWindowTitle(u"Espera"_s);
    auto *lay = new QVBoxLayout(&w);
    lay->addWidget(new QLineEdit(&w));
    w.show();
    w.activateWindow();
    ASSERT_TRUE(test::waitActive(&w));
    // The titles the clerk's window takes: under X the window's title is
    // what shows while the window waits unpainted.
    QStringList titles;
    TitleChanges seen(&w, &titles);

    qlonglong toma = 0;
    struct Case {
        const char *what;
        std::function<void(const db::Database &)> hold;  // the other workstation's, in its transaction
        std::function<bool()> write;                     // the clerk's: true when it went through
    };
    const Case cases[] = {
        {"a batch tool's slice holds the documents of the table",
         [](const db::Database &o) {
             core::LiveHolds(o, u"MOV01A"_s, {{u"001"_s, 1, 100}});
         },
         [&] { return (toma = core::TryHoldDocument(db, u"MOV01A"_s, u"001"_s, 7)) != 0; }},
        {"another workstation's transaction holds the row of her document's hold",
         [](const db::Database &o) {
             onHold(db::Query(o, u"UPDATE"_s + QString(kHold).replace(u" WHERE"_s, u" SET FECHA = FECHA WHERE"_s)));
         },
         [&] {
             db::Transaction t(db);
             const bool unbroken = core::HoldUnbroken(db, u"MOV01A"_s, u"001"_s, 7, toma);
             t.commit();
             return unbroken;
         }},
        {"a month close holds the agency's month",
         [](const db::Database &o) {
             db::Query(o, u"UPDATE Agencias SET MesCon = MesCon WHERE NUMERO = :n"_s).bindCode(u":n"_s, u"01"_s).exec();
         },
         [&] {
             db::Transaction t(db);
             core::HoldOpenMonth(db, u"01"_s);
             t.commit();
             return true;
         }},
        {"a close holds the numbering of the receivables' documents",
         [](const db::Database &o) { db::lockForNumbering(o, u"CXC_ENC"_s); },
         [&] {
             db::Transaction t(db);
             db::lockForNumbering(db, u"CXC_ENC"_s);
             t.commit();
             return true;
         }},
        {"another save drew a number from the counter and has not ended",
         [](const db::Database &o) { EXPECT_GT(core::kavCorrelativos(o, u"TRA"_s), 0); },
         [&] {
             db::Transaction t(db);
             const int taken = core::kavCorrelativos(db, u"TRA"_s);
             t.commit();
             return taken > 1;
         }},
        {"another workstation's transaction wrote the row her write changes",
         [](const db::Database &o) { db::Query(o, kWriteCounterRow).exec(); },
         [&] {
             db::Transaction t(db);
             db::Query(db, kWriteCounterRow).exec();
             t.commit();
             return true;
         }},
    };
    const db::ConnectionSettings settings = db.settings();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The other workstation holds it until it sees the sign.
        std::atomic<bool> holding{false}, sawSign{false};
        std::thread other([&] {
            db::Database o = db::Database::open(settings);
            db::Transaction t(o);
            c.hold(o);
            holding = true;
            sawSign = waitHere([] { return core::WritesWaiting(); });
            t.commit();
        });
        ASSERT_TRUE(test::waitFor([&] { return holding.load(); }));
        bool wentThrough = false;
        const bool ran = core::RunShowingDbError(&w, u"NO SE PUDO GUARDAR"_s, [&] { wentThrough = c.write(); });
        other.join();
        EXPECT_TRUE(ran && wentThrough);
        EXPECT_TRUE(sawSign) << "the sign showed while the write waited";
        EXPECT_EQ(core::LastWaitWindow(), &w) << "in the clerk's window";
        EXPECT_FALSE(core::WritesWaiting());
        EXPECT_EQ(core::WaitingLine(), nullptr) << "the line went with the wait";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "so did the busy cursor";
        // Said so meanwhile, and its own title again after: each wait of
        // her write's statements shows and goes (a loaded machine has made
        // one of them wait twice).
        QStringList pairs;
        for (qsizetype i = 0; i < titles.size() / 2; ++i)
            pairs << u"Espera - ESPERANDO A OTRA ESTACION..."_s << u"Espera"_s;
        EXPECT_TRUE(!titles.isEmpty() && titles == pairs)
            << "its title said so meanwhile: " << titles.join(u" | "_s).toStdString();
        titles.clear();
    }
    // A frameless window over the clerk's (a line dialog over its grid) has
    // no title bar: the wait shows in the title of the window it is over.
    {
        QWidget over(&w, Qt::Window | Qt::FramelessWindowHint);
        over.show();
        over.activateWindow();
        ASSERT_TRUE(test::waitFor([&] { return QApplication::activeWindow() == &over; }));
        {
            const db::KnownWait waiting;
            EXPECT_EQ(w.windowTitle(), u"Espera - ESPERANDO A OTRA ESTACION..."_s);
            EXPECT_EQ(core::WaitingLine()->window(), &over);
        }
        EXPECT_EQ(w.windowTitle(), u"Espera"_s);
        titles.clear();
    }
    {
        // One without a parent, over the window it keeps disabled.
        QWidget over(nullptr, Qt::Window | Qt::FramelessWindowHint);
        over.setGeometry(w.geometry().adjusted(10, 10, -10, -10));
        w.setEnabled(false);
        over.show();
        over.activateWindow();
        ASSERT_TRUE(test::waitFor([&] { return QApplication::activeWindow() == &over; }));
        {
            const db::KnownWait waiting;
            EXPECT_EQ(w.windowTitle(), u"Espera - ESPERANDO A OTRA ESTACION..."_s);
        }
        EXPECT_EQ(w.windowTitle(), u"Espera"_s);
        w.setEnabled(true);
        titles.clear();
    }
    db::Query held = onHold(db::Query(db, u"SELECT SESION FROM"_s + kHold));
    EXPECT_TRUE(held.next()) << "the hold was taken";
    held.raw().finish();

    // A write that does not wait shows nothing, nor one whose row is not there.
    EXPECT_TRUE(core::RunShowingDbError(&w, u"NO SE PUDO GUARDAR"_s, [&] {
        db::Transaction t(db);
        EXPECT_TRUE(core::HoldUnbroken(db, u"MOV01A"_s, u"001"_s, 7, toma));
        EXPECT_FALSE(core::HoldUnbroken(db, u"MOV01A"_s, u"001"_s, 7, toma + 2)) << "a hold that is not hers";
        core::HoldOpenMonth(db, u"01"_s);
        t.commit();
    }));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// On a server a statement that is only slow, waiting for no other
// workstation, shows nothing.
TEST_F(WaitSign, ASlowStatementThatWaitsForNoOneShowsNothing)
{
    if (db.isSQLite()) GTEST_SKIP() << "an embedded database only waits for another program's lock";
    ui::Form w(u"frmEspera"_s);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(test::waitActive(&w));
    std::atomic<bool> running{true}, shown{false};
    std::thread watch([&] {
        while (running)
            if (core::WritesWaiting()) shown = true;
            else QThread::msleep(2);
    });
    EXPECT_TRUE(core::RunShowingDbError(&w, u"NO SE PUDO GUARDAR"_s, [&] {
        db::Transaction t(db);
        db.exec(u"SELECT pg_sleep(1.2)"_s);
        t.commit();
    }));
    running = false;
    watch.join();
    EXPECT_FALSE(shown);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
