// The older article master: lookup, the checks and the two statements of its
// save, its delete rule, its amount boxes, its cost correction, and the
// windows it opens.
#include "catalogs/articles/conart.h"
#include "catalogs/articles/frmarticulos.h"
#include "catalogs/articles/saldos.h"
#include "core/windowregistry.h"
#include "search/frmbusquedas.h"
#include "tests/catalogs/articles/fixture.h"
#include "tests/support/widgets.h"

#include <QFrame>
#include <QLabel>
#include <QTableView>

using namespace tv;
using namespace tv::test;
using articles::frmArticulos;
using ui::Answer;
using ui::Messages;

namespace {
// Each test owns its window through w. It has to call show() before lookUp() or leave(), since
// both use w without a null check.
class OlderMaster : public ArticleTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the statement below updates article A and does not
        // insert it.
        ArticleTest::SetUp();
        core::ctx().AgencyBalanceTable = QStringLiteral("qrSal01");
        // The values are picked so that formatting and edge cases show. PRECOSDOL and PREVENDOL
        // have more decimals than two, the weights are NULL, and OFERTA is 2, which is neither
        // ticked nor plainly off.
        exec("UPDATE ARTICULOS SET DEPARTAMENTO = 'D1', PROVEEDOR = 'P1', MEDIDA = 'UNIDAD', PARTE = 'T-1', "
             "DESCRIPCION_PROVEEDOR = 'TORN', STOCKMAXI = 1500, STOCKMINI = 10, PRECOSDOL = 0.3125, "
             "PREVENDOL = 1.2346, PREVENTA = 4, PESO_BRUTO = NULL, PESO_NETO = NULL, NEGATIVOS = 1, "
             "OFERTA = 2, LIQUIDACION = 0, VENDIBLE = 1 WHERE CODIGO = 'A'");
    }
    void TearDown() override
    {
        // The window goes before the base tear-down, so it is destroyed while the fixture still
        // stands. The loop then deletes the balance and search windows by object name, as they are
        // top-level widgets that w does not own. topLevelWidgets() returns a list of its own, so
        // deleting inside the loop does not disturb the iteration.
        w.reset();
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->objectName() == "frmSaldos" || t->objectName() == "frmConArt") delete t;
        ArticleTest::TearDown();
    }
    // Opens a fresh window and waits until it is active, because focus changes reach the boxes
    // properly in an active window and much of this form works on focus. Messages are cleared
    // last, so a test counts just what it causes itself.
    frmArticulos &show()
    {
        w = std::make_unique<frmArticulos>();
        w->show();
        w->activateWindow();
        EXPECT_TRUE(tv::test::waitActive(w.get()));
        Messages::clear();
        return *w;
    }
    // Setting the text does nothing by itself here; the Return key starts the lookup. A question
    // the lookup may ask needs its answer queued before this call.
    void lookUp(const QString &code)
    {
        w->mCodigo->setFocus();
        w->mCodigo->setText(code);
        pressKey(w->mCodigo, Qt::Key_Return);
    }
    // Leaves a box for the description box, as the user does with Tab.
    void leave(QLineEdit *box, const QString &text)
    {
        // The box must own the focus first, or moving to mParte would not be a departure from it.
        // It is the departure that reformats an amount or refreshes a name. setText bypasses the
        // key filter, so tests of filtering use typeText instead.
        box->setFocus();
        box->setText(text);
        w->mParte->setFocus(Qt::TabFocusReason);
    }
    // Gathers several boxes in the order given, so one comparison covers them and a failure prints
    // the whole row.
    QStringList texts(std::initializer_list<QLineEdit *> boxes)
    {
        QStringList out;
        for (QLineEdit *b : boxes) out << b->text();
        return out;
    }
    // Reads the table and not the window, since a save empties the boxes.
    QVariant stored(const char *code, const char *column)
    {
        return value(qPrintable(QStringLiteral("SELECT %1 FROM ARTICULOS WHERE CODIGO = '%2'").arg(column, code)));
    }

    std::unique_ptr<frmArticulos> w;
};
}  // namespace

