#include "platform/reports/xlsx.h"

#include "platform/format/format.h"
#include "platform/reports/headingfit.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>
#include <xlsxwriter.h>

namespace tv::reports {

namespace {
constexpr double kColumnTolerance = 0.25;  // cm: texts this close share a column
constexpr double kRowTolerance = 0.05;     // cm: texts this close share a row

struct Cell {
    double x;
    const print::TextItem *item;
};

// The printed lines of one band: its texts by line (texts this close in y
// share one), left to right; `lines` marks where each line ends in `cells`.
void bandLines(const print::Page &page, const Band &b, std::vector<Cell> &cells, std::vector<size_t> &lines)
{
    cells.clear();
    lines.clear();
    for (size_t i = b.firstItem; i < b.endItem; ++i)
        if (const auto *t = std::get_if<print::TextItem>(&page.items[i]); t && !t->text.isEmpty())
            cells.push_back({t->x, t});
    std::stable_sort(cells.begin(), cells.end(), [](const Cell &a, const Cell &c) {
        if (std::fabs(a.item->y - c.item->y) > kRowTolerance) return a.item->y < c.item->y;
        return a.x < c.x;
    });
    for (size_t i = 0; i < cells.size();) {
        size_t j = i;
        while (j < cells.size() && std::fabs(cells[j].item->y - cells[i].item->y) <= kRowTolerance) ++j;
        lines.push_back(j);
        i = j;
    }
}

QString sheetName(const QString &title)
{
    QString s = title;
    s.remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")));
    s = s.trimmed().left(31);
    return s.isEmpty() ? QStringLiteral("Reporte") : s;
}

class Formats {
public:
    explicit Formats(lxw_workbook *wb) : wb_(wb) {}
    /// The format of a cell shown with one of our patterns (a date's
    /// pattern becomes the spreadsheet's own form).
    lxw_format *get(const QString &pattern, bool bold, bool isDate = false)
    {
        // A cell without a pattern or weight takes the workbook's default
        // format: libxlsxwriter finds a format equal to one it already holds
        // anew for every cell (a key made and hashed each time).
        if (pattern.isEmpty() && !bold && !isDate) return nullptr;
        // Cells mostly take the format the cell before them in that column took.
        const int kind = (bold ? 1 : 0) + (isDate ? 2 : 0);
        Recent &r = recent_[kind];
        if (r.format && r.pattern == pattern) return r.format;
        r.pattern = pattern;
        return r.format = lookUp(pattern, bold, isDate, kind);
    }

private:
    struct Recent {
        QString pattern;
        lxw_format *format = nullptr;
    };
    lxw_format *lookUp(const QString &pattern, bool bold, bool isDate, int kind)
    {
        QHash<QString, lxw_format *> &cache = cache_[kind];
        auto it = cache.constFind(pattern);
        if (it != cache.constEnd()) return *it;
        const QString numFormat = isDate ? spreadsheetFormat(pattern, true) : pattern;
        // Equal formats are one format of the workbook.
        const QString key = numFormat + (bold ? QStringLiteral("|b") : QStringLiteral("|"));
        lxw_format *f = made_.value(key);
        if (!f) {
            f = workbook_add_format(wb_);
            if (!numFormat.isEmpty()) format_set_num_format(f, numFormat.toUtf8().constData());
            if (bold) format_set_bold(f);
            made_.insert(key, f);
        }
        cache.insert(pattern, f);
        return f;
    }

    lxw_workbook *wb_;
    Recent recent_[4];
    QHash<QString, lxw_format *> cache_[4];  // by pattern: plain, bold, date, bold date
    QHash<QString, lxw_format *> made_;      // by spreadsheet format and weight
};

// Whether a pattern formats numbers, asked once per pattern.
class NumberPatterns {
public:
    bool isNumber(const QString &pattern)
    {
        if (pattern == lastPattern_) return last_;
        auto it = known_.constFind(pattern);
        if (it == known_.constEnd()) it = known_.insert(pattern, fmt::IsNumberPattern(pattern));
        lastPattern_ = pattern;
        return last_ = *it;
    }

private:
    QHash<QString, bool> known_;
    QString lastPattern_;
    bool last_ = false;
};
}  // namespace

QString spreadsheetFormat(const QString &pattern, bool isDate)
{
    if (!isDate) return pattern;
    QString p = pattern;
    p.replace(QStringLiteral("AMPM"), QStringLiteral("AM/PM"), Qt::CaseInsensitive);
    // Month names in Spanish (Guatemala), minutes written "MM" after hours stay minutes.
    QString out;
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'A' && p.mid(i, 5) == QLatin1String("AM/PM")) {
            out += QStringLiteral("AM/PM");
            i += 4;
            continue;
        }
        out += c.toLower();
    }
    return QStringLiteral("[$-100A]") + out;
}

