/*
 * Reads the articles to be counted and describes the page they are printed on. The detail fields
 * of HojaInvLayout name columns of the rows from CountSheetRows, the computed rSaldo among them,
 * so a column renamed in the query must be renamed in the layout too. drHojaInv only joins the
 * layout to the report class and gets its rows later.
 */
#include "closing/count/hojainv.h"

using namespace Qt::StringLiterals;

namespace tv::closing {

using namespace reports;

std::pair<QString, QString> ArticleCodeBounds(const db::Database &db)
{
    // An aggregate without GROUP BY gives one row even for an empty table, with both values null.
    db::Query q(db, u"SELECT MIN(CODIGO) AS LO, MAX(CODIGO) AS HI FROM ARTICULOS"_s);
    q.exec();
    if (!q.next()) return {};
    return {q.text(u"LO"_s), q.text(u"HI"_s)};
}

// An empty optional means no such department, which keeps it apart from a department whose name is
// blank.
std::optional<QString> DepartmentName(const db::Database &db, const QString &code)
{
    db::Query q(db, u"SELECT NOMBRE FROM DEPARTAMENTOS WHERE CODIGO = :c"_s);
    q.bindCode(u":c"_s, code).exec();
    if (!q.next()) return std::nullopt;
    return q.text(u"NOMBRE"_s);
}

RowSet CountSheetRows(const db::Database &db, const QString &stockTable, const std::optional<QString> &department,
                      const QString &from, const QString &to)
{
    // The left join keeps articles without a stock row. For them the comparison with 0 is not
    // true, so ELSE yields null; a balance of -3 gives 0 and 7 stays 7. A table name cannot be a
    // bound parameter, hence the identifier check before it is joined to the text.
    const QString select = u"SELECT A.*, CASE WHEN E.SALDO < 0 THEN 0 ELSE E.SALDO END AS rSaldo FROM ARTICULOS A "
                           "LEFT JOIN "_s
                           + db::checkedIdentifier(stockTable) + u" E ON E.CODIGO = A.CODIGO WHERE "_s;
    const QString order = u" ORDER BY A.DEPARTAMENTO, A.CODIGO"_s;
    // A department takes precedence: the code range is then ignored.
    if (department) {
        db::Query q(db, select + u"A.DEPARTAMENTO = :d"_s + order);
        q.bindCode(u":d"_s, *department).exec();
        return RowSet::fromQuery(q);
    }
    // Both ends are included; a range typed in reverse selects nothing.
    db::Query q(db, select + u"A.CODIGO >= :lo AND A.CODIGO <= :hi"_s + order);
    q.bind(u":lo"_s, from).bind(u":hi"_s, to).exec();
    return RowSet::fromQuery(q);
}

Layout HojaInvLayout()
{
    constexpr int kLine = 288;
    const Font kText{u"Arial"_s, 9};
    const Font kBold{u"Arial"_s, 9, true};
    Layout l;
    l.name = u"drHojaInv"_s;
    l.title = u"Reporte de Hojas de Inventario"_s;
    l.add(reportHeader(u"Section4"_s, 0));

    Section &h = l.add(pageHeader(u"Cabecera"_s, 1100));
    h.add(label(u"Label1"_s, {0, 0, 2160, kLine}, u"HOJA DE INVENTARIO"_s)).withFont(kBold);
    h.add(label(u"Label7"_s, {7200, 0, 1440, kLine}, u"%d"_s)).withFont(kText);
    // Each column starts 144 after the previous one ends, for example 1584 + 1152 + 144 = 2880.
    // The detail fields repeat these lefts and widths, so the two must be changed together.
    const struct {
        const char *name, *caption;
        int left, width;
    } headings[] = {{"Label2", "CODIGO", 0, 1440},
                    {"Label4", "UBICACION", 1584, 1152},
                    {"Label3", "DESCRIPCION", 2880, 2880},
                    {"Label5", "MEDIDA", 5904, 1152},
                    {"Label6", "SALDO", 7200, 1296}};
    for (const auto &c : headings) {
        const QString name = QString::fromLatin1(c.name);
        h.add(shape(u"Box"_s + name, {c.left, 720, c.width, kLine}, QColor(0xE0, 0xE0, 0xE0), Qt::black));
        h.add(label(name, {c.left, 720, c.width, kLine}, QString::fromLatin1(c.caption))).withFont(kBold).center();
    }

    Section &d = l.add(detail(u"Detalle"_s, 360));
    d.add(field(u"tCodigo"_s, {0, 0, 1440, kLine}, u"Codigo"_s)).withFont(kText);
    // The UBICACION column prints the article's Parte.
    d.add(field(u"tUbicacion"_s, {1584, 0, 1152, kLine}, u"Parte"_s)).withFont(kText);
    d.add(field(u"tDesc"_s, {2880, 0, 2880, kLine}, u"Descripcion"_s)).withFont(kText);
    d.add(field(u"tMedida"_s, {5904, 0, 1152, kLine}, u"Medida"_s)).withFont(kText);
    d.add(field(u"tSaldo"_s, {7200, 0, 1296, kLine}, u"rSaldo"_s, u"#,##0.00"_s)).withFont(kText).right();
    // Runs along the bottom of the row, beginning 144 to the right of the balance column, which
    // ends at 8496.
    d.add(line(u"Line1"_s, 8640, kLine, 8640 + 1440, kLine));

    Section &pf = l.add(pageFooter(u"Section3"_s, 400));
    pf.add(label(u"Label11"_s, {0, 60, 800, kLine}, u"Pagina #"_s)).withFont(kText);
    pf.add(label(u"Label12"_s, {864, 60, 1005, kLine}, u"%p - %P"_s)).withFont(kText);
    l.add(reportFooter(u"Section5"_s, 0));
    return l;
}

drHojaInv::drHojaInv() : DataReport(HojaInvLayout()) {}

}  // namespace tv::closing
