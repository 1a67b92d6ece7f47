// The catalogue reports: which rows each catalogue prints for all rows, a
// range of codes and a range of names, and the window that picks the range.
#include "catalogs/partners/catalogos.h"
#include "catalogs/partners/catalogos_layouts.h"
#include "core/reportenv.h"
#include "platform/format/format.h"
#include "platform/printing/fonts.h"
#include "platform/reports/preview.h"
#include "tests/catalogs/partners/masterfixture.h"
#include "tests/support/printqueues.h"

#include <QGroupBox>
#include <QPushButton>

using namespace tv;
using namespace tv::partners;
using tv::core::ctx;

namespace {
// Adds to PartnerTest a few rows for each of the six catalogues and two ways of reading the
// outcome: codes() runs a catalogue's statement alone, while printed() and printedCodes() read the
// finished report. The rows go in out of code order, so an expected list in ascending order cannot
// come from the order of insertion.
class Catalogues : public test::PartnerTest {
protected:
    void SetUp() override
    {
        PartnerTest::SetUp();
        // The chosen range is kept outside the window and outlives its closing. Without this line
        // a test that clicked btDesc could leave the names range to the next one.
        SetCurrentCatalogRange(CatalogRange::All);
        // Later checks ask DEMain() whether a command is open, so the tests start from a reset
        // environment.
        core::ResetDataEnvironment();
        // The reports print this name, and the tests look for it among the printed texts.
        core::ctx().CorporateName = QStringLiteral("Distribuidora Tralvio");
        // Some rows lack what they refer to: A1 has neither supplier nor department, C3 has no
        // seller and C2 names V9, which is not in VENDEDORES. They show that a catalogue does not
        // lose rows over a missing reference. C1 carries 1500 and 1200 so that thousands
        // separators appear in print.
        for (const char *sql : {
                 "INSERT INTO DEPARTAMENTOS (CODIGO, NOMBRE) VALUES ('D2', 'Pintura')",
                 "INSERT INTO DEPARTAMENTOS (CODIGO, NOMBRE) VALUES ('D1', 'Ferreteria')",
                 "INSERT INTO PROVEEDORES (CODIGO, NOMBRE) VALUES ('P3', 'Zeta')",
                 "INSERT INTO PROVEEDORES (CODIGO, NOMBRE) VALUES ('P1', 'Acme')",
                 "INSERT INTO PROVEEDORES (CODIGO, NOMBRE) VALUES ('P2', 'Beta')",
                 "INSERT INTO ARTICULOS (CODIGO, DESCRIPCION, PROVEEDOR, DEPARTAMENTO) VALUES ('B1', 'Arandela', 'P1', "
                 "'D1')",
                 "INSERT INTO ARTICULOS (CODIGO, DESCRIPCION, PROVEEDOR, DEPARTAMENTO) VALUES ('A2', 'Clavo', 'P2', "
                 "'D2')",
                 "INSERT INTO ARTICULOS (CODIGO, DESCRIPCION) VALUES ('A1', 'Tornillo')",
                 "INSERT INTO TRANSACCIONES (CODIGO, NOMBRE, TIPO) VALUES ('003', 'Devolucion', 0)",
                 "INSERT INTO TRANSACCIONES (CODIGO, NOMBRE, TIPO) VALUES ('001', 'Compra', 0)",
                 "INSERT INTO TRANSACCIONES (CODIGO, NOMBRE, TIPO) VALUES ('002', 'Venta', 1)",
                 "INSERT INTO VENDEDORES (CODIGO, NOMBRE) VALUES ('V2', 'Maria')",
                 "INSERT INTO VENDEDORES (CODIGO, NOMBRE) VALUES ('V1', 'Pedro')",
                 "INSERT INTO CLIENTES (CODIGO, NOMBRE, VENDEDOR) VALUES ('C3', 'Carla', NULL)",
                 "INSERT INTO CLIENTES (CODIGO, NOMBRE, VENDEDOR, LIMITE, DIAS) VALUES ('C1', 'Ana', 'V1', 1500, 1200)",
                 "INSERT INTO CLIENTES (CODIGO, NOMBRE, VENDEDOR) VALUES ('C2', 'Bruno', 'V9')",
             })
            db.exec(QString::fromLatin1(sql));
    }

