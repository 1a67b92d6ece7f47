// Purchase entry and its print: numbering, the header checks, line amounts in
// fixed point, tax and rate rules, what a save writes, and the printed purchase.
#include "platform/reports/preview.h"
#include "purchasing/purchases/drcompras.h"
#include "tests/purchasing/purchases/fixture.h"
#include "tests/support/widgets.h"

#include <QDir>
#include <QProcess>

using namespace tv;
using namespace tv::purchasing;
using tv::core::ctx;
using ui::Messages;

namespace {
class Entry : public test::PurchaseTest {};

// Gathers the text lines of each page in page order. A report that is missing or has no output
// gives an empty list, so the expectations fail with a message instead of following a null
// pointer.
QStringList printed(const drCompras_Enc *r)
{
    QStringList out;
    if (!r || !r->output()) return out;
    const print::Document doc = r->output()->document();
    for (const auto &page : doc.pages) out << page.textLines();
    return out;
}
}  // namespace

TEST_F(Entry, FirstPurchaseIsOneAndTheCostCurrencySavesRateOneWithFourDecimalPrices)
{
    auto &w = entry();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Ingreso de Compras"));
    // SetUp inserts USD first, yet GTQ heads the list, so the entries do not follow the order of
    // insertion. A cleared window falls back on this first entry.
    EXPECT_EQ(w.tMoneda->itemText(0), QStringLiteral("GTQ  -QUETZALES"));
    EXPECT_EQ(w.tFechaFactura->date(), QDate(2026, 3, 16));
    EXPECT_TRUE(search::MissingTargets(&w).isEmpty()) << search::MissingTargets(&w).join(u' ').toStdString();

    header(w, QStringLiteral("P1"), QStringLiteral("USD"), QString());  // the rate box left empty
    // The fifth decimal of the price is dropped before multiplying: 1000 x 2.0000 = 2,000.00. Kept
    // in full, the price would give 2,000.04, so the large quantity makes the difference visible.
    lines(w, {{QStringLiteral("A1"), QStringLiteral("1000"), QStringLiteral("2.00004")}});
    ASSERT_EQ(w.SSTab1->currentIndex(), 1);
    // The cost currency needs no rate: the empty box is filled with 1 when the header is checked,
    // which happens on the way to "Productos".
    EXPECT_EQ(w.tTasa->text(), QStringLiteral("1.00000"));
    EXPECT_EQ(w.tTipo->text(), QStringLiteral("LOCAL"));
    ASSERT_EQ(w.lvProductos->topLevelItemCount(), 1);
    const QTreeWidgetItem *item = w.lvProductos->topLevelItem(0);
    EXPECT_EQ(item->text(1), QStringLiteral("TORNILLO"));
    EXPECT_EQ(item->text(2), QStringLiteral("1,000.00"));
    EXPECT_EQ(item->text(4), QStringLiteral("2,000.00"));
    EXPECT_EQ(item->text(6), QStringLiteral("2,000.00"));
    EXPECT_EQ(w.lvProductos->headerItem()->text(4), QStringLiteral("TOTAL USD."));
    EXPECT_EQ(w.lTotalL->text(), QStringLiteral("TOTAL USD.:"));

    w.btActualizar->click();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(w.LastPurchaseNumber, 1);
    EXPECT_EQ(scalar("SELECT NUMERO FROM COMPRAS_ENC").toInt(), 1);
    // Read the joined text as P, L, I, USD, P1 and ana: pending, local, tax included, currency,
    // supplier and user.
    EXPECT_EQ(scalar("SELECT ESTADO || TIPO || IMPUESTO || MONEDA || PROVEEDOR || USUARIO FROM COMPRAS_ENC").toString(),
              QStringLiteral("PLIUSDP1ana"));
    EXPECT_EQ(money("SELECT TASA FROM COMPRAS_ENC"), Money(1));
    EXPECT_EQ(money("SELECT TOTALM FROM COMPRAS_ENC"), Money(2000));
    EXPECT_EQ(money("SELECT TOTALL FROM COMPRAS_ENC"), Money(2000));
    EXPECT_EQ(money("SELECT PRECIO FROM COMPRAS_DET"), Money(2));
    EXPECT_EQ(money("SELECT TOTAL FROM COMPRAS_DET"), Money(2000));
    EXPECT_EQ(money("SELECT TOTAL_NETO FROM COMPRAS_DET"), Money(1600));  // 2000 / 1.25
    EXPECT_EQ(money("SELECT TASA FROM COMPRAS_DET"), Money(1));
    EXPECT_EQ(db::parseDateTime(scalar("SELECT FECHA FROM COMPRAS_DET")), QDateTime(QDate(2026, 3, 16), QTime(10, 30)));
    EXPECT_EQ(db::parseDateTime(scalar("SELECT FECHA_FACTURA FROM COMPRAS_ENC")).date(), QDate(2026, 3, 16));
    // Saved and cleared for the next purchase, on "General".
    EXPECT_EQ(w.lvProductos->topLevelItemCount(), 0);
    EXPECT_TRUE(w.tProveedor->text().isEmpty());
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    EXPECT_EQ(w.fTotalM->text(), QStringLiteral("0.00"));

    // The same window is used again without reopening it, which shows that the reset left it ready
    // for a new purchase with the next number.
    header(w, QStringLiteral("P2"), QStringLiteral("USD"), QString());
    lines(w, {{QStringLiteral("A2"), QStringLiteral("1"), QStringLiteral("1")}});
    w.btActualizar->click();
    EXPECT_EQ(w.LastPurchaseNumber, 2);
    EXPECT_EQ(scalar("SELECT TIPO FROM COMPRAS_ENC WHERE NUMERO = 2").toString(), QStringLiteral("E"));
}

