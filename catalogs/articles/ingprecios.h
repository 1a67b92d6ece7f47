#pragma once
// frmIngPrecios, "Ingreso de Precios": the current agency's cash and credit
// exchange rates and one margin for every article. A new margin sets every
// article's sale price to its cost times the margin, in local currency, and
// that price divided by the agency's exchange rate, in dollars.
#include "catalogs/articles/conart_grid.h"
#include "platform/db/database.h"
#include "platform/ui/forms.h"

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QTableView;

namespace tv::articles {

/// A rate or margin as typed: blanks and thousands commas ignored; nothing
/// when it is not a number or not above zero (at four decimals).
std::optional<Money> ParsePositive(const QString &typed);

/// The new cash rate of agency `agency`: TASACAMBIO and TASA1.
void SetCashRate(const db::Database &db, const QString &agency, Money rate);
/// The new credit rate of agency `agency`: TASA2.
void SetCreditRate(const db::Database &db, const QString &agency, Money rate);

enum class MarginOutcome { Applied, ZeroRate };
/// The margin of every article, active or not: GANANCIA = margin, PREVENTA =
/// PRECOSTO x margin, PREVENDOL = PREVENTA / exchangeRate, each at four
/// decimals; a Null cost gives Null prices. One transaction. Refuses an
/// exchange rate that is not above zero before anything is written.
MarginOutcome ApplyMargin(const db::Database &db, Money margin, Money exchangeRate);

/// The price list: code, description, cost, margin and sale price of every
/// article, by code and then department.
GridRows PriceRows(const db::Database &db);

class frmIngPrecios : public ui::Form {
    Q_OBJECT
public:
    frmIngPrecios();

    QMenuBar *menuBar;
    QMenu *mnAcPr0;        // "Actualizaciones" (mnAcPr(0))
    QAction *mnAcPr01[7];  // items 3..6
    QTableView *dgPrecios;
    QLabel *lTasa1;
    QLabel *lTasa2;
    QPushButton *btRegresar;

    /// The three items: new cash rate, new credit rate, new margin.
    void changeCashRate();
    void changeCreditRate();
    void changeMargin();
    /// Both rate labels from the work context.
    void showRates();

    const GridModel &grid() const { return *model_; }

protected:
    void onShow() override;

private:
    /// Asks for a value (title "PRECIOS"); nothing, after the error message,
    /// when the answer is not a number above zero.
    std::optional<Money> ask(const QString &prompt, const QString &error);
    /// A rate item: asks, stores the rate with `store` and keeps it in `held`.
    void changeRate(const QString &prompt, void (*store)(const db::Database &, const QString &, Money), Money &held);
    /// Runs `work` with the window disabled; an error ends `operation` and is shown.
    bool run(const QString &operation, const std::function<void()> &work);
    void loadGrid();

    GridModel *model_;
};

}  // namespace tv::articles
