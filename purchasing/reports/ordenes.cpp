/*
 * Prints purchase orders with their lines, filtered by date, supplier, state and type. Imprimir
 * gathers the boxes into an OrderFilter, PurchaseOrdersShape turns it into a parent statement for
 * the orders and a child statement for their lines, and the data environment runs both under one
 * command name. The command is run before the report that binds to it is created. The form is
 * disabled while the report is up; Terminate enables it again and closes the command.
 */
#include "purchasing/reports/ordenes.h"

#include "core/dberrorbox.h"
#include "core/reportenv.h"
#include "core/reportwindow.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tv::purchasing {

using namespace reports;
using core::mainDb;

namespace {
// The form and the report meet through this name: setShape, run, BindToCommand and close must all
// be given the same one.
const QString kCommand = u"COT_ENC"_s;
constexpr int kLine = 260;
const Font kText{u"Arial"_s, 8};
const Font kBold{u"Arial"_s, 8, true};

// Heading and field of each order column: title, control, column, left, width.
struct Column {
    // An empty title marks a column without a heading of its own. The layout code tests title[0],
    // so the pointer must not be null.
    const char *title;
    const char *control;
    const char *column;
    int left, width;
};
// clang-format off
const Column kOrderColumns[] = {
    {"NUMERO", "tOC", "OC", 0, 1300},
    {"FECHA", "tFecha", "FECHA_OC", 1350, 1150},
    {"MONEDA", "tMoneda", "MONEDA", 2550, 800},
    {"PROVEEDOR", "tProveedor", "PROVEEDOR", 3400, 700},
    {"", "tNombre", "NOMBRE", 4100, 2600},
    {"CONDICIONES DE VENTA", "tTipoPrecio", "TIPO_PRECIO", 6750, 1300},
    {"", "tTipoPrecioEx", "TIPO_PRECIO_EX", 8050, 1100},
    {"TERMINOS DE PAGO", "tFormaPago", "FORMA_PAGO", 9200, 1800},
    {"ESTADO", "tEstado", "ESTADO", 11050, 1100},
    {"USUARIO", "tUsuario", "USUARIO", 12200, 900},
    {"AUTORIZO", "tAutoriza", "USUARIO_AUTORIZA", 13150, 900},
};
// The left values double as column tests in PurchaseOrdersLayout: 1400 stands for the product
// code, and 0 or anything from 8000 up for an amount. Shifting a column means changing those tests
// as well.
const Column kLineColumns[] = {
    {"CANTIDAD", "tCantidad", "CANTIDAD", 0, 1300},
    {"PRODUCTO", "tCodigo", "CODIGO", 1400, 1500},
    {"", "tDescripcion", "DESCRIPCION", 2950, 5000},
    {"PRECIO", "tPrecio", "PRECIO", 8000, 1500},
    {"VALOR", "tValor", "VALOR", 9600, 1600},
};
// clang-format on
constexpr int kWidth = 14060;  // landscape letter with half-inch margins
const QString kAmount = u"#,##0.00"_s;
// Index 4 is VALOR, which spans 9600 to 11200. The rules and both totals take their position from
// it, so the index must follow any reordering of the table.
const Column &valueColumn() { return kLineColumns[4]; }
}  // namespace