// Follows one window from opening, through a blank code and a found code, to "Continuar", and
// checks the state of the buttons and boxes at each stage.
TEST_F(OlderMaster, LookupFillsEveryFieldAndTheNamesBesideThem)
{
    show();
    EXPECT_EQ(w->windowTitle(), "ABC de Artículos");
    // A window starts out as if for a new record; finding the row of article A turns the flag to
    // false further down.
    EXPECT_TRUE(core::ctx().NewRecordFlag);
    for (QPushButton *b : {w->btEliminar, w->cHijos, w->btSaldos}) EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(w->ShapeSeguro->isVisible());
    EXPECT_FALSE(w->cCosto->isVisible());  // an ordinary user
    // This box cannot be typed into. The cost correction fills it by dividing the new cost by the
    // exchange rate.
    EXPECT_FALSE(w->mPreCosDol->isEnabled());
    EXPECT_FALSE(w->mPreVenta->isEnabled());

    // Two spaces count as no code at all: the answer is an error, not the offer to add an article.
    lookUp("  ");
    EXPECT_EQ(Messages::texts(), QStringList({"INGRESE UN CODIGO VALIDO"}));
    EXPECT_EQ(Messages::shown()[0].title, "ERROR!");

    lookUp("A");
    EXPECT_FALSE(core::ctx().NewRecordFlag);
    EXPECT_TRUE(w->codeLookedUp());
    for (QPushButton *b : {w->btEliminar, w->cHijos, w->btSaldos}) EXPECT_TRUE(b->isEnabled());
    // The article row holds just the codes D1 and P1; the names beside them are looked up from
    // those codes.
    EXPECT_EQ(texts({w->mDescripcion, w->mDepartamento, w->NomDepto, w->mProveedor, w->NomProv, w->mMedida, w->mParte,
                     w->cDescProv}),
              QStringList({"TORNILLO", "D1", "FERRETERIA", "P1", "ACEROS DEL SUR", "UNIDAD", "T-1", "TORN"}));
    // Stocks, costs and mPreVenta show two decimals, while mPreVenDol and the weights show five.
    // So 0.3125 becomes 0.31, 1.2346 becomes 1.23460, and the NULL weights read 0.00000.
    EXPECT_EQ(texts({w->mStockMaxi, w->mStockMini, w->mPreCosDol, w->mPreVenDol, w->mPreCosto, w->mPreVenta,
                     w->tPesoBruto, w->tPesoNeto}),
              QStringList({"1,500.00", "10.00", "0.31", "1.23460", "2.50", "4.00", "0.00000", "0.00000"}));
    EXPECT_TRUE(w->cNegativos->isChecked());
    EXPECT_FALSE(w->cOferta->isChecked());  // ticked only for 1
    EXPECT_TRUE(w->cVendible->isChecked());
    EXPECT_TRUE(w->mCodigo->hasFocus());

    // "Continuar" clears all but the code and disables the three buttons again.
    click(w.get(), "btContinuar");
    EXPECT_EQ(w->mCodigo->text(), "A");
    // Text boxes become empty, but amount boxes go back to zero in their own format: two decimals
    // for stock, five for weight.
    EXPECT_EQ(texts({w->mDescripcion, w->NomDepto, w->mStockMaxi, w->tPesoNeto}),
              QStringList({"", "", "0.00", "0.00000"}));
    for (QPushButton *b : {w->btEliminar, w->cHijos, w->btSaldos}) EXPECT_FALSE(b->isEnabled());
}

