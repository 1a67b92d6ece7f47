/*
 * Drives the registered-client order window through its widgets and checks the result three ways:
 * what the window shows, what the messages say and what reaches the order tables. Tests put order
 * lines straight into storage, have the window recount them, press F12 to open the billing page,
 * then save with cAceptar. Cases share the database, the message log and the lookup mode and
 * branch kept in ctx(), so several tests clear the log first or compare only its last entry. An
 * order number has to be read before saving, because a successful save moves the window on to the
 * next one.
 */
#include "tests/sales/orders/fixture.h"
#include "tests/support/widgets.h"

#include "platform/db/clock.h"
#include "platform/ui/datepicker.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <set>

using namespace tv;
using namespace tv::orders;
using tv::core::ctx;

namespace {
class OrderEntry : public test::OrderTest {
protected:
    /// The order window for `code` with a seller and the two lines of the
    /// examples (3 × 10.00, and 1 × 5.00 less 0.50), recounted.
    frmPE2 &orderWithLines(const QString &code = QStringLiteral("PC"), int taxType = 0)
    {
        // The window has to be open first, since its labels supply the series and number the lines
        // are stored under. storeLine is not given the window, so reactivate comes last and makes
        // it recount with the chosen tax type. The amounts give 3 × 10.00 + 1 × 5.00 = 35.00
        // before discount; raw money has four decimals, so 5000 is 0.50 and 34.50 remains.
        frmPE2 &w = openOrder(code);
        typeSeller(w);
        storeLine(w.lSerie->text(), w.lNumero->text().toInt(), "A1", 3, 10);
        storeLine(w.lSerie->text(), w.lNumero->text().toInt(), "B2", 1, 5, Money::fromRaw(5000), 10);
        w.cbTipo->setCurrentIndex(taxType);
        reactivate(w);
        return w;
    }
    /// F12, then the client typed in and checked.
    void toBilling(frmPE2 &w, const QString &client = QStringLiteral("00123"))
    {
        // F12 opens the billing page only when the order has lines, so callers store at least one
        // before this. Leaving the client box is what triggers the lookup that fills in name, NIT
        // and address.
        test::pressKey(w.dgData, Qt::Key_F12);
        typeAndLeave(w.tCliente, client);
    }
    // The order is line count, subtotal, discount, tax, total. The first figure counts lines, not
    // units: 3 of A1 and 1 of B2 show as "2".
    QStringList totals(const frmPE2 &w)
    {
        return {w.lProductos->text(), w.lSubTotal->text(), w.lDescuento->text(), w.lIva->text(), w.lTotal->text()};
    }
};
// Counts the releases of `key` the program receives, and how many had come
// when `dialog` showed: a window that acts at a held key's last release shows
// it after all of them.
class ReleasesTillShown : public QObject {
public:
    // Installed on the application, the filter sees events for every widget, so it must exist
    // before the key is held. Its count starts at zero, which is why the tests build a new one for
    // each pass of their loops.
    ReleasesTillShown(QWidget *dialog, int key) : dialog_(dialog), key_(key) { qApp->installEventFilter(this); }
    ~ReleasesTillShown() override { qApp->removeEventFilter(this); }
    int seen() const { return int(times_.size()); }
    int whenShown = -1;

protected:
    // A filter runs before the receiver does, so a release is already counted when its handler
    // shows the dialog, and whenShown includes it. Only the first show is recorded; with no show,
    // whenShown stays -1 and can't equal seen(). Returning false lets the event go on to its
    // receiver.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // One release reaches each widget it propagates to: told apart by its time.
        if (e->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(e)->key() == key_)
            times_.insert(static_cast<QKeyEvent *>(e)->timestamp());
        if (o == dialog_ && e->type() == QEvent::Show && whenShown < 0) whenShown = seen();
        return false;
    }

private:
    // Only compared by address to recognise the dialog's show event; the dialog is not owned here.
    QWidget *dialog_;
    int key_;
    std::set<quint64> times_;
};
}  // namespace

