#pragma once
// Daily sales per product: frmMovDia ("Reporte de Ventas por Dia, por
// Producto") totals the quantity sold per article of the agency over a range
// of days and article codes, optionally only codes ending in given
// characters, in one of four orders (the fourth lists the articles not sold
// instead), and prints it through drMovDia2.
#include "platform/db/database.h"
#include "platform/reports/layout.h"
#include "platform/ui/forms.h"
#include "reports/receivables/frame.h"

#include <QDate>
#include <QPointer>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace tv::inventory_reports {

struct DailySalesCriteria {
    QDate from, to;
    QString codeFrom, codeTo;
    QString ending;  // trimmed; empty matches every code
    int order = 1;   // 1 by description, 2 most sold first, 3 least sold first, 4 not sold
};

/// CODIGO, ARTICULO and TOTAL: orders 1-3 the quantity of the invoice-type
/// lines (TIPO_A 'F') of `lineTable` per code and description as written on
/// the line; order 4 the catalogue's articles without such a line, quantity 0.
/// Days run from 00:00 of the first to 23:59 of the last.
reports::RowSet DailySalesRows(const db::Database &db, const QString &lineTable, const DailySalesCriteria &c);

reports::Layout MovDia2Layout();
/// The second layout of the report, shown by nothing.
reports::Layout MovDiaLayout();

class frmMovDia : public ui::Form {
    Q_OBJECT
public:
    frmMovDia();

    QDateEdit *cDel;
    QDateEdit *cAl;
    QLineEdit *cCodDel;
    QLineEdit *cCodAl;
    QLineEdit *Terminacion;
    QComboBox *cOrden;
    QPushButton *btImprimir;
    QPushButton *btRegresar;

    void Imprimir();
    receivables_reports::ReceivableReport *report() const { return report_; }

private:
    QPointer<receivables_reports::ReceivableReport> report_;
};

}  // namespace tv::inventory_reports
