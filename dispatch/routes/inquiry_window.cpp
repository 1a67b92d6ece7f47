/*
 * Builds a search form over a client's invoices and fills it from kavGetFacturasCliente. Buscar
 * runs option 'A' and stores the document id out of sight in each list row; a click on a row gives
 * that id to ShowInvoice, which runs 'B' for the labels and 'C' for the product list. A failed
 * search is shown to the user, while failures in the details stay silent. Showing the form resets
 * it to an empty client and the current month.
 */
#include "dispatch/routes/inquiry_window.h"

#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "dispatch/routes/inquiry.h"
#include "dispatch/routes/routewidgets.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/widgets.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::routes {

using core::ctx;
using core::mainDb;
using ui::named;

namespace {
constexpr int kSearchKind = 66;
// The item data slot where Buscar leaves the MOVID and ShowInvoice picks it up; both must use
// column 0 with this role.
constexpr int kMovidRole = Qt::UserRole;

// A value that DateFromVariant cannot turn into a date, such as the null date of an invoice on no
// route, gives an empty text.
QString dateText(const QVariant &v)
{
    QDate d;
    QTime t;
    return fmt::DateFromVariant(v, d, t) ? fmt::FormatDate(d) : QString();
}

// Read from the work context at each call, not kept in the form, so a search or a click uses the
// agency tables set at that moment.
FacturasClienteArgs tables()
{
    FacturasClienteArgs a;
    a.headerTable = ctx().AgencyMovHeaderTable;
    a.lineTable = ctx().AgencyMovLineTable;
    return a;
}
}  // namespace

frmDes_Consultas::frmDes_Consultas() : ui::Form(u"frmDes_Consultas"_s)
{
    setWindowTitle(u"Consulta de Facturas por Cliente"_s);
    tCliente = named(new QLineEdit(this), "tCliente");
    ui::LimitTyping(tCliente, 5);
    tNombre = named(new QLineEdit(this), "tNombre");
    // Only the search dialog writes the name.
    tNombre->setReadOnly(true);
    fInicial = named(new ui::DatePicker(this), "fInicial");
    fFinal = named(new ui::DatePicker(this), "fFinal");
    btBuscar = named(new QPushButton(this), "btBuscar");
    btBuscar->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btBuscar->setToolTip(u"Click aqui para consultar"_s);
    lvData = listView(this, "lvData", {u"Numero"_s, u"Fecha"_s});
    lDir = named(new QLabel(this), "lDir");
    lEntrega = named(new QLabel(this), "lEntrega");
    lDespacho = named(new QLabel(this), "lDespacho");
    lPiloto = named(new QLabel(this), "lPiloto");
    lvProductos = listView(this, "lvProductos", {u"Codigo"_s, u"Articulo"_s, u"Cantidad"_s});
    lvProductos->headerItem()->setTextAlignment(2, Qt::AlignRight);
    lvProductos->setColumnWidth(1, 280);
    btRegresar = named(new QPushButton(u"Salida"_s, this), "btRegresar");

    auto *top = new QGridLayout;
    top->addWidget(new QLabel(u"Cliente:"_s, this), 0, 0);
    top->addWidget(tCliente, 0, 1);
    top->addWidget(new QLabel(u"Nombre:"_s, this), 0, 2);
    top->addWidget(tNombre, 0, 3, 1, 3);
    top->addWidget(new QLabel(u"Fecha Inicial:"_s, this), 1, 0);
    top->addWidget(fInicial, 1, 1);
    top->addWidget(new QLabel(u"Fecha Final:"_s, this), 1, 2);
    top->addWidget(fFinal, 1, 3);
    top->addWidget(btBuscar, 1, 4);
    auto *invoices = new QVBoxLayout;
    invoices->addWidget(new QLabel(u"FACTURAS"_s, this));
    invoices->addWidget(lvData, 1);
    auto *details = new QGridLayout;
    const std::pair<const char *, QLabel *> rows[] = {{"Direccion:", lDir},
                                                      {"Notas envio:", lEntrega},
                                                      {"Despacho:", lDespacho},
                                                      {"Piloto:", lPiloto}};
    // Counts the grid rows on past the loop: the four captions take rows 0 to 3, the PRODUCTOS
    // title row 4 and the product list row 5.
    int r = 0;
    for (const auto &[caption, label] : rows) {
        details->addWidget(new QLabel(QString::fromLatin1(caption), this), r, 0);
        details->addWidget(label, r++, 1);
    }
    details->addWidget(new QLabel(u"PRODUCTOS"_s, this), r++, 0, 1, 2);
    details->addWidget(lvProductos, r, 0, 1, 2);
    details->setColumnStretch(1, 1);
    auto *middle = new QHBoxLayout;
    middle->addLayout(invoices, 1);
    middle->addLayout(details, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btRegresar);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(middle, 1);
    lay->addLayout(buttons);
    resize(820, 480);

    ui::OnKey(tCliente, Qt::Key_F1, [this] { core::RequestSearch(this, kSearchKind); });
    // A line edit has no double-click signal, so the form watches the field's events itself; see
    // eventFilter.
    tCliente->installEventFilter(this);
    connect(btBuscar, &QPushButton::clicked, this, &frmDes_Consultas::Buscar);
    connect(lvData, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { ShowInvoice(item); });
    ui::CloseOnClick(btRegresar, this);
}