TEST_F(OrderEntry, LinesAreTotalledAndTheOrderSavedAndPrinted)
{
    int printed = 0;
    Money printedValue;
    QString printedName;
    // Stands in for the real printing and copies the value and the client name during the call,
    // because afterwards the window already holds the next, empty order.
    SetOrderDocumentsPrinter([&](frmPE2 &w) {
        ++printed;
        printedValue = w.OrderValue;
        printedName = w.tNombreCliente->text();
        return OrderDocuments{};
    });
    struct Case {
        const char *why;
        const char *series;
        // Index into cbTipo, whose entries depend on the series' branch: for PF, 0 is "I" and 1 is
        // "D". PC has an empty list, so index 0 selects nothing there.
        int taxType;
        QStringList totals;
    } cases[] = {
        {"standard branch: no tax added", "PC", 0, {"2", "35.00", "0.50", "0.00", "34.50"}},
        {"branch H, \"D - Iva Detallado\": tax on top", "PF", 1, {"2", "35.00", "0.50", "4.14", "38.64"}},
        {"branch H, \"I - Iva Incluido\"", "PF", 0, {"2", "35.00", "0.50", "0.00", "34.50"}},
    };
    // Only the detailed tax changes the total: 34.50 × 0.12 = 4.14, and 34.50 + 4.14 = 38.64. With
    // tax included the tax label stays at 0.00 and the total at 34.50.
    for (const Case &c : cases) {
        frmPE2 &w = orderWithLines(QString::fromLatin1(c.series), c.taxType);
        EXPECT_EQ(totals(w), c.totals) << c.why;
        // Stops the test on a wrong row count, since item() returns null for a missing row and the
        // checks below dereference it.
        ASSERT_EQ(w.dgData->rowCount(), 2) << c.why;
        EXPECT_EQ(w.dgData->item(1, 0)->text(), QStringLiteral("B2"));
        EXPECT_EQ(w.dgData->item(0, 2)->text(), QStringLiteral("3.00"));
        EXPECT_EQ(w.dgData->item(1, 3)->text(), QStringLiteral("5.00"));
        EXPECT_TRUE(w.dgData->hasFocus());
        w.close();
    }

    // Saving the branch H order with tax type "D".
    frmPE2 &w = orderWithLines(QStringLiteral("PF"), 1);
    // Kept now because the save moves lNumero on; the header is looked up under this number and
    // the next order is expected at number + 1.
    const int number = w.lNumero->text().toInt();
    EXPECT_FALSE(w.SSTab1->isTabEnabled(1));
    toBilling(w);
    EXPECT_TRUE(w.SSTab1->isTabEnabled(1));
    EXPECT_EQ(w.SSTab1->currentIndex(), 1);
    EXPECT_EQ(w.tNombreCliente->text(), QStringLiteral("TIENDA LA ESPERANZA"));
    EXPECT_EQ(w.tNit->text(), QStringLiteral("111-1"));
    EXPECT_EQ(w.OrderClientFax, QStringLiteral("2331-9999"));
    // A name typed over the looked-up one is replaced by the stored one before printing.
    w.tNombreCliente->setText(QStringLiteral("OTRO NOMBRE"));
    // Saved from the client box: the new order's empty client is not checked
    // when the focus leaves for the seller.
    w.tCliente->setFocus();
    // Empties the log so that the check after the save sees only messages the save itself caused.
    ui::Messages::clear();
    test::click(&w, QStringLiteral("cAceptar"));
    // Runs the events still pending after the click, so a late client check would have shown its
    // message before the log and the focus are examined.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui::Messages::texts().isEmpty());
    EXPECT_TRUE(w.tVendedor->hasFocus());

    const QVariantMap h = header(QStringLiteral("PF"), number);
    ASSERT_FALSE(h.isEmpty());
    // VALOR is the total with tax, 38.64, while TOTAL is the amount before it, 34.50; the two
    // differ by the IVA of 4.14. Comparing raw values avoids any rounding for display.
    EXPECT_EQ(Money::fromVariant(h[QStringLiteral("VALOR")]), Money::fromRaw(386400));
    EXPECT_EQ(Money::fromVariant(h[QStringLiteral("IVA")]), Money::fromRaw(41400));
    EXPECT_EQ(Money::fromVariant(h[QStringLiteral("TOTAL")]), Money::fromRaw(345000));
    EXPECT_EQ(Money::fromVariant(h[QStringLiteral("DESCUENTO")]), Money::fromRaw(5000));
    EXPECT_EQ(h[QStringLiteral("ESTADO")].toString(), QStringLiteral("I"));
    EXPECT_EQ(h[QStringLiteral("CLIENTE")].toString(), QStringLiteral("00123"));
    EXPECT_EQ(h[QStringLiteral("VENDEDOR")].toString(), QStringLiteral("V01"));
    EXPECT_EQ(h[QStringLiteral("PAGO")].toInt(), 1);
    EXPECT_EQ(w.OrderCreditFlag, 1);
    EXPECT_EQ(printedName, QStringLiteral("TIENDA LA ESPERANZA"));
    // The printing got the order and started the next one.
    EXPECT_EQ(printed, 1);
    // 386400 is the finished order's 38.64, which shows that printing came before the window was
    // reset.
    EXPECT_EQ(printedValue, Money::fromRaw(386400));
    EXPECT_EQ(w.lNumero->text().toInt(), number + 1);
    EXPECT_EQ(w.lProductos->text(), QStringLiteral("0"));
    EXPECT_FALSE(w.SSTab1->isTabEnabled(1));
}

