// The supplier window, and through it the master-window behaviour the
// supplier, seller and transaction-type windows share.
#include "catalogs/partners/maestros.h"
#include "catalogs/partners/proveedores.h"
#include "catalogs/partners/vendedores.h"
#include "core/mainmenu.h"
#include "core/windowregistry.h"
#include "search/frmbusquedas.h"
#include "tests/catalogs/partners/masterfixture.h"
#include "tests/support/widgets.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace tv;
using namespace tv::partners;
using tv::core::ctx;

namespace {
// Opening windows, looking codes up and reading rows back come from PartnerTest; only the
// supplier's own fields are added here.
class Suppliers : public test::PartnerTest {
protected:
    // Leaves the code alone, as the caller has already looked it up. The apostrophe in O'Neil
    // would break an SQL text built without quoting, and optExterior is chosen because optLocal is
    // the state after a reset, so a saved E must come from this choice.
    void fill(frmProveedores &w)
    {
        retype(w.mNombre, QStringLiteral("Distribuidora O'Neil"));
        retype(w.mRazon, QStringLiteral("O'Neil y Cia."));
        retype(w.mDireccion, QStringLiteral("6a Av. 1-20 Zona 1"));
        retype(w.mTelefono, QStringLiteral("2222-1111"));
        retype(w.mFax, QStringLiteral("2222-1112"));
        retype(w.mNit, QStringLiteral("123456-7"));
        retype(w.mMail, QStringLiteral("ventas@oneil.com"));
        retype(w.cContacto, QStringLiteral("Ana"));
        w.optExterior->setChecked(true);
    }
};
}  // namespace

TEST_F(Suppliers, NewSupplierIsInsertedThenFoundAndUpdated)
{
    auto &w = open<frmProveedores>();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ABC de Proveedores"));
    // NewRecordFlag tells whether the code on screen is still without a row. It starts true, and a
    // lookup that finds the supplier turns it false.
    EXPECT_TRUE(ctx().NewRecordFlag);
    EXPECT_FALSE(w.btEliminar->isEnabled());
    EXPECT_FALSE(w.ShapeSeguro->isVisible());

    lookUp(w, QStringLiteral("p01"));
    EXPECT_TRUE(ctx().NewRecordFlag);
    EXPECT_TRUE(w.mCodigo->hasFocus());  // Enter keeps the focus in the code box
    fill(w);
    test::click(&w, QStringLiteral("btActualizar"));

    const QVariantMap r = row(QStringLiteral("PROVEEDORES"), QStringLiteral("p01"));
    EXPECT_EQ(r.value("NOMBRE").toString(), QStringLiteral("Distribuidora O'Neil"));
    EXPECT_EQ(r.value("RAZON").toString(), QStringLiteral("O'Neil y Cia."));
    EXPECT_EQ(r.value("DIRECCION").toString(), QStringLiteral("6a Av. 1-20 Zona 1"));
    EXPECT_EQ(r.value("TELEFONO").toString(), QStringLiteral("2222-1111"));
    EXPECT_EQ(r.value("FAX").toString(), QStringLiteral("2222-1112"));
    EXPECT_EQ(r.value("NIT").toString(), QStringLiteral("123456-7"));
    EXPECT_EQ(r.value("MAIL").toString(), QStringLiteral("ventas@oneil.com"));
    EXPECT_EQ(r.value("CONTACTO").toString(), QStringLiteral("Ana"));
    EXPECT_EQ(r.value("TIPO").toString(), QStringLiteral("E"));
    // After the save: fields reset, code kept, focus in the code box.
    EXPECT_EQ(w.mCodigo->text(), QStringLiteral("p01"));
    // The code stays but the record's fields do not, so the lookup that follows has to bring every
    // value back from the table.
    EXPECT_TRUE(w.mNombre->text().isEmpty());
    EXPECT_TRUE(w.optLocal->isChecked());
    EXPECT_TRUE(w.mCodigo->hasFocus());

    // Leaving the code box looks the code up.
    w.mCodigo->setFocus();
    // Moving the focus is enough to load the record; no Enter is sent here.
    w.mNombre->setFocus();
    EXPECT_EQ(w.mNombre->text(), QStringLiteral("Distribuidora O'Neil"));
    EXPECT_TRUE(w.optExterior->isChecked());
    EXPECT_FALSE(ctx().NewRecordFlag);
    EXPECT_TRUE(w.btEliminar->isEnabled());

    // Only the name and the type change. The contact is not retyped, so finding Ana again
    // afterwards shows that the update wrote back what the lookup had loaded, and a count of 1
    // shows that no second row was inserted.
    retype(w.mNombre, QStringLiteral("Distribuidora Central"));
    w.optLocal->setChecked(true);
    test::click(&w, QStringLiteral("btActualizar"));
    EXPECT_EQ(count(QStringLiteral("PROVEEDORES")), 1);
    const QVariantMap u = row(QStringLiteral("PROVEEDORES"), QStringLiteral("p01"));
    EXPECT_EQ(u.value("NOMBRE").toString(), QStringLiteral("Distribuidora Central"));
    EXPECT_EQ(u.value("TIPO").toString(), QStringLiteral("L"));
    EXPECT_EQ(u.value("CONTACTO").toString(), QStringLiteral("Ana"));

    // An unknown code resets the fields and disables "Eliminar".
    lookUp(w, QStringLiteral("p01"));
    // p01 is loaded first so that there are filled fields and an enabled button for the unknown
    // code to reset.
    lookUp(w, QStringLiteral("zz"));
    EXPECT_TRUE(ctx().NewRecordFlag);
    EXPECT_FALSE(w.btEliminar->isEnabled());
    EXPECT_TRUE(w.mNombre->text().isEmpty());
    EXPECT_TRUE(ui::Messages::texts().isEmpty());
}

