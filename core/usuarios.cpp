/*
 * Runs the window in which a user is looked up or typed in, given a name and password, and granted
 * menu entries by ticking rows. onShow empties the fields and loads the rows, lookup fills them
 * from the database, and save collects them and hands them to SaveUser. The rows form a flat list
 * whose hierarchy lies only in their IDs. Changes made to the ticks by code are marked with
 * ticking_, so that only a tick set by the user spreads to the ancestors.
 */
#include "core/usuarios.h"

#include "core/dberrorbox.h"
#include "core/users.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tv::core {

using ui::named;

namespace {
// The name under which the search dialog is looked up in the window registry; the dialog is
// reached only that way, so this window also works without it.
const QString kSearchDialog = QStringLiteral("frmBusquedas");
constexpr int kUserSearchKind = 1;
}  // namespace

frmUsuarios::frmUsuarios() : ui::Form(QStringLiteral("frmUsuarios"))
{
    setWindowTitle(QStringLiteral("Usuarios"));
    Label1 = ui::TitleLabel(this, QStringLiteral("Usuarios"), "Label1", 4);
    Label2 = named(new QLabel(QStringLiteral("Codigo :"), this), "Label2");
    mCodigo = named(new QLineEdit(this), "mCodigo");
    mCodigo->setMaxLength(20);
    btBuscar = named(new QPushButton(QStringLiteral("..."), this), "btBuscar");
    btBuscar->setToolTip(QStringLiteral("Buscar"));
    Label3 = named(new QLabel(QStringLiteral("Nombre:"), this), "Label3");
    mNombre = named(new QLineEdit(this), "mNombre");
    mNombre->setMaxLength(50);
    Label4 = named(new QLabel(QStringLiteral("Pass Word:"), this), "Label4");
    mPass = named(new QLineEdit(this), "mPass");
    mPass->setMaxLength(50);
    mPass->setEchoMode(QLineEdit::Password);
    lblPassActual = named(new QLabel(QStringLiteral("(en blanco conserva el actual)"), this), "lblPassActual");
    lblPassActual->hide();
    lvMenu = named(new QTreeWidget(this), "lvMenu");
    lvMenu->setRootIsDecorated(false);
    lvMenu->setColumnCount(2);
    lvMenu->setHeaderLabels({QStringLiteral("Menu"), QStringLiteral("Nombre")});
    lvMenu->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    btActualizar = named(new QPushButton(QStringLiteral("Actualizar"), this), "btActualizar");
    btRegresar = named(new QPushButton(QStringLiteral("Salida"), this), "btRegresar");

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    auto *grid = new QGridLayout;
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(mCodigo, 0, 1);
    grid->addWidget(btBuscar, 0, 2);
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(mNombre, 1, 1, 1, 2);
    grid->addWidget(Label4, 2, 0);
    grid->addWidget(mPass, 2, 1);
    grid->addWidget(lblPassActual, 2, 2);
    lay->addLayout(grid);
    lay->addWidget(lvMenu, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btActualizar);
    buttons->addWidget(btRegresar);
    lay->addLayout(buttons);
    resize(560, 520);

    ui::OnKey(mCodigo, Qt::Key_Return, [this] { lookup(); });
    ui::OnKey(mCodigo, Qt::Key_F1, [this] { search(); });
    connect(btBuscar, &QPushButton::clicked, this, &frmUsuarios::search);
    connect(btActualizar, &QPushButton::clicked, this, &frmUsuarios::save);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);
    // itemChanged also fires when code sets a check state, hence the ticking_ test. Only setting a
    // tick spreads, and only upwards; clearing one changes no other row.
    connect(lvMenu, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *row, int column) {
        if (!ticking_ && column == 0 && row->checkState(0) == Qt::Checked) tickAncestors(row);
    });
}

void frmUsuarios::onShow()
{
    // Every opening starts as a freshly loaded window.
    mCodigo->clear();
    mNombre->clear();
    mPass->clear();
    lblPassActual->hide();
    // The registry is asked at each opening, so the button follows what is registered by then.
    btBuscar->setEnabled(IsWindowRegistered(kSearchDialog));
    loadEntries();
    mCodigo->setFocus();
}

void frmUsuarios::loadEntries()
{
    // Raised before the rows are built, because setting their check state emits itemChanged. The
    // flag is a plain bool, not a counter: a method that raises and lowers it must not be called
    // from inside another's raised stretch, or the guard ends early.
    ticking_ = true;
    lvMenu->clear();
    RunShowingDbError(this, QStringLiteral("NO SE PUDO LEER EL MENU"), [this] {
        for (const GrantableEntry &e : GrantableEntries(mainDb())) {
            auto *row = new QTreeWidgetItem(lvMenu, {e.id, e.description});
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            // A row shows a check box only once a check state has been set, so Unchecked is set
            // explicitly.
            row->setCheckState(0, Qt::Unchecked);
        }
    });
    ticking_ = false;
}

void frmUsuarios::setAllTicks(bool ticked)
{
    ticking_ = true;
    for (int i = 0; i < lvMenu->topLevelItemCount(); ++i)
        lvMenu->topLevelItem(i)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    ticking_ = false;
}

