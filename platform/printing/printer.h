#pragma once
// The printer object the direct-print layouts write on, as the old platform
// had it: one current printer chosen by device name, centimetre coordinates,
// a current font and position, Print (a value, then the next line), NewPage
// and EndDoc, which hands the job to the spooler. Its output is the page
// model, so every layout can be checked without paper.
#include "platform/printing/page.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace tv::print {

/// The paper fields of a printer's settings (the public part of the Windows
/// DEVMODE structure that custom paper touches).
struct DevModePaper {
    static constexpr std::uint32_t FormName = 0x10000;
    static constexpr std::uint32_t PaperSize = 0x2;
    static constexpr std::uint32_t PaperLength = 0x4;
    static constexpr std::uint32_t PaperWidth = 0x8;
    static constexpr std::int16_t UserPaperSize = 511;

    std::uint32_t fields = PaperSize;
    std::int16_t paperSize = 1;    // 1: Letter
    std::int16_t paperLength = 0;  // tenths of a millimetre
    std::int16_t paperWidth = 0;
};

/// The settings after asking for continuous paper `lengthInches` long and
/// 8 inches wide: form name flag cleared, size, length and width flags set,
/// size code 511, length = inches × 254 rounded to the even neighbour on a
/// half (kept within the 16-bit range), width 2032.
DevModePaper customPaperLength(DevModePaper current, double lengthInches);

class PrinterObject {
public:
    PrinterObject();

    /// The current printer's device name (empty: the system default, or none).
    QString DeviceName() const { return device_; }
    /// Makes the first installed printer whose name, trimmed, equals `name`
    /// trimmed the current printer. With no match the current printer stays
    /// and false is returned. Choosing a printer resets its paper.
    bool SelectPrinterByDeviceName(const QString &name);
    /// Makes `name` the current printer without looking it up (the printer
    /// dialog's choice).
    void setDevice(const QString &name);

    // Font of the next Print.
    void setFont(const QString &name, double size, bool bold = false, bool italic = false);
    void setFontName(const QString &name) { font_.name = name; }
    void setFontSize(double size) { font_.size = size; }
    void setFontBold(bool on) { font_.bold = on; }
    void setFontItalic(bool on) { font_.italic = on; }
    const Font &font() const { return font_; }

    /// Current position in cm from the printable area's top-left corner.
    double CurrentX = 0;
    double CurrentY = 0;

    /// Prints `text` at the current position, then moves to the start of the
    /// next line. The first output of a job opens its first page.
    void Print(const QString &text = {});
    /// A number as the old printer object printed it: a blank in place of
    /// the plus sign before it and a blank after it (" 5 ", "-2.5 ").
    void Print(double number);
    static QString numberText(double number);
    /// Height of a line in the current font.
    double TextHeight() const;
    double TextWidth(const QString &text) const;

    /// Ends the current page; the next output goes on a new one.
    void NewPage();
    /// Ends the job and sends it to the current printer. Returns where it went
    /// (see Spooler::send); nothing is sent when nothing was printed.
    QString EndDoc();
    /// Drops the job without sending it.
    void KillDoc();
    /// Pages of the job not yet ended.
    const Document &document() const { return doc_; }
    /// Page number of the current page (from 1; 0 before the first output).
    int Page() const { return int(doc_.pages.size()); }

    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    int Copies = 1;
    QString DocumentTitle;

    /// The current paper settings; pages opened from now on take them.
    const DevModePaper &paper() const { return paper_; }
    void setPaper(const DevModePaper &p) { paper_ = p; }
    /// The paper a new page gets.
    PageSetup pageSetup() const;

private:
    print::Page &currentPage();
    QString device_;
    Font font_;
    DevModePaper paper_;
    QPageSize basePaper_ = QPageSize(QPageSize::Letter);
    Document doc_;
    bool pageOpen_ = false;
};

/// The program's one printer object.
PrinterObject &Printer();

/// Puts `text` on the printer object at (x, y) cm (positions reach the
/// printer in single precision) and ends the line.
void PrintAt(double x, double y, const QString &text);
/// A number at (x, y) as the printer object prints numbers (" 5 ").
void PrintAt(double x, double y, double number);
/// Resets the printer object to the system default printer (tests).
void ResetPrinter();

/// Sets the current printer's paper to continuous forms `lengthInches` long
/// and 8 inches wide, for the pages printed after it; see customPaperLength.
/// A length of 0 or less leaves the page size as it was (nothing can be
/// printed on a page without length). Always returns false, as callers expect.
bool SetPrinterPaperLength(double lengthInches);

}  // namespace tv::print
