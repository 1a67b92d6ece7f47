/*
 * Runs one search dialog for articles and clients, steered by the lookup mode found in the work
 * context when it opens. "P" and "P2" list articles priced for the order, "C" lists counter
 * clients, and other modes list registered clients. Enter searches, Down moves into the grid, and
 * Enter or a double click there hands the row to the line dialog or the order window. The flags
 * for rows found, text searched and row picked tie these steps together, and closing uses the last
 * one to choose which window comes next.
 */
#include "sales/orders/pecon_window.h"

#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "sales/orders/orderentry_window.h"
#include "sales/orders/orders.h"
#include "sales/orders/pedet_window.h"
#include "search/frmbusquedas.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::orders {

using core::ctx;

namespace {
const QString kArticleCaption = QStringLiteral("CONSULTA DE ARTICULOS");
constexpr int kArticleColumns = 5;  // CODIGO, DESCRIPCION, MEDIDA, PRECIO, PRECOSTO (hidden)
constexpr int kClientColumns = 4;   // CODIGO, NIT, NOMBRE, DIRECCION

// The unit cost as the line dialog keeps it: plain decimal text.
QString costText(Money cost)
{
    // Trailing zeros go first, then a bare point: 12.5000 becomes "12.5" and 100.0000 becomes
    // "100". The point stops the loop before it reaches the zeros of the whole part.
    QString t = cost.toString(4);
    while (t.endsWith(u'0')) t.chop(1);
    if (t.endsWith(u'.')) t.chop(1);
    return t;
}
}  // namespace

frmPECON::frmPECON() : ui::Form(QStringLiteral("frmPECON"))
{
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    tConsulta = ui::named(new QLineEdit(this), "tConsulta");
    ui::LimitTyping(tConsulta, 50);
    tConsulta->setFont(QFont(QStringLiteral("Tahoma"), 10));
    dgBusca = ui::named(new QTableWidget(this), "dgBusca");
    dgBusca->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgBusca->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgBusca->setSelectionMode(QAbstractItemView::SingleSelection);
    dgBusca->verticalHeader()->hide();
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(tConsulta);
    lay->addWidget(dgBusca, 1);
    resize(620, 400);

    ui::SelectAllOnFocus(tConsulta);
    tConsulta->installEventFilter(this);
    dgBusca->installEventFilter(this);
    // Rows on show belong to the old text once it changes. Disabling the grid and clearing
    // searched_ makes the clerk search again before picking.
    connect(tConsulta, &QLineEdit::textChanged, this, [this] {
        RowsFound = false;
        RowPicked = false;
        searched_ = false;
        dgBusca->setEnabled(false);
    });
    // A disabled grid gets no mouse clicks, so this works only after Down has enabled it.
    connect(dgBusca, &QTableWidget::cellDoubleClicked, this, [this] { Pick(); });
}

bool frmPECON::articleMode() const { return mode_ == QStringLiteral("P") || mode_ == QStringLiteral("P2"); }

void frmPECON::onShow()
{
    // Every opening starts afresh, as if the dialog had just been loaded.
    mode_ = ctx().OrderLookupMode;
    setWindowTitle(kArticleCaption);
    tConsulta->clear();
    dgBusca->clear();
    dgBusca->setRowCount(0);
    dgBusca->setColumnCount(0);
    // Clearing a box that is already empty emits no textChanged, so the flags are reset here as
    // well.
    RowsFound = false;
    RowPicked = false;
    searched_ = false;
    dgBusca->setEnabled(false);
    // The counter window prices in local currency, whatever series the
    // registered-client window loaded last.
    const bool counter = mode_ == QStringLiteral("P");
    const QString currency = counter ? QString() : ctx().OrderCurrency;
    if (currency == QStringLiteral("USD")) {
        // Sale prices are stored in dollars, so a dollar order takes them unconverted.
        QueryCashRate = 1;
        QueryCreditRate = 1;
    } else {
        QueryCashRate = ctx().AgencyCashRate.toDouble();
        QueryCreditRate = ctx().AgencyCreditRate.toDouble();
    }
    tConsulta->setFocus();
}

bool frmPECON::onClose()
{
    // Back to whoever waits: the line dialog after an article pick, else the order window.
    QWidget *next = nullptr;
    // Leaving without a pick goes back to the order window even in article mode, since the line
    // dialog has no article to work on.
    if (RowPicked && articleMode()) next = core::RegisteredWindow(QStringLiteral("frmPEDET"));
    else next = OrderWindowForQuery(mode_);
    dgBusca->setRowCount(0);
    ShowInTurn(next);
    return true;
}

