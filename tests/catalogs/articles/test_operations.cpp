// Deleting, deactivating, replacing the code, correcting the cost and the
// formula roll-up: the operations that reach every agency.
#include "tests/catalogs/articles/fixture.h"

using namespace tv;
using namespace tv::test;
using articles::fMaeInvArticulos;
using ui::Answer;
using ui::Messages;

namespace {
// Runs the article window's operations that reach beyond the article's own row, and checks them
// against the tables of two agencies. Cases put rows straight into the database, open the window
// on one article, queue replies or typed text in Messages, click, and compare messages and rows.
// Refusals are checked together with the data they must leave alone. The cash rate in core::ctx()
// turns local costs into dollar costs, so a rate of zero stops both the cost correction and a save
// that rolls a formula up.
class Operations : public ArticleTest {
protected:
    // An article "X" with one line in each of its three lists.
    void articleWithLists()
    {
        article("X", "TABLA", "4.00");
        exec("INSERT INTO ARTICULOS_COMPETENCIA (CODIGO, FECHA, COMPETENCIA, DESCRIPCION, PRECIO) "
             "VALUES ('X', '2026-01-05', 'OTRA', 'TABLA', 5)");
        // The substitute and the ingredient are real articles. A substitute without an article
        // would be dropped on loading, and such an ingredient would add nothing to the cost.
        exec("INSERT INTO ARTICULOS_REEMPLAZOS (CODIGO, REEMPLAZO) VALUES ('X', 'B')");
        exec("INSERT INTO ARTICULOS_FORMULAS (CODIGO, INGREDIENTE, CANTIDAD) VALUES ('X', 'A', 2)");
    }
};
}  // namespace

