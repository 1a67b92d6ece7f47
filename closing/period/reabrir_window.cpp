/*
 * Reopens a closed month after checking that it exists and asking for confirmation. The typed
 * month and year go unchanged to ClosedMonthRows, whose count decides whether the question is
 * asked at all, and then to ReopenMonth. Both database steps run inside RunShowingDbError, so a
 * false result means the error has been shown and ReAbrir only has to stop.
 */
#include "closing/period/reabrir_window.h"

#include "closing/period/period.h"
#include "closing/period/progresswindow.h"
#include "core/dberrorbox.h"
#include "core/workcontext.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::closing {

using core::ctx;
using core::mainDb;
using ui::named;

frmReabrir::frmReabrir() : ui::Form(u"frmReabrir"_s)
{
    setWindowTitle(u"Reabrir Mes Cerrado"_s);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Shape1 = named(new QFrame(this), "Shape1");
    Shape1->setAutoFillBackground(true);
    Shape1->setFrameShape(QFrame::Box);
    Label1 = BoldLabel(Shape1, u"MES:"_s, "Label1", false);
    mMes = named(new QLineEdit(Shape1), "mMes");
    ui::LimitTyping(mMes, 2);
    Label2 = BoldLabel(Shape1, u"AÑO:"_s, "Label2", false);
    mAno = named(new QLineEdit(Shape1), "mAno");
    ui::LimitTyping(mAno, 4);
    Label3 = named(new QLabel(u"Reabriendo mes:"_s, this), "Label3");
    pb1 = named(new QProgressBar(this), "pb1");
    pb1->setValue(0);
    btReAbrir = named(new QPushButton(u"Re Abrir"_s, this), "btReAbrir");
    btRegresar = named(new QPushButton(u"Salida"_s, this), "btRegresar");

    auto *fields = new QGridLayout(Shape1);
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(mMes, 0, 1);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(mAno, 1, 1);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(Shape1);
    lay->addWidget(Label3);
    lay->addWidget(pb1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btReAbrir);
    buttons->addWidget(btRegresar);
    lay->addLayout(buttons);
    setFixedSize(320, 220);

    connect(btReAbrir, &QPushButton::clicked, this, [this] { ReAbrir(); });
    ui::CloseOnClick(btRegresar, this);
}

bool frmReabrir::ReAbrir()
{
    // Read once, so the count, the question and the reopening all refer to the same month.
    const QString mes = mMes->text(), ano = mAno->text();
    int rows = 0;
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER EL MES CERRADO"_s,
                                 [&] { rows = ClosedMonthRows(mainDb(), PeriodTables::of(ctx()), mes, ano); }))
        return false;
    // A count of zero ends here, before the question, so ReopenMonth is reached only for a month
    // that has rows.
    if (rows == 0) {
        ui::MsgBox(this, u"No existe mes cerrado"_s);
        return false;
    }
    ui::MsgBox(this, QString::number(rows));
    if (ui::MsgBox(this, u"Desea re abrir mes"_s, ui::Buttons::YesNo) != ui::Answer::Yes) return false;
    pb1->hide();
    // A disabled window takes no clicks, so the button cannot start a second reopening while this
    // one runs.
    setEnabled(false);
    const bool ok =
        core::RunShowingDbError(this, u"NO SE PUDO RE ABRIR EL MES"_s, [&] { ReopenMonth(mainDb(), ctx(), mes, ano); });
    // Reached after a failure too, because the error comes back as false; otherwise the window
    // would stay locked.
    setEnabled(true);
    if (ok) ui::MsgBox(this, u"Mes ha sido Re Abierto"_s);
    return ok;
}

}  // namespace tv::closing
