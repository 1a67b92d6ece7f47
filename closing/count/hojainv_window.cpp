/*
 * Joins the article selection form to the count sheet report: readRows turns the selection into
 * rows, and showRows gives them to a new drHojaInv before showing it.
 */
#include "closing/count/hojainv_window.h"

#include "core/workcontext.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace tv::closing {

using core::ctx;
using core::mainDb;

frmHojaInv::frmHojaInv() : ArticleSelectionForm(u"frmHojaInv"_s, u"Impresion de Hojas de Inventario"_s) {}

reports::RowSet frmHojaInv::readRows(const std::optional<QString> &department)
{
    return CountSheetRows(mainDb(), ctx().AgencyStockTable, department, mDel->text(), mAl->text());
}

void frmHojaInv::showRows(reports::RowSet rows)
{
    report_ = new drHojaInv;
    report_->setRows(std::move(rows));
    report_->Show();
}

}  // namespace tv::closing
