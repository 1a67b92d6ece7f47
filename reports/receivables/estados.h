#pragma once
// The older current-account reports read straight from the agency's movement
// headers: a client's goods-out documents of a date range (the history, or
// the statement of those still owing), their layout drHistorial, and the
// statement layout drEstCta over the data environment's fixed cSaldos.
#include "platform/db/database.h"
#include "platform/reports/report.h"
#include "reports/receivables/frame.h"

#include <QDate>
#include <QPointer>

namespace tv::receivables_reports {

/// The goods-out documents (TIPOTRAN 'A') of `client` in `movHeaderTable`
/// dated from `from` 00:00 to `to` 23:59:00, by date, with the columns Fecha,
/// Numero, Valor, Abono, RTIPO ("CREDITO" for CONTCRED 2, else "CONTADO"),
/// RSALDO (SALDO, 0 when negative) and Nombre (the type's name, empty when
/// TRANSACCIONES lacks it). `owingOnly` keeps those with SALDO above 0.
reports::RowSet ClientMovementRows(const db::Database &db, const QString &movHeaderTable, const QString &client,
                                   const QDate &from, const QDate &to, bool owingOnly);

/// "Pagina #" and "%p - %P" at the right of a page footer `width` twips wide.
void AddPageCounter(reports::Section &pf, int width);

reports::Layout HistorialLayout();

/// "Historial de Movimientos por Cliente": its close enables the window.
class drHistorial : public ReceivableReport {
    Q_OBJECT
public:
    explicit drHistorial(QWidget *opener);
};

/// One client's receipt lines of `lineTable` by the line's own CLIENTE and
/// FECHA (00:00 to 23:59:00), by FACTURA then NUMERO; every column.
reports::RowSet ClientReceiptLines(const db::Database &db, const QString &lineTable, const QString &client,
                                   const QDate &from, const QDate &to);
/// Every receipt of `headerTable` dated in the range with its lines: the
/// header's FECHA as FechaR, the header client's NOMBRE (empty when CLIENTES
/// lacks it) and every column of the line; by receipt number or else by date.
reports::RowSet AllReceiptLines(const db::Database &db, const QString &headerTable, const QString &lineTable,
                                const QDate &from, const QDate &to, bool byNumber);

reports::Layout RecxLayout();
reports::Layout RecibosGenLayout();

/// "Reporte de Recibos": one client's receipt lines.
class drRecx : public ReceivableReport {
    Q_OBJECT
public:
    explicit drRecx(QWidget *opener);
};

/// "Reporte de Cobros Diarios": every client's receipt lines with a total.
class drRecibosGen : public ReceivableReport {
    Q_OBJECT
public:
    explicit drRecibosGen(QWidget *opener);
};

reports::Layout EstCtaLayout();

/// "Estados de Cuenta de Clientes", bound to the command cSaldos (agency 01's
/// open credit invoices of client '001'). Made, it disables frmEstados when
/// that window is open; its close enables it and closes the command.
class drEstCta : public reports::DataReport {
    Q_OBJECT
public:
    drEstCta();

protected:
    void Terminate() override;
};

/// Runs cSaldos as it stands; when the database has no table Mov01a the
/// command is left closed and the layout shows no rows.
void RunSaldosCommand(const db::Database &db);

}  // namespace tv::receivables_reports
