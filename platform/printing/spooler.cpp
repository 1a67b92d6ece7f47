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
    // name beside it (a hidden one, that a program killed meanwhile leaves
    // behind) and renamed once complete. A rename never replaces a file.
    QTemporaryFile part(QDir(fallbackFolder()).filePath(QStringLiteral(".XXXXXX.pdf.parcial")));
    part.setAutoRemove(true);
    const bool written = part.open() && (part.close(), writePdf(doc, part.fileName()));
    if (written) {
        for (int n = 2; n < 1000; ++n) {
            if (!QFileInfo::exists(file) && QFile::rename(part.fileName(), file)) {
                part.setAutoRemove(false);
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