// Each case fills in cheque data first, then switches to the payment under test and saves. Refused
// cases must leave no header; saved ones must agree between the window's fields and the stored
// row.
TEST_F(OrderEntry, PaymentChoiceDecidesDueDateAndPaymentColumns)
{
    struct Case {
        const char *why;
        // A pointer to member, because the window is obtained anew in each pass; it is applied to
        // that window when the option is checked.
        QRadioButton *frmPE2::*option;
        const char *days;
        const char *cheque;
        const char *message;  // nullptr: saved
        QDate due;
        // Compared only when the save is expected to succeed: 2 for credit, 1 for cash. The
        // refused cases carry 0 as a filler.
        int pago;
    } cases[] = {
        {"credit, 0 days", &frmPE2::opCred, "0", "", "INGRESE NUMERO DE DIAS DE CREDITO", {}, 0},
        {"credit, no days", &frmPE2::opCred, "", "", "INGRESE NUMERO DE DIAS DE CREDITO", {}, 0},
        {"credit, only a point", &frmPE2::opCred, ".", "", "INGRESE NUMERO DE DIAS DE CREDITO", {}, 0},
        {"credit, 30 days from 1 March", &frmPE2::opCred, "30", "77", nullptr, QDate(2026, 3, 31), 2},
        {"cash: due today, whatever the order date", &frmPE2::opEFE, "30", "", nullptr, QDate(2026, 3, 16), 1},
        {"cheque number typed, then cash", &frmPE2::opEFE, "", "123456", nullptr, QDate(2026, 3, 16), 1},
    };
    for (const Case &c : cases) {
        ui::Messages::clear();
        frmPE2 &w = orderWithLines();
        const int number = w.lNumero->text().toInt();
        // An order date other than today's tells the two due-date rules apart: credit counts from
        // it, 1 March + 30 days = 31 March, while cash gives 16 March and ignores the 30 days
        // typed.
        w.tFecha->setDate(QDate(2026, 3, 1));
        toBilling(w);
        // Cheque is chosen first so that the number box is enabled for typing. Switching to credit
        // or cash afterwards doesn't discard the entries: the last case is saved as cash with
        // 123456 still in EMISOR and the bank in NUMPAGO.
        w.opeChe->setChecked(true);
        EXPECT_TRUE(w.tNumChe->isEnabled());
        typeAndLeave(w.tNumChe, QString::fromLatin1(c.cheque));
        typeAndLeave(w.tBanco, QStringLiteral("BANCO UNO"));
        (w.*c.option)->setChecked(true);
        typeAndLeave(w.cDias, QString::fromLatin1(c.days));
        test::click(&w, QStringLiteral("cAceptar"));
        const QVariantMap h = header(QStringLiteral("PC"), number);
        if (c.message) {
            EXPECT_EQ(ui::Messages::texts(), QStringList{QString::fromLatin1(c.message)}) << c.why;
            EXPECT_EQ(ui::Messages::shown().value(0).icon, ui::Icon::None) << c.why;
            EXPECT_TRUE(h.isEmpty()) << c.why;
        } else {
            EXPECT_TRUE(ui::Messages::texts().isEmpty()) << c.why;
            EXPECT_EQ(w.OrderDueDate, c.due) << c.why;
            EXPECT_EQ(w.OrderCreditFlag, c.pago) << c.why;
            EXPECT_EQ(h[QStringLiteral("PAGO")].toInt(), c.pago) << c.why;
            EXPECT_EQ(h[QStringLiteral("EMISOR")].toString(), QString::fromLatin1(c.cheque)) << c.why;
            EXPECT_EQ(h[QStringLiteral("NUMPAGO")].toString(), QStringLiteral("BANCO UNO")) << c.why;
            EXPECT_EQ(h[QStringLiteral("FECHA")].toDate(), QDate(2026, 3, 1)) << c.why;
        }
        w.close();
    }
}

