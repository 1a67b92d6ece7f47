/*
 * Carries one search request from the asking window to the picked row and back. RequestSearch puts
 * the kind in the work context, showing the dialog resets it through load(), search() fills the
 * model, pick() passes the current row to act(), and closing returns control and wipes the
 * request. Each step looks the kind up again from ctx().SearchKind, so the context must keep it
 * until the dialog closes. The free functions locate windows and controls by object name and read
 * or write their text, whatever the widget type.
 */
#include "search/frmbusquedas.h"

#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/settings/inifile.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "search/frmconsultas.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

namespace tv::search {

using core::ctx;

namespace {
// Grid widths and the form size are given in twips; 9000 twips are 600 pixels.
constexpr int kTwipsPerPixel = 15;
const QString kDesignCaption = QStringLiteral("Busqueda de Clientes");
const QString kDesignTitle = QStringLiteral("Consulta de Artículos");
const QString kPurchaseHint = QStringLiteral("El criterio de busqueda puede ser: Proveedor, Factura u Orden de Compra");

// Null and invalid values give an invalid QDate. A plain date passes through, and everything else,
// date-times and text included, goes through the database's date parser.
QDate dateOf(const QVariant &v)
{
    if (v.isNull() || !v.isValid()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    return db::parseDateTime(v).date();
}

// A value as a control shows it: whole numbers without decimals, dates in
// the grid's date format.
QString cellText(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime: return core::FormatDate(dateOf(v), ctx().DateColumnFormat);
    case QMetaType::Double: {
        const double d = v.toDouble();
        // 12.0 shows as "12" and 12.5 as "12.5000". The 1e15 limit keeps the cast well inside the
        // range of a 64-bit integer; larger values take the four-decimal form.
        if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(qlonglong(d));
        return QString::number(d, 'f', 4);
    }
    default: return v.toString();
    }
}
}  // namespace

// ------------------------------------------------------------------ model

/// The rows of the last search, laid out by the kind's grid.
class ResultModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Rows and layout change together inside one model reset, so the view never pairs new rows
    // with an old layout. The reset also invalidates the view's current index, which search() sets
    // again.
    void setResult(ResultSet r, QList<GridColumn> layout)
    {
        beginResetModel();
        result_ = std::move(r);
        layout_ = std::move(layout);
        endResetModel();
    }
    void clear() { setResult({}, {}); }
    const ResultSet &result() const { return result_; }
    // Matches by column name, not position, so a query may return its columns in a different order
    // from the layout. A column absent from the layout gives nullptr and keeps its raw name as
    // heading. The pointer leads into layout_ and lasts only until the next setResult().
    const GridColumn *layoutOf(int column) const
    {
        const QString name = result_.columns.value(column);
        for (const GridColumn &g : layout_)
            if (g.column.compare(name, Qt::CaseInsensitive) == 0) return &g;
        return nullptr;
    }

    // A table has no child rows, so a valid parent has to report zero here and in columnCount().
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : result_.rowCount(); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(result_.columns.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid()) return {};
        const GridColumn *g = layoutOf(index.column());
        if (role == Qt::TextAlignmentRole)
            return g && g->rightAligned ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                        : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        if (role != Qt::DisplayRole) return {};
        const QVariant v = result_.rows[index.row()].value(index.column());
        // Tested before the formats, so a null amount or date leaves a blank cell instead of being
        // converted.
        if (!v.isValid() || v.isNull()) return QString();
        if (g && g->format == CellFormat::Date) return core::FormatDate(dateOf(v), ctx().DateColumnFormat);
        if (g && g->format == CellFormat::Amount) return core::FormatAmount(Money::fromVariant(v));
        return cellText(v);
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, o, role);
        const GridColumn *g = layoutOf(section);
        return g ? g->caption : result_.columns.value(section);
    }

private:
    ResultSet result_;
    QList<GridColumn> layout_;
};

// ------------------------------------------------------------------ finding controls

QWidget *FindWindow(const QString &name, QWidget *preferred)
{
    if (name.isEmpty()) return nullptr;
    // The preferred window wins even while hidden, which matters when several windows carry the
    // same name.
    if (preferred && preferred->objectName() == name) return preferred;
    QWidget *hidden = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() != name) continue;
        // A visible window is returned at once; the first hidden one is remembered and used only
        // if the whole scan finds no visible one.
        if (w->isVisible()) return w;
        if (!hidden) hidden = w;
    }
    return hidden;
}

