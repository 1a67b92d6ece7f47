// The text boxes of the catalogue windows: none takes more characters than
// the column it is saved to holds, and none keeps a control character that
// was pasted or typed into it.
#include "catalogs/articles/depa.h"
#include "catalogs/articles/frmarticulos.h"
#include "catalogs/partners/clientes_window.h"
#include "catalogs/partners/proveedores.h"
#include "catalogs/partners/transacciones.h"
#include "catalogs/partners/vendedores.h"
#include "core/usuarios.h"
#include "platform/text/controlchars.h"
#include "tests/catalogs/articles/fixture.h"

using namespace tv;
using namespace tv::test;

namespace {

// Inserts an overlong text with control characters into the boxes of each catalogue window and
// checks what they keep. A window is passed with its table and a list of box and column pairs, and
// one shared routine does the rest. The limit comes from the database column itself, so a change
// of column length moves the expectation with it.
struct Box {
    // The box is given by its widget object name and the column by its name in the table passed to
    // check().
    const char *box, *column;
};

class TextBoxes : public ArticleTest {
protected:
    // Inserts, as a paste does, a text with control characters longer than
    // the column into the box, and checks what the box keeps.
    void check(ui::Form *window, const char *table, std::initializer_list<Box> boxes)
    {
        window->show();
        for (const Box &b : boxes) {
            SCOPED_TRACE(std::string(window->objectName().toStdString()) + "." + b.box);
            const int length = db.textLength(QString::fromLatin1(table), QString::fromLatin1(b.column));
            // A length of zero or less would give no usable limit. The ASSERT ends check(), so the
            // window's remaining boxes go untested after such a failure.
            ASSERT_GT(length, 0) << table << "." << b.column;
            // The text is four characters longer than the column. With both controls taken out it
            // is still two over, so the length limit is put to the test either way: a column of 10
            // gets 14 characters, or 12 once stripped.
            const QString pasted = QStringLiteral("A") + QChar(0) + QStringLiteral("B\u001b") + QString(length, u'x');
            QString kept;
            // findChild gives null when the name belongs to another widget type, so single-line
            // boxes are tried first and multi-line ones next.
            if (auto *line = window->findChild<QLineEdit *>(QString::fromLatin1(b.box))) {
                line->clear();
                line->insert(pasted);
                kept = line->text();
            } else if (auto *text = window->findChild<QPlainTextEdit *>(QString::fromLatin1(b.box))) {
                text->clear();
                // QPlainTextEdit has no maximum length property of its own, so the limit on these
                // boxes has to come from the program's code.
                text->insertPlainText(pasted);
                kept = text->toPlainText();
            } else {
                // A missing or renamed box is recorded as a failure, and the loop goes on to the
                // next one.
                ADD_FAILURE() << "no box";
                continue;
            }
            EXPECT_LE(kept.size(), length);
            // Requiring the leading A rules out a box that passes by refusing the whole text: an
            // empty box would meet the length check.
            EXPECT_TRUE(kept.startsWith(u'A') && !text::hasStrayControls(kept)) << kept.left(10).toStdString();
        }
        window->close();
    }
};

}  // namespace

TEST_F(TextBoxes, TakeNoMoreThanTheirColumnAndNoControlCharacters)
{
    partners::frmClientes clients;
    check(&clients, "CLIENTES",
          {{"mCodigo", "CODIGO"},
           {"mNombre", "NOMBRE"},
           {"mRazon", "RAZON"},
           {"mDireccion", "DIRECCION"},
           {"mTelefono", "TELEFONO"},
           {"mFax", "FAX"},
           {"mNit", "NIT"},
           {"mMail", "MAIL"},
           {"Giro", "GIRO"},
           {"mVendedor", "VENDEDOR"},
           {"cPagos", "PAGOS"},
           {"cFinanciero", "FINANCIERO"},
           {"cGeneral", "GENERAL"}});
    partners::frmProveedores suppliers;
    check(&suppliers, "PROVEEDORES",
          {{"mCodigo", "CODIGO"},
           {"mNombre", "NOMBRE"},
           {"mRazon", "RAZON"},
           {"mDireccion", "DIRECCION"},
           {"mTelefono", "TELEFONO"},
           {"mFax", "FAX"},
           {"mNit", "NIT"},
           {"mMail", "MAIL"},
           {"cContacto", "CONTACTO"}});
    partners::frmVendedores sellers;
    check(&sellers, "VENDEDORES",
          {{"mCodigo", "CODIGO"},
           {"mNombre", "NOMBRE"},
           {"mDireccion", "DIRECCION"},
           {"mTelefono", "TELEFONO"},
           {"mCelular", "CELULAR"},
           {"mBeeper", "BEEPER"},
           {"mMail", "MAIL"}});
    partners::frmTransacciones types;
    check(&types, "TRANSACCIONES", {{"mCodigo", "CODIGO"}, {"mNombre", "NOMBRE"}, {"mIniciales", "INICIALES"}});
    articles::frmDepa departments;
    check(&departments, "DEPARTAMENTOS", {{"mCodigo", "CODIGO"}, {"mDesc", "NOMBRE"}});
    core::frmUsuarios users;
    check(&users, "USUARIOS", {{"mCodigo", "CODIGO"}, {"mNombre", "NOMBRE"}});
    // Both article windows are checked against ARTICULOS, so shared columns such as CODIGO and
    // PARTE must hold the same limit in each.
    articles::frmArticulos newer;
    check(&newer, "ARTICULOS",
          {{"mCodigo", "CODIGO"},
           {"mDescripcion", "DESCRIPCION"},
           {"mDepartamento", "DEPARTAMENTO"},
           {"mProveedor", "PROVEEDOR"},
           {"mMedida", "MEDIDA"},
           {"mParte", "PARTE"},
           {"cDescProv", "DESCRIPCION_PROVEEDOR"}});
    auto *older = new articles::fMaeInvArticulos;  // the fixture deletes masters
    check(older, "ARTICULOS",
          {{"tCodigo", "CODIGO"},
           {"tDescripcion", "DESCRIPCION"},
           {"tDescripcionLarga", "DESCRIPCION_LARGA"},
           {"tDepartamento", "DEPARTAMENTO"},
           {"tMedida", "MEDIDA"},
           {"tEnvase", "ENVASE"},
           {"tProveedor", "PROVEEDOR"},
           {"tDescripcionProveedor", "DESCRIPCION_PROVEEDOR"},
           {"tNumeroParte", "PARTE"},
           {"tArancel", "ARANCEL"}});
}
