/*
 * Prints one client's aged invoices through rows stored in the database under a run stamp. LookUp
 * checks the typed code and decides whether printing is enabled; Imprimir then either hands over
 * to the general aging report or generates the client's rows in one transaction and feeds them to
 * the layout. The finished run is kept in run_, and its stamp is what deleteRunRows uses to remove
 * the stored rows. That removal happens when the timer ticks after a print, before the next
 * single-client print, and on closing.
 */
#include "reports/receivables/antik_window.h"

#include "catalogs/partners/clientes.h"
#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/reportwindow.h"
#include "core/runids.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "reports/receivables/aging_window.h"
#include "reports/receivables/frame.h"
#include "sales/orders/drantik.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

using core::ctx;
using core::mainDb;

namespace {
// LookUp and Imprimir both compare the box text with this mark exactly, so a mark with a blank
// beside it is treated as an ordinary client code.
const QString kAllClients = u"**"_s;
}

frmAntik::frmAntik() : ui::Form(u"frmAntik"_s)
{
    setWindowTitle(u"Reporte de Saldos x Antiguedad"_s);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    mFecha = ReportDatePicker(this, "mFecha");
    mCodigo = ui::named(new QLineEdit(this), "mCodigo");
    ui::LimitTyping(mCodigo, 5);
    SearchField(this, mCodigo, 12);
    mNombre = ui::named(new QLineEdit(this), "mNombre");
    mNombre->setEnabled(false);
    Timer1 = ui::named(new QTimer(this), "Timer1");
    Timer1->setInterval(1000);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"Fecha de Reporte:"_s, this), 0, 0);
    grid->addWidget(mFecha, 0, 1);
    grid->addWidget(new QLabel(u"Codigo de Cliente:"_s, this), 1, 0);
    grid->addWidget(mCodigo, 1, 1);
    grid->addWidget(new QLabel(u"Cliente:"_s, this), 2, 0);
    grid->addWidget(mNombre, 2, 1);
    grid->addLayout(core::PrintButtons(this, btImprimir, btRegresar), 3, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    connect(mCodigo, &QLineEdit::editingFinished, this, &frmAntik::LookUp);
    connect(btImprimir, &QPushButton::clicked, this, &frmAntik::Imprimir);
    // A QTimer repeats by default, so it is stopped first: each start leads to one deletion, about
    // 1000 ms after the report was shown.
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        deleteRunRows();
    });
}

void frmAntik::onShow()
{
    ui::MsgBox(this, kAntikReplaced);
    // Queued, so the close runs from the event loop after this handler has returned instead of in
    // the middle of showing the window.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// The print button follows the result: enabled for the all-clients mark or a found client,
// disabled for an unknown code. If the read fails, the method leaves early and both name and
// button keep their former state.
void frmAntik::LookUp()
{
    const QString code = mCodigo->text();
    if (code == kAllClients) {
        mNombre->setText(u"TODOS LOS CLIENTES"_s);
        btImprimir->setEnabled(true);
        return;
    }
    std::optional<partners::ClientRecord> c;
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER EL CLIENTE"_s,
                                 [&] { c = partners::FindClient(mainDb(), code); }))
        return;
    mNombre->setText(c ? c->nombre : u"ERROR, CLIENTE NO ENCONTRADO"_s);
    btImprimir->setEnabled(c.has_value());
}

void frmAntik::Imprimir()
{
    // This branch returns before the timer and run_ are touched, so an earlier single-client run
    // is still removed by its own timer or on closing.
    if (mCodigo->text() == kAllClients) {
        drAntik2 *r =
            GeneralAgingReport(this, this, QString(),
                               u"REPORTE GENERAL DE CUENTAS POR COBAR AL : "_s + core::LongDateText(Clock::today()));
        if (!r) return;
        report_ = r;
        ShowReport(this, r);
        return;
    }
    // The previous run is done with; the report date is aged from its start.
    Timer1->stop();
    // Has to come before run_ is replaced below, because run_ holds the only stamp by which the
    // earlier rows can be found.
    deleteRunRows();
    // Filled locally and copied to run_ only when it has rows, so a failed or empty run does not
    // overwrite the stamp held there.
    orders::AgingRun run;
    const QDate date = mFecha->date();
    const bool ok = core::RunShowingDbError(this, u"NO SE PUDO GENERAR EL REPORTE"_s, [&] {
        const db::Database &db = mainDb();
        db::Transaction t(db);
        run.stamp = core::ReserveRunStamp(db, Clock::now(), ctx().SessionUserCode);
        run.rows =
            reports::RowSet({u"NUMERO"_s, u"FECHA"_s, u"FVENCIMIENTO"_s, u"D30"_s, u"D60"_s, u"D90"_s, u"DMAS"_s});
        orders::AppendAgingRows(db, ctx().AgencyMovHeaderTable, mCodigo->text(), QDateTime(date, QTime(0, 0)), run);
        // Without invoices nothing is kept, not even the stamp.
        if (!run.rows.isEmpty()) t.commit();
    });
    if (!ok) return;
    if (run.rows.isEmpty()) {
        ui::Inform(this, u"No tiene movimientos"_s, u"INFO"_s);
        return;
    }
    run_ = run;
    auto *r = new orders::drAntik;
    r->setRows(run_.rows);
    r->bindAgingFields();
    r->Controls(u"lNomCom"_s).caption = ctx().AgencyName;
    r->Controls(u"lClie"_s).caption = mNombre->text();
    r->Controls(u"lFecha"_s).caption = u"DE FECHA: "_s + fmt::ShortDateText(date);
    r->setTotals(run_.d30, run_.d60, run_.d90, run_.dMas);
    // The window waits while its layout is open.
    setEnabled(false);
    // The guarded pointer turns null if the window is destroyed, so the handler re-enables it only
    // while it still exists.
    QPointer<frmAntik> self(this);
    connect(r, &reports::Report::unloaded, this, [self] {
        if (self) self->setEnabled(true);
    });
    r->Show();
    report_ = r;
    Timer1->start();
}

void frmAntik::deleteRunRows()
{
    // An empty stamp means that no run has been kept yet. The stamp is not cleared afterwards, so
    // a later call repeats the delete for the same run.
    if (run_.stamp.isEmpty()) return;
    core::RunShowingDbError(this, u"NO SE PUDIERON BORRAR LOS SALDOS DEL CLIENTE"_s,
                            [&] { orders::DeleteAgingRows(mainDb(), run_.stamp); });
}

// The timer is stopped so that it cannot fire after the deletion done here. A failed deletion is
// reported but does not keep the window open.
bool frmAntik::onClose()
{
    Timer1->stop();
    deleteRunRows();
    return true;
}

}  // namespace tv::receivables_reports
