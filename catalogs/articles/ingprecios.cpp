/*
 * Shows the price list with the agency's two exchange rates and lets the user change either rate
 * or one margin for the whole article table. Each menu item asks for a positive number and then
 * does its database work through run, which reports the result and redraws the rate labels. The
 * rates on screen come from the shared work context, not from the table, so changeRate updates the
 * table first and the context after it. The free functions hold the SQL and know nothing of the
 * window; a margin change is the one menu action after which the list is read again.
 */
#include "catalogs/articles/ingprecios.h"

#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/workcontext.h"
#include "platform/text/utf8.h"
#include "platform/ui/messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tv::articles {

using namespace Qt::StringLiterals;

namespace {

const QString kTitle = u"PRECIOS"_s;
const QString kRateError = u"Error en Datos, Ingrese un dato numérico mayor que 0"_s;
const QString kMarginError = u"Error en Datos, Ingrese un dato numérico Mayor Que 0"_s;
const QString kZeroExchangeRate =
    u"LA TASA DE CAMBIO DE LA AGENCIA ES CERO, NO SE PUEDEN CALCULAR LOS PRECIOS EN DOLARES"_s;

QString rateText(const char *label, Money rate)
{
    return text::utf8(label) + core::FormatAmount(rate, u"#,##0.00"_s) + u" x $. 1.00"_s;
}
}  // namespace

std::optional<Money> ParsePositive(const QString &typed)
{
    Money v;
    // Commas are dropped first, so "1,250.50" reads as 1250.50. Zero is refused along with text
    // and negatives, which means the "0.00" offered by the prompt is not accepted unchanged.
    if (!Money::parse(QString(typed).remove(u',').trimmed(), v) || v <= Money()) return std::nullopt;
    return v;
}

void SetCashRate(const db::Database &db, const QString &agency, Money rate)
{
    // The same rate is bound under two names because the statement fills two columns with it.
    db::Query q(db, u"UPDATE Agencias SET TasaCambio = :v, Tasa1 = :v1 WHERE NUMERO = :n"_s);
    q.bind(u":v"_s, rate).bind(u":v1"_s, rate).bindCode(u":n"_s, agency).exec();
}

void SetCreditRate(const db::Database &db, const QString &agency, Money rate)
{
    db::Query q(db, u"UPDATE Agencias SET Tasa2 = :v WHERE NUMERO = :n"_s);
    q.bind(u":v"_s, rate).bindCode(u":n"_s, agency).exec();
}

MarginOutcome ApplyMargin(const db::Database &db, Money margin, Money exchangeRate)
{
    // The rate is the divisor of the second update, so it is checked before the transaction starts
    // and a refusal leaves the table as it was.
    if (exchangeRate <= Money()) return MarginOutcome::ZeroRate;
    // The dollar price is worked out from the local price as stored, at four
    // decimals, so both engines give the same figures.
    db::Transaction t(db);
    // The margin is a factor, not a percentage to add: a cost of 100 with margin 1.25 gives 125.
    // There is no WHERE, so the whole table changes.
    db::Query q(db, u"UPDATE ARTICULOS SET GANANCIA = :m, PREVENTA = ROUND(PRECOSTO * :m1, 4)"_s);
    q.bind(u":m"_s, margin).bind(u":m1"_s, margin).exec();
    // Reads the PREVENTA written by the update above, so the two must keep this order: 125 at a
    // rate of 7.5 gives 16.6667.
    db::Query d(db, u"UPDATE ARTICULOS SET PREVENDOL = ROUND(PREVENTA / :r, 4)"_s);
    d.bind(u":r"_s, exchangeRate).exec();
    // Reached only when both updates ran, so the local and the dollar prices change together.
    t.commit();
    return MarginOutcome::Applied;
}

GridRows PriceRows(const db::Database &db)
{
    db::Query q(db, u"SELECT CODIGO, DESCRIPCION, PRECOSTO, GANANCIA, PREVENTA FROM ARTICULOS "
                    "ORDER BY CODIGO, DEPARTAMENTO"_s);
    q.exec();
    return QueryGridRows(q, 2, 3);
}

