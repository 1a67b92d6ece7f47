#pragma once
// The frame every receivable report window follows: a small criteria window
// (a currency list, a client range, dates, code search boxes), a print button
// that fills or reads the report's rows, and a data-bound layout shown in a
// preview window of its own while the window waits disabled. Closing the
// layout deletes its run's work rows and enables the window again; "Salida"
// closes the window and the menu comes back (ui::OpenFromMenu).
//
// What a report window takes from here:
//  - criteria: CurrencyList/FillCurrencyList/ChosenCurrency (tMoneda),
//    ClientRangeBoxes/FillClientRange (cInicial, cFinal), ReportDatePicker,
//    SearchField; LoadCriteria runs the load under the error box;
//  - captions: ClientsCaption, CurrencyCaption, AddCommonPageFooter;
//  - the documents every receivable report counts (ReceivableDocuments);
//  - the print: ReceivableReport, the base of the layouts (it owns its rows,
//    its run and its opener), fed by one of the bindings below, then
//    ShowReport.
//
// Bindings (how a layout gets its rows):
//  - work tables (FillWorkTables): a run id reserved in IDREPORTES, in the
//    visible form "ddMMyyyyhhmmss", set as ctx().ReportRunId; a filling
//    function writes the run's rows; the shape over them runs into a
//    data-environment command and the layout keeps those rows and that run.
//    Its close deletes that run's rows only, in the order of its tables, even
//    when a later run has replaced ReportRunId or the command meanwhile.
//  - shaped command without work tables (RunCommand): the same without a run.
//  - procedure- or query-fed (FetchRows, ReceivableReport::setRows): the layout owns
//    the rows a C++ function or a query returned.
// Every statement binds its values; a failing step shows the error box with
// the operation's text, restores the cursor, leaves the window enabled and
// removes what the run wrote.
#include "platform/db/database.h"
#include "platform/reports/report.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QWidget;

namespace tv::receivables_reports {

// ---- Criteria.

/// The currency list `tMoneda`: a drop-down list without typing in the
/// fixed-pitch font "Courier New" 8.25.
QComboBox *CurrencyList(QWidget *window);
/// Fills it from MONEDAS in code order ("Q    -Quetzal") and selects the
/// first entry; no currency leaves it empty with nothing selected.
void FillCurrencyList(QComboBox *tMoneda, const db::Database &db);
/// How a window reads the chosen currency back.
enum class CurrencyForm {
    Trimmed,     ///< the first five characters without blanks (most windows)
    Padded,      ///< the first five characters as they stand
    FirstThree,  ///< the first three characters
};
/// The chosen currency's code; empty when nothing is chosen.
QString ChosenCurrency(const QComboBox *tMoneda, CurrencyForm form = CurrencyForm::Trimmed);

/// The client range boxes `cInicial` and `cFinal`, limited to five characters.
struct ClientRange {
    QLineEdit *cInicial = nullptr;
    QLineEdit *cFinal = nullptr;
};
ClientRange ClientRangeBoxes(QWidget *window);
/// The lowest and the highest client code; both empty when CLIENTES is empty.
void FillClientRange(const ClientRange &range, const db::Database &db);

/// A date picker shown "dd-MMM-yyyy", set to today (the clock's).
QDateEdit *ReportDatePicker(QWidget *window, const char *name);

/// F1 or a double-click in `box` opens the search dialog with `kind` for
/// `window`, which the dialog disables and enables again; with
/// `selectOnFocus` the box selects its whole text when it gets the focus.
void SearchField(QWidget *window, QLineEdit *box, int kind, bool selectOnFocus = false);

/// The load of a report window: the currency list (when given) and the client
/// range (when given), under the error box "NO SE PUDO LEER LOS DATOS DEL
/// REPORTE". False when the database failed.
bool LoadCriteria(QWidget *window, QComboBox *tMoneda, const ClientRange *range);

// ---- Texts.

/// "DEL CLIENTE: " first "  AL CLIENTE: " last.
QString ClientsCaption(const QString &first, const QString &last);
/// "MONEDA: " and the whole chosen entry, blanks included.
QString CurrencyCaption(const QComboBox *tMoneda);
/// The first and the last moment of a day as the reports bound it: 00:00 and
/// 23:59:00 (a document stamped later in the minute is not of that day).
QDateTime DayStart(const QDate &day);
QDateTime DayEnd(const QDate &day);

/// Adds the page footer every data-bound receivable layout shares, named
/// `name`, over `width` twips: the logo (Image1) at the left; at the right the
/// print date ("%d"), the time ("%T") and `lUsuario`, a rule, "PAGINA" "%p"
/// "DE" "%P", and the rights line right-aligned beneath.
reports::Section &AddCommonPageFooter(reports::Layout &layout, const QString &name, int width);

// ---- The documents the receivable reports count.

/// The FROM item of the documents a receivable report counts: the rows `e` of
/// CXC_ENC of TIPO 'C' (charge) or 'A' (credit) that are not voided or
/// reversed (ESTADO 'A'), joined to their type `t` in CXC_TRANSACCIONES. Their
/// currency is the type's MONEDA (see CurrencyIs); their balance is SALDO as
/// stored. `documents`, when given, is CXC_ENC's own FROM item with its alias
/// `e` (e.g. db::scannedTable(db, "CXC_ENC E") for a statement that reads most
/// of its rows).
QString ReceivableDocuments(const QString &e = QStringLiteral("E"), const QString &t = QStringLiteral("T"),
                            const QString &documents = QString());
/// The condition "the type `t` is of the currency bound to `placeholder`",
/// trailing blanks ignored on both sides; bind the code with db::Query::bindCode.
QString CurrencyIs(const QString &placeholder, const QString &t = QStringLiteral("T"));

// ---- Layouts and their runs.

/// A data-bound receivable layout: it keeps its rows, the run whose work rows
/// it shows and the window to enable when it closes. Its close (Terminate)
/// deletes the rows of its own run from its work tables in order, closes the
/// data-environment command when it still holds this layout's rows, and
/// enables the opener (then emits closedReport).
class ReceivableReport : public reports::DataReport {
    Q_OBJECT
public:
    ReceivableReport(reports::Layout layout, QWidget *opener);