bool writeSpreadsheet(const Output &output, const QString &path, const QString &sheetTitle)
{
    // Rows: the printed lines of each band; columns: distinct left edges,
    // which the layout noted with the longest text at each. The rows are
    // written one by one, a page at a time.
    const std::map<double, int> lefts = output.textColumns();
    std::vector<Band> bands;
    std::vector<Cell> cells;
    std::vector<size_t> lines;
    std::vector<double> columns;
    for (const auto &[x, longest] : lefts)
        if (columns.empty() || x - columns.back() > kColumnTolerance) columns.push_back(x);
    auto columnOf = [&](double x) {
        auto it = std::upper_bound(columns.begin(), columns.end(), x + kColumnTolerance);
        return int(std::max<std::ptrdiff_t>(0, (it - columns.begin()) - 1));
    };
    std::map<int, int> widths;
    for (const auto &[x, longest] : lefts) widths[columnOf(x)] = std::max(widths[columnOf(x)], longest);

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;  // rows go to disk as they are written
    lxw_workbook *wb = workbook_new_opt(path.toLocal8Bit().constData(), &options);
    if (!wb) return false;
    lxw_worksheet *ws = workbook_add_worksheet(wb, sheetName(sheetTitle).toUtf8().constData());
    for (const auto &[col, w] : widths)
        worksheet_set_column(ws, lxw_col_t(col), lxw_col_t(col), std::clamp(w + 2, 6, 60), nullptr);
    Formats formats(wb);
    NumberPatterns patterns;
    std::vector<std::pair<int, QString>> joined;  // two texts in one column share the cell
    lxw_row_t r = 0;
    for (int p = 0; p < output.pageCount(); ++p) {
        bands.clear();
        const print::Page page = output.page(p, &bands);
        for (const Band &b : bands) {
            bandLines(page, b, cells, lines);
            size_t begin = 0;
            for (const size_t end : lines) {
                joined.clear();
                for (size_t k = std::exchange(begin, end); k < end; ++k) {
                    const Cell &c = cells[k];
                    const print::TextItem &t = *c.item;
                    const int col = columnOf(c.x);
                    auto cell =
                        std::find_if(joined.begin(), joined.end(), [col](const auto &j) { return j.first == col; });
                    const bool taken = cell != joined.end();
                    const int type = t.value.metaType().id();
                    const bool numberPattern = !t.format.isEmpty() && patterns.isNumber(t.format);
                    Money m;
                    if (!taken && t.value.isValid() && !t.value.isNull() && numberPattern
                        && fmt::NumberFromVariant(t.value, m)) {
                        worksheet_write_number(ws, r, lxw_col_t(col), m.toDouble(), formats.get(t.format, t.font.bold));
                        joined.emplace_back(col, QString());
                        continue;
                    }
                    QDate day;
                    QTime time;
                    const bool isDate = (type == QMetaType::QDate || type == QMetaType::QDateTime
                                         || (type == QMetaType::QString && !t.format.isEmpty() && !numberPattern))
                                        && fmt::DateFromVariant(t.value, day, time);
                    if (!taken && isDate) {
                        lxw_datetime d{day.year(),  day.month(),   day.day(),
                                       time.hour(), time.minute(), double(time.second())};
                        worksheet_write_datetime(ws, r, lxw_col_t(col), &d, formats.get(t.format, t.font.bold, true));
                        joined.emplace_back(col, QString());
                        continue;
                    }
                    if (!taken) cell = joined.emplace(joined.end(), col, QString());
                    QString &text = cell->second;
                    // The sheet's cell takes the whole of a value the page shows cut.
                    const QString shown = t.text.endsWith(kCutMark) && t.value.isValid()
                                              ? fmt::FormatValue(t.value, t.format)
                                              : t.text;
                    text = text.isEmpty() ? shown : text + u' ' + shown;
                    worksheet_write_string(ws, r, lxw_col_t(col), text.toUtf8().constData(),
                                           formats.get({}, t.font.bold));
                }
                ++r;
            }
        }
    }
    return workbook_close(wb) == LXW_NO_ERROR;
}

}  // namespace tv::reports
