/*
 * Builds and shows the report of advances up to a date in one currency, and defines a second,
 * simpler layout for advances still pending. The form collects the date and currency, and Imprimir
 * turns them into an AnticiposCall that the banded report runs as its data source. The layouts
 * refer to the data and to the form by name only: field names must match the columns of the
 * source, and control names such as lReporte and lRangos must match those Imprimir fills in.
 * Detail rows are grouped by bank and then by account, with sums at both levels and for the whole
 * report.
 */
#include "receivables/deposits/advancereport.h"

#include "core/dberrorbox.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/reports/layoutregistry.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "receivables/deposits/advances.h"
#include "receivables/deposits/grid.h"
#include "receivables/deposits/slips.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tv::deposits {

using namespace reports;
using core::ctx;
using core::mainDb;
using ui::named;

namespace {
// Shared by the detail amounts and their sums, so both print with thousands separators and two
// decimals: 1234.5 becomes 1,234.50.
const QString kAmount = u"#,##0.00"_s;

/// The three sums of a footer band, under their detail columns.
void sums(Section &s, const QString &prefix, int top)
{
    // Left edge and width repeat those of the detail fields, so a sum stands under its column; a
    // change to one needs the other. The prefix keeps control names apart, as in fCuentaTotal,
    // fBancoTotal and fGranTotal.
    s.add(field(prefix + u"Efectivo"_s, {6570, top, 1400, 240}, u"EFECTIVO"_s, kAmount)).sum().right().bold();
    s.add(field(prefix + u"Cheques"_s, {8010, top, 1400, 240}, u"CHEQUES"_s, kAmount)).sum().right().bold();
    s.add(field(prefix + u"Total"_s, {9450, top, 1350, 240}, u"TOTAL"_s, kAmount)).sum().right().bold();
}

// Sections are added in the order they nest: bank header, account header, detail, account footer,
// bank footer. The working width is 10800 twips, 7.5 inches, and the lines, the row background and
// the last column all end there.
Layout advanceLayout()
{
    const Font small{u"Arial"_s, 8};
    Layout l;
    l.name = u"arCxC_AnticiposRe"_s;
    l.title = u"Reporte de Anticipos"_s;
    l.margins = Margins::all(720);

    // lReporte and lRangos are named here and receive their text in Imprimir, once the date and
    // currency are known.
    core::AddReportHeaderBlock(l, 10800, u"lReporte"_s, {u"lRangos"_s}, true);

    l.add(pageHeader(u"PageHeader"_s, 0));

    Section &gb = l.add(groupHeader(u"ghBanco"_s, 340, {u"BANCO"_s}));
    gb.add(label(u"lBanco"_s, {0, 40, 900, 240}, u"BANCO:"_s)).size(9).bold();
    gb.add(field(u"fBanco"_s, {950, 40, 6000, 240}, u"BANCO"_s)).size(9).bold();
    gb.add(line(u"lnBanco"_s, 0, 320, 10800, 320));

    // Grouped by bank as well as account, so that the same account number at two banks, one after
    // the other, still starts a new group and gets its own total.
    Section &gc = l.add(groupHeader(u"ghCuenta"_s, 660, {u"BANCO"_s, u"CUENTA"_s}));
    gc.printWhenEmpty = true;  // the column captions show when nothing is pending too
    gc.add(label(u"lCuenta"_s, {0, 40, 900, 240}, u"CUENTA:"_s)).size(9).bold().captionsValue();
    gc.add(field(u"fCuenta"_s, {950, 40, 4000, 240}, u"CUENTA"_s)).size(9).bold();
    gc.add(line(u"lnCuenta"_s, 0, 310, 10800, 310));
    const std::pair<const char16_t *, Rect> captions[] = {{u"FECHA", {0, 350, 1000, 240}},
                                                          {u"BOLETA", {1080, 350, 1000, 240}},
                                                          {u"AGENCIA", {2160, 350, 1800, 240}},
                                                          {u"USUARIO", {4050, 350, 950, 240}},
                                                          {u" FECHA OPERACION", {5005, 350, 1650, 240}},
                                                          {u"EFECTIVO", {6660, 350, 1310, 240}},
                                                          {u"CHEQUES", {8010, 350, 1400, 240}},
                                                          {u"TOTAL", {9450, 350, 1350, 240}}};
    int n = 0;
    for (const auto &[caption, rect] : captions) {
        Control &c = gc.add(label(u"lCol"_s + QString::number(++n), rect, QString::fromUtf16(caption)));
        c.withFont(small).bold();
        // Captions 6, 7 and 8 are EFECTIVO, CHEQUES and TOTAL, aligned right like the amounts
        // below them. Their right edges match too: 6660 + 1310 and 6570 + 1400 both give 7970.
        if (n >= 6) c.right();
    }
    gc.add(line(u"lnCaptions"_s, 0, 630, 10800, 630));

    Section &d = l.add(detail(u"Detail"_s, 260));
    // Added ahead of the fields and as large as the band, as the background of the whole row.
    // advanceSetup chooses the banding by shape that goes with it.
    d.add(shape(u"shBack"_s, {0, 0, 10800, 260}, core::kBandWhite, QColor()));
    d.add(field(u"fFecha"_s, {0, 10, 1000, 240}, u"FECHA"_s, u"dd-mmm-yyyy"_s)).withFont(small);
    d.add(field(u"fBoleta"_s, {1080, 10, 1000, 240}, u"BOLETA"_s)).withFont(small);
    d.add(field(u"fAgencia"_s, {2160, 10, 1800, 240}, u"AGENCIA"_s)).withFont(small);
    d.add(field(u"fUsuario"_s, {4050, 10, 950, 240}, u"USUARIO"_s)).withFont(small);
    d.add(field(u"fFechaOp"_s, {5040, 10, 1500, 240}, u"FECHA_OP"_s, u"dd-MMM-yyyy h:mm AM/PM"_s)).withFont(small);
    d.add(field(u"fEfectivo"_s, {6570, 10, 1400, 240}, u"EFECTIVO"_s, kAmount)).withFont(small).right();
    d.add(field(u"fCheques"_s, {8010, 10, 1400, 240}, u"CHEQUES"_s, kAmount)).withFont(small).right();
    d.add(field(u"fTotal"_s, {9450, 10, 1350, 240}, u"TOTAL"_s, kAmount)).withFont(small).right();

    // The third argument names the header this footer closes. The account footer comes before the
    // bank footer because the inner group ends first.
    Section &fc = l.add(groupFooter(u"gfCuenta"_s, 380, u"ghCuenta"_s));
    fc.add(line(u"lnCuentaT"_s, 6570, 20, 10800, 20));
    fc.add(label(u"lTotalCuenta"_s, {4050, 60, 2400, 240}, u"TOTAL CUENTA:"_s)).size(9).bold();
    sums(fc, u"fCuenta"_s, 60);
    fc.add(line(u"lnCuentaB"_s, 6570, 340, 10800, 340));

    Section &fb = l.add(groupFooter(u"gfBanco"_s, 360, u"ghBanco"_s));
    fb.add(label(u"lTotalBanco"_s, {4050, 40, 2400, 240}, u"TOTAL BANCO:"_s)).size(9).bold();
    sums(fb, u"fBanco"_s, 40);
    fb.add(line(u"lnBancoT"_s, 0, 320, 10800, 320));

    core::AddPageFooterBlock(l, 10800);

    Section &rf = l.add(reportFooter(u"ReportFooter"_s, 360));
    rf.add(label(u"lGranTotal"_s, {4050, 60, 2400, 240}, u"GRAN TOTAL:"_s)).size(9).bold();
    // The same three sums as in the group footers, but in the report footer they run over all the
    // rows.
    sums(rf, u"fGran"_s, 60);
    rf.add(line(u"lnGran"_s, 0, 330, 10800, 330));
    return l;
}

// A plain list without groups or totals. The VALOR caption stands over the TOTAL column of the
// data, and captions and fields share their left edges and widths.
Layout pendingLayout()
{
    const Font small{u"Arial"_s, 8};
    Layout l;
    l.name = u"drCXC_AnticiposRe"_s;
    l.title = u"REPORTE DE ANTICIPOS PENDIENTES DE OPERAR"_s;
    l.margins = Margins::all(720);
    Section &rh = l.add(reportHeader(u"ReportHeader"_s, 400));
    rh.add(label(u"lTitulo"_s, {0, 0, 10800, 300}, u"REPORTE DE ANTICIPOS PENDIENTES DE OPERAR"_s))
        .size(12)
        .bold()
        .center();
    Section &ph = l.add(pageHeader(u"PageHeader"_s, 320));
    const std::pair<const char16_t *, Rect> captions[] = {{u"FECHA", {0, 40, 1200, 240}},
                                                          {u"BANCO", {1300, 40, 3500, 240}},
                                                          {u"CUENTA", {4900, 40, 2000, 240}},
                                                          {u"BOLETA", {7000, 40, 1800, 240}},
                                                          {u"VALOR", {8900, 40, 1900, 240}}};
    int n = 0;
    for (const auto &[caption, rect] : captions)
        ph.add(label(u"Label"_s + QString::number(++n), rect, QString::fromUtf16(caption))).withFont(small).bold();
    // The loop numbers the captions from 1, so Label5 is VALOR, the only amount. Inserting a
    // caption before it would shift the number and align the wrong one.
    ph.control(u"Label5"_s).right();
    Section &d = l.add(detail(u"Detail"_s, 260));
    d.add(field(u"Field1"_s, {0, 10, 1200, 240}, u"FECHA"_s, u"dd-MMM-yyyy"_s)).withFont(small);
    d.add(field(u"Field2"_s, {1300, 10, 3500, 240}, u"BANCO"_s)).withFont(small);
    d.add(field(u"Field3"_s, {4900, 10, 2000, 240}, u"CUENTA"_s)).withFont(small);
    d.add(field(u"Field4"_s, {7000, 10, 1800, 240}, u"BOLETA"_s)).withFont(small);
    d.add(field(u"Field5"_s, {8900, 10, 1900, 240}, u"TOTAL"_s, kAmount)).withFont(small).right();
    return l;
}
}  // namespace