frmIngPrecios::frmIngPrecios() : ui::Form(u"frmIngPrecios"_s)
{
    setWindowTitle(u"Ingreso de Precios"_s);
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(u"menuBar"_s);
    mnAcPr0 = menuBar->addMenu(u"Actualizaciones"_s);
    mnAcPr0->setObjectName(u"mnAcPr(0)"_s);
    // Slots 0 to 2 get no action below; null keeps them from holding stray pointers.
    for (QAction *&a : mnAcPr01) a = nullptr;
    const QList<QPair<int, const char *>> items = {{3, "Modificar Tasa de Cambio Contado"},
                                                   {4, "Modificar Tasa de Cambio Credito"},
                                                   {5, "Modificar Ganancia"},
                                                   {6, "Regresar"}};
    // The number is both the slot in mnAcPr01 and part of the object name, as in "mnAcPr01(3)";
    // the connections below rely on the same numbers.
    for (const auto &[index, caption] : items) {
        mnAcPr01[index] = mnAcPr0->addAction(text::utf8(caption));
        mnAcPr01[index]->setObjectName(QStringLiteral("mnAcPr01(%1)").arg(index));
    }
    connect(mnAcPr01[3], &QAction::triggered, this, &frmIngPrecios::changeCashRate);
    connect(mnAcPr01[4], &QAction::triggered, this, &frmIngPrecios::changeCreditRate);
    connect(mnAcPr01[5], &QAction::triggered, this, &frmIngPrecios::changeMargin);
    connect(mnAcPr01[6], &QAction::triggered, this, &QWidget::close);

    const auto rateLabel = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(text::utf8(name));
        l->setAlignment(Qt::AlignCenter);
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
        return l;
    };
    lTasa1 = rateLabel("lTasa1");
    lTasa2 = rateLabel("lTasa2");
    const QString amount = u"#,##0.00"_s;
    const QList<GridColumn> columns = {{u"Codigo"_s, 1500},
                                       {u"Descripcion"_s, 3300},
                                       {u"Precio Costo"_s, 1200, true, amount},
                                       {u"Ganancia"_s, 1200, true, amount},
                                       {u"Precio Venta"_s, 1200, true, amount}};
    dgPrecios = new QTableView(this);
    dgPrecios->setObjectName(u"dgPrecios"_s);
    model_ = new GridModel(columns, this);
    SetUpGrid(dgPrecios, model_, columns);
    btRegresar = new QPushButton(u"Regresar"_s, this);
    btRegresar->setObjectName(u"btRegresar"_s);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    auto *rates = new QHBoxLayout;
    rates->addWidget(lTasa1);
    rates->addWidget(lTasa2);
    layout->addLayout(rates);
    layout->addWidget(dgPrecios, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btRegresar);
    layout->addLayout(buttons);
    resize(9000 / 15, 6000 / 15);
}

void frmIngPrecios::onShow()
{
    showRates();
    loadGrid();
}

void frmIngPrecios::showRates()
{
    lTasa1->setText(rateText("Tasa Contado: Q. ", core::ctx().AgencyCashRate));
    lTasa2->setText(rateText("Tasa Credito: Q. ", core::ctx().AgencyCreditRate));
}

void frmIngPrecios::loadGrid()
{
    // The rows are read in full before the model gets them, so a failed read leaves the list as it
    // was.
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS PRECIOS"_s,
                            [this] { model_->setRows(PriceRows(core::mainDb())); });
}

std::optional<Money> frmIngPrecios::ask(const QString &prompt, const QString &error)
{
    const auto v = ParsePositive(ui::InputBox(this, prompt, kTitle, u"0.00"_s));
    if (!v) ui::MsgBox(this, error, ui::Buttons::Ok, ui::Icon::Information, u"ERROR"_s);
    return v;
}

bool frmIngPrecios::run(const QString &operation, const std::function<void()> &work)
{
    // The window takes no input until the work and its success message are over. Enabling it and
    // redrawing the labels happen after a failure too; the result lets changeMargin reload the
    // list only after success.
    setEnabled(false);
    const bool ok = core::RunShowingDbError(this, operation, work);
    if (ok)
        ui::MsgBox(this, u"OPERACION REALIZADA SATISFACTORIAMENTE"_s, ui::Buttons::Ok, ui::Icon::Information,
                   u"Atencion"_s);
    setEnabled(true);
    showRates();
    return ok;
}

void frmIngPrecios::changeRate(const QString &prompt, void (*store)(const db::Database &, const QString &, Money),
                               Money &held)
{
    const auto v = ask(prompt, kRateError);
    if (!v) return;
    run(u"NO SE PUDO GUARDAR LA TASA"_s, [&] {
        store(core::mainDb(), core::ctx().AgencyNumber, *v);
        // Assigned after the store, so an error there leaves the old rate in the context. `held`
        // refers to the context itself, which is why the showRates call in run already shows the
        // new figure.
        held = *v;
    });
}

// The exchange rate the margin divides by stays as the agency choice loaded it.
void frmIngPrecios::changeCashRate()
{
    changeRate(u"Ingrese Nueva Tasa Contado"_s, SetCashRate, core::ctx().AgencyCashRate);
}

void frmIngPrecios::changeCreditRate()
{
    changeRate(u"Ingrese Nueva Tasa Credito"_s, SetCreditRate, core::ctx().AgencyCreditRate);
}

void frmIngPrecios::changeMargin()
{
    const auto v = ask(u"Ingrese Nueva Ganancia"_s, kMarginError);
    if (!v) return;
    // ApplyMargin refuses such a rate as well, but its outcome is not looked at below; without
    // this test run would report success for prices that were not touched.
    if (core::ctx().AgencyExchangeRate <= Money()) {
        ui::MsgBox(this, kZeroExchangeRate, ui::Buttons::Ok, ui::Icon::Information, u"ERROR"_s);
        return;
    }
    if (run(u"NO SE PUDIERON ACTUALIZAR LOS PRECIOS"_s,
            [&] { ApplyMargin(core::mainDb(), *v, core::ctx().AgencyExchangeRate); }))
        loadGrid();  // the new prices, as a fresh opening shows them
}

}  // namespace tv::articles
