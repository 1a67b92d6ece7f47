/*
 * Turns stored receivable documents into one row per document number and prints those rows on a
 * banded layout. The row builder picks the transaction types, finds the number span of each within
 * the dates, and walks it number by number, so a gap becomes a row of its own. The layout's fields
 * and its group read these rows by column name, so a renamed column must change in both places.
 * The report class joins the layout to the window that opened it and enables that window when the
 * report ends.
 */
#include "receivables/documents/correlativosre.h"

#include "platform/db/clock.h"
#include "platform/reports/layoutregistry.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace tv::receivables {

using namespace reports;

namespace {
// What the walk over the numbers needs from one stored document; estado is already reduced to "A"
// or empty when it gets here.
struct Stored {
    QString estado;
    QVariant fecha, fechaIngreso, usuario;
};
}  // namespace

RowSet kavListaCorrelativos(const db::Database &db, const QDate &fechaInicial, const QDate &fechaFinal,
                            const QString &transaccion, const QString &moneda, const QString &tipo)
{
    const bool allTypes = transaccion.trimmed() == u"***"_s;
    const bool allCurrencies = moneda.trimmed() == u"**"_s;
    // WHERE 1 = 1 lets each optional filter be appended with AND. A placeholder is bound below
    // only under the same condition that put it into the text.
    QString sql = u"SELECT CODIGO, DESCRIPCION FROM CXC_TRANSACCIONES WHERE 1 = 1"_s;
    if (!allTypes) sql += u" AND CODIGO = :t"_s;
    if (!allCurrencies) sql += u" AND RTRIM(COALESCE(MONEDA, '')) = :m"_s;
    db::Query types(db, sql + u" ORDER BY CODIGO"_s);
    if (!allTypes) types.bindCode(u":t"_s, transaccion);
    if (!allCurrencies) types.bindCode(u":m"_s, moneda);
    types.exec();
    QList<QPair<QString, QString>> chosen;
    while (types.next()) chosen.append({types.text(u"CODIGO"_s), types.text(u"DESCRIPCION"_s)});

    // "A" turns off existing and "B" turns off missing; any other value leaves both on and so
    // gives the complete list.
    const bool missing = tipo != u"B"_s;
    const bool existing = tipo != u"A"_s;
    // Taken once, so that each row carries the same REPORTDATE however long the queries take.
    const QDateTime now = Clock::now();
    RowSet rows({u"CXC_TRANSACCION"_s, u"TRANSACCION"_s, u"ESTADO"_s, u"NUMERO"_s, u"FECHA"_s, u"FECHA_INGRESO"_s,
                 u"USUARIO"_s, u"REPORTDATE"_s});
    db::Query range(db, u"SELECT MIN(NUMERO) AS DESDE, MAX(NUMERO) AS HASTA FROM CXC_ENC "
                        "WHERE CXC_TRANSACCION = :t AND FECHA >= :d AND FECHA < :h"_s);
    db::Query docs(db, u"SELECT NUMERO, FECHA, FECHA_INGRESO, USUARIO, ESTADO FROM CXC_ENC "
                       "WHERE CXC_TRANSACCION = :t AND NUMERO BETWEEN :d AND :h ORDER BY NUMERO"_s);
    for (const auto &[code, description] : chosen) {
        // The upper limit is the midnight after fechaFinal and is itself excluded, so a document
        // entered late on the last day still counts: 1 to 31 March is searched from 1 March 00:00
        // up to, but not including, 1 April 00:00.
        range.bindCode(u":t"_s, code)
            .bind(u":d"_s, QDateTime(fechaInicial, QTime(0, 0)))
            .bind(u":h"_s, QDateTime(fechaFinal.addDays(1), QTime(0, 0)))
            .exec();
        // MIN and MAX return a row even when no document matches, with nulls in it; the null test
        // is what skips a type without documents in the dates.
        if (!range.next() || range.isNull(u"DESDE"_s)) continue;
        const qlonglong from = range.integer(u"DESDE"_s), to = range.integer(u"HASTA"_s);
        // Every stored number of the span, whatever its date, counts as existing.
        QHash<qlonglong, Stored> stored;
        docs.bindCode(u":t"_s, code).bind(u":d"_s, from).bind(u":h"_s, to).exec();
        // Keyed by number for the lookup below. A state other than "A" is dropped here, which
        // leaves "F" in the ESTADO column to mean a missing number only.
        while (docs.next())
            stored.insert(docs.integer(u"NUMERO"_s),
                          {docs.trimmed(u"ESTADO"_s) == u"A"_s ? u"A"_s : QString(), docs.dateTime(u"FECHA"_s),
                           docs.dateTime(u"FECHA_INGRESO"_s), docs.text(u"USUARIO"_s)});
        const QString caption = code + u" - "_s + description;
        // If the documents dated in the range are 10 and 13, number 11 is stored under another
        // month and 12 is not stored, the walk covers 10 to 13 and reports only 12 as missing.
        for (qlonglong n = from; n <= to; ++n) {
            const auto it = stored.constFind(n);
            if (it == stored.cend()) {
                if (missing) rows.addRow({code, caption, u"F"_s, n, {}, {}, QString(), now});
            } else if (existing) {
                rows.addRow({code, caption, it->estado, n, it->fecha, it->fechaIngreso, it->usuario, now});
            }
        }
    }
    return rows;
}

