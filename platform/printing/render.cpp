/*
 * Turns the page model into QPainter calls. The PDF and printer routes pass their pages to
 * paintDocument, which sets each page's paper before painting it, while pageImage paints one page
 * on a white bitmap. Both end in paintPage, where Drawer has an overload for each kind of item and
 * scales centimetres to device pixels. Items are drawn in stored order, so later ones cover
 * earlier ones.
 */
#include "platform/printing/render.h"

#include "platform/printing/fonts.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace tv::print {

namespace {
QPageLayout layoutFor(const PageSetup &s) { return QPageLayout(s.size, s.orientation, QMarginsF(0, 0, 0, 0)); }

// What the painter holds between items: a page draws many texts in one font
// and colour, and setting them again costs every renderer (a PDF restates them).
struct PainterState {
    // Until a font has been set, the painter's own is unknown; without this flag an item whose
    // font equals a default Font would wrongly skip setting it. havePen does the same for the pen.
    bool haveFont = false;
    Font font;
    bool havePen = false;
    QColor pen;
};

struct Drawer {
    QPainter &p;
    double pxPerCm;
    // Held by reference so that the const drawing operators can still update what the painter
    // holds.
    PainterState &state;
    double px(double cm) const { return cm * pxPerCm; }

    void useFont(const Font &f) const
    {
        if (state.haveFont && state.font == f) return;
        p.setFont(resolveFont(f));
        state.font = f;
        state.haveFont = true;
    }

    void usePen(const QColor &c) const
    {
        if (state.havePen && state.pen == c) return;
        p.setPen(c);
        state.pen = c;
        state.havePen = true;
    }

    void operator()(const TextItem &t) const
    {
        // An item without text can still be a coloured box, so it is skipped only when it has no
        // background either.
        if (t.text.isEmpty() && !t.background.isValid()) return;
        const QRectF box(px(t.x), px(t.y), px(t.width), px(t.height));
        if (t.background.isValid() && t.width > 0 && t.height > 0) p.fillRect(box, t.background);
        if (t.text.isEmpty()) return;
        useFont(t.font);
        usePen(t.color);
        // No width means no box: the text starts at its position and is neither wrapped, aligned
        // nor clipped.
        if (t.width <= 0) {
            p.drawText(QRectF(px(t.x), px(t.y), 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, t.text);
            return;
        }
        int flags = Qt::AlignTop;
        flags |= t.align == Align::Right ? Qt::AlignRight : t.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
        if (t.wrap) flags |= Qt::TextWordWrap;
        // Without a height the box is made practically endless downwards, so wrapped lines are not
        // cut off.
        const QRectF r(box.x(), box.y(), box.width(), t.height > 0 ? box.height() : 1e6);
        // A text longer or taller than its box is clipped to the box: the
        // painter does that itself, and only for such a text.
        p.drawText(r, flags, t.text);
    }
    void operator()(const LineItem &l) const
    {
        QPen pen(l.color);
        // Points become pixels at 72 to the inch, with at least one pixel so thin lines stay
        // visible: 1 pt at 1200 dpi is 16.7 pixels, while 0.5 pt at 96 dpi would be 0.67 and is
        // raised to 1.
        pen.setWidthF(std::max(1.0, l.widthPt / 72.0 * kCmPerInch * pxPerCm));
        p.setPen(pen);
        // The painter now holds the line's pen, so the next text must set its own again even if
        // its colour matches the remembered one.
        state.havePen = false;
        p.drawLine(QPointF(px(l.x1), px(l.y1)), QPointF(px(l.x2), px(l.y2)));
    }
    void operator()(const BoxItem &b) const
    {
        const QRectF r(px(b.x), px(b.y), px(b.width), px(b.height));
        // The fill goes first so that the border is drawn over it.
        if (b.fill.isValid()) p.fillRect(r, b.fill);
        if (b.border.isValid()) {
            QPen pen(b.border);
            pen.setWidthF(std::max(1.0, b.borderPt / 72.0 * kCmPerInch * pxPerCm));
            p.setPen(pen);
            state.havePen = false;
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
        }
    }
    void operator()(const ImageItem &i) const
    {
        if (!i.image.isNull()) p.drawImage(QRectF(px(i.x), px(i.y), px(i.width), px(i.height)), i.image);
    }
};

// Pages on a paged device, each with its own paper and orientation, taken
// one at a time.
template <class Device>
bool paintDocument(const PageSource &pages, Device &dev, double dpi)
{
    if (pages.count <= 0) return false;
    // The first page's layout has to be set before the painter begins, because beginning opens
    // that page. Later pages set theirs before newPage for the same reason, and the loop reuses
    // page 0 instead of asking for it twice.
    Page page = pages.page(0);
    dev.setPageLayout(layoutFor(page.setup));
    QPainter painter;
    if (!painter.begin(&dev)) return false;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (int i = 0; i < pages.count; ++i) {
        if (i > 0) {
            page = pages.page(i);
            dev.setPageLayout(layoutFor(page.setup));
            dev.newPage();
        }
        paintPage(painter, page, dpi);
    }
    return painter.end();
}
}  // namespace

void paintPage(QPainter &painter, const Page &page, double dpi)
{
    // The state starts empty for each page, since the painter may arrive with any font and pen.
    PainterState state;
    const Drawer d{painter, dpi / kCmPerInch, state};
    for (const Item &it : page.items) std::visit(d, it);
}

bool writePdf(const Document &doc, const QString &path) { return writePdf(PageSource::of(doc), path); }

bool writePdf(const PageSource &pages, const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setTitle(pages.title);
    writer.setCreator(QStringLiteral("Tralvio"));
    if (pages.count <= 0) {
        // An empty job still gives a readable file: one blank page.
        PageSource blank = pages;
        // The copy keeps the other fields of the source; only the count and the page function are
        // replaced.
        blank.count = 1;
        blank.page = [](int) { return Page(); };
        return paintDocument(blank, writer, writer.resolution());
    }
    return paintDocument(pages, writer, writer.resolution());
}

QImage pageImage(const Page &page, double dpi)
{
    // A page 21.59 cm wide at 150 dpi gives 1275 pixels. Sizes below one pixel are raised to 1, as
    // an empty image cannot be painted on.
    const int w = qRound(page.setup.widthCm() / kCmPerInch * dpi);
    const int h = qRound(page.setup.heightCm() / kCmPerInch * dpi);
    QImage img(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    // 150 dpi is 5906 dots per metre. This must be set before the painter starts, because fonts
    // sized in points scale by the image's own resolution.
    const int dpm = qRound(dpi / 0.0254);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    paintPage(p, page, dpi);
    p.end();
    return img;
}

QStringList writePng(const Document &doc, const QString &basePath, int dpi)
{
    QStringList files;
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        const QString f = basePath + u'-' + QString::number(i + 1) + QStringLiteral(".png");
        // One failed save gives an empty list, though pages saved before it stay on disk.
        if (!pageImage(doc.pages[i], dpi).save(f, "PNG")) return {};
        files << f;
    }
    return files;
}

bool printOn(const Document &doc, QPrinter &printer) { return printOn(PageSource::of(doc), printer); }

bool printOn(const PageSource &pages, QPrinter &printer)
{
    // Full page puts the origin at the paper's corner instead of the printable area's, so it
    // follows how the source measured its positions.
    printer.setFullPage(pages.fromPaperEdge);
    printer.setCopyCount(std::max(1, pages.copies));
    if (!pages.title.isEmpty()) printer.setDocName(pages.title);
    return paintDocument(pages, printer, printer.resolution());
}

}  // namespace tv::print