namespace {
core::BandedSetup advanceSetup()
{
    core::BandedSetup s;
    s.banding = core::Banding::BandShape;
    s.firstRow = core::kGreyC0;  // grey, white, grey...
    s.exportFile = u"Anticipos"_s;
    s.sheetTitle = u"Anticipos"_s;
    return s;
}
}  // namespace

arCxC_AnticiposRe::arCxC_AnticiposRe(QWidget *window) : BandedFrame(advanceLayout(), advanceSetup(), window) {}

drCXC_AnticiposRe::drCXC_AnticiposRe(QWidget *window) : DataReport(pendingLayout()), window_(window) {}

// Gives the window back to the user when the report ends. The pointer is tested because the report
// may be created without a window.
void drCXC_AnticiposRe::Terminate()
{
    if (window_) window_->setEnabled(true);
}

// Loads the currencies while it is being built, so the form is ready when first shown. If that
// read fails the message appears, the list stays empty and the form still opens.
frmCXC_AnticiposRe::frmCXC_AnticiposRe() : ui::Form(u"frmCXC_AnticiposRe"_s)
{
    setAttribute(Qt::WA_DeleteOnClose, true);  // loaded by the menu, unloaded on close
    setWindowTitle(u"Reporte de Anticipos"_s);
    // These flags replace the default ones: a title and a close button remain, without minimise or
    // maximise, and on Windows the frame can't be resized.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    FillBackground(this, QColor(192, 255, 192));
    Fecha = named(new ui::DatePicker(this), "Fecha");
    tMoneda = named(new QComboBox(this), "tMoneda");
    // A fixed-pitch font keeps the parts of the entries in line, as the currency code takes up the
    // first five characters.
    tMoneda->setFont(QFont(u"Courier New"_s));
    btImprimir = named(new QPushButton(u"Imprimir"_s, this), "btImprimir");
    btRegresar = named(new QPushButton(u"Salida"_s, this), "btRegresar");
    QWidget *panel = ButtonPanel(this, {btImprimir, btRegresar});
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"FECHA:"_s, this), 0, 0);
    grid->addWidget(Fecha, 0, 1);
    grid->addWidget(new QLabel(u"MONEDA:"_s, this), 1, 0);
    grid->addWidget(tMoneda, 1, 1);
    // The button panel spans both rows, beside the date and the currency.
    grid->addWidget(panel, 0, 2, 2, 1);
    resize(520, 120);

    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS MONEDAS"_s,
                            [this] { tMoneda->addItems(CurrencyEntries(mainDb())); });
    if (tMoneda->count() > 0) tMoneda->setCurrentIndex(0);
    Fecha->setDate(Clock::today());
    connect(btImprimir, &QPushButton::clicked, this, &frmCXC_AnticiposRe::Imprimir);
    ui::CloseOnClick(btRegresar, this);
}

