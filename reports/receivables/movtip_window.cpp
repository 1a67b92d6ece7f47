/*
 * Lets the user choose a movement type, a range of days and options, then prints the plain or the
 * detailed list. Both print paths take the same course: read the choices, fetch the data with
 * errors shown to the user, create the report, fill its blank labels by name and show it. The
 * type's code travels in the combo's Tag, which is set when the user picks an entry. report_ is a
 * QPointer, so it becomes null once the report object is deleted.
 */
#include "reports/receivables/movtip_window.h"

#include "core/codecombo.h"
#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/reportwindow.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "reports/receivables/movtip.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

using core::ctx;
using ui::named;

namespace {
const QString kOperation = u"NO SE PUDO GENERAR EL REPORTE"_s;

QLineEdit *numberBox(QWidget *parent, const char *name)
{
    // The filter takes the key by reference, so FilterDigitKey can change it before the box
    // handles it.
    auto *box = named(new QLineEdit(parent), name);
    ui::LimitTyping(box, 15);
    ui::InstallKeyFilter(box, [](int &key) { core::FilterDigitKey(key); });
    return box;
}

// Two labelled boxes one under the other inside `frame`.
void framePair(QGroupBox *frame, const QString &first, QWidget *a, const QString &second, QWidget *b)
{
    // The grid installs itself as the frame's layout, and a widget holds only one, so each frame
    // can pass through here once.
    auto *grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(first, frame), 0, 0);
    grid->addWidget(a, 0, 1);
    grid->addWidget(new QLabel(second, frame), 1, 0);
    grid->addWidget(b, 1, 1);
}
}  // namespace

frCxc_MovTip::frCxc_MovTip() : ui::Form(u"frCxc_MovTip"_s)
{
    setWindowTitle(u"Reporte de Movimientos x Tipo"_s);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    Cxc_Transaccion = named(new core::CodeCombo(this), "Cxc_Transaccion");
    Cxc_Transaccion->setEditable(false);
    Cxc_Transaccion->setMinimumWidth(320);
    Cxc_Transaccion->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    f1 = named(new QGroupBox(this), "f1");
    mDel = ReportDatePicker(f1, "mDel");
    mAl = ReportDatePicker(f1, "mAl");
    framePair(f1, u"FECHA INICIAL :"_s, mDel, u"FECHA FINAL :"_s, mAl);

    chkSaldo = named(new QCheckBox(u"Solo documentos con Saldo"_s, this), "chkSaldo");
    fxTipo = named(new QGroupBox(this), "fxTipo");
    cDetallado = named(new QCheckBox(u"Detallar Documentos Abonados"_s, fxTipo), "cDetallado");
    (new QVBoxLayout(fxTipo))->addWidget(cDetallado);

    oFecha = named(new QRadioButton(u"POR RANGO DE FECHAS"_s, this), "oFecha");
    oCorre = named(new QRadioButton(u"POR RANGO CORRELATIVO"_s, this), "oCorre");
    F2 = named(new QGroupBox(this), "F2");
    cInicial = numberBox(F2, "cInicial");
    cFinal = numberBox(F2, "cFinal");
    framePair(F2, u"CORRELATIVO INICIAL :"_s, cInicial, u"CORRELATIVO FINAL :"_s, cFinal);

    auto *type = new QHBoxLayout;
    type->addWidget(new QLabel(u"Codigo Movimiento:"_s, this));
    type->addWidget(Cxc_Transaccion, 1);
    auto *options = new QHBoxLayout;
    options->addWidget(oFecha);
    options->addWidget(oCorre);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(type);
    lay->addWidget(f1);
    lay->addWidget(chkSaldo);
    lay->addWidget(fxTipo);
    lay->addLayout(options);
    lay->addWidget(F2);
    // Creates the two print buttons and sets btImprimir and btRegresar, so this has to come before
    // the connect that uses btImprimir.
    lay->addLayout(core::PrintButtons(this, btImprimir, btRegresar));
    lay->setSizeConstraint(QLayout::SetFixedSize);

    // The picked entry's code is what every print selects by.
    connect(Cxc_Transaccion, &QComboBox::activated, this,
            [this] { Cxc_Transaccion->Tag = Cxc_Transaccion->currentKey(); });
    connect(oFecha, &QRadioButton::clicked, this, [this] { fxTipo->setEnabled(true); });
    connect(btImprimir, &QPushButton::clicked, this, &frCxc_MovTip::Imprimir);
}