TEST_F(Entry, ForeignCurrencyTaxModesAndTotalsOfTheShownAmounts)
{
    auto &w = entry();
    header(w, QStringLiteral("P1"), QStringLiteral("GTQ"), QStringLiteral("8"));
    // Three lines of 0.333 show 0.33 each: the totals add what is shown.
    lines(w, {{QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("125")},
              {QStringLiteral("A2"), QStringLiteral("1"), QStringLiteral("0.333")},
              {QStringLiteral("A2"), QStringLiteral("1"), QStringLiteral("0.333")}});
    // The sum is 125.00 + 0.33 + 0.33. Adding the unrounded 0.333 twice would give 125.666 and
    // show 125.67, which does not match the lines on the screen.
    EXPECT_EQ(w.fTotalM->text(), QStringLiteral("125.66"));
    // The 2.66 comes from 0.333 x 8 = 2.664, so the local amount is worked from the full line
    // total and rounded afterwards. Starting from the shown 0.33 would give 2.64 a line.
    EXPECT_EQ(w.fTotalL->text(), QStringLiteral("1,005.32"));  // 1000 + 2.66 twice, not 1000 + 5.328
    EXPECT_EQ(w.lTotalM->text(), QStringLiteral("TOTAL GTQ.:"));
    w.btActualizar->click();
    EXPECT_EQ(money("SELECT TOTALM FROM COMPRAS_ENC"), Money::fromRaw(1256600));
    EXPECT_EQ(money("SELECT TASA FROM COMPRAS_ENC"), Money(8));
    // The same article entered twice stays two lines; they are not joined into one of quantity 2.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM COMPRAS_DET WHERE CODIGO = 'A2'").toInt(), 2);
    // 125 / 1.25 = 100 net in the purchase currency, and 100 x 8 = 800 in the cost currency.
    EXPECT_EQ(money("SELECT TOTAL_NETO FROM COMPRAS_DET WHERE CODIGO = 'A1'"), Money(100));
    EXPECT_EQ(money("SELECT TOTAL_NETOL FROM COMPRAS_DET WHERE CODIGO = 'A1'"), Money(800));

    // Without tax the net amounts are the amounts.
    header(w, QStringLiteral("P1"), QStringLiteral("GTQ"), QStringLiteral("8"), QStringLiteral("N"));
    lines(w, {{QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("125")}});
    w.btActualizar->click();
    EXPECT_EQ(scalar("SELECT IMPUESTO FROM COMPRAS_ENC WHERE NUMERO = 2").toString(), QStringLiteral("N"));
    EXPECT_EQ(money("SELECT TOTAL_NETO FROM COMPRAS_DET WHERE NUMERO = 2"), Money(125));
    EXPECT_EQ(money("SELECT TOTAL_NETOL FROM COMPRAS_DET WHERE NUMERO = 2"), Money(1000));
}

