/*
 * Shows the catalogue of receivable types and the dialog that adds, changes or deletes one. The
 * list hands the selected code to the dialog before editing; on showing, the dialog reads
 * NewRecordFlag, then loads either blank fields or that type, and closes itself when there is
 * nothing it may edit. Accepting gathers the widgets into one record, validates it and saves it
 * through the catalogue functions. The two user lists are the working copy of the permissions:
 * moving a user changes only the screen until the type is saved.
 */
#include "receivables/documents/transacciones_window.h"

#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "receivables/documents/entrylayout.h"
#include "receivables/documents/transacciones.h"
#include "search/frmbusquedas.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::receivables {

using core::ctx;
using core::mainDb;
using ui::named;

namespace {
// Search kinds passed to RequestSearch: the first for the Cuenta box, the second for the Iva box.
constexpr int kAccountSearch = 80;
constexpr int kTaxAccountSearch = 83;

QPushButton *button(QWidget *parent, const char *text, const char *name)
{
    return named(new QPushButton(QString::fromLatin1(text), parent), name);
}

QComboBox *list(QWidget *parent, const char *name, const QStringList &entries)
{
    auto *c = named(new QComboBox(parent), name);
    c->addItems(entries);
    return c;
}

QTreeWidget *userList(QWidget *parent, const char *name)
{
    auto *l = named(new QTreeWidget(parent), name);
    l->setRootIsDecorated(false);
    l->setHeaderLabels({QStringLiteral("USUARIO")});
    return l;
}

// Clearing deletes the old rows, and the tree owns the new ones. Selecting the first row gives
// moveUser a current item to work on; an empty list has none.
void fillUsers(QTreeWidget *list, const QStringList &users)
{
    list->clear();
    for (const QString &u : users) new QTreeWidgetItem(list, {u});
    if (list->topLevelItemCount() > 0) list->setCurrentItem(list->topLevelItem(0));
}

// Returns the names in row order, which is also the order in which SaveTypeUsers inserts them.
QStringList usersOf(const QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(0);
    return out;
}

void refuse(QWidget *parent, const char *text, ui::Icon icon, const char *title = "ERROR")
{
    ui::MsgBox(parent, QString::fromUtf8(text), ui::Buttons::Ok, icon, QString::fromUtf8(title));
}

void showGone(QWidget *parent)
{
    refuse(parent, "LA TRANSACCION YA NO EXISTE EN EL SISTEMA, NO SE GUARDARON LOS CAMBIOS", ui::Icon::Information);
}

// Turns a combo's text into its stored one-letter value: "CARGO" gives "C", "AUTOMATICO" gives
// "A", "SI" gives "S". An empty combo gives an empty string.
QString firstLetter(const QComboBox *c) { return c->currentText().left(1); }
}  // namespace

// DeleteAsked receives the test and the deletion as separate callables. DeleteReceivableType
// repeats the test in its own transaction, so a document entered while the question is on screen
// still prevents the deletion.
bool DeleteTypeAsked(QWidget *parent, const QString &code)
{
    return DeleteAsked(
        parent, QStringLiteral("HAY MOVIMIENTOS INGRESADOS CON ESTA TRANSACCION, NO PUEDE ELIMINARSE"),
        [&] { return ReceivableTypeInUse(mainDb(), code); }, [&] { return DeleteReceivableType(mainDb(), code); });
}

// ---- The list.

