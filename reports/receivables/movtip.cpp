/*
 * Supplies the queries and page layouts for receivable documents by type, as a plain list and as a
 * detailed one. The plain list runs a single query and returns flat rows, while the detailed list
 * only describes a parent and a child query as a Shape for the caller to run. Layout fields name
 * the result columns they print, so a column renamed in the SQL must be renamed in the layout as
 * well. Some labels are created blank and filled later by control name, either by the window that
 * opens the report or by Format at the report footer.
 */
#include "reports/receivables/movtip.h"

#include "platform/db/money.h"
#include "platform/format/format.h"

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

using namespace reports;

RowSet MovTipRows(const db::Database &db, const QString &type, const QDate &from, const QDate &to, bool withBalance)
{
    // The balance condition is plain text without a parameter, so the same three binds serve both
    // forms of the query. The inner join leaves out a document whose CLIENTE has no row in
    // CLIENTES.
    db::Query q = db.prepare(
        u"SELECT E.NUMERO, E.CLIENTE, C.NOMBRE, E.FECHA, E.VALOR, E.ABONO, E.SALDO, E.USUARIO, E.FECHA_INGRESO "
        "FROM CXC_ENC E INNER JOIN CLIENTES C ON E.CLIENTE = C.CODIGO WHERE "_s
        + (withBalance ? u"E.SALDO >= 0.01 AND "_s : QString())
        + u"E.FECHA >= :s AND E.FECHA <= :e AND E.CXC_TRANSACCION = :t ORDER BY E.FECHA, E.NUMERO"_s);
    // Binding the end of the last day keeps documents that carry a time of day on `to`, which a
    // bound at midnight would lose.
    q.bind(u":s"_s, DayStart(from)).bind(u":e"_s, DayEnd(to)).bindCode(u":t"_s, type);
    q.exec();
    return RowSet::fromQuery(q);
}

namespace {

// Both detailed lists: the documents of CXC_ENC `E` that `selection` picks
// (with its values bound), each with the applications it made.
Shape detailShape(const QString &parentColumns, const QString &selection, const QString &order,
                  const QList<QPair<QString, QVariant>> &binds)
{
    // `parentColumns` is pasted directly before E.NUMERO, so it must be empty or end with a comma,
    // as in "E.CXC_TRANSACCION, ". `selection` and `order` must use the aliases of this query.
    SqlText parent(u"SELECT E.MOV_ID, T.SERIE, "_s + parentColumns
                   + u"E.NUMERO, E.FECHA, E.CLIENTE, C.NOMBRE, E.VALOR, E.SALDO FROM CXC_ENC E "
                     "INNER JOIN CLIENTES C ON E.CLIENTE = C.CODIGO "
                     "INNER JOIN CXC_TRANSACCIONES T ON E.CXC_TRANSACCION = T.CODIGO WHERE "_s
                   + selection + u" ORDER BY "_s + order);
    // The same selection runs again inside the subquery, where it may refer only to E, because the
    // parent's joins to C and T are not repeated there. T in the outer part is joined on the
    // application's own type code, so DESCRIPCION describes the application and not the parent
    // document.
    SqlText child(u"SELECT D.MOV_ID, D.NUMERO_ABO, D.CXC_TRANSACCION_ABO, T.DESCRIPCION, D.VALOR FROM CXC_DET D "
                  "INNER JOIN CXC_TRANSACCIONES T ON D.CXC_TRANSACCION_ABO = T.CODIGO "
                  "WHERE D.MOV_ID IN (SELECT E.MOV_ID FROM CXC_ENC E WHERE "_s
                  + selection + u")"_s);
    // Both texts contain the selection and therefore the same placeholders, so each query needs
    // the full set of values.
    parent.binds = binds;
    child.binds = binds;
    Shape s(u"Cxc_Enc"_s, parent);
    // The relation pairs rows by MOV_ID, which is why both queries select it although no layout
    // field prints it.
    s.append(Shape(u"Cxc_Det"_s, child), {{u"MOV_ID"_s, u"MOV_ID"_s}});
    return s;
}

// Gives the values for :s and :e, the names that both selections below use. Each caller appends
// its own third value to the returned list.
QList<QPair<QString, QVariant>> dayRange(const QDate &from, const QDate &to)
{
    return {{u":s"_s, DayStart(from)}, {u":e"_s, DayEnd(to)}};
}

}  // namespace

Shape MovTipDetShape(const QString &type, const QDate &from, const QDate &to)
{
    return detailShape(QString(), u"E.CXC_TRANSACCION = :t AND E.FECHA >= :s AND E.FECHA <= :e"_s, u"E.NUMERO"_s,
                       dayRange(from, to) << qMakePair(u":t"_s, QVariant(db::storedCode(type))));
}

