/*
 * Prints purchase order lines grouped by supplier and article, for a range of days and suppliers
 * and one order type. The selection window collects the limits, Imprimir turns them into a
 * three-level shape, runs it as a command of the shared data environment, and then opens a report
 * bound to that command. The layout takes its headings, detail fields and totals from one column
 * table, so they stay aligned. The command has to be set and run before the report is built, and
 * the report closes it when it ends.
 */
#include "purchasing/reports/detcompras.h"
#include "platform/db/dialect.h"

#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/reportenv.h"
#include "core/reportwindow.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/forms.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tv::purchasing {

using namespace reports;
using core::mainDb;

namespace {
// One key joins four places: the top level of the shape, the command Imprimir sets and runs, the
// binding in the report's constructor and the close in Terminate. A change in only one of them
// would break the link.
const QString kCommand = u"COMPRAS"_s;
constexpr int kLine = 260;
constexpr int kWidth = 10800;
const Font kText{u"Arial"_s, 8};
const Font kBold{u"Arial"_s, 8, true};
const QString kAmount = u"#,##0.00"_s;

// One printed column, used for both its heading and its detail field. An empty format means plain
// text, and a format starting with '#' marks a figure to be right-aligned. The footers pick
// entries by index (2, 3 and 5), so inserting or reordering columns means changing those indexes
// too.
struct Column {
    const char *title;
    const char *control;
    const char *column;
    const char *format;
    int left, width;
};
// clang-format off
const Column kColumns[] = {
    {"ORDEN", "tOC", "OC", "", 600, 1500},
    {"FECHA", "tFecha", "FECHA_OC", "dd-MMM-yyyy", 2150, 1300},
    {"CANTIDAD", "tCantidad", "CANTIDAD", "#,##0.00", 3500, 1400},
    {"PESO/UNI", "tTotal", "TOTAL", "#,##0.00", 4950, 1400},
    {"PRECIO", "tPrecio", "PRECIO", "#,##0.00", 6400, 1400},
    {"TOTAL", "tValor", "VALOR", "#,##0.00", 7850, 1600},
    {"MONEDA", "tMoneda", "MONEDA", "", 9500, 1000},
};
// clang-format on

// The common part of the article and line statements: approved or price
// history orders of one type, the days whole, the supplier range.
const char *kWhere = "C.ESTADO IN ('OC', 'HC') AND C.FECHA_OC >= ? AND C.FECHA_OC < ? "
                     "AND C.PROVEEDOR BETWEEN ? AND ? AND C.TIPO = ?";

// Binds the five values in the order of the question marks in kWhere, so the two must change
// together. The end day is moved to the next midnight and compared with "<": for 1 to 31 March the
// limits are 1 March 00:00 and 1 April 00:00, so an order of 31 March at 17:45 is still included.
SqlText filtered(const QString &sql, const QDate &from, const QDate &to, const QString &p1, const QString &p2,
                 const QString &tipo)
{
    SqlText t(sql);
    t.bind({}, QDateTime(from, QTime(0, 0)))
        .bind({}, QDateTime(to.addDays(1), QTime(0, 0)))
        .bind({}, p1)
        .bind({}, p2)
        .bind({}, tipo);
    return t;
}
}  // namespace

