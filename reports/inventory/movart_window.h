#pragma once
// frmMovArt, "Movimiento de Articulos": an article (typed, or picked in the
// article search) and two days; "Imprimir" shows its stock card drMovProd.
#include "platform/ui/forms.h"
#include "reports/inventory/movart.h"

#include <QPointer>

class QLineEdit;
class QPushButton;

namespace tv::ui {
class DatePicker;
class LeaveChecks;
}  // namespace tv::ui

namespace tv::inventory_reports {

class frmMovArt : public ui::Form {
    Q_OBJECT
public:
    frmMovArt();

    ui::DatePicker *cDel, *cAl;
    QLineEdit *mCodigo, *mNombre;
    QPushButton *btBuscar, *btImprimir, *btRegresar;

    /// Looks the article of mCodigo up: its description in mNombre and
    /// "Imprimir" enabled, or "No Encontrado, Chequear" and "Imprimir" disabled
    /// (false).
    bool BuscarArticulo();
    /// "Imprimir": the article's lines of the range and its balances in drMovProd.
    void Imprimir();
    drMovProd *report() const { return report_; }

protected:
    void onShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ui::LeaveChecks *checks_;
    QPointer<drMovProd> report_;
};

}  // namespace tv::inventory_reports
