/*
 * Keeps arithmetic formulas for pairs of parent and child articles as numbered rows, works them
 * out, and lets the user edit them in a window. The free functions at the top do the database work
 * and the arithmetic; the window methods call them with parent_, child_ and the formula type of
 * the tab. Loading a child fills both tabs and sets counter_ to the last stored step, and adding
 * or removing a step starts from that counter, so a child has to be loaded first. Edits go to the
 * database at once, and the lists and counters follow only when the write succeeds.
 */
#include "catalogs/articles/padreshijos.h"

#include "catalogs/articles/frmarticulos.h"
#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/text/utf8.h"
#include "platform/ui/messages.h"
#include "search/frmbusquedas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

namespace tv::articles {

using namespace Qt::StringLiterals;

namespace {

// Applied both to the stored text and to the row added on screen, so the list shows what a later
// reload will read back.
constexpr int kDescriptionLength = 50;

// Binds the three values that identify one formula and returns the same query, so callers can
// chain further binds or exec(). The statement must contain :p, :h and :t.
db::Query &bindFormula(db::Query &q, const QString &parent, const QString &child, const QString &type)
{
    return q.bindCode(u":p"_s, parent).bindCode(u":h"_s, child).bind(u":t"_s, type);
}

// A stored number as the list shows it: no trailing zeros ("22.5", "20").
QString stripZeros(QString s)
{
    // Without a decimal point the zeros are significant: "20" must not become "2". With one,
    // "22.5000" becomes "22.5", and "20.0000" is cut to "20." and then loses the point as well.
    // Operators pass through unchanged.
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    return s;
}

// A result as the message shows it: "##,##0.0000".
QString resultText(double r)
{
    // Only magnitudes below 9.0e14 go through Money. Larger results, and a NaN, for which the
    // comparison is false, are printed straight from the double with four decimals and no
    // grouping.
    if (std::fabs(r) < 9.0e14) return core::FormatAmount(Money::fromDouble(r), u"##,##0.0000"_s);
    return QString::number(r, 'f', 4);
}
}  // namespace

QStringList ChildrenOf(const db::Database &db, const QString &parent)
{
    // A child has one row per step, in up to two formulas, so DISTINCT reduces them to one entry.
    // A child is listed only as long as at least one of its steps is stored.
    db::Query q(db, u"SELECT DISTINCT HIJO FROM PADRES_HIJOS WHERE PADRE = :p ORDER BY HIJO"_s);
    q.bindCode(u":p"_s, parent).exec();
    QStringList out;
    while (q.next()) out << q.text(u"HIJO"_s);
    return out;
}

QList<FormulaStep> LoadFormula(const db::Database &db, const QString &parent, const QString &child, const QString &type)
{
    db::Query q(db, u"SELECT ORDEN, FACTOR, VALOR, DESCRIPCION FROM PADRES_HIJOS "
                    "WHERE PADRE = :p AND HIJO = :h AND TIPO = :t ORDER BY ORDEN"_s);
    bindFormula(q, parent, child, type).exec();
    QList<FormulaStep> out;
    // Nulls become empty variants, not zero or empty text, so that loadTab can tell a step without
    // a value from one whose value is 0.
    while (q.next())
        out.append({int(q.integer(u"ORDEN"_s)), q.text(u"FACTOR"_s),
                    q.isNull(u"VALOR"_s) ? QVariant() : QVariant::fromValue(q.money(u"VALOR"_s)),
                    q.isNull(u"DESCRIPCION"_s) ? QVariant() : QVariant(q.text(u"DESCRIPCION"_s))});
    return out;
}

// Leaves VALOR and DESCRIPCION out of the insert. Neither the operator nor the step number is
// checked here; addStep does that before calling.
void AppendOperatorStep(const db::Database &db, const QString &parent, const QString &child, const QString &type,
                        int orden, const QString &op)
{
    db::Query q(db, u"INSERT INTO PADRES_HIJOS (ORDEN, FACTOR, PADRE, HIJO, TIPO) VALUES (:o, :f, :p, :h, :t)"_s);
    bindFormula(q, parent, child, type).bind(u":o"_s, orden).bind(u":f"_s, op).exec();
}

void AppendValueStep(const db::Database &db, const QString &parent, const QString &child, const QString &type,
                     int orden, Money value, const QString &description)
{
    db::Query q(db, u"INSERT INTO PADRES_HIJOS (ORDEN, VALOR, PADRE, HIJO, DESCRIPCION, TIPO) "
                    "VALUES (:o, :v, :p, :h, :d, :t)"_s);
    bindFormula(q, parent, child, type).bind(u":o"_s, orden).bind(u":v"_s, value);
    q.bind(u":d"_s, description.left(kDescriptionLength)).exec();
}

// Stores only the marker row, not the parent's amount. The amount is handed to EvaluateFormula at
// each test, so the same formula can be worked out from a different price later.
void AppendStartStep(const db::Database &db, const QString &parent, const QString &child, const QString &type)
{
    db::Query q(db, u"INSERT INTO PADRES_HIJOS (ORDEN, FACTOR, PADRE, HIJO, TIPO, DESCRIPCION) "
                    "VALUES (1, 'P', :p, :h, :t, 'PADRE')"_s);
    bindFormula(q, parent, child, type).exec();
}

// The remaining steps are not renumbered. Taking one from the middle would leave a gap in the
// alternation of operators and numbers, so removeStep passes only the last step.
void RemoveStep(const db::Database &db, const QString &parent, const QString &child, const QString &type, int orden)
{
    db::Query q(db, u"DELETE FROM PADRES_HIJOS WHERE PADRE = :p AND HIJO = :h AND TIPO = :t AND ORDEN = :o"_s);
    bindFormula(q, parent, child, type).bind(u":o"_s, orden).exec();
}

void DeleteChild(const db::Database &db, const QString &parent, const QString &child)
{
    // There is no condition on TIPO, which is how one statement removes the cost and the sale
    // formula together.
    db::Query q(db, u"DELETE FROM PADRES_HIJOS WHERE PADRE = :p AND HIJO = :h"_s);
    q.bindCode(u":p"_s, parent).bindCode(u":h"_s, child).exec();
}

// The length test is needed because contains() alone would also accept an empty answer or a run
// such as "+-".
bool IsOperator(const QString &answer) { return answer.size() == 1 && u"+-*/"_s.contains(answer); }

// "22.50,GASTOS" gives 22.50 and "GASTOS". Since the first comma ends the number, commas cannot
// group thousands: "1,250,X" gives 1 and the description "250X".
ValueAnswer ParseValueAnswer(const QString &answer)
{
    QString number;
    QString description;
    bool inDescription = false;
    for (qsizetype i = 0; i < answer.size(); ++i) {
        if (answer[i] == u',') {
            // The comma goes; the character after it is kept whatever it is.
            inDescription = true;
            // Advancing i here also makes the loop skip the kept character, so a second comma in a
            // row is taken as text. A comma at the very end adds nothing.
            if (++i < answer.size()) description += answer[i];
            continue;
        }
        (inDescription ? description : number) += answer[i];
    }
    return {core::ParseAmount(number), description};
}

// With a start of 100 and the steps + 10 * 2, the result goes 100, 110, 220. An empty list returns
// 0, because the start value is taken only when step 1 is met.
FormulaResult EvaluateFormula(const QList<FormulaStep> &steps, double start)
{
    FormulaResult r;
    QString op;
    for (const FormulaStep &s : steps) {
        // Tested before the parity because 1 is odd and would otherwise be handled as a number
        // step. The row's own factor is not looked at.
        if (s.orden == 1) {
            r.result = start;
        } else if (s.orden % 2 == 0) {
            op = s.factor;
        } else {
            // The operator stays in op until the next even step replaces it. A final operator with
            // no number after it therefore has no effect on the result.
            const double v = Money::fromVariant(s.valor).toDouble();
            if (op == u'+') r.result += v;
            else if (op == u'-') r.result -= v;
            else if (op == u'*') r.result *= v;
            else if (op == u'/') {
                // Step 0 is even and cannot reach this branch, so a divisionByZeroStep of 0 is
                // free to mean that no such division was met.
                if (v == 0) {
                    r.divisionByZeroStep = s.orden;
                    return r;
                }
                r.result /= v;
            }
        }
    }
    return r;
}

// ---- The window.

frmPadresHijos::frmPadresHijos(const QString &code, const QString &description, const QString &dollarCost,
                               const QString &dollarSale)
    : ui::Form(u"frmPadresHijos"_s), parent_(code)
{
    setWindowTitle(u"Control de Padres e Hijos"_s);
    const auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(text::utf8(name));
        return l;
    };
    lCodigo = label("lCodigo", code);
    lDescripcion = label("lDescripcion", description);
    lCosto = label("lCosto", dollarCost);
    lVenta = label("lVenta", dollarSale);
    lHijoN = label("lHijoN", {});
    lHijo = new QListWidget(this);
    lHijo->setObjectName(u"lHijo"_s);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(u"SSTab1"_s);
    // The index ties everything together: 0 is cost and 1 is sale here, in Types, in start_ and in
    // counter_. Changing the tab order means changing all of them.
    for (int i = 0; i < 2; ++i) {
        auto *page = new QWidget(SSTab1);
        lvFormula[i] = new QTreeWidget(page);
        lvFormula[i]->setObjectName(QStringLiteral("lvFormula(%1)").arg(i));
        lvFormula[i]->setHeaderLabels({u"NIVEL"_s, u"VALOR"_s, u"DESCRIPCION"_s});
        lvFormula[i]->setRootIsDecorated(false);
        cNuevo[i] = new QPushButton(u"Agregar"_s, page);
        cNuevo[i]->setObjectName(QStringLiteral("cNuevo(%1)").arg(i));
        cEliminar[i] = new QPushButton(u"Eliminar"_s, page);
        cEliminar[i]->setObjectName(QStringLiteral("cEliminar(%1)").arg(i));
        cTest[i] = new QPushButton(u"Probar"_s, page);
        cTest[i]->setObjectName(QStringLiteral("cTest(%1)").arg(i));
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->addWidget(lvFormula[i], 1);
        auto *buttons = new QHBoxLayout;
        for (QPushButton *b : {cNuevo[i], cEliminar[i], cTest[i]}) buttons->addWidget(b);
        pageLayout->addLayout(buttons);
        SSTab1->addTab(page, i == 0 ? u"Costo"_s : u"Venta"_s);
        // The index is captured by value, so each button keeps the number of its own tab after the
        // loop has ended.
        connect(cNuevo[i], &QPushButton::clicked, this, [this, i] { addStep(i); });
        connect(cEliminar[i], &QPushButton::clicked, this, [this, i] { removeStep(i); });
        connect(cTest[i], &QPushButton::clicked, this, [this, i] { testFormula(i); });
    }

