// The concepts catalogue: the list and its dialog; adding, viewing, guarded
// deletes and the closing question; and the read-only currency list.
#include "receivables/documents/conceptos.h"
#include "receivables/documents/conceptos_window.h"
#include "receivables/documents/monedas_window.h"
#include "tests/receivables/documents/fixture.h"

#include <QPushButton>
#include <QTreeWidget>
#include <memory>

using namespace tv;
using namespace tv::receivables;
using tv::core::ctx;
using ui::Answer;
using ui::Messages;

namespace {
// Expected in place of the delete question, not after it: a concept in use is refused before the
// user is asked anything.
const QString kInUse = QStringLiteral("HAY MOVIMIENTOS INGRESADOS CON ESTE CONCEPTO, NO PUEDE ELIMINARSE");
const QString kTaken = QStringLiteral("EL CODIGO QUE HA SELECCIONADO YA EXISTE, DEBE CAMBIAR DE CODIGO.");
const QString kAsk = QStringLiteral("DESEA ELIMINAR EL REGISTRO?");
// Follows each successful insert, including one made while the dialog is closing.
const QString kAnother = QStringLiteral("DESEA INGRESAR OTRO REGISTRO?");
const QString kSave = QStringLiteral("Desea Guardar los Cambios realizados?");

// Gives the rows as "first column|second column" in the order displayed. The concepts and the
// currencies share it, as both lists start with the code and its text.
QStringList listed(const QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0) + u'|' + list->topLevelItem(i)->text(1);
    return out;
}

// Keeps the list window, through which the tests also reach its dialog, and compares what the list
// shows with what the table holds.
class Concepts : public test::ReceivableTest {
protected:
    void TearDown() override
    {
        w.reset();
        ReceivableTest::TearDown();
    }
    frmCXC_Conceptos &open()
    {
        w = std::make_unique<frmCXC_Conceptos>();
        w->show();
        clearShown();
        return *w;
    }
    // Reads the table and not the widget, so a list that was not refreshed cannot hide a wrong
    // write or delete.
    QStringList stored()
    {
        QStringList out;
        for (const ReceivableConcept &c : ListConcepts(db)) out << c.codigo + u'|' + c.descripcion;
        return out;
    }
    // Opens the dialog for a new concept. The shared flag marks adding as opposed to viewing, and
    // the list window stays disabled until the dialog closes.
    frmCXC_ConceptosData *add()
    {
        w->cNuevo->click();
        EXPECT_TRUE(ctx().NewRecordFlag);
        EXPECT_FALSE(w->isEnabled());
        frmCXC_ConceptosData *d = w->dialog();
        EXPECT_TRUE(d && d->isVisible());
        return d;
    }
    std::unique_ptr<frmCXC_Conceptos> w;
};

using Currencies = test::ReceivableTest;
}  // namespace

TEST_F(Concepts, AnEmptyCatalogueOffersNothingToViewOrDelete)
{
    // Emptied before the window opens, so the list has no row that could be current.
    exec("DELETE FROM CXC_CONCEPTOS");
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Catalogo de Conceptos Cuenta por Cobrar"));
    EXPECT_FALSE(w->cImprimir->isEnabled());
    EXPECT_FALSE(w->cFiltros->isEnabled());
    // Three ways in are tried without a current row: the view button, Enter on the list and the
    // delete button. None may create the dialog or raise a message.
    w->cModificar->click();
    QTest::keyClick(w->lvData, Qt::Key_Return);
    w->cEliminar->click();
    EXPECT_EQ(w->dialog(), nullptr);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(Concepts, AddingRefusesAnEmptyOrTakenCodeAndOffersAnother)
{
    open();
    EXPECT_EQ(listed(w->lvData), (QStringList{QStringLiteral("01|VENTAS"), QStringLiteral("02|COBROS")}));
    frmCXC_ConceptosData *d = add();
    EXPECT_TRUE(d->tCodigo->isEnabled());
    EXPECT_TRUE(d->tCodigo->text().isEmpty());

    // The rules run in the order code, description, duplicate, and the first one broken gives the
    // only message. In the first row both texts are missing, but just the code is reported.
    struct Case {
        const char *why;
        const char *code;
        const char *description;
        QString message;
    } refused[] = {
        {"the code is looked at before the description", "", "", QStringLiteral("INGRESE UN CODIGO VALIDO")},
        {"blanks are no code", "   ", "X", QStringLiteral("INGRESE UN CODIGO VALIDO")},
        {"no description", "03", "", QStringLiteral("INGRESE UNA DESCRIPCION VALIDA")},
        {"a code in use", "01", "OTRO", kTaken},
    };
    // The same dialog serves the whole run, so a refusal must leave it open and usable for the
    // next attempt.
    for (const Case &c : refused) {
        clearShown();
        d->tCodigo->setText(QString::fromLatin1(c.code));
        d->tDescripcion->setText(QString::fromLatin1(c.description));
        d->cAceptar->click();
        EXPECT_EQ(shown(), QStringList{c.message}) << c.why;
        EXPECT_TRUE(d->isVisible()) << c.why;
        EXPECT_EQ(d->tDescripcion->text(), QString::fromLatin1(c.description)) << c.why;  // typed texts kept
    }
    EXPECT_EQ(stored().size(), 2);

    // Yes to another: the dialog stays, emptied; No closes it and the list shows the table.
    clearShown();
    Messages::answerNext(Answer::Yes);
    // Code 04 is entered before 03, so the sorted result below cannot come from the order of
    // insertion. The quote in its description has to survive the insert.
    d->tCodigo->setText(QStringLiteral("04"));
    d->tDescripcion->setText(QStringLiteral("D'ESCUENTO"));
    d->cAceptar->click();
    EXPECT_EQ(shown(), QStringList{kAnother});
    EXPECT_EQ(Messages::shown()[0].title, QStringLiteral("INGRESAR?"));
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->tCodigo->text().isEmpty());
    // The dialog is still in adding mode after the Yes, so the next concept is entered without
    // opening it again.
    Messages::answerNext(Answer::No);
    d->tCodigo->setText(QStringLiteral("03"));
    d->tDescripcion->setText(QStringLiteral("AJUSTES"));
    d->cAceptar->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(w->isEnabled());
    const QStringList now{QStringLiteral("01|VENTAS"), QStringLiteral("02|COBROS"), QStringLiteral("03|AJUSTES"),
                          QStringLiteral("04|D'ESCUENTO")};
    EXPECT_EQ(stored(), now);
    // The list was filled before the two inserts, so matching the table means that it was read
    // again.
    EXPECT_EQ(listed(w->lvData), now);
}

