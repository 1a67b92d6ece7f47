/*
 * Builds the page layout of a cheque report from a ReportFrame and re-enables the opening window
 * when the report ends. ChequeReportLayout walks the frame's columns twice, once for headings and
 * once for detail fields, so both share the same left positions. The heading pass also finds the
 * column that the total in the report footer is lined up with.
 */
#include "receivables/cheques/chequereport.h"
#include "platform/text/utf8.h"

using namespace Qt::StringLiterals;

namespace tv::cheques {

using namespace reports;

namespace {
constexpr int kLine = 260;
const Font kText{u"Arial"_s, 8};
}  // namespace

// The columns must be listed from left to right, because a heading's width is taken from the entry
// that follows it. Their strings must not be null, as first characters are read directly; an empty
// heading is allowed.
Layout ChequeReportLayout(const ReportFrame &f)
{
    Layout l;
    l.name = text::utf8(f.name);
    l.title = text::utf8(f.title);
    l.margins = Margins::all(720);
    Section &h = l.add(pageHeader(u"Cabecera"_s, 1500));
    h.add(label(u"lNomCorp"_s, {0, 0, f.width, 360}, {})).size(14).bold().center();
    h.add(label(text::utf8(f.titleControl), {0, 400, f.width, 300}, text::utf8(f.titleText))).size(11).bold().center();
    h.add(label(u"lTitulo"_s, {0, 760, f.width, kLine}, {})).withFont(kText).center();
    // Each section is filled before the next is added: adding one moves the others.
    const ReportColumn *last = nullptr;
    for (const ReportColumn &c : f.columns) {
        // A heading over a code spans the untitled name column beside it.
        const ReportColumn *next = &c + 1 < f.columns.data() + f.columns.size() ? &c + 1 : nullptr;
        // For a code at left 0, width 800, followed by an untitled column at left 800, width 3000,
        // the heading gets 800 + 3000 - 0 = 3800. Only one untitled neighbour is spanned.
        const int width = next && !next->heading[0] ? next->left + next->width - c.left : c.width;
        // The heading's control name swaps the first letter of the detail control for "h", so
        // "tValor" gets "hValor".
        Control &t = h.add(label(u"h"_s + text::utf8(c.control).mid(1), {c.left, 1120, width, kLine}, text::utf8(c.heading)));
        t.withFont(kText).bold();
        if (c.format[0] == '#') t.right();
        if (text::utf8(c.column) == text::utf8(f.totalColumn)) last = &c;
    }
    h.add(line(u"lnCabecera"_s, 0, 1420, f.width, 1420));
    Section &d = l.add(detail(u"Detalle"_s, kLine));
    for (const ReportColumn &c : f.columns) {
        Control &v = d.add(
            field(text::utf8(c.control), {c.left, 0, c.width, kLine}, text::utf8(c.column), text::utf8(c.format)));
        v.withFont(kText);
        if (c.format[0] == '#') v.right();
    }
    Section &t = l.add(reportFooter(u"Totales"_s, 500));
    // When no column is bound to the total's column, the sum takes the last 1300 twips of the
    // width.
    const int left = last ? last->left : f.width - 1300;
    t.add(line(u"lnTotales"_s, left, 40, f.width, 40));
    // The caption ends 50 twips before the sum: with left at 9000 it runs from 7650 to 8950. The
    // total column therefore has to start at 1350 or more to keep it on the page.
    t.add(label(u"lTotal"_s, {left - 1350, 120, 1300, kLine}, u"TOTAL:"_s)).withFont(kText).bold();
    t.add(field(text::utf8(f.totalControl), {left, 120, f.width - left, kLine}, text::utf8(f.totalColumn),
                u"#,##0.00"_s))
        .withFont(kText)
        .bold()
        .right()
        .sum();
    Section &pf = l.add(pageFooter(u"PiePagina"_s, 400));
    pf.add(label(u"lPagina"_s, {0, 100, 3000, kLine}, u"PAGINA %p DE %P"_s)).withFont(kText);
    pf.add(label(u"lUsuario"_s, {3100, 100, 2000, kLine}, {})).withFont(kText);
    pf.add(label(u"lFechaHora"_s, {f.width - 3000, 100, 3000, kLine}, u"%d %T"_s)).withFont(kText).right();
    return l;
}

ChequeReport::ChequeReport(Layout layout, QWidget *opener) : DataReport(std::move(layout)), opener_(opener) {}

void ChequeReport::Terminate()
{
    // The QPointer turns null if the opener was destroyed while the report was open, so nothing is
    // touched then.
    if (opener_) opener_->setEnabled(true);
}

}  // namespace tv::cheques