TEST_F(Entry, SupplierTypeDecidesLocalOrForeign)
{
    auto &w = entry();
    const std::pair<const char *, const char *> cases[] = {
        {"P1", "LOCAL"},     // a Null type is local
        {"P2", "EXTERIOR"},  // "E"
        {"P3", "EXTERIOR"},  // an empty type too
    };
    // Leaving the box looks the supplier up.
    w.tProveedor->setFocus();
    w.tProveedor->setText(QStringLiteral("P2"));
    // Moving the focus is what triggers the lookup. Focus events need an active window, which
    // entry() has waited for.
    w.tFactura->setFocus();
    EXPECT_EQ(w.tNomProv->text(), QStringLiteral("IMPORTADORA"));
    EXPECT_EQ(w.tTipo->text(), QStringLiteral("EXTERIOR"));
    for (const auto &[code, shown] : cases) {
        header(w, QString::fromLatin1(code), QStringLiteral("USD"), QString());
        // header() sets the text without leaving the box, so the validation itself has to look the
        // supplier up. The first pass shows that too: tTipo still says EXTERIOR from P2 and must
        // change to LOCAL.
        EXPECT_TRUE(w.ValidatePurchaseHeader());
        EXPECT_EQ(w.tTipo->text(), QString::fromLatin1(shown)) << code;
    }
}