void frCxc_MovTip::onShow()
{
    const QDate today = Clock::today();
    mDel->setDate(today);
    mAl->setDate(today);
    // Runs at each show, so types added meanwhile appear. An entry displays the code and
    // description joined, such as "005-ABC", while the code alone is its key.
    core::RunShowingDbError(this, u"NO SE PUDO LEER LOS DATOS DEL REPORTE"_s, [this] {
        core::FillCodeCombo(Cxc_Transaccion, u"Descripcion"_s, u"Codigo"_s,
                            u"SELECT CODIGO AS Codigo, CODIGO || '-' || DESCRIPCION AS Descripcion "
                            "FROM CXC_TRANSACCIONES WHERE CONDICION = 'M' ORDER BY CODIGO"_s,
                            false, QString());
    });
    // setChecked does not emit `clicked`, so the handler that enables fxTipo does not run and the
    // next line enables it directly.
    oFecha->setChecked(true);
    fxTipo->setEnabled(true);
    cInicial->clear();
    cFinal->clear();
}

void frCxc_MovTip::Imprimir()
{
    if (cDetallado->isChecked()) printDetailed();
    else printPlain();
}

void frCxc_MovTip::printPlain()
{
    // The choices are copied once, so the dates printed in the heading are the same ones the query
    // used.
    const QString type = Cxc_Transaccion->Tag;
    const QDate from = mDel->date(), to = mAl->date();
    const bool withBalance = chkSaldo->isChecked();
    const auto rows =
        FetchRows(this, kOperation, [&] { return MovTipRows(core::mainDb(), type, from, to, withBalance); });
    // A null result means the read failed and ends the print here. A read that worked but found no
    // documents is a separate case and gets its own message below.
    if (!rows) return;
    if (rows->rows.isEmpty()) {
        ui::MsgBox(this, u"No hay movimientos para reporte"_s, ui::Buttons::Ok, ui::Icon::Information, u"Info"_s);
        return;
    }
    auto *r = new drCxc_MovTip(this);
    r->setRows(rows);
    r->Controls(u"lNomCom"_s).caption = ctx().AgencyName;
    r->Controls(u"lTipo"_s).caption = Cxc_Transaccion->currentText();
    r->Controls(u"lFechas"_s).caption = u"Del: "_s + fmt::ShortDateText(from) + u" Al: "_s + fmt::ShortDateText(to);
    // Kept before the report is shown, so report() already returns the new one while ShowReport
    // runs.
    report_ = r;
    ShowReport(this, r);
}

void frCxc_MovTip::printDetailed()
{
    const QDate from = mDel->date(), to = mAl->date();
    // MovTipDetShape only describes the queries, and RunCommand runs them. The same command name
    // is given to setCommandRows below, which ties the rows to the command the report reads.
    const auto rows = RunCommand(this, kOperation, kMovTipDetCommand, MovTipDetShape(Cxc_Transaccion->Tag, from, to));
    if (!rows) return;
    auto *r = new drCxc_MovTipDet(this);
    r->setCommandRows(kMovTipDetCommand, rows);
    r->Controls(u"lNomCom"_s).caption = ctx().AgencyName;
    // This layout has no separate labels for the type and the dates, so the title carries both in
    // one line.
    r->Controls(u"lTitulo"_s).caption = u"DETALLE DE: "_s + Cxc_Transaccion->currentText() + u"    DEL: "_s
                                        + fmt::ShortDateText(from) + u" AL: "_s + fmt::ShortDateText(to);
    report_ = r;
    ShowReport(this, r);
}

}  // namespace tv::receivables_reports
