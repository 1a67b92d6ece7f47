/*
 * Maps the rows of PROVEEDORES to Supplier values and connects them to the supplier window. One
 * column list drives both reading and writing, so the two cannot drift apart. The window overrides
 * the hooks of MasterWindow: loading copies a found row into the boxes, storing builds a Supplier
 * from them and saves it, and resetting returns to an empty local supplier.
 */
#include "catalogs/partners/proveedores.h"

#include "core/workcontext.h"
#include "platform/db/rows.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace tv::partners {

namespace {
const QString kTable = QStringLiteral("PROVEEDORES");
// Pairs each column with its field; CODIGO is missing because the code is passed separately. A new
// stored field needs an entry here, besides its box and its lines in loadRecord() and
// storeRecord().
const std::initializer_list<db::RowColumn<Supplier>> kColumns = {
    {"NOMBRE", &Supplier::nombre},     {"RAZON", &Supplier::razon},       {"DIRECCION", &Supplier::direccion},
    {"TELEFONO", &Supplier::telefono}, {"FAX", &Supplier::fax},           {"NIT", &Supplier::nit},
    {"MAIL", &Supplier::mail},         {"CONTACTO", &Supplier::contacto}, {"TIPO", &Supplier::tipo},
};
}  // namespace

std::optional<Supplier> FindSupplier(const db::Database &db, const QString &code)
{
    return db::FindRow<Supplier>(db, kTable, code, kColumns, [](const db::Query &q, Supplier &s) {
        // "L" or Null is a local supplier; anything else one from abroad.
        const bool local = q.isNull(QStringLiteral("TIPO")) || s.tipo == QStringLiteral("L");
        // The rest of the program thus meets just "L" or "E". A stored "X" reads as "E", selects
        // "Del Exterior", and is written back as "E" at the next save.
        s.tipo = local ? QStringLiteral("L") : QStringLiteral("E");
    });
}

void SaveSupplier(const db::Database &db, const QString &code, const Supplier &s, bool isNew)
{
    db::SaveRow(db, kTable, code, s, kColumns, isNew);
}

void DeleteSupplier(const db::Database &db, const QString &code) { db::DeleteRow(db, kTable, code); }

frmProveedores::frmProveedores()
    : MasterWindow({.name = QStringLiteral("frmProveedores"),
                    .caption = QStringLiteral("ABC de Proveedores"),
                    .title = QStringLiteral("Proveedores"),
                    .searchKind = SearchKind})
{
    mNombre = addTextField(QStringLiteral("mNombre"), QStringLiteral("Nombre:"), 50);
    mRazon = addTextField(QStringLiteral("mRazon"), QStringLiteral("Razón Social:"), 50);
    mDireccion = addTextField(QStringLiteral("mDireccion"), QStringLiteral("Dirección:"), 50);
    mTelefono = addTextField(QStringLiteral("mTelefono"), QStringLiteral("Teléfono:"), 20);
    mFax = addTextField(QStringLiteral("mFax"), QStringLiteral("Fax:"), 20);
    mNit = addTextField(QStringLiteral("mNit"), QStringLiteral("Nit:"), 20);
    mMail = addTextField(QStringLiteral("mMail"), QStringLiteral("E-Mail:"), 50);
    cContacto = addTextField(QStringLiteral("cContacto"), QStringLiteral("Contacto:"), 50);

    auto *tipo = new QGroupBox(QStringLiteral("Tipo Proveedor:"), this);
    tipo->setObjectName(QStringLiteral("fraTipo"));
    optLocal = new QRadioButton(QStringLiteral("Local"), tipo);
    optLocal->setObjectName(QStringLiteral("optLocal"));
    optExterior = new QRadioButton(QStringLiteral("Del Exterior"), tipo);
    optExterior->setObjectName(QStringLiteral("optExterior"));
    auto *row = new QHBoxLayout(tipo);
    row->addWidget(optLocal);
    row->addWidget(optExterior);
    // rowCount() is the first free grid row, so the group lands below the text fields, across both
    // the label and the box column.
    fieldsLayout()->addWidget(tipo, fieldsLayout()->rowCount(), 0, 1, 2);
    // Agrees with the default of Supplier::tipo and with resetFields(); the three should change
    // together.
    optLocal->setChecked(true);
    resize(520, 480);
}

bool frmProveedores::loadRecord(const QString &code)
{
    const auto s = FindSupplier(core::mainDb(), code);
    // Returns before any box is touched, so a code that is not found leaves the fields as they
    // were.
    if (!s) return false;
    mNombre->setText(s->nombre);
    mRazon->setText(s->razon);
    mDireccion->setText(s->direccion);
    mTelefono->setText(s->telefono);
    mFax->setText(s->fax);
    mNit->setText(s->nit);
    mMail->setText(s->mail);
    cContacto->setText(s->contacto);
    (s->tipo == QStringLiteral("L") ? optLocal : optExterior)->setChecked(true);
    return true;
}

bool frmProveedores::storeRecord(const QString &code, bool isNew)
{
    // Trimming serves this test only: a name of blanks is refused and gets the focus, while " ABC"
    // is saved with its leading blank. Returning false means that nothing was written.
    if (mNombre->text().trimmed().isEmpty()) {
        mNombre->setFocus();
        return false;
    }
    Supplier s;
    s.nombre = mNombre->text();
    s.razon = mRazon->text();
    s.direccion = mDireccion->text();
    s.telefono = mTelefono->text();
    s.fax = mFax->text();
    s.nit = mNit->text();
    s.mail = mMail->text();
    s.contacto = cContacto->text();
    s.tipo = optLocal->isChecked() ? QStringLiteral("L") : QStringLiteral("E");
    SaveSupplier(core::mainDb(), code, s, isNew);
    return true;
}

void frmProveedores::deleteRecord(const QString &code) { DeleteSupplier(core::mainDb(), code); }

void frmProveedores::resetFields()
{
    for (QLineEdit *box : {mNombre, mRazon, mDireccion, mTelefono, mFax, mNit, mMail, cContacto}) box->clear();
    // The two buttons share a parent and are exclusive, so checking this one clears the other.
    optLocal->setChecked(true);
}

}  // namespace tv::partners