TEST_F(Operations, DeletionIsRefusedInOrderMovementsIngredientSubstitute)
{
    // setup adds one reason against deletion, message is the refusal it causes, and lock is the
    // text DescriptionLockCheck() shows for the same reason.
    struct Case {
        const char *setup;
        const char *message;
        const char *lock;
    };
    const Case cases[] = {
        // Movement lines only in the second agency's table.
        {"INSERT INTO MOV02B (MOVID, TRANSACCION, NUMERO, CODIGO) VALUES ('009-4', '009', 4, 'A')",
         "EL CODIGO POSEE MOVIMIENTOS Y NO PUEDE SER ELIMINADO",
         "EL CODIGO POSEE MOVIMIENTOS, LA DESCRIPCION NO PUEDE SER MODIFICADA"},
        {"INSERT INTO ARTICULOS_FORMULAS (CODIGO, INGREDIENTE, CANTIDAD) VALUES ('B', 'A', 1)",
         "EL CODIGO ES PARTE DE UNA FORMULA Y NO PUEDE SER ELIMINADO",
         "EL CODIGO ES PARTE DE UNA FORMULA, LA DESCRIPCION NO PUEDE SER MODIFICADA"},
        {"INSERT INTO ARTICULOS_REEMPLAZOS (CODIGO, REEMPLAZO) VALUES ('B', 'A')",
         "EL CODIGO ES PARTE DE UNA REEMPLAZO Y NO PUEDE SER ELIMINADO",
         "EL CODIGO ES PARTE DE UNA REEMPLAZO, LA DESCRIPCION NO PUEDE SER MODIFICADA"},
    };
    // Each case adds one more reason; the message is always the first that applies.
    for (int i = 2; i >= 0; --i) {
        // The table lists the strongest reason first and the loop runs backwards. With i = 2 only
        // the substitute line exists, i = 1 adds the formula line that outranks it, and i = 0 adds
        // the movement that outranks both. Run forwards, the movement would win every time and the
        // order would go untested.
        exec(cases[i].setup);
        QPointer<fMaeInvArticulos> w = open(false, "A");
        ASSERT_TRUE(w);
        click(w, "btEliminar");
        EXPECT_EQ(Messages::texts(), QStringList{cases[i].message});
        EXPECT_EQ(Messages::shown().value(0).title, "ELIMINAR");
        EXPECT_FALSE(closed(w));
        // The same reasons, in the same order, lock the description.
        Messages::clear();
        EXPECT_FALSE(w->DescriptionLockCheck());
        EXPECT_EQ(Messages::texts(), QStringList{cases[i].lock});
        EXPECT_EQ(Messages::shown().value(0).title, "MODIFICAR");
        Messages::answerNext(Answer::No);
        w->close();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM ARTICULOS WHERE CODIGO = 'A'"), 1);
    // B owns a formula line and a substitute line by now, yet its description is free. Only being
    // named as an ingredient or substitute of another article locks it, not having such lists
    // itself.
    QPointer<fMaeInvArticulos> w = open(false, "B");
    EXPECT_TRUE(w->DescriptionLockCheck());
}

TEST_F(Operations, DeletionRemovesTheArticleAndItsLists)
{
    articleWithLists();
    // "No" closes the window, with the closing question as usual.
    QPointer<fMaeInvArticulos> w = open(false, "X");
    // Two replies are queued and used in order: the first refuses the deletion, the second answers
    // the closing question that follows, because refusing also closes the window.
    Messages::answerNext(Answer::No);
    Messages::answerNext(Answer::No);
    click(w, "btEliminar");
    EXPECT_EQ(Messages::texts(),
              QStringList({"ESTA SEGURO DE ELIMINAR EL REGISTRO", "Desea Guardar los Cambios realizados?"}));
    EXPECT_TRUE(closed(w));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ARTICULOS WHERE CODIGO = 'X'"), 1);

    w = open(false, "X");
    Messages::answerNext(Answer::Yes);
    click(w, "btEliminar");
    EXPECT_EQ(Messages::texts(), QStringList{"ESTA SEGURO DE ELIMINAR EL REGISTRO"});
    EXPECT_TRUE(closed(w));  // without the closing question
    EXPECT_TRUE(browser->isEnabled());
    // The lists must go with the article. Rows left behind would attach themselves to a later
    // article created under the same code.
    for (const char *t : {"ARTICULOS", "ARTICULOS_COMPETENCIA", "ARTICULOS_REEMPLAZOS", "ARTICULOS_FORMULAS"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODIGO = 'X'").arg(QString::fromLatin1(t))), 0)
            << t;
    // A and B were ingredient and substitute of X and must survive: only the lines that name them
    // are deleted.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ARTICULOS"), 2);
}

TEST_F(Operations, DeactivationNeedsAZeroBalanceInEveryAgency)
{
    // A balance of 5 in the second agency refuses it.
    line("01", "A", "C", 3, "2.50");
    // This takes out the 3 units the line above brought in, so the first agency stands at zero.
    // The refusal can then only come from the 5 units in the second agency.
    line("01", "A", "A", 3, "4.00");
    line("02", "A", "C", 5, "2.50");
    QPointer<fMaeInvArticulos> w = open(false, "A");
    click(w, "cDesactiva");
    EXPECT_EQ(Messages::texts(),
              QStringList{"PARA PODER DESACTIVAR UN CODIGO DEBE TENER SALDO CERO EN TODAS LAS BODEGAS"});
    EXPECT_FALSE(closed(w));
    EXPECT_EQ(value("SELECT ACTIVO FROM ARTICULOS WHERE CODIGO = 'A'").toInt(), 1);
    Messages::answerNext(Answer::No);
    w->close();

    // No balance row anywhere: allowed; other edits in the window are not saved.
    w = open(false, "B");
    w->tDescripcion->setText("NO SE GUARDA");
    // Here "No" leaves the window open, unlike the deletion question, so the same window can be
    // asked again.
    Messages::answerNext(Answer::No);
    click(w, "cDesactiva");
    EXPECT_EQ(Messages::texts(), QStringList{"ESTA SEGURO DE DESACTIVAR ESTE CODIGO?"});
    EXPECT_FALSE(closed(w));
    Messages::clear();
    // No reply is queued this time, and the question then counts as accepted.
    click(w, "cDesactiva");
    EXPECT_EQ(Messages::texts(), QStringList{"ESTA SEGURO DE DESACTIVAR ESTE CODIGO?"});
    EXPECT_TRUE(closed(w));
    db::Query q(db, QStringLiteral("SELECT ACTIVO, VENDIBLE, DESCRIPCION FROM ARTICULOS WHERE CODIGO = 'B'"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer("ACTIVO"), 0);
    EXPECT_EQ(q.integer("VENDIBLE"), 0);
    // The edited description is lost: deactivation writes the active and sellable flags itself and
    // does not go through the normal save.
    EXPECT_EQ(q.text("DESCRIPCION"), "TUERCA");
}

TEST_F(Operations, ReplacingTheCodeMovesItEverywhereInOneTransaction)
{
    articleWithLists();
    // X is now spread over the places a code can appear: as container, ingredient, substitute and
    // parent, and in the purchase, inventory, order, count and movement tables. The list of
    // queries further down looks for it in each.
    exec("UPDATE ARTICULOS SET ENVASE = 'X' WHERE CODIGO = 'A'");
    exec("INSERT INTO ARTICULOS_FORMULAS (CODIGO, INGREDIENTE, CANTIDAD) VALUES ('B', 'X', 1)");
    exec("INSERT INTO ARTICULOS_REEMPLAZOS (CODIGO, REEMPLAZO) VALUES ('A', 'X')");
    exec("INSERT INTO PADRES_HIJOS (PADRE, HIJO, TIPO, ORDEN) VALUES ('X', 'A', 'CG', 1)");
    exec("INSERT INTO COMPRAS_DET (NUMERO, CODIGO) VALUES (1, 'X')");
    exec("INSERT INTO INVENTARIOS (AGENCIA, NUMERO, CODIGO) VALUES ('02', 1, 'X')");
    exec("INSERT INTO EART02 (CODIGO, SALDO) VALUES ('X', 7)");
    exec("INSERT INTO PED01B (SERIE, NUMERO, CODIGO) VALUES ('PA', 1, 'X')");
    // Count tables are named by agency and year: FIS02 and 2019 give FIS022019. The replacement
    // has to reach such a table of a past year as well.
    core::CreateYearCountTables(db, QStringLiteral("FIS02"), 2019);
    exec("INSERT INTO FIS022019 (CODIGO) VALUES ('X')");
    line("02", "X", "C", 2, "4.00");
    line("01", "B", "C", 2, "1.00");

    QPointer<fMaeInvArticulos> w = open(false, "X");
    ASSERT_TRUE(w);
    const struct {
        const char *typed;
        const char *message;
    } refused[] = {
        {"   ", "DEBE INGRESAR UN CODIGO"},
        {"b", "EL NUEVO CODIGO SELECCIONADO YA EXISTE EN EL SISTEMA"},
        {"123456789012345678901", "EL NUEVO CODIGO NO PUEDE TENER MAS DE 20 CARACTERES"},
    };
    for (const auto &r : refused) {
        Messages::clear();
        Messages::typeNext(QString::fromLatin1(r.typed));
        click(w, "cCambiaCodigo");
        // The single message shows that these codes are refused before the question is asked. "b"
        // clashes with the stored B because letter case is ignored, and the last code is 21
        // characters long, one over the limit.
        EXPECT_EQ(Messages::texts(), QStringList{r.message}) << r.typed;
    }
    // A row that cannot take the new code stops the whole replacement.
    exec("INSERT INTO FINDIC (CODIGO) VALUES ('X')");
    exec("INSERT INTO FINDIC (CODIGO) VALUES ('Y')");
    Messages::clear();
    Messages::typeNext(" Y ");
    click(w, "cCambiaCodigo");
    // Entry 0 is the question and entry 1 the database error. value() gives an empty string when
    // the second is missing, so the check fails instead of crashing.
    EXPECT_TRUE(Messages::texts().value(1).startsWith("ERROR EN LA BASE DE DATOS"))
        << Messages::texts().join(u'|').toStdString();
    EXPECT_EQ(w->tCodigo->text(), "X");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ARTICULOS WHERE CODIGO = 'X'"), 1);
    // The article and its movement line still carry the old code, so what was changed before the
    // failing row has been rolled back.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MOV02B WHERE CODIGO = 'X'"), 1);
    // The clash is removed so that the same replacement can succeed below.
    exec("DELETE FROM FINDIC WHERE CODIGO = 'Y'");

    // "No" to the question changes nothing; "Yes" moves every place.
    Messages::clear();
    Messages::typeNext("Y");
    Messages::answerNext(Answer::No);
    click(w, "cCambiaCodigo");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ARTICULOS WHERE CODIGO = 'X'"), 1);
    Messages::clear();
    Messages::typeNext(" Y ");
    click(w, "cCambiaCodigo");
    EXPECT_EQ(Messages::texts(), QStringList({"ESTA SEGURO QUE DESEA REEMPLAZAR EL CODIGO, ESTA OPERACION NO TIENE "
                                              "REVERSION",
                                              "EL CODIGO HA SIDO REEMPLAZADO"}));
    EXPECT_EQ(w->tCodigo->text(), "Y");
    EXPECT_FALSE(closed(w));
    const char *moved[] = {
        "SELECT COUNT(*) FROM ARTICULOS WHERE CODIGO = 'Y' AND DESCRIPCION = 'TABLA'",
        "SELECT COUNT(*) FROM ARTICULOS WHERE CODIGO = 'A' AND ENVASE = 'Y'",
        "SELECT COUNT(*) FROM ARTICULOS_COMPETENCIA WHERE CODIGO = 'Y'",
        "SELECT COUNT(*) FROM ARTICULOS_REEMPLAZOS WHERE CODIGO = 'Y'",
        "SELECT COUNT(*) FROM ARTICULOS_REEMPLAZOS WHERE CODIGO = 'A' AND REEMPLAZO = 'Y'",
        "SELECT COUNT(*) FROM ARTICULOS_FORMULAS WHERE CODIGO = 'Y'",
        "SELECT COUNT(*) FROM ARTICULOS_FORMULAS WHERE CODIGO = 'B' AND INGREDIENTE = 'Y'",
        "SELECT COUNT(*) FROM PADRES_HIJOS WHERE PADRE = 'Y'",
        "SELECT COUNT(*) FROM COMPRAS_DET WHERE CODIGO = 'Y'",
        "SELECT COUNT(*) FROM INVENTARIOS WHERE CODIGO = 'Y'",
        "SELECT COUNT(*) FROM FINDIC WHERE CODIGO = 'Y'",
        "SELECT COUNT(*) FROM EART02 WHERE CODIGO = 'Y'",
        "SELECT COUNT(*) FROM PED01B WHERE CODIGO = 'Y'",
        "SELECT COUNT(*) FROM MOV02B WHERE CODIGO = 'Y'",
        "SELECT COUNT(*) FROM FIS022019 WHERE CODIGO = 'Y'",
    };
    // The setup left exactly one row per query, so 0 means a place was missed and 2 means a row
    // was duplicated.
    for (const char *sql : moved) EXPECT_EQ(count(sql), 1) << sql;
    // The balance view finds the movement line under the new code: it gives that line's quantity
    // of 2, not the 7 stored in EART02.
    EXPECT_EQ(value("SELECT SALDO FROM qrSal02 WHERE CODIGO = 'Y'").toInt(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MOV01B WHERE CODIGO = 'B'"), 1);  // others untouched

    // The window goes on under the new code: a save updates the replaced row.
    w->tDescripcion->setText("TABLA NUEVA");
    click(w, "cAceptar");
    EXPECT_TRUE(closed(w));
    EXPECT_EQ(value("SELECT DESCRIPCION FROM ARTICULOS WHERE CODIGO = 'Y'").toString(), "TABLA NUEVA");
    // The save rewrites the lists under the new code. One row means the old line was replaced and
    // not added a second time.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ARTICULOS_COMPETENCIA WHERE CODIGO = 'Y'"), 1);
}

TEST_F(Operations, CostCorrectionReachesEveryAgencysGoodsInLines)
{
    // This user code makes the cost button visible, which the assertion below confirms before the
    // button is clicked.
    core::ctx().SessionUserCode = QStringLiteral("~~~");
    line("01", "A", "C", 4, "2.00");
    line("01", "A", "C", 10, "3.00");
    line("01", "A", "A", 2, "9.00");
    line("02", "A", "C", 1, "2.00");
    line("02", "B", "C", 1, "1.00");
    QPointer<fMaeInvArticulos> w = open(false, "A");
    ASSERT_TRUE(w);
    ASSERT_FALSE(w->cCosto->isHidden());

    // The default answer, nothing or text write nothing and show nothing.
    for (const char *typed : {"0.00", "", "abc", "-3"}) {
        Messages::clear();
        Messages::typeNext(QString::fromLatin1(typed));
        click(w, "cCosto");
        EXPECT_TRUE(Messages::texts().isEmpty()) << typed;
    }
    // Only the last prompt is left because each pass clears the record. It shows that the user was
    // asked, even though the typed value led to nothing.
    EXPECT_EQ(Messages::prompts(), QStringList{"INGRESE NUEVO COSTO:"});
    EXPECT_EQ(money("SELECT PRECIO FROM MOV02B WHERE CODIGO = 'A'"), Money(2));

    // A rate of zero stops before anything is written.
    core::ctx().AgencyCashRate = Money();
    Messages::typeNext("12.5");
    click(w, "cCosto");
    EXPECT_EQ(Messages::texts(), QStringList{articles::ZeroRateText()});
    EXPECT_EQ(money("SELECT PRECIO FROM MOV02B WHERE CODIGO = 'A'"), Money(2));
    // The cost is still 2.50. The dollar cost is the new cost divided by the rate, so the rate has
    // to be checked before the first write.
    EXPECT_EQ(money("SELECT PRECOSTO FROM ARTICULOS WHERE CODIGO = 'A'"), Money::fromRaw(25000));

    core::ctx().AgencyCashRate = Money(8);
    Messages::clear();
    Messages::typeNext("12.5");
    click(w, "cCosto");
    EXPECT_EQ(Messages::texts(), QStringList{"COSTOS ACTUALIZADOS EXITOSAMENTE"});
    EXPECT_EQ(w->tPreCosto->text(), "12.50");
    EXPECT_EQ(w->tPreCosDol->text(), "1.56");
    // 12.5 / 8 = 1.5625. The row gets all four decimals while the box shows 1.56.
    EXPECT_EQ(money("SELECT PRECOSDOL FROM ARTICULOS WHERE CODIGO = 'A'"), Money::fromRaw(15625));
    EXPECT_EQ(money("SELECT PRECOSTO FROM ARTICULOS WHERE CODIGO = 'A'"), Money::fromRaw(125000));
    // The line value is recalculated with the price: 4 x 12.5 = 50 here and 10 x 12.5 = 125 for
    // the next line. The goods-out line keeps its price of 9, and so does article B in the other
    // agency its price of 1.
    EXPECT_EQ(money("SELECT SUM(VALOR) FROM MOV01B WHERE CODIGO = 'A' AND CANTIDAD = 4"), Money(50));
    EXPECT_EQ(money("SELECT SUM(VALOR) FROM MOV01B WHERE CODIGO = 'A' AND CANTIDAD = 10"), Money(125));
    EXPECT_EQ(count("SELECT COUNT(*) FROM MOV01B WHERE CODIGO = 'A' AND TIPOTRAN = 'C' AND PRECIO = 12.5"), 2);
    EXPECT_EQ(money("SELECT PRECIO FROM MOV01B WHERE CODIGO = 'A' AND TIPOTRAN = 'A'"), Money(9));
    EXPECT_EQ(money("SELECT VALOR FROM MOV02B WHERE CODIGO = 'A'"), Money::fromRaw(125000));
    EXPECT_EQ(money("SELECT PRECIO FROM MOV02B WHERE CODIGO = 'B'"), Money(1));

    // A correction to 1.2345 then "Aceptar": the article keeps what the box shows.
    Messages::typeNext("1.2345");
    click(w, "cCosto");
    EXPECT_FALSE(closed(w));
    click(w, "cAceptar");
    EXPECT_TRUE(closed(w));
    EXPECT_EQ(money("SELECT PRECOSTO FROM ARTICULOS WHERE CODIGO = 'A'"), Money::fromRaw(12300));
    // The save rounds the article's cost to the 1.23 in the box but does not touch the movement
    // lines, which keep 1.2345. A has no formula, so no roll-up replaces its cost either.
    EXPECT_EQ(money("SELECT PRECIO FROM MOV02B WHERE CODIGO = 'A'"), Money::fromRaw(12345));
}

TEST_F(Operations, FormulaRollUp)
{
    articleWithLists();
    exec("INSERT INTO ARTICULOS_FORMULAS (CODIGO, INGREDIENTE, CANTIDAD) VALUES ('X', 'B', 3)");

    // A rate of zero refuses a save that would roll the formula up.
    core::ctx().AgencyCashRate = Money();
    QPointer<fMaeInvArticulos> w = open(false, "X");
    ASSERT_TRUE(w);
    w->tDescripcion->setText("NO");
    click(w, "cAceptar");
    EXPECT_EQ(Messages::texts(), QStringList{articles::ZeroRateText()});
    EXPECT_FALSE(closed(w));
    // The refusal stops the whole save and not only the costs: the new description was not written
    // either.
    EXPECT_EQ(value("SELECT DESCRIPCION FROM ARTICULOS WHERE CODIGO = 'X'").toString(), "TABLA");

    // 2 x 2.50 + 3 x 1.00, whatever the cost boxes show.
    core::ctx().AgencyCashRate = Money(8);
    // The same window is saved again after the refusal, now with a usable rate. The roll-up gives
    // 8, and 8 / 8 = 1 in dollars.
    click(w, "cAceptar");
    EXPECT_TRUE(closed(w));
    EXPECT_EQ(money("SELECT PRECOSTO FROM ARTICULOS WHERE CODIGO = 'X'"), Money(8));
    EXPECT_EQ(money("SELECT PRECOSDOL FROM ARTICULOS WHERE CODIGO = 'X'"), Money(1));

    // Ingredients without a cost leave the costs of the boxes.
    exec("UPDATE ARTICULOS SET PRECOSTO = NULL WHERE CODIGO IN ('A', 'B')");
    w = open(false, "X");
    click(w, "cAceptar");
    // With both ingredient costs null there is nothing to add up. The 8 comes from the cost box,
    // loaded from the previous save; it must not be overwritten with zero.
    EXPECT_EQ(money("SELECT PRECOSTO FROM ARTICULOS WHERE CODIGO = 'X'"), Money(8));

    // Removing every formula line deletes the formula; the boxes' costs stay.
    exec("UPDATE ARTICULOS SET PRECOSTO = 2.5 WHERE CODIGO = 'A'");
    w = open(false, "X");
    ASSERT_EQ(w->lvFormula->topLevelItemCount(), 2);
    pressKey(w->lvFormula, Qt::Key_Delete);
    pressKey(w->lvFormula, Qt::Key_Delete);
    EXPECT_EQ(w->lvFormula->topLevelItemCount(), 0);
    pressKey(w->lvFormula, Qt::Key_Delete);  // nothing to remove
    click(w, "cAceptar");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ARTICULOS_FORMULAS WHERE CODIGO = 'X'"), 0);
    // A costs 2.50 again, so a roll-up of the old formula would have given 2 x 2.50 = 5. The 8
    // shows that an article without formula lines keeps the cost in its box.
    EXPECT_EQ(money("SELECT PRECOSTO FROM ARTICULOS WHERE CODIGO = 'X'"), Money(8));

    // An ingredient that is not an article adds nothing.
    articles::Article a = *articles::LoadArticle(db, QStringLiteral("X"));
    // The cost is set to 3 so that it differs from the roll-up. A adds 2 x 2.50 = 5 and FANTASMA
    // adds nothing for its 5 units, so a stored 5 can only come from the formula.
    a.preCosto = Money(3);
    a.formula = {{Money(2), QStringLiteral("A"), {}}, {Money(5), QStringLiteral("FANTASMA"), {}}};
    ASSERT_EQ(articles::SaveArticle(db, a, false, QStringLiteral("ana"), Money(8)), articles::SaveOutcome::Saved);
    EXPECT_EQ(money("SELECT PRECOSTO FROM ARTICULOS WHERE CODIGO = 'X'"), Money(5));
}