TEST_F(Concepts, ViewingShowsTheConceptReadOnlyAndChangesNothing)
{
    open();
    w->lvData->setCurrentItem(w->lvData->topLevelItem(1));
    // Mouse events for an item view go to its viewport. The position is taken from the row's own
    // rectangle, so the click meets the selected row whatever the layout.
    QTest::mouseClick(w->lvData->viewport(), Qt::LeftButton, {},
                      w->lvData->visualItemRect(w->lvData->currentItem()).center());
    QTest::mouseDClick(w->lvData->viewport(), Qt::LeftButton, {},
                       w->lvData->visualItemRect(w->lvData->currentItem()).center());
    frmCXC_ConceptosData *d = w->dialog();
    ASSERT_TRUE(d && d->isVisible());
    // Viewing must clear the flag, which an earlier add would have left set in the shared context.
    EXPECT_FALSE(ctx().NewRecordFlag);
    EXPECT_EQ(d->tCodigo->text(), QStringLiteral("02"));
    EXPECT_EQ(d->tDescripcion->text(), QStringLiteral("COBROS"));
    EXPECT_FALSE(d->tCodigo->isEnabled());
    EXPECT_FALSE(d->tDescripcion->isEnabled());
    // When viewing, the accept button only closes: there is no message, no question about another
    // concept, and the table stays the same.
    d->cAceptar->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("01|VENTAS"), QStringLiteral("02|COBROS")}));
}

TEST_F(Concepts, AConceptADocumentCarriesIsNeverDeleted)
{
    // The catalogue holds "01" and the document "01   ", so the check for use must treat the two
    // as the same code.
    document("ND", 1, "ND-1", "01   ");  // documents keep the code padded
    open();
    // From the list.
    w->lvData->setCurrentItem(w->lvData->topLevelItem(0));
    w->cEliminar->click();
    EXPECT_EQ(shown(), QStringList{kInUse});
    EXPECT_EQ(Messages::shown()[0].title, QStringLiteral("ELIMINAR"));
    // From the dialog.
    clearShown();
    // The row is still current after the refused delete, so the dialog opens on the same concept.
    w->cModificar->click();
    w->dialog()->btEliminar->click();
    EXPECT_EQ(shown(), QStringList{kInUse});
    // A refused delete leaves the dialog open on its concept.
    EXPECT_TRUE(w->dialog()->isVisible());
    EXPECT_EQ(stored().size(), 2);

    // An unused one: asked first; No keeps it, Yes deletes it and the list follows.
    w->dialog()->close();
    // No document carries 02, so this time the question is reached.
    w->lvData->setCurrentItem(w->lvData->topLevelItem(1));
    clearShown();
    Messages::answerNext(Answer::No);
    w->cEliminar->click();
    EXPECT_EQ(shown(), QStringList{kAsk});
    EXPECT_EQ(stored().size(), 2);
    Messages::answerNext(Answer::Yes);
    w->cEliminar->click();
    EXPECT_EQ(stored(), QStringList{QStringLiteral("01|VENTAS")});
    EXPECT_EQ(listed(w->lvData), QStringList{QStringLiteral("01|VENTAS")});

    // The test and the delete are one step: a document saved meanwhile keeps the concept.
    exec("INSERT INTO CXC_CONCEPTOS(CODIGO, DESCRIPCION) VALUES('09', 'VARIOS')");
    document("ND", 2, "ND-2", "09   ");
    // Called directly, without the window's check beforehand, so the refusal comes from the delete
    // itself. It reports false and the concept stays.
    EXPECT_FALSE(DeleteConcept(db, QStringLiteral("09")));
    EXPECT_TRUE(ConceptExists(db, QStringLiteral("09")));
}