// Puts a header with the same series and number in the table while the window is still open, as if
// the order had been saved elsewhere, and then tries to save.
TEST_F(OrderEntry, AnOrderAlreadySavedIsLeftAloneAndTheClerkIsTold)
{
    int printed = 0;
    SetOrderDocumentsPrinter([&](frmPE2 &) {
        ++printed;
        return OrderDocuments{};
    });
    frmPE2 &w = orderWithLines();
    const int number = w.lNumero->text().toInt();
    db.exec(QStringLiteral("INSERT INTO PED01A(SERIE, NUMERO, CLIENTE, VALOR, ESTADO) VALUES('PC', ")
            + QString::number(number) + QStringLiteral(", '00999', 1, 'P')"));
    toBilling(w);
    test::click(&w, QStringLiteral("cAceptar"));
    EXPECT_EQ(ui::Messages::texts(), QStringList{QStringLiteral("EL PEDIDO PC-") + QString::number(number)
                                                 + QStringLiteral(" YA ESTA GUARDADO, NO SE IMPRIMIO")});
    EXPECT_EQ(headers(), 1);
    EXPECT_EQ(header(QStringLiteral("PC"), number)[QStringLiteral("ESTADO")].toString(), QStringLiteral("P"));
    EXPECT_EQ(printed, 0);
    // The number stays put: a refused save doesn't start the next order.
    EXPECT_EQ(w.lNumero->text().toInt(), number);
}

TEST_F(OrderEntry, BillingNeedsLines)
{
    frmPE2 &w = openOrder();
    typeSeller(w);
    test::pressKey(w.dgData, Qt::Key_F12);
    EXPECT_EQ(ui::Messages::texts(), QStringList{QStringLiteral("NO SE PUEDE INGRESAR UN PEDIDO SIN PRODUCTOS")});
    EXPECT_EQ(ui::Messages::shown().value(0).title, QStringLiteral("ERROR"));
    EXPECT_FALSE(w.SSTab1->isTabEnabled(1));
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
}

