#pragma once
// The window shape of the listings of the article catalogue that print either
// a range of article codes or one department: "Listar por Codigo de
// Articulo" (mDel, mAl: the first and the last code of the catalogue at
// load) or "Listar por Departamento" (mDepto, its pick list "Consulta de
// Departamentos" from btBuscar or F1, and tDepto, which gets the
// department's name at print time). "Imprimir" checks the department, reads
// the rows and hands them to the window's layout; "Salida" closes.
#include "platform/reports/rowset.h"
#include "platform/ui/forms.h"

#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tv::closing {

class ArticleSelectionForm : public ui::Form {
    Q_OBJECT
public:
    ArticleSelectionForm(const QString &name, const QString &caption);

    QRadioButton *oCodigo;
    QLineEdit *mDel;
    QLineEdit *mAl;
    QRadioButton *oDepto;
    QLineEdit *mDepto;
    QLineEdit *tDepto;
    QPushButton *btBuscar;
    QPushButton *btImprimir;
    QPushButton *btRegresar;

    /// "Imprimir": by department, a code that DEPARTAMENTOS lacks gives "El
    /// Departamento no existe" and its name goes into tDepto otherwise; an
    /// empty selection gives "No hay datos para efectuar reporte"; else the
    /// rows go to showRows.
    void Print();
    /// The department pick list.
    void PickDepartment();

protected:
    void onShow() override;
    /// The rows of the selection: of `department` when given, else of the
    /// code range mDel..mAl.
    virtual reports::RowSet readRows(const std::optional<QString> &department) = 0;
    /// Shows the layout with the rows of a print.
    virtual void showRows(reports::RowSet rows) = 0;

private:
    void selectionChanged();
};

}  // namespace tv::closing