// Proves the order of the checks by breaking both codes at once and mending them one at a time.
TEST_F(OlderMaster, ActualizarNeedsALookupThenAValidSupplierThenAValidDepartment)
{
    show();
    w->mCodigo->setText("A");
    click(w.get(), "btActualizar");  // no lookup yet: nothing at all
    EXPECT_TRUE(Messages::texts().isEmpty());

    // The bad codes go into the row itself, so the lookup loads both. The lookup still succeeds,
    // and the name boxes carry the error text in place of a name.
    exec("UPDATE ARTICULOS SET DEPARTAMENTO = 'ZZ', PROVEEDOR = 'QQ' WHERE CODIGO = 'A'");
    lookUp("A");
    EXPECT_EQ(w->NomDepto->text(), "ERROR!: DEPARTAMENTO INVALIDO");
    EXPECT_EQ(w->NomProv->text(), "ERROR!: PROVEEDOR INVALIDO");
    w->mDescripcion->setText("TORNILLO 1/2");
    click(w.get(), "btActualizar");
    // Both codes are wrong, yet there is one message: the supplier check ends the save before the
    // department is looked at.
    EXPECT_EQ(Messages::texts(), QStringList({"INGRESE UN PROVEEDOR VALIDO"}));
    EXPECT_EQ(Messages::shown()[0].title, "ERROR");
    EXPECT_EQ(Messages::shown()[0].icon, ui::Icon::Critical);
    // With the supplier mended, the same click gets as far as the department. Messages are cleared
    // after leaving the box, so that the next list holds the answer to the click alone.
    leave(w->mProveedor, "P1");
    Messages::clear();
    click(w.get(), "btActualizar");
    EXPECT_EQ(Messages::texts(), QStringList({"INGRESE UN DEPARTAMENTO VALIDO"}));
    leave(w->mDepartamento, "D1");
    Messages::clear();
    click(w.get(), "btActualizar");
    EXPECT_TRUE(Messages::texts().isEmpty());  // no message confirms the save
    EXPECT_EQ(stored("A", "DESCRIPCION").toString(), "TORNILLO 1/2");
    EXPECT_EQ(stored("A", "PROVEEDOR").toString(), "P1");

    // After the save: the code stays, everything else is empty or zero, and a
    // second save needs a new lookup.
    EXPECT_EQ(w->mCodigo->text(), "A");
    EXPECT_TRUE(w->mCodigo->hasFocus());
    EXPECT_EQ(texts({w->mDescripcion, w->mProveedor, w->mPreCosto, w->tPesoBruto}),
              QStringList({"", "", "0.00", "0.00000"}));
    EXPECT_FALSE(w->codeLookedUp());
    // The row is changed behind the window to make a second save visible. The description box is
    // empty by now, so a save that ran would overwrite OTRA.
    exec("UPDATE ARTICULOS SET DESCRIPCION = 'OTRA' WHERE CODIGO = 'A'");
    click(w.get(), "btActualizar");
    EXPECT_EQ(stored("A", "DESCRIPCION").toString(), "OTRA");
}

// Goes through both answers to the offer to add a code, then saves the article twice. The first
// save inserts and leaves out some boxes; the second updates and stores them.
TEST_F(OlderMaster, ANewCodeIsStoredWithoutWeightsUntilItIsSavedAgain)
{
    show();
    // The answer is queued first because the question comes up during the lookup.
    Messages::answerNext(Answer::No);
    lookUp("NUEVO");
    EXPECT_EQ(Messages::texts(), QStringList({"CODIGO NO EXISTE DESEA AGREGARLO"}));
    // The title of the question is the code that was typed.
    EXPECT_EQ(Messages::shown()[0].title, "NUEVO");
    EXPECT_FALSE(w->codeLookedUp());
    // After No the code stays in its box, selected, so the next typing replaces it.
    EXPECT_EQ(w->mCodigo->selectedText(), "NUEVO");

    Messages::answerNext(Answer::Yes);
    lookUp("NUEVO");
    // Yes counts as a lookup although no row exists yet; without that the save button would do
    // nothing.
    EXPECT_TRUE(w->codeLookedUp());
    EXPECT_TRUE(w->mDescripcion->hasFocus());
    // One question from the lookup answered No and one from that answered Yes. Moving the focus to
    // the description also leaves the code box, and a third text would mean that this had started
    // another lookup.
    EXPECT_EQ(Messages::texts().size(), 2);  // leaving the code box did not ask again
    w->mDescripcion->setText("MARTILLO");
    // Both codes are entered by leaving their boxes, because the save refuses an invalid supplier
    // or department.
    leave(w->mDepartamento, "D1");
    leave(w->mProveedor, "P1");
    leave(w->mPreCosto, "40");
    leave(w->mPreVenDol, "7.5");
    w->tPesoBruto->setText("1.5");
    w->tPesoNeto->setText("1.25");
    w->cNegativos->setChecked(true);
    w->cOferta->setChecked(true);
    click(w.get(), "btActualizar");
    // The flag is still true after an insert. After the second save below it is false, which tells
    // the two statements apart.
    EXPECT_TRUE(core::ctx().NewRecordFlag);
    EXPECT_EQ(stored("NUEVO", "DESCRIPCION").toString(), "MARTILLO");
    EXPECT_EQ(Money::fromVariant(stored("NUEVO", "PRECOSTO")), Money(40));
    // Raw amounts count ten-thousandths, so 75000 is 7.5.
    EXPECT_EQ(Money::fromVariant(stored("NUEVO", "PREVENDOL")), Money::fromRaw(75000));
    EXPECT_EQ(stored("NUEVO", "OFERTA").toInt(), 1);
    // The weight was typed as 1.5 and cNegativos was ticked, but the insert stores neither,
    // although it does store OFERTA.
    EXPECT_EQ(Money::fromVariant(stored("NUEVO", "PESO_BRUTO")), Money());
    // toInt() gives 0 for a NULL as well, so this check holds whether the column is empty or zero.
    EXPECT_EQ(stored("NUEVO", "NEGATIVOS").toInt(), 0);

    // The first save emptied the boxes and ended the lookup, so the code is looked up again and
    // the weights are typed again. Now the row exists and the update writes them.
    lookUp("NUEVO");
    w->tPesoBruto->setText("1.5");
    w->tPesoNeto->setText("1.25");
    w->cNegativos->setChecked(true);
    click(w.get(), "btActualizar");
    EXPECT_FALSE(core::ctx().NewRecordFlag);
    EXPECT_EQ(Money::fromVariant(stored("NUEVO", "PESO_BRUTO")), Money::fromRaw(15000));
    EXPECT_EQ(Money::fromVariant(stored("NUEVO", "PESO_NETO")), Money::fromRaw(12500));
    EXPECT_EQ(stored("NUEVO", "NEGATIVOS").toInt(), 1);
}