// Closing while adding asks whether to save, and the three answers differ: Cancel keeps the
// dialog, Yes tries to save and closes, No closes without saving.
TEST_F(Concepts, ClosingTheDialogAsksToSave)
{
    open();
    frmCXC_ConceptosData *d = add();
    d->tCodigo->setText(QStringLiteral("05"));
    d->tDescripcion->setText(QStringLiteral("MORA"));

    // After Cancel the typed code is still there and the list window stays disabled, as if closing
    // had not been tried.
    Messages::answerNext(Answer::Cancel);
    d->btRegresar->click();
    EXPECT_EQ(shown(), QStringList{kSave});
    EXPECT_EQ(Messages::shown()[0].buttons, ui::Buttons::YesNoCancel);
    EXPECT_EQ(Messages::shown()[0].title, QStringLiteral("SALIR?"));
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(d->tCodigo->text(), QStringLiteral("05"));

    // Yes saves; the question after the insert is asked and the dialog closes whatever the answer.
    clearShown();
    Messages::answerNext(Answer::Yes);
    // The second Yes would keep the dialog open after an ordinary save; here the closing takes
    // precedence.
    Messages::answerNext(Answer::Yes);
    d->close();
    EXPECT_EQ(shown(), (QStringList{kSave, kAnother}));
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(ConceptExists(db, QStringLiteral("05")));
    // The two seeded concepts and the new 05, read again when the dialog closed.
    EXPECT_EQ(w->lvData->topLevelItemCount(), 3);

    // No closes without writing; a refused save still closes.
    d = add();
    d->tCodigo->setText(QStringLiteral("06"));
    clearShown();
    // The description is missing, so the save asked for is refused. The dialog closes all the same
    // and 06 is not stored.
    Messages::answerNext(Answer::Yes);
    d->close();
    EXPECT_EQ(shown(), (QStringList{kSave, QStringLiteral("INGRESE UNA DESCRIPCION VALIDA")}));
    EXPECT_FALSE(d->isVisible());
    d = add();
    d->tCodigo->setText(QStringLiteral("07"));
    d->tDescripcion->setText(QStringLiteral("X"));
    Messages::answerNext(Answer::No);
    d->close();
    EXPECT_FALSE(d->isVisible());
    // Still 01, 02 and 05: neither the refused 06 nor the declined 07 was written.
    EXPECT_EQ(stored().size(), 3);
}

TEST_F(Currencies, AreListedAsStoredAndReadAgainOnEveryActivation)
{
    frmBancos_Monedas m;
    m.show();
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Catalgo de Monedas"));
    EXPECT_EQ(listed(m.lvData).size(), 2);
    // Written past the window, which therefore cannot know of the new row until it reads the table
    // again.
    exec("INSERT INTO MONEDAS(CODIGO, MONEDA, SIGNO) VALUES('EUR', 'EUROS', 'E')");
    // Becoming active again (back from another of our windows) reads the table again.
    Q_EMIT m.activated();
    // Stops the test if the count is wrong, because the loop below uses three items without
    // checking that they exist.
    ASSERT_EQ(m.lvData->topLevelItemCount(), 3);
    QStringList codes;
    for (int i = 0; i < 3; ++i) codes << m.lvData->topLevelItem(i)->text(0) + u'|' + m.lvData->topLevelItem(i)->text(1);
    // Sorted here, so the test does not depend on the order in which the window lists the
    // currencies.
    codes.sort();
    EXPECT_EQ(codes, (QStringList{QStringLiteral("EUR|EUROS"), QStringLiteral("QTZ|QUETZALES"),
                                  QStringLiteral("USD|DOLARES")}));

    // An empty table: an empty list, no message.
    exec("DELETE FROM MONEDAS");
    clearShown();
    // Reads the table on request, without going through an activation; the three old rows must
    // disappear.
    m.Reload();
    EXPECT_EQ(m.lvData->topLevelItemCount(), 0);
    EXPECT_TRUE(shown().isEmpty());
    m.cSalida->click();
    EXPECT_FALSE(m.isVisible());
}
