/*
 * Lets the user pick a date range and runs the deposit export over it, with a progress bar and a
 * closing message. Each showing rereads the external tables' folder and puts both dates on today.
 * The button hands folder and dates to the export, whose progress calls drive the bar while the
 * window is disabled.
 */
#include "receivables/deposits/velbrant_window.h"

#include "core/dberrorbox.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "receivables/deposits/velbrant.h"
#include "receivables/documents/ledger.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::deposits {

using ui::named;

frmVelbrant::frmVelbrant() : ui::Form(u"frmVelbrant"_s)
{
    setWindowTitle(u"Generacion de Depositos Velbrant"_s);
    setFont(QFont(u"Tahoma"_s, 10));
    Label1 = named(new QLabel(u"Ingrese el Rango de Fechas que desea Generar"_s, this), "Label1");
    Label1->setAlignment(Qt::AlignCenter);
    Label2 = named(new QLabel(u"Inicial:"_s, this), "Label2");
    Label3 = named(new QLabel(u"Final:"_s, this), "Label3");
    Inicial = named(new ui::DatePicker(this), "Inicial");
    Final = named(new ui::DatePicker(this), "Final");
    Estado = named(new QProgressBar(this), "Estado");
    Estado->setTextVisible(false);
    Estado->setValue(0);
    Generar = named(new QPushButton(u"Generar"_s, this), "Generar");

    auto *dates = new QGridLayout;
    dates->addWidget(Label2, 0, 0, Qt::AlignRight);
    dates->addWidget(Inicial, 0, 1);
    dates->addWidget(Label3, 1, 0, Qt::AlignRight);
    dates->addWidget(Final, 1, 1);
    dates->setColumnStretch(2, 1);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    lay->addLayout(dates);
    lay->addWidget(Estado);
    lay->addWidget(Generar, 0, Qt::AlignHCenter);
    resize(456, 212);

    connect(Generar, &QPushButton::clicked, this, &frmVelbrant::VelbrantDepositExport);
}

void frmVelbrant::onShow()
{
    // Read each time the window loads, so a changed setting is seen at once.
    folder_ = receivables::LedgerFolder();
    // One clock reading serves both pickers, so they agree even at midnight.
    const QDate today = Clock::today();
    Inicial->setDate(today);
    Final->setDate(today);
    // A range of 0 to 0 would show Qt's busy animation; 0 to 1 at value 0 draws an empty bar and
    // drops the maximum of an earlier run.
    Estado->setRange(0, 1);
    Estado->setValue(0);
}

void frmVelbrant::VelbrantDepositExport()
{
    VelbrantExport done = VelbrantExport::NothingInRange;
    setEnabled(false);
    const bool ok = core::RunShowingDbError(this, u"NO SE PUDO GENERAR LOS DEPOSITOS EN VELBRANT"_s, [&] {
        // The namespace is needed: unqualified, the name would find this member function instead.
        done = deposits::VelbrantDepositExport(core::mainDb(), folder_, Inicial->date(), Final->date(), Clock::today(),
                                               [this](int row, int rows) {
                                                   // The maximum goes first because QProgressBar
                                                   // ignores a value outside its range: with the
                                                   // maximum still 1, row 5 of 20 would not show.
                                                   Estado->setMaximum(rows);
                                                   Estado->setValue(row);
                                                   Estado->repaint();
                                               });
    });
    setEnabled(true);
    // After a failure `done` still holds its starting value, which would wrongly report an empty
    // range.
    if (!ok) return;
    if (done == VelbrantExport::NothingInRange)
        ui::MsgBox(this, u"No hay registros operados en ese rango de fechas"_s, ui::Buttons::Ok, ui::Icon::Information,
                   u"Info"_s);
    else ui::MsgBox(this, u"Generacion finalizada!"_s, ui::Buttons::Ok, ui::Icon::Information, u"Info"_s);
}

}  // namespace tv::deposits
