/*
 * Two payment dialogs that take their amounts from the work context each time they are shown, so
 * PaymentSubTotal, PaymentDiscount and PaymentTotal must be set before opening either. frmPago
 * leads the user through three boxes with Enter, writes them back to the context and refuses to
 * close before that. frmCal works out change from what is typed and the total on screen, and
 * reports its button through a signal without writing to the context.
 */
#include "inventory/entry/pago_window.h"

#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/ui/widgets.h"
#include "search/frmbusquedas.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv::inventory {

using core::ctx;

namespace {
// ShowChange parses the text of lTotal back into an amount, so this format has to remain one that
// core::ParseAmount can read.
const QString kAmount = QStringLiteral("##,##0.00");

QLabel *amountLabel(QWidget *parent, const char *name, const QFont &font)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFont(font);
    return l;
}

QFont namedFont(const char *family, double size, bool bold = false)
{
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(size);
    f.setBold(bold);
    return f;
}

// Copies the context's amounts into the labels once; a later change in the context does not show
// until the dialog is shown again.
void showTotals(QLabel *sub, QLabel *discount, QLabel *total)
{
    sub->setText(core::FormatAmount(ctx().PaymentSubTotal, kAmount));
    discount->setText(core::FormatAmount(ctx().PaymentDiscount, kAmount));
    total->setText(core::FormatAmount(ctx().PaymentTotal, kAmount));
}
}  // namespace

// ---------------------------------------------------------------- frmPago

