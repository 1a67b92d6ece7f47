#include "platform/printing/spooler.h"

#include "platform/db/clock.h"
#include "platform/printing/render.h"
#include "platform/settings/inifile.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <utility>

namespace tv::print {

namespace {
bool g_capturing = false;
QList<SentJob> g_jobs;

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

QString Spooler::send(const Document &doc, const QString &printer)
{
    if (doc.pages.empty()) return {};
    if (g_capturing) {
        g_jobs.push_back({printer, {}, doc});
        return printer;
    }
    const QString target = printer.trimmed().isEmpty() ? DefaultPrinterName() : FindPrinter(printer);
    if (!target.isEmpty()) {
        QPrinter dev(QPrinterInfo::printerInfo(target), QPrinter::HighResolution);
        if (printOn(doc, dev)) return target;
    }
    QDir().mkpath(fallbackFolder());
    const QString stem =
        QDir(fallbackFolder())
            .filePath(safeFileName(doc.title) + u'-' + Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")));
    QString file = stem + QStringLiteral(".pdf");
    for (int n = 2; QFileInfo::exists(file); ++n) file = stem + u'-' + QString::number(n) + QStringLiteral(".pdf");
    return writePdf(doc, file) ? file : QString();
}

QString Spooler::send(Document &&doc, const QString &printer)
{
    if (g_capturing && !doc.pages.empty()) {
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
