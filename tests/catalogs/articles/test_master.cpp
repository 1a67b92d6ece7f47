// The article master window: creating, loading, changing and closing.
#include "tests/catalogs/articles/fixture.h"
#include "tests/support/widgets.h"

using namespace tv;
using namespace tv::test;
using articles::fMaeInvArticulos;
using articles::fMaeInvArticulosEx1;
using ui::Answer;
using ui::Messages;

namespace {
// Drives the article window as a user would, by typing, leaving boxes and clicking, then compares
// widgets, messages and stored rows with what is expected. open() takes true for a new article, or
// false with the code of an existing one. Replies to the window's questions are queued with
// Messages::answerNext before the click or close that raises them, because the question comes up
// inside that call. A save takes its values from the boxes, so a price shown rounded is also
// stored rounded. Settings in core::ctx(), such as the rate, have to be in place before the step
// that reads them.
class Master : public ArticleTest {};

// Leaves a box as the user does: the focus moves to another control.
void leave(QLineEdit *box, QWidget *next)
{
    // The box must hold the focus first: Qt sends a focus-out only to the widget that loses it,
    // and the lookups and reformatting under test happen on leaving. Without this line, moving to
    // the next control could pass the box by.
    box->setFocus(Qt::OtherFocusReason);
    next->setFocus(Qt::TabFocusReason);
}
}  // namespace

