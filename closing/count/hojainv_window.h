#pragma once
// frmHojaInv ("Impresion de Hojas de Inventario"): count sheets by article
// code range or by department, shown in drHojaInv.
#include "closing/count/articleselection.h"
#include "closing/count/hojainv.h"

#include <QPointer>

namespace tv::closing {

class frmHojaInv : public ArticleSelectionForm {
    Q_OBJECT
public:
    frmHojaInv();

    drHojaInv *report() const { return report_; }

protected:
    reports::RowSet readRows(const std::optional<QString> &department) override;
    void showRows(reports::RowSet rows) override;

private:
    QPointer<drHojaInv> report_;
};

}  // namespace tv::closing
