// The fleet catalogues: searching drivers and vehicles, adding them through
// their dialogs (the Yes answer, refused codes), changing one and the list
// showing the change at once.
#include "core/workcontext.h"
#include "dispatch/fleet/fleet.h"
#include "dispatch/fleet/maestros_window.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/messages.h"
#include "tests/support/dates.h"
#include "tests/support/widgets.h"
#include "tests/support/worktest.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>

using namespace tv;
using namespace tv::fleet;
using tv::core::ctx;
using ui::Answer;
using ui::Messages;

namespace {
// Runs the fleet catalogue window and its driver and vehicle dialogs against a database seeded
// with two of each. One window class serves both catalogues: open() picks drivers (7) or vehicles
// (8) through the context, search() fills the list, and the window's buttons or keys bring up the
// dialog, reached through dialog(). Results are read from the list with listed() and from the
// tables with stored(). Answers to questions are queued before the click that asks. The last test
// goes past the windows and calls the data layer directly.
class Fleet : public test::WorkTest {
protected:
    // The base comes first because the inserts need its database. Rows go in against the order
    // expected in the lists (ZOILA before ANDRES, V2 before V1), so a list in the right order must
    // have been sorted. "Lopez" is in mixed case for the search that ignores case.
    void SetUp() override
    {
        WorkTest::SetUp();
        Messages::startRecording();
        Messages::clear();
        db.exec(QStringLiteral("INSERT INTO PILOTOS(CODIGO, NOMBRE) VALUES('P1', 'ZOILA PEREZ')"));
        db.exec(QStringLiteral("INSERT INTO PILOTOS(CODIGO, NOMBRE) VALUES('P2', 'ANDRES Lopez')"));
        db.exec(
            QStringLiteral("INSERT INTO VEHICULOS(CODIGO, MARCA, MODELO, PLACA) VALUES('V2', 'ISUZU', 2001, 'C-200')"));
        db.exec(
            QStringLiteral("INSERT INTO VEHICULOS(CODIGO, MARCA, MODELO, PLACA) VALUES('V1', 'HINO', 1999, 'C-100')"));
    }
    // The window goes first, while message recording and the base's set-up are still in place for
    // anything it does on closing.
    void TearDown() override
    {
        w.reset();
        Messages::stopRecording();
        WorkTest::TearDown();
    }
    // The kind must be in the context before the window is built, as the constructor is given
    // nothing. On a second call the new window is built before the assignment destroys the old
    // one, so tests close the old one first.
    frmMaestros &open(int kind)
    {
        ctx().FleetCatalogKind = kind;
        w = std::make_unique<frmMaestros>();
        w->show();
        return *w;
    }
    // Setting the text does not search by itself; Return does. An empty text lists everything.
    void search(const QString &text)
    {
        w->cConsulta->setText(text);
        QTest::keyClick(w->cConsulta, Qt::Key_Return);
    }
    // One string per row with the cells joined by '|', as in "V1|HINO|C-100", so a comparison
    // covers content, column order and row order together.
    QStringList listed() const
    {
        QStringList out;
        for (int i = 0; i < w->lData->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < w->lData->columnCount(); ++c) cells << w->lData->topLevelItem(i)->text(c);
            out << cells.join(u'|');
        }
        return out;
    }
    /// "Agregar" in the list of `kind`: its dialog, active, the focus in the code.
    template <class D>
    D *added(int kind)
    {
        open(kind);
        w->cmdConsulta[0]->click();
        // The cast is unchecked: D has to fit the kind, frmPilotos for 7 and frmVehiculos for 8.
        auto *d = static_cast<D *>(w->dialog());
        if (!d) return nullptr;
        d->activateWindow();
        // Keyboard focus only takes effect in an active window, so the wait comes before setFocus;
        // otherwise Tab tests would fail at random.
        EXPECT_TRUE(tv::test::waitActive(d));
        d->tCodigo->setFocus();
        return d;
    }
    QVariant stored(const char *sql) const { return db.scalar(QString::fromUtf8(sql)); }
    std::unique_ptr<frmMaestros> w;
};
}  // namespace