QWidget *WindowToShow(const QString &name)
{
    if (QWidget *w = FindWindow(name)) return w;
    // The registry is asked only for a name it knows, and only after no existing window was found,
    // so an open window is reused rather than made twice.
    return core::IsWindowRegistered(name) ? core::RegisteredWindow(name) : nullptr;
}

QWidget *FindControl(QWidget *window, const QString &name)
{
    if (!window || name.isEmpty()) return nullptr;
    // An exact name wins over one that differs in letter case; the slower scan runs only when the
    // exact lookup fails. Both search nested children too.
    if (QWidget *w = window->findChild<QWidget *>(name)) return w;
    for (QWidget *w : window->findChildren<QWidget *>())
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0) return w;
    return nullptr;
}

QString ControlText(QWidget *control)
{
    if (auto *e = qobject_cast<QLineEdit *>(control)) return e->text();
    if (auto *l = qobject_cast<QLabel *>(control)) return l->text();
    if (auto *c = qobject_cast<QComboBox *>(control)) return c->currentText();
    if (auto *b = qobject_cast<QAbstractButton *>(control)) return b->text();
    if (auto *p = qobject_cast<QPlainTextEdit *>(control)) return p->toPlainText();
    // Other widget types are read through their "text" property, the same one SetControlText
    // writes for them. A null control gives an empty string.
    return control ? control->property("text").toString() : QString();
}

void SetControlText(QWidget *control, const QString &text)
{
    if (!control) return;
    if (auto *e = qobject_cast<QLineEdit *>(control)) {
        e->setText(text);
    } else if (auto *l = qobject_cast<QLabel *>(control)) {
        l->setText(text);
    } else if (auto *c = qobject_cast<QComboBox *>(control)) {
        if (c->isEditable()) {
            c->setEditText(text);
        } else {
            // A fixed list can only show one of its entries, so a text it lacks is appended and
            // then selected. Writing the same text again finds that entry and adds nothing.
            int i = c->findText(text);
            if (i < 0) {
                c->addItem(text);
                i = c->count() - 1;
            }
            c->setCurrentIndex(i);
        }
    } else if (auto *b = qobject_cast<QAbstractButton *>(control)) {
        b->setText(text);
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(control)) {
        p->setPlainText(text);
    } else {
        control->setProperty("text", text);
    }
}

namespace {
// Adds a row to a list box or list view: its text, then its sub-items.
void appendRow(QWidget *list, const QStringList &cells)
{
    if (auto *l = qobject_cast<QListWidget *>(list)) {
        // A list box has one column, so only the first cell is kept; a tree widget below takes
        // every cell as a column. Null and other widget types are ignored.
        l->addItem(cells.value(0));
    } else if (auto *t = qobject_cast<QTreeWidget *>(list)) {
        t->addTopLevelItem(new QTreeWidgetItem(cells));
    }
}

// A box the user types into: a pick written there lands as typed.
bool typedInto(const QWidget *c)
{
    if (qobject_cast<const QLineEdit *>(c)) return true;
    const auto *combo = qobject_cast<const QComboBox *>(c);
    return combo && combo->isEditable();
}

// The controls of other windows that kinds 14 and 26 write.
const QStringList kProvisionLabels = {QStringLiteral("tTransaccion"), QStringLiteral("tNomTran"),
                                      QStringLiteral("tMoneda"),      QStringLiteral("tNumero"),
                                      QStringLiteral("tFecha"),       QStringLiteral("tValor"),
                                      QStringLiteral("tAbono"),       QStringLiteral("tSaldo"),
                                      QStringLiteral("tProvision")};
}  // namespace

// Looks names up through FindControl, as act() does, so a name that differs only in letter case
// counts as present. Several kinds may share a window, and a control they all lack is listed once.
QStringList MissingTargets(QWidget *window)
{
    QStringList missing;
    if (!window) return missing;
    for (const SearchKind &k : allKinds()) {
        if (k.window != window->objectName()) continue;
        QStringList names;
        for (const Target &t : k.targets) names << t.control;
        if (!k.sourceControl.isEmpty()) names << k.sourceControl;
        for (const QString &n : names)
            if (!FindControl(window, n) && !missing.contains(n)) missing << n;
    }
    return missing;
}

// ------------------------------------------------------------------ the dialog

