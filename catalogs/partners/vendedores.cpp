#include "catalogs/partners/vendedores.h"

#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"

#include <QEvent>
#include <QLineEdit>

namespace tv::partners {

namespace {
const QString kCodigo = QStringLiteral(":codigo");
const QString kAmountFormat = QStringLiteral("##,##0.00");

void bindColumns(db::Query &q, const Seller &s)
{
    q.bindCode(kCodigo, s.codigo)
        .bind(QStringLiteral(":nombre"), s.nombre)
        .bind(QStringLiteral(":direccion"), s.direccion)
        .bind(QStringLiteral(":telefono"), s.telefono)
        .bind(QStringLiteral(":celular"), s.celular)
        .bind(QStringLiteral(":beeper"), s.beeper)
        .bind(QStringLiteral(":mail"), s.mail)
        .bind(QStringLiteral(":comision"), s.comision);
}
} // namespace

std::optional<Seller> FindSeller(const db::Database &db, const QString &code)
{
    db::Query q(db, QStringLiteral("SELECT * FROM VENDEDORES WHERE CODIGO = :codigo"));
    q.bindCode(kCodigo, code).exec();
    if (!q.next()) return std::nullopt;
    Seller s;
    s.codigo = q.text(QStringLiteral("CODIGO"));
    s.nombre = q.text(QStringLiteral("NOMBRE"));
    s.direccion = q.text(QStringLiteral("DIRECCION"));
    s.telefono = q.text(QStringLiteral("TELEFONO"));
    s.celular = q.text(QStringLiteral("CELULAR"));
    s.beeper = q.text(QStringLiteral("BEEPER"));
    s.mail = q.text(QStringLiteral("MAIL"));
    s.comision = q.money(QStringLiteral("COMISION"));
    return s;
}

void SaveSeller(const db::Database &db, const Seller &s, bool isNew)
{
    UpdateOrInsert(db, isNew,
                   QStringLiteral("UPDATE VENDEDORES SET NOMBRE = :nombre, DIRECCION = :direccion, "
                                  "TELEFONO = :telefono, CELULAR = :celular, BEEPER = :beeper, MAIL = :mail, "
                                  "COMISION = :comision WHERE CODIGO = :codigo"),
                   QStringLiteral("INSERT INTO VENDEDORES(CODIGO,NOMBRE,DIRECCION,TELEFONO,CELULAR,BEEPER,MAIL,"
                                  "COMISION) VALUES(:codigo,:nombre,:direccion,:telefono,:celular,:beeper,:mail,"
                                  ":comision)"),
                   [&](db::Query &q) { bindColumns(q, s); });
}

void DeleteSeller(const db::Database &db, const QString &code)
{
    db::Query q(db, QStringLiteral("DELETE FROM VENDEDORES WHERE CODIGO = :codigo"));
    q.bindCode(kCodigo, code).exec();
}

Money ParseCommission(const QString &text) { return core::ParseAmount(text).rounded(2); }

QString FormatCommissionBox(const QString &text)
{
    return text.isEmpty() ? text : core::FormatNumber(core::ParseAmount(text), kAmountFormat);
}

frmVendedores::frmVendedores()
    : MasterWindow({.name = QStringLiteral("frmVendedores"),
                    .caption = QStringLiteral("ABC de Vendedores"),
                    .title = QStringLiteral("Vendedores"),
                    .searchKind = SearchKind})
{
    mNombre = newTextBox(QStringLiteral("mNombre"), 50);
    mDireccion = newTextBox(QStringLiteral("mDireccion"), 50);
    mTelefono = newTextBox(QStringLiteral("mTelefono"), 50);
    mCelular = newTextBox(QStringLiteral("mCelular"), 20);
    mBeeper = newTextBox(QStringLiteral("mBeeper"), 20);
    mMail = newTextBox(QStringLiteral("mMail"), 20);
    // The formatted commission may be longer than the six characters the user
    // may type, so the limit applies to typing only.
    mComision = newTextBox(QStringLiteral("mComision"), 32767);
    mComision->setAlignment(Qt::AlignRight);
    LimitTyping(mComision, 6);
    ui::InstallKeyFilter(mComision, [this](int &key) {
        core::GuardDecimalPoint(mComision->text(), key);
        core::FilterNumericKey(key);
    });
    mComision->installEventFilter(this);
    addField(QStringLiteral("lblNombre"), QStringLiteral("Nombre:"), mNombre);
    addField(QStringLiteral("lblDireccion"), QStringLiteral("Dirección:"), mDireccion);
    addField(QStringLiteral("lblTelefono"), QStringLiteral("Teléfonos:"), mTelefono);
    addField(QStringLiteral("lblCelular"), QStringLiteral("Celulares:"), mCelular);
    addField(QStringLiteral("lblBeeper"), QStringLiteral("Beeper:"), mBeeper);
    addField(QStringLiteral("lblMail"), QStringLiteral("E-Mail:"), mMail);
    addField(QStringLiteral("lblComision"), QStringLiteral("Comision:"), mComision);
    resize(520, 420);
}

bool frmVendedores::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mComision && event->type() == QEvent::FocusOut)
        mComision->setText(FormatCommissionBox(mComision->text()));
    return MasterWindow::eventFilter(watched, event);
}

bool frmVendedores::loadRecord(const QString &code)
{
    const auto s = FindSeller(core::mainDb(), code);
    if (!s) return false;
    mNombre->setText(s->nombre);
    mDireccion->setText(s->direccion);
    mTelefono->setText(s->telefono);
    mCelular->setText(s->celular);
    mBeeper->setText(s->beeper);
    mMail->setText(s->mail);
    mComision->setText(core::FormatNumber(s->comision, kAmountFormat));
    return true;
}

bool frmVendedores::storeRecord(const QString &code, bool isNew)
{
    // Only an empty name is refused; a name of blanks is saved.
    if (mNombre->text().isEmpty()) {
        mNombre->setFocus();
        return false;
    }
    Seller s;
    s.codigo = code;
    s.nombre = mNombre->text();
    s.direccion = mDireccion->text();
    s.telefono = mTelefono->text();
    s.celular = mCelular->text();
    s.beeper = mBeeper->text();
    s.mail = mMail->text();
    s.comision = ParseCommission(mComision->text());
    SaveSeller(core::mainDb(), s, isNew);
    return true;
}

void frmVendedores::deleteRecord(const QString &code) { DeleteSeller(core::mainDb(), code); }

void frmVendedores::resetFields()
{
    for (QLineEdit *box : {mNombre, mDireccion, mTelefono, mCelular, mBeeper, mMail, mComision}) box->clear();
}

} // namespace tv::partners