Shape ReceiptsDetShape(const QDate &from, const QDate &to, const QString &currency)
{
    // Several receipt types can match one currency, so the parent carries the type code and sorts
    // by it first. The alias R keeps the inner CXC_TRANSACCIONES apart from the T that detailShape
    // joins, and CurrencyIs receives the same alias and the placeholder bound below.
    return detailShape(u"E.CXC_TRANSACCION, "_s,
                       u"E.CXC_TRANSACCION IN (SELECT R.CODIGO FROM CXC_TRANSACCIONES R WHERE R.TIPO2 = 'R' AND "_s
                           + CurrencyIs(u":m"_s, u"R"_s) + u") AND E.FECHA >= :s AND E.FECHA <= :e"_s,
                       u"E.CXC_TRANSACCION, E.NUMERO, E.FECHA"_s,
                       dayRange(from, to) << qMakePair(u":m"_s, QVariant(db::storedCode(currency.trimmed()))));
}

namespace {
// kWidth is the right edge that both layouts keep to. In the plain list the last column starts at
// 9580 and is 1220 wide, which ends exactly at 10800.
constexpr int kWidth = 10800, kLine = 240;
const Font kText{u"Arial"_s, 8};
const Font kBold{u"Arial"_s, 8, true};
const QString kAmount = u"#,##0.00"_s;
const QColor kHeadingGround{192, 192, 192};

// "PAGINA" n "DE" m under a rule at the right; `logo` adds the picture at the left.
void pageFooterOf(Layout &l, const QString &name, bool logo)
{
    Section &pf = l.add(pageFooter(name, 600));
    if (logo) pf.add(image(u"Image1"_s, {0, 40, 500, 500}, QImage()));
    pf.add(line(u"lnPie"_s, 0, 30, kWidth, 30));
    // The page count is laid out back from the right edge: this gives 8200, and the last label
    // starts at 8200 + 1900 = 10100 and ends at 10800.
    const int right = kWidth - 2600;
    pf.add(label(u"lPagina"_s, {right, 120, 800, kLine}, u"PAGINA"_s)).withFont(kBold);
    pf.add(label(u"lPag"_s, {right + 800, 120, 600, kLine}, u"%p"_s)).withFont(kText).right();
    pf.add(label(u"lDe"_s, {right + 1500, 120, 400, kLine}, u"DE"_s)).withFont(kBold);
    pf.add(label(u"lPags"_s, {right + 1900, 120, 700, kLine}, u"%P"_s)).withFont(kText);
}
}  // namespace

Layout MovTipLayout()
{
    // One table drives the headings, the detail fields and the totals. The totals pick entries by
    // position (3 for the caption, 4 to 6 for the amounts), so inserting or moving a column means
    // adjusting those indexes too.
    struct Column {
        const char16_t *heading, *name, *column, *format;
        int left, width;
        Align align;
    };
    // clang-format off
    static const Column cols[] = {
        {u"Numero",  u"tNumero",  u"Numero",  u"#,##0",     0,    1000, Align::Right},
        {u"Fecha",   u"tFecha",   u"Fecha",   u"dd-mmm-yy", 1060, 1000, Align::Center},
        {u"Codigo",  u"tCodigo",  u"Cliente", u"",          2120, 900,  Align::Center},
        {u"Cliente", u"tCliente", u"Nombre",  u"",          3080, 3900, Align::Left},
        {u"Valor",   u"tValor",   u"Valor",   u"#,##0.00",  7040, 1220, Align::Right},
        {u"Abono",   u"tAbono",   u"Abono",   u"#,##0.00",  8300, 1220, Align::Right},
        {u"Saldo",   u"tSaldo",   u"Saldo",   u"#,##0.00",  9580, 1220, Align::Right},
    };
    // clang-format on
    const auto s = [](const char16_t *t) { return QString::fromUtf16(t); };
    Layout l;
    l.name = u"drCxc_MovTip"_s;
    l.title = u"Reporte de Movimientos Por Tipo"_s;
    l.margins = Margins::all(720);
    l.add(reportHeader(u"ReportHeader"_s, 0));

    Section &ph = l.add(pageHeader(u"Cabecera"_s, 1420));
    // The blank labels in this section are filled by frCxc_MovTip before the report is shown. It
    // finds them by name, so lNomCom, lTipo and lFechas must keep theirs.
    ph.add(label(u"lNomCom"_s, {0, 0, kWidth, 330}, QString())).withFont(kBold).size(12);
    ph.add(label(u"lTituloFijo"_s, {0, 340, kWidth, 280}, u"Reporte de Movimientos Por Tipo"_s))
        .withFont(kBold)
        .size(10);
    ph.add(label(u"lTipo"_s, {0, 640, kWidth, kLine}, QString())).withFont(kBold);
    ph.add(label(u"lFechas"_s, {0, 900, kWidth, kLine}, QString())).withFont(kText);
    // Drops the leading "t" of the field name and puts "h" in its place, so tNumero gets the
    // heading hNumero. Heading and field share left and width, which keeps them aligned.
    for (const Column &c : cols)
        ph.add(label(u"h"_s + s(c.name).mid(1), {c.left, 1160, c.width, kLine}, s(c.heading)))
            .withFont(kBold)
            .back(kHeadingGround)
            .center();

    Section &d = l.add(detail(u"Datos"_s, kLine + 20));
    for (const Column &c : cols)
        d.add(field(s(c.name), {c.left, 10, c.width, kLine}, s(c.column), s(c.format))).withFont(kText).align = c.align;

    pageFooterOf(l, u"PageFooter"_s, false);

    Section &rf = l.add(reportFooter(u"Totales"_s, 420));
    rf.add(line(u"lnTotales"_s, cols[4].left, 30, kWidth, 30));
    rf.add(label(u"lTotales"_s, {cols[3].left, 90, 2000, kLine}, u"  TOTALES:"_s)).withFont(kBold);
    // Entries 4 to 6 are Valor, Abono and Saldo. The totals are named fValor, fAbono and fSaldo so
    // that they don't clash with the detail fields, and they add up over the whole report.
    for (int i = 4; i < 7; ++i)
        rf.add(field(u"f"_s + s(cols[i].name).mid(1), {cols[i].left, 90, cols[i].width, kLine}, s(cols[i].column),
                     kAmount))
            .withFont(kBold)
            .right()
            .sum(SumScope::Report);
    return l;
}