frmBusquedas *frmBusquedas::instance()
{
    // The QPointer turns null if the dialog is destroyed, so the next call builds a new one
    // instead of returning a dangling pointer.
    static QPointer<frmBusquedas> dialog;
    if (!dialog) dialog = new frmBusquedas;
    return dialog;
}

frmBusquedas::frmBusquedas() : ui::Form(QStringLiteral("frmBusquedas"))
{
    // Fixed border, no close box and no maximise button: the dialog closes by Esc or a pick.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(kDesignCaption);

    mTitulo = ui::TitleLabel(this, kDesignTitle, "mTitulo", 4);
    lCriterio = new QLabel(this);
    lCriterio->setObjectName(QStringLiteral("lCriterio"));
    cConsulta = new QLineEdit(this);
    cConsulta->setObjectName(QStringLiteral("cConsulta"));
    cConsulta->setMaxLength(50);
    dgConsulta = new QTableView(this);
    dgConsulta->setObjectName(QStringLiteral("dgConsulta"));
    dgConsulta->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgConsulta->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgConsulta->setSelectionMode(QAbstractItemView::SingleSelection);
    // The row height follows the font in force here; the narrower font that search() sets for some
    // kinds does not change it.
    dgConsulta->verticalHeader()->setDefaultSectionSize(dgConsulta->fontMetrics().height() + 4);
    dgConsulta->verticalHeader()->hide();
    model_ = new ResultModel(this);
    dgConsulta->setModel(model_);
    cTiempo = new QTimer(this);
    cTiempo->setObjectName(QStringLiteral("cTiempo"));
    cTiempo->setInterval(1000);
    // One shot per start: load() starts it for kinds without a criterion, and the search then runs
    // a second later with no key pressed.
    cTiempo->setSingleShot(true);
    connect(cTiempo, &QTimer::timeout, this, [this] {
        cTiempo->stop();
        search();
        // The criterion box is hidden for these kinds, so the keyboard goes to the grid, where
        // Enter picks.
        dgConsulta->setFocus();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mTitulo, 0, Qt::AlignHCenter);
    layout->addWidget(lCriterio);
    layout->addWidget(cConsulta);
    layout->addWidget(dgConsulta, 1);
    // Works out at 640 by 400 pixels: 9000 / 15 + 40 wide and 6000 / 15 high.
    setFixedSize(9000 / kTwipsPerPixel + 40, 6000 / kTwipsPerPixel);

    cConsulta->installEventFilter(this);
    dgConsulta->installEventFilter(this);
    // Mouse events reach the table's viewport, not the table itself, so double-clicks need their
    // own filter there.
    dgConsulta->viewport()->installEventFilter(this);
    ui::ActsOnRelease(cConsulta, {Qt::Key_Down});
}

// The reference is to the model's own rows; the next search replaces them and closing empties
// them.
const ResultSet &frmBusquedas::result() const { return model_->result(); }

void frmBusquedas::setRequester(QWidget *window, bool disabledByRequest)
{
    requester_ = window;
    requesterDisabled_ = disabledByRequest;
}

// Loading hangs on the show event, which is why a request made while the dialog is open does not
// reset it.
void frmBusquedas::onShow() { load(); }

void frmBusquedas::load()
{
    // Every request starts from the design state.
    searched_ = false;
    ledgerFolder_.clear();
    cTiempo->stop();
    model_->clear();
    dgConsulta->setFont(QFont());
    setWindowTitle(kDesignCaption);
    mTitulo->setText(kDesignTitle);
    lCriterio->clear();
    cConsulta->clear();
    cConsulta->setVisible(true);
    // Kept in the work context, where the model's data() and cellText() read it whenever they
    // format a date, so it has to be set before any row is shown.
    ctx().DateColumnFormat = QStringLiteral("dd-MMM-yyyy");

    const SearchKind *k = findKind(ctx().SearchKind);
    // An unknown kind, or one that does not search, keeps the design captions and starts no timer;
    // search() turns it away by the same test.
    if (k && searches(*k)) {
        setWindowTitle(titleOf(*k));
        mTitulo->setText(titleOf(*k));
        if (k->family == Family::Purchases) lCriterio->setText(kPurchaseHint);
        // Read once per request and passed to each search of it; it stays empty for the other
        // families.
        if (k->family == Family::LedgerAccounts)
            ledgerFolder_ = ReadIni(DataIniPath(), QStringLiteral("CONTA_DB"), QStringLiteral("DB_PATH"), QString());
        if (!hasCriterion(*k)) {
            cConsulta->setVisible(false);
            cTiempo->start();
        }
    }
    if (cConsulta->isVisible()) cConsulta->setFocus();
    else dgConsulta->setFocus();
}

// The kind's window name decides, not who asked: the requester is returned only if it carries that
// name. Without a match the result is nullptr, so callers must test it or pass it only to
// functions that accept null.
QWidget *frmBusquedas::tiedWindow(const SearchKind &kind) const { return FindWindow(kind.window, requester_); }

void frmBusquedas::search()
{
    const SearchKind *k = findKind(ctx().SearchKind);
    if (!k || !searches(*k)) return;
    SearchInputs in;
    in.criterion = cConsulta->text();
    // Read when the search runs, not when it was requested, so a code changed in the asking window
    // meanwhile is the one used.
    if (!k->sourceControl.isEmpty()) in.clientCode = ControlText(FindControl(tiedWindow(*k), k->sourceControl));
    in.currency = ctx().ReceivableTxCurrency;
    in.tag = ctx().SearchTag.toString();
    in.ledgerFolder = ledgerFolder_;
    // RunSearch finishes before setResult is entered, so a failed query leaves the earlier rows in
    // the model. The early return also leaves searched_ as it was.
    if (!core::RunShowingDbError(this, QStringLiteral("NO SE PUDO REALIZAR LA BUSQUEDA"),
                                 [&] { model_->setResult(RunSearch(core::mainDb(), *k, in), gridOf(k->family)); }))
        return;
    dgConsulta->setFont(k->family == Family::ClientDocuments ? QFont(QStringLiteral("Arial Narrow"), 8) : QFont());
    for (int c = 0; c < model_->columnCount(); ++c) {
        const GridColumn *g = model_->layoutOf(c);
        // Hiding and width are set for every column, both ways, because one view serves all kinds
        // and could otherwise keep the settings of the previous search.
        dgConsulta->setColumnHidden(c, g && g->hidden);
        if (g && g->twips > 0) dgConsulta->setColumnWidth(c, g->twips / kTwipsPerPixel);
        else dgConsulta->setColumnWidth(c, dgConsulta->horizontalHeader()->defaultSectionSize());
    }
    // The current cell has to be in a visible column: with column 0 hidden, cell (0, 1) is chosen.
    // If all are hidden the index is invalid and pick() falls back to row 0.
    int first = 0;
    while (first < model_->columnCount() && dgConsulta->isColumnHidden(first)) ++first;
    if (model_->rowCount() > 0) dgConsulta->setCurrentIndex(model_->index(0, first));
    // Set even when no row was found; pick() then closes the dialog without acting.
    searched_ = true;
}

void frmBusquedas::pick()
{
    // Until a search has succeeded a pick is ignored and the dialog stays open.
    if (!searched_) return;
    const SearchKind *k = findKind(ctx().SearchKind);
    int row = dgConsulta->currentIndex().isValid() ? dgConsulta->currentIndex().row() : 0;
    // act() has to run before close(), because closing empties the model it reads. The dialog
    // closes whatever act() did, including after a refusal, a "No" or a database error.
    if (k && row >= 0 && row < model_->rowCount()) act(*k, row);
    close();
}

void frmBusquedas::act(const SearchKind &k, int row)
{
    const ResultSet &r = model_->result();
    QWidget *window = tiedWindow(k);
    // Columns are read by name, so the actions do not depend on the query's column order.
    const auto text = [&](const QString &column) { return cellText(r.value(row, column)); };
    switch (k.action) {
    case PickAction::WriteTargets:
        for (const Target &t : k.targets) {
            QWidget *c = FindControl(window, t.control);
            // A control the window lacks is skipped and the remaining targets are still written;
            // with no window at all, every target is skipped.
            if (!c) continue;
            // "=TRANSACCION" is not a column but a composed value: the transaction code padded to
            // five places, " - ", then the description.
            const QString value = t.column == QLatin1String("=TRANSACCION")
                                      ? core::PadText(text(QStringLiteral("CXC_TRANSACCION")), 5, true)
                                            + QStringLiteral(" - ") + text(QStringLiteral("DESCRIPCION"))
                                      : text(t.column);
            // A tag goes into a dynamic property, leaving the control's visible text alone.
            if (t.slot == Slot::Tag) c->setProperty(TagProperty, value);
            else SetControlText(c, value);
            // The first box typed into is where the pick lands as typed, with Enter.
            if (!landing_ && t.slot == Slot::Text && typedInto(c)) landing_ = c;
        }
        break;
    case PickAction::AddSubstitute:
        appendRow(FindControl(window, QStringLiteral("lvReemplazos")),
                  {text(QStringLiteral("CODIGO")), text(QStringLiteral("DESCRIPCION"))});
        break;
    case PickAction::AddParentChild: {
        const QString parent = ControlText(FindControl(window, k.sourceControl));
        const QString child = text(QStringLiteral("CODIGO"));
        // Starts as refused and changes only through the database call. The child joins the list
        // box only after that call has accepted it, so the list does not run ahead of the
        // database.
        ParentChildResult result = ParentChildResult::Refused;
        if (!core::RunShowingDbError(this, QStringLiteral("NO SE PUDO AGREGAR EL HIJO"),
                                     [&] { result = AddParentChild(core::mainDb(), parent, child); }))
            break;
        if (result == ParentChildResult::Refused) {
            ui::Inform(this,
                       QStringLiteral("EL CODIGO ES PADRE Y NO PUEDE SER HIJO O YA ES HIJO DE OTRO PADRE, REVISAR"));
            break;
        }
        appendRow(FindControl(window, QStringLiteral("lHijo")), {child});
        break;
    }
    // Confirmation, database write and notice follow in that order; a "No" or a database error
    // leaves before the notice.
    case PickAction::ReactivateArticle:
        if (ui::MsgBox(this, QStringLiteral("DESEA REACTIVAR ESTE CODIGO?"), ui::Buttons::YesNo, ui::Icon::Question,
                       QStringLiteral("REACTIVAR"))
            != ui::Answer::Yes)
            break;
        if (!core::RunShowingDbError(this, QStringLiteral("NO SE PUDO REACTIVAR EL CODIGO"),
                                     [&] { ReactivateArticle(core::mainDb(), text(QStringLiteral("CODIGO"))); }))
            break;
        ui::Inform(this, QStringLiteral("EL CODIGO A SIDO REACTIVADO, TOME NOTA QUE SE REACTIVA COMO NO VENDIBLE"),
                   QStringLiteral("REACTIVACION"));
        break;
    case PickAction::ChequeProvision: {
        QWidget *provision = WindowToShow(QStringLiteral("frmCXC_ChequesPostEx"));
        if (window) window->hide();
        if (!provision) break;
        // Paired by position with kProvisionLabels: entry i here is written to label i there, so
        // both lists must keep the same order and length.
        const QStringList columns = {QStringLiteral("CXC_TRANSACCION"), QStringLiteral("DESCRIPCION"),
                                     QStringLiteral("MONEDA"),          QStringLiteral("NUMERO"),
                                     QStringLiteral("FECHA"),           QStringLiteral("VALOR"),
                                     QStringLiteral("ABONO"),           QStringLiteral("SALDO"),
                                     QStringLiteral("PROVISION")};
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant v = r.value(row, columns[i]);
            QString shown = text(columns[i]);
            // Index 4 is FECHA, given a fixed date format whatever the context holds. Indexes 5 to
            // 8, VALOR to PROVISION, are shown as amounts; the first four keep their plain text.
            if (i == 4) shown = core::FormatDate(dateOf(v), QStringLiteral("dd-MMM-yyyy"));
            if (i >= 5) shown = core::FormatAmount(Money::fromVariant(v));
            SetControlText(FindControl(provision, kProvisionLabels[i]), shown);
        }
        provision->show();
        provision->raise();
        break;
    }
    case PickAction::FormulaLine: {
        QWidget *line = WindowToShow(QStringLiteral("fMaeInvArticulosEx1"));
        if (!line) break;
        // The first two tabs are hidden and the tab widget tagged only if the window has one; the
        // code and description below are written either way.
        if (auto *tabs = qobject_cast<QTabWidget *>(FindControl(line, QStringLiteral("tbMain")))) {
            tabs->setTabVisible(0, false);
            tabs->setTabVisible(1, false);
            tabs->setProperty(TagProperty, QStringLiteral("N"));
        }
        line->setWindowTitle(QStringLiteral("Ingreso de Formulas de Produccion"));
        SetControlText(FindControl(line, QStringLiteral("tCodigo")), text(QStringLiteral("CODIGO")));
        SetControlText(FindControl(line, QStringLiteral("tDescripcion")), text(QStringLiteral("DESCRIPCION")));
        line->show();
        line->raise();
        if (QWidget *qty = FindControl(line, QStringLiteral("tCantidad"))) qty->setFocus();
        break;
    }
    }
}

