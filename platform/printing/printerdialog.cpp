/*
 * Lets the user choose the printer that Printer() writes to. While messages are recorded,
 * ShowPrinterDialog consumes answers queued through PrinterDialogs; otherwise it runs a dialog on
 * a temporary QPrinter and takes over only the printer name, so other settings made there do not
 * reach the job.
 */
#include "platform/printing/printerdialog.h"

#include "platform/printing/printer.h"
#include "platform/ui/messages.h"

#include <QList>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <optional>

namespace tv::print {

namespace {
struct Answers {
    QList<std::optional<QString>> queued;  // nullopt: Cancelar
    int shown = 0;
};
Answers &answers()
{
    static Answers a;
    return a;
}
}  // namespace

PrinterDialogControl::PrinterDialogControl(QWidget *window, const QString &name) : QObject(window)
{
    setObjectName(name);
}

bool PrinterDialogControl::ShowPrinter() { return ShowPrinterDialog(qobject_cast<QWidget *>(parent())); }

bool ShowPrinterDialog(QWidget *parent)
{
    if (ui::Messages::recording()) {
        Answers &a = answers();
        ++a.shown;
        // Answers are used in the order queued. After chooseNext("A") and cancelNext(), the first
        // call selects A and returns true, the second returns false, and a third accepts without
        // changing the printer.
        const std::optional<QString> answer =
            a.queued.isEmpty() ? std::optional<QString>(QString()) : a.queued.takeFirst();
        if (!answer) return false;
        if (!answer->isEmpty()) Printer().setDevice(*answer);
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    const QString current = Printer().DeviceName();
    if (!current.isEmpty()) printer.setPrinterName(current);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    // The layouts go to a named printer; a file is not one of them.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() != QDialog::Accepted) return false;
    // setDevice resets the paper, so accepting the same printer again must not call it, or a
    // custom length set earlier would be lost.
    if (!printer.printerName().isEmpty() && printer.printerName() != current)
        Printer().setDevice(printer.printerName());
    return true;
}

void PrinterDialogs::chooseNext(const QString &printer) { answers().queued << printer; }
void PrinterDialogs::cancelNext() { answers().queued << std::nullopt; }
int PrinterDialogs::shown() { return answers().shown; }
void PrinterDialogs::clear() { answers() = Answers{}; }

}  // namespace tv::print
