/*
 * Turns the form's dates, code range, ending and order into one statement over the agency's
 * movement lines and shows the result in a preview. Imprimir gathers the input into a
 * DailySalesCriteria, DailySalesRows builds and runs the query, and the rows go into a new report
 * made from MovDia2Layout. The query and the layout meet only through column names, and Imprimir
 * reaches the captions only through control names, so a rename on one side has to be repeated on
 * the other.
 */
#include "reports/inventory/dailysales.h"
#include "platform/db/dialect.h"

#include "core/reportwindow.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "reports/inventory/listlayout.h"
#include "search/like.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

using namespace reports;
using core::ctx;
namespace rr = receivables_reports;

RowSet DailySalesRows(const db::Database &db, const QString &lineTable, const DailySalesCriteria &c)
{
    // A table name cannot be a bound parameter, so it is joined into the text, and only after
    // checkedIdentifier.
    const QString lines = db::checkedIdentifier(lineTable);
    // Both statements below share this condition, so "sold" has one meaning: a line dated within
    // the days whose transaction has TIPO_A 'F'. The alias is passed in because the test also runs
    // inside a subquery.
    const auto sales = [](const QString &l) -> QString {
        return l + u".FECHA BETWEEN :d1 AND :d2 AND "_s + l
               + u".TRANSACCION IN (SELECT CODIGO FROM TRANSACCIONES WHERE TIPO_A = 'F')"_s;
    };
    const auto codes = [&](const QString &a) -> QString {
        return a + u".CODIGO BETWEEN :c1 AND :c2 AND "_s
               + search::likeCondition(db.engine(), a + u".CODIGO"_s, u":fin"_s);
    };
    QString sql;
    // An article sold only outside the days, or only through transactions of another type, counts
    // as not sold here. The constant 0 AS TOTAL keeps the three columns of the other orders, so
    // the same layout prints both.
    if (c.order == 4) {
        // NOT EXISTS: a line without a code must not hide every article.
        sql = u"SELECT A.CODIGO, A.DESCRIPCION AS ARTICULO, 0 AS TOTAL FROM ARTICULOS A WHERE NOT EXISTS "
              "(SELECT 1 FROM "_s
              + lines + u" L WHERE L.CODIGO = A.CODIGO AND "_s + sales(u"L"_s) + u") AND "_s + codes(u"A"_s)
              + u" ORDER BY "_s + db::spanish(u"A.DESCRIPCION"_s) + u", A.CODIGO"_s;
    } else {
        // Any value other than 2, 3 or 4 sorts by description, including the 0 that toInt gives
        // for text that is not a number.
        const QString order = c.order == 2   ? u" ORDER BY SUM(L.CANTIDAD) DESC"_s
                              : c.order == 3 ? u" ORDER BY SUM(L.CANTIDAD)"_s
                                             : u" ORDER BY L.ARTICULO"_s;
        // The description is part of the group, so an article whose text changed within the range
        // gets one row per text: 5 units under the old one and 3 under the new print as two rows,
        // not as 8.
        sql = u"SELECT L.CODIGO, L.ARTICULO, SUM(L.CANTIDAD) AS TOTAL FROM "_s + lines + u" L WHERE "_s + sales(u"L"_s)
              + u" AND "_s + codes(u"L"_s) + u" GROUP BY L.CODIGO, L.ARTICULO"_s + order;
    }
    db::Query q(db, sql);
    // Both statements contain the same five placeholders, so one chain of binds serves either. The
    // ending is bound even when it is empty, and the pattern must then match every code.
    q.bind(u":d1"_s, rr::DayStart(c.from))
        .bind(u":d2"_s, rr::DayEnd(c.to))
        .bind(u":c1"_s, c.codeFrom)
        .bind(u":c2"_s, c.codeTo)
        .bind(u":fin"_s, search::endingPattern(c.ending.trimmed()))
        .exec();
    return RowSet::fromQuery(q);
}

namespace {
ListLayoutPlan movDiaPlan()
{
    ListLayoutPlan s;
    s.titleCaption = u"REPORTE DE VENTAS POR DIA POR PRODUCTO"_s;
    // Imprimir fills these two lines by name: lArticulo takes the date range and lFecha the chosen
    // order.
    s.captionLines = {u"lArticulo"_s, u"lFecha"_s};
    return s;
}
}  // namespace

Layout MovDia2Layout()
{
    ListLayoutPlan s = movDiaPlan();
    s.name = u"drMovDia2"_s;
    s.title = u"Reporte de Movimiento de Articulos"_s;
    // The fourth entry of each column is the name DailySalesRows selects it under. Only the
    // quantity also names a total control, fCantidad, which goes with the caption set below. The
    // widths add up to 2200 + 5680 + 2200 = 10080.
    s.columns = {{u"Label1"_s, u"CODIGO"_s, u"cCodigo"_s, u"CODIGO"_s, 2200},
                 {u"Label2"_s, u"DESCRIPCION"_s, u"cDesc"_s, u"ARTICULO"_s, 5680},
                 {u"Label3"_s, u"CANTIDAD"_s, u"cTotal"_s, u"TOTAL"_s, 2200, u"#,##0.00"_s, true, u"fCantidad"_s}};
    s.sumsCaption = u"TOTAL UNIDADES"_s;
    return ListLayout(s);
}

