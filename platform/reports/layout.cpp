/*
 * Builds the sections and controls of a report layout and keeps the sections in printing order.
 * The free builder functions return plain values, which Section::add and Layout::add store in
 * vectors. Each Layout::add re-sorts the whole list, taking the depth of group footers from
 * groupLevel, which derives it from the headers present at that moment. Lookups by name ignore
 * letter case and scan those vectors, so the references and pointers they give out hold only until
 * the next add to the same vector.
 */
#include "platform/reports/layout.h"

#include <QHash>

#include <algorithm>
#include <stdexcept>

namespace tv::reports {

namespace {
bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The element of `list` named `name`, letter case ignored.
template <class T>
T *byName(std::vector<T> &list, const QString &name)
{
    // The first match wins, so of two entries with one name only the earlier in the list is
    // reached.
    for (T &x : list)
        if (sameName(x.name, name)) return &x;
    return nullptr;
}

// Being noreturn, it lets the reference-returning lookups end in this call without a return
// statement of their own.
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

// Place of a kind in printing order. Layout::add only compares these numbers, so their order
// matters and not their size.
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
    // An explicit header name comes before any pairing by pattern. Otherwise "gfZona" gives
    // "ghZona" and "Zona_Footer" gives "Zona_Header"; a name that fits no pattern gives an empty
    // string, which groupLevel treats as unpaired unless a header's name is empty too.
    if (!footer.headerName.isEmpty()) return footer.headerName;
    const QString n = footer.name;
    if (n.startsWith(QLatin1String("gf"), Qt::CaseInsensitive)) return QStringLiteral("gh") + n.mid(2);
    if (n.endsWith(QLatin1String("_Footer"), Qt::CaseInsensitive))
        return n.left(n.size() - 7) + QStringLiteral("_Header");
    if (n.endsWith(QLatin1String("Footer"), Qt::CaseInsensitive))
        return n.left(n.size() - 6) + QStringLiteral("Header");
    return {};
}
}  // namespace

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
    Control c = field(name, r, {}, format);
    c.summary = Summary::PageNumber;
    return c;
}

Control pageCount(const QString &name, Rect r, const QString &format)
{
    Control c = field(name, r, {}, format);
    c.summary = Summary::PageCount;
    return c;
}

Control line(const QString &name, int x1, int y1, int x2, int y2, double widthPt)
{
    // The end point is kept as an offset that may be negative: a line from x 100 to x 40 stores
    // width -60, and left + width gives 40 again.
    Control c = make(ControlKind::Line, name, {x1, y1, x2 - x1, y2 - y1});
    c.lineWidthPt = widthPt;
    return c;
}

Control shape(const QString &name, Rect r, const QColor &fill, const QColor &outline)
{
    Control c = make(ControlKind::Shape, name, r);
    c.backColor = fill;
    // Replaces the control's default black, so a shape built without an outline colour has an
    // invalid one, meaning no outline.
    c.lineColor = outline;
    return c;
}

Control image(const QString &name, Rect r, const QImage &img)
{
    Control c = make(ControlKind::Image, name, r);
    c.image = img;
    return c;
}

// The returned reference is meant for chaining the builders at once; the next add may move the
// controls elsewhere in memory.
Control &Section::add(Control c)
{
    controls.push_back(std::move(c));
    return controls.back();
}

Control *Section::findControl(const QString &name) { return byName(controls, name); }

const Control *Section::findControl(const QString &name) const
{
    // The cast selects the non-const overload, which changes nothing here; without it this
    // function would call itself endlessly.
    return const_cast<Section *>(this)->findControl(name);
}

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
    // Kept because `s` is moved from on the next line, and the section is looked up again by name
    // once sorted.
    const QString name = s.name;
    sections.push_back(std::move(s));
    // Fixed order: by kind; headers in the order added; footers innermost first.
    QHash<const Section *, int> levels;
    // All levels are taken before any section is moved out, since groupLevel reads the names of
    // the whole list. The addresses used as keys hold through the next loop because the vector is
    // not resized until clear().
    for (const Section &x : sections)
        if (x.kind == SectionKind::GroupFooter) levels.insert(&x, groupLevel(x));
    std::vector<std::pair<int, Section>> keyed;
    for (Section &x : sections) keyed.push_back({levels.value(&x, 0), std::move(x)});
    // Stability keeps sections of one kind in the order added, which is what sets the nesting of
    // the group headers. Only footers compare levels, deeper first: a footer of level 1 goes
    // before one of level 0. As levels are recomputed on each add, a footer added before its
    // header still settles in its place later.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        if (rank(a.second.kind) != rank(b.second.kind)) return rank(a.second.kind) < rank(b.second.kind);
        return a.second.kind == SectionKind::GroupFooter && a.first > b.first;
    });
    sections.clear();
    for (auto &k : keyed) sections.push_back(std::move(k.second));
    return section(name);
}

Section *Layout::findSection(const QString &name) { return byName(sections, name); }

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
    // Sections are searched in printing order, so a control name used in two sections yields the
    // one that prints first.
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
    return int(std::count_if(sections.begin(), sections.end(),
                             [](const Section &s) { return s.kind == SectionKind::GroupHeader; }));
}

// A group's level is its header's index among the group headers. A footer that pairs with none is
// recognised by its address, so `s` must then be an element of `sections`; a copy gives -1.
int Layout::groupLevel(const Section &s) const
{
    QStringList headers;
    for (const Section &x : sections)
        if (x.kind == SectionKind::GroupHeader) headers << x.name.toLower();
    if (s.kind == SectionKind::GroupHeader) return int(headers.indexOf(s.name.toLower()));
    if (s.kind != SectionKind::GroupFooter) return -1;
    // A footer closes the header it names or pairs with by name; the others
    // close the remaining groups from the innermost out, in the order they stand.
    auto paired = [&](const Section &f) { return int(headers.indexOf(pairedHeaderName(f).toLower())); };
    // A headerName that matches no header also gives -1 here, and the footer then takes one of the
    // remaining groups.
    const int own = paired(s);
    if (own >= 0) return own;
    std::vector<bool> taken(size_t(headers.size()), false);
    for (const Section &x : sections)
        if (x.kind == SectionKind::GroupFooter && paired(x) >= 0) taken[size_t(paired(x))] = true;
    // Starts one past the innermost level and steps outwards over taken ones. With headers ghA,
    // ghB, ghC and footers gfB, x, y, level 1 is taken: x gets 2, and y passes 1 and gets 0. A
    // footer with no group left ends up with a negative level.
    int level = int(headers.size());
    for (const Section &x : sections) {
        if (x.kind != SectionKind::GroupFooter || paired(x) >= 0) continue;
        do --level;
        while (level >= 0 && taken[size_t(level)]);
        if (&x == &s) return level;
    }
    return -1;
}

}  // namespace tv::reports
