/*
 * Takes a banded report from its start through row colouring to an optional spreadsheet export.
 * Start runs the layout and shows the preview, and the detail hooks colour the rows from next_. An
 * export is a second run: ToolbarClick marks the hidden label Exported, and ReportEnd finds the
 * mark, writes the pages and unloads. The block builders at the end supply that label and the
 * common header and footer.
 */
#include "core/bandedframe.h"

#include "core/dberrorbox.h"
#include "platform/reports/xlsx.h"
#include "platform/ui/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace tv::core {

using namespace reports;

BandedFrame::BandedFrame(Layout layout, BandedSetup setup, QWidget *opener)
    : BandedReport(std::move(layout)), setup_(std::move(setup)), opener_(opener)
{}

bool BandedFrame::Start(const QString &operation)
{
    if (!core::RunShowingDbError(opener_, operation, [this] { Run(); })) {
        if (opener_) opener_->setEnabled(true);
        // A frame whose preview is still open from an earlier run must survive the failure.
        // Deletion is deferred because the caller is still inside a call on this object.
        if (!preview()) deleteLater();
        return false;
    }
    // Enabled again by the end of the run, which follows from the event loop.
    if (setup_.disablesOpener && opener_) opener_->setEnabled(false);
    Show();
    return true;
}

void BandedFrame::ReportStart()
{
    if (setup_.landscape) setOrientation(QPageLayout::Landscape);
    layout().margins = {setup_.leftMargin, 720, setup_.rightMargin, 720};
    if (!setup_.exportFile.isEmpty()) addTool(u"Excel"_s);
    // Every run starts its bands afresh; they then run on across groups and pages.
    next_ = setup_.firstRow.isValid() ? setup_.firstRow
                                      : (setup_.banding == Banding::SectionColour ? setup_.grey : kBandWhite);
}

// Any colour but white is followed by white. With a firstRow that is neither white nor grey, the
// rows run firstRow, white, grey, white, so that colour appears only once.
void BandedFrame::flip() { next_ = next_ == kBandWhite ? setup_.grey : kBandWhite; }

// Each banding variant flips in just one hook: the shape and the fields here, the section in
// DetailBeforePrint. Two flips for one row would cancel out and give every row the same colour.
void BandedFrame::DetailFormat()
{
    switch (setup_.banding) {
    case Banding::BandShape:
        Controls(u"shBack"_s).backColor = next_;
        flip();
        break;
    case Banding::FieldColours:
        for (const QString &f : setup_.bandFields) Controls(f).backColor = next_;
        flip();
        break;
    case Banding::None:
    case Banding::SectionColour: break;
    }
}

void BandedFrame::DetailBeforePrint()
{
    if (setup_.banding != Banding::SectionColour) return;
    Sections(u"Detail"_s).backColor = next_;
    flip();
}

void BandedFrame::ToolbarClick(const QString &caption)
{
    if (caption != u"Excel"_s || setup_.exportFile.isEmpty()) return;
    // Only the column titles, the group rows, the rows and the group totals go to the workbook.
    for (const QString &s : {u"ReportHeader"_s, u"PageFooter"_s, u"ReportFooter"_s})
        if (Section *sec = layout().findSection(s)) sec->visible = false;
    // Set before the run, because ReportEnd reads it to tell an export from a normal run.
    Controls(u"Exported"_s).caption = u"1"_s;
    if (!core::RunShowingDbError(opener_, u"NO SE PUDO GENERAR EL REPORTE"_s, [this] { Run(); })) {
        // The sections are hidden and the mark is set by now, so a kept preview would be stuck in
        // its export state.
        Unload();
        return;
    }
    Show();
}