namespace {
Layout correlativesLayout()
{
    const Font small{u"Arial"_s, 8};
    Layout l;
    l.name = u"drCXC_CorrelativosRe"_s;
    l.title = u"Reporte de Correlativos de Documentos"_s;

    Section &rh = l.add(reportHeader(u"ReportHeader"_s, 1660));
    rh.add(label(u"NomCorp"_s, {0, 0, 10800, 400}, u"NOMBRE DE LA EMPRESA"_s)).size(14).bold().center();
    rh.add(label(u"lTitulo"_s, {0, 450, 10800, 300}, u"Reporte de Correlativos de documentos"_s))
        .size(12)
        .bold()
        .center();
    // This caption and the next two stay empty here; the print window fills them by control name
    // before the report runs, so the names must match.
    rh.add(label(u"lTransaccion"_s, {0, 810, 10800, 240}, QString())).size(9);
    rh.add(label(u"lFechas"_s, {0, 1080, 10800, 240}, QString())).size(9);
    rh.add(label(u"lMoneda"_s, {0, 1350, 10800, 240}, QString())).size(9);

    // A new group starts when CXC_TRANSACCION changes, which relies on the rows of a type being
    // together, as the row builder delivers them.
    Section &gh = l.add(groupHeader(u"ghTransacciones"_s, 600, {u"CXC_TRANSACCION"_s}));
    gh.printWhenEmpty = true;  // the column captions show on an empty report too
    gh.add(field(u"TRANSACCION"_s, {0, 0, 5310, 250}, u"TRANSACCION"_s)).size(9).bold();
    gh.add(label(u"lNumero"_s, {270, 270, 1260, 240}, u"NUMERO"_s)).withFont(small).bold();
    gh.add(label(u"lFecha"_s, {1710, 270, 1260, 240}, u"FECHA"_s)).withFont(small).bold();
    gh.add(label(u"lFechaOp"_s, {3150, 270, 2250, 240}, u"FECHA OPERACION"_s)).withFont(small).bold();
    gh.add(label(u"lUsuarioCol"_s, {5580, 270, 2250, 240}, u"USUARIO"_s)).withFont(small).bold();
    gh.add(line(u"Line1"_s, 0, 540, 10800, 540));

    Section &d = l.add(detail(u"Detail"_s, 250));
    // The left positions 270, 1710, 3150 and 5580 repeat those of the captions in the group
    // header; move a column in both sections.
    d.add(field(u"ESTADO"_s, {0, 0, 270, 240}, u"ESTADO"_s)).withFont(small);
    d.add(field(u"NUMERO"_s, {270, 0, 1260, 240}, u"NUMERO"_s)).withFont(small);
    d.add(field(u"FECHA"_s, {1710, 0, 1260, 240}, u"FECHA"_s, u"dd-MMM-yyyy"_s)).withFont(small);
    d.add(field(u"FECHA_INGRESO"_s, {3150, 0, 2250, 240}, u"FECHA_INGRESO"_s, u"dd-MMM-yyyy  HH:MM:SS AMPM"_s))
        .withFont(small);
    d.add(field(u"USUARIO"_s, {5580, 0, 2250, 240}, u"USUARIO"_s)).withFont(small);

    Section &gf = l.add(groupFooter(u"gfTransacciones"_s, 200));
    gf.add(line(u"Line2"_s, 0, 60, 10800, 60));
    gf.add(line(u"Line3"_s, 0, 120, 10800, 120));

    Section &pf = l.add(pageFooter(u"PageFooter"_s, 720));
    pf.add(line(u"Line4"_s, 0, 40, 10800, 40));
    pf.add(image(u"Image1"_s, {0, 100, 560, 560}, QImage()));
    pf.add(field(u"REPORTDATE"_s, {7200, 120, 1700, 230}, u"REPORTDATE"_s, u"dd-MMM-yyyy   HH:MM:SS"_s)).withFont(small);
    pf.add(label(u"lUsuario"_s, {9360, 120, 1440, 230}, QString())).withFont(small);
    pf.add(label(u"lPagina"_s, {8810, 380, 800, 230}, u"PAGINA:"_s)).withFont(small).bold();
    pf.add(pageNumber(u"Pagina"_s, {9610, 380, 350, 230})).withFont(small).right();
    pf.add(label(u"lDe"_s, {10000, 380, 350, 230}, u"DE:"_s)).withFont(small).bold();
    pf.add(pageCount(u"Paginas"_s, {10350, 380, 450, 230})).withFont(small).right();
    return l;
}
}  // namespace

// The opener is held in a QPointer, so it turns null by itself if that window is destroyed while
// the report is still open.
drCXC_CorrelativosRe::drCXC_CorrelativosRe(QWidget *opener)
    : BandedReport(correlativesLayout()), frmCXC_CorrelativosRe(opener)
{}

void drCXC_CorrelativosRe::ReportStart() { layout().margins = Margins::all(720); }

void drCXC_CorrelativosRe::ReportEnd()
{
    if (frmCXC_CorrelativosRe) frmCXC_CorrelativosRe->setEnabled(true);
}

// Hands over the same builder function that the report's constructor calls, so the registered
// layout and the printed one cannot differ.
void RegisterCorrelativesLayouts() { reports::RegisterLayouts({correlativesLayout}); }

}  // namespace tv::receivables
