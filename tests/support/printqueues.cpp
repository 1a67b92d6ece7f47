/*
 * Lets tests print through real CUPS queues and look at the PDF files that come out. A PrintQueues
 * object takes a lock shared with other test processes, notes the highest job id so far, and from
 * then on treats only higher ids as its own; printed() waits for such a job by title and finds its
 * file. PdfFile reads a file by running the poppler command-line tools and picking values out of
 * their text. NoPrinters and RefusingQueue change the printing conditions for as long as they live
 * and undo that in their destructors.
 */
#include "tests/support/printqueues.h"
#include "tests/support/widgets.h"

#include "platform/printing/printer.h"
#include "platform/printing/spooler.h"
#include "platform/settings/inifile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <cerrno>
#include <cups/cups.h>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <unistd.h>

namespace tv::test {

namespace {
// A tool that fails is recorded as a test failure, but the call still returns whatever was
// printed; callers must cope with empty text.
QString tool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(tv::test::kProgramWaitMs) || p.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Holds copies of the job's fields, since the array CUPS returns is freed before spoolerJobs
// returns.
struct CupsJob {
    int id = 0;
    QString queue;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
};

/// Every job the spooler knows, finished ones included.
QList<CupsJob> spoolerJobs(const std::function<bool(const cups_job_t &)> &wanted = {})
{
    cups_job_t *jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    // A negative count skips the loop, so the caller gets an empty list beside the recorded
    // failure.
    if (n < 0) ADD_FAILURE() << "the print spooler does not answer: " << cupsLastErrorString();
    QList<CupsJob> out;
    for (int i = 0; i < n; ++i)
        if (!wanted || wanted(jobs[i])) out.push_back({jobs[i].id, QString::fromUtf8(jobs[i].dest), jobs[i].state});
    cupsFreeJobs(n, jobs);
    return out;
}
}  // namespace

QString PdfFile::text() const { return tool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}); }

int PdfFile::pageCount() const
{
    const auto m = QRegularExpression(QStringLiteral("^Pages: +(\\d+)"), QRegularExpression::MultilineOption)
                       .match(tool(QStringLiteral("pdfinfo"), {file}));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QSizeF PdfFile::pageSizePt(int page) const
{
    const QString n = QString::number(page);
    const QString info = tool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), n, QStringLiteral("-l"), n, file});
    const auto size =
        QRegularExpression(QStringLiteral("Page +%1 size: +([\\d.]+) x ([\\d.]+) pts").arg(n)).match(info);
    if (!size.hasMatch()) return {};
    const QSizeF s(size.captured(1).toDouble(), size.captured(2).toDouble());
    const auto rot = QRegularExpression(QStringLiteral("Page +%1 rot: +(\\d+)").arg(n)).match(info);
    // The reported size is that before rotation. A page of 595 x 842 with rotation 90 or 270 (270
    // % 180 = 90) is returned as 842 x 595; 0 and 180 leave it as it is.
    return rot.hasMatch() && rot.captured(1).toInt() % 180 == 90 ? s.transposed() : s;
}

QStringList PdfFile::fonts() const
{
    QStringList names;
    const QStringList lines = tool(QStringLiteral("pdffonts"), {file}).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 2; i < lines.size(); ++i) {  // after the heading and its rule
        const QString name = lines[i].section(u' ', 0, 0, QString::SectionSkipEmpty);
        // An embedded subset carries a tag before the name: "ABCDEF+Arial" gives "Arial". Without
        // a plus sign indexOf is -1, so mid(0) keeps the whole name.
        names << name.mid(name.indexOf(u'+') + 1);
    }
    return names;
}

