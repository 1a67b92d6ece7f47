// A write that waits for another workstation says so: past half a second a
// busy cursor and a status line in the clerk's window, both gone once the
// write ends.
#include "core/dberrorbox.h"
#include "core/waitsign.h"
#include "platform/ui/forms.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QLineEdit>
#include <QThread>
#include <QVBoxLayout>
#include <atomic>
#include <thread>

using namespace tv;
using namespace Qt::StringLiterals;

namespace {
class WaitSign : public test::DbTest {};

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
}  // namespace

TEST_F(WaitSign, AWriteThatWaitsForAnotherWorkstationSaysSoUntilItEnds)
{
    if (!db.isSQLite()) GTEST_SKIP() << "the server's lock waits show no sign yet";
    db.exec(u"CREATE TABLE ESPERA (N INTEGER)"_s);
    ui::Form w(u"frmEspera"_s);
    auto *lay = new QVBoxLayout(&w);
    lay->addWidget(new QLineEdit(&w));
    w.show();
    w.activateWindow();
    ASSERT_TRUE(test::waitActive(&w));

    // Another workstation holds the write lock until it sees the sign.
    std::atomic<bool> holding{false}, sawSign{false};
    const db::ConnectionSettings settings = db.settings();
    std::thread other([&] {
        db::Database o = db::Database::open(settings);
        o.exec(u"BEGIN IMMEDIATE"_s);
        o.exec(u"INSERT INTO ESPERA VALUES (1)"_s);
        holding = true;
        sawSign = waitHere([] { return core::WritesWaiting(); });
        o.exec(u"COMMIT"_s);
    });
    ASSERT_TRUE(test::waitFor([&] { return holding.load(); }));
    const bool wrote = core::RunShowingDbError(&w, u"NO SE PUDO GUARDAR"_s, [this] {
        db::Transaction t(db);
        db.exec(u"INSERT INTO ESPERA VALUES (2)"_s);
        t.commit();
    });
    other.join();
    EXPECT_TRUE(wrote);
    EXPECT_TRUE(sawSign) << "the sign showed while the write waited";
    EXPECT_EQ(core::LastWaitWindow(), &w) << "in the clerk's window";
    EXPECT_FALSE(core::WritesWaiting());
    EXPECT_EQ(core::WaitingLine(), nullptr) << "the line went with the wait";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "so did the busy cursor";
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM ESPERA"_s).toInt(), 2);

    // A write that does not wait shows nothing.
    EXPECT_TRUE(
        core::RunShowingDbError(&w, u"NO SE PUDO GUARDAR"_s, [this] { db.exec(u"INSERT INTO ESPERA VALUES (3)"_s); }));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
