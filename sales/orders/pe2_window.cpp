/*
 * Fills in what the shared order entry leaves open for registered clients: tax type, credit terms,
 * delivery text and the client lookup. Starting an order copies the series' branch and currency
 * into the work context, where the article query later reads them to price articles. Saving first
 * settles the due date and credit flag on the window, then stores the header and lets the
 * registered printer work from the window's values.
 */
#include "sales/orders/pe2_window.h"

#include "catalogs/partners/clientes.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace tv::orders {

using core::ctx;
using core::mainDb;

// "P2" is the lookup mode by which frmPECON recognises an article query of this window, so the two
// must stay equal.
frmPE2::frmPE2()
    : OrderEntryWindow({QStringLiteral("frmPE2"), 10, QStringLiteral("P2"), QStringLiteral("C2"),
                        QStringLiteral("(-) Descuento:"), false})
{
    cbTipo = ui::named(new QComboBox(this), "cbTipo");
    topBand_->addWidget(cbTipo);

    opCred = ui::named(new QRadioButton(QStringLiteral("Credito:"), this), "opCred");
    cDias = ui::named(new QLineEdit(this), "cDias");
    ui::LimitTyping(cDias, 3);
    lDirEntrega = ui::named(new QLabel(QStringLiteral("Dir. Entrega:"), this), "lDirEntrega");
    cDirEntrega = ui::named(new QLineEdit(this), "cDirEntrega");
    // Its limit changes with the branch (the CC order box of branch "Z").
    ui::InstallKeyFilter(cDirEntrega, [this](int &key) {
        if (key >= 32 && cDirEntrega->text().size() - cDirEntrega->selectedText().size() >= deliveryLimit_) key = 0;
    });
    billing_->addWidget(opCred, kOwnBillingRows, 1);
    billing_->addWidget(new QLabel(QStringLiteral("Dias:")), kOwnBillingRows, 2);
    billing_->addWidget(cDias, kOwnBillingRows, 3);
    billing_->addWidget(lDirEntrega, kOwnBillingRows + 1, 0);
    billing_->addWidget(cDirEntrega, kOwnBillingRows + 1, 1, 1, 5);

    lIva = ui::named(new QLabel(this), "lIva");
    lIva->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totals_->addWidget(new QLabel(QStringLiteral("(+) Impuestos:")), 0, 6);
    totals_->addWidget(lIva, 0, 7);

    // Enter (13) and Escape (27) go round the numeric filter.
    ui::InstallKeyFilter(cDias, [](int &key) {
        if (key != 13 && key != 27) core::FilterNumericKey(key);
    });
    cDirEntrega->installEventFilter(this);
}

QString frmPE2::taxTypeText() const { return cbTipo->currentText(); }

// Returns the tax alone, not the gross amount: a net of 100 with a factor of 1.12 gives 12.
Money frmPE2::taxOnTop(Money net) const
{
    // Tax type "D" adds the tax to the lines' prices; every other type has it included.
    return cbTipo->currentText().startsWith(u'D') ? net * ctx().AgencyTaxFactor - net : Money();
}

void frmPE2::showTax(Money tax) { lIva->setText(core::FormatAmount(tax)); }

void frmPE2::newOrderStarted(const OrderSeries &series)
{
    // frmPECON uses both values: the branch decides whether prices are net of tax, the currency
    // whether a rate is applied.
    ctx().OrderBranchCode = series.sucursal;
    ctx().OrderCurrency = series.moneda;
    cDias->clear();
    cDirEntrega->clear();
    OrderClientFax.clear();

    // The tax-type list by branch; branch "Z" turns the delivery box into the CC order box.
    const QString branch = series.sucursal.trimmed();
    cbTipo->clear();
    if (branch == QStringLiteral("H"))
        cbTipo->addItems({QStringLiteral("I - Iva Incluido"), QStringLiteral("D - Iva Detallado"),
                          QStringLiteral("E - Exento de Iva")});
    else if (branch == QStringLiteral("S"))
        cbTipo->addItems({QStringLiteral("N - Cliente Normal"), QStringLiteral("E - Exento de Iva - A"),
                          QStringLiteral("F - Exento de Iva - B")});
    // A branch other than "H" or "S" leaves the list empty and hidden. taxTypeText() is then empty
    // and taxOnTop() gives zero.
    cbTipo->setCurrentIndex(cbTipo->count() > 0 ? 0 : -1);
    cbTipo->setVisible(cbTipo->count() > 0);
    const bool ccOrder = branch == QStringLiteral("Z");
    lDirEntrega->setText(ccOrder ? QStringLiteral("Orden de CC") : QStringLiteral("Dir. Entrega:"));
    deliveryLimit_ = ccOrder ? 10 : 100;
}

bool frmPE2::eventFilter(QObject *watched, QEvent *event)
{
    // Double-clicking the empty box copies the client's address into it. Once it holds text, the
    // double click keeps its usual effect of selecting a word.
    if (watched == cDirEntrega && event->type() == QEvent::MouseButtonDblClick && cDirEntrega->text().isEmpty()) {
        cDirEntrega->setText(tDireccion->text());
        return true;
    }
    return OrderEntryWindow::eventFilter(watched, event);
}

bool frmPE2::CheckClient()
{
    return checkClientWith([this]() -> std::optional<QueryClient> {
        const std::optional<partners::ClientRecord> c = partners::FindClient(mainDb(), tCliente->text());
        if (!c) return std::nullopt;
        // QueryClient has no fax field, so the lookup keeps the fax on the window as a side
        // effect.
        OrderClientFax = c->fax;
        return QueryClient{c->codigo, c->nit, c->nombre, c->direccion};
    });
}

void frmPE2::Save()
{
    // The flag and due date must be set before saveAndPrint, because printing reads them from the
    // window during the save.
    if (opCred->isChecked()) {
        const Money days = core::ParseAmount(cDias->text());
        if (days.isZero()) {
            ui::MsgBox(this, QStringLiteral("INGRESE NUMERO DE DIAS DE CREDITO"));
            return;
        }
        // Credit runs from the order's date, in whole days: 30 days from 1 March fall due on 31
        // March. A cash order is due on the current day, whatever date the order shows.
        OrderDueDate = tFecha->date().addDays(days.integerPart());
        OrderCreditFlag = 2;
    } else {
        OrderDueDate = Clock::today();
        OrderCreditFlag = 1;
    }
    // Read before the save starts, so the CheckClient call below, which refills the client boxes,
    // cannot alter the header. The lambda holds it by reference and must run before Save returns.
    const OrderHeader h = headerShown();
    saveAndPrint([&] {
        const OrderSaveResult result = SaveRegisteredClientOrder(mainDb(), ctx().AgencyOrderHeaderTable, h);
        // The printed documents show the client as stored, not as retyped.
        if (result == OrderSaveResult::Saved) CheckClient();
        return result;
    });
}

OrderDocuments frmPE2::PrintOrderDocuments() { return handToPrinting(*this); }

// The window class selects the slot, so this printer and the counter window's are kept apart. A
// second call replaces the first printer.
void SetOrderDocumentsPrinter(OrderDocumentsPrinter printer) { RegisteredOrderPrinter<frmPE2>() = std::move(printer); }

}  // namespace tv::orders
