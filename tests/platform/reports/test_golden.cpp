// A 10,000-row banded report laid out and exported to a spreadsheet, checked
// against reference digests kept in data/: every page (each item with all its
// properties, and the placed sections) and every cell of the workbook (value,
// type, number format, weight, column widths). The references were written by
// an earlier engine, so a change of how pages are kept or walked shows here as
// soon as it changes what a reader sees. TRALVIO_WRITE_GOLDEN=1 rewrites them.
#include "fixture.h"
#include "platform/db/clock.h"
#include "platform/reports/report.h"
#include "platform/reports/xlsx.h"
#include "tests/support/widgets.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace tv;
using namespace tv::reports;
using namespace tv::test;

namespace {
// TRALVIO_TEST_DATA has to be a string literal, because it is joined to the file name at compile
// time.
const QString kGolden = QStringLiteral(TRALVIO_TEST_DATA "/layout10k.golden");

// Seventeen significant digits tell any two doubles apart, so even a shift in the last bit of a
// position changes the page's digest.
QString num(double d) { return QString::number(d, 'g', 17); }

// The alpha channel is part of the text, so a transparent colour and an opaque one differ, and a
// colour that was not set reads "-" instead of passing for black.
QString colour(const QColor &c) { return c.isValid() ? c.name(QColor::HexArgb) : QStringLiteral("-"); }

// Writes the type in front of the value, so that the number 5 and the text "5" do not give the
// same digest. The invalid case is tested before the null one because an invalid QVariant also
// answers true to isNull().
QString variant(const QVariant &v)
{
    if (!v.isValid()) return QStringLiteral("invalid");
    if (v.isNull()) return QStringLiteral("null:") + QString::fromLatin1(v.typeName());
    switch (v.metaType().id()) {
    case QMetaType::Double: return QStringLiteral("double:") + num(v.toDouble());
    case QMetaType::QDate: return QStringLiteral("date:") + v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: return QStringLiteral("datetime:") + v.toDateTime().toString(Qt::ISODateWithMs);
    default: break;
    }
    // Money gets its type id at run time, so it cannot be a case label in the switch above and is
    // compared here.
    if (v.metaType() == QMetaType::fromType<Money>()) return QStringLiteral("money:") + v.value<Money>().toString(4);
    return QString::fromLatin1(v.typeName()) + u':' + v.toString();
}

// Visitor for std::visit with one overload per kind of item; a kind added to the variant without
// an overload here stops the build. The first letter of each text keeps the kinds apart, and the
// order of the parts is fixed by the stored references: moving or adding one changes every digest
// with such an item.
struct ItemText {
    QString operator()(const print::TextItem &t) const
    {
        return QStringList{QStringLiteral("T"),
                           num(t.x),
                           num(t.y),
                           num(t.width),
                           num(t.height),
                           t.text,
                           t.font.name + u',' + num(t.font.size) + u',' + QString::number(t.font.bold)
                               + QString::number(t.font.italic) + QString::number(t.font.underline),
                           QString::number(int(t.align)),
                           QString::number(t.wrap),
                           colour(t.color),
                           colour(t.background),
                           variant(t.value),
                           t.format}
            .join(u'|');
    }
    QString operator()(const print::LineItem &l) const
    {
        return QStringList{QStringLiteral("L"), num(l.x1),      num(l.y1),      num(l.x2),
                           num(l.y2),           num(l.widthPt), colour(l.color)}
            .join(u'|');
    }
    QString operator()(const print::BoxItem &b) const
    {
        return QStringList{QStringLiteral("B"), num(b.x),       num(b.y),         num(b.width),
                           num(b.height),       colour(b.fill), colour(b.border), num(b.borderPt)}
            .join(u'|');
    }
    QString operator()(const print::ImageItem &i) const
    {
        // In a 32-bit format the rows have no padding, so sizeInBytes() covers pixels only and no
        // undefined bytes enter the hash. It also makes the digest independent of the format in
        // which the engine keeps the picture.
        const QImage img = i.image.convertToFormat(QImage::Format_ARGB32);
        const QByteArray bits(reinterpret_cast<const char *>(img.constBits()), img.sizeInBytes());
        // The pixel size is written beside the hash because the same bytes could be a picture of
        // 4x3 or of 3x4.
        return QStringList{QStringLiteral("I"),
                           num(i.x),
                           num(i.y),
                           num(i.width),
                           num(i.height),
                           QString::number(img.width()) + u'x' + QString::number(img.height()),
                           QString::fromLatin1(QCryptographicHash::hash(bits, QCryptographicHash::Sha1).toHex())}
            .join(u'|');
    }
};

// Everything a reader of one page sees: its paper, its items, its placed sections.
QString pageText(const print::Page &page, const std::vector<Band> &bands)
{
    // The paper comes first, then the items in the order the page holds them, then the sections.
    // The order of the items counts: the same items drawn in another order give another digest, as
    // they can cover each other differently.
    QStringList lines{num(page.setup.widthCm()) + u'x' + num(page.setup.heightCm())};
    for (const print::Item &item : page.items) lines << std::visit(ItemText{}, item);
    for (const Band &b : bands)
        lines << QStringList{QStringLiteral("S"),
                             QString::number(b.firstItem),
                             QString::number(b.endItem),
                             QString::number(int(b.kind)),
                             b.section,
                             num(b.top),
                             num(b.height)}
                     .join(u'|');
    return lines.join(u'\n');
}

// Hashes the UTF-8 bytes, so accented letters count exactly. A digest only tells that a text
// changed, which is why the test prints the full page text when one differs.
QString digest(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// A layout with every kind of section and control: two group levels with
// their sums, page sums, page n of m, colours, lines, a picture, formats of
// numbers and dates, a hidden field and a group that ends its page.
Layout goldenLayout()
{
    // Boxes are left, top, width and height in twips, 1440 to the inch; the 10800 reached by the
    // lines and the band of the detail are thus 7.5 inches. Any change to a name, box or format
    // below asks for new references.
    Layout l;
    l.name = QStringLiteral("arGolden");
    l.title = QStringLiteral("Movimientos por Agencia");
    l.margins = Margins::all(720);
    QImage logo(4, 3, QImage::Format_RGB32);
    // Each of the twelve pixels gets its own colour, red growing by 60 along x and green by 80
    // along y, so a picture that is mirrored, turned or shifted has another hash.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) logo.setPixelColor(x, y, QColor(60 * x, 80 * y, 200));
    Section &rh = l.add(reportHeader(QStringLiteral("ReportHeader"), 900));
    rh.add(image(QStringLiteral("imLogo"), {0, 0, 800, 600}, logo));
    rh.add(label(QStringLiteral("lTitulo"), {1000, 0, 6000, 340}, QStringLiteral("MOVIMIENTOS %i"))).size(14).bold();
    rh.add(label(QStringLiteral("lFecha"), {7200, 0, 3000, 300}, QStringLiteral("%d %t"))).right();
    Section &ph = l.add(pageHeader(QStringLiteral("PageHeader"), 420));
    const char *heads[] = {"CODIGO", "FECHA", "CANTIDAD", "PRECIO", "TOTAL", "NOTA"};
    // Headings stand 1800 twips apart and are 1700 wide, so h0 starts at 0 and h5 at 9000, the
    // same left edges as the detail's fields below.
    for (int i = 0; i < 6; ++i)
        ph.add(label(QStringLiteral("h%1").arg(i), {i * 1800, 60, 1700, 300}, QString::fromLatin1(heads[i])))
            .bold()
            .italic();
    ph.add(line(QStringLiteral("lnCab"), 0, 400, 10800, 400, 1.5));
    Section &ga = l.add(groupHeader(QStringLiteral("ghAgencia"), 360, {QStringLiteral("AGENCIA")}));
    ga.backColor = QColor(230, 230, 250);
    ga.add(label(QStringLiteral("lAgencia"), {0, 30, 1500, 300}, QStringLiteral("AGENCIA"))).bold();
    ga.add(field(QStringLiteral("tAgencia"), {1600, 30, 1500, 300}, QStringLiteral("AGENCIA"))).bold();
    // The inner group level: DIA is banded inside AGENCIA, and the same day returns under each
    // agency, so a change of agency has to close the day as well.
    l.add(groupHeader(QStringLiteral("ghFecha"), 300, {QStringLiteral("DIA")}))
        .add(field(QStringLiteral("tDia"), {300, 0, 3000, 300}, QStringLiteral("DIA"), QStringLiteral("dd-MMM-yyyy")));
    Section &d = l.add(detail(QStringLiteral("Detail"), 260));
    // Added before the fields, as wide and as tall as the section, so that it lies behind their
    // text. DetailFormat looks it up by this name to alternate its colour.
    d.add(shape(QStringLiteral("shBanda"), {0, 0, 10800, 260}, QColor(192, 192, 192)));
    d.add(field(QStringLiteral("tCodigo"), {0, 0, 1700, 260}, QStringLiteral("CODIGO")));
    // The month is written in small letters here and in capitals in tDia, so both spellings of a
    // date format are covered.
    d.add(field(QStringLiteral("tFecha"), {1800, 0, 1700, 260}, QStringLiteral("FECHA"), QStringLiteral("dd-mmm-yy")));
    d.add(field(QStringLiteral("tCantidad"), {3600, 0, 1700, 260}, QStringLiteral("CANTIDAD"), QStringLiteral("#,##0")))
        .right();
    d.add(field(QStringLiteral("tPrecio"), {5400, 0, 1700, 260}, QStringLiteral("PRECIO"),
                QStringLiteral("#,###0.00000")))
        .right();
    // The second part of the format is for negative amounts, which goldenRows() produces in every
    // fifth row.
    d.add(field(QStringLiteral("tTotal"), {7200, 0, 1700, 260}, QStringLiteral("TOTAL"),
                QStringLiteral("##,##0.00;(##,##0.00)")))
        .right();
    d.add(field(QStringLiteral("tNota"), {9000, 0, 1800, 260}, QStringLiteral("NOTA"))).size(8).fore(Qt::darkRed);
    // It shares the box of tNota, so if a hidden field were laid out its item would appear in the
    // page text and change the digest.
    d.add(field(QStringLiteral("tOculto"), {9000, 0, 1800, 260}, QStringLiteral("CODIGO"))).hidden();
    Section &gf = l.add(groupFooter(QStringLiteral("gfFecha"), 300));
    gf.add(field(QStringLiteral("sCantidadDia"), {3600, 0, 1700, 300}, QStringLiteral("CANTIDAD"),
                 QStringLiteral("#,##0")))
        .sum()
        .right();
    gf.add(field(QStringLiteral("sTotalDia"), {7200, 0, 1700, 300}, QStringLiteral("TOTAL"),
                 QStringLiteral("##,##0.00")))
        .sum()
        .right()
        .bold();
    // Stands in the day's footer but sums over the group of ghAgencia, so its scope is wider than
    // the section that holds it. The scope names the header section, not the AGENCIA column, so
    // renaming ghAgencia means changing it here and in gfAgencia too.
    gf.add(field(QStringLiteral("sTotalAgenciaHastaHoy"), {9000, 0, 1800, 300}, QStringLiteral("TOTAL"),
                 QStringLiteral("##,##0.00")))
        .sum(SumScope::Group, QStringLiteral("ghAgencia"))
        .right();
    Section &gfa = l.add(groupFooter(QStringLiteral("gfAgencia"), 400, QStringLiteral("ghAgencia")));
    // After the last agency this break meets the newPageBefore of the report footer, so the
    // references also hold how many pages two breaks in a row produce.
    gfa.newPageAfter = true;
    gfa.add(label(QStringLiteral("lTotAgencia"), {0, 50, 3000, 300}, QStringLiteral("TOTAL AGENCIA"))).bold();
    gfa.add(field(QStringLiteral("sTotalAgencia"), {7200, 50, 1700, 300}, QStringLiteral("TOTAL"),
                  QStringLiteral("##,##0.00")))
        .sum()
        .right()
        .bold();
    // Sums the same column as sTotalAgencia beside it but with the scope of the whole report; from
    // the second agency on the two amounts differ, which shows if scopes are mixed up.
    gfa.add(field(QStringLiteral("sTotalCorrido"), {9000, 50, 1800, 300}, QStringLiteral("TOTAL"),
                  QStringLiteral("##,##0.00")))
        .sum(SumScope::Report)
        .right();
    gfa.add(line(QStringLiteral("lnAgencia"), 7200, 380, 10800, 380));
    Section &pf = l.add(pageFooter(QStringLiteral("PageFooter"), 400));
    // The page number and the page count each come twice, once as placeholders in a caption and
    // once as controls of their own, so both ways are held by the references.
    pf.add(label(QStringLiteral("lPagina"), {0, 60, 3000, 300}, QStringLiteral("PAGINA %p DE %P")));
    pf.add(pageNumber(QStringLiteral("fPagina"), {3200, 60, 800, 300}, QStringLiteral("000")));
    pf.add(pageCount(QStringLiteral("fPaginas"), {4100, 60, 800, 300}));
    pf.add(field(QStringLiteral("sTotalPagina"), {7200, 60, 1700, 300}, QStringLiteral("TOTAL"),
                 QStringLiteral("##,##0.00")))
        .sum()
        .right();
    Section &rf = l.add(reportFooter(QStringLiteral("ReportFooter"), 400));
    rf.newPageBefore = true;
    rf.add(label(QStringLiteral("lGran"), {0, 0, 3000, 300}, QStringLiteral("GRAN TOTAL"))).bold();
    rf.add(field(QStringLiteral("sGranCantidad"), {3600, 0, 1700, 300}, QStringLiteral("CANTIDAD"),
                 QStringLiteral("#,##0")))
        .sum()
        .right();
    rf.add(field(QStringLiteral("sGranTotal"), {7200, 0, 1700, 300}, QStringLiteral("TOTAL"),
                 QStringLiteral("##,##0.00")))
        .sum()
        .right();
    // A plain field, without a sum, in a section that belongs to no single row: the references fix
    // which row's code it shows.
    rf.add(field(QStringLiteral("tUltimo"), {9000, 0, 1800, 300}, QStringLiteral("CODIGO")));
    return l;
}

// The rows in the forms the engines return them: dates as ISO text or dates,
// amounts as numbers, decimal text, integers or null.
RowSet goldenRows()
{
    RowSet rs({QStringLiteral("AGENCIA"), QStringLiteral("DIA"), QStringLiteral("CODIGO"), QStringLiteral("FECHA"),
               QStringLiteral("CANTIDAD"), QStringLiteral("PRECIO"), QStringLiteral("TOTAL"), QStringLiteral("NOTA")});
    // The days run from 28 November 2025 to 15 January 2026, so the groups cross the end of two
    // months and of a year.
    const QDate start(2025, 11, 28);
    for (int i = 0; i < 10000; ++i) {
        // Integer division gives agencies 0, 1 and 2, written below as 01 to 03: the first two
        // have 3400 rows and the last 3200.
        const int agency = i / 3400;
        // Seventy rows share a day and the count starts again with each agency. Row 3399 falls on
        // day 48 (3399 / 70), so the last day of a full agency has only 40 rows.
        const QDate day = start.addDays((i % 3400) / 70);
        // Scatters the quantities over 1 to 97 without a random generator, so each run builds the
        // same rows.
        const int qty = 1 + (i * 7919) % 97;
        // Prices run from 0.5 to about 100.8. The product is an int: it reaches 1,047,185,271 at
        // the last row and would overflow past i = 20505, so many more rows need a wider type
        // here.
        const double price = 0.5 + ((i * 104729) % 100000) / 997.0;
        QVariant total;
        // Five forms in turn: a double, decimal text, an integer, a negative double and an empty
        // value. Row 1, for example, has quantity 63 and price 5.2432..., so its total is the text
        // "330.3235".
        switch (i % 5) {
        case 0: total = qty * price; break;
        case 1: total = QString::number(qty * price, 'f', 4); break;
        case 2: total = qty; break;
        case 3: total = -qty * price / 3; break;
        default: total = QVariant(); break;
        }
        // Even rows carry the day as a QDate and odd rows as its ISO text, so a grouping that told
        // the two apart would start a group at each row. Every eleventh quantity is text and every
        // seventh note is empty; the accents in the notes test the encoding through to the
        // workbook.
        rs.addRow({QStringLiteral("%1").arg(agency + 1, 2, 10, QLatin1Char('0')),
                   i % 2 ? QVariant(day.toString(Qt::ISODate)) : QVariant(day),
                   QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0')),
                   QDateTime(day, QTime(8 + i % 10, (i * 13) % 60)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                   i % 11 == 0 ? QVariant(QString::number(qty)) : QVariant(qty), price, total,
                   i % 7 == 0 ? QVariant() : QVariant(QStringLiteral("NOTA ÁÉÍ ñ %1").arg(i % 13))});
    }
    return rs;
}

// The layout's events band the rows, colour the section and show the note
// only on even codes, as layouts of the system do.
class arGolden : public BandedReport {
public:
    arGolden() : BandedReport(goldenLayout()) {}

protected:
    void DetailFormat() override
    {
        Control &band = Controls(QStringLiteral("shBanda"));
        // Turns the colour over at each call, starting from the grey of the layout, so the first
        // detail row is white and the second grey. As the state lives in the control, the result
        // depends on one call per row, in order: a second call for the same row would shift all
        // the bands after it.
        band.backColor = band.backColor == QColor(Qt::white) ? QColor(192, 192, 192) : QColor(Qt::white);
        // Reads the last digit of the code: G000004 shows its note and G000005 does not. back()
        // needs a text that is not empty, which goldenRows() ensures.
        Controls(QStringLiteral("tNota")).visible =
            Fields(QStringLiteral("CODIGO")).toString().back().digitValue() % 2 == 0;
    }
    void DetailBeforePrint() override
    {
        Section &d = Sections(QStringLiteral("Detail"));
        // Colours rows 3, 6, 9 and so on. The invalid colour has to be set on the other rows
        // because the section keeps its colour from one row to the next.
        d.backColor = ++rows_ % 3 == 0 ? QColor(250, 250, 210) : QColor();
    }

private:
    int rows_ = 0;
};

struct Golden {
    QStringList pages;  // digest per page
    QStringList sheet;  // digest per block of 500 spreadsheet rows, then the column widths
};

// Returns empty lists when the file cannot be opened; the test turns that into a failure with the
// file's name.
Golden readGolden()
{
    Golden g;
    QFile f(kGolden);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return g;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(u' ');
        // Lines that are not a word and a digest are passed over. The order of those kept matters,
        // since pages are later compared by position.
        if (parts.size() != 2) continue;
        (parts[0] == QLatin1String("page") ? g.pages : g.sheet) << parts[1];
    }
    return g;
}

// The workbook's cells, read back by an independent reader.
QStringList sheetLines(const QString &file)
{
    // Cell lines begin with the row number, while title and width lines begin with a word;
    // sheetDigests() tells them apart by that. repr() escapes line breaks inside a text, so each
    // cell stays on one line, and the type's name keeps 1 and 1.0 or a number and its text apart.
    const QString script =
        QStringLiteral("import sys, datetime, openpyxl\n"
                       "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                       "print('title', ws.title)\n"
                       "for row in ws.iter_rows():\n"
                       "    for c in row:\n"
                       "        if c.value is None: continue\n"
                       "        v = c.value.isoformat() if isinstance(c.value, datetime.datetime) else repr(c.value)\n"
                       "        print(c.row, c.column, type(c.value).__name__, v, c.number_format, bool(c.font.b))\n"
                       "for k in sorted(ws.column_dimensions):\n"
                       "    print('width', k, ws.column_dimensions[k].width)\n");
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, file});
    // QProcess gathers the output while it waits, so a long listing does not block the script. A
    // failure here is recorded but does not stop the function, which then returns whatever was
    // printed.
    EXPECT_TRUE(p.waitForFinished(tv::test::kProgramWaitMs));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

QStringList sheetDigests(const QStringList &lines)
{
    // Cells by blocks of 500 sheet rows; the title and widths as one block.
    QMap<int, QStringList> blocks;
    QStringList rest;
    for (const QString &line : lines) {
        bool isCell = false;
        // Only the first word decides, so spaces inside a cell's text do no harm.
        const int row = line.section(u' ', 0, 0).toInt(&isCell);
        // Sheet rows count from 1, so block 0 holds rows 1 to 499 and block 1 rows 500 to 999. The
        // map keeps the blocks in row order, and a digest that differs points to one stretch of
        // the sheet.
        if (isCell) blocks[row / 500] << line;
        else rest << line;
    }
    QStringList out;
    for (auto it = blocks.cbegin(); it != blocks.cend(); ++it) out << digest(it.value().join(u'\n'));
    out << digest(rest.join(u'\n'));
    return out;
}
}  // namespace

