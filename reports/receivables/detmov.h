#pragma once
// "Detalle de Movimientos": every client's balance (CLIENTES.SALDO) rebuilt
// from the open credit documents of the agency's movement headers, then the
// clients of a code range whose balance is above 1 printed with their open
// credit invoices (layout drDetMov over the data environment's cTest command).
#include "platform/db/database.h"
#include "platform/reports/report.h"

#include <QPointer>
#include <functional>

namespace tv::receivables_reports {

/// Rebuilds CLIENTES.SALDO of every client, in one transaction: the sum of
/// SALDO of the client's documents in `movHeaderTable` with CONTCRED 2 and
/// SALDO above 1, and 0 for a client without any. False, with nothing
/// changed, when the agency has no such document. `progress` gets each
/// balance row's count from 0 and the number of rows. Throws DbError.
bool RebuildClientBalances(const db::Database &db, const QString &movHeaderTable,
                           const std::function<void(int value, int maximum)> &progress = {});

/// cTest's shape: the clients from `first` to `last` (compared as text) whose
/// balance is above 1, by code, each with its open credit documents of the
/// types "002" and "003" (cTest2) by number and date.
reports::Shape ClientCreditShape(const QString &movHeaderTable, const QString &first, const QString &last);

reports::Layout DetMovLayout();

/// The layout, bound to the data environment's cTest command; its close
/// closes the command and enables the window that opened it.
class drDetMov : public reports::DataReport {
    Q_OBJECT
public:
    explicit drDetMov(QWidget *opener);
    QPointer<QWidget> frmDetMov;

protected:
    void Terminate() override;
};

}  // namespace tv::receivables_reports