    /// The window enabled again at close (none: nothing is enabled).
    QPointer<QWidget> opener;

    /// Procedure- or query-fed: the rows the layout shows.
    void setRows(std::shared_ptr<const reports::DataSet> rows) { setData(std::move(rows)); }
    /// Shaped command: the rows of data-environment command `command` that
    /// this layout shows; its close closes the command if it still holds them.
    void setCommandRows(const QString &command, std::shared_ptr<const reports::DataSet> rows);
    /// Work tables: the run `runId` whose rows of `tables` the close deletes.
    void setRun(const QString &runId, const QStringList &tables);

    QString runId() const { return runId_; }
    QStringList workTables() const { return tables_; }
    QString command() const { return command_; }

Q_SIGNALS:
    /// The layout's close has run (rows deleted, opener enabled).
    void closedReport();

protected:
    void Terminate() override;

private:
    QString runId_;
    QStringList tables_;
    QString command_;
};

/// Deletes the rows of `runId` from each of `tables` (in that order, one
/// transaction). An empty run id deletes nothing.
void DeleteRunRows(const db::Database &db, const QString &runId, const QStringList &tables);

/// One work-table print: reserves a run id ("ddMMyyyyhhmmss", the next free
/// second when that one is taken) into ctx().ReportRunId, calls `fill` with it,
/// gives command `command` the shape `shape(runId)` and runs it. Runs under
/// the wait cursor; on failure shows the error box with `operation`, deletes
/// whatever the run wrote into `tables` and returns null.
struct WorkTableRun {
    QString runId;
    std::shared_ptr<const reports::DataSet> rows;
    explicit operator bool() const { return rows != nullptr; }
};
WorkTableRun FillWorkTables(QWidget *window, const QString &operation, const QString &command,
                            const QStringList &tables, const std::function<void(const QString &runId)> &fill,
                            const std::function<reports::Shape(const QString &runId)> &shape);

/// A shaped command without work tables: gives `command` the shape and runs
/// it under the wait cursor; null (after the error box) when it fails.
std::shared_ptr<const reports::DataSet> RunCommand(QWidget *window, const QString &operation, const QString &command,
                                                   const reports::Shape &shape);

/// Procedure- or query-fed: the rows `read` returns (a C++ procedure's result
/// or a query's rows), under the wait cursor; null (after the error box with
/// `operation`) when it fails.
std::shared_ptr<const reports::DataSet> FetchRows(QWidget *window, const QString &operation,
                                                  const std::function<reports::RowSet()> &read);

/// Disables `window` (unless `keepEnabled`) and shows the layout's preview.
void ShowReport(QWidget *window, ReceivableReport *report, bool keepEnabled = false);

}  // namespace tv::receivables_reports
