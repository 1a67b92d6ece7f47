// The goods-in window: opened from the chooser for a "CARGO" type, the
// supplier lookup, numbering by the agency counter, the goods-in tax and
// header save, the read-only rule of a closed month and the lines grid.
#include "core/helpers.h"
#include "core/mainmenu.h"
#include "inventory/entry/car.h"
#include "inventory/entry/car_window.h"
#include "inventory/entry/seledoc_window.h"
#include "platform/db/clock.h"
#include "platform/printing/printerdialog.h"
#include "tests/inventory/entry/fixture.h"
#include "tests/support/widgets.h"

#include <QListWidget>

using namespace tv;
using namespace tv::test;
using namespace tv::inventory;
using core::ctx;

namespace {

// Fixture for the goods-in window. Its helpers type like a user and then read the header, the
// lines and the counter straight from the tables, so the checks do not rely on what the window
// shows.
class GoodsIn : public EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        addGoodsInData();
        // Type 011 gets no row in CORRE01, so it serves as the type without a counter.
        exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO, PRECIO, VISIBLE) VALUES('011', 'DEVOLUCION', 0, 0, 1)");
    }
    static void open(frmCar &w, const QString &number, const QString &supplier = QStringLiteral("p1"))
    {
        openGoodsIn(w, number, supplier);
    }
    /// Ins in the grid and the line typed in the line dialog.
    void addLine(frmCar &w, const char *code, const char *qty, const char *price, const char *pct)
    {
        gridKey(w, Qt::Key_Insert);
        frmAbo2 *d = w.lineDialog();
        // A failed ASSERT leaves only this helper and not the calling test, so callers check the
        // resulting lines or amounts themselves.
        ASSERT_TRUE(d && d->isVisible());
        EXPECT_EQ(d->xRef->text(), QStringLiteral("C"));
        typeLine(*d, QString::fromLatin1(code), QString::fromLatin1(qty), QString::fromLatin1(price),
                 QString::fromLatin1(pct));
        // The line is finished only once the dialog has closed, so the wait comes before the
        // caller goes on to the buttons of the window.
        ASSERT_TRUE(tv::test::waitFor([&] { return !d->isVisible(); }));
    }
    // An invalid QVariant means that no header has this MOVID, and tests use that to prove that
    // nothing was saved. The column name is joined into the statement because SQL placeholders can
    // stand only for values; the MOVID is bound.
    QVariant column(const char *col, const QString &movid)
    {
        db::Query q(db, QStringLiteral("SELECT ") + QString::fromLatin1(col)
                            + QStringLiteral(" FROM MOV01A WHERE MOVID = ?"));
        q.add(movid).exec();
        return q.next() ? q.value(QString::fromLatin1(col)) : QVariant();
    }
    Money money(const char *col, const QString &movid) { return core::ParseAmount(column(col, movid).toString()); }
    // Returns -1 for a type without a counter row, which keeps it apart from a counter that stands
    // at 0.
    int counter(const char *code)
    {
        db::Query q(db, QStringLiteral("SELECT CORRELATIVO FROM CORRE01 WHERE CODIGO = ?"));
        q.add(QString::fromLatin1(code)).exec();
        return q.next() ? int(q.integer(QStringLiteral("CORRELATIVO"))) : -1;
    }
    int lineCount(const QString &movid)
    {
        db::Query q(db, QStringLiteral("SELECT COUNT(*) AS N FROM MOV01B WHERE MOVID = ?"));
        q.add(movid).exec();
        return q.next() ? int(q.integer(QStringLiteral("N"))) : -1;
    }
};

