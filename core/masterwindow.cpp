/*
 * Runs the cycle of looking up, saving and deleting one record by its code, and leaves the data
 * fields and the SQL to virtual hooks. The constructor builds the common controls and onShow()
 * puts them in their starting state. Focus events on the code box drive much of the flow: entering
 * it after a search, or leaving it, calls lookup(). Two flags in the shared WorkContext tie the
 * steps together: NewRecordFlag, set by the lookup, tells save() whether to insert, and
 * SearchReturnedFlag asks for a lookup at the next focus. Both are shared state, so the order in
 * which they are set and the focus is moved matters.
 */
#include "core/masterwindow.h"

#include "core/dberrorbox.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/ui/widgets.h"

#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv::core {

using namespace Qt::StringLiterals;
using ui::named;

MasterWindow::MasterWindow(const MasterSetup &setup) : ui::Form(setup.name), setup_(setup)
{
    setWindowTitle(setup.caption);
    lblTitulo = ui::TitleLabel(this, setup.title, setup.titleLabelName, 6);
    lblCodigo = named(new QLabel(setup.codeCaption, this), setup.codeLabelName);
    mCodigo = named(new QLineEdit(this), QStringLiteral("mCodigo"));
    ui::LimitTyping(mCodigo, setup.codeLength);
    btBuscar = named(new QPushButton(QStringLiteral("..."), this), QStringLiteral("btBuscar"));
    btBuscar->setToolTip(QStringLiteral("Buscar"));
    // A picture button: clicking it leaves the focus where it is.
    btBuscar->setFocusPolicy(Qt::NoFocus);
    btActualizar = named(new QPushButton(QStringLiteral("Actualizar"), this), QStringLiteral("btActualizar"));
    btEliminar = named(new QPushButton(QStringLiteral("Eliminar"), this), QStringLiteral("btEliminar"));
    btContinuar = named(new QPushButton(QStringLiteral("Continuar"), this), QStringLiteral("btContinuar"));
    btRegresar = named(new QPushButton(QStringLiteral("Salida"), this), QStringLiteral("btRegresar"));

    // The label and both buttons are children of this frame, so showing or hiding the frame does
    // the same to them.
    ShapeSeguro = named(new QFrame(this), QStringLiteral("ShapeSeguro"));
    ShapeSeguro->setFrameShape(QFrame::Box);
    ShapeSeguro->setLineWidth(2);
    LabelSeguro = named(new QLabel(QStringLiteral("ELIMINAR  REGISTRO?"), ShapeSeguro), QStringLiteral("LabelSeguro"));
    SiSeguro = named(new QPushButton(QStringLiteral("SI"), ShapeSeguro), QStringLiteral("SiSeguro"));
    NoSeguro = named(new QPushButton(QStringLiteral("NO"), ShapeSeguro), QStringLiteral("NoSeguro"));
    auto *panel = new QHBoxLayout(ShapeSeguro);
    panel->addWidget(LabelSeguro, 1);
    panel->addWidget(SiSeguro);
    panel->addWidget(NoSeguro);

    page_ = new QWidget(this);
    page_->setObjectName(QStringLiteral("pgCodigo"));
    auto *pageLayout = new QVBoxLayout(page_);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(lblCodigo);
    codeRow->addWidget(mCodigo);
    codeRow->addWidget(btBuscar);
    codeRow->addStretch(1);
    pageLayout->addLayout(codeRow);
    fields_ = new QGridLayout;
    pageLayout->addLayout(fields_);
    pageLayout->addStretch(1);

    body_ = new QVBoxLayout(this);
    body_->addWidget(lblTitulo);
    body_->addWidget(page_, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btActualizar);
    buttons->addWidget(btEliminar);
    buttons->addWidget(btContinuar);
    buttons->addWidget(btRegresar);
    body_->addLayout(buttons);
    body_->addWidget(ShapeSeguro);

    // The filter sees the double click and the focus changes of the code box; Enter and F1 are
    // bound separately below.
    mCodigo->installEventFilter(this);
    ui::OnKey(mCodigo, Qt::Key_Return, [this] { lookup(); });
    ui::OnKey(mCodigo, Qt::Key_F1, [this] { search(); });
    connect(btBuscar, &QPushButton::clicked, this, &MasterWindow::search);
    connect(btActualizar, &QPushButton::clicked, this, &MasterWindow::save);
    connect(btEliminar, &QPushButton::clicked, this, &MasterWindow::askDelete);
    connect(SiSeguro, &QPushButton::clicked, this, &MasterWindow::confirmDelete);
    connect(NoSeguro, &QPushButton::clicked, this, &MasterWindow::cancelDelete);
    connect(btContinuar, &QPushButton::clicked, this, &MasterWindow::continuar);
    ui::CloseOnClick(btRegresar, this);
    ShapeSeguro->hide();
    btEliminar->setEnabled(false);
}

// Label and box share one row: the first call fills row 0, the second row 1. Only this method
// advances the counter, so a window that also puts its own widgets in fieldsLayout() must choose
// rows that do not collide.
QLineEdit *MasterWindow::addTextField(const QString &name, const QString &label, int maxLength)
{
    auto *box = named(new QLineEdit(this), name);
    box->setMaxLength(maxLength);
    fields_->addWidget(named(new QLabel(label, this), QStringLiteral("lbl") + name), fieldRows_, 0);
    fields_->addWidget(box, fieldRows_, 1);
    ++fieldRows_;
    return box;
}