void frmBusquedas::giveBack()
{
    const SearchKind *k = findKind(ctx().SearchKind);
    if (!k) {
        // A kind outside the table: the window that asked is not left disabled.
        if (requester_ && requesterDisabled_) requester_->setEnabled(true);
        return;
    }
    // The window is looked up afresh, so one destroyed during the search gives nullptr and nothing
    // is done.
    QWidget *w = tiedWindow(*k);
    if (!w) return;
    switch (k->onClose) {
    case OnClose::Nothing: break;
    case OnClose::Enable: w->setEnabled(true); break;
    // Showing also brings back a window that RequestSearch hid; enabling one that was never
    // disabled changes nothing.
    case OnClose::Show:
        w->setEnabled(true);
        w->show();
        break;
    case OnClose::EnableAndFocus:
        w->setEnabled(true);
        w->activateWindow();
        w->setFocus();
        break;
    }
}

bool frmBusquedas::onClose()
{
    cTiempo->stop();
    // Has to precede EnterPicked below: a box in a window that is still disabled cannot take the
    // focus.
    giveBack();
    // Set on Esc as well as after a pick, so it tells that the dialog has closed, not that a row
    // was chosen. It is already true when the Enter action of the asking window runs.
    ctx().SearchReturnedFlag = true;
    // A pick lands in the asking window as if typed there and Enter pressed.
    if (landing_) ui::EnterPicked(landing_);
    landing_ = nullptr;
    model_->clear();
    searched_ = false;
    ledgerFolder_.clear();
    requester_ = nullptr;
    requesterDisabled_ = false;
    ctx().SearchTag = QVariant();  // the tag belongs to one request
    return true;
}

