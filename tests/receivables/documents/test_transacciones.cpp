// The receivable type list and its editor: listing, guarded deletes, new and
// changed types with their users, the counter kept above the numbers in use,
// system types refused and the closing question.
#include "receivables/documents/documents.h"
#include "receivables/documents/transacciones.h"
#include "receivables/documents/transacciones_window.h"
#include "search/frmbusquedas.h"
#include "tests/receivables/documents/fixture.h"
#include "tests/support/widgets.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <memory>

using namespace tv;
using namespace tv::receivables;
using tv::core::ctx;
using ui::Answer;
using ui::Messages;

namespace {
// The message texts are compared whole, so a change of wording in the windows must be repeated
// here.
const QString kInUse = QStringLiteral("HAY MOVIMIENTOS INGRESADOS CON ESTA TRANSACCION, NO PUEDE ELIMINARSE");
const QString kAsk = QStringLiteral("DESEA ELIMINAR EL REGISTRO?");
const QString kSave = QStringLiteral("Desea Guardar los Cambios realizados?");
const QString kRaised = QStringLiteral("LOS CAMBIOS DEL CORRELATIVO FUERON ALTERADOS POR EL SISTEMA");

// Turns each top-level row into one string, its first `columns` cells joined by '|', in the order
// shown. A comparison therefore checks content and sorting together. The user lists are read with
// one column.
QStringList listed(const QTreeWidget *list, int columns = 3)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < columns; ++c) cells << list->topLevelItem(i)->text(c);
        out << cells.join(u'|');
    }
    return out;
}

// Adds the users beto and caja to the base fixture and owns the list window. A test calls open()
// first, since select() and edit() work on that window.
class Types : public test::ReceivableTest {
protected:
    void SetUp() override
    {
        ReceivableTest::SetUp();
        exec("INSERT INTO USUARIOS(CODIGO, NOMBRE) VALUES('beto', 'BETO')");
        exec("INSERT INTO USUARIOS(CODIGO, NOMBRE) VALUES('caja', 'CAJA')");
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down, so it does not outlive the
        // database it works on.
        w.reset();
        ReceivableTest::TearDown();
    }
    frmCXC_Transacciones &open()
    {
        w = std::make_unique<frmCXC_Transacciones>();
        w->show();
        // Messages from opening are dropped, so a test starts counting from an open, quiet list.
        clearShown();
        return *w;
    }
    void select(const char *code)
    {
        const auto found = w->lvData->findItems(QString::fromLatin1(code), Qt::MatchExactly, 0);
        // A failed ASSERT leaves this helper and not the calling test, which then goes on with
        // whatever row was current.
        ASSERT_EQ(found.size(), 1);
        w->lvData->setCurrentItem(found[0]);
    }
    /// The editor for `code` (nullptr: a new type), as the list opens it.
    frmCXC_TransaccionesData *edit(const char *code = nullptr)
    {
        if (code) {
            select(code);
            w->cModificar->click();
        } else {
            w->cNuevo->click();
        }
        // The shared context carries the mode: the flag must be true for a new type and false for
        // an existing one. The list stays disabled while its editor is open, and the tests check
        // that closing the editor enables it again.
        EXPECT_EQ(ctx().NewRecordFlag, code == nullptr);
        EXPECT_FALSE(w->isEnabled());
        return w->editor();
    }
    QStringList users(const char *code)
    {
        auto t = LoadReceivableType(db, QString::fromLatin1(code));
        return t ? t->usuarios : QStringList{QStringLiteral("<none>")};
    }
    // Moves a user to the other list by a real double click. The events go to the viewport because
    // visualItemRect() gives viewport coordinates. The tab page with the lists must be the current
    // one, or the row has no usable position.
    void clickUser(QTreeWidget *list, const char *user)
    {
        const auto found = list->findItems(QString::fromLatin1(user), Qt::MatchExactly, 0);
        ASSERT_EQ(found.size(), 1);
        list->setCurrentItem(found[0]);
        const QPoint at = list->visualItemRect(found[0]).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    std::unique_ptr<frmCXC_Transacciones> w;
};
}  // namespace

TEST_F(Types, TheListShowsEveryTypeAndItsKind)
{
    type("RC", "RECIBO", "A", "A");
    type("ND", "NOTA DE DEBITO", "C", "M");
    type("XX", "OTRO", "X", "M");  // neither 'A' nor 'C': a charge
    type("FAC", "FACTURA", "C", "A", 1, 1, "A");
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Catalgo de Transacciones Cuenta por Cobrar"));
    // The rows were inserted as RC, ND, XX, FAC and come out by code. Sorting by description would
    // put OTRO before RECIBO.
    EXPECT_EQ(listed(w->lvData),
              (QStringList{"FAC|FACTURA|CARGO", "ND|NOTA DE DEBITO|CARGO", "RC|RECIBO|ABONO", "XX|OTRO|CARGO"}));
    EXPECT_FALSE(w->cImprimir->isEnabled());
    EXPECT_FALSE(w->cFiltros->isEnabled());
}

