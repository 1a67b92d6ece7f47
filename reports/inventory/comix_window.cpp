/*
 * Prints a seller's commissions in two steps joined by a timer. The print button has the rows
 * written to WArt02 under a stamp, and half a second later the timer reads them back through the
 * shared data environment, shows the layout and deletes them. The stamp held by the form marks
 * rows still waiting, so printing again or closing the window first stops the timer and removes
 * them. The seller must be looked up before printing, because that lookup also stores the
 * percentage the run uses. A flag in the work context tells the form that a code has just been
 * picked from the search list.
 */
#include "reports/inventory/comix_window.h"

#include "catalogs/partners/vendedores.h"
#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/reportenv.h"
#include "core/reportwindow.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/entryfields.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "reports/inventory/commissions.h"
#include "reports/inventory/salescut_window.h"
#include "search/frmconsultas.h"

#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

using namespace reports;
using core::ctx;
using core::mainDb;
using ui::named;

namespace {
// The same name is used to set the query, to run it and to hand its rows to the layout, so the
// three stay in step.
const QString kCommand = u"cComix"_s;
constexpr int kWidth = 10830;
constexpr int kLine = 240;
const Font kText{u"Arial"_s, 8};
const Font kBold{u"Arial"_s, 8, true};
// For text that comes from a table as a pointer, where the _s suffix cannot be used because it
// works on literals only.
QString S(const char16_t *s) { return QString::fromUtf16(s); }

QDateEdit *shortDatePicker(QWidget *window, const char *name)
{
    return named(new ui::DatePicker(window, ui::DatePicker::Form::Short), name);
}
}  // namespace

// Headings and detail fields are both produced from one column table, so a column's position,
// width and alignment are changed in one place. The totals in the report footer are placed by hand
// and have to follow such a change.
Layout ComixLayout()
{
    Layout l;
    l.name = u"drComix"_s;
    l.title = u"Reporte de Comisiones"_s;
    l.margins = Margins::all(440);
    l.add(reportHeader(u"ReportHeader"_s, 0));

    Section &ph = l.add(pageHeader(u"PageHeader"_s, 1500));
    ph.add(label(u"Label1"_s, {0, 0, kWidth, 330}, u"Velmorca, S.A."_s)).withFont(kBold).size(12).center();
    ph.add(label(u"Label2"_s, {0, 400, 1000, kLine}, u"AGENCIA:"_s)).withFont(kBold);
    ph.add(label(u"lAgencia"_s, {1050, 400, 5000, kLine}, {})).withFont(kText);
    ph.add(label(u"Label3"_s, {0, 660, 5300, kLine}, u"REPORTE DE COMISIONES CORRESPONDIETE AL VENDEDOR:"_s))
        .withFont(kBold);
    ph.add(label(u"lVendedor"_s, {5350, 660, kWidth - 5350, kLine}, {})).withFont(kText);
    ph.add(label(u"Label4"_s, {0, 920, 500, kLine}, u"DEL:"_s)).withFont(kBold);
    ph.add(label(u"lDel"_s, {550, 920, 3500, kLine}, {})).withFont(kText);
    ph.add(label(u"Label5"_s, {4200, 920, 450, kLine}, u"AL:"_s)).withFont(kBold);
    ph.add(label(u"lAl"_s, {4700, 920, 3500, kLine}, {})).withFont(kText);
    ph.add(line(u"Line1"_s, 0, 1200, kWidth, 1200));
    // Headings and detail fields, left to right.
    const struct {
        const char16_t *heading, *field, *column, *format;
        int left, width;
        Align align;
    } columns[] = {
        {u"Num.", u"Text1", u"Factura", u"#,##0", 0, 800, Align::Right},
        {u"FECHA", u"Text2", u"Fecha", u"dd-mmm-yy", 900, 1000, Align::Center},
        {u"CLIENTE", u"Text3", u"Cliente", u"", 2000, 3300, Align::Left},
        {u"DESC.", u"Text8", u"DESCUENTO", u"#,##0.00", 5350, 1050, Align::Right},
        {u"TOTAL", u"Text4", u"Total", u"#,##0.00", 6446, 1050, Align::Right},
        {u"VALOR", u"Text6", u"VALOR", u"#,##0.00", 7542, 1050, Align::Right},
        {u"IVA", u"Text7", u"IVA", u"#,##0.00", 8638, 1050, Align::Right},
        {u"COMISION", u"Text5", u"Comision", u"#,##0.00", 9734, 1050, Align::Right},
    };
    // Label1 to Label5 are taken above, so the eight headings become Label6 to Label13 and the
    // footer can use Label14. Another column would make its heading collide with that name.
    int n = 5;
    for (const auto &c : columns)
        ph.add(label(u"Label"_s + QString::number(++n), {c.left, 1240, c.width, kLine}, S(c.heading)))
            .withFont(kBold)
            .align = c.align;
    // Added once the page header is complete: adding a section moves the others.
    Section &d = l.add(detail(u"cComix_Detail"_s, 260));
    for (const auto &c : columns)
        d.add(field(S(c.field), {c.left, 10, c.width, kLine}, S(c.column), S(c.format))).withFont(kText).align =
            c.align;

    Section &pf = l.add(pageFooter(u"PageFooter"_s, 500));
    pf.add(label(u"lPagina"_s, {kWidth - 2600, 100, 900, kLine}, u"Pagina #"_s)).withFont(kText);
    pf.add(label(u"lPaginas"_s, {kWidth - 1700, 100, 1700, kLine}, u"%p - %P"_s)).withFont(kText).right();
    pf.add(label(u"lDerechos"_s, {0, 100, 6000, kLine}, u"Todos los derechos reservados"_s))
        .withFont(Font{u"Arial"_s, 7});

    Section &rf = l.add(reportFooter(u"ReportFooter"_s, 400));
    rf.add(line(u"Line2"_s, 0, 40, kWidth, 40));
    rf.add(label(u"Label14"_s, {2000, 100, 3300, kLine}, u"TOTAL"_s)).withFont(kBold);
    // Left edge and width repeat those of the TOTAL column, so the sum stands under its amounts;
    // Function2 does the same for COMISION.
    rf.add(field(u"Function1"_s, {6446, 100, 1050, kLine}, u"Total"_s, u"#,##0.00"_s))
        .withFont(kBold)
        .right()
        .sum(SumScope::Report);
    rf.add(field(u"Function2"_s, {9734, 100, 1050, kLine}, u"Comision"_s, u"#,##0.00"_s))
        .withFont(kBold)
        .right()
        .sum(SumScope::Report);
    return l;
}