bool frmBusquedas::eventFilter(QObject *watched, QEvent *event)
{
    // Valid only for key events, so each use stands after a check of the event type.
    const auto keyOf = [&] { return static_cast<QKeyEvent *>(event)->key(); };
    if (watched == cConsulta && event->type() == QEvent::KeyPress) {
        const int key = keyOf();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            search();
            return true;
        }
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
    } else if (watched == cConsulta && event->type() == QEvent::KeyRelease && keyOf() == Qt::Key_Down) {
        // Down leads to the grid only once there has been a search; the release is consumed in
        // either case.
        if (searched_) dgConsulta->setFocus();
        return true;
    } else if (watched == dgConsulta && event->type() == QEvent::KeyPress) {
        const int key = keyOf();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pick();
            return true;
        }
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
    } else if (watched == dgConsulta->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The first click of the pair has already made the clicked row current, and pick() works
        // from the current row.
        pick();
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

frmBusquedas *RequestSearch(QWidget *caller, int kind, const QVariant &tag)
{
    // The kind, the tag and the requester all have to be in place before show(), since load()
    // reads the kind as the dialog appears.
    ctx().SearchKind = kind;
    // An invalid tag leaves the context's value alone, so a tag set there beforehand still reaches
    // the search.
    if (tag.isValid()) ctx().SearchTag = tag;
    frmBusquedas *dialog = frmBusquedas::instance();
    const SearchKind *k = findKind(kind);
    // A kind outside the table disables the caller. The flag passed on to setRequester lets
    // giveBack() enable it again, as no table entry says how to.
    const CallerMode mode = k ? k->caller : CallerMode::Disable;
    bool disabled = false;
    if (caller && mode == CallerMode::Disable) {
        caller->setEnabled(false);
        disabled = true;
    } else if (caller && mode == CallerMode::Hide) {
        caller->hide();
    }
    dialog->setRequester(caller, disabled);
    if (!dialog->isVisible()) dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

void RegisterSearchWindows()
{
    // Only the function is registered here; the dialog itself is made when the registry first
    // calls it.
    core::RegisterWindow(QStringLiteral("frmBusquedas"), [] { return frmBusquedas::instance(); });
    core::RegisterWindow(QStringLiteral("frmConsultas"), [] { return frmConsultas::instance(); });
    // This route carries no tag, so a search started through it uses whatever ctx().SearchTag
    // already holds.
    core::RegisterSearchRequest([](QWidget *caller, int kind) { return RequestSearch(caller, kind); });
}

}  // namespace tv::search
