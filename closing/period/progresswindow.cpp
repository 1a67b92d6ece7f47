/*
 * Turns the progress reports of a close or an update into label texts and bar positions, with the
 * initialisation on one label and bar and the later phases taking turns on the other pair.
 */
#include "closing/period/progresswindow.h"

#include "platform/ui/forms.h"

#include <QLabel>
#include <QProgressBar>

using namespace Qt::StringLiterals;

namespace tv::closing {

namespace {
QString phaseText(Phase phase)
{
    switch (phase) {
    case Phase::Entries: return u"ACTUALIZANDO INGRESOS"_s;
    case Phase::Exits: return u"ACTUALIZANDO EGRESOS"_s;
    case Phase::Costs: return u"ACTUALIZANDO COSTOS"_s;
    case Phase::Movements: return u"ACTUALIZANDO MOVIMIENTOS"_s;
    case Phase::Balances: return u"ACTUALIZANDO SALDOS"_s;
    case Phase::Finishing: return u"FINALIZANDO TAREA"_s;
    // Gives an empty text, since ShowPhase writes this phase's text itself on the other label.
    case Phase::Initialising: break;
    }
    return {};
}
}  // namespace

QLabel *BoldLabel(QWidget *parent, const QString &text, const char *name, bool centred)
{
    // The parent, when given, owns the label and deletes it.
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    if (centred) l->setAlignment(Qt::AlignCenter);
    return l;
}

void ShowPhase(QLabel *label1, QLabel *label2, QProgressBar *pbInic, QProgressBar *pbActua, Phase phase, int done,
               int total)
{
    if (phase == Phase::Initialising) {
        if (done == 0) label1->setText(u"INICIALIZANDO PROCESO"_s);
        pbInic->setRange(0, 100);
        // Multiplied before dividing, as integer division would otherwise stay at 0 until the end:
        // 1 of 3 gives 33. A total of 0 shows 0.
        pbInic->setValue(total > 0 ? done * 100 / total : 0);
    } else {
        if (done == 0) label2->setText(phaseText(phase));
        // The maximum is at least 1 because Qt shows a range of 0 to 0 as a busy indicator.
        pbActua->setRange(0, std::max(total, 1));
        pbActua->setValue(done);
    }
    ui::ProcessEvents();
}

}  // namespace tv::closing
