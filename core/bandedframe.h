#pragma once
// The frame of the banded report layouts ("ar…"): how a layout is designed,
// started from its window, banded, and exported to a spreadsheet.
//
// A layout is a class deriving from BandedFrame whose constructor builds its
// Layout value (with the common blocks below) and passes a BandedSetup:
//  - page: landscape or as designed; margins 720 twips unless the layout
//    gives other side margins;
//  - banding, one of three variants, continuing across groups and pages:
//      BandShape     the detail's shape "shBack" alternates (first row white),
//      FieldColours  the listed detail fields alternate their back colour,
//      SectionColour the Detail section alternates (first row grey);
//  - export: with a default file name the preview gets the tool "Excel".
//    The tool hides ReportHeader, PageFooter and ReportFooter, sets the hidden
//    label "Exported" to "1" and runs again; the end of that run asks for the
//    file (filter "Archivo de Excel (*.xlsx)", ".xlsx" added when the name
//    lacks it in any letter case), writes the generated pages as a workbook
//    and unloads the layout. Cancelling stays silent; a failed write shows
//    "NO SE PUDO EXPORTAR EL ARCHIVO" and leaves no file behind.
//  - opener: a layout may disable its window while it runs and enable it
//    again at the end of the run.
//
// The window keeps one instance per layout (a QPointer; reused while its
// preview is open), sets dcRepo's source (a C++ routine or a bound
// statement on the main connection) and the captions, then calls Start.
#include "platform/reports/report.h"

#include <QColor>
#include <QPointer>
#include <QStringList>

class QWidget;

namespace tv::core {

/// Row-band colours.
inline const QColor kBandWhite{255, 255, 255};
inline const QColor kGreyC0{192, 192, 192};
inline const QColor kGreyE0{224, 224, 224};

enum class Banding { None, BandShape, FieldColours, SectionColour };

struct BandedSetup {
    bool landscape = false;
    int leftMargin = 720;
    int rightMargin = 720;
    Banding banding = Banding::None;
    QColor grey = kGreyC0;
    /// The colour of the first detail row (invalid: the variant's own,
    /// white for the band shape and the fields, grey for the section).
    QColor firstRow;
    /// FieldColours: the detail fields that take the colour.
    QStringList bandFields;
    /// Non-empty: the layout exports; the save dialog's preset name.
    QString exportFile;
    /// The workbook's sheet title.
    QString sheetTitle;
    /// The opener is disabled while the run lasts and enabled at its end.
    bool disablesOpener = false;
};

class BandedFrame : public reports::BandedReport {
    Q_OBJECT
public:
    BandedFrame(reports::Layout layout, BandedSetup setup, QWidget *opener);

    const BandedSetup &setup() const { return setup_; }
    /// Runs the layout and shows its preview (modeless). A failing source
    /// shows the error box with `operation`, leaves the opener enabled and
    /// returns false; a frame that has never been shown then deletes itself
    /// once control returns to the event loop (nothing else would free it).
    bool Start(const QString &operation);
    /// The colour the next detail row takes.
    QColor nextBand() const { return next_; }

protected:
    void ReportStart() override;
    void DetailFormat() override;
    void DetailBeforePrint() override;
    void ToolbarClick(const QString &caption) override;
    void ReportEnd() override;

private:
    void flip();
    BandedSetup setup_;
    QPointer<QWidget> opener_;
    QColor next_;
};

// ---- The common blocks of a layout design.

/// The report header: `NomCorp`, the title label `title`, one line per
/// criteria label and, for an exporting layout, the hidden "Exported" "0".
/// `width` is the printable width in twips.
reports::Section &AddReportHeaderBlock(reports::Layout &l, int width, const QString &title, const QStringList &criteria,
                                       bool exported);
/// The page footer: logo, rights line, "PAGINA:" n "DE:" m, REPORTDATE as
/// "dd-MMM-yyyy   HH:MM:SS", `lUsuario` and a rule.
reports::Section &AddPageFooterBlock(reports::Layout &l, int width);

/// Writes the generated pages of `report` to `path` through a temporary file
/// in the same folder, so a failure leaves no partial file. False on failure.
bool ExportPages(const reports::Report &report, const QString &path, const QString &sheetTitle);

}  // namespace tv::core
