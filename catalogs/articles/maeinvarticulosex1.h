#pragma once
// fMaeInvArticulosEx1: the line dialog of the article master's competitor and
// formula lists. It edits only the rows shown in the master's lists; the
// master writes them when the article is saved.
#include "platform/db/money.h"
#include "platform/ui/forms.h"

#include <QPointer>

class QLineEdit;
class QTabWidget;
class QTreeWidget;

namespace tv::articles {

class fMaeInvArticulosEx1 : public ui::Form {
    Q_OBJECT
public:
    /// A dialog for the lists of `master` (which it enables again whenever it closes).
    fMaeInvArticulosEx1(QWidget *master, QTreeWidget *lvCompetencia, QTreeWidget *lvFormula);

    enum Tab { TabCompetencia = 0, TabReemplazos = 1, TabFormula = 2 };

    QTabWidget *tbMain;  // its "Tag" property carries the mode: "N" a new line
    QLineEdit *tCompetencia;
    QLineEdit *tDescCompetencia;
    QLineEdit *tPreCompetencia;
    QLineEdit *tCodigo;
    QLineEdit *tDescripcion;
    QLineEdit *tCantidad;

    /// Shows only `tab` (the other two hidden).
    void ShowOnlyTab(Tab tab);
    /// Prepares a competitor line: new (`isNew`, tag "N") or the selected one
    /// (tag "M", boxes filled from it); caption "Ingreso de productos de la competencia.".
    void PrepareCompetitorLine(bool isNew);
    /// Prepares a formula line: new with the picked article (tag "N"), or the
    /// selected line with its code, description and quantity (tag left unset);
    /// caption "Ingreso de Formulas de Produccion".
    void PrepareNewFormulaLine(const QString &code, const QString &description);
    void PrepareFormulaLineChange();

    /// Enter in tPreCompetencia: checks the three boxes, writes the line, closes.
    void AcceptCompetitorLine();
    /// Enter in tCantidad: checks the quantity, writes the line, closes.
    void AcceptFormulaLine();

    /// A competitor row as the master's list shows it (a row out of range adds one).
    static void SetCompetitorRow(QTreeWidget *list, int row, const QDate &date, const QString &name,
                                 const QString &description, Money price);
    /// A formula row as the master's list shows it (the quantity already
    /// formatted; only the quantity is set when `quantityOnly`). A row out of
    /// range adds a row at the end.
    static void SetFormulaRow(QTreeWidget *list, int row, const QString &quantity, const QString &code,
                              const QString &description, bool quantityOnly = false);

private:
    QString tag() const;
    QPointer<QWidget> master_;
    QPointer<QTreeWidget> lvCompetencia_;
    QPointer<QTreeWidget> lvFormula_;
};

} // namespace tv::articles
