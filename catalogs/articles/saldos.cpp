/*
 * Shows the stock figures of one article: entries, issues and balance from one table, and below
 * them its balance in each listed agency. The agency figures take a detour through the work table
 * WArt03: they are written under a run stamp, read back by that stamp into the grid, and deleted
 * when the dialog closes. The stamp keeps one run's rows apart from those of others, and stamp_
 * must hold it until onClose has used it. The constructor does the loading, so the figures are in
 * place before the dialog is shown.
 */
#include "catalogs/articles/saldos.h"

#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/runids.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/text/utf8.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tv::articles {

using namespace Qt::StringLiterals;

namespace {

const QString kAmount = u"##,##0.00"_s;
}  // namespace

// The table name is part of the SQL text, since a name cannot be bound as a parameter, and so it
// passes through checkedIdentifier first. An article without a row gives default figures, not an
// error.
BalanceFigures ArticleBalance(const db::Database &db, const QString &table, const QString &code)
{
    // Prepared once: the costing and the transfer check run it line after line.
    db::Query q = db.prepareCached(u"SELECT ENTRADAS, SALIDAS, SALDO FROM "_s + db::checkedIdentifier(table)
                                   + u" WHERE CODIGO = :c LIMIT 1"_s);
    q.bindCode(u":c"_s, code).exec();
    BalanceFigures f;
    if (q.next()) f = {q.money(u"ENTRADAS"_s), q.money(u"SALIDAS"_s), q.money(u"SALDO"_s)};
    // The statement is cached and at most one row is fetched, so its result is released here,
    // before the next caller runs it again.
    q.raw().finish();
    return f;
}

QString WriteAgencyBalances(const db::Database &db, const QString &code, const QString &user)
{
    // The stamp and the rows written under it belong to one transaction, and the stamp is returned
    // only after the commit.
    db::Transaction t(db);
    const QString stamp = core::ReserveRunStamp(db, Clock::now(), user);
    // The agencies are read whole first: a statement runs for each of them.
    QList<QPair<QString, QString>> agencies;
    db::Query a(db, u"SELECT Nombre, tSal01 FROM Agencias WHERE Listar = 1 ORDER BY NUMERO"_s);
    a.exec();
    while (a.next()) agencies.append({a.text(u"Nombre"_s), a.text(u"tSal01"_s)});
    // Prepared once and bound again for each agency. The balance query inside the loop cannot be
    // shared like this, because each agency names its own table.
    db::Query ins(db, u"INSERT INTO WArt03 (idTabla, Nombre, Saldo, Orden) VALUES (:s, :n, :b, :o)"_s);
    int order = 0;
    for (const auto &[nombre, table] : agencies) {
        db::Query q(db, u"SELECT Saldo FROM "_s + db::checkedIdentifier(table) + u" WHERE Codigo = :c LIMIT 1"_s);
        q.bindCode(u":c"_s, code).exec();
        // An agency whose table has no row for the article still gets a line, with a default
        // amount, so every listed agency appears in the grid.
        const Money saldo = q.next() ? q.money(u"Saldo"_s) : Money();
        // Numbers the rows 1, 2, 3 in the order of NUMERO. WArt03 has no copy of that column, so
        // Orden is what lets the reader restore the sequence.
        ins.bind(u":s"_s, stamp).bind(u":n"_s, nombre).bind(u":b"_s, saldo).bind(u":o"_s, ++order).exec();
    }
    t.commit();
    return stamp;
}

// Filters by the stamp, so only the rows of one WriteAgencyBalances call come back.
QList<AgencyBalance> ReadAgencyBalances(const db::Database &db, const QString &stamp)
{
    db::Query q(db, u"SELECT Nombre, Saldo FROM WArt03 WHERE idTabla = :s ORDER BY Orden"_s);
    q.bind(u":s"_s, stamp).exec();
    QList<AgencyBalance> out;
    while (q.next()) out.append({q.text(u"Nombre"_s), q.money(u"Saldo"_s)});
    return out;
}

void DeleteAgencyBalances(const db::Database &db, const QString &stamp)
{
    db::Query q(db, u"DELETE FROM WArt03 WHERE idTabla = :s"_s);
    q.bind(u":s"_s, stamp).exec();
}

