/*
 * Offers the order series in a list and opens the order window that serves the chosen one. The
 * list is read again at each opening, and the window closes itself when there is nothing to
 * choose. The chosen code travels to the order window through OrderSeriesCode in the work context,
 * so Choose sets it before opening anything.
 */
#include "sales/orders/selserieped_window.h"

#include "core/dberrorbox.h"
#include "core/mainmenu.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/ui/messages.h"
#include "sales/orders/orders.h"
#include "search/frmbusquedas.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::orders {

using core::ctx;

frmSelSeriePed::frmSelSeriePed() : ui::Form(QStringLiteral("frmSelSeriePed"))
{
    setWindowTitle(QStringLiteral("Seleccione serie a utilizar"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lSeries = new QListWidget(this);
    lSeries->setObjectName(QStringLiteral("lSeries"));
    // A fixed-pitch font so the padded codes line up.
    lSeries->setFont(QFont(QStringLiteral("Courier New"), 9));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(lSeries);
    setFixedSize(490, 235);
    lSeries->installEventFilter(this);
    connect(lSeries, &QListWidget::itemDoubleClicked, this, [this] { Choose(); });
}

void frmSelSeriePed::onShow()
{
    // The same window is shown again for later choices, so the rows of the previous opening have
    // to go first.
    lSeries->clear();
    QList<OrderSeries> series;
    const bool read = core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS SERIES DE PEDIDOS"_s,
                                              [&] { series = ListOrderSeries(core::mainDb(), ctx().OrderSeriesKind); });
    // A failed read has already shown its own error, so this message is kept for a read that
    // worked and found nothing. Both cases then close the window.
    if (read && series.isEmpty())
        ui::MsgBox(this, QStringLiteral("GENERE AL MENOS UNA SERIE DE PEDIDOS"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("ERROR"));
    if (series.isEmpty()) {
        // Back to the menu once the window has finished opening.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    for (const OrderSeries &s : series) lSeries->addItem(SeriesListItem(s));
    lSeries->setCurrentRow(0);
    lSeries->setFocus();
}

bool frmSelSeriePed::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lSeries && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Choose();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void frmSelSeriePed::Choose()
{
    QListWidgetItem *item = lSeries->currentItem();
    if (!item) return;
    // Relies on each list entry starting with the code padded to five characters. The context
    // keeps the padded form, while the comparisons below use a trimmed copy: "PA   " is matched as
    // "PA".
    ctx().OrderSeriesCode = item->text().left(5);
    const QString code = ctx().OrderSeriesCode.trimmed();
    QString target;
    if (code == QStringLiteral("PA")) target = QStringLiteral("frmPE");
    else if (QStringList{QStringLiteral("PC"), QStringLiteral("PF"), QStringLiteral("PD"), QStringLiteral("PR")}
                 .contains(code))
        target = QStringLiteral("frmPE2");
    ui::Form *window = target.isEmpty() ? nullptr : core::RegisteredWindow(target);
    // SaveOrderLine raises this flag after storing a line; it is lowered here so that the order
    // window does not open with a change left from an earlier order.
    if (window) ctx().OrderLinesChanged = false;
    // Closing shows the menu again; an order window hides it once more and
    // shows it when the order window closes.
    close();
    if (window) ui::OpenFromMenu(&core::MainMenuWindow(), window);
}

}  // namespace tv::orders
