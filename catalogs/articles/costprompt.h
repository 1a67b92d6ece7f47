#pragma once
// "Corregir Costo" as the article windows run it: the new cost is asked for,
// written into every agency's goods-in lines and the article row
// (CorrectArticleCost), shown in the window and reported.
#include "platform/db/money.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace tv::articles {

/// The new cost typed in the box "INGRESE NUEVO COSTO:"; nothing when it is
/// not a number above zero (a cancelled box included).
std::optional<Money> AskNewCost(QWidget *parent);

/// Asks the new cost and corrects article `code` at the agency's cash rate;
/// then `show` receives the cost and the dollar cost for the window's boxes and
/// "COSTOS ACTUALIZADOS EXITOSAMENTE" is shown. A refused answer does nothing;
/// a zero cash rate or a database error is shown and nothing is written.
/// Returns whether the cost was corrected.
bool RunCostCorrection(QWidget *parent, const QString &code,
                       const std::function<void(Money cost, Money dollars)> &show);

}  // namespace tv::articles
