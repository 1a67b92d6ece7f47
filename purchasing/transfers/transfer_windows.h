#pragma once
// The three transfer windows: the list frmTra_TrasladosCon ("Traslados entre
// bodegas"), where all transfer work starts; the new-transfer window
// frmTra_TrasladosNew, which saves a pending header; and the lines window
// frmTra_TrasladosDet, which adds and deletes the lines of a pending transfer
// and posts and prints it. Each shows the list again when it closes.
#include "platform/reports/rowset.h"
#include "platform/ui/forms.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tv::articles {
class GridModel;
}
namespace tv::ui {
class DateBox;
class DatePicker;
class LeaveChecks;
}  // namespace tv::ui

namespace tv::transfers {

class drTra_Traslados;

class frmTra_TrasladosCon : public ui::Form {
    Q_OBJECT
public:
    frmTra_TrasladosCon();

    ui::DatePicker *tFechaInicial, *tFechaFinal;
    QComboBox *tEstado, *cSaleDe, *cEntraA;
    QTableView *dgData;
    QPushButton *cNuevo, *cModificar, *cEliminar, *cImprimir, *cConsultar, *cSalida;

    /// The query of the filters as they stand (kavGetTraslados 'A').
    void Consultar();
    void Agregar();
    /// Opens the current transfer's lines when it is pending.
    void Modificar();
    void Eliminar();
    /// Posts and prints the current transfer when pending; prints it when posted.
    void Imprimir();

    const reports::RowSet &rows() const { return rows_; }
    const articles::GridModel &grid() const { return *model_; }
    /// The report last shown (nullptr once it is closed).
    drTra_Traslados *report() const;

protected:
    void onShow() override;
    bool onClose() override;

private:
    void load();
    int currentRow() const;
    void print(qint32 numero);

    articles::GridModel *model_;
    reports::RowSet rows_;
    bool loaded_ = false;
    QPointer<drTra_Traslados> report_;
};

class frmTra_TrasladosNew : public ui::Form {
    Q_OBJECT
public:
    frmTra_TrasladosNew();

    QLineEdit *tNumero;
    ui::DateBox *tFecha;
    QComboBox *cSaleDe, *cEntraA;
    QPushButton *btActualizar, *btRegresar;

    /// "Grabar": the header saved, then the lines window on it.
    void Grabar();

protected:
    void onShow() override;
    bool onClose() override;
};

class frmTra_TrasladosDet : public ui::Form {
    Q_OBJECT
public:
    static constexpr int ArticleSearch = 54;
    frmTra_TrasladosDet();

    QLabel *tNumero, *tFecha, *tSaleDe, *tEntraA;
    QLineEdit *tCodigo, *tProducto, *tSaldo, *tCantidad;
    QPushButton *cAdd;
    QTableView *dgData;
    QPushButton *btImprimir, *btRegresar;

    /// The transfer the window shows when it opens: its number goes into
    /// tNumero; the opener sets NewRecordFlag so that it is loaded.
    void setTransfer(qint32 numero);
    qint32 numero() const;

    /// The article check of tCodigo; false when the code is refused.
    bool ArticleCheck();
    /// The quantity check of tCantidad; false when the quantity lacks stock
    /// (the focus stays in the box).
    bool QuantityCheck();
    /// "+": writes the line of the entry row.
    void Add();
    /// Delete in the grid: removes the current line.
    void DeleteLine();
    /// "Imprimir": posts, prints whatever the posting did, and closes.
    void Imprimir();

    bool LineReady = false;
    int ArticleAllowsNegative = 0;
    const reports::RowSet &lines() const { return lines_; }
    const articles::GridModel &grid() const { return *model_; }
    drTra_Traslados *report() const;

protected:
    void onShow() override;
    bool onClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadTransfer();
    void LoadTransferLines();
    void clearEntry();
    bool leavingForAction() const;

    articles::GridModel *model_;
    ui::LeaveChecks *checks_;
    reports::RowSet lines_;
    QString codigo_;               // the accepted article's code as stored
    bool quantityPassed_ = false;  // the quantity as it stands passed its check
    QPointer<drTra_Traslados> report_;
};

}  // namespace tv::transfers