TEST_F(Entry, RefusalsWriteNothing)
{
    auto &w = entry();
    // One refusal: what it is about, what the user does, and the messages in the order they must
    // appear.
    struct Case {
        const char *why;
        std::function<void()> act;
        QStringList messages;
    };
    const QString noSupplier = QStringLiteral("DEBE INGRESAR UN PROVEEDOR VALIDO");
    const Case cases[] = {
        {"unknown supplier, checked at the save",
         [&] {
             header(w, QStringLiteral("P9"), QStringLiteral("USD"), QString());
             w.btActualizar->click();
         },
         {noSupplier}},
        {"foreign currency without a rate, and every later check runs too",
         [&] {
             header(w, QString(), QStringLiteral("GTQ"), QString());
             // Shaped like a date but naming a day that does not exist, while the invoice date
             // below is no date at all; both must be caught.
             w.tFechaOrden->setText(QStringLiteral("31-02-2026"));
             w.tFechaFactura->setText(QStringLiteral("xx"));
             w.btActualizar->click();
         },
         {QStringLiteral("DEBE INGRESAR TASA DE CAMBIO"), noSupplier,
          QStringLiteral("LA FECHA DE ORDEN DE COMPRA ES INCORRECTA"),
          QStringLiteral("LA FECHA DE FACTURA ES INCORRECTA")}},
        {"no lines",
         [&] {
             header(w, QStringLiteral("P1"), QStringLiteral("USD"), QString());
             w.btActualizar->click();
         },
         {QStringLiteral("NO SE PUEDE INGRESAR COMPRA SIN PRODUCTOS")}},
    };
    for (const Case &c : cases) {
        // The form is cleared before the messages, so each case starts from an empty window and an
        // empty list whatever the one before left.
        w.ClearPurchaseForm();
        clearShown();
        c.act();
        // The whole list is compared, so a message that is missing, repeated or out of order fails
        // the case.
        EXPECT_EQ(texts(), c.messages) << c.why;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM COMPRAS_ENC").toInt(), 0) << c.why;
    }
    // An invalid header keeps "General".
    w.ClearPurchaseForm();
    header(w, QString(), QStringLiteral("USD"), QString());
    clearShown();
    w.SSTab1->setCurrentIndex(1);
    // The tab change is taken back when the header is refused: index 1 was asked for and 0 must be
    // the result.
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    EXPECT_EQ(texts(), QStringList{noSupplier});

    // Lines that are refused.
    header(w, QStringLiteral("P1"), QStringLiteral("USD"), QString());
    // The header is valid from here on, so the one message expected for each row comes from the
    // line checks. The row with quantity 2 gets as far as the price, which is empty.
    const std::tuple<const char *, const char *, const char *, QStringList> lineCases[] = {
        {"A3", "1", "1", {QStringLiteral("INGRESE UN PRODUCTO VALIDO")}},  // inactive
        {"ZZ", "1", "1", {QStringLiteral("INGRESE UN PRODUCTO VALIDO")}},
        {"A1", "0", "1", {QStringLiteral("INGRESE UNA CANTIDAD VALIDA")}},
        {"A1", "2", "", {QStringLiteral("INGRESE UN PRECIO VALIDO")}},
    };
    for (const auto &[code, qty, price, messages] : lineCases) {
        clearShown();
        lines(w, {{QString::fromLatin1(code), QString::fromLatin1(qty), QString::fromLatin1(price)}});
        EXPECT_EQ(texts(), messages) << code << " " << qty << " " << price;
        EXPECT_EQ(w.lvProductos->topLevelItemCount(), 0) << code;
    }
    // Clicking "+" or "Grabar" from a box runs each check once: the button's own.
    w.tCodigo->setFocus();
    w.tCodigo->setText(QStringLiteral("ZZ"));
    w.tCantidad->setText(QStringLiteral("1"));
    w.tPrecio->setText(QStringLiteral("1"));
    clearShown();
    // A real mouse click is used because, unlike click(), it can take the focus from the code box.
    // Leaving that box and pressing the button would both check the code, and the user must see
    // the message once.
    QTest::mouseClick(w.cAdd, Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("INGRESE UN PRODUCTO VALIDO")});
    w.SSTab1->setCurrentIndex(0);
    w.tProveedor->setFocus();
    w.tProveedor->setText(QStringLiteral("P9"));
    clearShown();
    QTest::mouseClick(w.btActualizar, Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList{noSupplier});
    // A valid supplier is put back, otherwise the change to "Productos" on the next line would be
    // refused.
    w.tProveedor->setText(QStringLiteral("P1"));
    w.SSTab1->setCurrentIndex(1);
    // Deleting the last line zeroes the totals and the save refuses.
    lines(w, {{QStringLiteral("A1"), QStringLiteral("2"), QStringLiteral("3")}});
    EXPECT_EQ(w.fTotalM->text(), QStringLiteral("6.00"));
    // Delete acts on the current row, so one has to be chosen first.
    w.lvProductos->setCurrentItem(w.lvProductos->topLevelItem(0));
    QTest::keyClick(w.lvProductos, Qt::Key_Delete);
    EXPECT_EQ(w.lvProductos->topLevelItemCount(), 0);
    EXPECT_EQ(w.fTotalM->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w.fTotalL->text(), QStringLiteral("0.00"));
    clearShown();
    w.btActualizar->click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("NO SE PUEDE INGRESAR COMPRA SIN PRODUCTOS")});
}

