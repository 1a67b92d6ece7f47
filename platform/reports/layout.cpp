#include "platform/reports/layout.h"

#include <algorithm>
#include <stdexcept>

namespace tv::reports {

namespace {
bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

[[noreturn]] void missing(const char *what, const QString &name)
{
    throw std::out_of_range(std::string(what) + " not found: " + name.toStdString());
}

Control make(ControlKind kind, const QString &name, Rect r)
{
    Control c;
    c.kind = kind;
    c.name = name;
    c.rect = r;
    return c;
}

Section makeSection(SectionKind kind, const QString &name, int height)
{
    Section s;
    s.kind = kind;
    s.name = name;
    s.height = height;
    return s;
}

int rank(SectionKind k)
{
    switch (k) {
    case SectionKind::ReportHeader: return 0;
    case SectionKind::PageHeader: return 1;
    case SectionKind::GroupHeader: return 2;
    case SectionKind::Detail: return 3;
    case SectionKind::GroupFooter: return 4;
    case SectionKind::PageFooter: return 5;
    case SectionKind::ReportFooter: return 6;
    }
    return 3;
}

// The header a footer closes: named, or paired by the usual names.
QString pairedHeaderName(const Section &footer)
{
    if (!footer.headerName.isEmpty()) return footer.headerName;
    const QString n = footer.name;
    if (n.startsWith(QLatin1String("gf"), Qt::CaseInsensitive)) return QStringLiteral("gh") + n.mid(2);
    if (n.endsWith(QLatin1String("_Footer"), Qt::CaseInsensitive)) return n.left(n.size() - 7) + QStringLiteral("_Header");
    if (n.endsWith(QLatin1String("Footer"), Qt::CaseInsensitive)) return n.left(n.size() - 6) + QStringLiteral("Header");
    return {};
}
} // namespace

Control label(const QString &name, Rect r, const QString &caption)
{
    Control c = make(ControlKind::Label, name, r);
    c.caption = caption;
    return c;
}

Control field(const QString &name, Rect r, const QString &column, const QString &format)
{
    Control c = make(ControlKind::Field, name, r);
    c.dataField = column;
    c.format = format;
    return c;
}

Control pageNumber(const QString &name, Rect r, const QString &format)
{
    Control c = make(ControlKind::Field, name, r);
    c.summary = Summary::PageNumber;
    c.format = format;
    return c;
}

Control pageCount(const QString &name, Rect r, const QString &format)
{
    Control c = make(ControlKind::Field, name, r);
    c.summary = Summary::PageCount;
    c.format = format;
    return c;
}

Control line(const QString &name, int x1, int y1, int x2, int y2, double widthPt)
{
    Control c = make(ControlKind::Line, name, {x1, y1, x2 - x1, y2 - y1});
    c.lineWidthPt = widthPt;
    return c;
}

Control shape(const QString &name, Rect r, const QColor &fill, const QColor &outline)
{
    Control c = make(ControlKind::Shape, name, r);
    c.backColor = fill;
    c.lineColor = outline;
    return c;
}

Control image(const QString &name, Rect r, const QImage &img)
{
    Control c = make(ControlKind::Image, name, r);
    c.image = img;
    return c;
}

Control &Section::add(Control c)
{
    controls.push_back(std::move(c));
    return controls.back();
}

Control *Section::findControl(const QString &name)
{
    for (Control &c : controls)
        if (sameName(c.name, name)) return &c;
    return nullptr;
}

const Control *Section::findControl(const QString &name) const { return const_cast<Section *>(this)->findControl(name); }

Control &Section::control(const QString &name)
{
    if (Control *c = findControl(name)) return *c;
    missing("control", name);
}

const Control &Section::control(const QString &name) const { return const_cast<Section *>(this)->control(name); }

Section reportHeader(const QString &name, int height) { return makeSection(SectionKind::ReportHeader, name, height); }
Section pageHeader(const QString &name, int height) { return makeSection(SectionKind::PageHeader, name, height); }
Section groupHeader(const QString &name, int height, const QStringList &groupBy)
{
    Section s = makeSection(SectionKind::GroupHeader, name, height);
    s.groupBy = groupBy;
    return s;
}
Section detail(const QString &name, int height) { return makeSection(SectionKind::Detail, name, height); }
Section groupFooter(const QString &name, int height, const QString &headerName)
{
    Section s = makeSection(SectionKind::GroupFooter, name, height);
    s.headerName = headerName;
    return s;
}
Section pageFooter(const QString &name, int height) { return makeSection(SectionKind::PageFooter, name, height); }
Section reportFooter(const QString &name, int height) { return makeSection(SectionKind::ReportFooter, name, height); }

Section &Layout::add(Section s)
{
    if (s.kind == SectionKind::GroupFooter) {
        // Pair the footer with its header now: by name, else the innermost
        // group that has no footer yet.
        QString h = pairedHeaderName(s);
        if (h.isEmpty() || !findSection(h)) {
            h.clear();
            for (auto it = sections.rbegin(); it != sections.rend() && h.isEmpty(); ++it) {
                if (it->kind != SectionKind::GroupHeader) continue;
                const bool closed = std::any_of(sections.begin(), sections.end(), [&](const Section &x) {
                    return x.kind == SectionKind::GroupFooter && sameName(x.headerName, it->name);
                });
                if (!closed) h = it->name;
            }
        }
        s.headerName = h;
    }
    const QString name = s.name;
    sections.push_back(std::move(s));
    // Fixed order: by kind; headers in the order added; footers innermost first.
    QStringList headers;
    for (const Section &x : sections)
        if (x.kind == SectionKind::GroupHeader) headers << x.name.toLower();
    auto level = [&headers](const Section &f) { return int(headers.indexOf(f.headerName.toLower())); };
    std::stable_sort(sections.begin(), sections.end(), [&](const Section &a, const Section &b) {
        if (rank(a.kind) != rank(b.kind)) return rank(a.kind) < rank(b.kind);
        if (a.kind == SectionKind::GroupFooter) return level(a) > level(b);
        return false;
    });
    return section(name);
}

Section *Layout::findSection(const QString &name)
{
    for (Section &s : sections)
        if (sameName(s.name, name)) return &s;
    return nullptr;
}

const Section *Layout::findSection(const QString &name) const { return const_cast<Layout *>(this)->findSection(name); }

Section &Layout::section(const QString &name)
{
    if (Section *s = findSection(name)) return *s;
    missing("section", name);
}

const Section &Layout::section(const QString &name) const { return const_cast<Layout *>(this)->section(name); }

Section *Layout::sectionOf(SectionKind kind)
{
    for (Section &s : sections)
        if (s.kind == kind) return &s;
    return nullptr;
}

const Section *Layout::sectionOf(SectionKind kind) const { return const_cast<Layout *>(this)->sectionOf(kind); }

Control *Layout::findControl(const QString &name)
{
    for (Section &s : sections)
        if (Control *c = s.findControl(name)) return c;
    return nullptr;
}

Control &Layout::control(const QString &name)
{
    if (Control *c = findControl(name)) return *c;
    missing("control", name);
}

int Layout::groupCount() const
{
    return int(std::count_if(sections.begin(), sections.end(), [](const Section &s) { return s.kind == SectionKind::GroupHeader; }));
}

int Layout::groupLevel(const Section &s) const
{
    const QString header = s.kind == SectionKind::GroupHeader ? s.name
                           : s.kind == SectionKind::GroupFooter ? s.headerName
                                                                : QString();
    if (header.isEmpty()) return -1;
    int level = 0;
    for (const Section &x : sections) {
        if (x.kind != SectionKind::GroupHeader) continue;
        if (sameName(x.name, header)) return level;
        ++level;
    }
    return -1;
}

} // namespace tv::reports