// Leaves nothing of an earlier inquiry behind. Shown on 17 May, the range runs from 1 May to 17
// May.
void frmDes_Consultas::onShow()
{
    tCliente->clear();
    tNombre->clear();
    const QDate today = Clock::today();
    fInicial->setDate(QDate(today.year(), today.month(), 1));
    fFinal->setDate(today);
    lvData->clear();
    lvProductos->clear();
    for (QLabel *l : {lDir, lEntrega, lDespacho, lPiloto}) l->clear();
}

// A double click on the client code opens the same search as F1. Returning true ends the event
// here, so the field does not also select the word under the pointer; other events go on to the
// base class.
bool frmDes_Consultas::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tCliente && event->type() == QEvent::MouseButtonDblClick) {
        core::RequestSearch(this, kSearchKind);
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

void frmDes_Consultas::Buscar()
{
    FacturasClienteArgs args = tables();
    args.cliente = tCliente->text();
    args.fechaInicial = fInicial->date();
    args.fechaFinal = fFinal->date();
    // Declared outside the lambda so that the rows outlive the guarded call and can be listed
    // after it.
    reports::RowSet rows;
    if (!core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS FACTURAS DEL CLIENTE"_s,
                                 [&] { rows = kavGetFacturasCliente(mainDb(), u'A', args); }))
        return;
    // Cleared after the read has succeeded: when the query fails, the previous list stays on
    // screen.
    lvData->clear();
    const int movid = rows.column(u"MOVID"_s), numero = rows.column(u"NUMERO"_s), fecha = rows.column(u"FECHA"_s);
    for (int i = 0; i < rows.rowCount(); ++i) {
        // Passing the tree as parent appends the row and makes the tree its owner, so the next
        // clear() deletes it.
        auto *item = new QTreeWidgetItem(lvData, {rows.value(i, numero).toString(), dateText(rows.value(i, fecha))});
        // The document id tells apart two invoice types that share a number.
        item->setData(0, kMovidRole, rows.value(i, movid));
    }
}

// Works from the id stored in the row, not from the number shown. The delivery data and the
// products are read in two separate guarded steps, so a failure in the first does not keep the
// second from running.
void frmDes_Consultas::ShowInvoice(QTreeWidgetItem *item)
{
    if (!item) return;
    FacturasClienteArgs args = tables();
    args.factura = item->data(0, kMovidRole).toString();
    // The details are a courtesy: a failing step is passed over unreported.
    const auto quietly = [](const std::function<void()> &work) {
        core::RunReportingErrors(work, [](const core::ErrorReport &) {});
    };
    quietly([&] {
        const reports::RowSet b = kavGetFacturasCliente(mainDb(), u'B', args);
        if (b.isEmpty()) return;
        const auto set = [&](QLabel *label, const char *column) {
            const QVariant v = b.value(0, QString::fromLatin1(column));
            if (!v.isNull()) label->setText(v.toString());
        };
        set(lDir, "tDir");
        set(lEntrega, "Entrega");
        // An invoice on no route shows no route nor driver.
        const QVariant numero = b.value(0, u"Numero"_s);
        // Route 120 with the description NORTE reads as "120 - ", the date, " - NORTE". The null
        // test keeps the bare dashes from showing when the left joins found no route.
        lDespacho->setText(numero.isNull() ? QString()
                                           : numero.toString() + u" - "_s + dateText(b.value(0, u"Fecha"_s)) + u" - "_s
                                                 + b.value(0, u"Descripcion"_s).toString());
        lPiloto->setText(b.value(0, u"Nombre"_s).toString());
    });
    // Emptied outside the guarded step, so if the read fails the list is blank and does not show
    // another invoice's products.
    lvProductos->clear();
    quietly([&] {
        const reports::RowSet c = kavGetFacturasCliente(mainDb(), u'C', args);
        const int codigo = c.column(u"CODIGO"_s), articulo = c.column(u"ARTICULO"_s),
                  cantidad = c.column(u"CANTIDAD"_s);
        for (int i = 0; i < c.rowCount(); ++i) {
            auto *row =
                new QTreeWidgetItem(lvProductos, {c.value(i, codigo).toString(), c.value(i, articulo).toString(),
                                                  core::FormatAmount(Money::fromVariant(c.value(i, cantidad)))});
            // Alignment is set per item in a tree widget; this matches the right-aligned header
            // set in the constructor.
            row->setTextAlignment(2, Qt::AlignRight);
        }
    });
}

}  // namespace tv::routes
