/*
 * Lets the user pick a date range and export it, with the label and bar following the work. The
 * constructor builds and lays out the widgets; a click on cEnviar runs Enviar, which hands both
 * dates, the folder and two display callbacks to ExportTexts. The export runs inside the click
 * handler, so the window only changes where those callbacks repaint it.
 */
#include "closing/maintenance/text_window.h"

#include "closing/maintenance/textexport.h"
#include "core/dberrorbox.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::closing {

using ui::named;

frmText::frmText() : ui::Form(u"frmText"_s)
{
    setWindowTitle(u"Envio y Recepcion de Informacion"_s);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Label1 = named(new QLabel(u"Del:"_s, this), "Label1");
    mDel = named(new ui::DatePicker(this), "mDel");
    Label2 = named(new QLabel(u"Al:"_s, this), "Label2");
    mAl = named(new ui::DatePicker(this), "mAl");
    // Both dates start at today, so pressing cEnviar without touching them exports a single day.
    mDel->setDate(Clock::today());
    mAl->setDate(Clock::today());
    cEnviar = named(new QPushButton(u"Enviar"_s, this), "cEnviar");
    cRecibir = named(new QPushButton(u"Recibir"_s, this), "cRecibir");
    btRegresar = named(new QPushButton(u"Salida"_s, this), "btRegresar");
    lMes = named(new QLabel(u"PROGRESO"_s, this), "lMes");
    lMes->setAlignment(Qt::AlignCenter);
    QFont bold = lMes->font();
    bold.setBold(true);
    lMes->setFont(bold);
    pbControl = named(new QProgressBar(this), "pbControl");
    pbControl->setTextVisible(false);
    pbControl->setValue(0);
    pbControl->setMinimumWidth(320);

    auto *lay = new QVBoxLayout(this);
    auto *dates = new QGridLayout;
    dates->addWidget(Label1, 0, 0);
    dates->addWidget(mDel, 0, 1);
    dates->addWidget(Label2, 0, 2);
    dates->addWidget(mAl, 0, 3);
    lay->addLayout(dates);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cEnviar);
    buttons->addWidget(cRecibir);
    buttons->addWidget(btRegresar);
    lay->addLayout(buttons);
    lay->addWidget(lMes);
    lay->addWidget(pbControl);
    lay->setSizeConstraint(QLayout::SetFixedSize);

    connect(cEnviar, &QPushButton::clicked, this, &frmText::Enviar);
    ui::CloseOnClick(btRegresar, this);
}

void frmText::Enviar()
{
    // The callbacks call repaint() because the event loop does not run during the export; a plain
    // update would only show once it had ended.
    const ToolDisplay display{[this](const QString &text) {
                                  lMes->setText(text);
                                  lMes->repaint();
                              },
                              [this](int value, int maximum) {
                                  // The range goes first: QProgressBar ignores a value outside its
                                  // current range.
                                  pbControl->setRange(0, maximum);
                                  pbControl->setValue(value);
                                  pbControl->repaint();
                              }};
    if (core::RunShowingDbError(this, u"NO SE GENERARON LOS ARCHIVOS"_s, [&] {
            ExportTexts(core::mainDb(), core::ctx(), mDel->date(), mAl->date(), ExportFolder(), display);
        }))
        ui::Inform(this, u"Los archivos se generaron con exito"_s, u"GENERACION"_s);
    // ExportTexts sets the bar back only when it reaches its end; this line also clears it after a
    // DbError stopped the run half-way.
    pbControl->setValue(0);
}

}  // namespace tv::closing