frmPago::frmPago() : ui::Form(QStringLiteral("frmPago"))
{
    setWindowTitle(QStringLiteral("Forma de Pago"));
    // No close box: the dialog is left through its last field only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Neither lTipox nor lTipoz gets a text in this class; both stay blank until the opener sets
    // them.
    lTipox = new QLabel(this);
    lTipox->setObjectName(QStringLiteral("lTipox"));
    lTipox->setFont(namedFont("MS Sans Serif", 12, true));
    lTipoz = new QLabel(this);
    lTipoz->setObjectName(QStringLiteral("lTipoz"));
    auto box = [this](const char *name, int length) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        ui::LimitTyping(e, length);
        ui::SelectAllOnFocus(e);
        return e;
    };
    tEmisor = box("tEmisor", 50);
    tNumero = box("tNumero", 20);
    tAutorizacion = box("tAutorizacion", 20);
    const QFont amounts = namedFont("Arial", 9.75, true);
    lSTotal = amountLabel(this, "lSTotal", amounts);
    lDescuento = amountLabel(this, "lDescuento", amounts);
    lTotal = amountLabel(this, "lTotal", amounts);

    auto *g = new QGridLayout(this);
    g->addWidget(lTipox, 0, 0, 1, 2);
    g->addWidget(lTipoz, 1, 0);
    g->addWidget(tEmisor, 1, 1);
    // The caption labels are created without a parent; the layout already belongs to the form, so
    // adding them makes the form their owner.
    g->addWidget(new QLabel(QStringLiteral("Numero:")), 2, 0);
    g->addWidget(tNumero, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Autorizacion:")), 3, 0);
    g->addWidget(tAutorizacion, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Sub-Total:")), 4, 0);
    g->addWidget(lSTotal, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Descuento:")), 5, 0);
    g->addWidget(lDescuento, 5, 1);
    g->addWidget(new QLabel(QStringLiteral("Total:")), 6, 0);
    g->addWidget(lTotal, 6, 1);
    resize(420, 260);

    // Enter walks from issuer to number to authorisation, and there it confirms. The Tab focus
    // reason makes QLineEdit select its content, as if the user had tabbed in.
    ui::OnKey(tEmisor, Qt::Key_Return, [this] { tNumero->setFocus(Qt::TabFocusReason); });
    ui::OnKey(tNumero, Qt::Key_Return, [this] { tAutorizacion->setFocus(Qt::TabFocusReason); });
    ui::OnKey(tAutorizacion, Qt::Key_Return, [this] { Confirm(); });
}

void frmPago::onShow()
{
    // The flag is reset at each showing; otherwise an earlier confirmation would let the dialog
    // close without a new one.
    confirmed_ = false;
    showTotals(lSTotal, lDescuento, lTotal);
    tEmisor->setFocus();
}

void frmPago::Confirm()
{
    // The texts must be stored before close(), because onClose empties the boxes, and confirmed_
    // must be set before it too, or onClose would refuse.
    ctx().PaymentIssuer = tEmisor->text();
    ctx().PaymentAuthorisation = tAutorizacion->text();
    ctx().PaymentNumber = tNumero->text();
    confirmed_ = true;
    close();
}

bool frmPago::onClose()
{
    // Returning false keeps the dialog open, which also covers close requests that do not come
    // from a title bar button, such as Alt+F4.
    if (!confirmed_) return false;
    // Closed, the dialog starts empty next time unless its opener fills it.
    for (QLineEdit *e : {tEmisor, tNumero, tAutorizacion}) e->clear();
    return true;
}

// ---------------------------------------------------------------- frmCal

frmCal::frmCal() : ui::Form(QStringLiteral("frmCal"))
{
    setWindowTitle(QStringLiteral("PAGO-CAMBIO"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const QFont captions = namedFont("Arial", 24), values = namedFont("Arial", 27.75);
    lSTotal = amountLabel(this, "lSTotal", values);
    lDescuento = amountLabel(this, "lDescuento", values);
    lTotal = amountLabel(this, "lTotal", values);
    lCambio = amountLabel(this, "lCambio", values);
    lCambio->setStyleSheet(QStringLiteral("color: magenta"));
    mPago = new QLineEdit(this);
    mPago->setObjectName(QStringLiteral("mPago"));
    mPago->setAlignment(Qt::AlignRight);
    mPago->setFont(values);
    ui::SelectAllOnFocus(mPago);
    btAC = new QPushButton(QStringLiteral("ACEPTAR"), this);
    btAC->setObjectName(QStringLiteral("btAC"));
    btAC->setFont(namedFont("MS Sans Serif", 18));

    auto *g = new QGridLayout(this);
    int row = 0;
    // The value is held as a QWidget pointer so that the labels and the payment box share one
    // loop. The row number advances only after caption and value are both placed.
    for (const auto &[caption, value] : {std::pair<const char *, QWidget *>{"Sub-Total:", lSTotal},
                                         {"Descuento:", lDescuento},
                                         {"Total:", lTotal},
                                         {"PAGO:", mPago},
                                         {"Cambio:", lCambio}}) {
        auto *c = new QLabel(QString::fromLatin1(caption));
        c->setFont(captions);
        if (value == lCambio) c->setStyleSheet(QStringLiteral("color: magenta"));
        g->addWidget(c, row, 0);
        g->addWidget(value, row++, 1);
    }
    g->addWidget(btAC, row, 0, 1, 2);
    resize(560, 460);

    core::InstallAmountKeys(mPago);
    ui::OnKey(mPago, Qt::Key_Return, [this] { ShowChange(); });
    mPago->installEventFilter(this);
    connect(btAC, &QPushButton::clicked, this, [this] {
        // The signal goes out before the dialog closes, so directly connected slots run while it
        // is still open. Leaving by the close box emits nothing.
        Q_EMIT accepted();
        close();
    });
}

void frmCal::onShow()
{
    showTotals(lSTotal, lDescuento, lTotal);
    // Clears the change of the previous client, which would otherwise stand beside the new total
    // until a payment is entered.
    lCambio->clear();
    mPago->setText(QStringLiteral("0.00"));
    mPago->setFocus();
    mPago->selectAll();
}

void frmCal::ShowChange()
{
    // Moving the focus to btAC below takes it from mPago, and that focus-out reaches eventFilter,
    // which calls this method again. The flag makes the nested call return at once.
    if (showing_) return;
    showing_ = true;
    const Money paid = core::ParseAmount(mPago->text());
    // The change is taken from the total as displayed, so it agrees with the figures on screen.
    // With a total of 85.50, a payment of 100 gives 14.50, and an untouched 0.00 gives a
    // difference of -85.50.
    lCambio->setText(core::FormatAmount(paid - core::ParseAmount(lTotal->text()), kAmount));
    mPago->setText(core::FormatAmount(paid, kAmount));
    btAC->setFocus(Qt::TabFocusReason);
    showing_ = false;
}

bool frmCal::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the payment by any other way shows the change as well.
    if (watched == mPago && event->type() == QEvent::FocusOut && isVisible()) {
        // Switching to another window or opening a context menu is not leaving the field. Handling
        // those would push the focus on to btAC while the user is still typing the amount.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) ShowChange();
    }
    return ui::Form::eventFilter(watched, event);
}

}  // namespace tv::inventory