Layout MovDiaLayout()
{
    ListLayoutPlan s = movDiaPlan();
    s.name = u"drMovDia"_s;
    s.title = u"VENTAS POR PRODUCTO"_s;
    s.reportHeader = u"cReporte"_s;
    s.pageFooter = u"pPagina"_s;
    s.columns = {{u"Label1"_s, u"CODIGO"_s, u"tCodigo"_s, QString(), 2200},
                 {u"Label2"_s, u"DESCRIPCION"_s, u"tDescripcion"_s, QString(), 5680},
                 {u"Label3"_s, u"CANTIDAD"_s, u"tCantidad"_s, QString(), 2200, u"#,##0.00"_s, true}};
    return ListLayout(s);
}

frmMovDia::frmMovDia() : ui::Form(u"frmMovDia"_s)
{
    setWindowTitle(u"Reporte de Ventas por Dia, por Producto"_s);
    cDel = rr::ReportDatePicker(this, "cDel");
    cAl = rr::ReportDatePicker(this, "cAl");
    cCodDel = ui::named(new QLineEdit(this), "cCodDel");
    cCodAl = ui::named(new QLineEdit(this), "cCodAl");
    Terminacion = ui::named(new QLineEdit(this), "Terminacion");
    ui::LimitTyping(cCodDel, 20);
    ui::LimitTyping(cCodAl, 20);
    ui::LimitTyping(Terminacion, 5);
    cOrden = ui::named(new QComboBox(this), "cOrden");
    // Imprimir reads the order from the first character of the chosen entry, so the wording may
    // change but each entry must keep its leading digit.
    cOrden->addItems({u"1.- ALFABETICO"_s, u"2.- DE MAS VENDIDO A MENOS VENDIDO"_s,
                      u"3.- DE MENOS VENDIDO A MAS VENDIDO"_s, u"4.- ARTICULOS NO VENDIDOS"_s});
    cOrden->setCurrentIndex(0);

    auto *grid = new QGridLayout(this);
    auto *dates = new QGroupBox(u"RANGO DE FECHAS"_s, this);
    auto *dg = new QGridLayout(dates);
    dg->addWidget(new QLabel(u"Del:"_s, dates), 0, 0);
    dg->addWidget(cDel, 0, 1);
    dg->addWidget(new QLabel(u"Al:"_s, dates), 0, 2);
    dg->addWidget(cAl, 0, 3);
    auto *codes = new QGroupBox(u"RANGO DE PRODUCTOS"_s, this);
    auto *cg = new QGridLayout(codes);
    cg->addWidget(new QLabel(u"Del:"_s, codes), 0, 0);
    cg->addWidget(cCodDel, 0, 1);
    cg->addWidget(new QLabel(u"Al:"_s, codes), 1, 0);
    cg->addWidget(cCodAl, 1, 1);
    cg->addWidget(new QLabel(u"TERMINADOS EN:"_s, codes), 2, 0);
    cg->addWidget(Terminacion, 2, 1);
    grid->addWidget(dates, 0, 0, 1, 2);
    grid->addWidget(codes, 1, 0, 1, 2);
    grid->addWidget(new QLabel(u"Ordenado por:"_s, this), 2, 0);
    grid->addWidget(cOrden, 2, 1);
    // PrintButtons sets both button pointers, so the connect below has to come after it.
    grid->addLayout(core::PrintButtons(this, btImprimir, btRegresar), 3, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    rr::SearchField(this, cCodDel, 76);
    rr::SearchField(this, cCodAl, 77);
    connect(btImprimir, &QPushButton::clicked, this, &frmMovDia::Imprimir);
}

void frmMovDia::Imprimir()
{
    DailySalesCriteria c;
    c.from = cDel->date();
    c.to = cAl->date();
    c.codeFrom = cCodDel->text();
    c.codeTo = cCodAl->text();
    c.ending = Terminacion->text().trimmed();
    // "3.- DE MENOS VENDIDO A MAS VENDIDO" gives "3" and so order 3, whatever the entry's position
    // in the list.
    c.order = cOrden->currentText().left(1).toInt();
    const auto rows = rr::FetchRows(this, u"NO SE PUDO GENERAR EL REPORTE"_s,
                                    [&] { return DailySalesRows(core::mainDb(), ctx().AgencyMovLineTable, c); });
    // No result at all ends the print here; a query that ran but found nothing goes on to the
    // message below.
    if (!rows) return;
    if (rows->rows.isEmpty()) {
        ui::MsgBox(this, u"No hay movimientos en ese rango de fechas"_s, ui::Buttons::Ok, ui::Icon::Information,
                   u"Información"_s);
        return;
    }
    // The layout leaves the window enabled; a second print opens a second preview.
    auto *r = new rr::ReceivableReport(MovDia2Layout(), nullptr);
    r->setRows(rows);
    r->Controls(u"lNomCom"_s).caption = ctx().AgencyName;
    r->Controls(u"lArticulo"_s).caption = u"FECHAS INICIAL: "_s + fmt::FormatDate(c.from, u"dd-MMM-yyyy"_s)
                                          + u" FECHA FINAL: "_s + fmt::FormatDate(c.to, u"dd-MMM-yyyy"_s);
    r->Controls(u"lFecha"_s).caption = u"ORDEN: "_s + cOrden->currentText();
    // Only the latest preview is remembered. Earlier ones may still be open, and the pointer turns
    // null when its report is destroyed.
    report_ = r;
    rr::ShowReport(this, r, true);
}

}  // namespace tv::inventory_reports