frmCXC_Transacciones::frmCXC_Transacciones()
    : CatalogueList(QStringLiteral("frmCXC_Transacciones"),
                    QStringLiteral("Catalgo de Transacciones Cuenta por Cobrar"),
                    {QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION"), QStringLiteral("TIPO")})
{}

// The cast relies on makeDialog creating no other kind of dialog.
frmCXC_TransaccionesData *frmCXC_Transacciones::editor() const
{
    return static_cast<frmCXC_TransaccionesData *>(dialog());
}

QList<QStringList> frmCXC_Transacciones::rows()
{
    QList<QStringList> out;
    // The code must stay in the first column, because select() reads column 0 to tell the editor
    // which type to load.
    for (const TypeListRow &t : ListReceivableTypes(mainDb())) out.append({t.codigo, t.descripcion, t.tipo});
    return out;
}

ui::Form *frmCXC_Transacciones::makeDialog() { return new frmCXC_TransaccionesData; }

// With no row selected the editor gets an empty code, which replaces the one left from an earlier
// selection.
void frmCXC_Transacciones::select(ui::Form *dialog, const QTreeWidgetItem *item)
{
    static_cast<frmCXC_TransaccionesData *>(dialog)->setSelected(item ? item->text(0) : QString());
}

bool frmCXC_Transacciones::deleteAsked(const QString &code) { return DeleteTypeAsked(this, code); }

// ---- The editor.

frmCXC_TransaccionesData::frmCXC_TransaccionesData()
    : CatalogueDialog(QStringLiteral("frmCXC_TransaccionesData"), QStringLiteral("Transacciones Cuenta por Cobrar"),
                      QStringLiteral("Transacciones"))
{
    tbDatos = named(new QTabWidget(this), "tbDatos");

    // The page is created without a parent; addTab hands it to the tab widget, which then owns it
    // and the widgets on it. The other two pages work the same way.
    auto *general = new QWidget;
    tCodigo = named(new QLineEdit(general), "tCodigo");
    ui::LimitTyping(tCodigo, 5);
    tDescripcion = named(new QLineEdit(general), "tDescripcion");
    ui::LimitTyping(tDescripcion, 50);
    // Wording and order both matter in these fixed lists: accept() stores the first character of
    // the chosen entry, while load() selects by position. With "CARGO" first, a stored "C" selects
    // index 0 and saves as "C" again.
    tTipo = list(general, "tTipo", {QStringLiteral("CARGO"), QStringLiteral("ABONO")});
    tTipoCorrelativo = list(general, "tTipoCorrelativo", {QStringLiteral("MANUAL"), QStringLiteral("AUTOMATICO")});
    tCorrelativo = named(new QLineEdit(general), "tCorrelativo");
    ui::LimitTyping(tCorrelativo, 15);
    tFormato = list(general, "tFormato", {QStringLiteral("1 - ESTANDAR"), QStringLiteral("2 - DETALLADO")});
    tDescuenta = list(general, "tDescuenta", {QStringLiteral("SI"), QStringLiteral("NO")});
    tMoneda = named(new QComboBox(general), "tMoneda");
    general->setLayout(FieldGrid(general, {{"CODIGO:", tCodigo},
                                           {"DESCRIPCION:", tDescripcion},
                                           {"TIPO:", tTipo},
                                           {"TIPO CORRELATIVO:", tTipoCorrelativo},
                                           {"CORRELATIVO:", tCorrelativo},
                                           {"FORMATO DE DATOS:", tFormato},
                                           {"AFECTA COMISIONES:", tDescuenta},
                                           {"MONEDA:", tMoneda}}));
    tbDatos->addTab(general, QStringLiteral("Generales"));

    auto *rights = new QWidget;
    lvUsuarios = userList(rights, "lvUsuarios");
    lvPermisos = userList(rights, "lvPermisos");
    cAgregarUno = button(rights, ">", "cAgregarUno");
    cAgregarTodos = button(rights, ">>", "cAgregarTodos");
    cEliminarUno = button(rights, "<", "cEliminarUno");
    cEliminarTodos = button(rights, "<<", "cEliminarTodos");
    auto *r = new QGridLayout(rights);
    r->addWidget(new QLabel(QStringLiteral("Usuarios del Sistema"), rights), 0, 0);
    r->addWidget(new QLabel(QStringLiteral("Usuarios con Acceso a esta transaccion"), rights), 0, 2);
    r->addWidget(lvUsuarios, 1, 0);
    auto *moves = new QVBoxLayout;
    for (QPushButton *b : {cAgregarUno, cAgregarTodos, cEliminarUno, cEliminarTodos}) moves->addWidget(b);
    r->addLayout(moves, 1, 1);
    r->addWidget(lvPermisos, 1, 2);
    tbDatos->addTab(rights, QStringLiteral("Permisos"));

    auto *ledger = new QWidget;
    Cuenta = named(new QLineEdit(ledger), "Cuenta");
    ui::LimitTyping(Cuenta, 15);
    DescripcionCuenta = named(new QLineEdit(ledger), "DescripcionCuenta");
    ui::LimitTyping(DescripcionCuenta, 50);
    // The name is display only: accept() never reads it, so nothing typed here could be saved.
    DescripcionCuenta->setReadOnly(true);
    Iva = named(new QLineEdit(ledger), "Iva");
    ui::LimitTyping(Iva, 15);
    DescripcionIva = named(new QLineEdit(ledger), "DescripcionIva");
    ui::LimitTyping(DescripcionIva, 50);
    DescripcionIva->setReadOnly(true);
    auto *l = new QGridLayout(ledger);
    l->addWidget(new QLabel(QStringLiteral("Cuenta Contable"), ledger), 0, 0);
    l->addWidget(Cuenta, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("Descripcion:"), ledger), 1, 0);
    l->addWidget(DescripcionCuenta, 1, 1);
    l->addWidget(new QLabel(QStringLiteral("Cuenta Iva:"), ledger), 2, 0);
    l->addWidget(Iva, 2, 1);
    l->addWidget(new QLabel(QStringLiteral("Descripcion:"), ledger), 3, 0);
    l->addWidget(DescripcionIva, 3, 1);
    l->setRowStretch(4, 1);
    tbDatos->addTab(ledger, QStringLiteral("Contable"));

    cAceptar = button(this, "Aceptar", "cAceptar");
    btEliminar = button(this, "Eliminar", "btEliminar");
    btRegresar = button(this, "Salida", "btRegresar");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {cAceptar, btEliminar, btRegresar}) buttons->addWidget(b);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(lblTitulo);
    lay->addWidget(lblSubtitulo);
    lay->addWidget(tbDatos, 1);
    lay->addLayout(buttons);
    resize(600, 460);

    ui::InstallKeyFilter(tCorrelativo, [](int &key) { core::FilterNumericKey(key); });
    ui::OnKey(Cuenta, Qt::Key_F1, [this] { searchAccount(kAccountSearch); });
    ui::OnKey(Iva, Qt::Key_F1, [this] { searchAccount(kTaxAccountSearch); });
    // F1 is handled by the key hooks above; the double click has no signal in QLineEdit, so it is
    // caught in eventFilter, which needs this dialog installed as a filter on both boxes.
    Cuenta->installEventFilter(this);
    Iva->installEventFilter(this);
    // No account name is looked up: leaving the account box empties its name.
    auto *checks = new LeaveChecks(this);
    checks->add(Cuenta, [this] {
        DescripcionCuenta->setText(AccountNameOf(Cuenta->text()));
        return true;
    });
    // The same method serves both directions; only the order of the lists changes.
    connect(lvUsuarios, &QTreeWidget::itemDoubleClicked, this, [this] { moveUser(lvUsuarios, lvPermisos); });
    connect(lvPermisos, &QTreeWidget::itemDoubleClicked, this, [this] { moveUser(lvPermisos, lvUsuarios); });
    connect(cAceptar, &QPushButton::clicked, this, &frmCXC_TransaccionesData::Accept);
    connect(btEliminar, &QPushButton::clicked, this, &frmCXC_TransaccionesData::Delete);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);
}

