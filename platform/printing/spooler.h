#pragma once
// Where finished print jobs go. A job names its printer; an installed printer
// of that name prints it, and with no printer installed at all (or none of
// that name and no default) the job is written as a PDF file in the folder
// "Impresiones" of the program's folder. Tests capture the jobs instead and
// assert on their page model.
#include "platform/printing/page.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tv::print {

/// The installed printers' device names, in the platform's order.
QStringList InstalledPrinters();
/// The system's default printer, empty when there is none.
QString DefaultPrinterName();
/// The first installed printer whose name, trimmed, equals `name` trimmed
/// (letter case counts); empty when none matches, and for a blank name
/// without asking the spooler.
QString FindPrinter(const QString &name);

/// A job as it was sent.
struct SentJob {
    QString printer;  // the printer it was addressed to
    QString file;     // the PDF written when no printer could take it
    Document document;
};

class Spooler {
public:
    /// Sends `doc` to `printer` (empty: the default printer). Returns the
    /// printer's name once its spooler accepted the job, or the path of the
    /// PDF written in its place when no printer of that name (nor a default)
    /// exists. Empty when the job was not sent: no pages, the spooler refused
    /// it (see lastRefusal) or the PDF could not be written.
    static QString send(const Document &doc, const QString &printer);
    /// The same, keeping the document itself when capturing (no copy of its pages).
    static QString send(Document &&doc, const QString &printer);
    /// Why the last send went nowhere (the spooler's answer); empty after a
    /// job that went out.
    static QString lastRefusal();
    /// The folder that receives the PDF files of jobs no printer could take.
    static QString fallbackFolder();

    /// Test hooks: while capturing, jobs are kept here and nothing is printed.
    static void startCapture();
    static void stopCapture();
    static bool capturing();
    static QList<SentJob> captured();
    static void clear();
};

}  // namespace tv::print
