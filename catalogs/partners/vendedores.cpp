/*
 * Reads, edits and writes one seller at a time. The free functions carry a Seller between the
 * database and memory through one shared column list, and the window carries it between memory and
 * its boxes. A load fills the boxes from the row found; a store builds a fresh Seller from the
 * boxes and writes it. The commission is the one field that changes form on the way: formatted
 * text in the box, a Money rounded to two decimals in the row.
 */
#include "catalogs/partners/vendedores.h"

#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/db/rows.h"
#include "platform/ui/widgets.h"

#include <QEvent>
#include <QLineEdit>

namespace tv::partners {

namespace {
const QString kTable = QStringLiteral("VENDEDORES");
const QString kAmountFormat = QStringLiteral("##,##0.00");
// Pairs each column with its Seller member. Reading and saving both go through this list, so a
// field added to Seller is neither loaded nor stored until it has an entry here.
const std::initializer_list<db::RowColumn<Seller>> kColumns = {
    {"NOMBRE", &Seller::nombre},     {"DIRECCION", &Seller::direccion}, {"TELEFONO", &Seller::telefono},
    {"CELULAR", &Seller::celular},   {"BEEPER", &Seller::beeper},       {"MAIL", &Seller::mail},
    {"COMISION", &Seller::comision},
};
}  // namespace

std::optional<Seller> FindSeller(const db::Database &db, const QString &code)
{
    return db::FindRow<Seller>(db, kTable, code, kColumns);
}

void SaveSeller(const db::Database &db, const QString &code, const Seller &s, bool isNew)
{
    db::SaveRow(db, kTable, code, s, kColumns, isNew);
}

void DeleteSeller(const db::Database &db, const QString &code) { db::DeleteRow(db, kTable, code); }

Money ParseCommission(const QString &text) { return core::ParseAmount(text).rounded(2); }

// Typed "1250.5" becomes "1,250.50", which ParseCommission reads back as 1250.50. An empty box is
// not turned into "0.00" here, though storing it gives 0.
QString FormatCommissionBox(const QString &text)
{
    return text.isEmpty() ? text : core::FormatAmount(core::ParseAmount(text), kAmountFormat);
}

frmVendedores::frmVendedores()
    : MasterWindow({.name = QStringLiteral("frmVendedores"),
                    .caption = QStringLiteral("ABC de Vendedores"),
                    .title = QStringLiteral("Vendedores"),
                    .searchKind = SearchKind})
{
    mNombre = addTextField(QStringLiteral("mNombre"), QStringLiteral("Nombre:"), 50);
    mDireccion = addTextField(QStringLiteral("mDireccion"), QStringLiteral("Dirección:"), 50);
    mTelefono = addTextField(QStringLiteral("mTelefono"), QStringLiteral("Teléfonos:"), 50);
    mCelular = addTextField(QStringLiteral("mCelular"), QStringLiteral("Celulares:"), 20);
    mBeeper = addTextField(QStringLiteral("mBeeper"), QStringLiteral("Beeper:"), 20);
    mMail = addTextField(QStringLiteral("mMail"), QStringLiteral("E-Mail:"), 20);
    // The formatted commission may be longer than the six characters the user
    // may type, so the limit applies to typing only.
    mComision = addTextField(QStringLiteral("mComision"), QStringLiteral("Comision:"), 32767);
    mComision->setAlignment(Qt::AlignRight);
    ui::LimitTyping(mComision, 6);
    // Both calls take the key by reference and run in this order, so the second works on the key
    // as the first left it.
    ui::InstallKeyFilter(mComision, [this](int &key) {
        core::GuardDecimalPoint(mComision->text(), key);
        core::FilterNumericKey(key);
    });
    mComision->installEventFilter(this);
    resize(520, 420);
}

bool frmVendedores::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mComision && event->type() == QEvent::FocusOut)
        mComision->setText(FormatCommissionBox(mComision->text()));
    // The event still goes to the base class, so reformatting does not replace the normal handling
    // of the focus change.
    return MasterWindow::eventFilter(watched, event);
}

bool frmVendedores::loadRecord(const QString &code)
{
    const auto s = FindSeller(core::mainDb(), code);
    // Returns before any box is touched, so a failed lookup leaves the window's fields as they
    // were.
    if (!s) return false;
    mNombre->setText(s->nombre);
    mDireccion->setText(s->direccion);
    mTelefono->setText(s->telefono);
    mCelular->setText(s->celular);
    mBeeper->setText(s->beeper);
    mMail->setText(s->mail);
    mComision->setText(core::FormatAmount(s->comision, kAmountFormat));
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
    s.nombre = mNombre->text();
    s.direccion = mDireccion->text();
    s.telefono = mTelefono->text();
    s.celular = mCelular->text();
    s.beeper = mBeeper->text();
    s.mail = mMail->text();
    // Parsed from the text as it stands, so the stored value does not depend on the focus having
    // left the box and formatted it first.
    s.comision = ParseCommission(mComision->text());
    SaveSeller(core::mainDb(), code, s, isNew);
    return true;
}

void frmVendedores::deleteRecord(const QString &code) { DeleteSeller(core::mainDb(), code); }

void frmVendedores::resetFields()
{
    for (QLineEdit *box : {mNombre, mDireccion, mTelefono, mCelular, mBeeper, mMail, mComision}) box->clear();
}

}  // namespace tv::partners
