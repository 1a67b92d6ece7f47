#pragma once
// drProrra, "Prorrateo de Importaciones": the import proration layout. It has
// unbound fields only and no window shows it; its opener would fill the
// labels and fields before showing it.
#include "platform/reports/report.h"

namespace tv::purchasing {

reports::Layout ProrationLayout();

class drProrra : public reports::DataReport {
    Q_OBJECT
public:
    drProrra();
};

}  // namespace tv::purchasing
