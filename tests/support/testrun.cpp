// Test entry: an offscreen QApplication, then GoogleTest. Every case starts
// from the program's state as a fresh run has it, whatever ran before it in
// this process: no window, an empty work context and window registry, no
// settings folder, the real clock and no recorded message boxes. A shown
// report is laid out whole before its preview shows, however slow the
// machine: a test reads a report as its clerk reads it once it is done (the
// tests of page 1 arriving first set a pace of their own).
#include "tests/support/testrun.h"

#include "core/reportenv.h"
#include "core/waitsign.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/db/sessions.h"
#include "platform/reports/report.h"
#include "platform/ui/language.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>
#include <limits>

namespace {
void freshProgramState()
{
    // Windows first: some still reach the work context while they close.
    QList<QPointer<QWidget>> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) windows << w;
    for (const QPointer<QWidget> &w : windows)
        if (w) w->hide();
    for (const QPointer<QWidget> &w : windows)
        if (w && !w->parentWidget()) delete w.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    tv::core::ForgetRegistrations();
    tv::core::ResetDataEnvironment();
    tv::core::resetContext();
    tv::ui::Messages::stopRecording();
    tv::Clock::freeze({});
    qunsetenv("TRALVIO_HOME");
    tv::reports::layoutPace() = {std::numeric_limits<int>::max(), 40};
}

class FreshState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { freshProgramState(); }
    void OnTestEnd(const ::testing::TestInfo &) override { freshProgramState(); }
};
}  // namespace

int tv::test::RunTests(int argc, char **argv, const char *platform)
{
    tv::Clock::readTimeZoneOnce();
    qputenv("QT_QPA_PLATFORM", platform);
    QApplication app(argc, argv);
    tv::ui::InstallSpanishLocale();  // as the program does, whatever LANG says
    tv::core::ShowWhenWritesWait();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshState);
    // Every SQLite connection is held to the open-read rule (database.h): a
    // BEGIN, or a write outside a transaction, beside a read of its own that
    // is still open fails the test that ran it. TRALVIO_OPEN_READ_CHECK=0
    // leaves it off.
    if (qEnvironmentVariable("TRALVIO_OPEN_READ_CHECK") != QLatin1String("0"))
        tv::db::SetOpenReadCheck([](const QString &account) { ADD_FAILURE() << account.toStdString(); });
    return RUN_ALL_TESTS();
}