void frmUsuarios::tickAncestors(QTreeWidgetItem *row)
{
    // An entry's parent is its ID without the last three characters; ticking
    // an entry ticks every ancestor up to the top level, so the entry can be reached.
    QSet<QString> ancestors;
    // For "001002003" the loop collects "001002" and then "001", where the length of 3 ends it. A
    // top-level ID of three characters has no ancestors and leaves the set empty.
    for (QString id = row->text(0).trimmed(); id.size() > 3;) {
        id.chop(3);
        ancestors.insert(id);
    }
    if (ancestors.isEmpty()) return;
    ticking_ = true;
    // Parents are found by comparing IDs over the whole list, as the rows are not nested. An
    // ancestor without a row is passed over.
    for (int i = 0; i < lvMenu->topLevelItemCount(); ++i) {
        QTreeWidgetItem *r = lvMenu->topLevelItem(i);
        if (ancestors.contains(r->text(0).trimmed())) r->setCheckState(0, Qt::Checked);
    }
    ticking_ = false;
}

void frmUsuarios::lookup()
{
    const QString code = mCodigo->text();
    // The test uses the stored form, so a code of blanks alone counts as empty. The raw text can
    // still be passed on, since UserName and UserGrants convert it themselves.
    if (StoredUserCode(code).isEmpty()) {
        ui::MsgBox(this, QStringLiteral("INGRESE UN CODIGO VALIDO"));
        return;
    }
    QStringList grants;
    bool stored = false;
    // After a database error the method stops here, so the ticks and the hint beside the password
    // box stay as they were.
    if (!RunShowingDbError(this, QStringLiteral("NO SE PUDO LEER EL USUARIO"), [&] {
            if (const auto name = UserName(mainDb(), code)) {
                stored = true;
                mNombre->setText(*name);
                // The stored password is never shown: an empty box keeps it.
                mPass->clear();
            }
            grants = UserGrants(mainDb(), code);
        }))
        return;
    // The hint that a blank password keeps the current one is true only for a stored user; for a
    // new code it is hidden, and the name already typed is kept.
    lblPassActual->setVisible(stored);
    const QSet<QString> granted(grants.cbegin(), grants.cend());
    // Each row is set to exactly what is stored, ticked or not. With the flag raised no ancestors
    // are added, so the list shows the grants as they are in PERMISOS.
    ticking_ = true;
    for (int i = 0; i < lvMenu->topLevelItemCount(); ++i) {
        QTreeWidgetItem *r = lvMenu->topLevelItem(i);
        r->setCheckState(0, granted.contains(r->text(0).trimmed()) ? Qt::Checked : Qt::Unchecked);
    }
    ticking_ = false;
}

void frmUsuarios::save()
{
    if (StoredUserCode(mCodigo->text()).isEmpty()) {
        ui::MsgBox(this, QStringLiteral("INGRESE UN CODIGO VALIDO"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("ERROR"));
        return;
    }
    // Six characters is the least accepted, counted with blanks: "Maria" has 5 and is refused,
    // "Carmen" has 6 and passes.
    if (mNombre->text().size() <= 5) {
        ui::MsgBox(this, QStringLiteral("INGRESE UN NOMBRE VALIDO"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("ERROR"));
        return;
    }
    QStringList grants;
    for (int i = 0; i < lvMenu->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *r = lvMenu->topLevelItem(i);
        // The IDs are trimmed here as in lookup, so what is saved matches the rows when the user
        // is read again.
        if (r->checkState(0) == Qt::Checked) grants << r->text(0).trimmed();
    }
    // The starting value is only a placeholder: it is read after SaveUser has succeeded and
    // replaced it, as a database error returns first.
    UserSave saved = UserSave::Updated;
    if (!RunShowingDbError(this, QStringLiteral("NO SE PUDO GUARDAR EL USUARIO"), [&] {
            saved = SaveUser(mainDb(), mCodigo->text(), mNombre->text(), mPass->text(), grants);
        }))
        return;
    if (saved == UserSave::PasswordNeeded) {
        // A new user without a password would log in with none.
        ui::MsgBox(this, QStringLiteral("INGRESE UN PASSWORD VALIDO"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("ERROR"));
        mPass->setFocus();
        return;
    }
    // The form is emptied only after a successful save; the earlier returns leave the entries in
    // place to be corrected. The code stays but is selected, so typing the next one replaces it.
    setAllTicks(false);
    mNombre->clear();
    mPass->clear();
    lblPassActual->hide();
    mCodigo->setFocus();
    mCodigo->selectAll();
}

void frmUsuarios::search()
{
    // Tested again here because F1 in mCodigo calls this method directly, even while btBuscar is
    // disabled.
    if (!IsWindowRegistered(kSearchDialog)) return;
    // Set before the dialog opens, so that the kind of search is already in the shared context
    // when the dialog starts.
    ctx().SearchKind = kUserSearchKind;
    if (ui::Form *dialog = RegisteredWindow(kSearchDialog)) ui::OpenDialog(this, dialog);
}

}  // namespace tv::core