    auto *header = new QGridLayout;
    header->addWidget(new QLabel(u"PADRE:"_s, this), 0, 0);
    header->addWidget(lCodigo, 0, 1);
    header->addWidget(lDescripcion, 0, 2);
    header->addWidget(new QLabel(u"PRECIO COSTO $:"_s, this), 1, 0);
    header->addWidget(lCosto, 1, 1);
    header->addWidget(new QLabel(u"PRECIO VENTA $:"_s, this), 2, 0);
    header->addWidget(lVenta, 2, 1);
    header->addWidget(new QLabel(u"HIJO:"_s, this), 3, 0);
    header->addWidget(lHijoN, 3, 1, 1, 2);
    auto *body = new QHBoxLayout;
    body->addWidget(lHijo);
    body->addWidget(SSTab1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addLayout(body, 1);
    // Sends the list's events through eventFilter, where the key actions are carried out.
    lHijo->installEventFilter(this);
    ui::ActsOnRelease(lHijo, {Qt::Key_Insert, Qt::Key_Return, Qt::Key_Delete});
    resize(640, 420);

    // Load: the two start values, the tabs shut until a child is loaded, the children.
    start_[0] = core::ParseAmount(dollarCost).toDouble();
    start_[1] = core::ParseAmount(dollarSale).toDouble();
    // The step buttons work on child_, which is still empty at this point, so they stay out of
    // reach until loadChild has set it.
    SSTab1->setEnabled(false);
    fillChildren();
}

void frmPadresHijos::fillChildren()
{
    // Cleared before the read, so a failed query leaves an empty list and not outdated codes. The
    // current item goes too, and a child has to be chosen again.
    lHijo->clear();
    QStringList children;
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS HIJOS"_s,
                            [&] { children = ChildrenOf(core::mainDb(), parent_); });
    lHijo->addItems(children);
}