frmSaldos::frmSaldos(const QString &code, const QString &description) : ui::Form(u"frmSaldos"_s)
{
    setWindowTitle(u"Saldos"_s);
    const auto label = [this](const char *name, const QString &text, Qt::Alignment align) {
        auto *l = new QLabel(text, this);
        l->setObjectName(text::utf8(name));
        l->setAlignment(align | Qt::AlignVCenter);
        return l;
    };
    lArt = label("lArt", {}, Qt::AlignHCenter);
    QFont bold = lArt->font();
    bold.setBold(true);
    lArt->setFont(bold);
    lSalAnt = label("lSalAnt", u"0.00"_s, Qt::AlignRight);
    lEntradas = label("lEntradas", {}, Qt::AlignRight);
    lSalidas = label("lSalidas", {}, Qt::AlignRight);
    lSaldo = label("lSaldo", {}, Qt::AlignRight);
    dgSaldos = new QTableView(this);
    dgSaldos->setObjectName(u"dgSaldos"_s);
    // The order of these columns must match the order in which load() appends the cells of each
    // row.
    const QList<GridColumn> columns = {{u"idTabla"_s, 0, false, {}, true},
                                       {u"Nombre"_s, 4500},
                                       {u"Saldo"_s, 1000, true, kAmount}};
    model_ = new GridModel(columns, this);
    SetUpGrid(dgSaldos, model_, columns);
    btRegresar = new QPushButton(u"Regresar"_s, this);
    btRegresar->setObjectName(u"btRegresar"_s);

    auto *figures = new QGridLayout;
    const QList<QPair<const char *, QLabel *>> rows = {{"Saldo Anterior:", lSalAnt},
                                                       {"Entradas:", lEntradas},
                                                       {"Salidas:", lSalidas},
                                                       {"Saldo Actual:", lSaldo}};
    for (int i = 0; i < rows.size(); ++i) {
        figures->addWidget(new QLabel(text::utf8(rows[i].first), this), i, 0);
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
    // Integer division makes this 433 by 333.
    resize(6500 / 15, 5000 / 15);

    // Comes last because load() writes into the labels and the model created above.
    load(code, description);
}

void frmSaldos::load(const QString &code, const QString &description)
{
    const db::Database &db = core::mainDb();
    lArt->setText(description);
    // Set before the query, so that a failed read leaves zeros in the labels and not blanks.
    for (QLabel *l : {lEntradas, lSalidas, lSaldo}) l->setText(u"0.00"_s);
    core::RunShowingDbError(this, u"NO SE PUDO LEER EL SALDO DEL ARTICULO"_s, [&] {
        const BalanceFigures f = ArticleBalance(db, core::ctx().AgencyBalanceTable, code);
        lEntradas->setText(core::FormatAmount(f.entradas, kAmount));
        lSalidas->setText(core::FormatAmount(f.salidas, kAmount));
        lSaldo->setText(core::FormatAmount(f.saldo, kAmount));
    });
    // Guarded separately from the figures above: if one read fails, its message is shown and the
    // other part is still attempted.
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS SALDOS POR AGENCIA"_s, [&] {
        // Kept in the member as soon as the rows are committed. If reading them back then fails,
        // onClose can still delete them.
        stamp_ = WriteAgencyBalances(db, code, core::ctx().SessionUserCode);
        GridRows rows;
        // The cells form one flat list that the width cuts into rows: two agencies give six cells,
        // three for each line.
        rows.width = 3;
        for (const AgencyBalance &b : ReadAgencyBalances(db, stamp_))
            rows.cells << stamp_ << b.nombre << QVariant::fromValue(b.saldo);
        model_->setRows(std::move(rows));
    });
}

bool frmSaldos::onClose()
{
    // The stamp is empty when the agency rows were never written, and then there is nothing to
    // delete.
    if (!stamp_.isEmpty()) {
        core::RunShowingDbError(this, u"NO SE PUDIERON BORRAR LOS SALDOS POR AGENCIA"_s,
                                [this] { DeleteAgencyBalances(core::mainDb(), stamp_); });
        // Cleared whether or not the delete worked, so a second call does not try again. A failed
        // delete does not change the return value either.
        stamp_.clear();
    }
    model_->clear();
    return true;
}

frmSaldos *OpenBalanceDialog(QWidget *opener, const QString &code, const QString &description)
{
    auto *dialog = new frmSaldos(code, description);
    // The dialog is destroyed when it closes, so callers may use the returned pointer only while
    // it is open.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    ui::OpenDialog(opener, dialog);
    return dialog;
}

}  // namespace tv::articles
