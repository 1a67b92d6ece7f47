#include "platform/printing/spooler.h"

#include "platform/db/clock.h"
#include "platform/printing/render.h"
#include "platform/settings/inifile.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <algorithm>
#include <cups/cups.h>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tv::print {

namespace {
bool g_capturing = false;
QList<SentJob> g_jobs;
QString g_refusal;

QString safeFileName(const QString &title)
{
    QString t = title.trimmed();
    t.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_ .-]")), QStringLiteral("_"));
    return t.isEmpty() ? QStringLiteral("Documento") : t.left(60);
}
}  // namespace

QStringList InstalledPrinters() { return QPrinterInfo::availablePrinterNames(); }

QString DefaultPrinterName() { return QPrinterInfo::defaultPrinterName(); }

QString FindPrinter(const QString &name)
{
    const QString wanted = name.trimmed();
    // No printer is named blank: the spooler is not asked (every invoice of
    // a transaction without a named printer would ask it twice over).
    if (wanted.isEmpty()) return {};
    for (const QString &p : InstalledPrinters())
        if (p.trimmed() == wanted) return p;
    return {};
}

QString Spooler::fallbackFolder() { return QDir(ProgramFolder()).filePath(QStringLiteral("Impresiones")); }

namespace {
// Hands the document to the spooler's queue `target` and keeps its answer:
// the job number when it took the job, else why it refused it. Qt's own
// printing drops that answer, so the pages go as a PDF file (laid out for
// that printer) submitted here, with the options Qt would have given.
bool submit(const Document &doc, const QString &target)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        g_refusal = QStringLiteral("NO SE PUDO PREPARAR EL TRABAJO DE IMPRESION");
        return false;
    }
    const QString file = dir.filePath(QStringLiteral("trabajo.pdf"));
    QPrinter dev(QPrinterInfo::printerInfo(target), QPrinter::HighResolution);
    dev.setOutputFormat(QPrinter::PdfFormat);
    dev.setOutputFileName(file);
    Document single = doc;
    single.copies = 1;  // the spooler makes the copies
    if (!printOn(single, dev)) {
        g_refusal = QStringLiteral("NO SE PUDO PREPARAR EL TRABAJO DE IMPRESION");
        return false;
    }
    const PageSetup &first = doc.pages.front().setup;
    const QByteArray media = first.size.key().toUtf8();
    const QByteArray copies = QByteArray::number(std::max(1, doc.copies));
    cups_option_t *options = nullptr;
    int count = 0;
    count = cupsAddOption("media", media.constData(), count, &options);
    if (doc.copies > 1) {
        // Whole documents one after the other, as Qt asks for them.
        count = cupsAddOption("copies", copies.constData(), count, &options);
        count = cupsAddOption("Collate", "True", count, &options);
    }
    if (first.orientation == QPageLayout::Landscape) count = cupsAddOption("landscape", "", count, &options);
    const QByteArray title = (doc.title.isEmpty() ? QStringLiteral("Tralvio") : doc.title).toUtf8();
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, target.toUtf8().constData(), file.toLocal8Bit().constData(),
                                   title.constData(), count, options);
    cupsFreeOptions(count, options);
    if (job > 0) return true;
    g_refusal = QString::fromUtf8(cupsLastErrorString());
    return false;
}
}  // namespace

namespace {
// A PDF of the fallback is written under a hidden temporary name while its
// writer holds an exclusive lock on the file; the lock goes with the writer,
// however it ends, so a file nobody holds locked was left by a writer that
// is gone.
const QString kPartialName = QStringLiteral(".XXXXXX.pdf.parcial");

// True when the file open as `fd` is still the one named `path`.
bool stillNamed(int fd, const QByteArray &path)
{
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev
           && held.st_ino == named.st_ino;
}

// Removes the hidden temporary files in `folder` whose writer is gone; one
// still being written is locked and stays.
void removeAbandonedPartials(const QString &folder)
{
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({QStringLiteral(".*.pdf.parcial")}, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        // Under the lock the name is checked again: a writer that finished
        // meanwhile renamed its file away, and the name may be another's.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(fd, path)) ::unlink(path.constData());
        ::close(fd);
    }
}

// Creates a hidden temporary file in `folder` and locks it for this writer.
// A cleanup of another program that found it before the lock may have removed
// it: then another is made.
bool createLockedPartial(const QString &folder, std::optional<QTemporaryFile> &part)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        part.emplace(QDir(folder).filePath(kPartialName));
        part->setAutoRemove(true);
        if (!part->open()) return false;
        if (::flock(part->handle(), LOCK_EX) != 0) return false;
        if (stillNamed(part->handle(), QFile::encodeName(part->fileName()))) return true;
        part->setAutoRemove(false);  // its name is gone, or another's now
    }
    return false;
}
}  // namespace

QString Spooler::send(const Document &doc, const QString &printer)
{
    g_refusal.clear();
    if (doc.pages.empty()) return {};
    if (g_capturing) {
        g_jobs.push_back({printer, {}, doc});
        return printer;
    }
    const QString target = printer.trimmed().isEmpty() ? DefaultPrinterName() : FindPrinter(printer);
    // A printer that refuses the job gets no PDF in its place: the caller
    // learns the job was not printed.
    if (!target.isEmpty()) return submit(doc, target) ? target : QString();
    QDir().mkpath(fallbackFolder());
    const QString stem =
        QDir(fallbackFolder())
            .filePath(safeFileName(doc.title) + u'-' + Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")));
    QString file = stem + QStringLiteral(".pdf");
    // The file appears whole or not at all: it is written under a temporary
    // name beside it (a hidden one, locked while it is written) and renamed
    // once complete. A rename never replaces a file. What writers killed
    // meanwhile left behind goes first.
    removeAbandonedPartials(fallbackFolder());
    std::optional<QTemporaryFile> part;
    const bool written = createLockedPartial(fallbackFolder(), part) && writePdf(doc, part->fileName());
    if (written) {
        for (int n = 2; n < 1000; ++n) {
            if (!QFileInfo::exists(file) && QFile::rename(part->fileName(), file)) {
                part->setAutoRemove(false);
                return file;
            }
            file = stem + u'-' + QString::number(n) + QStringLiteral(".pdf");
        }
    }
    g_refusal = QStringLiteral("NO SE PUDO ESCRIBIR ") + QDir::toNativeSeparators(file);
    return {};
}

QString Spooler::lastRefusal() { return g_refusal; }

QString Spooler::send(Document &&doc, const QString &printer)
{
    if (g_capturing && !doc.pages.empty()) {
        g_refusal.clear();
        g_jobs.push_back({printer, {}, std::move(doc)});
        return printer;
    }
    return send(std::as_const(doc), printer);
}

void Spooler::startCapture()
{
    g_capturing = true;
    g_jobs.clear();
}

void Spooler::stopCapture()
{
    g_capturing = false;
    g_jobs.clear();
}

bool Spooler::capturing() { return g_capturing; }
QList<SentJob> Spooler::captured() { return g_jobs; }
void Spooler::clear() { g_jobs.clear(); }

}  // namespace tv::print
