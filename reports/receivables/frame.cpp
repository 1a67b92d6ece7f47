/*
 * Carries a report from its criteria to the cleanup after its preview. The three ways to get rows
 * run under the wait cursor and core::RunShowingDbError, and report failure as null rows.
 * ctx().ReportRunId and the commands of core::DEMain() are shared by all prints and can be
 * replaced by a later one, so a ReceivableReport keeps its own run id, table names and row
 * pointer. Terminate cleans up only what setRun and setCommandRows have recorded, so they must be
 * called before the layout closes.
 */
#include "reports/receivables/frame.h"

#include "platform/db/dialect.h"

#include "core/dberrorbox.h"
#include "core/reportenv.h"
#include "core/reportwindow.h"
#include "core/runids.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/forms.h"
#include "platform/ui/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

using namespace reports;

QComboBox *CurrencyList(QWidget *window)
{
    auto *c = ui::named(new QComboBox(window), "tMoneda");
    c->setEditable(false);
    QFont courier(u"Courier New"_s, 8);
    // The QFont constructor takes whole points only, so the fractional size is set separately.
    courier.setPointSizeF(8.25);
    // Asks for a fixed-pitch substitute where Courier New is not installed, so the padded codes
    // still line up.
    courier.setStyleHint(QFont::Monospace);
    c->setFont(courier);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}

void FillCurrencyList(QComboBox *tMoneda, const db::Database &db)
{
    tMoneda->clear();
    tMoneda->addItems(core::CurrencyEntries(db, u"-"_s));
    tMoneda->setCurrentIndex(tMoneda->count() ? 0 : -1);
}

QString ChosenCurrency(const QComboBox *tMoneda, CurrencyForm form)
{
    // For the entry "Q    -Quetzal", Padded gives "Q" and four blanks, FirstThree gives "Q" and
    // two blanks, and Trimmed gives "Q". With nothing selected every form works on an empty
    // string.
    const QString entry = tMoneda->currentIndex() < 0 ? QString() : tMoneda->currentText();
    switch (form) {
    case CurrencyForm::Padded: return entry.left(5);
    case CurrencyForm::FirstThree: return entry.left(3);
    case CurrencyForm::Trimmed: break;
    }
    return core::CurrencyOfEntry(entry);
}

ClientRange ClientRangeBoxes(QWidget *window)
{
    ClientRange r{ui::named(new QLineEdit(window), "cInicial"), ui::named(new QLineEdit(window), "cFinal")};
    ui::LimitTyping(r.cInicial, 5);
    ui::LimitTyping(r.cFinal, 5);
    return r;
}

void FillClientRange(const ClientRange &range, const db::Database &db)
{
    const auto [first, last] = core::CodeRange(db, u"CLIENTES"_s);
    range.cInicial->setText(first);
    range.cFinal->setText(last);
}

QDateEdit *ReportDatePicker(QWidget *window, const char *name)
{
    auto *d = ui::named(new ui::DatePicker(window), name);
    d->setDate(Clock::today());
    return d;
}

void SearchField(QWidget *window, QLineEdit *box, int kind, bool selectOnFocus)
{
    core::SearchFromBox(window, box, kind);
    if (selectOnFocus) ui::SelectAllOnFocus(box);
}

bool LoadCriteria(QWidget *window, QComboBox *tMoneda, const ClientRange *range)
{
    // Either pointer may be null to skip its part. The currency list is filled first, so it stays
    // filled when reading the client range fails.
    return core::RunShowingDbError(window, u"NO SE PUDO LEER LOS DATOS DEL REPORTE"_s, [&] {
        const db::Database &db = core::mainDb();
        if (tMoneda) FillCurrencyList(tMoneda, db);
        if (range) FillClientRange(*range, db);
    });
}

QString ClientsCaption(const QString &first, const QString &last)
{
    return u"DEL CLIENTE: "_s + first + u"  AL CLIENTE: "_s + last;
}