TEST_F(GoodsIn, FromTheMenuASupplierDocumentIsEnteredSavedAndReopened)
{
    ctx().SessionUserCode = QStringLiteral("zumbek");  // every menu item
    core::ShowMainMenu();
    // The test takes the user's path from the menu through the chooser, so it also covers that the
    // chooser opens the goods-in window, not the goods-out one, for type 010.
    core::MainMenuWindow().runEntry(QStringLiteral("mnMovimientos(1)"));
    auto *chooser = core::Window<frmSeleDoc>(QStringLiteral("frmSeleDoc"));
    const auto rows = chooser->lCodigo->findItems(QStringLiteral("010"), Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    chooser->lCodigo->setCurrentItem(rows.first());
    QTest::keyClick(chooser->lCodigo, Qt::Key_Return);
    auto &w = *core::Window<frmCar>(QStringLiteral("frmCar"));
    ASSERT_TRUE(tv::test::waitActive(&w));
    EXPECT_EQ(w.objectName(), QStringLiteral("frmCar"));
    EXPECT_EQ(w.mTNombre->text(), QStringLiteral("COMPRA"));
    // These controls exist in the goods-in window but play no part in it, so they must be hidden.
    // The casts give the list one common pointer type.
    for (QWidget *hidden :
         {static_cast<QWidget *>(w.oContado), static_cast<QWidget *>(w.mDias), static_cast<QWidget *>(w.mVendedor),
          static_cast<QWidget *>(w.mOrden), static_cast<QWidget *>(w.btFacturar)})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();

    // A new document: the counter's number, then date, supplier, grid.
    EXPECT_EQ(w.mNumero->text(), QStringLiteral("30"));
    ui::Messages::clear();
    open(w, QStringLiteral("30"));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Nuevo Ingreso")});
    EXPECT_EQ(w.tNombre->text(), QStringLiteral("DISTRIBUIDORA NORTE"));
    EXPECT_EQ(w.tDir->text(), QStringLiteral("AVENIDA 9"));
    EXPECT_TRUE(w.dgDetalle->hasFocus());
    // Saved in March on a server date of 2 April: MESCON is the date box's
    // month, FECHA the server's time.
    const QDateTime server(QDate(2026, 4, 2), QTime(8, 15, 30));
    // Frozen only after the header was filled in, so the date box still holds the March date while
    // the save sees April. Only then can the month in MESCON and the time in FECHA be told apart.
    Clock::freeze(server);
    addLine(w, "A1", "1", "100", "10");
    ASSERT_EQ(w.lines().size(), 1);
    click(&w, QStringLiteral("btActualizar"));

    const QString id = QStringLiteral("010-30");
    EXPECT_EQ(money("VALOR", id), Money(90));
    EXPECT_EQ(money("DESCUENTO", id), Money(10));
    // Goods-in tax is taken from the amount before the discount: 100 - 100 / 1.12 = 10.7143. The
    // total is the value less that tax, 90 - 10.7143 = 79.2857. In a goods-out line the tax comes
    // out of the discounted value instead.
    EXPECT_EQ(money("IVA", id), core::ParseAmount(QStringLiteral("10.7143")));
    EXPECT_EQ(money("TOTAL", id), core::ParseAmount(QStringLiteral("79.2857")));
    EXPECT_EQ(money("COSTO", id), Money()) << "goods-in lines carry no cost";
    EXPECT_EQ(column("MESCON", id).toString(), QStringLiteral("32026"));
    EXPECT_EQ(column("FECHA", id).toDateTime(), server);
    EXPECT_EQ(column("TIPOTRAN", id).toString(), QStringLiteral("C"));
    EXPECT_EQ(column("CLIENTE", id).toString(), QStringLiteral("p1"));
    EXPECT_EQ(counter("010"), 31);
    EXPECT_TRUE(w.mNumero->isEnabled());
    // After the save the window is ready for the next document and proposes the raised counter.
    EXPECT_EQ(w.mNumero->text(), QStringLiteral("31"));

    // Reopened: the stored supplier and date; a second line and an update
    // change the amounts but neither FECHA nor MESCON.
    Clock::freeze(QDateTime(QDate(2026, 4, 20), QTime(9, 0)));
    ui::Messages::clear();
    w.mNumero->setText(QStringLiteral("30"));
    QTest::keyClick(w.mNumero, Qt::Key_Return);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Modificacion de Documento")});
    // The date box now shows the stored FECHA, 2 April, and not the March date that was typed.
    // MESCON must still stay at March after the update below.
    EXPECT_EQ(w.mFecha->date(), server.date());
    EXPECT_EQ(w.mCliente->text(), QStringLiteral("p1"));
    EXPECT_EQ(w.tNit->text(), QStringLiteral("777-1"));
    QTest::keyClick(w.mFecha, Qt::Key_Return);
    QTest::keyClick(w.mCliente, Qt::Key_Return);
    addLine(w, "A2", "2", "5", "0");
    click(&w, QStringLiteral("btActualizar"));
    // The second line adds 2 x 5 = 10 to the 90 already there.
    EXPECT_EQ(money("VALOR", id), Money(100));
    EXPECT_EQ(column("FECHA", id).toDateTime(), server);
    EXPECT_EQ(column("MESCON", id).toString(), QStringLiteral("32026"));
    EXPECT_EQ(counter("010"), 31) << "an update raises nothing";
}

TEST_F(GoodsIn, SavingRaisesTheCounterOfEveryTypeAndRefusesATakenNumber)
{
    // "003" is raised here too; a type without counter row raises nothing.
    exec("UPDATE TRANSACCIONES SET TIPO = 0 WHERE CODIGO = '003'");
    // With the counter at 4, saving document 4 must leave it at 5.
    exec("INSERT INTO CORRE01(CODIGO, CORRELATIVO) VALUES('003', 4)");
    struct Case {
        const char *why;
        const char *type;
        const char *number;
        int counterAfter;
        const char *proposed;
    };
    const Case cases[] = {
        {"a counted type", "010", "30", 31, "31"},
        {"type 003 is raised as well", "003", "4", 5, "5"},
        {"without counter row nothing is raised", "011", "7", -1, "0"},
    };
    // Every case works on a window of its own type, and closing it at the end lets the next one
    // open afresh. For 011 the counter reads -1 and the proposal is 0, since there is no row to
    // count with.
    for (const Case &c : cases) {
        frmCar &w = car(QString::fromLatin1(c.type));
        open(w, QString::fromLatin1(c.number));
        click(&w, QStringLiteral("btActualizar"));
        const QString id = QString::fromLatin1(c.type) + u'-' + QString::fromLatin1(c.number);
        EXPECT_EQ(column("CLIENTE", id).toString(), QStringLiteral("p1")) << c.why;
        EXPECT_EQ(counter(c.type), c.counterAfter) << c.why;
        EXPECT_EQ(w.mNumero->text(), QString::fromLatin1(c.proposed)) << c.why;
        w.close();
    }

    // The proposal got its header elsewhere while this window had it open as
    // new: the document takes the next free number.
    frmCar &w = car();
    open(w, QStringLiteral("31"));
    // Written after the window has opened 31 as new, as another station would do it. The save must
    // notice this by itself, because the window still treats the number as free.
    header(QStringLiteral("010"), 31, QStringLiteral("p9"));
    ui::Messages::clear();
    click(&w, QStringLiteral("btActualizar"));
    EXPECT_EQ(texts(), QStringList{QStringLiteral(
                           "EL NUMERO 31 FUE TOMADO EN OTRA ESTACION, EL DOCUMENTO QUEDA CON EL NUMERO 32")});
    // The other station's header keeps its supplier p9; the document from this window goes to 32.
    EXPECT_EQ(column("CLIENTE", QStringLiteral("010-31")).toString(), QStringLiteral("p9"));
    EXPECT_EQ(column("CLIENTE", QStringLiteral("010-32")).toString(), QStringLiteral("p1"));
    // The counter ends one past the number really used, 32, and not one past the proposed 31.
    EXPECT_EQ(counter("010"), 33);
}

// The save refuses an unknown code, and it refuses ** when the name is empty. Enter on ** fills
// the name box with ERROR because the table has no such supplier, and since the name is then no
// longer empty, that document is saved.
TEST_F(GoodsIn, TheSupplierAloneIsChecked)
{
    struct Case {
        const char *why;
        const char *code;
        bool enter;           // Enter pressed in the supplier box before the save
        const char *message;  // nullptr: saved
        const char *stored;
    };
    const Case cases[] = {
        {"a known supplier", "p1", true, nullptr, "p1"},
        {"an unknown code", "zz", true, "Ingrese un Cliente Valido", nullptr},
        {"** not in the table reads ERROR, which passes the name check", "**", true, nullptr, "**"},
        {"** without a name", "**", false, "Ingrese un nombre valido para cliente", nullptr},
    };
    int number = 40;
    for (const Case &c : cases) {
        frmCar &w = car();
        // Each case gets a number of its own, from 41 upwards, so a header saved by one case
        // cannot be mistaken for that of another.
        w.mNumero->setText(QString::number(++number));
        QTest::keyClick(w.mNumero, Qt::Key_Return);
        QTest::keyClick(w.mFecha, Qt::Key_Return);
        w.mCliente->setText(QString::fromLatin1(c.code));
        ui::Messages::clear();
        if (c.enter) QTest::keyClick(w.mCliente, Qt::Key_Return);
        const bool known = QString::fromLatin1(c.code) == QStringLiteral("p1");
        // The lookup message appears exactly when Enter was pressed on a code other than p1, so **
        // triggers it too. Without Enter no lookup takes place.
        EXPECT_EQ(texts().contains(QStringLiteral("Proveedor no encontrado")), c.enter && !known) << c.why;
        if (c.enter && !known) {
            EXPECT_EQ(w.tNombre->text(), QStringLiteral("ERROR")) << c.why;
        }
        // Drops the lookup's messages, so that the comparison below sees only what the save
        // reports.
        ui::Messages::clear();
        click(&w, QStringLiteral("btActualizar"));
        const QString id = QStringLiteral("010-") + QString::number(number);
        if (c.message) {
            EXPECT_EQ(texts(), QStringList{QString::fromLatin1(c.message)}) << c.why;
            EXPECT_FALSE(column("MOVID", id).isValid()) << c.why;
        } else {
            EXPECT_EQ(column("CLIENTE", id).toString(), QString::fromLatin1(c.stored)) << c.why;
        }
        w.close();
    }
}

TEST_F(GoodsIn, ADocumentOfAClosedMonthIgnoresTheGridAndLeavesActualizarDisabled)
{
    // The header is dated 27 February, a month already closed, and that alone makes the document
    // read-only when it is opened.
    header(QStringLiteral("010"), 20, QStringLiteral("p1"),
           {{QStringLiteral("FECHA"), QDate(2026, 2, 27)}, {QStringLiteral("TIPOTRAN"), QStringLiteral("C")}});
    line(QStringLiteral("010"), 20, QStringLiteral("A1"), Money(50));
    frmCar &w = car();
    ui::Messages::clear();
    w.mNumero->setText(QStringLiteral("20"));
    QTest::keyClick(w.mNumero, Qt::Key_Return);
    EXPECT_EQ(texts(),
              (QStringList{QStringLiteral("Modificacion de Documento"), QString::fromLatin1(ClosedPeriodMessage)}));
    EXPECT_TRUE(w.DocumentReadOnly);
    EXPECT_FALSE(w.btActualizar->isEnabled());
    // F9 is ignored here too, whereas the sent goods-out document in the line tests still opens
    // its change dialog. The dialogs may never have been created, so null counts as not open.
    for (Qt::Key key : {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Return, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9}) {
        gridKey(w, key);
        for (QWidget *d : {static_cast<QWidget *>(w.lineDialog()), static_cast<QWidget *>(w.paymentDialog()),
                           static_cast<QWidget *>(w.changeDialog())})
            EXPECT_FALSE(d && d->isVisible()) << key;
    }
    EXPECT_EQ(lineCount(QStringLiteral("010-20")), 1);
    // The handler is called directly because a click does not get through a disabled button. The
    // save must refuse by itself and not rely on the button's state.
    w.btActualizar_Click();
    EXPECT_EQ(money("VALOR", QStringLiteral("010-20")), Money()) << "the save writes nothing";

    // A later document in the same window: Actualizar stays disabled, Salida
    // still saves it.
    ui::Messages::answerNext(ui::Answer::Yes);
    click(&w, QStringLiteral("btCancelar"));
    open(w, QStringLiteral("30"));
    EXPECT_FALSE(w.DocumentReadOnly);
    EXPECT_FALSE(w.btActualizar->isEnabled());
    addLine(w, "A1", "1", "40", "0");
    // The amount of 40 from the new line must be in the header afterwards, so leaving the window
    // saves the document although Actualizar is disabled.
    click(&w, QStringLiteral("btRegresar"));
    EXPECT_EQ(money("VALOR", QStringLiteral("010-30")), Money(40));
    EXPECT_FALSE(w.isVisible());
}

TEST_F(GoodsIn, TheGridWaitsForANumberAndDelRemovesEveryLineOfTheArticle)
{
    frmCar &w = car();
    EXPECT_FALSE(w.dgDetalle->isEnabled()) << "no number opened yet";
    w.mNumero->clear();
    ui::Messages::clear();
    QTest::keyClick(w.mNumero, Qt::Key_Return);
    EXPECT_TRUE(texts().isEmpty()) << "an empty number opens nothing";
    EXPECT_TRUE(w.mNumero->isEnabled());

    // The two times keep the A1 lines apart as separate entries, with A2 stored between them, so
    // deleting the article has to reach beyond the current row.
    const QDateTime t1(QDate(2026, 3, 10), QTime(9, 0)), t2(QDate(2026, 3, 10), QTime(9, 5));
    line(QStringLiteral("010"), 30, QStringLiteral("A1"), Money(50), Money(), t1);
    line(QStringLiteral("010"), 30, QStringLiteral("A2"), Money(5), Money(), t1);
    line(QStringLiteral("010"), 30, QStringLiteral("A1"), Money(7), Money(), t2);
    // A quantity above a thousand with one decimal shows whether the dialog formats it: 1234.5
    // must read 1,234.50.
    exec("UPDATE MOV01B SET CANTIDAD = 1234.5 WHERE CODIGO = 'A1'");
    // A document left with lines is opened by typing its number.
    typeNumber(w, QStringLiteral("30"));
    walkGoodsIn(w);
    ASSERT_EQ(w.lines().size(), 3);
    // The Enter that left the supplier did nothing; the next one opens the
    // current line with its amounts formatted.
    EXPECT_TRUE(w.dgDetalle->hasFocus());
    EXPECT_FALSE(w.lineDialog() && w.lineDialog()->isVisible());
    w.dgDetalle->setCurrentIndex(w.dgDetalle->model()->index(0, 5));
    gridKey(w, Qt::Key_Return);
    ASSERT_TRUE(w.lineDialog() && w.lineDialog()->isVisible());
    EXPECT_EQ(w.lineDialog()->mCantidad->text(), QStringLiteral("1,234.50"));
    w.lineDialog()->close();

    // The row is chosen again after the dialog has closed, so that Del surely acts on an A1 line.
    w.dgDetalle->setCurrentIndex(w.dgDetalle->model()->index(0, 5));
    gridKey(w, Qt::Key_Delete);
    EXPECT_EQ(lineCount(QStringLiteral("010-30")), 1) << "both A1 lines go";
    ASSERT_EQ(w.lines().size(), 1);
    EXPECT_EQ(w.lines().first().codigo, QStringLiteral("A2"));
}

TEST_F(GoodsIn, F1InTheSupplierBoxAsksForSuppliersAndKeepsTheWindowEnabled)
{
    frmCar &w = car();
    w.mNumero->setText(QStringLiteral("30"));
    QTest::keyClick(w.mNumero, Qt::Key_Return);
    QTest::keyClick(w.mFecha, Qt::Key_Return);
    QTest::keyClick(w.mCliente, Qt::Key_F1);
    EXPECT_EQ(ctx().SearchKind, 6);
    // Unlike the document picker, which disables the window that called it, this search leaves the
    // window usable.
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(search::MissingTargets(&w).isEmpty());
}

}  // namespace

