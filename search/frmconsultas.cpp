/*
 * Lets the user choose one of the rows held in the work context and writes its code into a target
 * text box. OpenPickList disables the caller, stores target, caller and rows in the context and
 * shows the window, whose list stays empty until one of the two buttons fills it. The button used
 * also sets the mode by which pick() turns the chosen text back into a code. Closing enables the
 * caller again and focuses the target.
 */
#include "search/frmconsultas.h"

#include "core/helpers.h"
#include "search/frmbusquedas.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace tv::search {

using core::ctx;

// ------------------------------------------------------------------ simple combo

SimpleCombo::SimpleCombo(QWidget *parent) : QWidget(parent)
{
    edit = new QLineEdit(this);
    list = new QListWidget(this);
    const QFont fixed(QStringLiteral("Courier New"), 9);
    edit->setFont(fixed);
    list->setFont(fixed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit);
    layout->addWidget(list, 1);
    // Moving through the list copies the entry into the edit box, so text() gives the last entry
    // passed over or whatever was typed since.
    connect(list, &QListWidget::currentTextChanged, edit, &QLineEdit::setText);
    list->viewport()->installEventFilter(this);
    edit->installEventFilter(this);
}

QString SimpleCombo::text() const { return edit->text(); }

void SimpleCombo::clear()
{
    list->clear();
    // Cleared after the list, so a text the list sends while emptying does not remain.
    edit->clear();
}

void SimpleCombo::setEntries(QStringList entries)
{
    // Sorts without regard to letter case; being stable, it keeps entries that compare equal in
    // their incoming order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    list->clear();
    list->addItems(entries);
}

bool SimpleCombo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && (watched == list->viewport() || watched == edit)) {
        // The row may already be current while the edit box holds typed text; no change signal
        // comes then, so the entry is copied again before the pick.
        if (watched == list->viewport() && list->currentItem()) edit->setText(list->currentItem()->text());
        Q_EMIT doubleClicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------------ pick list

namespace {
// Held outside the window, so it survives closing and tells pick() how the listed text is built.
// Each list function sets it together with its entries.
frmConsultas::ListMode g_mode = frmConsultas::ListMode::ByName;
}

frmConsultas::ListMode frmConsultas::mode() { return g_mode; }

frmConsultas *frmConsultas::instance()
{
    static QPointer<frmConsultas> window;
    if (!window) window = new frmConsultas;
    return window;
}

frmConsultas::frmConsultas() : ui::Form(QStringLiteral("frmConsultas"))
{
    setWindowTitle(QStringLiteral("Consultas"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    mTitulo = new QLabel(this);
    mTitulo->setObjectName(QStringLiteral("mTitulo"));
    QFont big = mTitulo->font();
    big.setBold(true);
    mTitulo->setFont(big);
    Command1 = new QPushButton(QStringLiteral("Por Codigo"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Por Nombre"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Combo1 = new SimpleCombo(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Repeats every half second until the window closes, so an empty set of source rows closes it
    // at the first tick.
    Timer1->setInterval(500);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mTitulo, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);
    layout->addWidget(Combo1, 1);
    resize(420, 360);

    connect(Command1, &QPushButton::clicked, this, &frmConsultas::listByCode);
    connect(Command2, &QPushButton::clicked, this, &frmConsultas::listByName);
    connect(Combo1, &SimpleCombo::doubleClicked, this, &frmConsultas::pick);
    // Nothing to choose from: the list closes by itself.
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (ctx().PickSourceRows.isEmpty()) close();
    });
}

void frmConsultas::onShow()
{
    // Cleared on each showing and set only by a pick that found a code, so after closing it tells
    // a choice from a plain close.
    ctx().SearchReturnedFlag = false;
    Combo1->clear();
    Timer1->start();
}

void frmConsultas::listByCode()
{
    QStringList entries;
    for (const core::PickRow &r : ctx().PickSourceRows)
        entries << core::PadText(r.Codigo, 5, true) + QStringLiteral(" - ") + r.Nombre;
    Combo1->setEntries(entries);
    g_mode = ListMode::ByCode;
}

void frmConsultas::listByName()
{
    QStringList entries;
    for (const core::PickRow &r : ctx().PickSourceRows) entries << r.Nombre;
    Combo1->setEntries(entries);
    g_mode = ListMode::ByName;
}

void frmConsultas::pick()
{
    const QString e = Combo1->text();
    QLineEdit *target = ctx().PickTargetTextBox;
    QString code;
    bool found = false;
    if (g_mode == ListMode::ByCode) {
        // Takes the code field that listByCode() built and drops any blanks around it.
        code = e.left(5).trimmed();
        found = true;
    } else {
        // Names are compared without letter case and the first match wins, so of two rows with the
        // same name the earlier gives the code. With no match the target is emptied and the flag
        // stays false.
        for (const core::PickRow &r : ctx().PickSourceRows) {
            if (r.Nombre.compare(e, Qt::CaseInsensitive) == 0) {
                code = r.Codigo;
                found = true;
                break;
            }
        }
    }
    if (target) target->setText(code);
    if (found) ctx().SearchReturnedFlag = true;
    close();
}

bool frmConsultas::onClose()
{
    Timer1->stop();
    if (QWidget *caller = ctx().PickCallerForm) {
        // The caller is enabled before the target is focused, because a box inside a disabled
        // window cannot take the focus.
        caller->setEnabled(true);
        caller->activateWindow();
    }
    if (QLineEdit *target = ctx().PickTargetTextBox) target->setFocus();
    return true;
}

frmConsultas *OpenPickList(QWidget *caller, QLineEdit *target, QList<core::PickRow> rows, const QString &title)
{
    if (caller) caller->setEnabled(false);
    // The context is filled before the window shows, as the buttons, the timer, pick() and
    // onClose() all read it. Its rows must stay there while the window is open.
    ctx().PickTargetTextBox = target;
    ctx().PickCallerForm = caller;
    ctx().PickSourceRows = std::move(rows);
    frmConsultas *list = frmConsultas::instance();
    list->mTitulo->setText(title);
    list->show();
    list->raise();
    list->activateWindow();
    return list;
}

}  // namespace tv::search