// Builds three statements with the same filter, so a supplier or article appears only if some
// order in the range has it. The supplier limits are compared as text and both ends are included.
Shape PurchaseDetailShape(const QDate &from, const QDate &to, const QString &p1, const QString &p2, const QString &tipo)
{
    const QString where = QString::fromLatin1(kWhere);
    Shape suppliers(kCommand, filtered(u"SELECT DISTINCT C.PROVEEDOR, P.NOMBRE FROM COT_ENC C, PROVEEDORES P WHERE "_s
                                           + where + u" AND C.PROVEEDOR = P.CODIGO ORDER BY C.PROVEEDOR"_s,
                                       from, to, p1, p2, tipo));
    // DISTINCT leaves one row per supplier and article however many orders mention it; the orders
    // themselves come from the line statement.
    Shape articles(
        u"COM_ENC"_s,
        filtered(u"SELECT DISTINCT C.PROVEEDOR, D.CODIGO, "_s + db::spanish(u"A.DESCRIPCION"_s)
                     + u" AS DESCRIPCION FROM COT_ENC C "
                       "INNER JOIN COT_DET D ON C.NUMERO = D.NUMERO INNER JOIN ARTICULOS A ON D.CODIGO = A.CODIGO "
                       "WHERE "_s
                     + where + u" ORDER BY C.PROVEEDOR, DESCRIPCION, D.CODIGO"_s,
                 from, to, p1, p2, tipo));
    // TOTAL is quantity times the article's factor and VALOR is quantity times price: 10 units
    // with factor 2.5 and price 4 give 25 and 40. On paper TOTAL stands under "PESO/UNI" and VALOR
    // under "TOTAL".
    Shape lines(u"COM_DET"_s,
                filtered(u"SELECT C.PROVEEDOR, C.NUMERO, C.OC, C.FECHA_OC, D.CODIGO, A.DESCRIPCION, D.CANTIDAD, "
                         "D.CANTIDAD * A.FACTOR AS TOTAL, D.PRECIO, C.MONEDA, D.CANTIDAD * D.PRECIO AS VALOR "
                         "FROM COT_ENC C INNER JOIN COT_DET D ON C.NUMERO = D.NUMERO "
                         "INNER JOIN ARTICULOS A ON D.CODIGO = A.CODIGO WHERE "_s
                             + where + u" ORDER BY C.PROVEEDOR, D.CODIGO, C.NUMERO"_s,
                         from, to, p1, p2, tipo));
    // Both keys are needed: an article bought from two suppliers would otherwise list the orders
    // of both under each one. The lines are attached first, so the articles already carry them
    // when they join the suppliers.
    articles.append(lines, {{u"CODIGO"_s, u"CODIGO"_s}, {u"PROVEEDOR"_s, u"PROVEEDOR"_s}});
    suppliers.append(articles, {{u"PROVEEDOR"_s, u"PROVEEDOR"_s}});
    return suppliers;
}