TEST_F(Suppliers, NullTypeAndContactReadAsLocalAndEmpty)
{
    db.exec(QStringLiteral("INSERT INTO PROVEEDORES (CODIGO, NOMBRE, TIPO, CONTACTO) VALUES ('p02', 'Sin tipo', NULL, "
                           "NULL)"));
    auto &w = open<frmProveedores>();
    // Set to the opposite beforehand, so the lookup has to choose optLocal itself for a NULL type
    // instead of leaving the default in place.
    w.optExterior->setChecked(true);
    lookUp(w, QStringLiteral("p02"));
    EXPECT_TRUE(w.optLocal->isChecked());
    EXPECT_TRUE(w.cContacto->text().isEmpty());
    test::click(&w, QStringLiteral("btActualizar"));
    const QVariantMap r = row(QStringLiteral("PROVEEDORES"), QStringLiteral("p02"));
    EXPECT_EQ(r.value("TIPO").toString(), QStringLiteral("L"));
    EXPECT_EQ(r.value("CONTACTO").toString(), QString());
    // A NULL also reads as an empty string, so the line above cannot tell the two apart. This one
    // shows that saving turned the NULL contact into a stored empty text.
    EXPECT_FALSE(r.value("CONTACTO").isNull());

    // Any other stored letter counts as a supplier from abroad.
    db.exec(QStringLiteral("INSERT INTO PROVEEDORES (CODIGO, NOMBRE, TIPO) VALUES ('p08', 'Otro', 'x')"));
    lookUp(w, QStringLiteral("p08"));
    EXPECT_TRUE(w.optExterior->isChecked());
}

// Blanks alone count as empty for both the code and the name, and the focus goes to the box that
// stopped the save.
TEST_F(Suppliers, BlankCodeOrNameWritesNothing)
{
    auto &w = open<frmProveedores>();
    lookUp(w, QStringLiteral("   "));
    retype(w.mNombre, QStringLiteral("Nombre"));
    test::click(&w, QStringLiteral("btActualizar"));
    EXPECT_TRUE(w.mCodigo->hasFocus());

    // Now the code is good and the name is the blank one, so the focus must land in mNombre
    // instead.
    lookUp(w, QStringLiteral("p03"));
    retype(w.mNombre, QStringLiteral("   "));
    retype(w.mRazon, QStringLiteral("Razon"));
    test::click(&w, QStringLiteral("btActualizar"));
    EXPECT_TRUE(w.mNombre->hasFocus());
    EXPECT_EQ(w.mRazon->text(), QStringLiteral("Razon"));  // a refused save keeps the fields
    // Covers both refused saves at once, as nothing has been stored before this point.
    EXPECT_EQ(count(QStringLiteral("PROVEEDORES")), 0);

    // Trimming serves only to decide whether the name is empty; the blanks around and inside it
    // are stored as typed.
    retype(w.mNombre, QStringLiteral(" con  blancos "));
    test::click(&w, QStringLiteral("btActualizar"));
    EXPECT_EQ(row(QStringLiteral("PROVEEDORES"), QStringLiteral("p03")).value("NOMBRE").toString(),
              QStringLiteral(" con  blancos "));
}

