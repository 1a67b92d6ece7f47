#pragma once
// drCXC_Depositos, the printed deposit slip: the slip's header on every page,
// one line per attached payment, then what the payments add up to beside
// what the bank slip says; and PrintDepositSlip, which fills and shows it.
#include "platform/reports/report.h"

class QWidget;

namespace tv::deposits {

reports::Layout DepositSlipLayout();

class drCXC_Depositos : public reports::DataReport {
    Q_OBJECT
public:
    drCXC_Depositos();
};

/// Prints slip `numero` as a pre-print ("PRE IMPRESION", nothing changes) or
/// definitively ("IMPRESION DEFINITIVA": the slip becomes 'I' before the
/// preview shows) and shows the preview. A slip without lines (or gone) gives
/// "NO HAY INFORMACION PARA EFECTUAR REPORTE", prints nothing, changes
/// nothing and returns nullptr. Throws db::DbError.
drCXC_Depositos *PrintDepositSlip(QWidget *parent, int numero, bool definitive);

}  // namespace tv::deposits