bool frmPadresHijos::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on the release of a key, not the press. Handled keys return true and go no further; the
    // rest follow the base class.
    if (watched == lHijo && event->type() == QEvent::KeyRelease) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Insert: addChild(); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: loadChild(); return true;
        case Qt::Key_Delete: deleteChild(); return true;
        default: break;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void frmPadresHijos::addChild()
{
    // child_ still names the previously loaded child, so the tabs are shut to keep new steps from
    // being added to that one during the search.
    SSTab1->setEnabled(false);
    search::RequestSearch(this, ChildSearchKind);
}

void frmPadresHijos::loadChild()
{
    QListWidgetItem *item = lHijo->currentItem();
    if (!item) return;  // no child chosen: the tabs stay as they are
    SSTab1->setEnabled(true);
    // Must be set before the two loadTab calls, which read child_ to find their rows.
    child_ = item->text();
    std::optional<QString> description;
    core::RunShowingDbError(this, u"NO SE PUDO LEER EL ARTICULO"_s,
                            [&] { description = ArticleDescription(core::mainDb(), child_); });
    if (description) lHijoN->setText(*description);
    loadTab(0);
    loadTab(1);
}

void frmPadresHijos::deleteChild()
{
    if (QListWidgetItem *item = lHijo->currentItem()) {
        const QString child = item->text();
        core::RunShowingDbError(this, u"NO SE PUDO ELIMINAR EL HIJO"_s,
                                [&] { DeleteChild(core::mainDb(), parent_, child); });
        // Runs whether or not the delete succeeded, so the list shows what the table really holds.
        fillChildren();
    }
    // child_ is not cleared, and adding a step now would write rows for the deleted child and
    // bring it back. The tabs therefore close, even when no child was selected.
    SSTab1->setEnabled(false);
}

