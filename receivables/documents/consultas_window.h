#pragma once
// "Consulta de Documentos": one receivable document by type and number, with
// the documents it paid or that paid it and its payment means. Only reads.
#include "platform/ui/forms.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace tv::receivables {

class frmCXC_Consultas : public ui::Form {
    Q_OBJECT
public:
    frmCXC_Consultas();

    QComboBox *cbTran;
    QLineEdit *NUMERO;
    QPushButton *cConsultar;
    QPushButton *cSalida;
    QTabWidget *TabDoc;
    QLabel *lFecha, *lCliente, *lValor, *lAbonos, *lSaldo, *lPostFe, *lUsuario, *lFecha_Op;
    QTreeWidget *lvAbonados;
    QTreeWidget *lvPagos;

    /// "Consultar".
    void Consultar();
    /// Empties the labels and both lists and brings the first tab to the front.
    void ClearDisplay();

protected:
    void onShow() override;
};

}  // namespace tv::receivables
