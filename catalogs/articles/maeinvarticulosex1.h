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
    /// The dialog of `master`'s lists, a window of its own kept hidden between
    /// uses; whenever it closes it enables the master again and empties itself,
    /// so each use starts from what its opener fills in.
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
    /// Prepares the change of the selected formula line: its code, description
    /// and quantity, the tag left unset; caption "Ingreso de Formulas de
    /// Produccion". (A new ingredient is prepared by the search dialog's pick.)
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
    void reset();
    /// The row of `list` that Enter writes: -1 for a new line, else the
    /// selected line; false when there is none to write.
    bool rowToWrite(QTreeWidget *list, int &row) const;
    QPointer<QWidget> master_;
    QPointer<QTreeWidget> lvCompetencia_;
    QPointer<QTreeWidget> lvFormula_;
};

}  // namespace tv::articles