TEST_F(OrderEntry, LineLimitDeleteAndChange)
{
    frmPE2 &w = openOrder();
    typeSeller(w);
    const int number = w.lNumero->text().toInt();
    // Nine lines, A0 to A8, plus B9 below reach the limit of ten exactly. B9 gets a different
    // value in each field, so a mix-up between columns would show in the line dialog.
    for (int i = 0; i < 9; ++i)
        storeLine(w.lSerie->text(), number, QByteArray("A" + QByteArray::number(i)).constData(), 1, 2);
    storeLine(w.lSerie->text(), number, "B9", 4, Money::fromRaw(12500), 1, 2);
    reactivate(w);
    ASSERT_EQ(w.lProductos->text(), QStringLiteral("10"));

    // At the series' limit of 10 lines F2 is refused.
    test::pressKey(w.dgData, Qt::Key_F2);
    EXPECT_EQ(ui::Messages::texts(), QStringList{QStringLiteral("USTED ALCANZO EL MAXIMO DE ITEMS POR PEDIDO")});
    EXPECT_EQ(ui::Messages::shown().value(0).title, QStringLiteral("INFO"));
    EXPECT_FALSE(queryDialog().isVisible());

    // Del asks; No keeps the line, Yes deletes it and recounts.
    w.dgData->setCurrentCell(0, 0);
    // The answer must be queued before the key press, because the question is asked while that key
    // is being handled.
    ui::Messages::answerNext(ui::Answer::No);
    test::pressKey(w.dgData, Qt::Key_Delete);
    EXPECT_EQ(ui::Messages::shown().last().text, QStringLiteral("DESEA ELIMINAR ESTA LINEA?"));
    EXPECT_EQ(ui::Messages::shown().last().title, QStringLiteral("CONFIRMAR"));
    EXPECT_EQ(w.lProductos->text(), QStringLiteral("10"));
    ui::Messages::answerNext(ui::Answer::Yes);
    test::pressKey(w.dgData, Qt::Key_Delete);
    EXPECT_EQ(w.lProductos->text(), QStringLiteral("9"));
    // Counts the stored lines too, so the deletion is proved in the table and not only in the
    // window's label.
    EXPECT_EQ(CountOrderLines(db, QStringLiteral("PED01B"), QStringLiteral("PC"), number).count, 9);

    // F4 hands the line to the line dialog as the grid shows it; Esc there
    // keeps the line as it was and returns to this window.
    const int last = w.dgData->rowCount() - 1;
    ASSERT_EQ(w.dgData->item(last, 0)->text(), QStringLiteral("B9"));
    w.dgData->setCurrentCell(last, 0);
    test::pressKey(w.dgData, Qt::Key_F4);
    frmPEDET &d = lineDialog();
    EXPECT_FALSE(w.isVisible());
    ASSERT_TRUE(d.isVisible());
    // The discount box shows 2.00, the last value given to storeLine, and not the discount amount
    // of 1.00 before it.
    EXPECT_EQ((QStringList{d.lCodigo->text(), d.lDescripcion->text(), d.tCantidad->text(), d.lPrecio->text(),
                           d.tDescuento->text()}),
              (QStringList{"B9", "ARTICULO B9", "4.00", "1.25", "2.00"}));
    EXPECT_EQ(d.tCantidad->selectedText(), QStringLiteral("4.00"));
    test::pressKey(d.tCantidad, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(w.isVisible());
    // After the code come quantity, price, discount amount, line total and the figure from the
    // discount box: 4 × 1.25 - 1.00 = 4.00, then 2.
    EXPECT_EQ(storedLines(QStringLiteral("PC"), number).last(),
              QStringLiteral("B9 4.0000 1.2500 1.0000 4.0000 2.0000 0.0000"));

    // Below the limit F2 opens the article query for this window; Esc there
    // comes back to the same order without the line dialog.
    test::pressKey(w.dgData, Qt::Key_F2);
    EXPECT_EQ(ctx().OrderLookupMode, QStringLiteral("P2"));
    EXPECT_TRUE(queryDialog().isVisible());
    EXPECT_FALSE(w.isVisible());
    test::pressKey(queryDialog().tConsulta, Qt::Key_Escape);
    EXPECT_FALSE(queryDialog().isVisible());
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.lNumero->text().toInt(), number);

    // A double click in the client box opens the client query.
    test::pressKey(w.dgData, Qt::Key_F12);
    QTest::mouseDClick(w.tCliente, Qt::LeftButton);
    EXPECT_EQ(ctx().OrderLookupMode, QStringLiteral("C2"));
    EXPECT_TRUE(queryDialog().isVisible());
    EXPECT_FALSE(w.isVisible());
}

