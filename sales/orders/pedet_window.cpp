/*
 * Edits one order line in a dialog and stores it under the order of the window being served, with
 * a second dialog that grants large discounts. PickArticle or ChangeLine fills the widgets before
 * the dialog is shown, and the widgets then hold the line's values as text until SaveOrderLine
 * parses them back. Enter leads from quantity to discount and from there to the save, directly or
 * after the key dialog has answered. The two dialogs communicate through DiscountKeyAnswered and
 * DiscountKeyGranted in the work context, cleared before the key is asked for and read by the
 * timer.
 */
#include "sales/orders/pedet_window.h"

#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/security.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/format/format.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "sales/orders/orderentry_window.h"
#include "sales/orders/orders.h"
#include "search/frmbusquedas.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::orders {

using core::ctx;

namespace {
// Above this percent a discount needs the supervisor key.
const Money kFreeDiscount = Money(10);
const QString kAskQuantity = QStringLiteral("INGRESE UN VALOR > 0");

// Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter.
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
}  // namespace

frmPEDET::frmPEDET() : ui::Form(QStringLiteral("frmPEDET"))
{
    setWindowTitle(QStringLiteral("DETALLE DE ARTICULO"));
    // No close box: the dialog ends by saving or by Esc.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(QFont(QStringLiteral("Tahoma"), 10));
    lCodigo = ui::named(new QLabel(this), "lCodigo");
    lDescripcion = ui::named(new QLabel(this), "lDescripcion");
    tCantidad = ui::named(new QLineEdit(this), "tCantidad");
    lPrecio = ui::named(new QLabel(this), "lPrecio");
    tDescuento = ui::named(new QLineEdit(this), "tDescuento");
    lCosto = ui::named(new QLabel(this), "lCosto");
    // Carries the unit cost as text from the fill to SaveOrderLine, which parses it back; the user
    // does not see it.
    lCosto->hide();
    tDesc = ui::named(new QTimer(this), "tDesc");
    tDesc->setInterval(1000);
    tCantidad->setAlignment(Qt::AlignRight);
    tDescuento->setAlignment(Qt::AlignRight);
    lPrecio->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("PRODUCTO:")), 0, 0);
    g->addWidget(lCodigo, 0, 1);
    g->addWidget(lDescripcion, 1, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("CANTIDAD:")), 2, 0);
    g->addWidget(tCantidad, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("PRECIO UNITARIO:")), 3, 0);
    g->addWidget(lPrecio, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("[F10] Modificar")), 3, 2);
    g->addWidget(new QLabel(QStringLiteral("DESCUENTO:")), 4, 0);
    g->addWidget(tDescuento, 4, 1);
    g->addWidget(lCosto, 5, 0);
    resize(460, 210);

    // The key filters first, so that the dialog's own Enter and Esc come before them.
    for (QLineEdit *box : {tCantidad, tDescuento}) {
        core::InstallAmountKeys(box);
        ui::LimitTyping(box, 10);
        box->installEventFilter(this);
    }
    ui::ActsOnRelease(this, {Qt::Key_F10});
    ui::SelectAllOnFocus(tDescuento);
    connect(tDesc, &QTimer::timeout, this, [this] { keyAnswerPolled(); });
}

void frmPEDET::PickArticle(const QString &code, const QString &description, const QString &price, const QString &cost)
{
    // Empty means a new line. A code left here would make the save replace that article's lines.
    replacing_.clear();
    lCodigo->setText(code);
    lDescripcion->setText(description);
    lPrecio->setText(price);
    lCosto->setText(cost);
    tCantidad->setText(QStringLiteral("1.00"));
    tDescuento->setText(QStringLiteral("0.00"));
}

void frmPEDET::ChangeLine(const QString &code, const QString &description, const QString &quantity,
                          const QString &price, const QString &percent, Money unitCost)
{
    replacing_ = code;
    lCodigo->setText(code);
    lDescripcion->setText(description);
    tCantidad->setText(quantity);
    lPrecio->setText(price);
    tDescuento->setText(percent);
    // SaveOrderLine reads the cost back from this text, so the decimals count: 100 units at 1.2345
    // cost 123.45, while at 1.23 they would cost 123.00.
    lCosto->setText(unitCost.toString(4));
}

