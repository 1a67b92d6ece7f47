#pragma once
// Helpers of report window tests: the printed text lines of a report, a
// registered window opened and active, and the menu round trip of report
// items.
#include "core/mainmenu.h"
#include "core/reportenv.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/reports/report.h"
#include "platform/ui/messages.h"
#include "search/frmbusquedas.h"
#include "tests/support/widgets.h"
#include "tests/support/worktest.h"

#include <QApplication>
#include <QProcess>

#include <QTest>
#include <gtest/gtest.h>
#include <utility>

namespace tv::test {

/// A work context on a fresh database with the data environment reset, the
/// session user "ana", the core and search windows registered; every window
/// is closed and every registration forgotten afterwards.
class ReportWindowTest : public WorkTest {
protected:
    void SetUp() override
    {
        WorkTest::SetUp();
        core::ResetDataEnvironment();
        core::ctx().SessionUserCode = QStringLiteral("ana");
        core::ctx().CorporateName = QStringLiteral("DISTRIBUIDORA TRALVIO");
        core::RegisterCoreWindows();
        search::RegisterSearchWindows();
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets()) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::ForgetRegistrations();
        core::ResetDataEnvironment();
        WorkTest::TearDown();
    }
    void exec(const char *sql) { db.exec(QString::fromUtf8(sql)); }
};

/// The text lines of every page of `r` (or of page `page` only, from 0).
inline QStringList printedLines(const reports::Report *r, int page = -1)
{
    QStringList out;
    if (!r || !r->output()) return out;
    const auto doc = r->output()->document();
    for (int i = 0; i < int(doc.pages.size()); ++i)
        if (page < 0 || page == i) out << doc.pages[size_t(i)].textLines();
    return out;
}

/// The registered window `name`, shown and active, with no message recorded yet.
template <class W>
W &openRegistered(const char *name)
{
    auto *w = core::Window<W>(QString::fromLatin1(name));
    w->show();
    w->activateWindow();
    EXPECT_TRUE(tv::test::waitActive(w));
    ui::Messages::clear();
    return *w;
}

/// Closes the preview of `r` (the report unloads and is deleted).
inline void closeReport(reports::Report *r)
{
    r->preview()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// The text of the report's pages saved as the PDF `path`, read back by
/// pdftotext in its layout mode.
inline QString pdfText(reports::Report *r, const QString &path)
{
    EXPECT_TRUE(r->preview()->savePdf(path));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(tv::test::kProgramWaitMs));
    return QString::fromUtf8(p.readAllStandardOutput());
}

/// Each menu entry shows its window and hides the menu; closing the window
/// shows the menu again. The session user is made a privileged one.
inline void ExpectMenuOpens(const QList<std::pair<const char *, const char *>> &entries)
{
    core::ctx().SessionUserCode = QStringLiteral("zumbek");  // every menu item enabled
    core::frmMenu &menu = core::MainMenuWindow();
    core::ShowMainMenu();
    for (const auto &[entry, window] : entries) {
        menu.runEntry(QString::fromLatin1(entry));
        QWidget *w = core::RegisteredWindow(QString::fromLatin1(window));
        ASSERT_TRUE(w) << entry;
        EXPECT_TRUE(w->isVisible()) << entry;
        EXPECT_FALSE(menu.isVisible()) << entry;
        w->close();
        EXPECT_TRUE(menu.isVisible()) << entry;
    }
    // The menu takes the activation back once the closed window has gone;
    // let that happen before the test shows a window of its own.
    QCoreApplication::processEvents();
}

}  // namespace tv::test
