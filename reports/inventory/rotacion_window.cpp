/*
 * Asks for a month and a year, reads that month's rotation and shows it as a report. Imprimir does
 * the work in one pass: fetch, stop on failure or on no rows, then build the report, fill its
 * captions and show it.
 */
#include "reports/inventory/rotacion_window.h"

#include "core/helpers.h"
#include "core/reportwindow.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

using core::ctx;
using ui::named;
namespace rr = receivables_reports;

frmRotacion::frmRotacion() : ui::Form(u"frmRotacion"_s)
{
    setWindowTitle(u"Rotacion de Inventarios"_s);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    mMes = named(new QLineEdit(this), "mMes");
    ui::LimitTyping(mMes, 2);
    mAno = named(new QLineEdit(this), "mAno");
    ui::LimitTyping(mAno, 4);
    // One filter serves both boxes, limiting typed keys through FilterDigitKey.
    for (QLineEdit *box : {mMes, mAno}) ui::InstallKeyFilter(box, [](int &key) { core::FilterDigitKey(key); });
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"MES:"_s, this), 0, 0);
    grid->addWidget(mMes, 0, 1);
    grid->addWidget(new QLabel(u"AÑO:"_s, this), 0, 2);
    grid->addWidget(mAno, 0, 3);
    // PrintButtons has to run before the connect below, which uses the btImprimir it sets.
    grid->addLayout(core::PrintButtons(this, btImprimir, btRegresar), 1, 0, 1, 4);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    connect(btImprimir, &QPushButton::clicked, this, &frmRotacion::Imprimir);
}

void frmRotacion::onShow()
{
    mMes->clear();
    mAno->clear();
}

void frmRotacion::Imprimir()
{
    const QString mes = mMes->text(), ano = mAno->text();
    // Month and year are joined as typed with no zero added: 3 and 2024 ask for 32024, while 03
    // and 2024 ask for 032024.
    const auto rows = rr::FetchRows(this, u"NO SE PUDO GENERAR EL REPORTE"_s,
                                    [&] { return RotationRows(core::mainDb(), mes + ano); });
    if (!rows) return;
    if (rows->rows.isEmpty()) {
        ui::MsgBox(this, u"No hay movimientos"_s, ui::Buttons::Ok, ui::Icon::Information, u"INFO"_s);
        return;
    }
    // Constructing the report disables this window until the report closes, so it is made only
    // once there are rows to show.
    auto *r = new drRotacion(this);
    r->setRows(rows);
    r->Controls(u"lNomCom"_s).caption = ctx().AgencyName;
    r->Controls(u"lNumero"_s).caption = u"De: "_s + mes + u" - "_s + ano;
    r->Controls(u"lFecha"_s).caption = u"DE FECHA: "_s + fmt::ShortDateText(Clock::today());
    report_ = r;
    rr::ShowReport(this, r);
}

}  // namespace tv::inventory_reports
