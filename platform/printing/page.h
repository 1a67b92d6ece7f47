#pragma once
// The page model: pages of texts placed in centimetres (font, size, weight,
// alignment), lines, boxes and pictures, each page with its own paper and
// orientation. Every printed document of the system is built as one of these
// and then rendered: to a printer, a PDF file, PNG pages or the preview.
// Tests read it back to check where each text stands.
#include <QColor>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <variant>
#include <vector>

namespace tv::print {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kCmPerInch = 2.54;
inline double twipsToCm(double twips) { return twips * kCmPerInch / kTwipsPerInch; }
inline double cmToTwips(double cm) { return cm * kTwipsPerInch / kCmPerInch; }

/// A font as the layouts name it ("Arial", "Courier New", "Draft 20cpi"...);
/// fonts.h maps it to an installed one.
struct Font {
    QString name = QStringLiteral("Arial");
    double size = 10;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const Font &) const = default;
};

enum class Align { Left, Center, Right };

/// A text. (x, y) is its top-left corner in cm from the top-left of the
/// printable area. With a width the text is aligned (and clipped) in the box
/// [x, x + width]; with `wrap` it breaks into lines within that width.
struct TextItem {
    double x = 0, y = 0, width = 0, height = 0;
    QString text;
    Font font;
    Align align = Align::Left;
    bool wrap = false;
    QColor color = Qt::black;
    QColor background;  // invalid: transparent
    QVariant value;     // a field's own value (number, date), for exports
    QString format;     // the pattern the value was shown with
};

struct LineItem {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double widthPt = 0.75;
    QColor color = Qt::black;
};

/// A rectangle: filled, outlined or both.
struct BoxItem {
    double x = 0, y = 0, width = 0, height = 0;
    QColor fill;    // invalid: not filled
    QColor border;  // invalid: no outline
    double borderPt = 0.75;
};

struct ImageItem {
    double x = 0, y = 0, width = 0, height = 0;
    QImage image;
};

using Item = std::variant<TextItem, LineItem, BoxItem, ImageItem>;

/// Paper and orientation of one page.
struct PageSetup {
    QPageSize size = QPageSize(QPageSize::Letter);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    /// Width and height in cm as the page is read (landscape swaps them).
    double widthCm() const;
    double heightCm() const;
    bool operator==(const PageSetup &o) const { return size.isEquivalentTo(o.size) && orientation == o.orientation; }
};

struct Page {
    PageSetup setup;
    std::vector<Item> items;

    Page() = default;
    Page(const Page &) = default;
    Page &operator=(const Page &) = default;
    // QPageSize has no move of its own; copying it only shares its data, so a
    // page moves without throwing and a vector of pages never copies them.
    Page(Page &&o) noexcept : setup(o.setup), items(std::move(o.items)) {}
    Page &operator=(Page &&o) noexcept
    {
        setup = o.setup;
        items = std::move(o.items);
        return *this;
    }

    TextItem &addText(double x, double y, const QString &text, const Font &font = {});
    void addLine(double x1, double y1, double x2, double y2, double widthPt = 0.75);
    void addBox(double x, double y, double w, double h, const QColor &fill, const QColor &border = {});

    /// The texts of the page in the order they were placed.
    std::vector<const TextItem *> texts() const;
    /// The first text equal to `text` (nullptr when none).
    const TextItem *findText(const QString &text) const;
    /// The first text that contains `part`.
    const TextItem *findTextContaining(const QString &part) const;
    /// All texts, each as one entry, in reading order (top to bottom, left to right).
    QStringList textLines() const;
};

/// One print job: its pages, its title (the spooler's document name) and copies.
struct Document {
    QString title;
    std::vector<Page> pages;
    int copies = 1;
    /// Positions count from the paper's corner (reports, whose margins are
    /// their own) rather than from the printer's printable area (the printer object).
    bool fromPaperEdge = false;

    int pageCount() const { return int(pages.size()); }
    bool isEmpty() const { return pages.empty(); }
};

}  // namespace tv::print
