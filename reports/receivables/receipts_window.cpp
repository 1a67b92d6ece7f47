#include "reports/receivables/receipts_window.h"

#include "core/reportwindow.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/ui/widgets.h"
#include "reports/receivables/movtip.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

using core::ctx;

frmCXC_RecibosRe::frmCXC_RecibosRe() : ui::Form(u"frmCXC_RecibosRe"_s)
{
    setWindowTitle(u"Reporte de Recibos"_s);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    mDel = ReportDatePicker(this, "mDel");
    mAl = ReportDatePicker(this, "mAl");
    tMoneda = CurrencyList(this);
    tTipo = ui::named(new QComboBox(this), "tTipo");
    tTipo->setEditable(false);
    tTipo->setFont(tMoneda->font());
    tTipo->addItems({u"R - Resumido"_s, u"D - Detallado"_s});
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"FECHA INICIAL :"_s, this), 0, 0);
    grid->addWidget(mDel, 0, 1);
    grid->addWidget(new QLabel(u"FECHA FINAL :"_s, this), 1, 0);
    grid->addWidget(mAl, 1, 1);
    grid->addWidget(new QLabel(u"MONEDA:"_s, this), 2, 0);
    grid->addWidget(tMoneda, 2, 1);
    grid->addWidget(new QLabel(u"TIPO:"_s, this), 3, 0);
    grid->addWidget(tTipo, 3, 1);
    grid->addLayout(core::PrintButtons(this, btImprimir, btRegresar), 4, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    connect(btImprimir, &QPushButton::clicked, this, &frmCXC_RecibosRe::Imprimir);
}

void frmCXC_RecibosRe::onShow()
{
    LoadCriteria(this, tMoneda, nullptr);
    const QDate today = Clock::today();
    mDel->setDate(today);
    mAl->setDate(today);
    tTipo->setCurrentIndex(0);
}

void frmCXC_RecibosRe::Imprimir()
{
    const QDate from = mDel->date(), to = mAl->date();
    const QString currency = ChosenCurrency(tMoneda);
    const QString range = u"DEL: "_s + fmt::ShortDateText(from) + u"  AL: "_s + fmt::ShortDateText(to) + u"  MONEDA: "_s
                          + tMoneda->currentText();
    const QString operation = u"NO SE PUDO GENERAR EL REPORTE"_s;
    ReceivableReport *r = nullptr;
    if (tTipo->currentText().startsWith(u'D')) {
        const auto rows = RunCommand(this, operation, kMovTipDetCommand, ReceiptsDetShape(from, to, currency));
        if (!rows) return;
        r = new drCxc_MovTipDet(this);
        r->setCommandRows(kMovTipDetCommand, rows);
        r->Controls(u"lNomCom"_s).caption = ctx().CorporateName;
    } else {
        const auto rows = FetchRows(this, operation, [&] { return kavGetRecibos(core::mainDb(), from, to, currency); });
        if (!rows) return;
        r = new drCXC_RecibosRes(this);
        r->setRows(rows);
        r->Controls(u"lNomCorp"_s).caption = ctx().CorporateName;
        r->Controls(u"lUsuario"_s).caption = ctx().SessionUserCode;
    }
    r->Controls(u"lTitulo"_s).caption = range;
    report_ = r;
    ShowReport(this, r);
}

}  // namespace tv::receivables_reports