// The save goes by whether the row exists at that moment, not by what the lookup found.
TEST_F(OlderMaster, AnArticleDeletedSinceItsLookupIsInsertedAgain)
{
    show();
    lookUp("A");
    exec("DELETE FROM ARTICULOS WHERE CODIGO = 'A'");
    click(w.get(), "btActualizar");
    // The row is gone, so this description can only come from the boxes the lookup filled.
    EXPECT_EQ(stored("A", "DESCRIPCION").toString(), "TORNILLO");
    // The lookup had set the flag to false; the insert turns it back to true.
    EXPECT_TRUE(core::ctx().NewRecordFlag);
}

// Covers a refusal for lines in either agency, a No to the confirmation, and a delete that
// succeeds with related rows left behind.
TEST_F(OlderMaster, DeletionIsRefusedWhileAnyAgencyHasMovementLines)
{
    show();
    // The arguments are agency, article, movement type, quantity and price. A has its line in
    // agency 02 and B in agency 01, so refusing both takes a look at more than one agency's lines.
    line("02", "A", "A", 1, "2.50");  // only in another agency's lines
    line("01", "B", "C", 1, "1.00");
    exec("INSERT INTO ARTICULOS (CODIGO, DESCRIPCION) VALUES ('E', 'LIBRE')");
    // Its lists and formulas, and its use in another article's lists, do not stop the delete.
    exec("INSERT INTO ARTICULOS_COMPETENCIA (CODIGO, COMPETENCIA, PRECIO) VALUES ('E', 'OTRO', 1)");
    exec("INSERT INTO ARTICULOS_REEMPLAZOS (CODIGO, REEMPLAZO) VALUES ('E', 'A')");
    exec("INSERT INTO ARTICULOS_FORMULAS (CODIGO, CANTIDAD, INGREDIENTE) VALUES ('E', 2, 'A')");
    exec("INSERT INTO ARTICULOS_FORMULAS (CODIGO, CANTIDAD, INGREDIENTE) VALUES ('B', 1, 'E')");
    for (const char *code : {"A", "B"}) {
        Messages::clear();
        lookUp(QString::fromLatin1(code));
        // This button just brings up the confirmation panel. The check for movements comes with
        // SiSeguro.
        click(w.get(), "btEliminar");
        EXPECT_TRUE(w->ShapeSeguro->isVisible());
        // The text has two spaces between its words and is compared exactly.
        EXPECT_EQ(w->LabelSeguro->text(), "ELIMINAR  REGISTRO?");
        click(w.get(), "SiSeguro");
        EXPECT_EQ(Messages::texts(), QStringList({"EL CODIGO NO PUEDE ELIMINARSE PORQUE POSEE MOVIMIENTOS"})) << code;
        EXPECT_EQ(count(qPrintable(QStringLiteral("SELECT COUNT(*) FROM ARTICULOS WHERE CODIGO = '%1'").arg(code))), 1);
        EXPECT_FALSE(w->ShapeSeguro->isVisible());
        // A refusal also clears the boxes, so each pass of the loop begins with its own lookup.
        EXPECT_EQ(w->mDescripcion->text(), "");
    }

    lookUp("E");
    click(w.get(), "btEliminar");
    // No hides the panel and clears the form too, which is why E is looked up once more before the
    // real delete.
    click(w.get(), "NoSeguro");
    EXPECT_FALSE(w->ShapeSeguro->isVisible());
    EXPECT_EQ(w->mDescripcion->text(), "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ARTICULOS WHERE CODIGO = 'E'"), 1);
    Messages::clear();
    lookUp("E");
    click(w.get(), "btEliminar");
    click(w.get(), "SiSeguro");
    EXPECT_TRUE(Messages::texts().isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM ARTICULOS WHERE CODIGO = 'E'"), 0);
    // Only the article row goes.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ARTICULOS_COMPETENCIA WHERE CODIGO = 'E'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ARTICULOS_REEMPLAZOS WHERE CODIGO = 'E'"), 1);
    // Two rows remain: the formula of E itself, and the formula of B that uses E as an ingredient.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ARTICULOS_FORMULAS WHERE CODIGO = 'E' OR INGREDIENTE = 'E'"), 2);
}