    /// The codes a statement returns, in its order ("-" when refused).
    QString codes(int kind, CatalogRange range, const char *first = "", const char *last = "") const
    {
        const auto st = CatalogStatementFor(kind, range, QString::fromLatin1(first), QString::fromLatin1(last));
        // "-" marks a refused kind or range. An accepted statement that finds nothing gives an
        // empty text instead, and the cases rely on telling the two apart.
        if (!st) return QStringLiteral("-");
        db::Query q(db, st->sql);
        // Values are added by position, so they must keep the order in which the statement carries
        // them.
        for (const QVariant &v : st->values) q.add(v);
        q.exec();
        QStringList out;
        while (q.next()) out << q.text(QStringLiteral("CODIGO"));
        return out.join(u' ');
    }

    /// Every text the report printed, page after page, in reading order.
    static QStringList printed(const drCatalogo *r)
    {
        QStringList out;
        // A report that is missing or has no output gives an empty list, so the caller fails on an
        // absent text and not on a null pointer.
        if (!r || !r->output()) return out;
        for (const auto &page : r->output()->document().pages) out << page.textLines();
        return out;
    }
    /// The printed texts that are among `codes`, in printing order.
    static QString printedCodes(const drCatalogo *r, const QStringList &codes)
    {
        QStringList out;
        // Whole texts are compared: "P1" inside a longer text does not count. A code printed twice
        // is listed twice, which makes repeated rows visible.
        for (const QString &t : printed(r))
            if (codes.contains(t)) out << t;
        return out.join(u' ');
    }
};
}  // namespace