QString CurrencyCaption(const QComboBox *tMoneda)
{
    return u"MONEDA: "_s + (tMoneda->currentIndex() < 0 ? QString() : tMoneda->currentText());
}

QDateTime DayStart(const QDate &day) { return QDateTime(day, QTime(0, 0)); }
QDateTime DayEnd(const QDate &day) { return QDateTime(day, QTime(23, 59)); }

Section &AddCommonPageFooter(Layout &layout, const QString &name, int width)
{
    const Font small{u"Arial"_s, 8};
    Section &pf = layout.add(pageFooter(name, 900));
    pf.add(image(u"Image1"_s, {0, 60, 700, 700}, QImage()));
    // The right-hand block is 5200 twips wide: for a width of 10000 it starts at 4800, and
    // lUsuario (2500 + 2700) and lPags (4200 + 1000) both end exactly at the width. Below 5900 the
    // block would run into the logo, which takes the first 700.
    const int right = width - 5200;
    pf.add(label(u"lFecha"_s, {right, 40, 1300, 230}, u"%d"_s)).withFont(small);
    pf.add(label(u"lHora"_s, {right + 1300, 40, 1200, 230}, u"%T"_s)).withFont(small);
    pf.add(label(u"lUsuario"_s, {right + 2500, 40, 2700, 230}, QString())).withFont(small).right();
    pf.add(line(u"lnPie"_s, right, 300, width, 300));
    pf.add(label(u"lPagina"_s, {right + 2400, 340, 800, 230}, u"PAGINA"_s)).withFont(small).bold();
    pf.add(label(u"lPag"_s, {right + 3200, 340, 500, 230}, u"%p"_s)).withFont(small).right();
    pf.add(label(u"lDe"_s, {right + 3800, 340, 400, 230}, u"DE"_s)).withFont(small).bold();
    pf.add(label(u"lPags"_s, {right + 4200, 340, 1000, 230}, u"%P"_s)).withFont(small);
    pf.add(label(u"lDerechos"_s, {right, 600, 5200, 230}, u"Todos los derechos reservados"_s))
        .withFont(Font{u"Arial"_s, 7})
        .right();
    return pf;
}

QString ReceivableDocuments(const QString &e, const QString &t, const QString &documents)
{
    // The filters sit in the ON clause, so a caller can add its own WHERE directly after this
    // text; with an inner join they filter just the same. COALESCE keeps documents whose ESTADO is
    // NULL, since NULL <> 'A' is not true in SQL and would drop them. The 'A' of TIPO and the 'A'
    // of ESTADO are unrelated codes.
    return (documents.isEmpty() ? u"CXC_ENC "_s + e : documents) + u" INNER JOIN CXC_TRANSACCIONES "_s + t + u" ON "_s
           + t + u".CODIGO = "_s + e + u".CXC_TRANSACCION AND "_s + e + u".TIPO IN ('C', 'A') AND COALESCE("_s + e
           + u".ESTADO, '') <> 'A'"_s;
}

QString CurrencyIs(const QString &placeholder, const QString &t)
{
    return u"RTRIM("_s + t + u".MONEDA) = "_s + placeholder;
}

ReceivableReport::ReceivableReport(Layout layout, QWidget *opener_) : DataReport(std::move(layout)), opener(opener_) {}

void ReceivableReport::setCommandRows(const QString &command, std::shared_ptr<const DataSet> rows)
{
    // The layout holds the same pointer as the command, and Terminate compares the two to tell
    // whether a later print has rerun the command.
    command_ = command;
    setData(std::move(rows));
}

void ReceivableReport::setRun(const QString &runId, const QStringList &tables)
{
    runId_ = runId;
    tables_ = tables;
}