Layout PurchaseOrdersLayout()
{
    Layout l;
    l.name = u"drComprasOrdenes"_s;
    l.title = u"Reporte de Ordenes de Compra"_s;
    l.orientation = QPageLayout::Landscape;
    l.margins = Margins::all(720);

    // Each section reference is finished with before the next l.add, because adding a section can
    // move the ones already stored.
    Section &rh = l.add(reportHeader(u"ReportHeader"_s, 1000));
    rh.add(label(u"lNomCom"_s, {0, 0, kWidth, 360}, u"lNomCom"_s)).size(14).bold().center();
    rh.add(label(u"lTitulo"_s, {0, 420, 9000, 300}, u"lTitulo"_s)).size(10).bold();
    rh.add(label(u"lFechaHora"_s, {9000, 420, kWidth - 9000, 300}, u"%d %T"_s)).withFont(kText).right();
    l.add(pageHeader(u"PageHeader"_s, 0));

    Section &gh = l.add(groupHeader(u"COT_ENC_Header"_s, 1200));
    gh.add(line(u"lnOrden"_s, 0, 40, kWidth, 40));
    for (const Column &c : kOrderColumns) {
        // A heading over a code spans the untitled name column beside it.
        const Column *next = &c + 1 < std::end(kOrderColumns) ? &c + 1 : nullptr;
        // PROVEEDOR starts at 3400 and the untitled name column ends at 4100 + 2600 = 6700, so its
        // heading is 3300 wide instead of 700. FECHA is followed by a titled column and keeps its
        // own 1150. The last column has no next one and keeps its width too.
        const int width = next && !next->title[0] ? next->left + next->width - c.left : c.width;
        if (c.title[0])
            gh.add(label(u"h"_s + QString::fromLatin1(c.control).mid(1), {c.left, 100, width, kLine},
                         QString::fromLatin1(c.title)))
                .withFont(kBold);
        Control &f =
            gh.add(field(QString::fromLatin1(c.control), {c.left, 380, c.width, kLine}, QString::fromLatin1(c.column),
                         qstrcmp(c.column, "FECHA_OC") == 0 ? u"dd-MMM-yyyy"_s : QString()));
        f.withFont(kText);
    }
    for (const Column &c : kLineColumns) {
        if (!c.title[0]) continue;
        Control &t = gh.add(label(u"h"_s + QString::fromLatin1(c.control).mid(1), {c.left, 800, c.width, kLine},
                                  QString::fromLatin1(c.title)));
        t.withFont(kBold);
        if (c.left != 1400) t.right();
    }
    gh.add(line(u"lnLineas"_s, 0, 1100, valueColumn().left + valueColumn().width, 1100));

    Section &d = l.add(detail(u"COT_DET_Detail"_s, kLine));
    for (const Column &c : kLineColumns) {
        // True for CANTIDAD at 0, PRECIO at 8000 and VALOR at 9600, which get two decimals and
        // right alignment; the code at 1400 and the description at 2950 stay plain text on the
        // left.
        const bool amount = c.left == 0 || c.left >= 8000;
        Control &f = d.add(field(QString::fromLatin1(c.control), {c.left, 0, c.width, kLine},
                                 QString::fromLatin1(c.column), amount ? kAmount : QString()));
        f.withFont(kText);
        if (amount) f.right();
    }

    Section &gf = l.add(groupFooter(u"COT_ENC_Footer"_s, 400));
    gf.add(line(u"lnSuma"_s, valueColumn().left, 30, valueColumn().left + valueColumn().width, 30));
    // Adds up VALOR for the order whose footer this is; fGranTotal below sums the same column but
    // asks for the report scope.
    gf.add(field(u"fValor"_s, {valueColumn().left, 80, valueColumn().width, kLine}, u"VALOR"_s, kAmount))
        .withFont(kBold)
        .right()
        .sum();

    Section &pf = l.add(pageFooter(u"PageFooter"_s, 400));
    pf.add(label(u"lPagina"_s, {kWidth - 3000, 100, 3000, kLine}, u"PAGINA %p DE %P"_s)).withFont(kText).right();

    Section &rf = l.add(reportFooter(u"ReportFooter"_s, 500));
    rf.add(label(u"lGranTotal"_s, {valueColumn().left - 1600, 120, 1500, kLine}, u"GRAN TOTAL:"_s)).withFont(kBold);
    rf.add(field(u"fGranTotal"_s, {valueColumn().left, 120, valueColumn().width, kLine}, u"VALOR"_s, kAmount))
        .withFont(kBold)
        .right()
        .sum(SumScope::Report);
    return l;
}

// The opener is held in a QPointer, not owned, so Terminate can tell whether the form still
// exists.
drComprasOrdenes::drComprasOrdenes(QWidget *opener) : DataReport(PurchaseOrdersLayout()), frComprasOrdenes(opener)
{
    core::BindToCommand(*this, kCommand);
}

