/*
 * Lists the clients of one seller. Showing the window refills the seller combo from the main
 * database; printing cuts the code out of the chosen entry, fetches the matching clients and puts
 * them on a new report. The combo's text is what links the two steps, so the way an entry is
 * composed and the way its code is taken back must agree. A failed read or an empty result ends
 * the printing before a report is built.
 */
#include "reports/inventory/sellerclients.h"
#include "platform/db/dialect.h"

#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/reportwindow.h"
#include "core/workcontext.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "reports/inventory/commissions.h"
#include "reports/inventory/listlayout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

using namespace reports;
using core::ctx;
namespace rr = receivables_reports;

RowSet SellerClientRows(const db::Database &db, const QString &seller)
{
    // RTRIM on the column lets a code stored with padding match, and CODIGO as second key keeps
    // clients of equal name in a fixed order.
    db::Query q(db, u"SELECT CODIGO, NOMBRE FROM CLIENTES WHERE RTRIM(VENDEDOR) = :v ORDER BY "_s
                        + db::spanish(u"NOMBRE"_s) + u", CODIGO"_s);
    q.bindCode(u":v"_s, seller).exec();
    return RowSet::fromQuery(q);
}

Layout VenxClieLayout()
{
    ListLayoutPlan s;
    s.name = u"drVenxClie"_s;
    s.title = u"DataReport1"_s;
    s.reportFooter = u"Section5"_s;
    s.titleCaption = u"LISTADO DE CLIENTES POR VENDEDOR"_s;
    s.captionLines = {u"lArticulo"_s, u"lFecha"_s};
    s.columns = {{u"Label1"_s, u"CODIGO"_s, u"cCodigo"_s, u"CODIGO"_s, 2200},
                 {u"Label2"_s, u"NOMBRE"_s, u"cDesc"_s, u"NOMBRE"_s, 7880}};
    return ListLayout(s);
}

frmVenxClie::frmVenxClie() : ui::Form(u"frmVenxClie"_s)
{
    setWindowTitle(u"Clientes x Vendedor"_s);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    cbVendedor = ui::named(new QComboBox(this), "cbVendedor");
    cbVendedor->setFont(QFont(u"Courier New"_s, 8));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"VENDEDOR"_s, this), 0, 0);
    grid->addWidget(cbVendedor, 0, 1);
    grid->addLayout(core::PrintButtons(this, btImprimir, btRegresar), 1, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    connect(btImprimir, &QPushButton::clicked, this, &frmVenxClie::Imprimir);
}

void frmVenxClie::onShow()
{
    cbVendedor->clear();
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS VENDEDORES"_s, [&] {
        // The code is padded to five characters, the width Imprimir takes back with left(5).
        // Another width here would send the query a cut code or part of the separator.
        for (const core::PickRow &s : SellerPickRows(core::mainDb()))
            cbVendedor->addItem(core::PadText(s.Codigo, 5, true) + u" - "_s + s.Nombre);
    });
    if (cbVendedor->count() > 0) cbVendedor->setCurrentIndex(0);
}

void frmVenxClie::Imprimir()
{
    const QString item = cbVendedor->currentText();
    const auto rows = rr::FetchRows(this, u"NO SE PUDO GENERAR EL REPORTE"_s,
                                    [&] { return SellerClientRows(core::mainDb(), item.left(5)); });
    if (!rows) return;
    if (rows->rows.isEmpty()) {
        ui::MsgBox(this, u"No hay clientes relacionados a este vendedor"_s, ui::Buttons::Ok, ui::Icon::Information,
                   u"Información"_s);
        return;
    }
    // The report gets no parent. report_ is a QPointer, so it turns null by itself once the report
    // is destroyed.
    auto *r = new rr::ReceivableReport(VenxClieLayout(), nullptr);
    r->setRows(rows);
    r->Controls(u"lNomCom"_s).caption = ctx().AgencyName;
    r->Controls(u"lArticulo"_s).caption = u"VENDEDOR: "_s + item;
    report_ = r;
    rr::ShowReport(this, r, true);
}

}  // namespace tv::inventory_reports