Layout PurchaseDetailLayout()
{
    Layout l;
    l.name = u"drCom_DetCompras"_s;
    l.title = u"Detalle de Compras"_s;
    l.margins = Margins::all(720);

    Section &rh = l.add(reportHeader(u"ReportHeader"_s, 1300));
    // The captions of lNomCom, lTitulo1 and lTitulo2 are placeholders that Imprimir replaces by
    // control name, so renaming one here means renaming it there.
    rh.add(label(u"lNomCom"_s, {0, 0, kWidth, 360}, u"lNomCom"_s)).size(14).bold().center();
    rh.add(label(u"lDetalle"_s, {0, 400, kWidth, 300}, u"Detalle de Ordenes de Compra"_s)).size(11).bold().center();
    rh.add(label(u"lTitulo1"_s, {0, 720, kWidth, kLine}, u"lTitulo1"_s)).withFont(kText).center();
    rh.add(label(u"lTitulo2"_s, {0, 1000, kWidth, kLine}, u"lTitulo2"_s)).withFont(kText).center();
    l.add(pageHeader(u"PageHeader"_s, 0));

    Section &sh = l.add(groupHeader(u"COMPRAS_Header"_s, 360));
    sh.add(field(u"tProveedor"_s, {0, 60, 1000, kLine}, u"PROVEEDOR"_s)).withFont(kBold);
    sh.add(field(u"tNombre"_s, {1050, 60, 6000, kLine}, u"NOMBRE"_s)).withFont(kBold);

    Section &ah = l.add(groupHeader(u"COM_ENC_Header"_s, 620));
    ah.add(field(u"tCodigo"_s, {300, 20, 1500, kLine}, u"CODIGO"_s)).withFont(kText);
    ah.add(field(u"tDescripcion"_s, {1850, 20, 6000, kLine}, u"DESCRIPCION"_s)).withFont(kText);
    for (const Column &c : kColumns) {
        // The heading's name is the field's with its first letter swapped, "tCantidad" giving
        // "hCantidad"; the article footer does the same with "f". This keeps control names
        // distinct across sections.
        Control &t = ah.add(label(u"h"_s + QString::fromLatin1(c.control).mid(1), {c.left, 320, c.width, kLine},
                                  QString::fromLatin1(c.title)));
        t.withFont(kBold);
        if (qstrcmp(c.column, "MONEDA") == 0) t.center();
        else if (c.format[0] == '#') t.right();
    }

    Section &d = l.add(detail(u"COM_DET_Detail"_s, kLine));
    for (const Column &c : kColumns) {
        Control &f = d.add(field(QString::fromLatin1(c.control), {c.left, 0, c.width, kLine},
                                 QString::fromLatin1(c.column), QString::fromLatin1(c.format)));
        f.withFont(kText);
        if (qstrcmp(c.column, "MONEDA") == 0) f.center();
        else if (c.format[0] == '#') f.right();
    }

    Section &af = l.add(groupFooter(u"COM_ENC_Footer"_s, 340));
    // Quantity, TOTAL and VALOR are added up per article; the unit price is left out because a sum
    // of prices has no meaning. The group named in the sum must match the name of the article
    // header section.
    for (const int i : {2, 3, 5}) {
        const Column &c = kColumns[i];
        af.add(field(u"f"_s + QString::fromLatin1(c.control).mid(1), {c.left, 40, c.width, kLine},
                     QString::fromLatin1(c.column), kAmount))
            .withFont(kBold)
            .right()
            .sum(SumScope::Group, u"COM_ENC_Header"_s);
    }

    Section &sf = l.add(groupFooter(u"COMPRAS_Footer"_s, 400));
    const Column &value = kColumns[5];
    // The supplier's total reuses the position of the VALOR column, so it prints directly below
    // the figures it adds up.
    sf.add(line(u"lnProveedor"_s, 600, 30, kWidth, 30));
    sf.add(label(u"lTotalProv"_s, {600, 80, 800, kLine}, u"TOTAL:"_s)).withFont(kBold);
    sf.add(field(u"tNombreTotal"_s, {1450, 80, 5000, kLine}, u"NOMBRE"_s)).withFont(kBold);
    sf.add(field(u"fValorProv"_s, {value.left, 80, value.width, kLine}, u"VALOR"_s, kAmount))
        .withFont(kBold)
        .right()
        .sum(SumScope::Group, u"COMPRAS_Header"_s);

    Section &pf = l.add(pageFooter(u"PageFooter"_s, 400));
    pf.add(label(u"lFecha"_s, {0, 100, 2500, kLine}, u"%d %T"_s)).withFont(kText);
    pf.add(label(u"lUsuario"_s, {2600, 100, 2000, kLine}, {})).withFont(kText);
    pf.add(label(u"lPagina"_s, {kWidth - 3000, 100, 3000, kLine}, u"PAGINA %p DE %P"_s)).withFont(kText).right();

    Section &rf = l.add(reportFooter(u"ReportFooter"_s, 500));
    // Placed relative to the VALOR column: it starts at 7850 - 1600 = 6250, is 1500 wide and so
    // ends 100 short of the amount.
    rf.add(label(u"lGranTotal"_s, {value.left - 1600, 120, 1500, kLine}, u"GRAN TOTAL"_s)).withFont(kBold);
    rf.add(field(u"fGranTotal"_s, {value.left, 120, value.width, kLine}, u"VALOR"_s, kAmount))
        .withFont(kBold)
        .right()
        .sum(SumScope::Report);
    return l;
}

// Expects the command to have been run already, as Imprimir does. Inside this class the name
// frmCompras_Det means the member holding the opening window, not the window's type.
drCom_DetCompras::drCom_DetCompras(QWidget *opener) : DataReport(PurchaseDetailLayout()), frmCompras_Det(opener)
{
    core::BindToCommand(*this, kCommand);
}

// Releases the command's rows and makes the selection window usable again, if there is one.
void drCom_DetCompras::Terminate()
{
    core::DEMain().close(kCommand);
    if (frmCompras_Det) frmCompras_Det->setEnabled(true);
}

