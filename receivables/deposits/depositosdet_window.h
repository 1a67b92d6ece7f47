#pragma once
// frmCXC_DepositosDet, one deposit slip at work: its header, the amounts of
// the bank slip beside what the attached payments add up to (red where they
// differ), the payment lines; attaching a payment by type and number or
// through frmCXC_DepositosSel (the picker of several), removing one with the
// Delete key, and printing the slip.
#include "platform/reports/rowset.h"
#include "platform/ui/forms.h"
#include "receivables/deposits/drcxc_depositos.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tv::ui {
class DatePicker;
}

namespace tv::deposits {

class frmCXC_DepositosDet : public ui::Form {
    Q_OBJECT
public:
    frmCXC_DepositosDet();

    QLabel *tNumero;  // the slip's internal number, written by the opener
    QLabel *tBoleta;
    QLabel *tBanco;
    QLabel *tNomBan;
    QLabel *tCuenta;
    QLabel *tMoneda;
    QLabel *tFecha;
    QLabel *tCheBco;
    QLabel *tEfeBco;
    QLabel *tTotalBco;
    QLabel *tCheTran;
    QLabel *tEfeTran;
    QLabel *tTotalTran;
    QComboBox *tRec;
    QLineEdit *cNumero;
    QPushButton *cAdd;
    QTableWidget *dgData;
    QPushButton *btImprimir;
    QPushButton *btRegresar;

    /// Header, amounts and lines again from the database.
    void Reload();
    /// "+": attaches the payment of the chosen type and typed number.
    void Attach();
    /// Delete in the grid: removes the current line.
    void RemoveLine();
    /// Double-click on the number: the picker.
    void OpenPicker();
    /// "Imprimir".
    void Print();
    drCXC_Depositos *report() const { return report_; }

protected:
    void onShow() override;
    bool onClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showSums(Money cheques, Money cash);
    void compareTotals();
    void reloadLines();
    int slipNumber() const;
    reports::RowSet lines_;
    QPointer<drCXC_Depositos> report_;
    bool loaded_ = false;
};

class frmCXC_DepositosSel : public ui::Form {
    Q_OBJECT
public:
    frmCXC_DepositosSel();

    QLabel *lTran;
    QTreeWidget *lvData;
    QPushButton *btActualizar;
    QPushButton *btRegresar;
    QPushButton *cMarcar;
    QPushButton *cDesmarcar;
    ui::DatePicker *fInicial;
    ui::DatePicker *fFinal;
    QPushButton *cFiltro;
    QLabel *lTotal;

    /// "Aplicar Filtro": the payments of the type again, none ticked.
    void Filter();
    void MarkAll();
    void UnmarkAll();
    /// "Grabar": attaches every ticked payment in one transaction and closes.
    /// A payment the slip cannot take (one another workstation attached
    /// meanwhile) is named, nothing is attached, and the list is read again.
    void Save();

protected:
    void onShow() override;

private:
    void ticked(QTreeWidgetItem *item);
    bool filling_ = false;
};

}  // namespace tv::deposits