// Sets the source and the captions first and calls Start last, since Start is what produces the
// report from them.
void frmCXC_AnticiposRe::Imprimir()
{
    const QString entry = tMoneda->currentText();
    const QDate date = Fecha->date();
    AnticiposCall call;
    call.parametro = 'X';
    // The first five characters hold the code, padded with spaces when shorter: an entry starting
    // with "USD  " gives "USD".
    call.moneda = entry.left(5).trimmed();
    call.fechaFinal = date;

    auto *r = new arCxC_AnticiposRe(this);
    const db::Database db = mainDb();
    // The database handle and the call are captured by value, so the source doesn't depend on the
    // locals of this function when the report runs it.
    r->dcRepo.setSource([db, call] { return kavGetAnticipos(db, call); });
    r->Controls(u"NomCorp"_s).caption = ctx().AgencyName;
    // The date as the workstation writes a date.
    r->Controls(u"lReporte"_s).caption = u"REPORTE DE ANTICIPOS AL: "_s + fmt::ShortDateText(date);
    r->Controls(u"lRangos"_s).caption = u"MONEDA: "_s + entry;
    r->Controls(u"lUsuario"_s).caption = ctx().SessionUserCode;
    // report_ changes only when the report starts; after a failure it keeps what it held before.
    if (r->Start(u"NO SE PUDO GENERAR EL REPORTE"_s)) report_ = r;
}

// Registers both layout functions, including the pending one, which Imprimir doesn't use.
void RegisterAdvanceReportLayouts() { reports::RegisterLayouts({advanceLayout, pendingLayout}); }

}  // namespace tv::deposits