void frmPEDET::onShow()
{
    tCantidad->setFocus();
    tCantidad->selectAll();
}

bool frmPEDET::onClose()
{
    // A key answered after the line was left saves nothing.
    tDesc->stop();
    // Cleared at closing so that a changed line's code cannot reach the next one. SaveOrderLine
    // has already passed it to the store when it calls close().
    replacing_.clear();
    if (QWidget *query = core::RegisteredWindow(QStringLiteral("frmPECON")); query && query->isVisible()) query->hide();
    // OrderLookupMode must still be the one the line was opened under: this return and
    // SaveOrderLine both find the order window by it.
    ShowInTurn(OrderWindowForLine(ctx().OrderLookupMode));
    return true;
}

// Zero and negative quantities fail. The message is shown here, so callers have only the focus to
// deal with.
bool frmPEDET::quantityValid()
{
    if (core::ParseAmount(tCantidad->text()) > Money()) return true;
    ui::MsgBox(this, kAskQuantity, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("ERROR"));
    return false;
}

bool frmPEDET::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Serves F10 while a box has the focus; keyReleaseEvent serves it otherwise. Returning true
    // keeps one release from reaching both and asking for the price twice.
    if (type == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F10) {
        NewPrice();
        return true;
    }
    if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
        if (isEnter(key)) {
            if (watched == tCantidad) {
                // A QLineEdit selects its whole text when focus arrives by Tab, so typing replaces
                // the old percent. The move also sends tCantidad the FocusOut handled below, which
                // formats the quantity.
                if (quantityValid()) tDescuento->setFocus(Qt::TabFocusReason);
            } else {
                discountEntered();
            }
            return true;
        }
    }
    // Leaving the quantity for another control of the dialog: a valid one is
    // shown formatted, any other keeps the focus there.
    if (watched == tCantidad && type == QEvent::FocusOut && isVisible()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Switching windows or opening the box's context menu also takes the focus away, but the
        // user has not left the field; checking then would raise the message over a half-typed
        // quantity.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            const Money quantity = core::ParseAmount(tCantidad->text());
            if (quantity > Money()) {
                tCantidad->setText(core::FormatAmount(quantity));
            } else {
                // Put off until the focus change under way has finished, since a message box or
                // setFocus() inside FocusOut would interfere with it. The dialog may have closed
                // by then, hence the visibility test. quantityValid() is called for its message
                // alone; the focus returns either way.
                QTimer::singleShot(0, this, [this] {
                    if (!isVisible()) return;
                    quantityValid();
                    tCantidad->setFocus();
                });
            }
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void frmPEDET::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F10) NewPrice();
    else ui::Form::keyReleaseEvent(event);
}

void frmPEDET::NewPrice()
{
    const Money asked = core::ParseAmount(
        ui::InputBox(this, QStringLiteral("INGRESE NUEVO PRECIO"), QStringLiteral("PRECIO"), QString()));
    if (asked <= Money()) return;
    // A higher price replaces the one shown and keeps the discount; a lower
    // one is given as the discount that leads to it.
    if (asked > core::ParseAmount(lPrecio->text())) lPrecio->setText(core::FormatAmount(asked));
    // Read again because the line above may just have raised it.
    const Money shown = core::ParseAmount(lPrecio->text());
    if (asked < shown) {
        // With 80.00 shown and 60.00 asked, (80 - 60) / 80 * 100 gives 25, so the discount becomes
        // 25.00000 and the price label stays at 80.00. The divisor cannot be zero: shown is above
        // asked, which is above zero.
        const double percent = (shown.toDouble() - asked.toDouble()) / shown.toDouble() * 100;
        tDescuento->setText(fmt::FormatNumber(percent, QStringLiteral("##,##0.00000")));
    }
}