void drComprasOrdenes::Terminate()
{
    // Inside this class the name means the member pointer, which hides the form class of the same
    // name. It is null once the form has been destroyed; the command is closed in either case.
    if (frComprasOrdenes) frComprasOrdenes->setEnabled(true);
    core::DEMain().close(kCommand);
}

// Both lists of the filter must hold at least one entry, which Imprimir checks beforehand: an
// empty one would leave IN () or AND () in the statement. The state filter compares the stored
// codes in CE.ESTADO, while the column returned as ESTADO holds the translated text. An order
// whose supplier is not in PROVEEDORES drops out through the join.
Shape PurchaseOrdersShape(const OrderFilter &f)
{
    // Whole days: from the first day's midnight to the midnight after the last.
    SqlText parent(u"SELECT CE.NUMERO, CE.OC, CE.FECHA_OC, "
                   "(CASE WHEN CE.ESTADO = 'OC' THEN 'APROBADA' WHEN CE.ESTADO = 'HC' THEN 'HISTORIAL PRECIOS' "
                   "WHEN CE.ESTADO = 'AN' THEN 'DENEGADA' ELSE 'N/A' END) AS ESTADO, CE.MONEDA, "
                   "COALESCE(CE.TIPO_PRECIO, 'N/A') AS TIPO_PRECIO, COALESCE(CE.FORMA_PAGO, 'N/A') AS FORMA_PAGO, "
                   "COALESCE(CE.TIPO_PRECIO_EX, 'N/A') AS TIPO_PRECIO_EX, CE.PROVEEDOR, PR.NOMBRE, CE.USUARIO, "
                   "CE.USUARIO_AUTORIZA FROM COT_ENC CE, PROVEEDORES PR WHERE CE.PROVEEDOR = PR.CODIGO "
                   "AND CE.FECHA_OC >= ? AND CE.FECHA_OC < ? AND CE.PROVEEDOR BETWEEN ? AND ?"_s);
    // The marks are positional, so values are bound in the order the marks appear in the text: two
    // dates, two suppliers, states, types. For 1 to 31 March the bounds are 1 March 00:00 and 1
    // April 00:00, the latter excluded, so an order dated 31 March 18:30 is still found.
    parent.bind({}, QDateTime(f.from, QTime(0, 0)));
    parent.bind({}, QDateTime(f.to.addDays(1), QTime(0, 0)));
    parent.bind({}, f.firstSupplier);
    parent.bind({}, f.lastSupplier);
    QStringList marks;
    for (const QString &s : f.states) {
        marks << u"?"_s;
        parent.bind({}, s);
    }
    // One mark is written per state, so three checked boxes give IN (?, ?, ?) and the codes
    // themselves travel as bound values.
    parent.sql += u" AND CE.ESTADO IN ("_s + marks.join(u", "_s) + u")"_s;
    QStringList likes;
    for (const QString &t : f.types) {
        likes << u"CE.OC LIKE ?"_s;
        // The type is the beginning of the order code: L becomes the pattern L%, matching each OC
        // that starts with L.
        parent.bind({}, QString(t + u"%"_s));
    }
    // The parentheses are needed because AND binds tighter than OR; without them a match on the
    // second type would bypass the date, supplier and state conditions.
    parent.sql += u" AND ("_s + likes.join(u" OR "_s) + u") ORDER BY CE.PROVEEDOR, CE.NUMERO"_s;
    Shape s(kCommand, parent);
    // The lines are tied to their order by NUMERO alone; the child statement carries none of the
    // filter's conditions. VALOR is computed here so that the layout can print and sum it like a
    // stored column. A line whose article is missing from ARTICULOS does not appear.
    s.append(Shape(u"COT_DET"_s, SqlText(u"SELECT CD.NUMERO, CD.CANTIDAD, CD.CODIGO, AR.DESCRIPCION, CD.PRECIO, "
                                         "CD.CANTIDAD * CD.PRECIO AS VALOR FROM COT_DET CD, ARTICULOS AR "
                                         "WHERE CD.CODIGO = AR.CODIGO ORDER BY CD.NUMERO, CD.IDTABLA"_s)),
             {{u"NUMERO"_s, u"NUMERO"_s}});
    return s;
}

