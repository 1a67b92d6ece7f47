/*
 * Builds the layouts of four deposit reports and the report classes that run them. Each layout
 * function fills a Layout with bands and places controls in them by position in twips; the helpers
 * at the top give captions, fields and sums a common look. The summary and the detail come from
 * one function, slipLayout, while the correlative and the pending documents have their own.
 * Controls are later found by name, so a name used in a layout must match the one asked for at run
 * time.
 */
#include "receivables/deposits/depositreports.h"
#include "platform/reports/layoutregistry.h"

#include <span>

using namespace Qt::StringLiterals;

namespace tv::deposits {

using namespace reports;

namespace {
constexpr int kWidth = 10800;  // the printed width between half-inch margins, twips
const Font kSmall{u"Arial"_s, 8};
// Also serves as the mark of an amount: value() and headings() compare a format with it to decide
// on right alignment.
const QString kAmount = u"#,##0.00"_s;
const QString kShortDate = u"dd-mmm-yy"_s;
const QColor kWhite(255, 255, 255);
const QColor kSilver(192, 192, 192);

/// A caption, a bound field or a sum in small type; amounts are right-aligned.
Control &text(Section &s, const QString &name, Rect r, const QString &caption)
{
    return s.add(label(name, r, caption)).withFont(kSmall);
}
Control &value(Section &s, const QString &name, Rect r, const QString &column, const QString &format = {})
{
    Control &c = s.add(field(name, r, column, format)).withFont(kSmall);
    if (format == kAmount) c.right();
    return c;
}
// The sum covers the band's own scope: a group in a group footer, the whole run in the report
// footer.
Control &total(Section &s, const QString &name, Rect r, const QString &column)
{
    return value(s, name, r, column, kAmount).sum().bold();
}

/// The page footer of the reports: logo, time of the run, user, page number
/// and, when `count`, the number of pages.
void footer(Layout &l, bool count)
{
    Section &pf = l.add(pageFooter(u"PageFooter"_s, 720));
    pf.add(line(u"lnPie"_s, 0, 40, kWidth, 40));
    // The logo and the user name have no content in the layout; only their places and names are
    // fixed here.
    pf.add(image(u"Image1"_s, {0, 100, 560, 560}, QImage()));
    value(pf, u"REPORTDATE"_s, {6900, 120, 2200, 230}, u"REPORTDATE"_s, u"dd-MMM-yyyy   HH:MM:SS"_s);
    text(pf, u"lUsuario"_s, {9200, 120, 1600, 230}, QString());
    text(pf, u"lPagina"_s, {8500, 380, 800, 230}, u"PAGINA:"_s).bold();
    pf.add(pageNumber(u"Pagina"_s, {9300, 380, 450, 230})).withFont(kSmall).right();
    // With the count a page reads like "PAGINA: 3 DE: 7", without it just "PAGINA: 3".
    if (!count) return;
    text(pf, u"lDe"_s, {9850, 380, 400, 230}, u"DE:"_s).bold();
    pf.add(pageCount(u"Paginas"_s, {10250, 380, 550, 230})).withFont(kSmall).right();
}

/// Company, title and range lines over the slips; `height` leaves room for more.
Section &slipHeader(Layout &l, const QString &name, int height)
{
    l.name = name;
    l.title = u"Reporte de Depositos Operados en Sistema"_s;
    // The three lines below end at 740 + 240 = 980 twips, so whatever a caller adds must start
    // under that, as the 1010 and 1060 used further down do.
    Section &ph = l.add(pageHeader(u"PageHeader"_s, height));
    ph.add(label(u"NomCorp"_s, {0, 0, kWidth, 360}, QString())).size(14).bold().center();
    ph.add(label(u"lTitulo"_s, {0, 400, kWidth, 300}, QString())).size(12).bold().center();
    ph.add(label(u"lRangos"_s, {0, 740, kWidth, 240}, QString())).size(9).center();
    return ph;
}

// The slip columns of the summary and the detail, and the documents' of the detail.
struct Column {
    // A printed heading, the control's name and the data column it shows, with its left edge and
    // width in twips.
    const char16_t *heading, *name, *column;
    int left, width;
};
// The slip columns end at 7300 and the document columns run from 7500 to 10800, the full printed
// width, so both sets fit side by side in the detail.
const Column kSlip[] = {{u"CORRELATIVO", u"NUMERO", u"NUMERO", 0, 1250},
                        {u"No. BOLETA", u"BOLETA", u"BOLETA", 1300, 1700},
                        {u"FECHA", u"FECHA", u"FECHA", 3100, 1100},
                        {u"VALOR", u"TOTALTRAN", u"TOTALTRAN", 4300, 1500},
                        {u"USUARIO", u"USUARIO", u"USUARIO", 6000, 1300}};
const Column kDocument[] = {{u"SERIE", u"SERIE", u"SERIE", 7500, 800},
                            {u"NUMERO", u"CXC_NUMERO", u"CXC_NUMERO", 8400, 1000},
                            {u"VALOR", u"TOTAL", u"TOTAL", 9500, 1300}};
// Repeats the left edge and width of TOTALTRAN in kSlip; if that column moves, this must move with
// it or the totals no longer line up.
const Rect kSlipValue{4300, 40, 1500, 240};  // where the slips' VALOR stands in a footer

// The format follows from the column's name: FECHA is a date, a name starting with TOTAL (TOTAL,
// TOTALTRAN) is an amount, and the rest get an empty format.
QString format(const Column &c)
{
    const QString column = QString::fromUtf16(c.column);
    if (column == u"FECHA"_s) return kShortDate;
    return column.startsWith(u"TOTAL"_s) ? kAmount : QString();
}

// The "h" prefix keeps a heading's name apart from its value's, as in hFECHA and FECHA. Amount
// headings are right-aligned to stand over their figures.
void headings(Section &s, std::span<const Column> columns, int top)
{
    for (const Column &c : columns) {
        Control &h =
            text(s, u"h"_s + QString::fromUtf16(c.name), {c.left, top, c.width, 240}, QString::fromUtf16(c.heading));
        h.bold();
        if (format(c) == kAmount) h.right();
    }
}

void values(Section &s, std::span<const Column> columns)
{
    for (const Column &c : columns)
        value(s, QString::fromUtf16(c.name), {c.left, 10, c.width, 240}, QString::fromUtf16(c.column), format(c));
}

/// The summary (`documents` false) or the detail: bank and account groups
/// and their totals and the report's, which add the slips' TOTALTRAN in the
/// summary and the documents' TOTAL in the detail.
Layout slipLayout(const QString &name, const QString &title, bool documents)
{
    Layout l;
    Section &ph = slipHeader(l, name, 1300);
    // slipHeader creates this label with an empty caption, and it is looked up by name here, so
    // the two names must agree.
    ph.control(u"lTitulo"_s).caption = title;
    ph.add(label(u"LTIPOREP"_s, {0, 1010, kWidth, 240}, QString())).size(9).bold().center();

    // Groups are added from the outside in: bank, account and, in the detail, the slip. Their
    // footers follow in the reverse order, each tied to its header by name.
    Section &gb = l.add(groupHeader(u"ghBanco"_s, 300, {u"BANCO"_s}));
    text(gb, u"lBanco"_s, {0, 30, 900, 240}, u"BANCO:"_s).size(9).bold();
    value(gb, u"fBanco"_s, {950, 30, 6000, 240}, u"BANCO"_s).size(9).bold();

    Section &gc = l.add(groupHeader(u"ghCuenta"_s, 620, {u"CUENTA"_s}));
    text(gc, u"lCuenta"_s, {0, 30, 900, 240}, u"CUENTA:"_s).size(9).bold();
    value(gc, u"fCuenta"_s, {950, 30, 4000, 240}, u"CUENTA"_s).size(9).bold();
    headings(gc, kSlip, 330);
    if (documents) headings(gc, kDocument, 330);
    gc.add(line(u"lnCuenta"_s, 0, 590, kWidth, 590));

    // In the detail each row is a document and repeats its slip's TOTALTRAN. For a slip of 300
    // with documents of 100 and 200, adding TOTALTRAN would give 600, while adding TOTAL gives
    // 300.
    const QString summed = documents ? u"TOTAL"_s : u"TOTALTRAN"_s;
    if (documents) {
        // The slip's own columns stand in a group header on NUMERO, so they print once per slip
        // above its documents and not on every document row.
        values(l.add(groupHeader(u"ghRecibos"_s, 260, {u"NUMERO"_s})), kSlip);
        values(l.add(detail(u"Detail"_s, 260)), kDocument);
        Section &fr = l.add(groupFooter(u"gfRecibos"_s, 340, u"ghRecibos"_s));
        fr.add(line(u"lnReciboA"_s, 9500, 20, kWidth, 20));
        total(fr, u"SumRecibo"_s, {9500, 50, 1300, 240}, summed);
        fr.add(line(u"lnReciboB"_s, 9500, 310, kWidth, 310));
    } else {
        values(l.add(detail(u"Detail"_s, 260)), kSlip);
    }

    Section &fc = l.add(groupFooter(u"gfCuenta"_s, 340, u"ghCuenta"_s));
    text(fc, u"lTotalCuenta"_s, {0, 40, 700, 240}, u"TOTAL"_s).bold();
    value(fc, u"fCuentaT"_s, {750, 40, 3400, 240}, u"CUENTA"_s).bold();
    // Placed under the slips' VALOR in both reports, even in the detail, where the figures added
    // are those of the documents' column further right.
    total(fc, u"SumCuenta"_s, kSlipValue, summed);

    Section &fb = l.add(groupFooter(u"gfBanco"_s, 340, u"ghBanco"_s));
    text(fb, u"lTotalBanco"_s, {0, 40, 700, 240}, u"TOTAL"_s).bold();
    value(fb, u"fBancoT"_s, {750, 40, 3400, 240}, u"BANCO"_s).bold();
    total(fb, u"SumBanco"_s, kSlipValue, summed);
    fb.add(line(u"lnBanco"_s, 0, 320, kWidth, 320));

    footer(l, true);

    Section &rf = l.add(reportFooter(u"ReportFooter"_s, 400));
    text(rf, u"lTotalGeneral"_s, {0, 80, 2500, 240}, u"TOTAL GENERAL"_s).size(9).bold();
    total(rf, u"SumGeneral"_s, {kSlipValue.left, 80, kSlipValue.width, 240}, summed);
    return l;
}

Layout summaryLayout()
{
    return slipLayout(u"drCXC_DepositosRes"_s, u"Resumen de Depositos Operados en Sistema"_s, false);
}

Layout detailLayout()
{
    return slipLayout(u"drCXC_DepositosDet"_s, u"Detalle de Depositos Operados en Sistema"_s, true);
}

// A flat list without groups or totals. Bank, account and currency are therefore columns of every
// row, and the headings stand in the page header to repeat on each page.
Layout correlativeLayout()
{
    Layout l;
    Section &ph = slipHeader(l, u"drCXC_DepositosCor"_s, 1360);
    ph.control(u"lTitulo"_s).caption = u"Correlativo de Depositos Operados en Sistema"_s;
    const Column columns[] = {{u"#", u"NUMERO", u"NUMERO", 0, 700},
                              {u"BANCO", u"BANCO", u"BANCO", 750, 2200},
                              {u"CUENTA", u"CUENTA", u"CUENTA", 3000, 1500},
                              {u"No. BOLETA", u"BOLETA", u"BOLETA", 4550, 1400},
                              {u"FECHA", u"FECHA", u"FECHA", 6000, 1000},
                              {u"MONEDA", u"MONEDA", u"MONEDA", 7050, 800},
                              {u"VALOR", u"TOTALTRAN", u"TOTALTRAN", 7900, 1500},
                              {u"USUARIO", u"USUARIO", u"USUARIO", 9500, 1300}};
    headings(ph, columns, 1060);
    ph.add(line(u"lnCabecera"_s, 0, 1330, kWidth, 1330));
    values(l.add(detail(u"Detail"_s, 260)), columns);
    footer(l, true);
    return l;
}

// Pending documents grouped by transaction type. The company and title lines are in the report
// header and print once, while the column captions belong to the group.
Layout pendingLayout()
{
    Layout l;
    l.name = u"arCXC_PendienteDeposito"_s;
    l.title = u"Documentos Pendientes de Deposito"_s;

    Section &rh = l.add(reportHeader(u"ReportHeader"_s, 1260));
    rh.add(label(u"NomCorp"_s, {0, 0, kWidth, 360}, QString())).size(14).bold().center();
    rh.add(label(u"lReporte"_s, {0, 400, kWidth, 280}, QString())).size(11).bold().center();
    rh.add(label(u"lInicial"_s, {0, 720, kWidth, 240}, QString())).size(9).center();
    rh.add(label(u"lFinal"_s, {0, 980, kWidth, 240}, QString())).size(9).center();

    l.add(pageHeader(u"PageHeader"_s, 0));

    // The client's name has an empty heading because CLIENTE covers both the code and the name
    // beside it.
    const Column columns[] = {{u"NUMERO", u"NUMERO", u"NUMERO", 0, 1000},
                              {u"FECHA", u"FECHA", u"FECHA", 1100, 1200},
                              {u"CLIENTE", u"CLIENTE", u"CLIENTE", 2400, 800},
                              {u"", u"NOMBRE", u"NOMBRE", 3250, 4350},
                              {u"VALOR", u"VALOR", u"VALOR", 7700, 1500},
                              {u"PENDIENTE", u"PENDIENTE", u"PENDIENTE", 9300, 1500}};
    // Tells amounts by position: everything from the fifth column on, at 7700 twips, is one.
    // format() would not recognise VALOR or PENDIENTE, as neither starts with TOTAL.
    auto amount = [&columns](const Column &c) { return c.left >= columns[4].left; };

    Section &gh = l.add(groupHeader(u"ghSeries"_s, 640, {u"CXC_TRANSACCION"_s}));
    gh.printWhenEmpty = true;  // the column captions show when nothing is pending too
    value(gh, u"fTransaccion"_s, {0, 40, 800, 240}, u"CXC_TRANSACCION"_s).size(9).bold();
    value(gh, u"fDescripcion"_s, {850, 40, 6000, 240}, u"DESCRIPCION"_s).size(9).bold();
    gh.add(line(u"lnSerieA"_s, 0, 310, kWidth, 310));
    for (const Column &c : columns) {
        // An empty heading starts with the terminating zero, so NOMBRE gets no caption control.
        if (!*c.heading) continue;
        Control &h =
            text(gh, u"h"_s + QString::fromUtf16(c.name), {c.left, 340, c.width, 240}, QString::fromUtf16(c.heading));
        h.bold();
        if (amount(c)) h.right();
    }
    gh.add(line(u"lnSerieB"_s, 0, 610, kWidth, 610));

    Section &d = l.add(detail(u"Detail"_s, 260));
    // Fills the whole row behind the values; DetailFormat() finds it by this name to change its
    // colour.
    d.add(shape(u"shBack"_s, {0, 0, kWidth, 260}, kSilver, QColor()));
    for (const Column &c : columns) {
        const QString column = QString::fromUtf16(c.column);
        const QString pattern = amount(c) ? kAmount : column == u"FECHA"_s ? u"dd-mmm-yyyy"_s : QString();
        value(d, column, {c.left, 10, c.width, 240}, column, pattern);
    }

    Section &gf = l.add(groupFooter(u"gfSeries"_s, 360, u"ghSeries"_s));
    total(gf, u"SumValor"_s, {7700, 40, 1500, 240}, u"VALOR"_s);
    total(gf, u"SumPendiente"_s, {9300, 40, 1500, 240}, u"PENDIENTE"_s);
    gf.add(line(u"lnSerieC"_s, 0, 330, kWidth, 330));

    footer(l, false);

    Section &rf = l.add(reportFooter(u"ReportFooter"_s, 460));
    rf.add(line(u"lnTotalA"_s, 7700, 20, kWidth, 20));
    total(rf, u"SumValorT"_s, {7700, 80, 1500, 240}, u"VALOR"_s);
    total(rf, u"SumPendienteT"_s, {9300, 80, 1500, 240}, u"PENDIENTE"_s);
    rf.add(line(u"lnTotalB"_s, 7700, 370, kWidth, 370));
    rf.add(line(u"lnTotalC"_s, 7700, 410, kWidth, 410));
    return l;
}
}  // namespace

// The opener may be null, in which case ReportEnd() has nothing to enable.
DepositSlipReport::DepositSlipReport(Layout layout, QWidget *opener) : BandedReport(std::move(layout)), opener_(opener)
{}

// Designed with one-inch margins; printed with half an inch.
void DepositSlipReport::ReportStart() { layout().margins = Margins::all(720); }

// Makes the opener usable again once the run is over; without this, a window disabled for the
// report would stay disabled.
void DepositSlipReport::ReportEnd()
{
    if (opener_) opener_->setEnabled(true);
}

drCXC_DepositosRes::drCXC_DepositosRes(QWidget *opener) : DepositSlipReport(summaryLayout(), opener) {}

drCXC_DepositosDet::drCXC_DepositosDet(QWidget *opener) : DepositSlipReport(detailLayout(), opener) {}

drCXC_DepositosCor::drCXC_DepositosCor(QWidget *opener) : DepositSlipReport(correlativeLayout(), opener) {}

arCXC_PendienteDeposito::arCXC_PendienteDeposito() : BandedReport(pendingLayout()) {}

void arCXC_PendienteDeposito::ReportStart()
{
    layout().margins = Margins::all(720);
    // Every run starts from the band's designed colour, so its first row is white.
    Controls(u"shBack"_s).backColor = kSilver;
}

// Flips the colour left by the previous row: the first goes from silver to white, the second back
// to silver, the third to white. After an odd number of rows the band is left white, which is why
// ReportStart() resets it.
void arCXC_PendienteDeposito::DetailFormat()
{
    Control &back = Controls(u"shBack"_s);
    back.backColor = back.backColor == kWhite ? kSilver : kWhite;
}

// Hands over the functions themselves, not finished layouts, so a layout is built when one of them
// is called. A new report's layout function has to be added to this list to be registered.
void RegisterDepositReportLayouts()
{
    reports::RegisterLayouts({summaryLayout, detailLayout, correlativeLayout, pendingLayout});
}

}  // namespace tv::deposits