drComix::drComix(QWidget *window) : ReceivableReport(ComixLayout(), window) {}

// Builds the controls and connects them; what comes from the database is loaded in onShow.
// SellerBoxes and PrintButtons fill in the pointers passed to them, so they run before those
// controls are placed or connected.
frmComix::frmComix() : ui::Form(u"frmComix"_s)
{
    setWindowTitle(u"Reporte de Comisiones"_s);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    mDel = shortDatePicker(this, "mDel");
    mAl = shortDatePicker(this, "mAl");
    SellerBoxes(this, mCodigo, btBuscar, mNombre);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    Timer1->setInterval(500);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"Del:"_s, this), 0, 0);
    grid->addWidget(mDel, 0, 1);
    grid->addWidget(new QLabel(u"Al:"_s, this), 0, 2);
    grid->addWidget(mAl, 0, 3);
    grid->addWidget(new QLabel(u"Codigo Vendedor:"_s, this), 1, 0);
    grid->addWidget(mCodigo, 1, 1);
    grid->addWidget(btBuscar, 1, 2);
    grid->addWidget(new QLabel(u"Vendedor:"_s, this), 2, 0);
    grid->addWidget(mNombre, 2, 1, 1, 3);
    grid->addLayout(core::PrintButtons(this, btImprimir, btRegresar), 3, 0, 1, 4);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // The list is read through this when the key or button is pressed, so it is the one onShow
    // loaded last and not the empty one of construction time.
    const auto pick = [this] { search::OpenPickList(this, mCodigo, sellers_, u"Consulta de Vendedores"_s); };
    ui::OnKey(mCodigo, Qt::Key_F1, pick);
    connect(btBuscar, &QPushButton::clicked, this, pick);
    // Leaving the code, or Enter in it, looks the seller up: a code of no
    // seller (an empty one too) keeps the clerk in the box; Enter on a
    // seller goes on to "Imprimir".
    auto *checks = new ui::LeaveChecks(this);
    checks->addLookUp(
        mCodigo, [this] { return LookUp(); }, btImprimir);
    // Needed for eventFilter to see the focus coming back to the code box.
    mCodigo->installEventFilter(this);
    connect(btImprimir, &QPushButton::clicked, this, &frmComix::Imprimir);
    connect(Timer1, &QTimer::timeout, this, &frmComix::Timer1_Timer);
}

