#include "catalogs/articles/ingprecios.h"

#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/workcontext.h"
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
QString S(const char *s) { return QString::fromUtf8(s); }

const QString kTitle = S("PRECIOS");
const QString kRateError = S("Error en Datos, Ingrese un dato numérico mayor que 0");
const QString kMarginError = S("Error en Datos, Ingrese un dato numérico Mayor Que 0");
const QString kZeroExchangeRate =
    S("LA TASA DE CAMBIO DE LA AGENCIA ES CERO, NO SE PUEDEN CALCULAR LOS PRECIOS EN DOLARES");

QString rateText(const char *label, Money rate)
{
    return S(label) + core::FormatAmount(rate, S("#,##0.00")) + S(" x $. 1.00");
}
}  // namespace

std::optional<Money> ParsePositive(const QString &typed)
{
    Money v;
    if (!Money::parse(QString(typed).remove(u',').trimmed(), v) || v <= Money()) return std::nullopt;
    return v;
}

void SetCashRate(const db::Database &db, const QString &agency, Money rate)
{
    db::Query q(db, S("UPDATE Agencias SET TasaCambio = :v, Tasa1 = :v1 WHERE NUMERO = :n"));
    q.bind(S(":v"), rate).bind(S(":v1"), rate).bindCode(S(":n"), agency).exec();
}

void SetCreditRate(const db::Database &db, const QString &agency, Money rate)
{
    db::Query q(db, S("UPDATE Agencias SET Tasa2 = :v WHERE NUMERO = :n"));
    q.bind(S(":v"), rate).bindCode(S(":n"), agency).exec();
}

MarginOutcome ApplyMargin(const db::Database &db, Money margin, Money exchangeRate)
{
    if (exchangeRate <= Money()) return MarginOutcome::ZeroRate;
    // The dollar price is worked out from the local price as stored, at four
    // decimals, so both engines give the same figures.
    db::Transaction t(db);
    db::Query q(db, S("UPDATE ARTICULOS SET GANANCIA = :m, PREVENTA = ROUND(PRECOSTO * :m1, 4)"));
    q.bind(S(":m"), margin).bind(S(":m1"), margin).exec();
    db::Query d(db, S("UPDATE ARTICULOS SET PREVENDOL = ROUND(PREVENTA / :r, 4)"));
    d.bind(S(":r"), exchangeRate).exec();
    t.commit();
    return MarginOutcome::Applied;
}

GridRows PriceRows(const db::Database &db)
{
    db::Query q(db, S("SELECT CODIGO, DESCRIPCION, PRECOSTO, GANANCIA, PREVENTA FROM ARTICULOS "
                      "ORDER BY CODIGO, DEPARTAMENTO"));
    q.exec();
    return QueryGridRows(q, 2, 3);
}

frmIngPrecios::frmIngPrecios() : ui::Form(S("frmIngPrecios"))
{
    setWindowTitle(S("Ingreso de Precios"));
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(S("menuBar"));
    mnAcPr0 = menuBar->addMenu(S("Actualizaciones"));
    mnAcPr0->setObjectName(S("mnAcPr(0)"));
    for (QAction *&a : mnAcPr01) a = nullptr;
    const QList<QPair<int, const char *>> items = {{3, "Modificar Tasa de Cambio Contado"},
                                                   {4, "Modificar Tasa de Cambio Credito"},
                                                   {5, "Modificar Ganancia"},
                                                   {6, "Regresar"}};
    for (const auto &[index, caption] : items) {
        mnAcPr01[index] = mnAcPr0->addAction(S(caption));
        mnAcPr01[index]->setObjectName(QStringLiteral("mnAcPr01(%1)").arg(index));
    }
    connect(mnAcPr01[3], &QAction::triggered, this, &frmIngPrecios::changeCashRate);
    connect(mnAcPr01[4], &QAction::triggered, this, &frmIngPrecios::changeCreditRate);
    connect(mnAcPr01[5], &QAction::triggered, this, &frmIngPrecios::changeMargin);
    connect(mnAcPr01[6], &QAction::triggered, this, &QWidget::close);

    const auto rateLabel = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(S(name));
        l->setAlignment(Qt::AlignCenter);
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
        return l;
    };
    lTasa1 = rateLabel("lTasa1");
    lTasa2 = rateLabel("lTasa2");
    const QString amount = S("#,##0.00");
    const QList<GridColumn> columns = {{S("Codigo"), 1500},
                                       {S("Descripcion"), 3300},
                                       {S("Precio Costo"), 1200, true, amount},
                                       {S("Ganancia"), 1200, true, amount},
                                       {S("Precio Venta"), 1200, true, amount}};
    dgPrecios = new QTableView(this);
    dgPrecios->setObjectName(S("dgPrecios"));
    model_ = new GridModel(columns, this);
    SetUpGrid(dgPrecios, model_, columns);
    btRegresar = new QPushButton(S("Regresar"), this);
    btRegresar->setObjectName(S("btRegresar"));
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
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS PRECIOS"_s,
                            [this] { model_->setRows(PriceRows(core::mainDb())); });
}

std::optional<Money> frmIngPrecios::ask(const QString &prompt, const QString &error)
{
    const auto v = ParsePositive(ui::InputBox(this, prompt, kTitle, S("0.00")));
    if (!v) ui::MsgBox(this, error, ui::Buttons::Ok, ui::Icon::Information, S("ERROR"));
    return v;
}

bool frmIngPrecios::run(const QString &operation, const std::function<void()> &work)
{
    setEnabled(false);
    const bool ok = core::RunShowingDbError(this, operation, work);
    if (ok)
        ui::MsgBox(this, S("OPERACION REALIZADA SATISFACTORIAMENTE"), ui::Buttons::Ok, ui::Icon::Information,
                   S("Atencion"));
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
        held = *v;
    });
}

// The exchange rate the margin divides by stays as the agency choice loaded it.
void frmIngPrecios::changeCashRate()
{
    changeRate(S("Ingrese Nueva Tasa Contado"), SetCashRate, core::ctx().AgencyCashRate);
}

void frmIngPrecios::changeCreditRate()
{
    changeRate(S("Ingrese Nueva Tasa Credito"), SetCreditRate, core::ctx().AgencyCreditRate);
}

void frmIngPrecios::changeMargin()
{
    const auto v = ask(S("Ingrese Nueva Ganancia"), kMarginError);
    if (!v) return;
    if (core::ctx().AgencyExchangeRate <= Money()) {
        ui::MsgBox(this, kZeroExchangeRate, ui::Buttons::Ok, ui::Icon::Information, S("ERROR"));
        return;
    }
    if (run(u"NO SE PUDIERON ACTUALIZAR LOS PRECIOS"_s,
            [&] { ApplyMargin(core::mainDb(), *v, core::ctx().AgencyExchangeRate); }))
        loadGrid();  // the new prices, as a fresh opening shows them
}

}  // namespace tv::articles
