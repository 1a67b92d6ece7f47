#include "reports/inventory/movtipo_window.h"

#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/reportwindow.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

using core::ctx;
using core::mainDb;
using ui::named;

frmMovTip::frmMovTip() : ui::Form(u"frmMovTip"_s)
{
    setAttribute(Qt::WA_DeleteOnClose, true);  // loaded by the menu, unloaded on close
    setWindowTitle(u"Reporte de Movimientos x Tipo"_s);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    // Made in the order Tab and Enter walk them: the type, the kind of report,
    // the range's option, the dates, then the correlatives of their option,
    // whose last box leads straight to "Imprimir", so that a clerk types the
    // dates (and the correlatives) and prints with Enter, Enter.
    cTipos = named(new QComboBox(this), "cTipos");
    fxTipo = named(new QGroupBox(this), "fxTipo");
    opDeta = named(new QRadioButton(u"Detallado"_s, fxTipo), "opDeta");
    opRes = named(new QRadioButton(u"Resumido"_s, fxTipo), "opRes");
    chkEx = named(new QCheckBox(u"Mostrar solo Excentos"_s, this), "chkEx");
    oFecha = named(new QRadioButton(u"POR RANGO DE FECHAS"_s, this), "oFecha");
    oCorre = named(new QRadioButton(u"POR RANGO CORRELATIVO"_s, this), "oCorre");
    f1 = named(new QGroupBox(this), "f1");
    mDel = named(new ui::DatePicker(f1), "mDel");
    mAl = named(new ui::DatePicker(f1), "mAl");
    F2 = named(new QGroupBox(this), "F2");
    cInicial = named(new QLineEdit(F2), "cInicial");
    cFinal = named(new QLineEdit(F2), "cFinal");
    auto *range = new QButtonGroup(this);
    range->addButton(oFecha);
    range->addButton(oCorre);

    // Each range on a line of its own, the dates above the correlatives.
    auto *dates = new QHBoxLayout(f1);
    dates->addWidget(new QLabel(u"FECHA INICIAL :"_s, f1));
    dates->addWidget(mDel);
    dates->addWidget(new QLabel(u"FECHA FINAL :"_s, f1));
    dates->addWidget(mAl);
    auto *numbers = new QHBoxLayout(F2);
    numbers->addWidget(new QLabel(u"CORRELATIVO INICIAL :"_s, F2));
    numbers->addWidget(cInicial);
    numbers->addWidget(new QLabel(u"CORRELATIVO FINAL :"_s, F2));
    numbers->addWidget(cFinal);
    auto *kind = new QHBoxLayout(fxTipo);
    kind->addWidget(opDeta);
    kind->addWidget(opRes);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"Codigo Movimiento:"_s, this), 0, 0);
    grid->addWidget(cTipos, 0, 1, 1, 2);
    grid->addWidget(fxTipo, 1, 0);
    grid->addWidget(chkEx, 1, 1, 1, 2);
    grid->addWidget(oFecha, 2, 0);
    grid->addWidget(oCorre, 2, 1, 1, 2);
    grid->addWidget(f1, 3, 0, 1, 3);
    grid->addWidget(F2, 4, 0, 1, 3);
    grid->addLayout(core::PrintButtons(this, btImprimir, btRegresar), 5, 0, 1, 3);
    resize(620, 240);

    // The type list is read once per load: codes padded to three characters,
    // as the general-sales entry is, so the first three characters are the code.
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS TRANSACCIONES"_s, [this] {
        db::Query q(mainDb(), u"SELECT CODIGO, NOMBRE FROM TRANSACCIONES ORDER BY CODIGO"_s);
        q.exec();
        while (q.next()) cTipos->addItem(q.trimmed(u"CODIGO"_s).leftJustified(3) + u" - "_s + q.text(u"NOMBRE"_s));
    });
    cTipos->addItem(u"SV  - GENERAL VENTA"_s);
    cTipos->setCurrentIndex(0);
    mDel->setDate(Clock::today());
    mAl->setDate(Clock::today());
    oFecha->setChecked(true);
    opDeta->setChecked(true);
    for (QLineEdit *box : {cInicial, cFinal}) ui::InstallKeyFilter(box, [](int &key) { core::FilterDigitKey(key); });

    // The correlative range reports in detail only.
    connect(oCorre, &QRadioButton::clicked, this, [this] {
        if (!oCorre->isChecked()) return;
        opDeta->setChecked(true);
        fxTipo->setEnabled(false);
    });
    connect(oFecha, &QRadioButton::clicked, this, [this] { fxTipo->setEnabled(true); });
    connect(btImprimir, &QPushButton::clicked, this, &frmMovTip::Imprimir);

    // Every report selects by the dates, under either option: they always
    // take typing. The correlatives take it only under their own option, so
    // Enter passes them by under "POR RANGO DE FECHAS".
    ui::BoxesOfOption(oCorre, {cInicial, cFinal});
}

void frmMovTip::Imprimir()
{
    const QString item = cTipos->currentText();
    run_ = PlanMovTipo(item, opDeta->isChecked(), chkEx->isChecked(), ctx().AgencyNumber);
    core::BandedFrame *r = nullptr;
    switch (run_.layout) {
    case MovTipoLayout::Documents:
        if (!documents_) documents_ = new arMovTip(this);
        r = documents_;
        break;
    case MovTipoLayout::Days:
        if (!days_) days_ = new arMovTip2(this);
        r = days_;
        break;
    case MovTipoLayout::General:
        if (!general_) general_ = new arMovTip3(this);
        r = general_;
        break;
    }
    report_ = r;
    // The correlative boxes take no part: every report selects by date.
    const QDate from = mDel->date(), to = mAl->date();
    r->dcRepo.setStream([db = mainDb(), run = run_, from, to, agency = ctx().AgencyNumber] {
        return StreamMovTipo(db, run, from, to, agency);
    });
    r->Controls(u"NomCorp"_s).caption = ctx().AgencyName;
    r->Controls(u"lReporte"_s).caption = run_.title;
    r->Controls(u"lInicial"_s).caption = u"TRANSACCION: "_s + item;
    r->Controls(u"lFinal"_s).caption =
        u"FECHA INICIAL: "_s + fmt::ShortDateText(from) + u"  FECHA FINAL: "_s + fmt::ShortDateText(to);
    r->Controls(u"lUsuario"_s).caption = ctx().SessionUserCode;
    r->Start(u"NO SE PUDO GENERAR EL REPORTE"_s);
}

}  // namespace tv::inventory_reports