double PdfFile::wordWidthPt(const QString &word) const
{
    static const QRegularExpression re(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
    const QString html = tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    // The tool's output is HTML, so the word is escaped before comparing: "A&B" stands there as
    // "A&amp;B". The first match on any page counts, and -1 means the word was not found.
    for (const auto &m : re.globalMatch(html))
        if (m.captured(3) == word.toHtmlEscaped()) return m.captured(2).toDouble() - m.captured(1).toDouble();
    return -1;
}

NoPrinters::NoPrinters()
{
    // saved_ stays unset when the variable did not exist, which lets the destructor remove it
    // again rather than leave it empty.
    if (qEnvironmentVariableIsSet("CUPS_SERVER")) saved_ = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", QDir::temp().filePath(QStringLiteral("tralvio-sin-impresoras.sock")).toLocal8Bit());
    cupsSetServer(nullptr);  // the next request reads the variable again
}

NoPrinters::~NoPrinters()
{
    if (saved_) qputenv("CUPS_SERVER", *saved_);
    else qunsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
}

RefusingQueue::RefusingQueue(const QString &queue) : queue_(queue) { tool(QStringLiteral("cupsreject"), {queue_}); }

RefusingQueue::~RefusingQueue() { tool(QStringLiteral("cupsaccept"), {queue_}); }

int PrintQueues::jobsSent() const
{
    // Finished jobs are counted too, so a job that printed quickly is not missed.
    return int(spoolerJobs([&](const cups_job_t &j) { return j.id > lastJobBefore_; }).size());
}

QString PrintQueues::outputFolder() { return qEnvironmentVariable("TRALVIO_TEST_PRINT_DIR"); }

namespace {
// The spooler and its queues are shared by every test process of a run: a
// test that makes a queue refuse its jobs, or counts the jobs that reached
// the spooler, must not see another's. Tests that print through the queues
// therefore take turns, through a lock file in the run's print folder held
// while any PrintQueues of this process lives.
int queueLockFd = -1;
int queueLockUsers = 0;

void takeQueues()
{
    // Only the first user in this process takes the file lock; nested ones just raise the count. A
    // second open and flock here would wait for the first one for ever.
    if (queueLockUsers++ > 0) return;
    const QByteArray path = QDir(PrintQueues::outputFolder()).filePath(QStringLiteral(".colas.lock")).toLocal8Bit();
    queueLockFd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (queueLockFd >= 0)
        while (::flock(queueLockFd, LOCK_EX) != 0 && errno == EINTR) {
        }
}

void releaseQueues()
{
    // The lock goes with the last user; the descriptor is -1 when the file could not be opened,
    // and then there is nothing to close.
    if (--queueLockUsers > 0 || queueLockFd < 0) return;
    ::close(queueLockFd);  // lets the lock go
    queueLockFd = -1;
}
}  // namespace

PrintQueues::PrintQueues()
{
    if (running()) takeQueues();
    // Remembered for the destructor, so that releaseQueues is matched with the takeQueues above.
    taking_ = running();
    print::Spooler::stopCapture();
    print::ResetPrinter();
    // Qt must see this run's spooler, not the machine's.
    const QStringList installed = print::InstalledPrinters();
    for (const QString &q : {kDefaultQueue, kInvoiceQueue, kTicketQueue})
        if (!installed.contains(q)) ADD_FAILURE() << "queue " << q.toStdString() << " is not installed";
    EXPECT_EQ(print::DefaultPrinterName(), kDefaultQueue);
    // Read after the lock is taken, so jobs of a test that held the queues before fall below the
    // mark.
    for (const CupsJob &j : spoolerJobs()) lastJobBefore_ = std::max(lastJobBefore_, j.id);
}

PrintQueues::~PrintQueues()
{
    print::ResetPrinter();
    if (taking_) releaseQueues();
}

void PrintQueues::namePrinter(const QString &code, const QString &key, const QString &printer)
{
    WriteIniValue(PrinterIniPath(), code, key, printer);
}

std::optional<PrintedJob> PrintQueues::printed(const QString &title)
{
    // Jobs are printed one after the other by the spooler; the PDF exists
    // whole once its job is complete.
    const QDeadlineTimer deadline(kProgramWaitMs);
    std::optional<CupsJob> job;
    for (;;) {
        job.reset();
        const auto mine = spoolerJobs([&](const cups_job_t &j) {
            return j.id > lastJobBefore_ && !taken_.contains(j.id) && QString::fromUtf8(j.title) == title;
        });
        // The lowest id wins, so jobs with the same title come out in the order they were sent:
        // with 12 and 15 waiting, the first call returns 12 and, as taken_ then holds it, the next
        // returns 15.
        for (const CupsJob &j : mine)
            if (!job || j.id < job->id) job = j;
        // The states are ordered: pending, held, processing and stopped come before canceled,
        // while aborted and completed come after it. This test therefore means "ended, well or
        // not".
        if (job && job->state >= IPP_JSTATE_CANCELED) break;
        if (deadline.hasExpired()) {
            ADD_FAILURE() << "the job \"" << title.toStdString() << "\" "
                          << (job ? "did not finish" : "never reached the spooler") << " within "
                          << kProgramWaitMs / 1000 << " s";
            return std::nullopt;
        }
        QThread::msleep(100);
    }
    // Marked before the outcome is checked, so a failed job is not handed to a later call with the
    // same title.
    taken_.insert(job->id);
    if (job->state != IPP_JSTATE_COMPLETED) {
        ADD_FAILURE() << "the job \"" << title.toStdString() << "\" on " << job->queue.toStdString()
                      << " ended without printing (state " << int(job->state) << "); see the spooler's logs in "
                      << QDir(outputFolder()).absoluteFilePath(QStringLiteral("../log")).toStdString();
        return std::nullopt;
    }
    const QDir out(outputFolder());
    // The hyphen after the number keeps job 12 from matching the files of job 120.
    const QStringList files = out.entryList({QStringLiteral("job_%1-*.pdf").arg(job->id)}, QDir::Files);
    if (files.size() != 1) {
        ADD_FAILURE() << "the job \"" << title.toStdString() << "\" left " << files.size() << " files";
        return std::nullopt;
    }
    PrintedJob p;
    p.file = out.filePath(files.first());
    p.id = job->id;
    p.queue = job->queue;
    return p;
}

}  // namespace tv::test
