/*
 * Reads one month of the rotation archive joined to the current articles, and describes the page
 * that prints it. The column names returned by RotationRows are the ones the detail fields of
 * RotacionLayout bind to, so the two must change together. drRotacion ties that layout to a report
 * frame and leaves the rows to its caller.
 */
#include "reports/inventory/rotacion.h"

#include "platform/db/dialect.h"
#include "reports/inventory/stocklayout.h"

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

using namespace reports;

RowSet RotationRows(const db::Database &db, const QString &mesCon)
{
    const QStringList columns{u"CODIGO"_s, u"ENTRADAS"_s, u"SALIDAS"_s, u"PREVENTA"_s, u"DESCRIPCION"_s};
    // Without the archive table the result still carries the five column names but no rows, so
    // callers treat it like a month with no movement.
    if (!db::tableExists(db, kRotationArchive)) return RowSet(columns);
    // A table name cannot be a bound parameter, so it goes through checkedIdentifier before
    // joining the text. The left join keeps archive rows whose article is gone.
    db::Query q = db.prepare(u"SELECT C.CODIGO, C.ENTRADAS, C.SALIDAS, A.PREVENTA, A.DESCRIPCION FROM "_s
                             + db::checkedIdentifier(kRotationArchive)
                             + u" C LEFT JOIN ARTICULOS A ON A.CODIGO = C.CODIGO "
                               "WHERE C.MESCON = :m AND (C.ENTRADAS > 0 OR C.SALIDAS > 0) ORDER BY C.CODIGO"_s);
    q.bind(u":m"_s, mesCon).exec();
    return RowSet::fromQuery(q);
}

Layout RotacionLayout()
{
    constexpr int kWidth = 10095;
    // Left edges of the columns. Each width is the next edge minus its own, so Entradas is 7300 -
    // 5900 = 1400 wide, and moving one edge resizes both neighbours.
    constexpr int kCodigo = 0, kDesc = 1800, kEntradas = 5900, kSalidas = 7300, kPrecio = 8700;
    Layout l = StockLayout(u"drRotacion"_s, u"Rotacion de Inventario"_s, u"Section4"_s);
    Section &h = AddStockPageHeader(l, kWidth, 1500, 1020, kWidth - 200);
    h.add(label(u"Label1"_s, {100, 400, 5000, kStockLine}, u"Reporte de Rotacion de Inventarios"_s))
        .withFont(kStockBold);
    h.add(label(u"lNumero"_s, {5200, 400, kWidth - 5300, kStockLine}, u"lNumero"_s)).withFont(kStockBold).right();
    h.add(label(u"lFecha"_s, {100, 700, kWidth - 200, kStockLine}, u"lFecha"_s)).withFont(kStockText);
    AddStockHeadings(h, 1100,
                     {{u"Label2"_s, kCodigo, kDesc - kCodigo, u"Codigo"_s},
                      {u"Label3"_s, kDesc, kEntradas - kDesc, u"Descripcion"_s},
                      {u"Label4"_s, kEntradas, kSalidas - kEntradas, u"Entradas"_s},
                      {u"Label5"_s, kSalidas, kPrecio - kSalidas, u"Salidas"_s},
                      {u"Label6"_s, kPrecio, kWidth - kPrecio, u"Precio"_s}});

    Section &d = l.add(detail(u"Datos"_s, kStockLine));
    // Text fields are inset 60 on both sides, while amounts give up 60 on the right only: Entradas
    // ends at 7240, short of Salidas at 7300.
    d.add(field(u"tCodigo"_s, {kCodigo + 60, 0, kDesc - kCodigo - 120, kStockLine}, u"Codigo"_s)).withFont(kStockText);
    d.add(field(u"tDesc"_s, {kDesc + 60, 0, kEntradas - kDesc - 120, kStockLine}, u"Descripcion"_s))
        .withFont(kStockText);
    d.add(field(u"tEntradas"_s, {kEntradas, 0, kSalidas - kEntradas - 60, kStockLine}, u"Entradas"_s, kStockAmount))
        .withFont(kStockText)
        .right();
    d.add(field(u"tSalidas"_s, {kSalidas, 0, kPrecio - kSalidas - 60, kStockLine}, u"Salidas"_s, kStockAmount))
        .withFont(kStockText)
        .right();
    d.add(field(u"tPrecio"_s, {kPrecio, 0, kWidth - kPrecio - 60, kStockLine}, u"PreVenta"_s, kStockAmount))
        .withFont(kStockText)
        .right();

    AddStockPageFooter(l, u"Section3"_s, kWidth, true);
    l.add(reportFooter(u"Totales"_s, 0));
    return l;
}

drRotacion::drRotacion(QWidget *opener) : ReceivableReport(RotacionLayout(), opener) {}

}  // namespace tv::inventory_reports