// The typing limit must not cut what is already stored, or a lookup followed by a save would
// damage the row without any message.
TEST_F(OlderMaster, StoredValuesLongerThanTheBoxesLetTypeAreShownAndSavedWhole)
{
    exec("INSERT INTO PROVEEDORES (CODIGO, NOMBRE) VALUES ('PROV0007', 'IMPORTADORA')");
    // The amounts are long on purpose: formatted, the stock takes 18 characters, more than the
    // thirteen a user may type.
    exec("UPDATE ARTICULOS SET PROVEEDOR = 'PROV0007', STOCKMAXI = 123456789012.5, PREVENDOL = 98765432.1234 "
         "WHERE CODIGO = 'A'");
    show();
    lookUp("A");
    EXPECT_EQ(texts({w->mProveedor, w->NomProv, w->mStockMaxi, w->mPreVenDol}),
              QStringList({"PROV0007", "IMPORTADORA", "123,456,789,012.50", "98,765,432.12340"}));
    // Leaving the box with its own text makes it read back a number with thousands separators and
    // format it again. Nothing may be lost on that round trip.
    leave(w->mStockMaxi, w->mStockMaxi->text());
    EXPECT_EQ(w->mStockMaxi->text(), "123,456,789,012.50");
    click(w.get(), "btActualizar");
    EXPECT_TRUE(Messages::texts().isEmpty());
    EXPECT_EQ(stored("A", "PROVEEDOR").toString(), "PROV0007");
    // The expected amount is made from text, so no floating-point value stands between the digits
    // and the comparison.
    EXPECT_EQ(Money::fromVariant(stored("A", "STOCKMAXI")), Money::fromVariant(QStringLiteral("123456789012.5")));
    EXPECT_EQ(Money::fromVariant(stored("A", "PREVENDOL")), Money::fromVariant(QStringLiteral("98765432.1234")));
    // What a user types is still held to thirteen characters.
    w->mStockMini->setFocus();
    w->mStockMini->clear();
    typeText(w->mStockMini, "123456789012345");
    // Fifteen digits are typed, and the last two are refused.
    EXPECT_EQ(w->mStockMini->text(), "1234567890123");
}

