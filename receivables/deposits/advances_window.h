#pragma once
// The advance windows: the list "Anticipos" (frmCXC_AnticiposCon), the
// account choice and entry of a new advance (frmCXC_AnticiposNew,
// frmCXC_AnticiposEnc) and the application to a client
// (frmCXC_AnticiposApli), which the list opens beside itself.
#include "platform/reports/rowset.h"
#include "platform/ui/forms.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;

namespace tv::ui {
class DateBox;
class DatePicker;
class LeaveChecks;
}  // namespace tv::ui

namespace tv::deposits {

class frmCXC_AnticiposApli;
class frmCXC_AnticiposEnc;
class frmCXC_AnticiposNew;

/// The list of advances of a day range, state, currency and agency, re-read
/// at every activation.
class frmCXC_AnticiposCon : public ui::Form {
    Q_OBJECT
public:
    frmCXC_AnticiposCon();
    ~frmCXC_AnticiposCon() override;

    ui::DatePicker *tFechaInicial;
    ui::DatePicker *tFechaFinal;
    QComboBox *tEstado;
    QComboBox *tMoneda;
    QLineEdit *Agencia;
    QTableWidget *dgData;
    QPushButton *cConsultar;
    QPushButton *cNuevo;
    QPushButton *cActualizar;
    QPushButton *cEliminar;
    QPushButton *cImprimir;
    QPushButton *cSalida;

    /// "Consultar", Enter in "Agencia:", every activation.
    void Consultar();
    /// "Agregar": hides the list and opens the account choice.
    void Agregar();
    /// "Aplicar": the current pending advance in the application window.
    void Aplicar();
    /// "Eliminar": deletes the current pending advance.
    void Eliminar();

    const reports::RowSet &rows() const { return rows_; }
    frmCXC_AnticiposNew *accountChoice() const { return new_; }
    frmCXC_AnticiposApli *application() const { return apli_; }

protected:
    void onShow() override;

private:
    /// The current row (-1 when the list is empty).
    int current() const;
    /// The current row when it is a pending advance; else -1 after the
    /// message (`notPending` for an advance no longer pending).
    int pendingRow(const QString &notPending);
    reports::RowSet rows_;
    QPointer<frmCXC_AnticiposNew> new_;
    QPointer<frmCXC_AnticiposApli> apli_;
};

/// "Nuevo Ingreso": the account the advance was deposited in.
class frmCXC_AnticiposNew : public ui::Form {
    Q_OBJECT
public:
    explicit frmCXC_AnticiposNew(QWidget *list);
    ~frmCXC_AnticiposNew() override;

    QLabel *lTitulo;
    QTreeWidget *lvData;  // CUENTA, MONEDA, BANCO, NOMBRE

    /// Double-click or Enter on a line: the entry window for its account.
    void Choose();
    /// Closes after a recorded advance, without showing the list (the entry does).
    void closeRecorded();
    frmCXC_AnticiposEnc *entry() const;

protected:
    bool onClose() override;

private:
    QPointer<QWidget> list_;
    QPointer<frmCXC_AnticiposEnc> entry_;
    bool recorded_ = false;
};

/// "Ingreso de Anticipos": slip, date, amounts and agency of one account.
class frmCXC_AnticiposEnc : public ui::Form {
    Q_OBJECT
public:
    /// The account line chosen: account, currency, bank code.
    frmCXC_AnticiposEnc(frmCXC_AnticiposNew *choice, QWidget *list, const QString &cuenta, const QString &moneda,
                        const QString &banco);

    QLineEdit *tBoleta;
    ui::DateBox *tFecha;
    QLineEdit *tCheques;
    QLineEdit *tEfectivo;
    QLineEdit *tTotal;
    QLineEdit *Agencia;
    QPushButton *btActualizar;
    QPushButton *btRegresar;

    /// "Grabar".
    void Grabar();

private:
    void total();
    bool dateLeft();
    QPointer<frmCXC_AnticiposNew> choice_;
    QPointer<QWidget> list_;
    QString cuenta_, moneda_, banco_;
    ui::LeaveChecks *checks_;
};

/// "Aplicacion de Anticipos": applies the advance numbered in `Ref` to a
/// client, which makes a receipt.
class frmCXC_AnticiposApli : public ui::Form {
    Q_OBJECT
public:
    frmCXC_AnticiposApli();

    ui::DatePicker *Fecha;
    QLineEdit *NUMERO;
    QLineEdit *CLIENTE;
    QLineEdit *NOMBRE;
    QLabel *Ref;
    QPushButton *cActualizar;
    QPushButton *cSalida;

    /// Shows the window for advance `numero` (brings it forward when open).
    void Open(int numero);
    /// Reads the advance (option 'A') and prepares number and date; false
    /// (after the message, the window closed) when it cannot be applied.
    bool Prepare();
    /// Activation (also back from the client search): Prepare while shown.
    void Reactivate();
    /// "Aplicar".
    void Aplicar();
    /// F1 or a double-click in the client box.
    void SearchClient();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

}  // namespace tv::deposits