TEST(GoldenReport, TenThousandRowsLayOutAndExportAsBefore)
{
    // Has to come before the run: otherwise a date or time printed by the layout would follow the
    // day of the test and no reference could match.
    Clock::freeze(QDateTime(QDate(2026, 3, 16), QTime(10, 30)));
    arGolden r;
    const RowSet rows = goldenRows();
    // The source holds a reference to rows, so rows has to live until the run is over.
    r.dcRepo.setSource([&rows] { return rows; });
    r.Run();
    // Called before the output is read, so that the loop below counts the pages of a finished
    // report.
    r.finishRun();
    const Output &o = *r.output();

    QStringList pages;
    std::vector<Band> bands;
    for (int i = 0; i < o.pageCount(); ++i) {
        // Emptied for each page, so that no section of the page before can enter this page's
        // digest.
        bands.clear();
        const print::Page page = o.page(i, &bands);
        pages << digest(pageText(page, bands));
    }

    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("golden.xlsx"));
    ASSERT_TRUE(writeSpreadsheet(o, file, o.title()));
    const QStringList sheet = sheetDigests(sheetLines(file));

    // Unset, zero or anything that is not a number compares as usual. The writing run ends as
    // skipped, so it does not pass for a check of the pages.
    if (qEnvironmentVariableIntValue("TRALVIO_WRITE_GOLDEN")) {
        QFile f(kGolden);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        QStringList lines;
        for (const QString &p : pages) lines << QStringLiteral("page ") + p;
        for (const QString &s : sheet) lines << QStringLiteral("sheet ") + s;
        f.write((lines.join(u'\n') + u'\n').toUtf8());
        GTEST_SKIP() << "references written to " << kGolden.toStdString();
    }
    const Golden g = readGolden();
    ASSERT_FALSE(g.pages.isEmpty()) << "no references in " << kGolden.toStdString();
    // The counts are compared first because the loop indexes both lists by the same number.
    ASSERT_EQ(pages.size(), g.pages.size());
    // Stops at the first page that differs, since a shift there usually changes the ones after it.
    // The message, with the page's whole text, is only built when the comparison fails.
    for (int i = 0; i < pages.size(); ++i)
        ASSERT_EQ(pages[i], g.pages[i]) << "page " << i + 1 << " differs; it now reads:\n"
                                        << pageText(o.page(i, &bands), o.bands(i)).toStdString();
    EXPECT_EQ(sheet, g.sheet);
    // Takes the fixed moment off again, so that it does not stay set for the tests that follow in
    // the same program.
    Clock::freeze({});
}