// Two separate steps are checked: the filter on each key, and the formatting when the focus
// leaves.
TEST_F(OlderMaster, AmountBoxesTakeDigitsAndOnePointAndAreReformattedOnLeaving)
{
    show();
    w->mStockMaxi->setFocus();
    w->mStockMaxi->clear();
    // The letters a and x are dropped, and so is the second point, which leaves 12.345.
    typeText(w->mStockMaxi, "1a2.3.4x5");
    EXPECT_EQ(w->mStockMaxi->text(), "12.345");
    w->mParte->setFocus(Qt::TabFocusReason);
    // Two decimals are kept and the half goes up: 12.345 becomes 12.35.
    EXPECT_EQ(w->mStockMaxi->text(), "12.35");
    leave(w->mStockMini, "");
    // An empty amount turns into zero on leaving.
    EXPECT_EQ(w->mStockMini->text(), "0.00");
    leave(w->mPreVenDol, "1234.567891");
    // This box keeps five decimals, so the sixth digit of 1234.567891 is rounded away and a
    // thousands separator is added.
    EXPECT_EQ(w->mPreVenDol->text(), "1,234.56789");
    w->tPesoBruto->setFocus();
    w->tPesoBruto->clear();
    typeText(w->tPesoBruto, "2.5kg");
    w->mParte->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->tPesoBruto->text(), "2.5");  // filtered, not reformatted
}