// Runs at each showing, so sellers and dates are read afresh. The flag is reset so that a pick
// made elsewhere does not start a lookup here, and the button is enabled because an unknown seller
// may have left it disabled.
void frmComix::onShow()
{
    ctx().SearchReturnedFlag = false;
    btImprimir->setEnabled(true);
    core::RunShowingDbError(this, u"NO SE PUDO LEER LOS DATOS DEL REPORTE"_s, [&] {
        const db::Database &db = mainDb();
        sellers_ = SellerPickRows(db);
        const auto [first, last] = HeaderDateRange(db, ctx().AgencyMovHeaderTable);
        // Without documents there is no valid range, and the pickers keep the dates they have.
        if (first.isValid()) mDel->setDate(first);
        if (last.isValid()) mAl->setDate(last);
    });
}

// A run whose layout has not been shown yet is given up: the timer is stopped first, then its rows
// are removed.
bool frmComix::onClose()
{
    Timer1->stop();
    deleteRows();
    sellers_.clear();
    return true;
}

bool frmComix::eventFilter(QObject *watched, QEvent *event)
{
    // A code picked from the list is looked up as soon as the focus is back.
    if (watched == mCodigo && event->type() == QEvent::FocusIn) {
        const bool picked = ctx().SearchReturnedFlag;
        // The flag is cleared before the lookup, so one pick causes one lookup even if an error
        // box takes the focus and gives it back to this box.
        ctx().SearchReturnedFlag = false;
        if (picked) LookUp();
    }
    return ui::Form::eventFilter(watched, event);
}

// A database error returns false before anything is changed, so name, percentage and button stay
// as they were. The result also tells the leave check whether the clerk may move on.
bool frmComix::LookUp()
{
    std::optional<partners::Seller> seller;
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER EL VENDEDOR"_s,
                                 [&] { seller = partners::FindSeller(mainDb(), mCodigo->text()); }))
        return false;
    btImprimir->setEnabled(seller.has_value());
    if (!seller) {
        mNombre->setText(u"No Encontrado, Chequear"_s);
        return false;
    }
    mNombre->setText(seller->nombre);
    rate_ = seller->comision;
    return true;
}

// The rows are computed with rate_, the percentage stored by LookUp, and not with one read again
// here. FillCommissionRows falls back on it for documents without a rate of their own.
void frmComix::Imprimir()
{
    // A run still waiting for its layout is replaced.
    Timer1->stop();
    deleteRows();
    // Kept local until the run has succeeded: after a failure or an empty result stamp_ is still
    // empty, and no rows are waiting.
    QString stamp;
    if (!core::RunShowingDbError(this, u"NO SE PUDO GENERAR EL REPORTE"_s, [&] {
            stamp = FillCommissionRows(mainDb(), ctx().AgencyMovHeaderTable, mCodigo->text(), mDel->date(), mAl->date(),
                                       rate_, ctx().SessionUserCode);
        }))
        return;
    if (stamp.isEmpty()) {
        ui::Inform(this, u"No Tiene Movimientos"_s, u"INFO"_s);
        return;
    }
    stamp_ = stamp;
    Timer1->start();
}

void frmComix::Timer1_Timer()
{
    // QTimer repeats by default; stopping it here makes each run fire once.
    Timer1->stop();
    if (stamp_.isEmpty()) return;
    core::DataEnvironment &env = core::DEMain();
    std::shared_ptr<const DataSet> rows;
    const bool ok = core::RunShowingDbError(this, u"NO SE PUDO GENERAR EL REPORTE"_s, [&] {
        // Selecting by the stamp keeps rows of other runs in WArt02 out of this report.
        env.setQuery(kCommand, SqlText(u"SELECT WArt02.* FROM WArt02 WHERE WArt02.IdTabla = :s ORDER BY Factura"_s)
                                   .bind(u":s"_s, stamp_));
        rows = env.run(kCommand);
    });
    if (ok) {
        auto *r = new drComix(this);
        r->setCommandRows(kCommand, rows);
        r->Controls(u"lAgencia"_s).caption = ctx().AgencyName;
        r->Controls(u"lVendedor"_s).caption = mNombre->text();
        r->Controls(u"lDel"_s).caption = core::LongDateText(mDel->date());
        r->Controls(u"lAl"_s).caption = core::LongDateText(mAl->date());
        report_ = r;
        receivables_reports::ShowReport(this, r);
    }
    // The layout keeps what it read.
    deleteRows();
}

// stamp_ is emptied before the delete, so a second call, even one made while an error box is open,
// finds nothing to do. Without a waiting run it returns at once.
void frmComix::deleteRows()
{
    if (stamp_.isEmpty()) return;
    const QString stamp = stamp_;
    stamp_.clear();
    core::RunShowingDbError(this, u"NO SE PUDIERON BORRAR LAS COMISIONES"_s,
                            [&] { DeleteCommissionRows(mainDb(), stamp); });
}

}  // namespace tv::inventory_reports