TEST_F(Entry, AnImpossibleDayIsRefusedByTheSaveItself)
{
    // The other header fields are filled with good values, so a date is what the save has to
    // object to. No line is passed either, and the message expected is still the one about the
    // date.
    PurchaseHeader h;
    h.proveedor = QStringLiteral("P1");
    h.moneda = QStringLiteral("USD");
    h.tasa = Money(1);
    h.impuesto = QStringLiteral("I");
    h.tipo = QStringLiteral("L");
    // 31-02 reaches the save as an invalid date.
    for (QDate PurchaseHeader::*date : {&PurchaseHeader::fechaFactura, &PurchaseHeader::fechaOrden}) {
        // Both dates are made valid again on each pass, and then the one under test is spoiled
        // through the member pointer. Without this the second pass would still carry the bad date
        // of the first.
        h.fechaFactura = h.fechaOrden = QDate(2026, 3, 1);
        h.*date = QDate(2026, 2, 31);
        QString said;
        // If nothing is thrown, said stays empty and the comparison below fails.
        try {
            SavePurchase(db, h, {}, ctx().AgencyTaxFactor, QStringLiteral("ana"));
        } catch (const db::DbError &e) {
            said = e.message();
        }
        EXPECT_EQ(said, QStringLiteral("LA FECHA NO ES VALIDA"));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM COMPRAS_ENC")).toInt(), 0);
    }
}

TEST_F(Entry, LeavingGeneralRerratesTheLinesAndKeysAreFiltered)
{
    auto &w = entry();
    header(w, QStringLiteral("P1"), QStringLiteral("GTQ"), QStringLiteral("7.5"));
    lines(w, {{QStringLiteral("A1"), QStringLiteral("2"), QStringLiteral("10")}});
    EXPECT_EQ(cell(w.lvProductos, 0, 6), QStringLiteral("150.00"));
    w.SSTab1->setCurrentIndex(0);
    // Lines already entered must follow a later change of the rate. Coming back to "Productos"
    // works them out again: 2 x 10 = 20, which was 150.00 at 7.5 and is 160.00 at 8.
    w.tTasa->setText(QStringLiteral("8"));
    w.SSTab1->setCurrentIndex(1);
    EXPECT_EQ(cell(w.lvProductos, 0, 5), QStringLiteral("8.00000"));
    EXPECT_EQ(cell(w.lvProductos, 0, 6), QStringLiteral("160.00"));
    EXPECT_EQ(w.fTotalL->text(), QStringLiteral("160.00"));

    // Digits and one point only.
    w.tCantidad->clear();
    w.tCantidad->setFocus();
    // The a and the second point are dropped and the other keys kept: 1, 2, point, 5, 3 make
    // 12.53.
    QTest::keyClicks(w.tCantidad, QStringLiteral("1a2.5.3"));
    EXPECT_EQ(w.tCantidad->text(), QStringLiteral("12.53"));
}