// btEliminar only opens the panel; the row is deleted by SiSeguro. NoSeguro empties the fields
// too, yet the code still counts as an existing record.
TEST_F(Suppliers, ConfirmationPanelNoKeepsTheRowAndSiDeletesIt)
{
    db.exec(QStringLiteral("INSERT INTO PROVEEDORES (CODIGO, NOMBRE, TIPO) VALUES ('p04', 'Proveedor', 'E')"));
    auto &w = open<frmProveedores>();
    lookUp(w, QStringLiteral("p04"));
    test::click(&w, QStringLiteral("btEliminar"));
    EXPECT_TRUE(w.ShapeSeguro->isVisible());
    EXPECT_EQ(w.LabelSeguro->text(), QStringLiteral("ELIMINAR  REGISTRO?"));

    test::click(&w, QStringLiteral("NoSeguro"));
    EXPECT_FALSE(w.ShapeSeguro->isVisible());
    EXPECT_TRUE(w.mNombre->text().isEmpty());
    EXPECT_TRUE(w.optLocal->isChecked());
    EXPECT_EQ(w.mCodigo->text(), QStringLiteral("p04"));
    EXPECT_TRUE(w.btEliminar->isEnabled());
    EXPECT_FALSE(ctx().NewRecordFlag);
    EXPECT_EQ(count(QStringLiteral("PROVEEDORES")), 1);

    // Any user deletes a supplier, even one that articles still name.
    test::click(&w, QStringLiteral("btEliminar"));
    // The delete works from the code kept on screen: the fields were cleared by NoSeguro and no
    // new lookup was made.
    test::click(&w, QStringLiteral("SiSeguro"));
    EXPECT_FALSE(w.ShapeSeguro->isVisible());
    EXPECT_EQ(count(QStringLiteral("PROVEEDORES")), 0);
    EXPECT_TRUE(ui::Messages::texts().isEmpty());

    // "Continuar" clears the fields and disables "Eliminar".
    lookUp(w, QStringLiteral("p04"));
    // p04 no longer exists, so the lookup filled nothing and the name is typed to give btContinuar
    // something to clear.
    retype(w.mNombre, QStringLiteral("Otro"));
    test::click(&w, QStringLiteral("btContinuar"));
    EXPECT_TRUE(w.mNombre->text().isEmpty());
    EXPECT_FALSE(w.btEliminar->isEnabled());
    EXPECT_TRUE(w.mCodigo->hasFocus());
}

// The lookup found the row, so NewRecordFlag is false and the save starts as a change to an
// existing record. When that record is gone the typed data must still end up in the table.
TEST_F(Suppliers, SavingAfterTheRowWasDeletedStoresItAgain)
{
    db.exec(QStringLiteral("INSERT INTO PROVEEDORES (CODIGO, NOMBRE, TIPO) VALUES ('p05', 'Proveedor', 'L')"));
    auto &w = open<frmProveedores>();
    lookUp(w, QStringLiteral("p05"));
    EXPECT_FALSE(ctx().NewRecordFlag);
    retype(w.mNombre, QStringLiteral("Proveedor corregido"));
    // Another workstation deletes it while it is on screen.
    db.exec(QStringLiteral("DELETE FROM PROVEEDORES"));
    test::click(&w, QStringLiteral("btActualizar"));
    EXPECT_EQ(row(QStringLiteral("PROVEEDORES"), QStringLiteral("p05")).value("NOMBRE").toString(),
              QStringLiteral("Proveedor corregido"));
}