Layout MovTipDetLayout()
{
    Layout l;
    l.name = u"drCxc_MovTipDet"_s;
    l.title = u"Detalle de Movimientos por Tipo"_s;
    l.margins = Margins::all(720);

    Section &rh = l.add(reportHeader(u"ReportHeader"_s, 760));
    rh.add(label(u"lNomCom"_s, {0, 0, kWidth, 330}, QString())).withFont(kBold).size(12).center();
    rh.add(label(u"lTitulo"_s, {0, 380, kWidth, 280}, QString())).withFont(kBold).size(10).center();
    rh.add(label(u"lFecha"_s, {0, 0, 1400, kLine}, u"%d"_s)).withFont(kText);
    rh.add(label(u"lHora"_s, {0, 260, 1400, kLine}, u"%T"_s)).withFont(kText);

    // Document columns (group header) and application columns (detail, the right half).
    constexpr int kSerie = 0, kNumero = 1000, kFecha = 2200, kCliente = 3600, kNombre = 4600;
    // Derived from the page width: the applications start at 10800 / 2 = 5400, their description
    // at 6150, and the amount takes the last 1200, from 9600 to 10800.
    constexpr int kHalf = kWidth / 2, kTran = kHalf, kDesc = kHalf + 750, kNumAbo = 8700, kValor = 9600,
                  kValorW = kWidth - kValor;
    Section &ph = l.add(pageHeader(u"PageHeader"_s, 330));
    ph.add(label(u"hSerie"_s, {kSerie, 20, 900, kLine}, u"Serie"_s)).withFont(kBold);
    ph.add(label(u"hNumero"_s, {kNumero, 20, 1100, kLine}, u"Numero"_s)).withFont(kBold);
    ph.add(label(u"hFecha"_s, {kFecha, 20, 1300, kLine}, u"Fecha"_s)).withFont(kBold);
    // This one heading spans the two fields below it, the client's code at 3600 and the name at
    // 4600.
    ph.add(label(u"hCliente"_s, {kCliente, 20, 3000, kLine}, u"Cliente"_s)).withFont(kBold);
    ph.add(line(u"lnCabecera"_s, 0, 300, kWidth, 300));

    // Repeated for each document. The headings of the applications stand here rather than in the
    // page header, so they reappear above each document's own list.
    Section &gh = l.add(groupHeader(u"Cxc_Enc_Header"_s, 620));
    gh.add(field(u"tSerie"_s, {kSerie, 40, 900, kLine}, u"SERIE"_s)).withFont(kBold);
    gh.add(field(u"tNumero"_s, {kNumero, 40, 1100, kLine}, u"NUMERO"_s)).withFont(kBold);
    gh.add(field(u"tFecha"_s, {kFecha, 40, 1300, kLine}, u"FECHA"_s, u"dd-MMM-yyyy"_s)).withFont(kBold);
    gh.add(field(u"tCliente"_s, {kCliente, 40, 900, kLine}, u"CLIENTE"_s)).withFont(kBold);
    gh.add(field(u"tNombre"_s, {kNombre, 40, kWidth - kNombre, kLine}, u"NOMBRE"_s)).withFont(kBold);
    gh.add(line(u"lnDocumento"_s, kHalf, 320, kWidth, 320));
    gh.add(label(u"hTransaccion"_s, {kTran, 350, kNumAbo - kTran - 50, kLine}, u"Transaccion"_s)).withFont(kBold);
    gh.add(label(u"hNumeroAbo"_s, {kNumAbo, 350, 850, kLine}, u"Numero"_s)).withFont(kBold);
    gh.add(label(u"hAbono"_s, {kValor, 350, kValorW, kLine}, u"Abono"_s)).withFont(kBold).right();

    Section &d = l.add(detail(u"Cxc_Det_Detail"_s, kLine + 20));
    d.add(field(u"tTransaccionAbo"_s, {kTran, 10, 700, kLine}, u"CXC_TRANSACCION_ABO"_s)).withFont(kText);
    // The width runs up to the number column less a gap of 50: 8700 - 6150 - 50 = 2500.
    d.add(field(u"tDescripcion"_s, {kDesc, 10, kNumAbo - kDesc - 50, kLine}, u"DESCRIPCION"_s)).withFont(kText);
    d.add(field(u"tNumeroAbo"_s, {kNumAbo, 10, 850, kLine}, u"NUMERO_ABO"_s)).withFont(kText);
    d.add(field(u"tValor"_s, {kValor, 10, kValorW, kLine}, u"VALOR"_s, kAmount)).withFont(kText).right();

    Section &gf = l.add(groupFooter(u"Cxc_Enc_Footer"_s, 380));
    gf.add(line(u"lnTotal"_s, kNumAbo, 30, kWidth, 30));
    gf.add(label(u"lTotal"_s, {kNumAbo, 70, 850, kLine}, u"TOTAL:"_s)).withFont(kBold);
    gf.add(field(u"fTotal"_s, {kValor, 70, kValorW, kLine}, u"VALOR"_s, kAmount)).withFont(kBold).right().sum();

    pageFooterOf(l, u"PageFooter"_s, true);

    // The documents' sums are set by the layout as it reaches this section
    // (each document counts once, whatever its applications).
    Section &rf = l.add(reportFooter(u"ReportFooter"_s, 900));
    // The captions start at 9600 - 2500 = 7100 and are 2400 wide, which leaves 100 free before the
    // amounts.
    const int labels = kValor - 2500;
    rf.add(line(u"lnFinal"_s, labels, 30, kWidth, 30));
    rf.add(label(u"lIngresado"_s, {labels, 90, 2400, kLine}, u"TOTAL INGRESADO:"_s)).withFont(kBold);
    // A label rather than a bound field, because Format works out its figure; the same goes for
    // fDiferencia below.
    rf.add(label(u"fIngresado"_s, {kValor, 90, kValorW, kLine}, QString())).withFont(kBold).right();
    rf.add(label(u"lAbonado"_s, {labels, 350, 2400, kLine}, u"TOTAL ABONADO:"_s)).withFont(kBold);
    // VALOR is a column of both the parent and the child rows. This sum is of the applied amounts,
    // while the documents' own VALOR goes to fIngresado.
    rf.add(field(u"fAbonado"_s, {kValor, 350, kValorW, kLine}, u"VALOR"_s, kAmount))
        .withFont(kBold)
        .right()
        .sum(SumScope::Report);
    rf.add(label(u"lDiferencia"_s, {labels, 610, 2400, kLine}, u"DIFERENCIA:"_s)).withFont(kBold);
    rf.add(label(u"fDiferencia"_s, {kValor, 610, kValorW, kLine}, QString())).withFont(kBold).right();
    return l;
}

void drCxc_MovTipDet::Format(Section &s)
{
    if (s.kind != SectionKind::ReportFooter) return;
    // The sums are locals starting at zero, so formatting the footer more than once gives the same
    // figures. Without data both stay at zero.
    Money valor, saldo;
    if (data()) {
        // Reads the parent rows, one for each document. A document of 100 with a balance of 40 and
        // two applications of 30 adds 100 and 40 here; adding per application would give 200 and
        // 80.
        const RowSet docs = data()->readAll();
        for (int r = 0; r < docs.rowCount(); ++r) {
            valor += Money::fromVariant(docs.value(r, u"VALOR"_s));
            saldo += Money::fromVariant(docs.value(r, u"SALDO"_s));
        }
    }
    // The names must match the blank labels that MovTipDetLayout puts in its report footer.
    s.control(u"fIngresado"_s).caption = fmt::FormatNumber(valor, kAmount);
    s.control(u"fDiferencia"_s).caption = fmt::FormatNumber(saldo, kAmount);
}

}  // namespace tv::receivables_reports