TEST_F(Fleet, SearchesListAnywhereWithoutRegardToCase)
{
    open(7);
    // Changing needs a row to work on, so the button stays off until a search finds something.
    EXPECT_FALSE(w->cmdConsulta[1]->isEnabled());
    search({});
    EXPECT_EQ(listed(), (QStringList{u"P2|ANDRES Lopez"_qs, u"P1|ZOILA PEREZ"_qs}));  // by name
    EXPECT_TRUE(w->cmdConsulta[1]->isEnabled());
    EXPECT_TRUE(w->cmdConsulta[2]->isEnabled());
    // Matches inside the name, not just at its start, and with the case of each letter differing
    // from "Lop".
    search(QStringLiteral("lOp"));
    EXPECT_EQ(listed(), QStringList{u"P2|ANDRES Lopez"_qs});
    // A search with no hits has to switch the buttons off again after an earlier one switched them
    // on.
    search(QStringLiteral("NADIE"));
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_FALSE(w->cmdConsulta[1]->isEnabled());
    EXPECT_FALSE(w->cmdConsulta[2]->isEnabled());
    QTest::keyClick(w->lData, Qt::Key_Return);  // nothing to change
    EXPECT_EQ(w->dialog(), nullptr);
    EXPECT_TRUE(w->isEnabled());

    w->close();
    open(8);
    EXPECT_EQ(w->lData->headerItem()->text(1), QStringLiteral("MARCA"));
    search({});
    EXPECT_EQ(listed(), (QStringList{u"V1|HINO|C-100"_qs, u"V2|ISUZU|C-200"_qs}));  // by code
    // Found through the plate, in lower case: the search is not limited to code and make.
    search(QStringLiteral("c-2"));
    EXPECT_EQ(listed(), QStringList{u"V2|ISUZU|C-200"_qs});
    // The underscore stands for any single character, so "C_1" finds C-100 but not C-200.
    search(QStringLiteral("C_1"));  // the wildcards of a search
    EXPECT_EQ(listed(), QStringList{u"V1|HINO|C-100"_qs});
}

TEST_F(Fleet, ADriverAddedWithYesKeepsItsCodeAndIsThenRefused)
{
    open(7);
    QTest::keyClick(w->lData, Qt::Key_Insert);  // as "Agregar"
    auto *d = static_cast<frmPilotos *>(w->dialog());
    ASSERT_TRUE(d && d->isVisible());
    EXPECT_TRUE(ctx().NewRecordFlag);
    EXPECT_FALSE(w->isEnabled());
    // With everything empty, only the code is complained about; the name is checked later.
    d->cAceptar->click();
    EXPECT_EQ(Messages::texts(), QStringList{u"INGRESE UN CODIGO VALIDO"_qs});

    Messages::clear();
    d->tCodigo->setText(QStringLiteral("P3"));
    d->tNombre->setText(QStringLiteral("MARIO SOSA"));
    d->tVence->setDate(QDate(2027, 5, 31));
    Messages::answerNext(Answer::Yes);
    d->cAceptar->click();
    EXPECT_EQ(Messages::texts(), QStringList{u"Desea ingresar otro piloto"_qs});
    EXPECT_EQ(stored("SELECT NOMBRE FROM PILOTOS WHERE CODIGO = 'P3'").toString(), QStringLiteral("MARIO SOSA"));
    EXPECT_EQ(db::parseDateTime(stored("SELECT VENCE FROM PILOTOS WHERE CODIGO = 'P3'")).date(), QDate(2027, 5, 31));
    // The driver dialog keeps the code after "Yes" and empties the rest, unlike the vehicle
    // dialog, which empties its code too. Saving again without changing P3 therefore runs into the
    // refusal below.
    EXPECT_EQ(d->tCodigo->text(), QStringLiteral("P3"));
    EXPECT_TRUE(d->tNombre->text().isEmpty());
    EXPECT_TRUE(listed().isEmpty());  // shown by the next search only

    Messages::clear();
    d->tNombre->setText(QStringLiteral("OTRO"));
    d->cAceptar->click();
    EXPECT_EQ(Messages::texts(), QStringList{u"EL CODIGO QUE DESEA INGRESAR YA EXISTE, CORRIJALO PARA CONTINUAR"_qs});
    EXPECT_TRUE(d->isVisible());
    d->cCancelar->click();
    EXPECT_TRUE(w->isEnabled());
    // The two seeded drivers plus P3; the refused second save added nothing.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM PILOTOS").toInt(), 3);
}

