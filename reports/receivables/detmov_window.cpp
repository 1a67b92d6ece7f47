/*
 * Runs the report in two steps with a timer between them. Imprimir rebuilds the client balances,
 * moving the bar as it goes, and starts Timer1 if there was anything to rebuild; the tick fetches
 * the clients of the range and opens drDetMov. The window is disabled while the report is open,
 * and the report's end enables it again. Showing or closing the window stops the timer, which
 * drops a report still waiting.
 */
#include "reports/receivables/detmov_window.h"

#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/reportenv.h"
#include "core/reportwindow.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "reports/receivables/detmov.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

using core::ctx;
using core::mainDb;
using ui::named;

frmDetMov::frmDetMov() : ui::Form(u"frmDetMov"_s)
{
    setWindowTitle(u"Detalle de Movimientos"_s);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    mDel = named(new QLineEdit(this), "mDel");
    mAl = named(new QLineEdit(this), "mAl");
    ui::LimitTyping(mDel, 5);
    ui::LimitTyping(mAl, 5);
    mBar = named(new QProgressBar(this), "mBar");
    mBar->setTextVisible(false);
    mBar->setValue(0);
    Timer1 = named(new QTimer(this), "Timer1");
    Timer1->setInterval(3000);

    auto *range = new QGridLayout;
    range->addWidget(new QLabel(u"Del:"_s, this), 0, 0);
    range->addWidget(mDel, 0, 1);
    range->addWidget(new QLabel(u"Al:"_s, this), 0, 2);
    range->addWidget(mAl, 0, 3);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(range);
    lay->addWidget(mBar);
    lay->addLayout(core::PrintButtons(this, btImprimir, btRegresar));
    lay->setSizeConstraint(QLayout::SetFixedSize);
    ui::EnterMovesNext({mDel, mAl, btImprimir});

    connect(btImprimir, &QPushButton::clicked, this, &frmDetMov::Imprimir);
    connect(Timer1, &QTimer::timeout, this, &frmDetMov::Timer1_Timer);
}

void frmDetMov::onShow()
{
    Timer1->stop();
    mBar->setValue(0);
    core::RunShowingDbError(this, u"NO SE PUDO LEER LOS CLIENTES"_s, [&] {
        const auto [first, last] = core::CodeRange(mainDb(), u"CLIENTES"_s);
        mDel->setText(first);
        mAl->setText(last);
    });
}

bool frmDetMov::onClose()
{
    // A report still waiting for its tick has no window to come back to.
    Timer1->stop();
    return true;
}

void frmDetMov::Imprimir()
{
    // Two flags for three outcomes: `ok` false is a database error, `ok` with `rebuilt` false
    // means there is no open document, and both true lets the report go on.
    bool rebuilt = false;
    const bool ok = core::RunShowingDbError(this, u"NO SE PUDO ACTUALIZAR LOS SALDOS DE LOS CLIENTES"_s, [&] {
        rebuilt = RebuildClientBalances(mainDb(), ctx().AgencyMovHeaderTable, [this](int value, int maximum) {
            mBar->setRange(0, maximum);
            mBar->setValue(value);
            // The rebuild keeps the event loop from running, so the bar has to be painted at once;
            // an ordinary update would show only after the last row.
            mBar->repaint();
        });
    });
    mBar->setValue(0);
    if (!ok) return;
    if (!rebuilt) {
        ui::Inform(this, u"No Hay Movimientos para el reporte"_s, u"Info"_s);
        return;
    }
    // Starting a running timer begins its interval anew, so a second click during the wait still
    // leads to one report.
    Timer1->start();
}

void frmDetMov::Timer1_Timer()
{
    // A QTimer repeats by default; without this stop each further interval would open another
    // report.
    Timer1->stop();
    const bool ok = core::RunShowingDbError(this, u"NO SE PUDO GENERAR EL REPORTE"_s, [&] {
        core::DataEnvironment &env = core::DEMain();
        // The bounds are read at the tick, not at the click, so codes changed during the wait are
        // the ones used.
        env.setShape(u"cTest"_s, ClientCreditShape(ctx().AgencyMovHeaderTable, mDel->text(), mAl->text()));
        env.run(u"cTest"_s);
    });
    if (!ok) return;
    auto *r = new drDetMov(this);
    r->Controls(u"lNomCom"_s).caption = ctx().AgencyName;
    r->Controls(u"lFecha"_s).caption = u"DE FECHA: "_s + core::LongDateText(Clock::today());
    // Disabled only after the fetch succeeded and the report exists, because it is drDetMov's
    // Terminate that enables the window again.
    setEnabled(false);
    report_ = r;
    r->Show();
}

}  // namespace tv::receivables_reports