// Checks the statements alone, without window or layout, so a failure here points at the selection
// or order of rows and not at printing.
TEST_F(Catalogues, EachCataloguePrintsAllRowsACodeRangeAndANameRange)
{
    const auto All = CatalogRange::All, Codes = CatalogRange::Codes, Names = CatalogRange::Names;
    struct Case {
        int kind;
        CatalogRange range;
        // Both bounds are inclusive and need not exist: 002 to 009 gives 002 and 003. `expected`
        // also fixes the order. A range of names sorts by name, so Arandela to Clavo gives B1
        // before A2, although A2 is the lower code.
        const char *first, *last, *expected;
    } cases[] = {
        {1, All, "", "", "A1 A2 B1"},
        {1, Codes, "A2", "B1", "A2 B1"},
        {1, Names, "Arandela", "Clavo", "B1 A2"},
        {2, All, "", "", "D1 D2"},
        {2, Codes, "D2", "D2", "D2"},
        {2, Names, "F", "Pz", "D1 D2"},
        {3, All, "", "", "P1 P2 P3"},
        {3, Codes, "P1", "P2", "P1 P2"},
        {3, Names, "Beta", "Zeta", "P2 P3"},
        {4, All, "", "", "001 002 003"},
        {4, Codes, "002", "009", "002 003"},
        {4, Names, "Compra", "Devolucion", "001 003"},
        // Clients without a seller, or with a seller that is gone, still print.
        {5, All, "", "", "C1 C2 C3"},
        {5, Codes, "C2", "C3", "C2 C3"},
        {5, Names, "Ana", "Bruno", "C1 C2"},
        {6, All, "", "", "V1 V2"},
        {6, Codes, "V1", "V1", "V1"},
        {6, Names, "Maria", "Maria", "V2"},
        // A range from empty to empty prints the rows whose value is empty.
        {3, Codes, "", "", ""},
        // Reversed ranges are refused, by character codes: "a" sorts after "B".
        {3, Codes, "P2", "P1", "-"},
        {6, Names, "Pedro", "Maria", "-"},
        {1, Codes, "a", "B", "-"},
        {6, Names, "maria", "Pedro", "-"},
        // Unknown kinds print nothing.
        {0, All, "", "", "-"},
        {7, All, "", "", "-"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(codes(c.kind, c.range, c.first, c.last), QString::fromLatin1(c.expected))
            << "kind " << c.kind << " range " << int(c.range) << " " << c.first << ".." << c.last;
}

TEST_F(Catalogues, TextsWithQuotesAreValuesNotStatementText)
{
    // The doubled quote is SQL's way of writing one quote, so the stored name is O'Brien.
    db.exec(QStringLiteral("INSERT INTO PROVEEDORES (CODIGO, NOMBRE) VALUES ('P9', 'O''Brien')"));
    EXPECT_EQ(codes(3, CatalogRange::Names, "O'Brien", "O'Brien"), QStringLiteral("P9"));
    // Taken as a value, this text equals no code and the result is empty. Pasted into the
    // statement, it could make the condition true for all suppliers.
    EXPECT_EQ(codes(3, CatalogRange::Codes, "' OR ''='", "' OR ''='"), QString());
}

TEST_F(Catalogues, TheWindowKeepsTheRangeAcrossReopeningAndRefusesAReversedOne)
{
    // The window prints the catalogue that this number selects; 3 is the suppliers.
    ctx().CatalogReportKind = 3;
    auto &w = open<frmCatalogos>();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Reportes de Maestros"));
    EXPECT_TRUE(w.fCodigo->isEnabled());
    EXPECT_TRUE(w.fDesc->isEnabled());
    EXPECT_EQ(CurrentCatalogRange(), CatalogRange::All);

    // Choosing one kind of range disables the boxes of the other and puts the focus on the first
    // box of the chosen one.
    test::click(&w, QStringLiteral("btDesc"));
    EXPECT_EQ(CurrentCatalogRange(), CatalogRange::Names);
    EXPECT_FALSE(w.fCodigo->isEnabled());
    EXPECT_TRUE(w.tDelD->hasFocus());
    test::click(&w, QStringLiteral("btCodigo"));
    EXPECT_EQ(CurrentCatalogRange(), CatalogRange::Codes);
    EXPECT_FALSE(w.fDesc->isEnabled());
    EXPECT_TRUE(w.fCodigo->isEnabled());

    w.tDelC->setText(QStringLiteral("P2"));
    w.tAlC->setText(QStringLiteral("P1"));
    // Moves the focus away first, so that finding it on tDelC afterwards proves that print() put
    // it there.
    w.btImprimir->setFocus();
    EXPECT_FALSE(w.print());
    EXPECT_TRUE(w.tDelC->hasFocus());
    // A reversed range is refused without a message; the moved focus is the only sign to the user.
    EXPECT_TRUE(ui::Messages::texts().isEmpty());

    // Closed and opened again: the controls start as designed, the range stays.
    test::click(&w, QStringLiteral("btReturn"));
    EXPECT_FALSE(w.isVisible());
    w.show();
    EXPECT_TRUE(w.tDelC->text().isEmpty());
    EXPECT_TRUE(w.fDesc->isEnabled());
    EXPECT_EQ(CurrentCatalogRange(), CatalogRange::Codes);

    // The range is still by codes with both boxes empty, which is accepted for a known kind. The
    // refusal here therefore comes from the kind.
    ctx().CatalogReportKind = 9;
    EXPECT_FALSE(w.print());
}

TEST_F(Catalogues, EachCataloguePrintsAllItsRowsThroughItsLayout)
{
    struct Case {
        int kind;
        // The preview's caption and the heading on the page are separate texts, and both are
        // compared letter for letter. `codes` lists the rows in the order they must appear.
        const char *title, *heading, *codes;
    } cases[] = {
        {1, "Catalogo de Ariculos", "Catalogo de Articulos", "A1 A2 B1"},
        {2, "Catalogo de Departamentos", "Catalogo de Departamentos", "D1 D2"},
        {3, "Catalogo de Proveedores", "Catalogo de Proveedores", "P1 P2 P3"},
        {4, "Catalogo de Transaccione", "Catalogo de Transacciones", "001 002 003"},
        {5, "Catalogo de Clientes", "Catalogo de Clientes", "C1 C2 C3"},
        {6, "Catalogo de Vendedores", "Catalogo de Vendedores", "V1 V2"},
    };
    auto &w = open<frmCatalogos>();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.heading);
        ctx().CatalogReportKind = c.kind;
        // The lines below use the report, so the test stops here if nothing was printed.
        ASSERT_TRUE(w.print());
        drCatalogo *r = w.report();
        ASSERT_NE(r, nullptr);
        ASSERT_NE(r->preview(), nullptr);
        EXPECT_EQ(r->preview()->windowTitle(), QString::fromUtf8(c.title));
        // The window stays disabled for as long as the preview is open.
        EXPECT_FALSE(w.isEnabled());
        const QStringList texts = printed(r);
        for (const char *t : {"Distribuidora Tralvio", "Fecha del Catálogo", "Pagina #", "1 - 1"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.heading)));
        // The expected date is a constant, so the report has to take its date from the clock the
        // tests run under and not from the machine's calendar.
        EXPECT_TRUE(texts.contains(fmt::ShortDateText(QDate(2026, 3, 16))));
        const QString codes = QString::fromLatin1(c.codes);
        // Comparing the joined list catches a missing, a repeated and a misplaced row at once.
        EXPECT_EQ(printedCodes(r, codes.split(u' ')), codes);

        // Closing the preview gives the window back and closes the command's rows.
        const QString command = QString::fromLatin1(FindCatalogKind(c.kind)->command);
        // Checked before closing as well, since otherwise a command that never opened would pass
        // the check after it.
        EXPECT_TRUE(core::DEMain().isOpen(command));
        r->preview()->close();
        // Qt leaves deferred deletions to the event loop, which is not running at this point.
        // Sending them by hand lets the report go before the checks below and before the next kind
        // is printed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isEnabled());
        EXPECT_FALSE(core::DEMain().isOpen(command));
        EXPECT_EQ(w.report(), nullptr);
    }
}