void frmPEDET::discountEntered()
{
    // The limit itself is free: 10.00 saves at once, 10.01 asks for the key.
    if (core::ParseAmount(tDescuento->text()) <= kFreeDiscount) {
        SaveOrderLine();
        return;
    }
    // Both flags are cleared before the key dialog opens; a grant left from an earlier line would
    // otherwise let the first poll save without a key.
    ctx().DiscountKeyGranted = false;
    ctx().DiscountKeyAnswered = false;
    ShowInTurn(core::RegisteredWindow(QStringLiteral("frmSeguridad")));
    tDesc->start();
}

void frmPEDET::keyAnswerPolled()
{
    if (!ctx().DiscountKeyAnswered) return;
    // Stopped before acting on the answer: a message box below can keep the event loop running,
    // and the next tick would handle the same answer again.
    tDesc->stop();
    if (ctx().DiscountKeyGranted) {
        SaveOrderLine();
        return;
    }
    // After a refusal the dialog stays open with the discount as typed, so the user can lower it
    // or ask for the key again.
    ui::MsgBox(this, QStringLiteral("DENEGADO, LOS DESCUENTOS REQUIEREN AUTORIZACION"));
    activateWindow();
}

void frmPEDET::SaveOrderLine()
{
    const Money price = core::ParseAmount(lPrecio->text());
    if (price.isZero()) {
        ui::MsgBox(this, QStringLiteral("NO SE PUEDE VENDER PRODUCTOS CON PRECIO CERO"));
        return;
    }
    const OrderEntryWindow *order = OrderWindowForLine(ctx().OrderLookupMode);
    OrderLine line;
    line.serie = order->series();
    line.numero = order->number();
    line.fecha = order->orderDate();
    line.codigo = lCodigo->text();
    line.articulo = lDescripcion->text();
    line.cantidad = core::ParseAmount(tCantidad->text());
    line.precio = price;
    line.costo = line.cantidad * core::ParseAmount(lCosto->text());
    // Three units at 50.00 with 10 percent give (10 / 100) * 150.00 = 15.00 in descuento.
    line.pordesc = core::ParseAmount(tDescuento->text());
    // The rate is held to four decimals, as the amount it gives.
    if (line.pordesc > Money()) line.descuento = (line.pordesc / Money(100)) * (line.cantidad * price);
    ComputeLineAmounts(line, ctx().AgencyTaxFactor);
    // A failed store returns with the dialog open and its values still in the boxes, so Enter can
    // try again. The changed flag and the close are reached only after the line is stored.
    if (!core::RunShowingDbError(this, u"NO SE PUDO GUARDAR LA LINEA DEL PEDIDO"_s,
                                 [&] { StoreOrderLine(core::mainDb(), ctx().AgencyOrderLineTable, line, replacing_); }))
        return;
    ctx().OrderLinesChanged = true;
    close();
}

frmSeguridad::frmSeguridad() : ui::Form(QStringLiteral("frmSeguridad"))
{
    setWindowTitle(QStringLiteral("Clave de Autorizacion"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *caption = new QLabel(QStringLiteral("INGRESE CLAVE DE AUTORIZACION"), this);
    caption->setAlignment(Qt::AlignCenter);
    caption->setFont(QFont(QStringLiteral("Tahoma"), 8));
    tClave = ui::named(new QLineEdit(this), "tClave");
    tClave->setEchoMode(QLineEdit::Password);
    tClave->setMaxLength(10);
    tClave->setFont(QFont(QStringLiteral("Tahoma"), 14));
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(caption);
    lay->addWidget(tClave);
    resize(300, 110);
    tClave->installEventFilter(this);
}

void frmSeguridad::onShow()
{
    tClave->clear();
    tClave->setFocus();
}

bool frmSeguridad::onClose()
{
    // Closing by any means answers; only Enter with the right key grants.
    tClave->clear();
    ctx().DiscountKeyAnswered = true;
    return true;
}

bool frmSeguridad::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tClave && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (isEnter(key)) {
            // The grant must be set before close(), because onClose marks the question as answered
            // and the poll then reads both flags. A wrong key closes too, which the line dialog
            // takes as a refusal.
            if (core::CheckDiscountKey(tClave->text())) ctx().DiscountKeyGranted = true;
            close();
            return true;
        }
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

}  // namespace tv::orders
