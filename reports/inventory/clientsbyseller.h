#pragma once
// Clients by seller: the window "Reporte de Clientes x Vendedor" takes a range
// of seller codes and prints the clients of those sellers, grouped by seller
// and ordered by client name, through the banded layout arCliexVen.
#include "platform/db/database.h"
#include "platform/reports/rowset.h"
#include "platform/ui/forms.h"
#include "core/bandedframe.h"

#include <QPointer>

class QLineEdit;
class QPushButton;

namespace tv::inventory_reports {

/// The clients whose seller lies in [from, to] (codes compared as text, as
/// typed) and exists in VENDEDORES: VENDEDOR, VNOMBRE, CODIGO, NOMBRE, DIAS,
/// LIMITE and REPORTDATE (the clock's now), by seller then client name.
reports::RowSet ClientsBySeller(const db::Database &db, const QString &from, const QString &to);

class arCliexVen : public core::BandedFrame {
    Q_OBJECT
public:
    explicit arCliexVen(QWidget *window);
};

class frmCliexVen : public ui::Form {
    Q_OBJECT
public:
    frmCliexVen();

    QLineEdit *vInicial;
    QLineEdit *iNombre;
    QLineEdit *vFinal;
    QLineEdit *fNombre;
    QPushButton *btImprimir;
    QPushButton *btRegresar;

    /// "Imprimir": runs and shows the report (refilling an open one).
    void Imprimir();
    arCliexVen *report() const { return report_; }

private:
    void lookUp(QLineEdit *code, QLineEdit *name);
    QPointer<arCliexVen> report_;
};

/// Makes this report's layout known to the layout registry.
void RegisterSellerLayouts();

}  // namespace tv::inventory_reports