void BandedFrame::ReportEnd()
{
    // Stands before the export test, so the opener is enabled after a plain run as well, and
    // before it becomes the parent of the save dialog.
    if (setup_.disablesOpener && opener_) opener_->setEnabled(true);
    if (setup_.exportFile.isEmpty() || Controls(u"Exported"_s).caption != u"1"_s) return;
    QString path = ui::SaveFileName(opener_, QString(), u"Archivo de Excel (*.xlsx)"_s, setup_.exportFile);
    if (!path.isEmpty()) {
        // "ventas" becomes "ventas.xlsx" and "ventas.xls" becomes "ventas.xls.xlsx", while
        // "ventas.XLSX" stays as it is.
        if (!path.endsWith(u".xlsx"_s, Qt::CaseInsensitive)) path += u".xlsx"_s;
        if (!ExportPages(*this, path, setup_.sheetTitle)) ui::Inform(opener_, u"NO SE PUDO EXPORTAR EL ARCHIVO"_s);
    }
    // Cancelled, written or failed: the preview closes.
    Unload();
}

bool ExportPages(const Report &report, const QString &path, const QString &sheetTitle)
{
    if (!report.output()) return false;
    const QFileInfo target(path);
    QString temp;
    {
        QTemporaryFile t(QDir(target.absolutePath()).filePath(u".export-XXXXXX.xlsx"_s));
        if (!t.open()) return false;
        temp = t.fileName();
        // The file must outlive this block: the destructor closes it but leaves it on disk, for
        // writeSpreadsheet to fill by name.
        t.setAutoRemove(false);
    }
    const bool written = writeSpreadsheet(*report.output(), temp, sheetTitle);
    // The order matters: an existing target is removed only once the workbook is written, and it
    // has to go first because QFile::rename does not overwrite.
    if (!written || (QFile::exists(path) && !QFile::remove(path)) || !QFile::rename(temp, path)) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

Section &AddReportHeaderBlock(Layout &l, int width, const QString &title, const QStringList &criteria, bool exported)
{
    // Each criteria line adds 260 twips. With two of them the height is 1240, and the second line
    // runs from 960 to 1200.
    Section &rh = l.add(reportHeader(u"ReportHeader"_s, 720 + 260 * int(criteria.size())));
    rh.add(label(u"NomCorp"_s, {0, 0, width, 340}, QString())).size(14).bold().center();
    rh.add(label(title, {0, 380, width, 280}, QString())).size(11).bold().center();
    int top = 700;
    for (const QString &c : criteria) {
        rh.add(label(c, {0, top, width, 240}, QString())).size(9).center();
        top += 260;
    }
    // ToolbarClick and ReportEnd look this label up by name when exportFile is set, so a layout
    // with an export file must pass exported as true.
    if (exported) rh.add(label(u"Exported"_s, {0, 0, 300, 200}, u"0"_s)).hidden();
    return rh;
}

// The right-hand items are placed from the right edge. At a width of 10800 the rights line ends at
// 7500 and "PAGINA:" starts at 7600; at 4000 or less the rights line would have no width left.
Section &AddPageFooterBlock(Layout &l, int width)
{
    const Font small{u"Arial"_s, 8};
    Section &pf = l.add(pageFooter(u"PageFooter"_s, 720));
    pf.add(image(u"Image1"_s, {0, 100, 560, 560}, QImage()));
    pf.add(label(u"lDerechos"_s, {700, 120, width - 4000, 230}, QString())).withFont(small);
    pf.add(label(u"lPagina"_s, {width - 3200, 120, 900, 230}, u"PAGINA:"_s)).withFont(small).bold();
    pf.add(pageNumber(u"fPagina"_s, {width - 2300, 120, 600, 230})).withFont(small).right();
    pf.add(label(u"lDe"_s, {width - 1600, 120, 500, 230}, u"DE:"_s)).withFont(small).bold();
    pf.add(pageCount(u"fPaginas"_s, {width - 1100, 120, 600, 230})).withFont(small).right();
    pf.add(line(u"lnPie"_s, 0, 380, width, 380));
    pf.add(field(u"fReportDate"_s, {700, 420, 3200, 230}, u"REPORTDATE"_s, u"dd-MMM-yyyy   HH:MM:SS"_s)).withFont(small);
    pf.add(label(u"lUsuario"_s, {width - 3200, 420, 3200, 230}, QString())).withFont(small);
    return pf;
}

}  // namespace tv::core