// Collects the rows as text first and touches the grid only when the query has succeeded, so a
// database error leaves the earlier rows on show.
void frmPECON::Search()
{
    const QString text = tConsulta->text();
    QList<QStringList> rows;
    const bool ok = core::RunShowingDbError(this, u"NO SE PUDO REALIZAR LA BUSQUEDA"_s, [&] {
        if (articleMode()) {
            OrderEntryWindow *caller = OrderWindowForQuery(mode_);
            // Scale 2 is the credit price; any other scale, or none, the cash price.
            const bool credit = core::ParseAmount(caller->scaleText()) == Money(2);
            // Both rates were fixed in onShow; the scale is read at each search, so changing it in
            // the order window affects the next search.
            const double rate = credit ? QueryCreditRate : QueryCashRate;
            // An H branch's detailed and exempt tax types are priced net of tax.
            // The counter window has no branch of its own.
            const QString taxType = mode_ == QStringLiteral("P2") ? caller->taxTypeText() : QString();
            const bool net = mode_ == QStringLiteral("P2") && ctx().OrderBranchCode == QStringLiteral("H")
                             && (taxType.startsWith(u'D') || taxType.startsWith(u'E'));
            // A factor of 0 tells OfferPrice not to divide. With a dollar price of 10, a rate of
            // 7.5 and a factor of 1.12, the net price is about 66.96; with factor 0 it is 75.
            const double factor = net ? ctx().AgencyTaxFactor.toDouble() : 0;
            for (const ArticleOffer &a : SellableArticles(core::mainDb(), text, rate, factor))
                rows.append({a.codigo, a.descripcion, a.medida, core::FormatAmount(a.precio),
                             a.precosto ? costText(*a.precosto) : QString()});
        } else {
            setWindowTitle(QStringLiteral("CONSULTA DE CLIENTES"));
            // Only "C" asks for counter clients; "C2" falls to the registered ones.
            for (const QueryClient &c : ClientsNamed(core::mainDb(), text, mode_ == QStringLiteral("C")))
                rows.append({c.codigo, c.nit, c.nombre, c.direccion});
        }
    });
    if (!ok) return;

    const bool articles = articleMode();
    dgBusca->clear();
    dgBusca->setColumnCount(articles ? kArticleColumns : kClientColumns);
    dgBusca->setHorizontalHeaderLabels(articles ? QStringList{QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION"),
                                                              QStringLiteral("MEDIDA"), QStringLiteral("PRECIO"),
                                                              QStringLiteral("PRECOSTO")}
                                                : QStringList{QStringLiteral("CODIGO"), QStringLiteral("NIT"),
                                                              QStringLiteral("NOMBRE"), QStringLiteral("DIRECCION")});
    const QList<int> widths = articles ? QList<int>{87, 367, 67, 67, 0} : QList<int>{53, 67, 200, 200};
    for (int c = 0; c < widths.size(); ++c) dgBusca->setColumnWidth(c, widths[c]);
    // A hidden column keeps its items, so Pick can still read the cost from column 4.
    dgBusca->setColumnHidden(4, articles);
    dgBusca->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            auto *item = new QTableWidgetItem(rows[r][c]);
            if (articles && c == 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes it on the next clear().
            dgBusca->setItem(r, c, item);
        }
    // The grid stays disabled until the Down key moves into it.
    RowsFound = !rows.isEmpty();
    // Set even when nothing was found, so a Down on the same text does not repeat the search and
    // its message.
    searched_ = true;
    if (!RowsFound)
        ui::MsgBox(this, QStringLiteral("NO HAY REGISTROS CON ESE FILTRO"), ui::Buttons::Ok, ui::Icon::Information);
}

void frmPECON::Pick()
{
    const int row = dgBusca->currentRow();
    // Without rows or a current row there is nothing to hand over, and the dialog stays open.
    if (!RowsFound || row < 0) return;
    auto cell = [&](int column) {
        // A cell without an item reads as empty text.
        const QTableWidgetItem *item = dgBusca->item(row, column);
        return item ? item->text() : QString();
    };
    if (articleMode()) {
        auto *dialog = core::Window<frmPEDET>(QStringLiteral("frmPEDET"));
        // The price travels as the grid shows it; a cost not recorded as 0.
        const QString cost = cell(4);
        dialog->PickArticle(cell(0), cell(1), cell(3), cost.isEmpty() ? QStringLiteral("0") : cost);
    } else {
        // The column order must match the fields of QueryClient: codigo, nit, nombre, direccion.
        OrderWindowForQuery(mode_)->SetPickedClient({cell(0), cell(1), cell(2), cell(3)});
    }
    // Must come before close(), because onClose reads it to choose the next window. The cells are
    // read earlier still, since onClose empties the grid.
    RowPicked = true;
    close();
}

bool frmPECON::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress) return ui::Form::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (key == Qt::Key_Escape && (watched == tConsulta || watched == dgBusca)) {
        close();  // without a pick
        return true;
    }
    if (watched == tConsulta) {
        static const QHash<int, QString> prefixes = {{Qt::Key_F6, QStringLiteral("AC. ES. ")},
                                                     {Qt::Key_F7, QStringLiteral("ES. DE PERF. ")},
                                                     {Qt::Key_F8, QStringLiteral("CONTRATIPO DE ")}};
        // The prefix keys are swallowed in all modes but fill the box only for the counter
        // window's articles. setText also fires textChanged, which marks earlier rows as stale.
        if (prefixes.contains(key)) {
            if (mode_ == QStringLiteral("P")) {
                tConsulta->setText(prefixes.value(key));
                tConsulta->setCursorPosition(int(tConsulta->text().size()));
            }
            return true;
        }
        // After typing "ROSA" and Down, Search runs, and if it finds rows the grid gets the focus
        // on its first row. An empty box is not searched this way, though Enter does search it.
        if (key == Qt::Key_Down) {
            // A Down typed straight after the text, before its Enter, searches
            // the text first and acts on its rows: no key the clerk types is lost.
            if (!searched_ && !tConsulta->text().isEmpty()) Search();
            if (RowsFound) {
                dgBusca->setEnabled(true);
                dgBusca->setFocus();
                // A row chosen earlier stays current when the clerk returns from the text box;
                // otherwise the first row is taken.
                if (dgBusca->currentRow() < 0) dgBusca->setCurrentCell(0, 0);
            }
            return true;
        }
        if (enter) {
            Search();
            return true;
        }
    } else if (watched == dgBusca && enter) {
        // Handled here so that Enter picks the row instead of reaching the grid's own key
        // handling.
        Pick();
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

}  // namespace tv::orders
