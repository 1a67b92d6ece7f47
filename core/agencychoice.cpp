/*
 * Lets the user pick an agency and binds the shared work context to it. frmSeleEmp fills two
 * parallel lists when shown; choose passes the selected number to LoadAgency, which fills a copy
 * of the context and swaps it in at the end. The menu labels are then written from the new
 * context, and closing the window leads to the main menu.
 */
#include "core/agencychoice.h"

#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/mainmenu.h"
#include "platform/ui/messages.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>

namespace tv::core {

namespace {
// A table name of the row: blank means the agency has no such table;
// anything else must be a plain identifier.
QString tableName(const db::Query &q, const char *column)
{
    // SQL cannot take a table name as a bound parameter, so the name is checked before it can
    // become part of a statement. A bad name throws here, while LoadAgency is still filling its
    // copy.
    const QString name = q.text(QString::fromLatin1(column)).trimmed();
    return name.isEmpty() ? name : db::checkedIdentifier(name);
}
}  // namespace

// Sets the key, the text and the two days only; OpenPeriodMonth and OpenPeriodYear are set by
// LoadAgency after this call.
void SetOpenPeriod(WorkContext &c, const QString &mesCon, int mes, int ano)
{
    c.OpenPeriodKey = mesCon;
    c.OpenPeriodText = MonthNameText(mes, true) + u' ' + QString::number(ano);
    c.OpenPeriodFirstDay = QDate(ano, mes, 1);
    // One month forward and one day back gives the last day whatever the month's length: for mes 2
    // and ano 2020 the steps are 1 February, 1 March, 29 February. A month outside 1 to 12 makes
    // the first day invalid, and the last day is then null too.
    c.OpenPeriodLastDay = c.OpenPeriodFirstDay.isValid() ? c.OpenPeriodFirstDay.addMonths(1).addDays(-1) : QDate();
}

void LoadAgency(WorkContext &c, const db::Database &db, const QString &numero)
{
    // Built on a copy and put in place only when complete.
    WorkContext n = c;
    // Clears the copy first, so nothing of the previous agency is carried over into the new one.
    n.clearAgency();

    // The accounting sibling's installation id; an installation without the
    // sibling's row counts as 0 (its deposit registration stays off).
    db::Query sib(db, QStringLiteral("SELECT IdCliente FROM VoduroravOru.sysdata"));
    sib.exec();
    // The id is cut to 16 signed bits before it is widened to int: 40000 would become -25536. Only
    // a missing row gives 0; a failing query throws and ends the load.
    n.SiblingClientId = sib.next() ? int(qint16(sib.integer(QStringLiteral("IdCliente")))) : 0;

    db::Query q(db, QStringLiteral("SELECT * FROM Agencias WHERE NUMERO = :n"));
    q.bindCode(QStringLiteral(":n"), numero).exec();
    if (!q.next()) throw db::DbError(QStringLiteral("NO EXISTE LA AGENCIA ") + numero.trimmed());

    n.AgencyNumber = q.text(QStringLiteral("NUMERO"));
    n.AgencyName = q.text(QStringLiteral("Nombre"));
    n.AgencyMovHeaderTable = tableName(q, "tMov01a");
    n.AgencyMovLineTable = tableName(q, "tMov01b");
    n.AgencyOrderHeaderTable = tableName(q, "tPed01a");
    n.AgencyOrderLineTable = tableName(q, "tPed01b");
    n.AgencyCountTablePrefix = tableName(q, "tFis01");
    n.AgencyStockTable = tableName(q, "tEArt01");
    n.AgencyCorrelativeTable = tableName(q, "tCorre01");
    n.AgencyCloseArchiveTable = tableName(q, "tCierre01");
    n.AgencyReceiptHeaderTable = tableName(q, "tRec01a");
    n.AgencyReceiptLineTable = tableName(q, "tRec01b");
    n.AgencyBalanceTable = tableName(q, "tSal01");
    n.AgencyDatedBalanceTable = tableName(q, "tSalFec01");
    n.AgencyAgingDetailTable = tableName(q, "tqrAnt01a");
    n.AgencyAgingHeaderTable = tableName(q, "tqrAnt01b");
    n.AgencyMovQueryTable = tableName(q, "tqrMov01a");
    n.AgencyCashRate = q.money(QStringLiteral("Tasa1"));
    n.AgencyCreditRate = q.money(QStringLiteral("Tasa2"));
    n.AgencyExchangeRate = q.money(QStringLiteral("TasaCambio"));
    n.AgencyTaxFactor = q.money(QStringLiteral("Impuesto"));
    const int mes = int(q.integer(QStringLiteral("Mes")));
    const int ano = int(q.integer(QStringLiteral("Ano")));
    SetOpenPeriod(n, q.text(QStringLiteral("MesCon")), mes, ano);
    n.OpenPeriodMonth = mes;
    n.OpenPeriodYear = ano;

    // Must stay the last step: everything that can throw has run by now, so a failed load leaves
    // the caller's context as it was.
    c = std::move(n);
}

// ---------------------------------------------------------------- window

frmSeleEmp::frmSeleEmp() : ui::Form(QStringLiteral("frmSeleEmp"))
{
    setWindowTitle(QStringLiteral("Seleccione Agencia a Operar"));
    auto *grid = new QGridLayout(this);
    auto *h1 = new QLabel(QStringLiteral("Codigo"), this);
    h1->setObjectName(QStringLiteral("Label1"));
    auto *h2 = new QLabel(QStringLiteral("Agencia"), this);
    h2->setObjectName(QStringLiteral("Label2"));
    lCodigo = new QListWidget(this);
    lCodigo->setObjectName(QStringLiteral("lCodigo"));
    lNombre = new QListWidget(this);
    lNombre->setObjectName(QStringLiteral("lNombre"));
    lCodigo->setMaximumWidth(80);
    grid->addWidget(h1, 0, 0);
    grid->addWidget(h2, 0, 1);
    grid->addWidget(lCodigo, 1, 0);
    grid->addWidget(lNombre, 1, 1);
    resize(420, 300);

    // Row k of one list belongs to row k of the other.
    connect(lCodigo, &QListWidget::currentRowChanged, lNombre, [this](int row) { lNombre->setCurrentRow(row); });
    // The two connections do not call each other forever, because setting the row that is already
    // current emits no currentRowChanged.
    connect(lNombre, &QListWidget::currentRowChanged, lCodigo, [this](int row) { lCodigo->setCurrentRow(row); });
    connect(lCodigo, &QListWidget::itemDoubleClicked, this, [this] { choose(); });
    connect(lNombre, &QListWidget::itemDoubleClicked, this, [this] { choose(); });
    ui::OnKey(lCodigo, Qt::Key_Return, [this] { choose(); });
    ui::OnKey(lNombre, Qt::Key_Return, [] {});  // Enter in the names does nothing
}

void frmSeleEmp::load()
{
    lCodigo->clear();
    lNombre->clear();
    RunShowingDbError(this, QStringLiteral("NO SE PUDIERON LEER LAS AGENCIAS"), [this] {
        db::Query q(mainDb(), QStringLiteral("SELECT NUMERO, Nombre FROM Agencias ORDER BY NUMERO"));
        q.exec();
        while (q.next()) {
            lCodigo->addItem(q.text(QStringLiteral("NUMERO")));
            lNombre->addItem(q.text(QStringLiteral("Nombre")));
        }
    });
    // Done after both lists are filled, so that row 0 also exists in lNombre when the signal
    // passes it on. With no agencies nothing is selected, and choose returns at once.
    if (lCodigo->count() > 0) lCodigo->setCurrentRow(0);
    lCodigo->setFocus(Qt::OtherFocusReason);
}

void frmSeleEmp::choose()
{
    const int row = lCodigo->currentRow();
    if (row < 0) return;
    // On failure the window stays open, with the context and the menu labels still those of the
    // previous agency.
    if (!RunShowingDbError(this, QStringLiteral("NO SE PUDO CARGAR LA AGENCIA"),
                           [&] { LoadAgency(ctx(), mainDb(), lCodigo->item(row)->text()); }))
        return;
    SetMenuAgencyName(ctx().AgencyName);
    SetMenuPeriodText(ctx().OpenPeriodText);
    // Comes after the labels are written, because closing shows the main menu through onClose.
    close();
}

void frmSeleEmp::onShow() { load(); }

bool frmSeleEmp::onClose()
{
    // With a choice or without one, the main menu follows.
    ShowMainMenu();
    return true;
}

frmSeleEmp &AgencyChoiceWindow()
{
    // The QPointer turns null by itself if the window is destroyed, and the next call then builds
    // a new one instead of using a dangling pointer.
    static QPointer<frmSeleEmp> w;
    if (!w) w = new frmSeleEmp;
    return *w;
}

void ShowAgencyChoice()
{
    frmSeleEmp &w = AgencyChoiceWindow();
    w.show();
    w.raise();
    w.activateWindow();
}

}  // namespace tv::core