TEST_F(Types, AnEmptyListOnlyAdds)
{
    open();
    // With no row to act on, the change button, the Return key and the delete button all do
    // nothing: no editor is made and no message is shown.
    w->cModificar->click();
    QTest::keyClick(w->lvData, Qt::Key_Return);
    w->cEliminar->click();
    EXPECT_EQ(w->editor(), nullptr);
    EXPECT_TRUE(shown().isEmpty());
    frmCXC_TransaccionesData *d = edit();
    ASSERT_TRUE(d && d->isVisible());
    EXPECT_TRUE(d->tCodigo->isEnabled());
}

TEST_F(Types, AUsedTypeIsNotDeletedAndAFreeOneGoesWithItsUsers)
{
    type("ND", "NOTA DE DEBITO", "C", "M");
    type("NC", "NOTA DE CREDITO", "A", "M");
    allow("NC", "ana");
    // One document is enough to make ND a type in use, while NC has a user but no documents.
    document("ND", 1, "ND-1");
    open();

    // Refused before any question, from the list and from the editor alike.
    select("ND");
    w->cEliminar->click();
    EXPECT_EQ(shown(), QStringList{kInUse});
    EXPECT_EQ(Messages::shown()[0].title, QStringLiteral("ELIMINAR"));
    frmCXC_TransaccionesData *d = edit("ND");
    clearShown();
    d->btEliminar->click();
    EXPECT_EQ(shown(), QStringList{kInUse});
    EXPECT_TRUE(d->isVisible());
    // Closing the editor asks whether to save even though nothing was changed, so an answer must
    // be waiting.
    Messages::answerNext(Answer::No);
    d->close();
    EXPECT_TRUE(w->isEnabled());

    select("NC");
    clearShown();
    Messages::answerNext(Answer::No);
    w->cEliminar->click();
    EXPECT_EQ(shown(), QStringList{kAsk});
    EXPECT_TRUE(ReceivableTypeExists(db, QStringLiteral("NC")));
    Messages::answerNext(Answer::Yes);
    w->cEliminar->click();
    EXPECT_FALSE(ReceivableTypeExists(db, QStringLiteral("NC")));
    // The count covers the whole table: ana's permission on NC was the one row in it, and it must
    // go with the type.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CXC_TRANSACCIONES_USUARIOS")).toInt(), 0);
    EXPECT_EQ(listed(w->lvData), QStringList{"ND|NOTA DE DEBITO|CARGO"});
}

