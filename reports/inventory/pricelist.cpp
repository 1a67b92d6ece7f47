/*
 * Queries ARTICULOS, lays out the printed list and fills it from the selection form's boxes. The
 * two overrides split the work: readRows turns the form's choice into rows, and showRows builds
 * the report, writes its captions from those same boxes and keeps a pointer to it.
 */
#include "reports/inventory/pricelist.h"

#include "core/helpers.h"
#include "core/workcontext.h"
#include "reports/inventory/listlayout.h"

#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

using namespace reports;
using core::ctx;
namespace rr = receivables_reports;

RowSet PriceListRows(const db::Database &db, const std::optional<QString> &department, const QString &from,
                     const QString &to)
{
    const QString order = u" ORDER BY DEPARTAMENTO, CODIGO"_s;
    // A given department takes precedence and the code range is then ignored. An optional that
    // holds an empty text still counts as given.
    if (department) {
        db::Query q(db, u"SELECT * FROM ARTICULOS WHERE DEPARTAMENTO = :d"_s + order);
        q.bindCode(u":d"_s, *department).exec();
        return RowSet::fromQuery(q);
    }
    // Both ends are included, so equal ends select a single code, and a first code that sorts
    // after the last one selects nothing.
    db::Query q(db, u"SELECT * FROM ARTICULOS WHERE CODIGO >= :lo AND CODIGO <= :hi"_s + order);
    q.bind(u":lo"_s, from).bind(u":hi"_s, to).exec();
    return RowSet::fromQuery(q);
}

Layout ListPreLayout()
{
    ListLayoutPlan s;
    s.name = u"drListPre"_s;
    s.title = u"Litsado de Precios"_s;
    s.reportHeader = u"CC"_s;
    s.reportHeaderHeight = 210;
    s.titleCaption = u"LISTADO DE PRECIOS"_s;
    // showRows looks these three captions up by name, so a rename here must be made there too.
    s.captionLines = {u"lTitulo1"_s, u"lTitulo2"_s, u"lFecha"_s};
    s.columns = {{u"Codigo"_s, u"Codigo"_s, u"tCodigo"_s, u"Codigo"_s, 2000},
                 {u"Label2"_s, u"Descripcion"_s, u"tDesc"_s, u"Descripcion"_s, 4880},
                 {u"Label1"_s, u"Medida"_s, u"tMedida"_s, u"Medida"_s, 1400},
                 {u"Label3"_s, u"Precio"_s, u"tPrecio"_s, u"PreVenta"_s, 1800, u"#,##0.00;(#,##0.00)"_s, true}};
    return ListLayout(s);
}

frmListPre::frmListPre() : ArticleSelectionForm(u"frmListPre"_s, u"Impresion de Listado de Precios"_s) {}

RowSet frmListPre::readRows(const std::optional<QString> &department)
{
    return PriceListRows(core::mainDb(), department, mDel->text(), mAl->text());
}

void frmListPre::showRows(RowSet rows)
{
    // The layout disables the window while it is shown and enables it again
    // when it closes.
    auto *r = new rr::ReceivableReport(ListPreLayout(), this);
    // The rows are moved away here, so nothing below may read them.
    r->setRows(flatData(std::move(rows)));
    r->Controls(u"lNomCom"_s).caption = ctx().AgencyName;
    // The captions must follow the same choice as the query: range ends for codes, or the
    // department's code and name.
    if (oCodigo->isChecked()) {
        r->Controls(u"lTitulo1"_s).caption = u"DEL CODIGO: "_s + mDel->text();
        r->Controls(u"lTitulo2"_s).caption = u"AL  CODIGO: "_s + mAl->text();
    } else {
        r->Controls(u"lTitulo1"_s).caption = u"DEL DEPARTAMENTO"_s;
        r->Controls(u"lTitulo2"_s).caption = mDepto->text() + u" - "_s + tDepto->text();
    }
    r->Controls(u"lFecha"_s).caption = u"DE FECHA : "_s + core::LongDateText(ctx().WorkDate).toUpper();
    report_ = r;
    rr::ShowReport(this, r);
}

}  // namespace tv::inventory_reports