TEST_F(Master, NewArticleWithBothCurrenciesListsAndFormula)
{
    // QPointer becomes null when the window object is destroyed, so w can still be examined after
    // a save or close has ended the window.
    QPointer<fMaeInvArticulos> w = open(true);
    ASSERT_TRUE(w);
    // Focus events reach a widget only while its window is active. Without this wait the leave()
    // calls below could do nothing and the lookups would not run.
    ASSERT_TRUE(tv::test::waitActive(w));
    EXPECT_TRUE(browser->isEnabled());  // a new article leaves the browser enabled
    EXPECT_TRUE(search::MissingTargets(w).isEmpty()) << search::MissingTargets(w).join(u',').toStdString();
    EXPECT_TRUE(w->tCodigo->isEnabled());
    EXPECT_EQ(w->tPreVenta->text(), "0.00000");
    EXPECT_EQ(w->tAlto->text(), "0.00000");
    EXPECT_EQ(w->tPaisProcedencia->count(), 3);
    // No country is chosen for a new article. This box is left alone for the whole test, which is
    // why PAIS_PROCEDENCIA is expected to be empty after the save, while PAIS_FABRICACION gets the
    // entry picked below.
    EXPECT_EQ(w->tPaisProcedencia->currentIndex(), -1);

    w->tCodigo->setText("MESA1");
    w->tDescripcion->setText("MESA DE PINO");
    w->tDescripcionLarga->setPlainText("MESA DE PINO CON CUATRO PATAS");
    w->tTipo->setCurrentIndex(1);
    QTest::mouseDClick(w->tDepartamento, Qt::LeftButton);
    pickFirst("ferre");
    EXPECT_EQ(w->tDepartamento->text(), "D1");
    leave(w->tDepartamento, w->tDescripcion);
    EXPECT_EQ(w->tNomDep->text(), "FERRETERIA");
    // An unknown supplier does not block the user: the name box shows the warning, and the test
    // goes on to replace the code with a valid one.
    w->tProveedor->setText("ZZ");
    leave(w->tProveedor, w->tDescripcion);
    EXPECT_EQ(w->tNomProv->text(), "PROVEEDOR INVALIDO, REVISAR.");
    w->tProveedor->setText("P1");
    pressKey(w->tProveedor, Qt::Key_Return);  // Enter looks the code up too
    EXPECT_EQ(w->tNomProv->text(), "ACEROS DEL SUR");
    // The long description is cut to 100 characters, even when the text is set by code rather than
    // typed. The real text is put back afterwards because the stored column is compared at the
    // end.
    w->tDescripcionLarga->setPlainText(QString(120, u'x'));
    EXPECT_EQ(w->tDescripcionLarga->toPlainText().size(), 100);
    w->tDescripcionLarga->setPlainText("MESA DE PINO CON CUATRO PATAS");
    w->tPaisFabricacion->setCurrentIndex(1);

    // Dimensions: the volume follows each factor, the factor is reformatted.
    w->tAlto->setText("2");
    w->tAncho->setText("0.5");
    leave(w->tAncho, w->tDescripcion);
    w->tProfundidad->setText("0.3");
    // Volume is height x width x depth: 2 x 0.5 x 0.3 = 0.3. The height was set without leaving
    // its box, so the calculation must read all three boxes and not only the one just left.
    leave(w->tProfundidad, w->tDescripcion);
    EXPECT_EQ(w->tVolumen->text(), "0.30000");
    EXPECT_EQ(w->tProfundidad->text(), "0.30000");
    w->tPesoBruto->setText("12 kg");
    leave(w->tPesoBruto, w->tDescripcion);
    EXPECT_EQ(w->tPesoBruto->text(), "12 kg");  // not a number: kept as typed, saved as 12

    // The local sale price is the dollar price at the agency's rate.
    w->tPreVenDol->setText("10");
    // At the rate of 8, 10 dollars give 80.00. Leaving the box also rewrites the dollar price with
    // five decimals, while the local price has two.
    leave(w->tPreVenDol, w->tDescripcion);
    EXPECT_EQ(w->tPreVenta->text(), "80.00");
    EXPECT_EQ(w->tPreVenDol->text(), "10.00000");
    w->tVendible->setChecked(true);
    w->tStockMini->setText("50");  // beside "MAXIMO EN STOCK:"
    w->tStockMaxi->setText("5");   // beside "MINIMO EN STOCK:"

    // The container must be an article: a wrong code is removed.
    w->tEnvase->setText("NOEXISTE");
    leave(w->tEnvase, w->tDescripcion);
    EXPECT_EQ(w->tEnvase->text(), "");
    keyStroke(w->tEnvase, Qt::Key_F1);  // the container picked in the search dialog
    pickFirst("tuerca");
    EXPECT_EQ(w->tEnvase->text(), "B");
    leave(w->tEnvase, w->tDescripcion);
    EXPECT_EQ(w->tDescEnvase->text(), "TUERCA");

    // A competitor line through the line dialog (Ins on the list).
    pressKey(w->lvCompetencia, Qt::Key_Insert);
    fMaeInvArticulosEx1 *d = w->LineDialog();
    ASSERT_TRUE(d->isVisible());
    // The main window is disabled while the line dialog is open and enabled again once the line is
    // accepted, so it cannot be saved or closed with a line half entered.
    EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(d->windowTitle(), "Ingreso de productos de la competencia.");
    EXPECT_EQ(d->tbMain->property("Tag").toString(), "N");
    EXPECT_TRUE(d->tbMain->isTabVisible(0));
    EXPECT_FALSE(d->tbMain->isTabVisible(2));
    d->tCompetencia->setText("FERRETERIA LA UNION");
    d->tDescCompetencia->setText("MESA PINO");
    // The letter is dropped while typing, so the box holds 95.5. Enter then accepts the line, and
    // the list shows the price with two decimals as 95.50.
    typeText(d->tPreCompetencia, "95.5x");
    EXPECT_EQ(d->tPreCompetencia->text(), "95.5");
    pressKey(d->tPreCompetencia, Qt::Key_Return);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(row(w->lvCompetencia, 0), QStringList({"16-Mar-2026", "FERRETERIA LA UNION", "MESA PINO", "95.50"}));

    // A substitute and two ingredients, picked in the search dialog.
    pressKey(w->lvReemplazos, Qt::Key_Insert);
    EXPECT_FALSE(w->isEnabled());
    pickFirst("tuerca");
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(row(w->lvReemplazos, 0), QStringList({"B", "TUERCA"}));
    for (const auto &[name, quantity] : {std::pair{"tornillo", "2"}, {"tuerca", "3"}}) {
        pressKey(w->lvFormula, Qt::Key_Insert);
        // Picking the ingredient in the search opens the line dialog for its quantity, so each
        // formula line takes two steps. A substitute has no quantity and goes straight into the
        // list.
        pickFirst(QString::fromLatin1(name));
        ASSERT_TRUE(w->LineDialog()->isVisible());
        EXPECT_EQ(w->LineDialog()->windowTitle(), "Ingreso de Formulas de Produccion");
        EXPECT_EQ(w->LineDialog()->tbMain->currentIndex(), fMaeInvArticulosEx1::TabFormula);
        typeText(w->LineDialog()->tCantidad, QString::fromLatin1(quantity));
        pressKey(w->LineDialog()->tCantidad, Qt::Key_Return);
        EXPECT_FALSE(w->LineDialog()->isVisible());
    }
    EXPECT_EQ(row(w->lvFormula, 0), QStringList({"2.00000", "A", "TORNILLO"}));
    EXPECT_EQ(row(w->lvFormula, 1), QStringList({"3.00000", "B", "TUERCA"}));

    click(w, "cAceptar");
    // An empty message list shows that the save went through without a refusal. The texts are
    // printed on failure because they name the reason.
    EXPECT_TRUE(Messages::texts().isEmpty()) << Messages::texts().join(u'|').toStdString();
    EXPECT_TRUE(closed(w));
    EXPECT_TRUE(browser->isEnabled());

    db::Query q(db, QStringLiteral("SELECT * FROM ARTICULOS WHERE CODIGO = 'MESA1'"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("DESCRIPCION"), "MESA DE PINO");
    EXPECT_EQ(q.text("DESCRIPCION_LARGA"), "MESA DE PINO CON CUATRO PATAS");
    EXPECT_EQ(q.text("ID_CLASIFICACION"), "02");
    EXPECT_EQ(q.text("DEPARTAMENTO"), "D1");
    EXPECT_EQ(q.text("PROVEEDOR"), "P1");
    EXPECT_EQ(q.text("PAIS_FABRICACION"), "CHINA");
    EXPECT_EQ(q.text("PAIS_PROCEDENCIA"), "");
    // Money keeps four decimals, so raw 3000 is 0.3000, the volume worked out above.
    EXPECT_EQ(q.money("VOLUMEN"), Money::fromRaw(3000));
    EXPECT_EQ(q.money("PESO_BRUTO"), Money(12));
    EXPECT_EQ(q.money("STOCKMINI"), Money(50));
    EXPECT_EQ(q.money("STOCKMAXI"), Money(5));
    EXPECT_EQ(q.text("ENVASE"), "B");
    EXPECT_EQ(q.money("PREVENDOL"), Money(10));
    EXPECT_EQ(q.money("PREVENTA"), Money(80));
    EXPECT_EQ(q.integer("VENDIBLE"), 1);
    EXPECT_EQ(q.integer("OFERTA"), 0);
    // The formula's roll-up: 2 x 2.50 + 3 x 1.00, and in dollars at 8.
    EXPECT_EQ(q.money("PRECOSTO"), Money(8));
    EXPECT_EQ(q.money("PRECOSDOL"), Money(1));
    EXPECT_EQ(q.text("CREADO_POR"), "ana");
    EXPECT_EQ(q.dateTime("FECHA_CREADO"), Clock::now());
    // An insert fills the modifier as well as the creator. An update sets only the modifier, as
    // the next test shows with a row whose creator is null.
    EXPECT_EQ(q.text("MODIFICADO_POR"), "ana");

    EXPECT_EQ(count("SELECT COUNT(*) FROM ARTICULOS_COMPETENCIA WHERE CODIGO = 'MESA1' AND PRECIO = 95.5"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ARTICULOS_REEMPLAZOS WHERE CODIGO = 'MESA1' AND REEMPLAZO = 'B'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ARTICULOS_FORMULAS WHERE CODIGO = 'MESA1'"), 2);
}

TEST_F(Master, LoadingShowsTheStoredRowAndSavingWritesWhatTheBoxesShow)
{
    // The row is filled with values the window cannot show as they are: a type and a country
    // missing from the lists, costs with more decimals than their boxes, a flag of 2 and a null
    // flag. Opening and saving it without an edit shows what each one turns into.
    exec("INSERT INTO ARTICULOS (CODIGO, DESCRIPCION, ID_CLASIFICACION, DEPARTAMENTO, PAIS_PROCEDENCIA, "
         "PAIS_FABRICACION, ALTO, STOCKMAXI, STOCKMINI, NEGATIVOS, PRECOSDOL, PRECOSTO, PREVENDOL, PREVENTA, "
         "VENDIBLE, OFERTA, LIQUIDACION) VALUES ('C', 'CLAVO', '77', 'XX', 'PERU', 'ALEMANIA', 1.5, 3, 40, 1, "
         "1.23456, 9.8765, 1.5, 999, 2, 1, NULL)");
    exec("INSERT INTO ARTICULOS_COMPETENCIA (CODIGO, FECHA, COMPETENCIA, DESCRIPCION, PRECIO) "
         "VALUES ('C', '2025-11-02', 'EL MARTILLO', 'CLAVO 2', 12)");
    exec("INSERT INTO ARTICULOS_REEMPLAZOS (CODIGO, REEMPLAZO) VALUES ('C', 'A')");
    exec("INSERT INTO ARTICULOS_REEMPLAZOS (CODIGO, REEMPLAZO) VALUES ('C', 'BORRADO')");
    // The rate has to be set before open(), because loading works out the local price from the
    // dollar price: 7.8 x 1.5 = 11.70.
    core::ctx().AgencyCashRate = Money::fromRaw(78000);  // 7.8

    QPointer<fMaeInvArticulos> w = open(false, "C");
    ASSERT_TRUE(w);
    EXPECT_FALSE(browser->isEnabled());  // an existing article disables the browser
    EXPECT_FALSE(w->tCodigo->isEnabled());
    EXPECT_EQ(w->tCodigo->text(), "C");
    EXPECT_EQ(w->tNomDep->text(), "DEPARTAMENTO INVALIDO, REVISAR.");
    EXPECT_EQ(w->tTipo->currentIndex(), 0);                      // no type "77": the first entry
    EXPECT_EQ(w->tPaisProcedencia->currentText(), "GUATEMALA");  // no "PERU": the last country
    EXPECT_EQ(w->tPaisFabricacion->currentText(), "ALEMANIA");
    EXPECT_EQ(w->tAlto->text(), "1.50000");
    EXPECT_EQ(w->tStockMini->text(), "40.00");
    EXPECT_EQ(w->tStockMaxi->text(), "3.00");
    EXPECT_TRUE(w->tNegativos->isChecked());
    EXPECT_FALSE(w->tVendible->isChecked());  // 2 is not 1
    EXPECT_TRUE(w->tOfertado->isChecked());
    // The cost boxes round to two decimals: 1.23456 becomes 1.23 and 9.8765 becomes 9.88. The save
    // reads that text back, so the row ends up with 1.2300 and 9.8800 although nobody edited the
    // costs.
    EXPECT_EQ(w->tPreCosDol->text(), "1.23");
    EXPECT_EQ(w->tPreCosto->text(), "9.88");
    EXPECT_EQ(w->tPreVenDol->text(), "1.50000");
    EXPECT_EQ(w->tPreVenta->text(), "11.70");  // 7.8 x 1.5, not the stored 999
    EXPECT_EQ(row(w->lvCompetencia, 0), QStringList({"02-Nov-2025", "EL MARTILLO", "CLAVO 2", "12.00"}));
    EXPECT_EQ(w->lvReemplazos->topLevelItemCount(), 1);  // the substitute that is gone is not shown
    EXPECT_TRUE(w->cCosto->isHidden());

    click(w, "cAceptar");
    EXPECT_TRUE(closed(w));
    EXPECT_TRUE(browser->isEnabled());
    db::Query q(db, QStringLiteral("SELECT * FROM ARTICULOS WHERE CODIGO = 'C'"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.money("PRECOSDOL"), Money::fromRaw(12300));  // what the box showed
    EXPECT_EQ(q.money("PRECOSTO"), Money::fromRaw(98800));
    EXPECT_EQ(q.money("PREVENTA"), Money::fromRaw(117000));
    EXPECT_EQ(q.text("ID_CLASIFICACION"), "01");
    EXPECT_EQ(q.text("PAIS_PROCEDENCIA"), "GUATEMALA");
    EXPECT_EQ(q.text("DEPARTAMENTO"), "XX");  // saved as typed
    EXPECT_EQ(q.integer("VENDIBLE"), 0);
    // A null flag loads as an unchecked box, and an unchecked box is saved as 0, so the null does
    // not survive a save.
    EXPECT_EQ(q.integer("LIQUIDACION"), 0);
    EXPECT_EQ(q.text("MODIFICADO_POR"), "ana");
    EXPECT_EQ(q.dateTime("FECHA_MODIFICADO"), Clock::now());
    EXPECT_TRUE(q.isNull("CREADO_POR"));
    // The lists are rewritten: the unedited competitor line keeps its day, the
    // substitute that is no longer an article is gone.
    EXPECT_EQ(value("SELECT FECHA FROM ARTICULOS_COMPETENCIA WHERE CODIGO = 'C'").toDateTime().date(),
              QDate(2025, 11, 2));
    // Two substitutes were inserted, A and BORRADO. Loading left out the one without an article,
    // and the save writes the list as the window holds it, which leaves one row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ARTICULOS_REEMPLAZOS WHERE CODIGO = 'C'"), 1);
}

TEST_F(Master, NoCountriesAndAFiveDecimalDollarPrice)
{
    // Without countries both boxes stay empty, and the save writes empty countries.
    exec("DELETE FROM PAISES");
    // The row gets two countries first, so the empty columns at the end can only come from the
    // save and not from a row that was empty all along.
    exec("UPDATE ARTICULOS SET PAIS_PROCEDENCIA = 'PERU', PAIS_FABRICACION = 'CHINA' WHERE CODIGO = 'A'");
    QPointer<fMaeInvArticulos> w = open(false, "A");
    ASSERT_TRUE(w);
    ASSERT_TRUE(tv::test::waitActive(w));
    EXPECT_EQ(w->tPaisProcedencia->count(), 0);
    EXPECT_EQ(w->tPaisFabricacion->currentText(), "");

    // A dollar price shows its five decimals and is stored with four.
    w->tPreVenDol->setText("1.23456");
    leave(w->tPreVenDol, w->tDescripcion);
    EXPECT_EQ(w->tPreVenDol->text(), "1.23456");
    EXPECT_EQ(w->tPreVenta->text(), "9.88");  // 8 x 1.2346
    click(w, "cAceptar");
    EXPECT_TRUE(closed(w));
    db::Query q(db, QStringLiteral("SELECT * FROM ARTICULOS WHERE CODIGO = 'A'"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.money("PREVENDOL"), Money::fromRaw(12346));
    // The stored dollar price is 1.2346, and 8 x 1.2346 = 9.8768. The local price is stored as the
    // 9.88 in the box, raw 98800 and not 98768.
    EXPECT_EQ(q.money("PREVENTA"), Money::fromRaw(98800));
    EXPECT_EQ(q.text("PAIS_PROCEDENCIA"), "");
    EXPECT_EQ(q.text("PAIS_FABRICACION"), "");
}

TEST_F(Master, AStoredCodeIsRefusedAndTheNewWindowNeverUpdatesIt)
{
    QPointer<fMaeInvArticulos> w = open(true);
    ASSERT_TRUE(w);
    w->tCodigo->setText("a ");  // "A" is stored: letter case and trailing blanks do not make it new
    w->tDescripcion->setText("OTRO");
    // The browser may change the flag meanwhile; the window keeps its mode.
    core::ctx().NewRecordFlag = false;
    click(w, "cAceptar");
    ASSERT_EQ(Messages::texts(), QStringList{"EL CODIGO QUE DESEA INGRESAR YA EXISTE, POR FAVOR VERIFICAR"});
    EXPECT_EQ(Messages::shown().first().title, "ERROR");
    EXPECT_FALSE(closed(w));
    // Two wrong outcomes are ruled out here: the description shows that A was not overwritten, and
    // the count shows that no second row was added.
    EXPECT_EQ(value("SELECT DESCRIPCION FROM ARTICULOS WHERE CODIGO = 'A'").toString(), "TORNILLO");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ARTICULOS"), 2);

    // Closing: Yes saves, the save is refused again, and the window stays with its input.
    Messages::clear();
    Messages::answerNext(Answer::Yes);
    w->close();
    EXPECT_EQ(Messages::texts(), QStringList({"Desea Guardar los Cambios realizados?",
                                              "EL CODIGO QUE DESEA INGRESAR YA EXISTE, POR FAVOR VERIFICAR"}));
    // The assertion stops the test if the window is gone, because the lines below dereference w.
    ASSERT_FALSE(closed(w));
    EXPECT_EQ(w->tDescripcion->text(), "OTRO");

    // A second "Aceptar" after changing the code inserts it.
    w->tCodigo->setText("N1");
    // This inserts although NewRecordFlag is still false, so the window goes by the mode it was
    // opened in and not by the shared flag.
    click(w, "cAceptar");
    EXPECT_TRUE(closed(w));
    EXPECT_EQ(value("SELECT DESCRIPCION FROM ARTICULOS WHERE CODIGO = 'N1'").toString(), "OTRO");
}

TEST_F(Master, ABlankCodeIsRefused)
{
    QPointer<fMaeInvArticulos> w = open(true);
    ASSERT_TRUE(w);
    for (const char *code : {"", "   "}) {
        Messages::clear();
        // A code made only of blanks counts as no code. The message list is cleared on every pass
        // so that the comparison sees one refusal at a time.
        w->tCodigo->setText(code);
        w->tDescripcion->setText("SIN CODIGO");
        click(w, "cAceptar");
        ASSERT_EQ(Messages::texts(), QStringList{"INGRESE UN CODIGO VALIDO"}) << "'" << code << "'";
        EXPECT_EQ(Messages::shown().first().title, "ERROR");
        EXPECT_FALSE(closed(w));
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM ARTICULOS WHERE DESCRIPCION = 'SIN CODIGO'"), 0);
    w->tCodigo->setText("NUEVO");
    click(w, "cAceptar");
    EXPECT_TRUE(closed(w));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ARTICULOS WHERE CODIGO = 'NUEVO'"), 1);
}

TEST_F(Master, ClosingAsksWhetherToSave)
{
    QPointer<fMaeInvArticulos> w = open(false, "A");
    ASSERT_TRUE(w);
    w->tDescripcion->setText("CAMBIADO");

    Messages::answerNext(Answer::Cancel);
    // The return button and close() lead to the same question. Cancel keeps the window, and the
    // browser stays disabled with it until the window really closes.
    click(w, "btRegresar");
    EXPECT_EQ(Messages::texts(), QStringList{"Desea Guardar los Cambios realizados?"});
    EXPECT_EQ(Messages::shown().first().title, "SALIR?");
    EXPECT_FALSE(closed(w));
    EXPECT_FALSE(browser->isEnabled());

    Messages::answerNext(Answer::No);
    w->close();
    EXPECT_TRUE(closed(w));
    EXPECT_TRUE(browser->isEnabled());
    EXPECT_EQ(value("SELECT DESCRIPCION FROM ARTICULOS WHERE CODIGO = 'A'").toString(), "TORNILLO");

    w = open(false, "A");
    w->tDescripcion->setText("CAMBIADO");
    Messages::answerNext(Answer::Yes);
    w->close();
    EXPECT_TRUE(closed(w));
    EXPECT_EQ(value("SELECT DESCRIPCION FROM ARTICULOS WHERE CODIGO = 'A'").toString(), "CAMBIADO");
}

TEST_F(Master, CostCorrectionButtonOnlyForPrivilegedUsers)
{
    exec("INSERT INTO USUARIOS (CODIGO, NOMBRE, SUPER) VALUES ('jefe', 'JEFE', 1)");
    exec("INSERT INTO USUARIOS (CODIGO, NOMBRE, SUPER) VALUES ('ana', 'ANA', 0)");
    // The button follows the user's SUPER column, with two codes that have no row added here:
    // "~~~" gets the button and an empty code does not. The user is set before open(), and each
    // one gets a fresh window.
    for (const auto &[user, shown] : {std::pair{"ana", false}, {"jefe", true}, {"~~~", true}, {"", false}}) {
        core::ctx().SessionUserCode = QString::fromLatin1(user);
        QPointer<fMaeInvArticulos> w = open(false, "A");
        ASSERT_TRUE(w);
        EXPECT_EQ(!w->cCosto->isHidden(), shown) << user;
        // Closing asks even when nothing was edited, so a reply is needed for a window that was
        // only looked at.
        Messages::answerNext(Answer::No);
        w->close();
    }
}

TEST_F(Master, AnArticleThatIsGoneIsNotRecreatedAndSaldosHandsOverTheCode)
{
    // The browser's row was deleted meanwhile: empty fields, and a save writes nothing.
    QPointer<fMaeInvArticulos> w = open(false, "BORRADO");
    ASSERT_TRUE(w);
    // The window still opens for a code without a row, but its code box stays empty and locked, so
    // the user cannot turn it into a new article.
    EXPECT_EQ(w->tCodigo->text(), "");
    EXPECT_FALSE(w->tCodigo->isEnabled());
    click(w, "cAceptar");
    EXPECT_EQ(Messages::texts(), QStringList{"EL ARTICULO YA NO EXISTE EN EL SISTEMA, NO SE GUARDARON LOS CAMBIOS"});
    EXPECT_FALSE(closed(w));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ARTICULOS"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ARTICULOS_COMPETENCIA"), 0);
    Messages::answerNext(Answer::No);
    w->close();

    // "Saldos" disables the window and hands the code and description over.
    QStringList handed;
    // The opener is set on the class and not on one window, and the lambda refers to the local
    // list. It has to be replaced by an empty one before the test ends, or a later click would
    // write to a list that no longer exists.
    fMaeInvArticulos::SetBalanceOpener([&](fMaeInvArticulos *master, const QString &code, const QString &name) {
        handed << code << name;
        EXPECT_FALSE(master->isEnabled());
    });
    w = open(false, "A");
    click(w, "btSaldos");
    EXPECT_EQ(handed, QStringList({"A", "TORNILLO"}));
    fMaeInvArticulos::SetBalanceOpener({});
}

TEST_F(Master, OpensShowingEveryTabWithoutScrollArrows)
{
    QPointer<fMaeInvArticulos> w = open(false, "A");
    ASSERT_TRUE(w && w->isVisible());
    QTabBar *bar = w->TabMain->tabBar();
    EXPECT_EQ(bar->count(), 8);
    // Qt shows scroll arrows when the tabs need more room than the bar has. If the right edge of
    // the last tab lies within the bar, every tab before it fits too.
    EXPECT_LE(bar->tabRect(bar->count() - 1).right(), bar->width());
    Messages::answerNext(Answer::No);
    w->close();
}