bool frmCXC_TransaccionesData::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && (watched == Cuenta || watched == Iva)) {
        searchAccount(watched == Cuenta ? kAccountSearch : kTaxAccountSearch);
        // Consuming the event keeps the line edit from also selecting the word under the pointer.
        // Everything else goes on to the base class, which may have filters of its own.
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

void frmCXC_TransaccionesData::searchAccount(int kind) { search::RequestSearch(this, kind); }

// Moves the current user to the end of the other list. The name is read before the item is
// deleted, and deleting the item is what removes it from its tree. Since each move adds one row
// and removes one, a user stays in exactly one list.
void frmCXC_TransaccionesData::moveUser(QTreeWidget *from, QTreeWidget *to)
{
    QTreeWidgetItem *item = from->currentItem();
    if (from->topLevelItemCount() == 0 || !item) return;
    new QTreeWidgetItem(to, {item->text(0)});
    delete item;
}

// Starts afresh at each showing, since done_ and the chosen tab may be left over from the previous
// one. isNew_ is copied from the shared context here, so later changes to that flag do not alter
// what accept() does. The close is queued so that it runs after the show has finished, not in the
// middle of it.
void frmCXC_TransaccionesData::onShow()
{
    done_ = false;
    isNew_ = ctx().NewRecordFlag;
    tbDatos->setCurrentIndex(0);
    if (!load()) {
        // Refused or gone: the dialog closes at once, asking nothing.
        done_ = true;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

// Returns true when the dialog may stay open. Fields are emptied first, so nothing from the
// previously edited type survives a failed read or shows up in a new one.
bool frmCXC_TransaccionesData::load()
{
    for (QComboBox *c : {tTipo, tTipoCorrelativo, tFormato, tDescuenta}) c->setCurrentIndex(0);
    for (QLineEdit *e : {tCodigo, tDescripcion, tCorrelativo, Cuenta, DescripcionCuenta, Iva, DescripcionIva})
        e->clear();
    // These three can be set only for a new type, matching the UPDATE in SaveReceivableType, which
    // does not write description or kind and uses the code to find the row.
    for (QWidget *w :
         {static_cast<QWidget *>(tCodigo), static_cast<QWidget *>(tDescripcion), static_cast<QWidget *>(tTipo)})
        w->setEnabled(isNew_);
    std::optional<TypeRecord> type;
    const bool read = core::RunShowingDbError(this, u"NO SE PUDO LEER LA TRANSACCION"_s, [&] {
        const db::Database &db = mainDb();
        tMoneda->clear();
        tMoneda->addItems(TypeCurrencyEntries(db));
        if (!isNew_) type = LoadReceivableType(db, selectedCode_);
        // For a new type, or one that is gone, the allowed list is empty and every system user is
        // offered on the left.
        LoadTypeUsers(db, type ? type->usuarios : QStringList());
    });
    // Outside the guarded read, so that the first currency is selected for a new type too; an
    // existing type replaces this choice further down.
    SelectTypeCurrency({});
    // The error has already been shown. A new type can still be typed in, but an existing one has
    // no reliable data to edit, so its dialog closes.
    if (!read) return isNew_;
    if (isNew_) {
        tCodigo->setFocus();
        return true;
    }
    if (!type) {
        ui::MsgBox(this, QStringLiteral("LA TRANSACCION YA NO EXISTE EN EL SISTEMA"), ui::Buttons::Ok,
                   ui::Icon::Information, QStringLiteral("ERROR"));
        return false;
    }
    tCodigo->setText(type->codigo);
    tDescripcion->setText(type->descripcion);
    tCorrelativo->setText(QString::number(type->correlativo));
    tTipo->setCurrentIndex(type->tipo == QStringLiteral("C") ? 0 : 1);
    tTipoCorrelativo->setCurrentIndex(type->tipoCorrelativo == QStringLiteral("M") ? 0 : 1);
    tFormato->setCurrentIndex(type->forma == 1 ? 0 : 1);
    tDescuenta->setCurrentIndex(type->descuenta == QStringLiteral("S") ? 0 : 1);
    // Types with CONDICION 'A' can be listed but not edited: returning false makes onShow close
    // the dialog. Types added here are stored with 'M', so they do not end up in this branch.
    if (type->condicion == QStringLiteral("A")) {
        ui::MsgBox(this,
                   QStringLiteral("ESTE DOCUMENTO ES OPERADO INTERNAMENTE POR EL SISTEMA, NO PUEDE SER MODIFICADO"),
                   ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("ERROR"));
        return false;
    }
    SelectTypeCurrency(type->moneda);
    Cuenta->setText(type->cuenta);
    DescripcionCuenta->setText(AccountNameOf(type->cuenta));
    Iva->setText(type->iva);
    DescripcionIva->setText(AccountNameOf(type->iva));
    return true;
}

// Compares trimmed codes because the entries are padded: "USD" matches the entry whose first five
// characters are "USD" and two blanks. An empty code skips the loop and leaves index 0, and an
// empty combo is left alone.
void frmCXC_TransaccionesData::SelectTypeCurrency(const QString &code)
{
    const QString wanted = code.trimmed();
    int chosen = 0;
    for (int i = 0; !wanted.isEmpty() && i < tMoneda->count(); ++i)
        if (tMoneda->itemText(i).left(5).trimmed() == wanted) {
            chosen = i;
            break;
        }
    if (tMoneda->count() > 0) tMoneda->setCurrentIndex(chosen);
}

void frmCXC_TransaccionesData::LoadTypeUsers(const db::Database &db, const QStringList &allowed)
{
    fillUsers(lvPermisos, allowed);
    fillUsers(lvUsuarios, UsersOutside(db, allowed));
}

// Collects the record, then checks and saves it inside one guarded call, so a database error at
// any point shows the same message and returns false. `result` carries the outcome out of the
// lambda, whose plain returns only end the lambda.
bool frmCXC_TransaccionesData::accept()
{
    TypeRecord t;
    t.codigo = tCodigo->text();
    t.descripcion = tDescripcion->text();
    t.tipo = firstLetter(tTipo);
    t.tipoCorrelativo = firstLetter(tTipoCorrelativo);
    t.forma = tFormato->currentText().left(1).toInt();
    t.descuenta = firstLetter(tDescuenta);
    t.moneda = tMoneda->currentText().left(5).trimmed();
    t.cuenta = Cuenta->text();
    t.iva = Iva->text();
    t.usuarios = usersOf(lvPermisos);
    Money counter = core::ParseAmount(tCorrelativo->text());
    bool counterRaised = false;
    TypeSave result = TypeSave::Saved;
    const bool ran = core::RunShowingDbError(this, u"NO SE PUDO GUARDAR LA TRANSACCION"_s, [&] {
        const db::Database &db = mainDb();
        if (isNew_) {
            // Asked before the blank check, so a code that is already stored is reported as taken;
            // the message itself waits until the guarded call has ended.
            if (ReceivableTypeExists(db, t.codigo)) {
                result = TypeSave::CodeTaken;
                return;
            }
            // A code of blanks is stored as the empty code: refused like it.
            if (t.codigo.trimmed().isEmpty()) {
                refuse(this, "INGRESE UN CODIGO VALIDO", ui::Icon::Critical);
                tCodigo->setFocus();
                // Missing serves here only as a value other than Saved, which keeps the dialog
                // open. The user has already been told why, and the message about a vanished type
                // belongs to the save below.
                result = TypeSave::Missing;
                return;
            }
            if (t.descripcion.isEmpty()) {
                refuse(this, "INGRESE UNA DESCRIPCION VALIDA", ui::Icon::Critical);
                tDescripcion->setFocus();
                result = TypeSave::Missing;
                return;
            }
        } else {
            // The counter never goes below the highest number in use: it is
            // set to that number, which the next automatic document then
            // finds taken once.
            const qlonglong highest = HighestReceivableNumber(db, t.codigo);
            // With 120 typed and 134 as the highest document number, the counter becomes 134 and
            // the box shows it. The notice waits for the save to succeed, so it is not shown for a
            // change that was never stored.
            if (counter < Money(highest)) {
                counter = Money(highest);
                tCorrelativo->setText(QString::number(highest));
                counterRaised = true;
            }
        }
        // Only the whole part is stored: 12.7 would be saved as 12.
        t.correlativo = counter.integerPart();
        result = SaveReceivableType(db, t, isNew_);
        if (result == TypeSave::CodeTaken) return;
        if (result == TypeSave::Missing) {
            showGone(this);
            // Nothing is left to edit: the dialog closes.
            done_ = true;
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            return;
        }
        if (counterRaised)
            ui::MsgBox(this, QStringLiteral("LOS CAMBIOS DEL CORRELATIVO FUERON ALTERADOS POR EL SISTEMA"),
                       ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("INFORMACION"));
    });
    // Covers both sources of CodeTaken: the early check above and the one SaveReceivableType makes
    // in its transaction.
    if (ran && result == TypeSave::CodeTaken)
        refuse(this, "EL CODIGO QUE HA SELECCIONADO YA EXISTE, DEBE CAMBIAR DE CODIGO.", ui::Icon::Information);
    return ran && result == TypeSave::Saved;
}

// The code box is disabled while an existing type is edited, so its text is still the code that
// was loaded.
bool frmCXC_TransaccionesData::deleteAsked() { return DeleteTypeAsked(this, tCodigo->text()); }

}  // namespace tv::receivables
