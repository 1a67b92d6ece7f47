#include "platform/reports/xlsx.h"

#include "platform/format/format.h"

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
    lxw_format *get(const QString &numFormat, bool bold)
    {
        const QString key = numFormat + (bold ? QStringLiteral("|b") : QStringLiteral("|"));
        auto it = cache_.constFind(key);
        if (it != cache_.constEnd()) return *it;
        lxw_format *f = workbook_add_format(wb_);
        if (!numFormat.isEmpty()) format_set_num_format(f, numFormat.toUtf8().constData());
        if (bold) format_set_bold(f);
        cache_.insert(key, f);
        return f;
    }

private:
    lxw_workbook *wb_;
    QHash<QString, lxw_format *> cache_;
};
} // namespace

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
    // Rows: the printed lines of each band; columns: distinct left edges.
    std::vector<std::vector<Cell>> rows;
    std::vector<double> lefts;
    for (const Band &b : output.bands) {
        const print::Page &page = output.document.pages[size_t(b.page)];
        std::vector<Cell> cells;
        for (size_t i = b.firstItem; i < b.endItem; ++i)
            if (const auto *t = std::get_if<print::TextItem>(&page.items[i]); t && !t->text.isEmpty())
                cells.push_back({t->x, t});
        std::stable_sort(cells.begin(), cells.end(), [](const Cell &a, const Cell &c) {
            if (std::fabs(a.item->y - c.item->y) > kRowTolerance) return a.item->y < c.item->y;
            return a.x < c.x;
        });
        for (size_t i = 0; i < cells.size();) {
            size_t j = i;
            std::vector<Cell> row;
            while (j < cells.size() && std::fabs(cells[j].item->y - cells[i].item->y) <= kRowTolerance) row.push_back(cells[j++]);
            for (const Cell &c : row) lefts.push_back(c.x);
            rows.push_back(std::move(row));
            i = j;
        }
    }
    std::sort(lefts.begin(), lefts.end());
    std::vector<double> columns;
    for (double x : lefts)
        if (columns.empty() || x - columns.back() > kColumnTolerance) columns.push_back(x);
    auto columnOf = [&](double x) {
        auto it = std::upper_bound(columns.begin(), columns.end(), x + kColumnTolerance);
        return int(std::max<std::ptrdiff_t>(0, (it - columns.begin()) - 1));
    };

    lxw_workbook *wb = workbook_new(path.toLocal8Bit().constData());
    if (!wb) return false;
    lxw_worksheet *ws = workbook_add_worksheet(wb, sheetName(sheetTitle).toUtf8().constData());
    Formats formats(wb);
    std::map<int, int> widths;
    lxw_row_t r = 0;
    for (const auto &row : rows) {
        std::map<int, QString> joined;  // two texts in one column share the cell
        for (const Cell &c : row) {
            const print::TextItem &t = *c.item;
            const int col = columnOf(c.x);
            widths[col] = std::max(widths[col], int(t.text.size()));
            const int type = t.value.metaType().id();
            const bool numberPattern = fmt::IsNumberPattern(t.format);
            QDate day;
            QTime time;
            const bool isDate = (type == QMetaType::QDate || type == QMetaType::QDateTime ||
                                 (type == QMetaType::QString && !t.format.isEmpty() && !numberPattern)) &&
                                fmt::DateFromVariant(t.value, day, time);
            Money m;
            if (!joined.count(col) && t.value.isValid() && !t.value.isNull() && numberPattern &&
                fmt::NumberFromVariant(t.value, m)) {
                worksheet_write_number(ws, r, lxw_col_t(col), m.toDouble(), formats.get(t.format, t.font.bold));
                joined[col] = QString();
                continue;
            }
            if (!joined.count(col) && isDate) {
                lxw_datetime d{day.year(), day.month(), day.day(), time.hour(), time.minute(), double(time.second())};
                worksheet_write_datetime(ws, r, lxw_col_t(col), &d,
                                         formats.get(spreadsheetFormat(t.format, true), t.font.bold));
                joined[col] = QString();
                continue;
            }
            QString &text = joined[col];
            text = text.isEmpty() ? t.text : text + u' ' + t.text;
            worksheet_write_string(ws, r, lxw_col_t(col), text.toUtf8().constData(), formats.get({}, t.font.bold));
        }
        ++r;
    }
    for (const auto &[col, w] : widths)
        worksheet_set_column(ws, lxw_col_t(col), lxw_col_t(col), std::clamp(w + 2, 6, 60), nullptr);
    return workbook_close(wb) == LXW_NO_ERROR;
}

} // namespace tv::reports