TEST_F(Types, ANewTypeIsSavedWithTheUsersMovedAcross)
{
    open();
    frmCXC_TransaccionesData *d = edit();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Transacciones Cuenta por Cobrar"));
    EXPECT_EQ(d->tMoneda->currentText(), QStringLiteral("USD  -DOLARES"));  // ordered by name
    EXPECT_EQ(listed(d->lvUsuarios, 1), (QStringList{"ana", "beto", "caja"}));
    EXPECT_EQ(d->lvPermisos->topLevelItemCount(), 0);
    EXPECT_TRUE(search::MissingTargets(d).isEmpty()) << search::MissingTargets(d).join(u',').toStdString();

    // Refusals keep the dialog open.
    d->cAceptar->click();
    // The checks run one at a time, code first. With the code filled in, the next attempt stops at
    // the description.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("INGRESE UN CODIGO VALIDO")});
    typeInto(d->tCodigo, QStringLiteral("RC"));
    clearShown();
    d->cAceptar->click();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("INGRESE UNA DESCRIPCION VALIDA")});
    EXPECT_TRUE(d->isVisible());

    typeInto(d->tDescripcion, QStringLiteral("RECIBO DE CAJA"));
    // Index 1 is the second choice in each of these boxes. The values read back below are 'A' for
    // ABONO, 'A' for AUTOMATICO, format 2 (the stored number is the index plus one), 'N' for the
    // discount and QTZ for the currency.
    d->tTipo->setCurrentIndex(1);
    d->tTipoCorrelativo->setCurrentIndex(1);
    d->tFormato->setCurrentIndex(1);
    d->tDescuenta->setCurrentIndex(1);
    d->tMoneda->setCurrentIndex(1);
    d->tbDatos->setCurrentIndex(2);
    // The account page must be showing and the window active, or moving the focus from Cuenta to
    // Iva would not count as leaving the field.
    d->activateWindow();
    ASSERT_TRUE(tv::test::waitActive(d));
    typeInto(d->Cuenta, QStringLiteral("1101-01"));
    d->DescripcionCuenta->setText(QStringLiteral("CAJA GENERAL"));  // as a pick in the search writes it
    d->Iva->setFocus();
    EXPECT_TRUE(d->DescripcionCuenta->text().isEmpty());  // no name is looked up
    // The page with the user lists has to be current before clickUser() can find its rows on
    // screen.
    d->tbDatos->setCurrentIndex(1);
    clickUser(d->lvUsuarios, "caja");
    clickUser(d->lvUsuarios, "ana");
    clickUser(d->lvUsuarios, "beto");
    clickUser(d->lvPermisos, "beto");  // and back again
    d->cAgregarTodos->click();         // no action
    // beto went across and came back, so he is available again, while caja and ana stay among the
    // permitted users. Had the "all" button done anything, this list would differ.
    EXPECT_EQ(listed(d->lvUsuarios, 1), QStringList{"beto"});
    clearShown();
    d->cAceptar->click();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(listed(w->lvData), QStringList{"RC|RECIBO DE CAJA|ABONO"});

    const auto t = LoadReceivableType(db, QStringLiteral("RC"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->tipo, QStringLiteral("A"));
    EXPECT_EQ(t->tipoCorrelativo, QStringLiteral("A"));
    EXPECT_EQ(t->correlativo, 0);  // an empty counter
    EXPECT_EQ(t->forma, 2);
    EXPECT_EQ(t->descuenta, QStringLiteral("N"));
    // The editor offers no choice for this in the test, yet the saved type carries 'M'. The types
    // set up with 'A' here are the ones the editor refuses as belonging to the system.
    EXPECT_EQ(t->condicion, QStringLiteral("M"));
    EXPECT_EQ(t->moneda, QStringLiteral("QTZ"));
    EXPECT_EQ(t->cuenta, QStringLiteral("1101-01"));
    EXPECT_EQ(t->iva, QString());
    // The users come back in code order, although caja was moved before ana.
    EXPECT_EQ(t->usuarios, (QStringList{"ana", "caja"}));

    // The same code again is refused.
    d = edit();
    typeInto(d->tCodigo, QStringLiteral("RC"));
    typeInto(d->tDescripcion, QStringLiteral("OTRO"));
    clearShown();
    d->cAceptar->click();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("EL CODIGO QUE HA SELECCIONADO YA EXISTE, DEBE CAMBIAR DE CODIGO.")});
    EXPECT_TRUE(d->isVisible());
}

