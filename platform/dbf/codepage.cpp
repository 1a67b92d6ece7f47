/*
 * Converts between 1252 bytes and UTF-16 text, one byte for one code unit, so both directions size
 * their output from the input. Both share one 32-entry table: decoding indexes it directly,
 * encoding searches it backwards.
 */
#include "platform/dbf/codepage.h"

#include <array>

namespace tv::dbf {

namespace {
// 0x80..0x9F differ from Latin-1; everything else is the same code point.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

QString fromCp1252(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Byte 0x80 gives kHigh[0], U+20AC; byte 0xE9 lies outside the special range and becomes
        // U+00E9 unchanged.
        d[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

QByteArray toCp1252(const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char *d = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Stays '?' when neither the direct ranges nor the table match. A character beyond U+FFFF
        // is two code units here, so it becomes two question marks.
        unsigned char b = '?';
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            b = static_cast<unsigned char>(c);
        } else {
            for (std::size_t k = 0; k < kHigh.size(); ++k) {
                if (kHigh[k] == c) {
                    b = static_cast<unsigned char>(0x80 + k);
                    break;
                }
            }
        }
        d[i] = static_cast<char>(b);
    }
    return out;
}

}  // namespace tv::dbf