void ReceivableReport::Terminate()
{
    // Only this run's rows: its id was reserved for it alone, whatever
    // ReportRunId holds by now.
    if (!runId_.isEmpty() && !tables_.isEmpty())
        core::RunShowingDbError(opener, u"NO SE PUDO BORRAR LOS DATOS DEL REPORTE"_s,
                                [&] { DeleteRunRows(core::mainDb(), runId_, tables_); });
    // The command is closed unless a later print has opened it again.
    if (!command_.isEmpty() && data() && core::DEMain().rows(command_) == data()) core::DEMain().close(command_);
    // A database error in the deletion above is shown and does not stop the close from getting
    // here. The QPointer is null when the window has been destroyed meanwhile. The signal comes
    // last, so its receivers find the opener already enabled.
    if (opener) opener->setEnabled(true);
    Q_EMIT closedReport();
}

void DeleteRunRows(const db::Database &db, const QString &runId, const QStringList &tables)
{
    if (runId.isEmpty()) return;
    db::Transaction t(db);
    for (const QString &table : tables) {
        // A work table that is missing holds no rows of the run: the others
        // are still cleared, and the error that stopped the run is the only
        // one the user sees.
        const QString name = db::checkedIdentifier(table);
        if (!db::tableExists(db, name)) continue;
        db.prepare(u"DELETE FROM "_s + name + u" WHERE IDREPORTE = :r"_s).bind(u":r"_s, runId).exec();
    }
    // Reached only after the last table, so the deletions take effect together.
    t.commit();
}

namespace {
// The wait cursor over `work`, restored whatever happens.
struct WaitCursor {
    // Qt stacks override cursors, so each one set needs exactly one restore; the destructor gives
    // it on early returns and exceptions too.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
}  // namespace

WorkTableRun FillWorkTables(QWidget *window, const QString &operation, const QString &command,
                            const QStringList &tables, const std::function<void(const QString &)> &fill,
                            const std::function<Shape(const QString &)> &shape)
{
    WorkTableRun run;
    bool ok = false;
    {
        WaitCursor wait;
        ok = core::RunShowingDbError(window, operation, [&] {
            const db::Database &db = core::mainDb();
            // Stored in `run` before anything is written, so a failure in a later step still knows
            // which rows to delete. If the reservation itself fails, the id stays empty and the
            // cleanup is skipped.
            run.runId = core::ReserveRunStamp(db, Clock::now(), core::ctx().SessionUserCode, u"ddMMyyyyhhmmss"_s);
            core::ctx().ReportRunId = run.runId;
            fill(run.runId);
            core::DataEnvironment &env = core::DEMain();
            // The shape reads the rows that `fill` has just written, so it can only run after it.
            env.setShape(command, shape(run.runId));
            run.rows = env.run(command);
        });
    }
    if (ok) return run;
    if (!run.runId.isEmpty())
        core::RunShowingDbError(window, u"NO SE PUDO BORRAR LOS DATOS DEL REPORTE"_s,
                                [&] { DeleteRunRows(core::mainDb(), run.runId, tables); });
    // An empty run, without the id, so the caller's test of the result is false.
    return {};
}

std::shared_ptr<const DataSet> RunCommand(QWidget *window, const QString &operation, const QString &command,
                                          const Shape &shape)
{
    std::shared_ptr<const DataSet> rows;
    WaitCursor wait;
    core::RunShowingDbError(window, operation, [&] {
        core::DataEnvironment &env = core::DEMain();
        env.setShape(command, shape);
        // Assigned last, so an error in any step leaves the result null.
        rows = env.run(command);
    });
    return rows;
}

std::shared_ptr<const DataSet> FetchRows(QWidget *window, const QString &operation, const std::function<RowSet()> &read)
{
    std::shared_ptr<const DataSet> rows;
    WaitCursor wait;
    core::RunShowingDbError(window, operation, [&] { rows = flatData(read()); });
    return rows;
}

void ShowReport(QWidget *window, ReceivableReport *report, bool keepEnabled)
{
    // `window` should be the report's opener: Terminate enables the opener, and a different window
    // disabled here would stay disabled.
    if (window && !keepEnabled) window->setEnabled(false);
    report->Show();
}

}  // namespace tv::receivables_reports
