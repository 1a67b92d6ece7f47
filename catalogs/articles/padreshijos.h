#pragma once
// frmPadresHijos, "Control de Padres e Hijos": the child articles of one
// parent article and, for each child, a cost formula ("CG") and a sale
// formula ("VG") that derive the child's dollar cost and sale price from the
// parent's. A formula is a chain of steps stored one per row of PADRES_HIJOS:
// step 1 starts from the parent's value ("P"), then an operator and a number
// by turns (2 operator, 3 number, 4 operator ...). "Probar" works a formula
// out and shows the result; nothing is written into ARTICULOS.
#include "platform/db/database.h"
#include "platform/ui/forms.h"

#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace tv::articles {

class frmArticulos;

/// One step of a formula as stored: its number, its FACTOR ("P" or an
/// operator; empty on number steps) and its VALOR and DESCRIPCION (Null on
/// the steps that do not write them).
struct FormulaStep {
    int orden = 0;
    QString factor;
    QVariant valor;
    QVariant descripcion;
};

/// The codes that are children of `parent`, in code order.
QStringList ChildrenOf(const db::Database &db, const QString &parent);
/// The steps of one formula, in step order.
QList<FormulaStep> LoadFormula(const db::Database &db, const QString &parent, const QString &child,
                               const QString &type);
/// Appends operator step `orden` ("+", "-", "*" or "/").
void AppendOperatorStep(const db::Database &db, const QString &parent, const QString &child, const QString &type,
                        int orden, const QString &op);
/// Appends number step `orden` with its value and description.
void AppendValueStep(const db::Database &db, const QString &parent, const QString &child, const QString &type,
                     int orden, Money value, const QString &description);
/// Writes the start step (1, "P", "PADRE") of a formula that has none.
void AppendStartStep(const db::Database &db, const QString &parent, const QString &child, const QString &type);
/// Removes step `orden` of one formula.
void RemoveStep(const db::Database &db, const QString &parent, const QString &child, const QString &type, int orden);
/// Removes both formulas of the child.
void DeleteChild(const db::Database &db, const QString &parent, const QString &child);

/// True when `answer` is exactly one of the four operators.
bool IsOperator(const QString &answer);
/// The answer to "VALOR Y DESCRIPCION" split at its first comma: the number
/// read from the start of the text before it (0 when it does not start with
/// one), and the text after it. Every comma is dropped and the character after
/// it always kept, so ",," leaves one comma in the description.
struct ValueAnswer {
    Money value;
    QString description;
};
ValueAnswer ParseValueAnswer(const QString &answer);

/// A formula worked out: step 1 the start value, every operator step the
/// current operator, every later number step applies it to the result, left
/// to right without precedence, in double precision. A "/" by zero stops the
/// work at that step: `divisionByZeroStep` then names it and `result` holds
/// the value before it.
struct FormulaResult {
    double result = 0;
    int divisionByZeroStep = 0;
};
FormulaResult EvaluateFormula(const QList<FormulaStep> &steps, double start);

class frmPadresHijos : public ui::Form {
    Q_OBJECT
public:
    /// The window for the parent article `code`, with its description and its
    /// dollar cost and sale price as its opener shows them.
    frmPadresHijos(const QString &code, const QString &description, const QString &dollarCost,
                   const QString &dollarSale);

    static inline const QStringList Types = {QStringLiteral("CG"), QStringLiteral("VG")};

    QLabel *lCodigo;
    QLabel *lDescripcion;
    QLabel *lCosto;
    QLabel *lVenta;
    QLabel *lHijoN;
    QListWidget *lHijo;
    QTabWidget *SSTab1;
    QTreeWidget *lvFormula[2];
    QPushButton *cNuevo[2];
    QPushButton *cEliminar[2];
    QPushButton *cTest[2];

    /// Enter in the child list: enables the tabs and loads the selected child.
    void loadChild();
    /// Delete in the child list: removes the selected child with both formulas.
    void deleteChild();
    /// Insert in the child list: the child search (kind 11).
    void addChild();
    void addStep(int tab);
    void removeStep(int tab);
    void testFormula(int tab);

    /// The child whose formulas are shown.
    QString child() const { return child_; }
    int stepCounter(int tab) const { return counter_[tab]; }

    static constexpr int ChildSearchKind = 11;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillChildren();
    void loadTab(int tab);

    QString parent_;
    double start_[2] = {0, 0};
    int counter_[2] = {0, 0};
    QString child_;
};

/// Opens the formula window over the older article master for the article it
/// shows (code, description, dollar cost and sale price, as shown). The master
/// is hidden and shown again when the formula window closes.
frmPadresHijos *OpenPadresHijos(frmArticulos *master);

}  // namespace tv::articles