using CataloguePrinting = test::PrintQueueTest<Catalogues>;

// Runs on the same rows as Catalogues, with print queues added, and compares the job that reached
// the queue with the document in the preview.
TEST_F(CataloguePrinting, ThePreviewPrintsTheCatalogueOnTheCurrentPrinter)
{
    auto &w = open<frmCatalogos>();
    ctx().CatalogReportKind = 5;
    ASSERT_TRUE(w.print());
    test::click(w.report()->preview(), QStringLiteral("btImprimir"));

    const auto job = queues->printed(QStringLiteral("Catalogo de Clientes"));
    ASSERT_TRUE(job);
    EXPECT_EQ(job->queue, test::PrintQueues::kDefaultQueue) << "the program starts on the system's default printer";
    const print::Document doc = w.report()->output()->document();
    EXPECT_EQ(job->pageCount(), doc.pageCount());
    const QSizeF paper = job->pageSizePt();
    // The page set-up is in centimetres and the job's paper in points, 72 to the inch: 21.59 cm is
    // 8.5 inches, or 612 points. One point of difference is allowed for rounding.
    EXPECT_NEAR(paper.width(), doc.pages[0].setup.widthCm() / print::kCmPerInch * 72, 1);
    EXPECT_NEAR(paper.height(), doc.pages[0].setup.heightCm() / print::kCmPerInch * 72, 1);
    const QString text = job->text();
    // Bruno and Carla have no seller on file, so their names show that such clients also reach the
    // paper.
    for (const char *t :
         {"Distribuidora Tralvio", "Catalogo de Clientes", "Límite de Credito:", "Q1,500.00", "Ana", "Bruno", "Carla"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;
}

TEST_F(Catalogues, ItemsPrintUnderTheirCaptionsAndPatterns)
{
    // The quantity 1234.5 has to print as "1,234.50", with a thousands separator and two decimals.
    db.exec(QStringLiteral("UPDATE ARTICULOS SET STOCKMAXI = 1234.5, MEDIDA = 'Caja' WHERE CODIGO = 'B1'"));
    auto &w = open<frmCatalogos>();
    ctx().CatalogReportKind = 5;
    ASSERT_TRUE(w.print());
    QStringList texts = printed(w.report());
    // "Pedro" is reached through client C1, whose row holds only the code V1. The 1200 days print
    // as "1,200", without decimals, unlike the limit.
    for (const char *t :
         {"Vendedor:", "Pedro", "Límite de Credito:", "Q1,500.00", "Días de Crédito:", "1,200", "Carla", "Bruno"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    // Ends this report so that the same window can print the next catalogue.
    w.report()->Unload();

    ctx().CatalogReportKind = 1;
    ASSERT_TRUE(w.print());
    texts = printed(w.report());
    // Item B1 stores only P1 and D1; Acme and Ferreteria are the names those codes lead to.
    for (const char *t : {"Máximo en Stock:", "1,234.50", "Caja", "Proveedor:", "Acme", "Departamento:", "Ferreteria"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    w.report()->Unload();

    ctx().CatalogReportKind = 4;
    ASSERT_TRUE(w.print());
    texts = printed(w.report());
    for (const char *t : {"(0)Cargo (1)Abono", "(0)Costo (1)Venta", "Compra"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
}

TEST_F(Catalogues, RangesChosenInTheWindowPrintOnlyTheirRows)
{
    auto &w = open<frmCatalogos>();
    const QStringList suppliers = {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")};
    ctx().CatalogReportKind = 3;
    test::click(&w, QStringLiteral("btCodigo"));
    w.tDelC->setText(QStringLiteral("P2"));
    w.tAlC->setText(QStringLiteral("P3"));
    ASSERT_TRUE(w.print());
    EXPECT_EQ(printedCodes(w.report(), suppliers), QStringLiteral("P2 P3"));
    w.report()->Unload();

    // P2 and P3 are still in the code boxes. With the names range chosen they no longer count, and
    // Acme to Beta prints P1 and P2.
    test::click(&w, QStringLiteral("btDesc"));
    w.tDelD->setText(QStringLiteral("Acme"));
    w.tAlD->setText(QStringLiteral("Beta"));
    ASSERT_TRUE(w.print());
    EXPECT_EQ(printedCodes(w.report(), suppliers), QStringLiteral("P1 P2"));
    w.report()->Unload();

    // A reversed range shows nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Only the first box changes. The second still holds "Beta", so the range now runs from Zeta
    // back to Beta.
    w.tDelD->setText(QStringLiteral("Zeta"));
    ASSERT_FALSE(w.print());
    EXPECT_EQ(w.report(), nullptr);
    EXPECT_TRUE(w.isEnabled());

    // The same range on the sellers' catalogue.
    ctx().CatalogReportKind = 6;
    // The names range is still chosen from before; only the catalogue and the bounds differ. Equal
    // bounds select the rows with exactly that name.
    w.tDelD->setText(QStringLiteral("Pedro"));
    w.tAlD->setText(QStringLiteral("Pedro"));
    ASSERT_TRUE(w.print());
    EXPECT_EQ(printedCodes(w.report(), {QStringLiteral("V1"), QStringLiteral("V2")}), QStringLiteral("V1"));
}

TEST_F(Catalogues, ARejectedStatementIsReportedAndLeavesTheWindowUsable)
{
    // The items' catalogue reads this view, so without it the database rejects the statement when
    // it runs.
    db.exec(QStringLiteral("DROP VIEW qrArticulos"));
    auto &w = open<frmCatalogos>();
    ctx().CatalogReportKind = 1;
    EXPECT_FALSE(w.print());
    // Unlike a reversed range, a database error is shown to the user, and only once.
    EXPECT_EQ(ui::Messages::texts().size(), 1);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.report(), nullptr);
}

TEST_F(Catalogues, ALongDescriptionPrintsWholeAndTheNextRowBelowIt)
{
    // As long as the columns hold (50 characters).
    const QString longName = QStringLiteral("AJUSTE POR FALTANTE DE INVENTARIO EN BODEGAS NORTE");
    // One UPDATE serves both tables, because 002 exists only among the transactions and D1 only
    // among the departments.
    for (const char *table : {"TRANSACCIONES", "DEPARTAMENTOS"}) {
        db::Query q(db, QStringLiteral("UPDATE ") + QString::fromLatin1(table)
                            + QStringLiteral(" SET NOMBRE = :n WHERE CODIGO IN ('002', 'D1')"));
        q.bind(QStringLiteral(":n"), longName).exec();
    }
    db.exec(QStringLiteral("UPDATE TRANSACCIONES SET INICIALES = 'AF' WHERE CODIGO = '002'"));
    auto &w = open<frmCatalogos>();
    const struct {
        int kind;
        // The code of the row that follows the long one: D2 after D1, and 003 after 002.
        const char *next;
    } cases[] = {{2, "D2"}, {4, "003"}};
    for (const auto &c : cases) {
        ctx().CatalogReportKind = c.kind;
        ASSERT_TRUE(w.print());
        const print::Document doc = w.report()->output()->document();
        const print::Page &page = doc.pages.at(0);
        // Every heading and code fits its column.
        for (const print::TextItem *t : page.texts()) {
            // Wrapping texts are measured by height further down, and a text without a width has
            // no column to fit.
            if (t->wrap || t->width <= 0) continue;
            // The 0.01 cm here and below absorbs rounding in the measurements.
            EXPECT_LE(print::textWidthCm(t->font, t->text), t->width + 0.01) << c.kind << " " << t->text.toStdString();
        }
        // The long text goes on over more lines within its column; the next row comes below it.
        const print::TextItem *text = page.findText(longName);
        ASSERT_TRUE(text);
        // The item must be at least as tall as the name once wrapped to the column's width, or its
        // last line would fall outside it.
        EXPECT_GE(text->height + 0.01, print::wrappedHeightCm(text->font, longName, text->width));
        const print::TextItem *next = page.findText(QString::fromLatin1(c.next));
        ASSERT_TRUE(next);
        // Positions grow downwards: a text at 5.0 cm that is 0.9 cm high needs the next row at 5.9
        // cm or lower.
        EXPECT_GE(next->y + 0.01, text->y + text->height) << c.kind;
        // Only transaction 002 was given initials, so the departments' page skips this check.
        if (const print::TextItem *initials = page.findText(QStringLiteral("AF"))) {
            EXPECT_GE(initials->x, text->x + text->width);  // in a column of their own
        }
        w.report()->Unload();
    }
}
