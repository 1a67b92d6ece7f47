#pragma once
// A report layout as a plain C++ value: the page (paper, orientation, margins
// in twips) and the sections in their fixed printing order — report header,
// page header, group headers, detail, group footers (innermost first), page
// footer, report footer — each holding named controls. Sections and controls
// are found by name without regard to letter case. A layout is written as
// C++ code with the builders below; the opening window and the layout's
// event handlers change captions, fields, colours and visibility at run time.
#include "platform/printing/page.h"

#include <QColor>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <vector>

namespace tv::reports {

using print::Align;
using print::Font;

/// Position and size in twips (1/1440 inch), from the section's top-left corner.
struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
};

enum class ControlKind { Label, Field, Line, Shape, Image };

/// What a field shows besides a column's value.
enum class Summary {
    None,
    Sum,         // the sum of its column over the rows of its scope
    PageNumber,  // the current page number
    PageCount,   // the number of pages of the report
};

/// Which rows a sum covers. Auto: the enclosing group for group sections and
/// the detail (the whole report when there is no group), the page for page
/// sections, the whole report for report sections.
enum class SumScope { Auto, Group, Page, Report };

struct Control {
    ControlKind kind = ControlKind::Label;
    QString name;
    Rect rect;  // a line runs from (left, top) to (left + width, top + height)
    /// A label's text. The codes %p (page number), %P (number of pages),
    /// %d (today, short form), %D (today, long form), %t (time, short form),
    /// %T (time, long form) and %i (the report's title) are filled in.
    QString caption;
    QString dataField;  // a field's column
    QString format;     // pattern of platform/format ("#,##0.00", "dd-MMM-yyyy"...)
    Summary summary = Summary::None;
    SumScope scope = SumScope::Auto;
    QString sumGroup;  // SumScope::Group: the group header's name (empty: the enclosing group)
    Font font;
    Align align = Align::Left;
    bool wrap = false;     // break the text into lines within the width
    bool canGrow = false;  // grow (and the section with it) to show all of a wrapped text
    QColor foreColor = Qt::black;
    QColor backColor;              // invalid: transparent. For a shape: its fill
    QColor lineColor = Qt::black;  // lines and shape outlines (invalid: none)
    double lineWidthPt = 0.75;
    QImage image;
    bool visible = true;
    /// A label that captions a group's value ("CUENTA:" before the account):
    /// the headings of an empty report leave it off, as they leave the value.
    bool valueCaption = false;

    // Builders, for writing layouts compactly.
    Control &withFont(const Font &f)
    {
        font = f;
        return *this;
    }
    Control &fontName(const QString &n)
    {
        font.name = n;
        return *this;
    }
    Control &size(double pt)
    {
        font.size = pt;
        return *this;
    }
    Control &bold(bool on = true)
    {
        font.bold = on;
        return *this;
    }
    Control &italic(bool on = true)
    {
        font.italic = on;
        return *this;
    }
    Control &right()
    {
        align = Align::Right;
        return *this;
    }
    Control &center()
    {
        align = Align::Center;
        return *this;
    }
    Control &fmt(const QString &pattern)
    {
        format = pattern;
        return *this;
    }
    Control &sum(SumScope s = SumScope::Auto, const QString &group = {})
    {
        summary = Summary::Sum;
        scope = s;
        sumGroup = group;
        return *this;
    }
    Control &grow()
    {
        wrap = true;
        canGrow = true;
        return *this;
    }
    Control &captionsValue()
    {
        valueCaption = true;
        return *this;
    }
    Control &hidden()
    {
        visible = false;
        return *this;
    }
    Control &back(const QColor &c)
    {
        backColor = c;
        return *this;
    }
    Control &fore(const QColor &c)
    {
        foreColor = c;
        return *this;
    }
};

Control label(const QString &name, Rect r, const QString &caption);
Control field(const QString &name, Rect r, const QString &column, const QString &format = {});
Control pageNumber(const QString &name, Rect r, const QString &format = {});
Control pageCount(const QString &name, Rect r, const QString &format = {});
Control line(const QString &name, int x1, int y1, int x2, int y2, double widthPt = 0.75);
Control shape(const QString &name, Rect r, const QColor &fill, const QColor &outline = {});
Control image(const QString &name, Rect r, const QImage &img);

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

struct Section {
    SectionKind kind = SectionKind::Detail;
    QString name;
    int height = 0;  // twips; grows with controls that can grow
    bool visible = true;
    QColor backColor;            // invalid: transparent
    bool newPageBefore = false;  // start on a new page (unless already at the top of one)
    bool newPageAfter = false;   // what follows starts on a new page
    /// Group header of column captions: on a report with no rows at all it
    /// still prints once, below the page header, with its fields empty and
    /// without the captions of their values (Control::valueCaption), so an
    /// empty report shows its headings. Leave it off where the header shows
    /// a group's data (a client's or an article's block).
    bool printWhenEmpty = false;
    /// Group header over flat rows: the columns whose change starts a new
    /// group (rows must come ordered by them). Over shaped data a group
    /// header's level is its place among the group headers.
    QStringList groupBy;
    /// Group footer: the name of its header (empty: paired by name,
    /// "ghX"/"gfX" or "X_Header"/"X_Footer", else the innermost group left).
    QString headerName;
    std::vector<Control> controls;

    Control &add(Control c);
    /// The control of that name (letter case ignored); throws std::out_of_range.
    Control &control(const QString &name);
    const Control &control(const QString &name) const;
    Control *findControl(const QString &name);
    const Control *findControl(const QString &name) const;
};

Section reportHeader(const QString &name, int height);
Section pageHeader(const QString &name, int height);
Section groupHeader(const QString &name, int height, const QStringList &groupBy = {});
Section detail(const QString &name, int height);
Section groupFooter(const QString &name, int height, const QString &headerName = {});
Section pageFooter(const QString &name, int height);
Section reportFooter(const QString &name, int height);

/// Page margins in twips.
struct Margins {
    int left = 1440, top = 1440, right = 1440, bottom = 1440;
    static Margins all(int twips) { return {twips, twips, twips, twips}; }
};

struct Layout {
    QString name;   // "drBitacora"
    QString title;  // the preview window's caption
    QPageSize paper = QPageSize(QPageSize::Letter);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    Margins margins;
    std::vector<Section> sections;  // always in printing order
    /// Texts wider than their box print smaller or cut with the mark (see
    /// FitText); off only to measure what that costs.
    bool fitTexts = true;

    /// Adds a section at its place in the fixed order; returns it.
    Section &add(Section s);
    /// The section of that name (letter case ignored); throws std::out_of_range.
    Section &section(const QString &name);
    const Section &section(const QString &name) const;
    Section *findSection(const QString &name);
    const Section *findSection(const QString &name) const;
    /// The first section of a kind (nullptr when none).
    Section *sectionOf(SectionKind kind);
    const Section *sectionOf(SectionKind kind) const;
    /// A control of any section; throws std::out_of_range.
    Control &control(const QString &name);
    Control *findControl(const QString &name);

    /// Group headers in order, outermost first.
    int groupCount() const;
    /// Level (0 outermost) of a group header or footer; -1 for other sections.
    int groupLevel(const Section &s) const;
};

}  // namespace tv::reports
