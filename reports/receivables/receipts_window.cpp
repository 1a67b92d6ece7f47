/*
 * Prints the receipts of a currency and date range, either as a summary or in detail. Imprimir
 * takes the criteria from the window, fetches the rows for the chosen type, and creates the report
 * only once they have arrived, so a failed fetch leaves nothing to clean up.
 */
#include "reports/receivables/receipts_window.h"

#include "core/workcontext.h"
#include "reports/receivables/movtip.h"

#include <QComboBox>
#include <QDateEdit>

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

using core::ctx;

frmCXC_RecibosRe::frmCXC_RecibosRe()
    : CurrencyTypeWindow(u"frmCXC_RecibosRe"_s, u"Reporte de Recibos"_s, {u"R - Resumido"_s, u"D - Detallado"_s})
{}

void frmCXC_RecibosRe::Imprimir()
{
    const QDate from = mDel->date(), to = mAl->date();
    const QString currency = ChosenCurrency(tMoneda);
    const QString operation = u"NO SE PUDO GENERAR EL REPORTE"_s;
    // Both branches either set `r` or return, so it is not null after them.
    ReceivableReport *r = nullptr;
    if (tTipo->currentText().startsWith(u'D')) {
        const auto rows = RunCommand(this, operation, kMovTipDetCommand, ReceiptsDetShape(from, to, currency));
        if (!rows) return;
        r = new drCxc_MovTipDet(this);
        r->setCommandRows(kMovTipDetCommand, rows);
        // The detailed layout calls this control lNomCom, the summary lNomCorp.
        r->Controls(u"lNomCom"_s).caption = ctx().CorporateName;
    } else {
        const auto rows = FetchRows(this, operation, [&] { return kavGetRecibos(core::mainDb(), from, to, currency); });
        if (!rows) return;
        r = new drCXC_RecibosRes(this);
        r->setRows(rows);
        r->Controls(u"lNomCorp"_s).caption = ctx().CorporateName;
        r->Controls(u"lUsuario"_s).caption = ctx().SessionUserCode;
    }
    r->Controls(u"lTitulo"_s).caption = rangeCaption();
    report_ = r;
    ShowReport(this, r);
}

}  // namespace tv::receivables_reports