// Both windows fit into one table because the goods-in window can be used through a frmAbo
// pointer. They share the captions and differ in the key line: goods in names no card or cheque
// key and calls F9 Totales.
TEST_F(GoodsIn, BothDocumentWindowsShowTheirCaptionsKeysAndPrinterDialog)
{
    struct Case {
        const char *why;
        frmAbo *w;
        const char *keys;
    } cases[] = {
        {"goods in", &car(), "[Ins] Agregar  -  [Del] Eliminar  -  [Enter] Modificar  -  [F9] Totales"},
        {"goods out", &window(QStringLiteral("001")),
         "[Ins] Agregar  -  [Del] Eliminar  -  [Enter] Modificar  -  [F7] Tarjeta  -  [F8] Cheque  -  [F9] Efectivo"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Gathers the texts of all labels at any depth, so the check does not depend on how the
        // captions are laid out.
        QStringList captions;
        for (const QLabel *l : c.w->findChildren<QLabel *>()) captions << l->text();
        for (const char *caption : {"Nombre:", "Direccion:", "Telefono:", "Periodo:", "Numero:", "Fecha:", "Nit:"})
            EXPECT_TRUE(captions.contains(QString::fromLatin1(caption))) << caption;
        ASSERT_TRUE(c.w->Label10);
        EXPECT_EQ(c.w->Label10->objectName(), QStringLiteral("Label10"));
        EXPECT_EQ(c.w->Label10->text(), QString::fromLatin1(c.keys));
        // The printer dialog must be found under its object name and be the very object that the
        // member points to.
        EXPECT_EQ(c.w->findChild<QObject *>(QStringLiteral("Cdl1")), static_cast<QObject *>(c.w->Cdl1));
        c.w->close();
    }
}