// Builds the boxes and wires them; their starting values come from onShow. The check boxes are
// kept in arrays so that onShow and Imprimir can loop over them.
frComprasOrdenes::frComprasOrdenes() : ui::Form(u"frComprasOrdenes"_s)
{
    setWindowTitle(u"Reporte de Ordenes de Compra"_s);
    auto *grid = new QGridLayout(this);

    auto *fechas = new QGroupBox(u"Rango de Fechas"_s, this);
    auto *gf = new QGridLayout(fechas);
    mDel = ui::named(new ui::DatePicker(fechas), "mDel");
    mAl = ui::named(new ui::DatePicker(fechas), "mAl");
    gf->addWidget(new QLabel(u"FECHA INICIAL :"_s, fechas), 0, 0);
    gf->addWidget(mDel, 0, 1);
    gf->addWidget(new QLabel(u"FECHA FINAL :"_s, fechas), 1, 0);
    gf->addWidget(mAl, 1, 1);
    grid->addWidget(fechas, 0, 0, 1, 2);

    auto *prov = new QGroupBox(u"Rango de Proveedores"_s, this);
    auto *gp = new QGridLayout(prov);
    pInicial = ui::named(new QLineEdit(prov), "pInicial");
    pFinal = ui::named(new QLineEdit(prov), "pFinal");
    nInicial = ui::named(new QLineEdit(prov), "nInicial");
    nFinal = ui::named(new QLineEdit(prov), "nFinal");
    for (QLineEdit *code : {pInicial, pFinal}) ui::LimitTyping(code, 5);
    for (QLineEdit *name : {nInicial, nFinal}) {
        name->setReadOnly(true);  // every key ignored
        // Keeps the name boxes out of the Tab order while a click still lets the user select and
        // copy the name.
        name->setFocusPolicy(Qt::ClickFocus);
    }
    gp->addWidget(new QLabel(u"INICIAL:"_s, prov), 0, 0);
    gp->addWidget(pInicial, 0, 1);
    gp->addWidget(nInicial, 0, 2);
    gp->addWidget(new QLabel(u"FINAL:"_s, prov), 1, 0);
    gp->addWidget(pFinal, 1, 1);
    gp->addWidget(nFinal, 1, 2);
    gp->setColumnStretch(2, 1);
    grid->addWidget(prov, 1, 0, 1, 2);

    auto *estados = new QGroupBox(u"Estado de la Orden"_s, this);
    auto *ge = new QVBoxLayout(estados);
    const char *stateCaptions[] = {"Aprobada", "Anulada", "En Historial"};
    const char *stateTags[] = {"OC", "AN", "HC"};
    for (int i = 0; i < 3; ++i) {
        chkEstado[i] = ui::named(new QCheckBox(QString::fromLatin1(stateCaptions[i]), estados),
                                 QStringLiteral("chkEstado_%1").arg(i));
        // The Tag holds the code that Imprimir puts into the filter. Captions and tags are paired
        // by index, so both arrays must be changed together.
        chkEstado[i]->setProperty("Tag", QString::fromLatin1(stateTags[i]));
        ge->addWidget(chkEstado[i]);
    }
    grid->addWidget(estados, 2, 0);

    auto *tipos = new QGroupBox(u"Tipo de Orden"_s, this);
    auto *gt = new QVBoxLayout(tipos);
    const char *typeCaptions[] = {"Local", "Del Exterior"};
    const char *typeTags[] = {"L", "E"};
    for (int i = 0; i < 2; ++i) {
        chkTipo[i] =
            ui::named(new QCheckBox(QString::fromLatin1(typeCaptions[i]), tipos), QStringLiteral("chkTipo_%1").arg(i));
        chkTipo[i]->setProperty("Tag", QString::fromLatin1(typeTags[i]));
        gt->addWidget(chkTipo[i]);
    }
    grid->addWidget(tipos, 2, 1);

    // This call sets btImprimir and btRegresar, so it has to come before btImprimir is connected
    // below.
    grid->addLayout(core::PrintButtons(this, btImprimir, btRegresar), 3, 0, 1, 2);

    core::SearchFromBox(this, pInicial, 71);
    core::SearchFromBox(this, pFinal, 72);
    // editingFinished comes on Enter or when the box loses focus, so the name is looked up once
    // per edit and not at each key.
    connect(pInicial, &QLineEdit::editingFinished, this, [this] { LookUpName(pInicial, nInicial); });
    connect(pFinal, &QLineEdit::editingFinished, this, [this] { LookUpName(pFinal, nFinal); });
    connect(btImprimir, &QPushButton::clicked, this, &frComprasOrdenes::Imprimir);
}