void frmPadresHijos::loadTab(int tab)
{
    QList<FormulaStep> steps;
    core::RunShowingDbError(this, u"NO SE PUDO LEER LA FORMULA"_s,
                            [&] { steps = LoadFormula(core::mainDb(), parent_, child_, Types[tab]); });
    QTreeWidget *list = lvFormula[tab];
    list->clear();
    // A formula without rows starts from nothing, not from the last child's counter.
    counter_[tab] = 0;
    // The steps arrive sorted, so the counter ends at the highest step number, not at the number
    // of rows.
    for (const FormulaStep &s : steps) {
        QString value;
        // Even steps show their operator and odd ones their value. The start step has no value, so
        // its cell stays blank beside the text "PADRE".
        if (s.orden % 2 == 0) value = s.factor;
        else if (!s.valor.isNull()) value = Money::fromVariant(s.valor).toString(4);
        list->addTopLevelItem(
            new QTreeWidgetItem({QString::number(s.orden), stripZeros(value), s.descripcion.toString()}));
        counter_[tab] = s.orden;
    }
}

void frmPadresHijos::addStep(int tab)
{
    const QString &type = Types[tab];
    // The next number also decides what is asked for: after step 3, n is 4 and an operator is due;
    // after step 4, n is 5 and a number is due.
    const int n = counter_[tab] + 1;
    const db::Database &db = core::mainDb();
    if (n == 1) {
        // Only possible when the rows went outside this window: the formula
        // starts again from the parent's value.
        if (core::RunShowingDbError(this, u"NO SE PUDO GUARDAR LA FORMULA"_s,
                                    [&] { AppendStartStep(db, parent_, child_, type); }))
            loadTab(tab);
        return;
    }
    if (n % 2 == 0) {
        const QString op = ui::InputBox(this, u"OPERACION (+,-,*,/)"_s, u"OPERACION"_s);
        if (!IsOperator(op)) {
            ui::Inform(this, u"Solo se aceptan operadores + - * /"_s, {});
            return;
        }
        // If the insert fails, neither the list nor the counter changes, and the next attempt uses
        // the same step number.
        if (!core::RunShowingDbError(this, u"NO SE PUDO GUARDAR LA FORMULA"_s,
                                     [&] { AppendOperatorStep(db, parent_, child_, type, n, op); }))
            return;
        lvFormula[tab]->addTopLevelItem(new QTreeWidgetItem({QString::number(n), op, QString()}));
    } else {
        const QString answer = ui::InputBox(this, u"VALOR Y DESCRIPCION EJEMPLO: 22.50,GASTOS"_s, u"VALORES"_s);
        if (answer.isEmpty()) {
            ui::Inform(this, u"INGRESE UN DATO VALIDO"_s, {});
            return;
        }
        const ValueAnswer v = ParseValueAnswer(answer);
        if (!core::RunShowingDbError(this, u"NO SE PUDO GUARDAR LA FORMULA"_s,
                                     [&] { AppendValueStep(db, parent_, child_, type, n, v.value, v.description); }))
            return;
        // Formats the value and cuts the description as loading does, so the new row looks the
        // same after a reload without reading the formula again.
        lvFormula[tab]->addTopLevelItem(new QTreeWidgetItem(
            {QString::number(n), stripZeros(v.value.toString(4)), v.description.left(kDescriptionLength)}));
    }
    // Reached only after a successful insert; the refusals and failures above return first.
    counter_[tab] = n;
}