// The widget before the form in the focus ring is the last one in tab order. Moving each button
// behind it in turn leaves the six at the end in the order listed, after fields added by the
// derived constructor. A button that is already last is skipped, as it cannot follow itself.
void MasterWindow::onShow()
{
    // The buttons come after the fields the window added below the code box:
    // Tab and Enter go from the code box to the first field.
    for (QWidget *b : {btActualizar, btEliminar, btContinuar, btRegresar, SiSeguro, NoSeguro})
        if (QWidget *last = previousInFocusChain(); last != b) setTabOrder(last, b);
    // Every opening starts from a freshly loaded window.
    auto &c = ctx();
    c.NewRecordFlag = true;
    if (setup_.clearSearchFlagOnOpen) c.SearchReturnedFlag = false;
    btEliminar->setEnabled(false);
    hidePanel();
    mCodigo->clear();
    designState();
    // Focus is set last because gaining it can run lookup() at once if SearchReturnedFlag is still
    // set, and by then the box and the fields must be in their starting state.
    mCodigo->setFocus();
}

bool MasterWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mCodigo) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            search();
            return true;
        }
        if (event->type() == QEvent::FocusIn) {
            auto &c = ctx();
            if (c.SearchReturnedFlag) {
                // Cleared before the lookup, so that focus coming back to the box during it, for
                // example after a message, does not start a second one.
                c.SearchReturnedFlag = false;
                lookup();
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the box for another control of this window, not the
            // window losing activation, a popup, or the window being disabled.
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && mCodigo->isEnabled()
                && isVisible())
                lookup();
        }
    }
    // Focus events continue to the base class and the box itself; only the double click is
    // consumed above.
    return ui::Form::eventFilter(watched, event);
}

// False means either that the code is not stored or that an error ended the read. If loadRecord()
// throws, the lines after it are skipped, so NewRecordFlag and the state of "Eliminar" stay as
// they were.
bool MasterWindow::lookup()
{
    const QString code = mCodigo->text();
    bool found = false;
    RunShowingDbError(this, u"NO SE PUDO LEER EL REGISTRO"_s, [&] {
        found = loadRecord(code);
        auto &c = ctx();
        c.NewRecordFlag = !found;
        btEliminar->setEnabled(found && setup_.canDelete);
        if (!found) {
            // The reset comes before the hook, so values that afterNotFound() puts in the fields
            // are not wiped.
            reset();
            afterNotFound(code);
        }
    });
    return found;
}

// Trimming serves only the test for an empty code: a code of two blanks is refused, while "A1 " is
// passed to storeRecord() with its blank.
bool MasterWindow::save()
{
    const QString code = mCodigo->text();
    if (code.trimmed().isEmpty()) {
        mCodigo->setFocus();
        return false;
    }
    bool stored = false;
    // There are two ways to fail: a database error makes the wrapper return false, and a field
    // that refuses the save leaves stored false. Both return before the reset, so what the user
    // typed remains.
    if (!RunShowingDbError(this, u"NO SE PUDO GUARDAR EL REGISTRO"_s,
                           [&] { stored = storeRecord(code, ctx().NewRecordFlag); })
        || !stored)
        return false;
    reset();
    // Must precede setFocus(): with the flag set, the focus would trigger a lookup of the code
    // just saved.
    ctx().SearchReturnedFlag = false;
    mCodigo->setFocus();
    return true;
}

// The connection fires once and then removes itself, so repeated searches do not pile up handlers
// if the same dialog object is used again. The visibility test covers this window having been
// closed in the meantime.
void MasterWindow::search()
{
    ui::Form *dialog = RequestSearch(this, setup_.searchKind);
    if (!dialog) return;
    // When the dialog closes the code box takes the focus again, which looks
    // the returned code up.
    connect(
        dialog, &ui::Form::closed, this,
        [this] {
            if (isVisible()) mCodigo->setFocus();
        },
        Qt::SingleShotConnection);
}

void MasterWindow::askDelete()
{
    ShapeSeguro->show();
    SiSeguro->setFocus();
}

// The code is read when "SI" is pressed, not when the panel was opened. The result of the deletion
// is not tested, so the panel is hidden and the fields are emptied after an error as well.
void MasterWindow::confirmDelete()
{
    const QString code = mCodigo->text();
    RunShowingDbError(this, u"NO SE PUDO ELIMINAR EL REGISTRO"_s, [&] { deleteRecord(code); });
    hidePanel();
    reset();
}

void MasterWindow::cancelDelete()
{
    hidePanel();
    reset();
}

// The code and NewRecordFlag are left alone; leaving the code box afterwards runs the lookup that
// sets the flag again.
void MasterWindow::continuar()
{
    btEliminar->setEnabled(false);
    reset();
    mCodigo->setFocus();
}

void MasterWindow::reset() { resetFields(); }

void MasterWindow::hidePanel() { ShapeSeguro->hide(); }

}  // namespace tv::core
