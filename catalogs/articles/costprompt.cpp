/*
 * Asks for a cost, has CorrectArticleCost store it and hands the local and dollar figures back to
 * the calling window. Each failed step ends the run with false, so `show` is called only after the
 * write went through.
 */
#include "catalogs/articles/costprompt.h"

#include "catalogs/articles/articles.h"
#include "core/dberrorbox.h"
#include "core/workcontext.h"
#include "platform/ui/messages.h"

namespace tv::articles {

using namespace Qt::StringLiterals;

std::optional<Money> AskNewCost(QWidget *parent)
{
    // Grouping commas are removed before parsing: " 1,250.50 " is read as 1250.50.
    const QString answer = ui::InputBox(parent, QStringLiteral("INGRESE NUEVO COSTO:"),
                                        QStringLiteral("CAMBIO DE COSTOS"), QStringLiteral("0.00"))
                               .trimmed()
                               .remove(u',');
    Money cost;
    if (!Money::parse(answer, cost) || cost <= Money()) return std::nullopt;
    return cost;
}

bool RunCostCorrection(QWidget *parent, const QString &code, const std::function<void(Money cost, Money dollars)> &show)
{
    const auto cost = AskNewCost(parent);
    if (!cost) return false;
    const Money rate = core::ctx().AgencyCashRate;
    // The rate divides the cost below, so zero has to stop here, before anything is written. A
    // cost of 77.00 at a rate of 7.70 gives 10.00 dollars.
    if (rate.isZero()) {
        ui::MsgBox(parent, ZeroRateText(), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ERROR"));
        return false;
    }
    if (!core::RunShowingDbError(parent, u"NO SE PUDO CORREGIR EL COSTO"_s,
                                 [&] { CorrectArticleCost(core::mainDb(), code, *cost, rate); }))
        return false;
    show(*cost, *cost / rate);
    ui::Inform(parent, QStringLiteral("COSTOS ACTUALIZADOS EXITOSAMENTE"));
    return true;
}

}  // namespace tv::articles