TEST_F(Entry, ImprimirSavesClearsAndPrintsTheLastPurchase)
{
    auto &w = entry();
    // Nothing saved yet: the refusals, then nothing to print.
    w.btImprimir->click();
    // The refusals of the empty window come first, so the last message is the one about printing.
    EXPECT_EQ(texts().last(), QStringLiteral("NO HAY COMPRA GRABADA PARA IMPRIMIR"));
    EXPECT_EQ(w.report(), nullptr);

    header(w, QStringLiteral("P2"), QStringLiteral("GTQ"), QStringLiteral("8"));
    // Chosen so that each printed figure can be followed: 3 x 10.5 = 31.50 and 31.50 x 8 = 252.00;
    // the second line adds 4.00 and 32.00, which makes 35.50 and 284.00 in total.
    lines(w, {{QStringLiteral("A1"), QStringLiteral("3"), QStringLiteral("10.5")},
              {QStringLiteral("A2"), QStringLiteral("1"), QStringLiteral("4")}});
    clearShown();
    w.btImprimir->click();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(w.lvProductos->topLevelItemCount(), 0);
    drCompras_Enc *r = w.report();
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->preview() && r->preview()->isVisible());
    EXPECT_EQ(r->preview()->windowTitle(), QStringLiteral("Compras"));
    const QStringList t = printed(r);
    // contains() on a string list compares whole entries, so each text must be a complete printed
    // line and not a part of one.
    for (const char *expected : {"DISTRIBUIDORA TRALVIO",
                                 "COMPRA No.: 1",
                                 "DE FECHA: 16 de Marzo de 2026",
                                 "P2 IMPORTADORA",
                                 "EXTERIOR",
                                 "F-77",
                                 "OC-5",
                                 "GTQ",
                                 "8.00000",
                                 "TOTAL GTQ.",
                                 "TOTAL USD.",
                                 "TORNILLO",
                                 "31.50",
                                 "10.50000",
                                 "252.00",
                                 "TUERCA",
                                 "35.50",
                                 "284.00",
                                 "ana",
                                 "PAGINA 1 DE 1"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(expected))) << expected << "\n" << t.join(u'|').toStdString();
    // The lines come in entry order.
    EXPECT_LT(t.indexOf(QStringLiteral("TORNILLO")), t.indexOf(QStringLiteral("TUERCA")));

    // The same pages saved as PDF and read back.
    const QString pdf = QDir(tdb->folder()).filePath(QStringLiteral("compra.pdf"));
    ASSERT_TRUE(r->preview()->savePdf(pdf));
    QProcess p;
    // Needs the pdftotext program on the machine that runs the tests. The -layout option keeps the
    // columns of a row on one text line, and the final dash sends the text to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(tv::test::kProgramWaitMs));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("COMPRA No.: 1"))) << text.toStdString();
    // The gaps between columns may have any width, hence the runs of spaces; the six figures must
    // stand in one row and in this order.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("TORNILLO +3.00 +10.50000 +31.50 +8.00000 +252.00"))))
        << text.toStdString();

    // Right after a save "Imprimir" refuses the empty window and prints that purchase again.
    clearShown();
    w.btImprimir->click();
    EXPECT_TRUE(texts().contains(QStringLiteral("DEBE INGRESAR UN PROVEEDOR VALIDO")));
    ASSERT_NE(w.report(), nullptr);
    const QStringList again = printed(w.report());
    EXPECT_TRUE(again.contains(QStringLiteral("COMPRA No.: 1")));
    EXPECT_TRUE(again.contains(QStringLiteral("TOTAL GTQ.")));  // the first currency of the cleared window
    // Printing again must not save again: the purchase printed above is still the only one.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM COMPRAS_ENC").toInt(), 1);
}

TEST_F(Entry, DelHeldDownDeletesOneProduct)
{
    auto &w = entry();
    header(w, QStringLiteral("P1"), QStringLiteral("GTQ"), QStringLiteral("8"));
    struct Case {
        const char *why;
        test::Repeats how;
    };
    // A held key can reach the window in different ways, as marked repeats or as separate release
    // and press pairs, and each has to count as one press.
    const Case cases[] = {
        {"repeats marked", test::Repeats::Marked},
        {"repeats as unmarked release and press pairs", test::Repeats::Unmarked},
        {"both in turn", test::Repeats::Mixed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        lines(w, {{QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("2")},
                  {QStringLiteral("A2"), QStringLiteral("1"), QStringLiteral("3")},
                  {QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("4")}});
        // Counted anew on each pass because the window is not cleared between them. Three lines
        // are added and two deleted, so the passes start deleting from 3, 4 and 5 lines.
        const int before = w.lvProductos->topLevelItemCount();
        w.lvProductos->setCurrentItem(w.lvProductos->topLevelItem(0));
        test::holdKey(w.lvProductos, Qt::Key_Delete, 10, c.how);
        EXPECT_EQ(w.lvProductos->topLevelItemCount(), before - 1);
        // With 0 repeats this is a plain new press. It must delete again, so the guard against
        // repeats may not outlast the release of the key.
        test::holdKey(w.lvProductos, Qt::Key_Delete, 0);
        EXPECT_EQ(w.lvProductos->topLevelItemCount(), before - 2) << "a second press deletes another";
    }
}