void frmPadresHijos::removeStep(int tab)
{
    // The start step cannot be removed here, which also keeps the child in the list. From step 5,
    // the row is deleted, the reload sets the counter to 4, and the next addition asks for a
    // number again.
    if (counter_[tab] <= 1) return;
    if (core::RunShowingDbError(this, u"NO SE PUDO GUARDAR LA FORMULA"_s,
                                [&] { RemoveStep(core::mainDb(), parent_, child_, Types[tab], counter_[tab]); }))
        loadTab(tab);
}

void frmPadresHijos::testFormula(int tab)
{
    // Reads the stored rows again instead of parsing the list's text, so the test uses the values
    // as saved.
    QList<FormulaStep> steps;
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER LA FORMULA"_s,
                                 [&] { steps = LoadFormula(core::mainDb(), parent_, child_, Types[tab]); }))
        return;
    const FormulaResult r = EvaluateFormula(steps, start_[tab]);
    if (r.divisionByZeroStep > 0) {
        ui::Inform(this,
                   QStringLiteral("LA FORMULA DIVIDE ENTRE CERO EN EL NIVEL %1, REVISE SUS VALORES")
                       .arg(r.divisionByZeroStep),
                   {});
        return;
    }
    ui::Inform(this, u"SU RESULTADO ES: "_s + resultText(r.result), {});
}

frmPadresHijos *OpenPadresHijos(frmArticulos *master)
{
    auto *w = new frmPadresHijos(master->mCodigo->text(), master->mDescripcion->text(), master->mPreCosDol->text(),
                                 master->mPreVenDol->text());
    // The window deletes itself on closing, so the returned pointer must not be used after that.
    w->setAttribute(Qt::WA_DeleteOnClose);
    // The master may be destroyed while this window is open. The guarded pointer then becomes null
    // and the handler does nothing.
    QPointer<frmArticulos> m(master);
    QObject::connect(w, &ui::Form::closed, w, [m] {
        if (m) m->show();
    });
    master->hide();
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

}  // namespace tv::articles
