#pragma once
// The year-end count windows around the count entry: frmMenuFisico
// ("Inventario Fisico") generates a year's tables and leads to the count
// entry and to the reports; frmMenuFisico2 ("Reportes de Invenario Fisico")
// prints the costed count or the articles not counted; frmCHK ("Chequeo de
// Datos") shows the rows of the view qrFisico.
#include "closing/count/yearcount.h"
#include "platform/ui/forms.h"

#include <QPointer>

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace tv::closing {

class frmMenuFisico : public ui::Form {
    Q_OBJECT
public:
    frmMenuFisico();

    QFrame *Picture1;
    QPushButton *btProrra;  // "Generar"
    QPushButton *btEliminar;
    QPushButton *btActualizar;  // "Ingreso"
    QPushButton *btImprimir;
    QPushButton *btRegresar;
    QLabel *lMess;

    /// "Generar": the book and count tables of a year.
    void Generate();
    /// "Ingreso": the count entry, this window disabled meanwhile.
    void OpenEntry();
    /// "Imprimir": the count reports window, this window disabled meanwhile.
    void OpenReports();

protected:
    bool onClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString statusOf(const QObject *button) const;
};

class frmMenuFisico2 : public ui::Form {
    Q_OBJECT
public:
    frmMenuFisico2();

    QRadioButton *opInv01[2];
    QPushButton *btImprimir;
    QPushButton *btRegresar;

    /// "Imprimir": asks for the year and shows drFisico.
    void Print();
    drFisico *report() const { return report_; }

protected:
    void onShow() override;

private:
    QPointer<drFisico> report_;
};

class frmCHK : public ui::Form {
    Q_OBJECT
public:
    frmCHK();

    QTableView *DataGrid1;

protected:
    void onShow() override;
    bool onClose() override;

private:
    QStandardItemModel *model_;
};

}  // namespace tv::closing