// F1 held down in the seller box opens one search, and in the client box one
// order lookup, at its last release.
TEST_F(OrderEntry, F1HeldDownInTheSellerOrClientBoxActsOnce)
{
    // A second seller gives the search something to find, and V02 in the box afterwards can only
    // have come from the pick, as orders start with another seller typed in.
    db.exec(QStringLiteral("INSERT INTO VENDEDORES(CODIGO, NOMBRE) VALUES('V02', 'ANA LUCIA PEREZ')"));
    frmPE2 &w = orderWithLines();
    for (const test::Repeats how : {test::Repeats::Unmarked, test::Repeats::Mixed}) {
        SCOPED_TRACE(how == test::Repeats::Mixed ? "mixed" : "unmarked");
        w.tVendedor->clear();
        search::frmBusquedas *d = search::frmBusquedas::instance();
        // The search window must already exist to be watched, so its instance is fetched before
        // the key is held.
        const ReleasesTillShown releases(d, Qt::Key_F1);
        test::holdKey(w.tVendedor, Qt::Key_F1, 10, how);
        // Equality means no release arrived after the window appeared. A window opened at an
        // earlier release would have recorded a smaller count than the final one.
        EXPECT_EQ(releases.whenShown, releases.seen()) << "shown at the last release";
        EXPECT_EQ(ctx().SearchKind, 10);
        ASSERT_TRUE(d->isVisible());
        EXPECT_TRUE(d->cConsulta->text().isEmpty()) << "nothing of the repeats reached it";
        d->cConsulta->setText(QStringLiteral("ANA"));
        QTest::keyClick(d->cConsulta, Qt::Key_Return);
        d->pick();
        EXPECT_FALSE(d->isVisible()) << "one search, gone with its pick";
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(w.tVendedor->text(), QStringLiteral("V02"));
    }
    test::pressKey(w.dgData, Qt::Key_F12);
    ASSERT_TRUE(w.tCliente->isVisible()) << "the billing page is up";
    for (const test::Repeats how : {test::Repeats::Unmarked, test::Repeats::Mixed}) {
        SCOPED_TRACE(how == test::Repeats::Mixed ? "client, mixed" : "client, unmarked");
        // Cleared so that the C2 expected below comes from this pass and is not left over from the
        // one before.
        ctx().OrderLookupMode.clear();
        auto &q = queryDialog();
        const ReleasesTillShown releases(&q, Qt::Key_F1);
        test::holdKey(w.tCliente, Qt::Key_F1, 10, how);
        EXPECT_EQ(releases.whenShown, releases.seen()) << "shown at the last release";
        EXPECT_EQ(ctx().OrderLookupMode, QStringLiteral("C2"));
        ASSERT_TRUE(q.isVisible());
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(q.tConsulta->text().isEmpty()) << "nothing of the repeats reached it";
        test::pressKey(q.tConsulta, Qt::Key_Escape);
        EXPECT_FALSE(q.isVisible()) << "one lookup, gone with one Esc";
        ASSERT_TRUE(w.isVisible());
        // The order window must be active again before the next pass sends its keys to the client
        // box.
        EXPECT_TRUE(w.isActiveWindow() || test::waitActive(&w));
    }
}

TEST_F(OrderEntry, ClientAndSellerChecks)
{
    db.exec(QStringLiteral("INSERT INTO VENDEDORES(CODIGO, NOMBRE) VALUES('V02', 'ANA LUCIA PEREZ')"));
    frmPE2 &w = openOrder();
    EXPECT_TRUE(search::MissingTargets(&w).isEmpty()) << search::MissingTargets(&w).join(u',').toStdString();

    typeAndLeave(w.tVendedor, QStringLiteral("V77"));
    EXPECT_EQ(ui::Messages::texts(), QStringList{QStringLiteral("CODIGO DE VENDEDOR INVALIDO")});
    EXPECT_TRUE(w.tVendedor->hasFocus());

    // F1 in the seller box: search kind 10 writes the pick back and it is checked.
    ui::Messages::clear();
    // While the search is open the order window stays visible but disabled; the pick enables it
    // again and writes the code into the seller box.
    test::keyStroke(w.tVendedor, Qt::Key_F1);
    EXPECT_EQ(ctx().SearchKind, 10);
    search::frmBusquedas *d = search::frmBusquedas::instance();
    ASSERT_TRUE(d->isVisible());
    EXPECT_FALSE(w.isEnabled());
    d->cConsulta->setText(QStringLiteral("ANA"));
    QTest::keyClick(d->cConsulta, Qt::Key_Return);
    d->pick();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.tVendedor->text(), QStringLiteral("V02"));
    // Waits for the name, since the seller check that fills it may finish only after pick() has
    // returned.
    EXPECT_TRUE(tv::test::waitFor([&] { return w.lNombreVendedor->text() == QStringLiteral("ANA LUCIA PEREZ"); }));
    EXPECT_TRUE(ui::Messages::texts().isEmpty());

    // Digits only in the client box; an unknown client keeps the focus there.
    storeLine(w.lSerie->text(), w.lNumero->text().toInt(), "A1", 1, 1);
    reactivate(w);
    test::pressKey(w.dgData, Qt::Key_F12);
    // The letter is dropped as it is typed, so 9x9 becomes 99, and that is the code then looked up
    // and refused.
    typeAndLeave(w.tCliente, QStringLiteral("9x9"));
    EXPECT_EQ(w.tCliente->text(), QStringLiteral("99"));
    EXPECT_EQ(ui::Messages::texts(), QStringList{QStringLiteral("CODIGO DE CLIENTE INVALIDO")});
    EXPECT_TRUE(w.tCliente->hasFocus());
    // Saving re-checks the client before anything is written.
    test::click(&w, QStringLiteral("cAceptar"));
    EXPECT_EQ(ui::Messages::texts().last(), QStringLiteral("CODIGO DE CLIENTE INVALIDO"));
    EXPECT_EQ(headers(), 0);
    // A seller removed meanwhile stops the save as well.
    typeAndLeave(w.tCliente, QStringLiteral("00123"));
    db.exec(QStringLiteral("DELETE FROM VENDEDORES WHERE CODIGO = 'V02'"));
    test::click(&w, QStringLiteral("cAceptar"));
    EXPECT_EQ(ui::Messages::texts().last(), QStringLiteral("CODIGO DE VENDEDOR INVALIDO"));
    EXPECT_EQ(headers(), 0);
}

