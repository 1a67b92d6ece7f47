#include "catalogs/partners/proveedores.h"

#include "core/workcontext.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace tv::partners {

namespace {
const QString kCodigo = QStringLiteral(":codigo");

void bindColumns(db::Query &q, const Supplier &s)
{
    q.bindCode(kCodigo, s.codigo)
        .bind(QStringLiteral(":nombre"), s.nombre)
        .bind(QStringLiteral(":razon"), s.razon)
        .bind(QStringLiteral(":direccion"), s.direccion)
        .bind(QStringLiteral(":telefono"), s.telefono)
        .bind(QStringLiteral(":fax"), s.fax)
        .bind(QStringLiteral(":nit"), s.nit)
        .bind(QStringLiteral(":mail"), s.mail)
        .bind(QStringLiteral(":contacto"), s.contacto)
        .bind(QStringLiteral(":tipo"), s.tipo);
}
} // namespace

std::optional<Supplier> FindSupplier(const db::Database &db, const QString &code)
{
    db::Query q(db, QStringLiteral("SELECT * FROM PROVEEDORES WHERE CODIGO = :codigo"));
    q.bindCode(kCodigo, code).exec();
    if (!q.next()) return std::nullopt;
    Supplier s;
    s.codigo = q.text(QStringLiteral("CODIGO"));
    s.nombre = q.text(QStringLiteral("NOMBRE"));
    s.razon = q.text(QStringLiteral("RAZON"));
    s.direccion = q.text(QStringLiteral("DIRECCION"));
    s.telefono = q.text(QStringLiteral("TELEFONO"));
    s.fax = q.text(QStringLiteral("FAX"));
    s.nit = q.text(QStringLiteral("NIT"));
    s.mail = q.text(QStringLiteral("MAIL"));
    s.contacto = q.text(QStringLiteral("CONTACTO"));
    const QString tipo = q.text(QStringLiteral("TIPO"));
    s.tipo = q.isNull(QStringLiteral("TIPO")) || tipo == QStringLiteral("L") ? QStringLiteral("L") : tipo;
    return s;
}

void SaveSupplier(const db::Database &db, const Supplier &s, bool isNew)
{
    UpdateOrInsert(db, isNew,
                   QStringLiteral("UPDATE PROVEEDORES SET NOMBRE = :nombre, RAZON = :razon, DIRECCION = :direccion, "
                                  "TELEFONO = :telefono, FAX = :fax, NIT = :nit, MAIL = :mail, TIPO = :tipo, "
                                  "CONTACTO = :contacto WHERE CODIGO = :codigo"),
                   QStringLiteral("INSERT INTO PROVEEDORES(CODIGO,NOMBRE,RAZON,DIRECCION,TELEFONO,FAX,NIT,MAIL,"
                                  "CONTACTO,TIPO) VALUES(:codigo,:nombre,:razon,:direccion,:telefono,:fax,:nit,:mail,"
                                  ":contacto,:tipo)"),
                   [&](db::Query &q) { bindColumns(q, s); });
}

void DeleteSupplier(const db::Database &db, const QString &code)
{
    db::Query q(db, QStringLiteral("DELETE FROM PROVEEDORES WHERE CODIGO = :codigo"));
    q.bindCode(kCodigo, code).exec();
}

frmProveedores::frmProveedores()
    : MasterWindow({.name = QStringLiteral("frmProveedores"),
                    .caption = QStringLiteral("ABC de Proveedores"),
                    .title = QStringLiteral("Proveedores"),
                    .searchKind = SearchKind})
{
    mNombre = newTextBox(QStringLiteral("mNombre"), 50);
    mRazon = newTextBox(QStringLiteral("mRazon"), 50);
    mDireccion = newTextBox(QStringLiteral("mDireccion"), 50);
    mTelefono = newTextBox(QStringLiteral("mTelefono"), 20);
    mFax = newTextBox(QStringLiteral("mFax"), 20);
    mNit = newTextBox(QStringLiteral("mNit"), 20);
    mMail = newTextBox(QStringLiteral("mMail"), 50);
    cContacto = newTextBox(QStringLiteral("cContacto"), 50);
    addField(QStringLiteral("lblNombre"), QStringLiteral("Nombre:"), mNombre);
    addField(QStringLiteral("lblRazon"), QStringLiteral("Razón Social:"), mRazon);
    addField(QStringLiteral("lblDireccion"), QStringLiteral("Dirección:"), mDireccion);
    addField(QStringLiteral("lblTelefono"), QStringLiteral("Teléfono:"), mTelefono);
    addField(QStringLiteral("lblFax"), QStringLiteral("Fax:"), mFax);
    addField(QStringLiteral("lblNit"), QStringLiteral("Nit:"), mNit);
    addField(QStringLiteral("lblMail"), QStringLiteral("E-Mail:"), mMail);
    addField(QStringLiteral("lblContacto"), QStringLiteral("Contacto:"), cContacto);

    auto *tipo = new QGroupBox(QStringLiteral("Tipo Proveedor:"), this);
    tipo->setObjectName(QStringLiteral("fraTipo"));
    optLocal = new QRadioButton(QStringLiteral("Local"), tipo);
    optLocal->setObjectName(QStringLiteral("optLocal"));
    optExterior = new QRadioButton(QStringLiteral("Del Exterior"), tipo);
    optExterior->setObjectName(QStringLiteral("optExterior"));
    auto *row = new QHBoxLayout(tipo);
    row->addWidget(optLocal);
    row->addWidget(optExterior);
    fieldsLayout()->addWidget(tipo, fieldsLayout()->rowCount(), 0, 1, 2);
    optLocal->setChecked(true);
    resize(520, 480);
}

bool frmProveedores::loadRecord(const QString &code)
{
    const auto s = FindSupplier(core::mainDb(), code);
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
    if (mNombre->text().trimmed().isEmpty()) {
        mNombre->setFocus();
        return false;
    }
    Supplier s;
    s.codigo = code;
    s.nombre = mNombre->text();
    s.razon = mRazon->text();
    s.direccion = mDireccion->text();
    s.telefono = mTelefono->text();
    s.fax = mFax->text();
    s.nit = mNit->text();
    s.mail = mMail->text();
    s.contacto = cContacto->text();
    s.tipo = optLocal->isChecked() ? QStringLiteral("L") : QStringLiteral("E");
    SaveSupplier(core::mainDb(), s, isNew);
    return true;
}

void frmProveedores::deleteRecord(const QString &code) { DeleteSupplier(core::mainDb(), code); }

void frmProveedores::resetFields()
{
    for (QLineEdit *box : {mNombre, mRazon, mDireccion, mTelefono, mFax, mNit, mMail, cContacto}) box->clear();
    optLocal->setChecked(true);
}

} // namespace tv::partners