frmCompras_Det::frmCompras_Det() : ui::Form(u"frmCompras_Det"_s)
{
    setWindowTitle(u"Detalle de Compras"_s);
    auto *grid = new QGridLayout(this);
    fInicial = ui::named(new ui::DatePicker(this), "fInicial");
    fFinal = ui::named(new ui::DatePicker(this), "fFinal");
    pInicial = ui::named(new QLineEdit(this), "pInicial");
    pFinal = ui::named(new QLineEdit(this), "pFinal");
    cTipo = ui::named(new QComboBox(this), "cTipo");
    const QList<QPair<QString, QWidget *>> rows = {{u"Fecha Inicial:"_s, fInicial},
                                                   {u"Fecha Final:"_s, fFinal},
                                                   {u"Prov. Inicial:"_s, pInicial},
                                                   {u"Prov. Final:"_s, pFinal},
                                                   {u"Tipo OC:"_s, cTipo}};
    int r = 0;
    for (const auto &[caption, w] : rows) {
        grid->addWidget(new QLabel(caption, this), r, 0);
        // The row counter advances only after caption and box are both placed, which leaves it at
        // 5 for the buttons below the five rows.
        grid->addWidget(w, r++, 1);
    }
    grid->addLayout(core::PrintButtons(this, btImprimir, btRegresar), r, 0, 1, 2);

    for (QLineEdit *box : {pInicial, pFinal}) {
        ui::LimitTyping(box, 5);
        ui::SelectAllOnFocus(box);
    }
    core::SearchFromBox(this, pInicial, 64);
    core::SearchFromBox(this, pFinal, 65);
    connect(btImprimir, &QPushButton::clicked, this, &frmCompras_Det::Imprimir);
}

// Resets the choices to the full supplier range, today's date and local orders. If the supplier
// read fails, the code boxes keep their previous text and the remaining defaults are still set.
void frmCompras_Det::onShow()
{
    core::RunShowingDbError(this, u"NO SE PUDO LEER LOS PROVEEDORES"_s, [&] {
        const auto [first, last] = core::CodeRange(mainDb(), u"PROVEEDORES"_s);
        pInicial->setText(first);
        pFinal->setText(last);
    });
    fInicial->setDate(Clock::today());
    fFinal->setDate(Clock::today());
    // Emptied first so that showing the window again does not add the two entries a second time.
    cTipo->clear();
    cTipo->addItems({u"L - Local"_s, u"E - Exterior"_s});
    cTipo->setCurrentIndex(0);
}

void frmCompras_Det::Imprimir()
{
    // A preview still open from the last run is closed first: its command's
    // rows are about to be replaced.
    if (report_) report_->Unload();
    const QDate d1 = fInicial->date(), d2 = fFinal->date();
    const QString p1 = pInicial->text(), p2 = pFinal->text();
    // The entry's first letter is the value compared with the order's TIPO, "L - Local" giving
    // "L"; a new entry must therefore begin with its stored code.
    const QString t = cTipo->currentText().left(1);
    core::DataEnvironment &env = core::DEMain();
    // The query runs before any report exists, so on a database error the method returns with no
    // preview opened.
    if (!core::RunShowingDbError(this, u"NO SE PUDO GENERAR EL REPORTE"_s, [&] {
            env.setShape(kCommand, PurchaseDetailShape(d1, d2, p1, p2, t));
            env.run(kCommand);
        }))
        return;
    auto *r = new drCom_DetCompras(this);
    r->Controls(u"lNomCom"_s).caption = core::ctx().CorporateName;
    r->Controls(u"lTitulo1"_s).caption =
        u"DEL: "_s + core::LongDateText(d1).toUpper() + u"   AL: "_s + core::LongDateText(d2).toUpper();
    r->Controls(u"lTitulo2"_s).caption = u"DEL PROVEEDOR: "_s + p1 + u"    AL PROVEEDOR: "_s + p2;
    r->Controls(u"lUsuario"_s).caption = core::ctx().SessionUserCode;
    report_ = r;
    r->Show();
}

}  // namespace tv::purchasing