// The opposite case: the lookup found nothing, so the save is an insert, and by then the code is
// taken. It must fail with one message instead of overwriting the other row.
TEST_F(Suppliers, ACodeAddedMeanwhileElsewhereIsRefusedInSpanishAndNothingIsLost)
{
    auto &w = open<frmProveedores>();
    lookUp(w, QStringLiteral("p06"));
    EXPECT_TRUE(ctx().NewRecordFlag);
    retype(w.mNombre, QStringLiteral("Segundo"));
    db.exec(QStringLiteral("INSERT INTO PROVEEDORES (CODIGO, NOMBRE) VALUES ('p06', 'Primero')"));
    test::click(&w, QStringLiteral("btActualizar"));
    EXPECT_EQ(ui::Messages::texts(), QStringList{"EL CODIGO QUE DESEA INGRESAR YA EXISTE, POR FAVOR VERIFICAR"});
    // The row added in between keeps its own name, so the refused save did not turn into an
    // update.
    EXPECT_EQ(row(QStringLiteral("PROVEEDORES"), QStringLiteral("p06")).value("NOMBRE").toString(),
              QStringLiteral("Primero"));
    EXPECT_EQ(w.mNombre->text(), QStringLiteral("Segundo"));  // the typed data stays on screen
}

// F1, a double click in the code box or the "..." button; the criterion typed,
// Enter, Enter on the row: the picked record loads as on Enter in the code
// box, so "Actualizar" then updates it.
TEST_F(Suppliers, APickFromTheSearchLoadsTheSupplierOrSellerAsEnterDoes)
{
    // Both records have the same name, so one criterion and one expected text serve suppliers and
    // sellers alike.
    db.exec(QStringLiteral("INSERT INTO PROVEEDORES (CODIGO, NOMBRE, TIPO) VALUES ('p07', 'Buscado', 'E')"));
    db.exec(QStringLiteral("INSERT INTO VENDEDORES (CODIGO, NOMBRE) VALUES ('v07', 'Buscado')"));
    enum class Ask { F1, DoubleClick, Button };
    struct Case {
        const char *why;
        bool seller;
        Ask ask;
    } cases[] = {
        {"supplier by F1", false, Ask::F1},
        {"supplier by a double click", false, Ask::DoubleClick},
        {"seller by the search button", true, Ask::Button},
        {"seller by F1", true, Ask::F1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The two windows are different classes, and the conditional operator needs one common
        // type, hence the casts to the base class. The name box is then found by its object name
        // instead of through a member.
        core::MasterWindow &w = c.seller ? static_cast<core::MasterWindow &>(open<frmVendedores>())
                                         : static_cast<core::MasterWindow &>(open<frmProveedores>());
        auto *name = w.findChild<QLineEdit *>(QStringLiteral("mNombre"));
        EXPECT_TRUE(search::MissingTargets(&w).isEmpty());
        w.mCodigo->setFocus();
        if (c.ask == Ask::F1) test::pressKey(w.mCodigo, Qt::Key_F1);
        else if (c.ask == Ask::DoubleClick) QTest::mouseDClick(w.mCodigo, Qt::LeftButton);
        else test::click(&w, QStringLiteral("btBuscar"));
        // The search dialog is one shared instance, so this value is how it knows whether to look
        // among suppliers or sellers.
        EXPECT_EQ(ctx().SearchKind, c.seller ? frmVendedores::SearchKind : frmProveedores::SearchKind);
        // Unlike the notes dialog, the search locks the window that opened it until a row is
        // picked or the dialog is closed.
        EXPECT_FALSE(w.isEnabled());
        search::frmBusquedas *dialog = search::frmBusquedas::instance();
        ASSERT_TRUE(dialog->isVisible());
        test::typeText(dialog->cConsulta, QStringLiteral("Busc"));
        // The first Enter runs the query for names with Busc, and the second, sent to the grid,
        // picks the row.
        test::pressKey(dialog->cConsulta, Qt::Key_Return);
        test::pressKey(dialog->dgConsulta, Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(w.mCodigo->text(), c.seller ? QStringLiteral("v07") : QStringLiteral("p07"));
        // The code is in its box as soon as the dialog closes, but the record may load a little
        // later, so the name is waited for before it is compared.
        EXPECT_TRUE(tv::test::waitFor([&] { return !name->text().isEmpty(); }));
        EXPECT_EQ(name->text(), QStringLiteral("Buscado"));
        EXPECT_TRUE(w.mCodigo->hasFocus());
        EXPECT_FALSE(ctx().NewRecordFlag);
        EXPECT_TRUE(w.btEliminar->isEnabled());

        retype(name, QStringLiteral("Cambiado"));
        test::click(&w, QStringLiteral("btActualizar"));
        EXPECT_TRUE(ui::Messages::texts().isEmpty());
        const QString table = c.seller ? QStringLiteral("VENDEDORES") : QStringLiteral("PROVEEDORES");
        EXPECT_EQ(row(table, w.mCodigo->text()).value("NOMBRE").toString(), QStringLiteral("Cambiado"));
        // Still one row: the pick cleared NewRecordFlag, so the save changed the record instead of
        // inserting another.
        EXPECT_EQ(count(table), 1);
        // Puts the name back for the next case, since Busc would not find Cambiado. Without a
        // WHERE this is still exact, as the table has one row.
        db.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET NOMBRE = 'Buscado'"));
        // Lets go of this window so that the next case starts with a new one; w and name must not
        // be used after this.
        window.reset();
    }
}

TEST_F(Suppliers, TabFromTheCodeBoxReachesTheNameAndNeverTheSearchButton)
{
    auto &w = open<frmProveedores>();
    w.mCodigo->setFocus();
    // No supplier p08 is stored in this test, so the lookup made on leaving the box loads nothing
    // and the name box is empty when typing starts.
    test::typeText(w.mCodigo, QStringLiteral("p08"));
    test::pressKey(w.mCodigo, Qt::Key_Tab);
    EXPECT_TRUE(w.mNombre->hasFocus());
    // The leading blank is the point: on a focused button the space bar is a click, which would
    // open the search. In the name box it is just text.
    test::typeText(w.mNombre, QStringLiteral(" A"));
    EXPECT_EQ(w.mNombre->text(), QStringLiteral(" A"));
    EXPECT_FALSE(search::frmBusquedas::instance()->isVisible());
    // An open search would have disabled the window, so this confirms from the other side that
    // none was started.
    EXPECT_TRUE(w.isEnabled());
}

// Goes from menu entry to registered window and back, once for each entry. The menu has to hide
// while the window is open and return when it closes, or the next entry would start from the wrong
// state.
TEST_F(Suppliers, MenuEntriesOpenTheWindowsAndHandOverTheCatalogueKind)
{
    // Has to run before any entry, because the windows are found by their registered names below.
    RegisterMasterWindows();
    ctx().SessionUserCode = QStringLiteral("zumbek");  // every entry granted
    core::frmMenu &menu = core::MainMenuWindow();
    menu.show();
    const struct {
        const char *entry, *window;
    } entries[] = {{"mnMaestros(3)", "frmProveedores"},
                   {"mnMaestros(4)", "frmTransacciones"},
                   {"mnMaestros(6)", "frmVendedores"},
                   {"mnCatalogos(5)", "frmCatalogos"}};
    for (const auto &e : entries) {
        menu.runEntry(QString::fromLatin1(e.entry));
        ui::Form *w = core::RegisteredWindow(QString::fromLatin1(e.window));
        // Fatal, unlike the checks after it, because the pointer is used on the next line.
        ASSERT_NE(w, nullptr) << e.window;
        EXPECT_TRUE(w->isVisible()) << e.entry;
        EXPECT_FALSE(menu.isVisible()) << e.entry;
        EXPECT_TRUE(search::MissingTargets(w).isEmpty()) << e.window;
        w->close();
        EXPECT_TRUE(menu.isVisible()) << e.entry;
    }
    // The number is the index of mnCatalogos(5), the last entry run, and it is still set after the
    // window has closed.
    EXPECT_EQ(ctx().CatalogReportKind, 5);
}
