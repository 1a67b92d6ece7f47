/*
 * Lets the user choose a valuation with two check boxes and shows it in a preview. Imprimir turns
 * the boxes into a ValuationForm, opens the matching data and hands it to the report kept for that
 * layout, creating one if needed.
 */
#include "reports/inventory/inventario_window.h"

#include "core/dberrorbox.h"
#include "core/reportwindow.h"
#include "core/workcontext.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

using core::ctx;
using ui::named;
namespace rr = receivables_reports;

frmInv::frmInv() : ui::Form(u"frmInv"_s)
{
    setWindowTitle(u"Reporte de Inventarios"_s);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    chkCeros = named(new QCheckBox(u"INCLUIR CEROS"_s, this), "chkCeros");
    cResumido = named(new QCheckBox(u"RESUMIDO"_s, this), "cResumido");
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(chkCeros);
    lay->addWidget(cResumido);
    lay->addLayout(core::PrintButtons(this, btImprimir, btRegresar));
    lay->setSizeConstraint(QLayout::SetFixedSize);
    connect(btImprimir, &QPushButton::clicked, this, &frmInv::Imprimir);
}

void frmInv::onShow()
{
    chkCeros->setChecked(false);
    cResumido->setChecked(false);
}

ValuationForm frmInv::form() const
{
    // The summary wins: with both boxes ticked, INCLUIR CEROS has no effect.
    if (cResumido->isChecked()) return ValuationForm::ByDepartment;
    return chkCeros->isChecked() ? ValuationForm::AllArticles : ValuationForm::PresentArticles;
}

void frmInv::Imprimir()
{
    const ValuationForm f = form();
    // The rows are read as the pages are laid out.
    std::shared_ptr<const reports::DataSet> rows;
    // This runs before any report is touched, so a failure here leaves an open preview with its
    // old rows.
    if (!core::RunShowingDbError(this, u"NO SE PUDO GENERAR EL REPORTE"_s, [&] {
            rows = reports::streamedData(core::mainDb(), ValuationStatement(f, ctx().AgencyBalanceTable));
        }))
        return;
    // One instance of each layout: made when none is open.
    rr::ReceivableReport *r = nullptr;
    // These pointers turn null when their report is destroyed, so a new one is made only then.
    if (f == ValuationForm::ByDepartment) r = invRes_ ? invRes_.data() : (invRes_ = new drInvRes).data();
    else r = inv_ ? inv_.data() : (inv_ = new drInv).data();
    // Orientation, rows and agency name are set on every print because the report may be a reused
    // one.
    r->setOrientation(QPageLayout::Portrait);
    r->setRows(rows);
    r->Controls(u"lNomCom"_s).caption = ctx().AgencyName;
    report_ = r;
    rr::ShowReport(this, r, true);
}

}  // namespace tv::inventory_reports