// Checks who sees the correction button, what a correction changes in the article and in the
// movement lines, and what a later save does to the new cost.
TEST_F(OlderMaster, CostCorrectionForPrivilegedUsersOnly)
{
    // The user's row has to be there before show(), since the button is expected as soon as the
    // window is open.
    exec("INSERT INTO USUARIOS (CODIGO, NOMBRE, SUPER) VALUES ('ana', 'ANA', 1)");
    // Lines of type C in two agencies are to take the new cost. The type A line of 3.00 is there
    // to show that other types keep theirs.
    line("01", "A", "C", 4, "2.50");
    line("02", "A", "C", 10, "2.50");
    line("01", "A", "A", 2, "3.00");
    show();
    EXPECT_TRUE(w->cCosto->isVisible());

    lookUp("A");
    // Accepting the default of zero is treated as a cancel: no message, and the cost stays at
    // 2.50.
    Messages::typeNext("0.00");  // the default: nothing written
    click(w.get(), "cCosto");
    EXPECT_EQ(Messages::prompts(), QStringList({"INGRESE NUEVO COSTO:"}));
    EXPECT_EQ(Messages::texts(), QStringList());
    EXPECT_EQ(Money::fromVariant(stored("A", "PRECOSTO")), Money::fromRaw(25000));

    Messages::typeNext("1.2345");
    click(w.get(), "cCosto");
    EXPECT_EQ(Messages::texts(), QStringList({"COSTOS ACTUALIZADOS EXITOSAMENTE"}));
    // The box rounds 1.2345 to two decimals, while the movement lines below get all four.
    EXPECT_EQ(w->mPreCosto->text(), "1.23");
    EXPECT_EQ(w->mPreCosDol->text(), "0.15");  // 1.2345 / 8
    // The correction keeps the lookup valid, so the article can be saved straight afterwards.
    EXPECT_TRUE(w->codeLookedUp());
    EXPECT_EQ(Money::fromVariant(value("SELECT PRECIO FROM MOV02B WHERE CODIGO = 'A'")), Money::fromRaw(12345));
    // The line's value is worked out again from its quantity: 4 x 1.2345 = 4.9380.
    EXPECT_EQ(Money::fromVariant(value("SELECT VALOR FROM MOV01B WHERE CODIGO = 'A' AND TIPOTRAN = 'C'")),
              Money::fromRaw(49380));
    EXPECT_EQ(Money::fromVariant(value("SELECT PRECIO FROM MOV01B WHERE TIPOTRAN = 'A'")), Money(3));
    // Saved afterwards: the cost as the box shows it.
    click(w.get(), "btActualizar");
    // The save takes 1.23 from the box, so the article row ends at 1.2300 while the movement lines
    // keep 1.2345.
    EXPECT_EQ(Money::fromVariant(stored("A", "PRECOSTO")), Money::fromRaw(12300));
    EXPECT_EQ(Money::fromVariant(value("SELECT PRECIO FROM MOV01B WHERE TIPOTRAN = 'C'")), Money::fromRaw(12345));

    // An empty code box changes no row and still reports the correction.
    w->mCodigo->clear();
    Messages::clear();
    Messages::typeNext("9");
    click(w.get(), "cCosto");
    EXPECT_EQ(Messages::texts(), QStringList({"COSTOS ACTUALIZADOS EXITOSAMENTE"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ARTICULOS WHERE PRECOSTO = 9"), 0);

    // The old window is destroyed before the user changes. show() alone would build the new window
    // while the old one still existed.
    w.reset();
    // This user code gets the button as well, although the test adds no USUARIOS row for it.
    core::ctx().SessionUserCode = "~~~";
    show();
    EXPECT_TRUE(w->cCosto->isVisible());
}

// Both windows disable the master while they are open and have to give it back, one on closing and
// the other on choosing a code.
TEST_F(OlderMaster, SaldosAndTheArticleSearchComeBackToThisWindow)
{
    line("02", "A", "C", 6, "2.50");
    show();
    lookUp("A");
    click(w.get(), "btSaldos");
    EXPECT_FALSE(w->isEnabled());
    // The master opens the window itself and returns no pointer, so it is found among the
    // top-level widgets. The cast relies on the object name, and the visibility test passes over
    // hidden windows of that name.
    articles::frmSaldos *d = nullptr;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (t->objectName() == "frmSaldos" && t->isVisible()) d = static_cast<articles::frmSaldos *>(t);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->lArt->text(), "TORNILLO");
    // The 6 units entered for agency 02 appear in row 1 of the grid.
    EXPECT_EQ(d->grid().text(1, 2), "6.00");
    d->close();
    EXPECT_TRUE(w->isEnabled());
    click(w.get(), "cHijos");  // "FORMULA" has no action
    EXPECT_TRUE(w->isEnabled());

    // The search: a browser of its own whose chosen code comes back here.
    pressKey(w->mCodigo, Qt::Key_F1);
    EXPECT_FALSE(w->isEnabled());
    articles::frmConArt *b = nullptr;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (t->objectName() == "frmConArt" && t->isVisible()) b = static_cast<articles::frmConArt *>(t);
    ASSERT_TRUE(b);
    // TUER matches TUERCA, the article with code B. The first Return runs the search and the
    // second, in the grid, chooses the row.
    b->cConsulta->setText("TUER");
    pressKey(b->cConsulta, Qt::Key_Return);
    pressKey(b->dgConsulta, Qt::Key_Return);
    EXPECT_FALSE(b->master());  // no article master
    // B replaces the A that was in the box from the lookup.
    EXPECT_EQ(w->mCodigo->text(), "B");
    EXPECT_TRUE(w->isEnabled());
}

// No article is looked up here: the searches work on an empty form.
TEST_F(OlderMaster, DepartmentAndSupplierSearchesWriteIntoTheirBoxes)
{
    // The new rows make PINT match exactly one department and one supplier, so the row to pick is
    // certain.
    exec("INSERT INTO DEPARTAMENTOS (CODIGO, NOMBRE) VALUES ('D2', 'PINTURAS')");
    exec("INSERT INTO PROVEEDORES (CODIGO, NOMBRE) VALUES ('P2', 'PINTURAS SA')");
    show();
    EXPECT_TRUE(search::MissingTargets(w.get()).isEmpty()) << search::MissingTargets(w.get()).join(',').toStdString();
    // Each case joins a box with the search kind its F1 must set and the code that must come back.
    const struct {
        QLineEdit *box;
        int kind;
        const char *code;
    } cases[] = {{w->mDepartamento, frmArticulos::DepartmentSearchKind, "D2"},
                 {w->mProveedor, frmArticulos::SupplierSearchKind, "P2"}};
    for (const auto &c : cases) {
        pressKey(c.box, Qt::Key_F1);
        EXPECT_EQ(core::ctx().SearchKind, c.kind);
        EXPECT_FALSE(w->isEnabled());
        search::frmBusquedas *d = search::frmBusquedas::instance();
        d->cConsulta->setText("PINT");
        d->search();
        // The row count is asserted before row 0 is made current; with no result there would be
        // nothing to pick.
        ASSERT_EQ(d->result().rowCount(), 1);
        d->dgConsulta->setCurrentIndex(d->dgConsulta->model()->index(0, 0));
        d->pick();
        // The pick writes the code into the box that started the search and enables the master
        // again.
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.code));
        EXPECT_TRUE(w->isEnabled());
    }
    // The names follow when the boxes are left.
    leave(w->mDepartamento, "D2");
    leave(w->mProveedor, "P2");
    EXPECT_EQ(w->NomDepto->text(), "PINTURAS");
    EXPECT_EQ(w->NomProv->text(), "PINTURAS SA");
}
