#include "catalogs/articles/saldos.h"

#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/runids.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tv::articles {

using namespace Qt::StringLiterals;

namespace {
QString S(const char *s) { return QString::fromUtf8(s); }

const QString kAmount = S("##,##0.00");
}  // namespace

BalanceFigures ArticleBalance(const db::Database &db, const QString &table, const QString &code)
{
    // Prepared once: the costing and the transfer check run it line after line.
    db::Query q = db.prepareCached(S("SELECT ENTRADAS, SALIDAS, SALDO FROM ") + db::checkedIdentifier(table)
                                   + S(" WHERE CODIGO = :c LIMIT 1"));
    q.bindCode(S(":c"), code).exec();
    BalanceFigures f;
    if (q.next()) f = {q.money(S("ENTRADAS")), q.money(S("SALIDAS")), q.money(S("SALDO"))};
    q.raw().finish();
    return f;
}

QString WriteAgencyBalances(const db::Database &db, const QString &code, const QString &user)
{
    db::Transaction t(db);
    const QString stamp = core::ReserveRunStamp(db, Clock::now(), user);
    // The agencies are read whole first: a statement runs for each of them.
    QList<QPair<QString, QString>> agencies;
    db::Query a(db, S("SELECT Nombre, tSal01 FROM Agencias WHERE Listar = 1 ORDER BY NUMERO"));
    a.exec();
    while (a.next()) agencies.append({a.text(S("Nombre")), a.text(S("tSal01"))});
    db::Query ins(db, S("INSERT INTO WArt03 (idTabla, Nombre, Saldo, Orden) VALUES (:s, :n, :b, :o)"));
    int order = 0;
    for (const auto &[nombre, table] : agencies) {
        db::Query q(db, S("SELECT Saldo FROM ") + db::checkedIdentifier(table) + S(" WHERE Codigo = :c LIMIT 1"));
        q.bindCode(S(":c"), code).exec();
        const Money saldo = q.next() ? q.money(S("Saldo")) : Money();
        ins.bind(S(":s"), stamp).bind(S(":n"), nombre).bind(S(":b"), saldo).bind(S(":o"), ++order).exec();
    }
    t.commit();
    return stamp;
}

QList<AgencyBalance> ReadAgencyBalances(const db::Database &db, const QString &stamp)
{
    db::Query q(db, S("SELECT Nombre, Saldo FROM WArt03 WHERE idTabla = :s ORDER BY Orden"));
    q.bind(S(":s"), stamp).exec();
    QList<AgencyBalance> out;
    while (q.next()) out.append({q.text(S("Nombre")), q.money(S("Saldo"))});
    return out;
}

void DeleteAgencyBalances(const db::Database &db, const QString &stamp)
{
    db::Query q(db, S("DELETE FROM WArt03 WHERE idTabla = :s"));
    q.bind(S(":s"), stamp).exec();
}

frmSaldos::frmSaldos(const QString &code, const QString &description) : ui::Form(S("frmSaldos"))
{
    setWindowTitle(S("Saldos"));
    const auto label = [this](const char *name, const QString &text, Qt::Alignment align) {
        auto *l = new QLabel(text, this);
        l->setObjectName(S(name));
        l->setAlignment(align | Qt::AlignVCenter);
        return l;
    };
    lArt = label("lArt", {}, Qt::AlignHCenter);
    QFont bold = lArt->font();
    bold.setBold(true);
    lArt->setFont(bold);
    lSalAnt = label("lSalAnt", S("0.00"), Qt::AlignRight);
    lEntradas = label("lEntradas", {}, Qt::AlignRight);
    lSalidas = label("lSalidas", {}, Qt::AlignRight);
    lSaldo = label("lSaldo", {}, Qt::AlignRight);
    dgSaldos = new QTableView(this);
    dgSaldos->setObjectName(S("dgSaldos"));
    const QList<GridColumn> columns = {{S("idTabla"), 0, false, {}, true},
                                       {S("Nombre"), 4500},
                                       {S("Saldo"), 1000, true, kAmount}};
    model_ = new GridModel(columns, this);
    SetUpGrid(dgSaldos, model_, columns);
    btRegresar = new QPushButton(S("Regresar"), this);
    btRegresar->setObjectName(S("btRegresar"));

    auto *figures = new QGridLayout;
    const QList<QPair<const char *, QLabel *>> rows = {{"Saldo Anterior:", lSalAnt},
                                                       {"Entradas:", lEntradas},
                                                       {"Salidas:", lSalidas},
                                                       {"Saldo Actual:", lSaldo}};
    for (int i = 0; i < rows.size(); ++i) {
        figures->addWidget(new QLabel(S(rows[i].first), this), i, 0);
        figures->addWidget(rows[i].second, i, 1);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lArt);
    layout->addLayout(figures);
    layout->addWidget(dgSaldos, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btRegresar);
    layout->addLayout(buttons);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);
    resize(6500 / 15, 5000 / 15);

    load(code, description);
}

void frmSaldos::load(const QString &code, const QString &description)
{
    const db::Database &db = core::mainDb();
    lArt->setText(description);
    for (QLabel *l : {lEntradas, lSalidas, lSaldo}) l->setText(S("0.00"));
    core::RunShowingDbError(this, u"NO SE PUDO LEER EL SALDO DEL ARTICULO"_s, [&] {
        const BalanceFigures f = ArticleBalance(db, core::ctx().AgencyBalanceTable, code);
        lEntradas->setText(core::FormatAmount(f.entradas, kAmount));
        lSalidas->setText(core::FormatAmount(f.salidas, kAmount));
        lSaldo->setText(core::FormatAmount(f.saldo, kAmount));
    });
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS SALDOS POR AGENCIA"_s, [&] {
        stamp_ = WriteAgencyBalances(db, code, core::ctx().SessionUserCode);
        GridRows rows;
        rows.width = 3;
        for (const AgencyBalance &b : ReadAgencyBalances(db, stamp_))
            rows.cells << stamp_ << b.nombre << QVariant::fromValue(b.saldo);
        model_->setRows(std::move(rows));
    });
}

bool frmSaldos::onClose()
{
    if (!stamp_.isEmpty()) {
        core::RunShowingDbError(this, u"NO SE PUDIERON BORRAR LOS SALDOS POR AGENCIA"_s,
                                [this] { DeleteAgencyBalances(core::mainDb(), stamp_); });
        stamp_.clear();
    }
    model_->clear();
    return true;
}

frmSaldos *OpenBalanceDialog(QWidget *opener, const QString &code, const QString &description)
{
    auto *dialog = new frmSaldos(code, description);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    ui::OpenDialog(opener, dialog);
    return dialog;
}

}  // namespace tv::articles