// Walks the focus through the driver dialog with real key presses, then tries to save with a name
// that is only a blank, and finally tries to empty the name of a stored driver.
TEST_F(Fleet, TabGoesFromTheCodeToTheNameAndANamelessDriverIsNotStored)
{
    auto *d = added<frmPilotos>(7);
    ASSERT_TRUE(d);
    test::typeText(d->tCodigo, QStringLiteral("P9"));
    test::pressKey(d->tCodigo, Qt::Key_Tab);
    ASSERT_TRUE(d->tNombre->hasFocus());
    // The blank lands in the name; it presses nothing.
    test::typeText(QApplication::focusWidget(), QStringLiteral(" "));
    EXPECT_EQ(d->tNombre->text(), QStringLiteral(" "));
    EXPECT_TRUE(Messages::texts().isEmpty());
    // Tab goes on through the fields in reading order, the buttons last (the
    // date picker takes Tab for its own parts, so the chain is read there).
    for (QWidget *next : {static_cast<QWidget *>(d->tDireccion), static_cast<QWidget *>(d->tTelefonos),
                          static_cast<QWidget *>(d->tLicencia), static_cast<QWidget *>(d->tVence)}) {
        // Each Tab is sent to whatever has the focus now, so one wrong stop shows up at the field
        // where the order breaks.
        test::pressKey(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    QWidget *from = d->tVence;
    for (QWidget *next : {static_cast<QWidget *>(d->cAceptar), static_cast<QWidget *>(d->cCancelar)}) {
        QWidget *after = from->nextInFocusChain();
        // Looks for the next widget that Tab would reach, skipping those that do not take Tab and
        // the parts inside the date picker. The focus chain is a ring, so stopping at the dialog
        // itself keeps the loop from running for ever when nothing fits.
        while (after != d && (!(after->focusPolicy() & Qt::TabFocus) || from->isAncestorOf(after)))
            after = after->nextInFocusChain();
        EXPECT_EQ(after, next) << next->objectName().toStdString();
        from = after;
    }
    EXPECT_TRUE(Messages::texts().isEmpty());
    EXPECT_EQ(stored("SELECT COUNT(*) FROM PILOTOS").toInt(), 2);

    // The name holds the single blank typed above, and that counts as no name.
    d->cAceptar->click();
    EXPECT_EQ(Messages::texts(), QStringList{u"INGRESE UN NOMBRE VALIDO"_qs});
    EXPECT_EQ(Messages::shown().value(0).title, QStringLiteral("ERROR!"));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(stored("SELECT COUNT(*) FROM PILOTOS").toInt(), 2);

    // Nor can a change take a driver's name away.
    d->close();
    search(QStringLiteral("ZOILA"));
    w->cmdConsulta[1]->click();
    auto *e = static_cast<frmPilotos *>(w->dialog());
    ASSERT_TRUE(e);
    Messages::clear();
    // Here the name is emptied for a driver already stored; the refusal must leave ZOILA PEREZ in
    // the table.
    e->tNombre->clear();
    e->cAceptar->click();
    EXPECT_EQ(Messages::texts(), QStringList{u"INGRESE UN NOMBRE VALIDO"_qs});
    EXPECT_EQ(stored("SELECT NOMBRE FROM PILOTOS WHERE CODIGO = 'P1'").toString(), QStringLiteral("ZOILA PEREZ"));
}

TEST_F(Fleet, TabGoesFromTheVehicleCodeToTheMake)
{
    auto *d = added<frmVehiculos>(8);
    ASSERT_TRUE(d);
    test::pressKey(d->tCodigo, Qt::Key_Tab);
    EXPECT_TRUE(d->tMarca->hasFocus());
    // Jumps straight to the last field to check the step from the fields to the buttons; the
    // fields between are not walked here.
    d->tChasis->setFocus();
    test::pressKey(d->tChasis, Qt::Key_Tab);
    EXPECT_TRUE(d->cAceptar->hasFocus());
}

TEST_F(Fleet, AVehicleTakesFourDigitsAndEmptiesAfterYes)
{
    open(8);
    w->cmdConsulta[0]->click();
    auto *d = static_cast<frmVehiculos *>(w->dialog());
    ASSERT_TRUE(d);
    d->activateWindow();
    d->tCodigo->setText(QStringLiteral("V3"));
    d->tModelo->setFocus();
    // The letter, the dash and the blank are dropped, leaving 2, 0, 2, 4, 5; the box is full after
    // four digits, so the 5 is lost and 2024 remains.
    test::typeText(d->tModelo, QStringLiteral("2a0-2 45"));
    EXPECT_EQ(d->tModelo->text(), QStringLiteral("2024"));
    Messages::answerNext(Answer::Yes);
    d->cAceptar->click();
    EXPECT_EQ(stored("SELECT MODELO FROM VEHICULOS WHERE CODIGO = 'V3'").toInt(), 2024);
    // The code is emptied as well, so the next vehicle starts from a blank dialog.
    EXPECT_TRUE(d->tCodigo->text().isEmpty());
    EXPECT_TRUE(d->tModelo->text().isEmpty());

    // No model year is stored as none.
    d->tCodigo->setText(QStringLiteral("V4"));
    // "No" ends the adding: the dialog lets go and the catalogue window is enabled again, as
    // checked below.
    Messages::answerNext(Answer::No);
    d->cAceptar->click();
    EXPECT_TRUE(stored("SELECT MODELO FROM VEHICULOS WHERE CODIGO = 'V4'").isNull());
    // Shows that the row is there, so the null above is a stored null and not the answer for a
    // vehicle that was never saved.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM VEHICULOS WHERE CODIGO = 'V4'").toInt(), 1);
    EXPECT_TRUE(w->isEnabled());

    // A code stored already is refused in the data layer too.
    EXPECT_FALSE(InsertVehicle(db, {QStringLiteral("V4"), {}, std::nullopt, {}, {}, {}}));
}

TEST_F(Fleet, AChangeShowsInTheListAtOnceAndTheCodeStays)
{
    open(8);
    search(QStringLiteral("HINO"));
    // Return acts on the row found, so the test stops unless the search left exactly V1.
    ASSERT_EQ(w->lData->topLevelItemCount(), 1);
    QTest::keyClick(w->lData, Qt::Key_Return);  // as "Modificar"
    auto *d = static_cast<frmVehiculos *>(w->dialog());
    ASSERT_TRUE(d);
    EXPECT_FALSE(ctx().NewRecordFlag);
    // The code identifies the row being changed, so it is shown but cannot be edited.
    EXPECT_FALSE(d->tCodigo->isEnabled());
    EXPECT_EQ(d->tCodigo->text(), QStringLiteral("V1"));
    EXPECT_EQ(d->tModelo->text(), QStringLiteral("1999"));
    d->tMarca->setText(QStringLiteral("HINO 300"));
    d->tPlaca->setText(QStringLiteral("C-101"));
    d->cAceptar->click();
    // No new search is made: a change updates the row in the list, whereas an added entry waits
    // for the next search.
    EXPECT_EQ(listed(), QStringList{u"V1|HINO 300|C-101"_qs});
    EXPECT_EQ(stored("SELECT PLACA FROM VEHICULOS WHERE CODIGO = 'V1'").toString(), QStringLiteral("C-101"));
    // The model year was not touched in the dialog and has to survive the save.
    EXPECT_EQ(stored("SELECT MODELO FROM VEHICULOS WHERE CODIGO = 'V1'").toInt(), 1999);

    // "Eliminar" deletes nothing and opens nothing.
    w->cmdConsulta[2]->click();
    EXPECT_TRUE(!w->dialog() || !w->dialog()->isVisible());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(stored("SELECT COUNT(*) FROM VEHICULOS").toInt(), 2);

    w->close();
    // The driver dialog has its own save, so the immediate update of the list is checked for it
    // separately.
    open(7);
    search(QStringLiteral("ZOILA"));
    w->cmdConsulta[1]->click();
    auto *p = static_cast<frmPilotos *>(w->dialog());
    ASSERT_TRUE(p);
    p->tNombre->setText(QStringLiteral("ZOILA PEREZ DE LEON"));
    p->cAceptar->click();
    EXPECT_EQ(listed(), QStringList{u"P1|ZOILA PEREZ DE LEON"_qs});
}

// A licence expiry that is no date is refused by the save itself: no driver
// is added and a stored one keeps its expiry.
TEST_F(Fleet, ALicenceExpiryThatIsNoDateIsRefusedAndNothingIsStored)
{
    // The seeded driver has no expiry; giving it one makes an overwritten date visible at the end.
    db.exec(QStringLiteral("UPDATE PILOTOS SET VENCE = '2027-05-01' WHERE CODIGO = 'P1'"));
    for (const test::NoDate &d : test::DatesThatAreNoDate()) {
        const Driver added{u"P9"_qs, u"NUEVO"_qs, {}, {}, u"L-9"_qs, d.date};
        // Carries a licence number that P1 does not have, so a partial update would show even if
        // the date itself were left alone.
        const Driver changed{u"P1"_qs, u"ZOILA PEREZ"_qs, {}, {}, u"L-1"_qs, d.date};
        // Adding and changing are separate functions and each has to refuse the date, so both run
        // for every bad date. The lambdas capture by reference and are used only within this pass,
        // while the two drivers exist.
        const std::pair<const char *, std::function<void()>> saves[] = {
            {"added", [&] { InsertDriver(db, added); }},
            {"changed", [&] { UpdateDriver(db, changed); }},
        };
        for (const auto &[what, save] : saves) {
            // Stays empty when the save throws nothing, so a save that goes through fails the
            // comparison below instead of passing unnoticed.
            QString said;
            try {
                save();
            } catch (const db::DbError &e) {
                said = e.message();
            }
            EXPECT_EQ(said, u"LA FECHA NO ES VALIDA"_qs) << d.why << ", " << what;
        }
    }
    EXPECT_EQ(stored("SELECT COUNT(*) FROM PILOTOS WHERE CODIGO = 'P9'").toInt(), 0);
    // Old expiry and still no licence number: the refused update wrote none of its fields.
    EXPECT_EQ(FindDriver(db, u"P1"_qs)->vence, QDate(2027, 5, 1));
    EXPECT_EQ(FindDriver(db, u"P1"_qs)->licencia, QString());
}