TEST_F(OrderEntry, BranchDecidesTaxTypesAndDeliveryBox)
{
    struct Case {
        const char *series;
        const char *branch;
        // An empty list also means the box is hidden and its current index is -1; otherwise the
        // first entry is preselected.
        QStringList taxTypes;
        const char *deliveryLabel;
        int deliveryLimit;
    } cases[] = {
        {"PF", "H", {"I - Iva Incluido", "D - Iva Detallado", "E - Exento de Iva"}, "Dir. Entrega:", 100},
        {"PD", "S", {"N - Cliente Normal", "E - Exento de Iva - A", "F - Exento de Iva - B"}, "Dir. Entrega:", 100},
        {"PR", "Z", {}, "Orden de CC", 10},
        {"PC", "", {}, "Dir. Entrega:", 100},
    };
    for (const Case &c : cases) {
        frmPE2 &w = openOrder(QString::fromLatin1(c.series));
        QStringList items;
        for (int i = 0; i < w.cbTipo->count(); ++i) items << w.cbTipo->itemText(i);
        EXPECT_EQ(items, c.taxTypes) << c.series;
        EXPECT_EQ(w.cbTipo->currentIndex(), c.taxTypes.isEmpty() ? -1 : 0) << c.series;
        EXPECT_EQ(w.cbTipo->isVisible(), !c.taxTypes.isEmpty()) << c.series;
        EXPECT_EQ(w.lDirEntrega->text(), QString::fromLatin1(c.deliveryLabel)) << c.series;
        EXPECT_EQ(ctx().OrderBranchCode, QString::fromLatin1(c.branch)) << c.series;
        EXPECT_EQ(ctx().OrderCurrency, QStringLiteral("GTQ")) << c.series;
        // Typing stops at the limit; a double click in the empty box copies the address.
        typeSeller(w);
        storeLine(w.lSerie->text(), w.lNumero->text().toInt(), "A1", 1, 1);
        reactivate(w);
        toBilling(w);
        w.cDirEntrega->setFocus();
        // 120 characters exceed both limits, so the box must end up with exactly 100, or 10 for
        // series PR.
        QTest::keyClicks(w.cDirEntrega, QString(120, u'x'));
        EXPECT_EQ(w.cDirEntrega->text().size(), c.deliveryLimit) << c.series;
        w.cDirEntrega->clear();
        // The address comes from the client entered in toBilling. ZONA 5 has six characters, so it
        // fits even the limit of 10.
        QTest::mouseDClick(w.cDirEntrega, Qt::LeftButton);
        EXPECT_EQ(w.cDirEntrega->text(), QStringLiteral("ZONA 5")) << c.series;
        w.close();
    }
}
