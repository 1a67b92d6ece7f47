/*
 * Shows the amounts of one invoice and replaces the commission recorded on it. Enter in the number
 * box runs Buscar, which fills the labels and remembers the number and the commission as read.
 * Enter in the commission box runs Grabar, which hands both back with the new amount so that a
 * change made meanwhile is noticed. loaded_ links the two: Grabar does nothing until a look-up has
 * succeeded, and each completed write asks for a new look-up.
 */
#include "reports/inventory/modcom_window.h"

#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/mainmenu.h"
#include "core/workcontext.h"
#include "platform/format/format.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "reports/inventory/commissions.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

using core::ctx;
using core::mainDb;
using ui::named;

namespace {
// An amount as the window shows it; a null one as 0.
QString shown(const QVariant &v) { return v.isNull() ? u"0"_s : fmt::FormatNumber(v.value<Money>(), u"##,##0.00"_s); }

QLabel *amountLabel(QWidget *window, const char *name)
{
    auto *l = named(new QLabel(window), name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    l->setMinimumWidth(120);
    return l;
}
}  // namespace

frmModCom::frmModCom() : ui::Form(u"frmModCom"_s)
{
    setWindowTitle(u"Modificacion de Comisiones"_s);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    mFac = named(new QLineEdit(this), "mFac");
    mFac->setAlignment(Qt::AlignRight);
    ui::LimitTyping(mFac, 10);
    lValor = amountLabel(this, "lValor");
    lIva = amountLabel(this, "lIva");
    lDesc = amountLabel(this, "lDesc");
    lTotal = amountLabel(this, "lTotal");
    mComision = named(new QLineEdit(this), "mComision");
    mComision->setAlignment(Qt::AlignRight);
    ui::LimitTyping(mComision, 6);
    cSalir = named(new QPushButton(u"Salir"_s, this), "cSalir");

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"Numero de Factura:"_s, this), 0, 0);
    grid->addWidget(mFac, 0, 1);
    // The four amounts take grid rows 1 to 4 in this order; the running `row` then puts the
    // commission on 5 and the button on 6.
    const std::pair<const char16_t *, QLabel *> amounts[] = {{u"Valor:", lValor},
                                                             {u"Iva:", lIva},
                                                             {u"Descuento:", lDesc},
                                                             {u"Total:", lTotal}};
    int row = 1;
    for (const auto &[caption, box] : amounts) {
        grid->addWidget(new QLabel(QString::fromUtf16(caption), this), row, 0);
        grid->addWidget(box, row++, 1);
    }
    grid->addWidget(new QLabel(u"Comision:"_s, this), row, 0);
    grid->addWidget(mComision, row++, 1);
    grid->addWidget(cSalir, row, 1, Qt::AlignRight);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    ui::SelectAllOnFocus(mFac);
    ui::SelectAllOnFocus(mComision);
    ui::OnKey(mFac, Qt::Key_Return, [this] { Buscar(); });
    ui::OnKey(mFac, Qt::Key_Escape, [this] { close(); });
    ui::InstallKeyFilter(mFac, [](int &key) { core::FilterDigitKey(key); });
    ui::OnKey(mComision, Qt::Key_Return, [this] { Grabar(); });
    core::InstallAmountKeys(mComision);
    connect(cSalir, &QPushButton::clicked, this, &QWidget::close);
}

void frmModCom::clearAmounts()
{
    for (QLabel *l : {lValor, lIva, lDesc, lTotal}) l->clear();
    mComision->clear();
}

void frmModCom::Buscar()
{
    // No number, no invoice: nothing to look up.
    bool whole = false;
    const qlonglong numero = mFac->text().trimmed().toLongLong(&whole);
    if (!whole) return;
    // Dropped before the read, so that after a database error or an unknown number Grabar has no
    // invoice to write to.
    loaded_ = false;
    std::optional<InvoiceCommission> invoice;
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER LA FACTURA"_s, [&] {
            invoice = FindInvoiceCommission(mainDb(), ctx().AgencyMovHeaderTable, numero);
        }))
        return;
    if (!invoice) {
        ui::Inform(this, u"Numero de Factura no encotrado"_s, u"No Encontrado"_s);
        return;
    }
    const InvoiceCommission &i = *invoice;
    // Valor is shown as valor plus descuento: 90.00 with a discount of 10.00 appears as 100.00. If
    // either is null the sum is not attempted and the box shows 0.
    lValor->setText(i.valor.isNull() || i.descuento.isNull()
                        ? u"0"_s
                        : shown(QVariant::fromValue(i.valor.value<Money>() + i.descuento.value<Money>())));
    lIva->setText(shown(i.iva));
    lDesc->setText(shown(i.descuento));
    lTotal->setText(shown(i.total));
    mComision->setText(shown(i.comision));
    numero_ = numero;
    // Kept as the look-up gave it, null included, and not as the two-decimal text in the box:
    // Grabar passes it on as the value expected to be there still.
    read_ = i.comision;
    loaded_ = true;
    mComision->setFocus();
}

void frmModCom::Grabar()
{
    if (!loaded_) return;
    // Only a starting value: after a database error the method returns before reading it, with
    // loaded_ still true, so Enter can try the write again.
    CommissionWrite written = CommissionWrite::Gone;
    if (!core::RunShowingDbError(this, u"NO SE PUDO GRABAR LA COMISION"_s, [&] {
            written = SetInvoiceCommission(mainDb(), ctx().AgencyMovHeaderTable, numero_, read_,
                                           core::ParseAmount(mComision->text()));
        }))
        return;
    // Whatever the answer, read_ can no longer be relied on, so the invoice has to be looked up
    // again before another write.
    loaded_ = false;
    // Deleted or changed meanwhile from another workstation: nothing was written.
    if (written == CommissionWrite::Gone) ui::Inform(this, u"Numero de Factura no encotrado"_s, u"No Encontrado"_s);
    if (written == CommissionWrite::Changed)
        ui::MsgBox(this, u"EL DOCUMENTO "_s + QString::number(numero_) + u" FUE MODIFICADO POR OTRO USUARIO"_s,
                   ui::Buttons::Ok, ui::Icon::Exclamation);
    clearAmounts();
    mFac->setFocus();
}

bool frmModCom::onClose()
{
    // Closing drops the invoice, so Enter in mComision writes nothing until a new look-up.
    loaded_ = false;
    core::ShowMainMenu();
    return true;
}

}  // namespace tv::inventory_reports
