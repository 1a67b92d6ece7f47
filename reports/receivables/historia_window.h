#pragma once
// frmHistoria, "Chequeo de Datos": a client's credit documents of the agency
// dated in a range; F8 marks the current one settled, F9 unpaid again, and
// "ACTUALIZAR" writes the marked ones back into the movement headers.
#include "core/workcontext.h"
#include "platform/ui/forms.h"
#include "reports/receivables/historia.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tv::ui {
class DatePicker;
}

namespace tv::receivables_reports {

class frmHistoria : public ui::Form {
    Q_OBJECT
public:
    /// Grid columns (0-based).
    enum Column { ColNumero, ColFecha, ColValor, ColAbono, ColSaldo, ColumnCount };
    frmHistoria();

    QLineEdit *mCliente;
    ui::DatePicker *mDel, *mAl;
    QPushButton *bBuscar, *bActua;
    QTableWidget *dgDatos;
    QLabel *Label4, *Label5;

    /// "BUSCAR": a new row set of the client's credit documents in the range.
    void Buscar();
    /// F8 and F9 on the grid's current row.
    void CancelaFactura();
    void AnulaAbono();
    /// "ACTUALIZAR": writes the marked rows, closes the row set.
    void Actualizar();
    /// The row set the grid shows (empty when closed).
    const QList<CreditDocument> &documents() const { return docs_; }

protected:
    void onShow() override;
    bool onClose() override;

private:
    void showRow(int row);
    void markCurrent(bool settled);
    void closeRows();
    QList<core::PickRow> clients_;
    QList<CreditDocument> docs_;
    bool open_ = false;
};

}  // namespace tv::receivables_reports