TEST_F(Types, AnEditedTypeKeepsItsCounterAboveTheNumbersInUse)
{
    type("ND", "NOTA DE DEBITO", "C", "A", 10, 1, "M", "EUR");
    allow("ND", "beto");
    // The documents reach number 57 while the counter still stands at 10, so the highest number in
    // use, not the counter, sets the lower limit.
    for (int n : {3, 57}) document("ND", n, qPrintable(QStringLiteral("ND-%1").arg(n)));
    open();
    // Each case gives the number typed, the counter expected after saving and whether the user is
    // told of a change. Typing 40 saves 57 with a message. Typing 57 is accepted as it is, since
    // the limit itself is allowed, and so is 60.
    struct Case {
        const char *why;
        const char *typed;
        qlonglong saved;
        bool told;
    } cases[] = {
        {"below the highest number: that number", "40", 57, true},
        {"the highest number itself", "57", 57, false},
        {"above it", "60", 60, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        frmCXC_TransaccionesData *d = edit("ND");
        // Code, description and kind are fixed once a type exists.
        EXPECT_FALSE(d->tCodigo->isEnabled());
        EXPECT_FALSE(d->tDescripcion->isEnabled());
        EXPECT_FALSE(d->tTipo->isEnabled());
        EXPECT_EQ(d->tTipo->currentText(), QStringLiteral("CARGO"));
        EXPECT_EQ(d->tTipoCorrelativo->currentText(), QStringLiteral("AUTOMATICO"));
        EXPECT_EQ(d->tMoneda->currentText(), QStringLiteral("USD  -DOLARES"));  // EUR is no currency: the first
        EXPECT_TRUE(d->DescripcionCuenta->text().isEmpty());
        typeInto(d->tCorrelativo, QString::fromLatin1(c.typed));
        clearShown();
        d->cAceptar->click();
        EXPECT_EQ(shown(), c.told ? QStringList{kRaised} : QStringList{});
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(counter("ND"), c.saved);
    }
    EXPECT_EQ(users("ND"), QStringList{"beto"});  // rewritten whole, unchanged
    // Saving stored the currency the box had fallen back to, so EUR was replaced without anyone
    // choosing it.
    EXPECT_EQ(LoadReceivableType(db, QStringLiteral("ND"))->moneda, QStringLiteral("USD"));

    // Set to 57: the next automatic document finds 57 taken once, then takes 58.
    exec("UPDATE CXC_TRANSACCIONES SET CORRELATIVO = 57 WHERE CODIGO = 'ND'");
    ReceivableDocument doc;
    doc.transaccion = QStringLiteral("ND");
    doc.cliente = QStringLiteral("c01");
    doc.fecha = doc.vence = QDate(2026, 3, 16);
    doc.tipo = QStringLiteral("C");
    doc.valor = Money(5);
    // First pass: the number is 57, the key ND-57 exists and the save returns false. Second pass:
    // the counter has moved on in spite of the refusal, the number is 58 and the save succeeds.
    for (bool written : {false, true}) {
        const auto n = NextReceivableNumber(db, QStringLiteral("ND"), QString());
        ASSERT_TRUE(n);
        doc.numero = n->numero;
        doc.movId = ReceivableMovId(doc.transaccion, n->shown);
        EXPECT_EQ(SaveReceivableDocument(db, doc), written);
    }
    EXPECT_EQ(doc.numero, 58);
}

TEST_F(Types, ASystemTypeOrOneDeletedMeanwhileClosesTheEditor)
{
    type("FAC", "FACTURA", "C", "A", 1, 1, "A");
    type("ND", "NOTA DE DEBITO", "C", "M");
    open();
    frmCXC_TransaccionesData *d = edit("FAC");
    // The editor does open, as edit() checks, and closes itself afterwards. One turn of the event
    // loop gives it the chance to do so.
    QTest::qWait(0);
    EXPECT_EQ(shown(), QStringList{"ESTE DOCUMENTO ES OPERADO INTERNAMENTE POR EL SISTEMA, NO PUEDE SER MODIFICADO"});
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(w->isEnabled());

    // The row is deleted behind the list's back, so it can still be selected. After the editor
    // closes, the list has been read again and FAC alone is left.
    exec("DELETE FROM CXC_TRANSACCIONES WHERE CODIGO = 'ND'");
    clearShown();
    d = edit("ND");
    QTest::qWait(0);
    EXPECT_EQ(shown(), QStringList{"LA TRANSACCION YA NO EXISTE EN EL SISTEMA"});
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(w->lvData->topLevelItemCount(), 1);

    // Deleted while the editor is open: nothing is written back.
    type("ND", "NOTA DE DEBITO", "C", "M");
    // The type was put back by SQL, so the list must be read again before edit() can find its row.
    w->Reload();
    d = edit("ND");
    exec("DELETE FROM CXC_TRANSACCIONES WHERE CODIGO = 'ND'");
    clearShown();
    d->cAceptar->click();
    QTest::qWait(0);
    EXPECT_EQ(shown(), QStringList{"LA TRANSACCION YA NO EXISTE EN EL SISTEMA, NO SE GUARDARON LOS CAMBIOS"});
    EXPECT_FALSE(d->isVisible());
    // Saving must not bring the deleted type back by inserting it.
    EXPECT_FALSE(ReceivableTypeExists(db, QStringLiteral("ND")));
}

TEST_F(Types, ClosingAsksToSave)
{
    type("ND", "NOTA DE DEBITO", "C", "M", 5);
    open();
    frmCXC_TransaccionesData *d = edit("ND");
    typeInto(d->tCorrelativo, QStringLiteral("9"));

    // Cancel keeps the editor open with the 9 still typed, so the next attempt to leave starts
    // from the same state.
    Messages::answerNext(Answer::Cancel);
    d->btRegresar->click();
    EXPECT_EQ(shown(), QStringList{kSave});
    EXPECT_EQ(Messages::shown()[0].title, QStringLiteral("SALIR?"));
    EXPECT_TRUE(d->isVisible());

    Messages::answerNext(Answer::No);
    d->btRegresar->click();
    EXPECT_FALSE(d->isVisible());
    // Answering No drops the 9 and the stored counter stays at 5.
    EXPECT_EQ(counter("ND"), 5);

    d = edit("ND");
    typeInto(d->tCorrelativo, QStringLiteral("9"));
    // This time the window itself is closed, not the button pressed: both ways ask the same
    // question, and Yes saves the 9.
    Messages::answerNext(Answer::Yes);
    d->close();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(counter("ND"), 9);

    // A new type without a description: the refusal is told and the dialog closes anyway.
    d = edit();
    typeInto(d->tCodigo, QStringLiteral("ZZ"));
    clearShown();
    Messages::answerNext(Answer::Yes);
    d->close();
    // The order matters: first the question, then the refusal that the answer Yes led to.
    EXPECT_EQ(shown(), (QStringList{kSave, QStringLiteral("INGRESE UNA DESCRIPCION VALIDA")}));
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(ReceivableTypeExists(db, QStringLiteral("ZZ")));
}