// Resets the form to its widest choice for one day: the supplier range read from the table, today
// in both date boxes, and every state and type checked. If the supplier range can't be read, the
// code boxes keep their contents and the remaining defaults are still set.
void frComprasOrdenes::onShow()
{
    core::RunShowingDbError(this, u"NO SE PUDO LEER LOS PROVEEDORES"_s, [&] {
        const auto [first, last] = core::CodeRange(mainDb(), u"PROVEEDORES"_s);
        pInicial->setText(first);
        pFinal->setText(last);
    });
    // Setting the text from code does not emit editingFinished, so the names have to be looked up
    // explicitly here.
    LookUpName(pInicial, nInicial);
    LookUpName(pFinal, nFinal);
    mDel->setDate(Clock::today());
    mAl->setDate(Clock::today());
    for (QCheckBox *b : chkEstado) b->setChecked(true);
    for (QCheckBox *b : chkTipo) b->setChecked(true);
}

// An unknown code empties the name box without a message. The name is written last, so a failing
// query leaves the previous one standing.
void frComprasOrdenes::LookUpName(QLineEdit *code, QLineEdit *name)
{
    core::RunShowingDbError(this, u"NO SE PUDO LEER EL PROVEEDOR"_s, [&] {
        db::Query q = mainDb().prepare(u"SELECT NOMBRE FROM PROVEEDORES WHERE CODIGO = :c"_s);
        q.bindCode(u":c"_s, code->text());
        q.exec();
        name->setText(q.next() ? q.text(u"NOMBRE"_s) : QString());
    });
}

// Checks come first, then the query, then the report, so each early return leaves the form enabled
// and no report created. States and types are collected in box order from the tags.
void frComprasOrdenes::Imprimir()
{
    OrderFilter f;
    f.from = mDel->date();
    f.to = mAl->date();
    f.firstSupplier = pInicial->text();
    f.lastSupplier = pFinal->text();
    for (QCheckBox *b : chkEstado)
        if (b->isChecked()) f.states << b->property("Tag").toString();
    if (f.states.isEmpty()) {
        ui::Inform(this, u"DEBE SELECCIONAR AL MENOS UN ESTADO"_s, u"REPORTES"_s);
        return;
    }
    for (QCheckBox *b : chkTipo)
        if (b->isChecked()) f.types << b->property("Tag").toString();
    if (f.types.isEmpty()) {
        ui::Inform(this, u"DEBE SELECCIONAR AL MENOS UN TIPO"_s, u"REPORTES"_s);
        return;
    }
    core::DataEnvironment &env = core::DEMain();
    if (!core::RunShowingDbError(this, u"NO SE PUDO GENERAR EL REPORTE"_s, [&] {
            // The shape must be set before the command runs, since it carries the filter of this
            // request.
            env.setShape(kCommand, PurchaseOrdersShape(f));
            env.run(kCommand);
        }))
        return;
    // Done after the command has succeeded, because it is the report's Terminate that enables the
    // form again; disabling it earlier would lock the form after a database error.
    setEnabled(false);
    auto *r = new drComprasOrdenes(this);
    r->Controls(u"lNomCom"_s).caption = core::ctx().AgencyName;
    r->Controls(u"lTitulo"_s).caption =
        u"ORDENES DE COMPRA    DEL: "_s + fmt::ShortDateText(f.from) + u" AL: "_s + fmt::ShortDateText(f.to);
    r->setOrientation(QPageLayout::Landscape);
    // Kept as a QPointer, so report() returns null once the report object has been deleted.
    report_ = r;
    r->Show();
}

}  // namespace tv::purchasing
