/*
 * Builds a print job in memory: text goes onto the open page of a Document at a cursor kept in
 * centimetres, and EndDoc moves that Document to Spooler::send. The first output after a page
 * break opens the page, which fixes its paper and orientation then, so those must be set
 * beforehand. One shared object, built on first use, serves Printer, PrintAt and
 * SetPrinterPaperLength, so font and paper left by one caller are seen by the next.
 */
#include "platform/printing/printer.h"

#include "platform/printing/fonts.h"
#include "platform/printing/spooler.h"

#include <QPrinterInfo>
#include <algorithm>
#include <cfenv>
#include <cmath>
#include <memory>

namespace tv::print {

DevModePaper customPaperLength(DevModePaper current, double lengthInches)
{
    DevModePaper d = current;
    d.fields = (d.fields & ~DevModePaper::FormName) | DevModePaper::PaperSize | DevModePaper::PaperLength
               | DevModePaper::PaperWidth;
    d.paperSize = DevModePaper::UserPaperSize;
    // nearbyint rounds in the default mode: to nearest, halves to even.
    std::fesetround(FE_TONEAREST);
    // Halves go to the even neighbour: 0.25 inches gives 63.5 and becomes 64, while 0.75 gives
    // 190.5 and becomes 190. The clamp must come before the cast, since converting a value outside
    // the 16-bit range is undefined; NaN would pass through the clamp, so it is turned into 0
    // first.
    double tenths = std::nearbyint(lengthInches * 254.0);
    if (std::isnan(tenths)) tenths = 0;
    tenths = std::clamp(tenths, -32768.0, 32767.0);
    d.paperLength = std::int16_t(tenths);
    d.paperWidth = 2032;
    return d;
}

PrinterObject::PrinterObject()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) {
        device_ = info.printerName();
        const QPageSize s = info.defaultPageSize();
        if (s.isValid()) basePaper_ = s;
    }
}

bool PrinterObject::SelectPrinterByDeviceName(const QString &name)
{
    const QString found = FindPrinter(name);
    if (found.isEmpty()) return false;
    // The installed spelling is kept, not the caller's, so blanks around the requested name do not
    // matter later.
    setDevice(found);
    return true;
}

void PrinterObject::setDevice(const QString &name)
{
    device_ = name;
    // Custom paper is dropped here, so SetPrinterPaperLength has to be called after the printer is
    // chosen.
    paper_ = DevModePaper();
    basePaper_ = QPageSize(QPageSize::Letter);
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (!info.isNull() && info.defaultPageSize().isValid()) basePaper_ = info.defaultPageSize();
}

void PrinterObject::setFont(const QString &name, double size, bool bold, bool italic)
{
    font_.name = name;
    font_.size = size;
    font_.bold = bold;
    font_.italic = italic;
}

PageSetup PrinterObject::pageSetup() const
{
    PageSetup s;
    s.size = basePaper_;
    const std::uint32_t custom = DevModePaper::PaperLength | DevModePaper::PaperWidth;
    // Both flags and two positive sizes are needed, otherwise the base paper is used. A 5.5 inch
    // form holds length 1397 and width 2032, giving a page of 203.2 by 139.7 mm; ExactMatch keeps
    // it from being swapped for a standard size that is merely close.
    if ((paper_.fields & custom) == custom && paper_.paperLength > 0 && paper_.paperWidth > 0)
        s.size = QPageSize(QSizeF(paper_.paperWidth / 10.0, paper_.paperLength / 10.0), QPageSize::Millimeter,
                           QStringLiteral("Continuo"), QPageSize::ExactMatch);
    s.orientation = Orientation;
    return s;
}

print::Page &PrinterObject::currentPage()
{
    if (!pageOpen_) {
        print::Page p;
        p.setup = pageSetup();
        doc_.pages.push_back(std::move(p));
        pageOpen_ = true;
    }
    return doc_.pages.back();
}

void PrinterObject::Print(const QString &text)
{
    print::Page &p = currentPage();
    // Empty text adds no item but still opens the page and uses up a line.
    if (!text.isEmpty()) p.addText(CurrentX, CurrentY, text, font_);
    CurrentX = 0;
    CurrentY += TextHeight();
}

QString PrinterObject::numberText(double number)
{
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 comes out as " 0.3 ".
    QString s = QString::number(number, 'g', 15);
    if (number >= 0) s.prepend(u' ');
    return s + u' ';
}

void PrinterObject::Print(double number) { Print(numberText(number)); }

double PrinterObject::TextHeight() const { return lineHeightCm(font_); }
double PrinterObject::TextWidth(const QString &text) const { return textWidthCm(font_, text); }

void PrinterObject::NewPage()
{
    currentPage();  // a page break on an empty job still leaves its blank first page
    pageOpen_ = false;
    CurrentX = 0;
    CurrentY = 0;
}

QString PrinterObject::EndDoc()
{
    // The job is taken out and the object reset before sending, so a refused job is gone too and
    // cannot mix with the next one. Font, paper, Orientation, Copies and DocumentTitle carry over.
    Document d = std::move(doc_);
    doc_ = Document();
    pageOpen_ = false;
    CurrentX = 0;
    CurrentY = 0;
    d.title = DocumentTitle.isEmpty() ? QStringLiteral("Tralvio") : DocumentTitle;
    d.copies = Copies;
    return Spooler::send(std::move(d), device_);
}

void PrinterObject::KillDoc()
{
    doc_ = Document();
    pageOpen_ = false;
    CurrentX = 0;
    CurrentY = 0;
}

namespace {
std::unique_ptr<PrinterObject> &printerSlot()
{
    static std::unique_ptr<PrinterObject> p;
    return p;
}
}  // namespace

PrinterObject &Printer()
{
    auto &p = printerSlot();
    if (!p) p = std::make_unique<PrinterObject>();
    return *p;
}

// References obtained from Printer() before this call dangle; the next Printer() builds a new
// object.
void ResetPrinter() { printerSlot().reset(); }

void PrintAt(double x, double y, const QString &text)
{
    // Positions reach the printer in single precision. Each goes through its
    // own call: GCC 12 folds away the float round trip of the two stores
    // when it pairs them into one vector store.
    Printer().CurrentX = double(float(x));
    Printer().CurrentY = double(float(y));
    Printer().Print(text);
}

void PrintAt(double x, double y, double number) { PrintAt(x, y, PrinterObject::numberText(number)); }

bool SetPrinterPaperLength(double lengthInches)
{
    PrinterObject &p = Printer();
    p.setPaper(customPaperLength(p.paper(), lengthInches));
    return false;
}

}  // namespace tv::print
