#pragma once
// The printer dialog of the direct-print commands: the installed printers,
// the printer object's current one chosen; Aceptar makes the choice the
// current printer, Cancelar leaves everything as it was. While message boxes
// are recorded (tests) no dialog is shown: the answers queued here are used,
// and with none queued the dialog is accepted on the current printer.
#include <QObject>
#include <QString>

class QWidget;

namespace tv::print {

/// Shows the printer dialog; false when it was cancelled.
bool ShowPrinterDialog(QWidget *parent);

/// The printer dialog a window keeps among its controls (found by its
/// name like any other control).
class PrinterDialogControl : public QObject {
public:
    PrinterDialogControl(QWidget *window, const QString &name);
    /// Shows the printer dialog over the window; false when it was cancelled.
    bool ShowPrinter();
};

/// Test hooks for the dialog while message boxes are recorded.
class PrinterDialogs {
public:
    /// The next dialog is accepted with `printer` chosen (empty: the current one).
    static void chooseNext(const QString &printer = {});
    /// The next dialog is cancelled.
    static void cancelNext();
    /// How many dialogs were shown since the last clear().
    static int shown();
    /// Forgets queued answers and the count.
    static void clear();
};

}  // namespace tv::print
