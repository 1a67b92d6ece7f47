/*
 * Takes a range of seller codes and prints the clients of those sellers under one heading per
 * seller. The window starts with the range that CodeRange reads from VENDEDORES, shows the name
 * behind each code as it is edited, and on printing gives the report a source that runs the query
 * for the codes typed. The layout is built by one function that serves both the report and the
 * layout registry. The query's column names and its order by seller are what the layout's fields
 * and grouping rely on.
 */
#include "reports/inventory/clientsbyseller.h"
#include "platform/db/dialect.h"

#include "core/dberrorbox.h"
#include "core/reportwindow.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/reports/layoutregistry.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

using namespace reports;
using core::ctx;
using core::mainDb;
using ui::named;

// The inner join leaves out clients whose seller code is not in VENDEDORES. BETWEEN compares text,
// so a range from "1" to "2" also takes "15", and a range typed the wrong way round gives no rows.
RowSet ClientsBySeller(const db::Database &db, const QString &from, const QString &to)
{
    db::Query q(db, u"SELECT C.VENDEDOR, V.NOMBRE AS VNOMBRE, C.CODIGO, C.NOMBRE, C.DIAS, C.LIMITE "
                    "FROM CLIENTES C, VENDEDORES V WHERE C.VENDEDOR = V.CODIGO AND C.VENDEDOR BETWEEN :ini AND :fin "
                    "ORDER BY C.VENDEDOR, "_s
                        + db::spanish(u"C.NOMBRE"_s) + u", C.CODIGO"_s);
    q.bind(u":ini"_s, from).bind(u":fin"_s, to).exec();
    RowSet rows({u"VENDEDOR"_s, u"VNOMBRE"_s, u"CODIGO"_s, u"NOMBRE"_s, u"DIAS"_s, u"LIMITE"_s, u"REPORTDATE"_s});
    // Read once before the loop, so that the whole report carries a single time.
    const QDateTime now = Clock::now();
    while (q.next()) rows.addRow({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), now});
    return rows;
}

namespace {
// Builds the sections from top to bottom. Widths are laid out for 10800 units: the last column
// starts at 8800 and is 2000 wide, ending where the lines end.
Layout sellerLayout()
{
    const Font small{u"Arial"_s, 8};
    Layout l;
    l.name = u"arCliexVen"_s;
    l.title = u"Reporte de Clientes x Vendedor"_s;
    core::AddReportHeaderBlock(l, 10800, u"lReporte"_s, {u"lRangos"_s}, false);
    l.add(pageHeader(u"PageHeader"_s, 0));
    // The group breaks when VENDEDOR changes, which gives one heading per seller only because the
    // query sorts by it first. The column captions sit in this section too, so they are repeated
    // for each seller.
    Section &g = l.add(groupHeader(u"ghVendedores"_s, 640, {u"VENDEDOR"_s}));
    g.add(field(u"fVendedor"_s, {0, 40, 1000, 240}, u"VENDEDOR"_s)).size(9).bold();
    g.add(field(u"fVNombre"_s, {1100, 40, 6000, 240}, u"VNOMBRE"_s)).size(9).bold();
    g.add(line(u"lnVendedor"_s, 0, 310, 10800, 310));
    const std::pair<const char16_t *, Rect> captions[] = {{u"CODIGO", {0, 350, 1400, 240}},
                                                          {u"NOMBRE", {1500, 350, 5600, 240}},
                                                          {u"DIAS", {7200, 350, 1500, 240}},
                                                          {u"LIMITE", {8800, 350, 2000, 240}}};
    int n = 0;
    for (const auto &[caption, rect] : captions) {
        Control &c = g.add(label(u"lCol"_s + QString::number(++n), rect, QString::fromUtf16(caption)));
        c.withFont(small).bold();
        // The third and fourth captions, DIAS and LIMITE, are set to the right like the number
        // fields f3 and f4 under them.
        if (n >= 3) c.right();
    }
    g.add(line(u"lnColumnas"_s, 0, 620, 10800, 620));
    // The group header is complete before this section is added, since adding a section can move
    // the earlier ones and leave the reference g dangling.
    Section &d = l.add(detail(u"Detail"_s, 260));
    d.add(field(u"f1"_s, {0, 10, 1400, 240}, u"CODIGO"_s)).withFont(small);
    d.add(field(u"f2"_s, {1500, 10, 5600, 240}, u"NOMBRE"_s)).withFont(small);
    d.add(field(u"f3"_s, {7200, 10, 1500, 240}, u"DIAS"_s)).withFont(small).right();
    d.add(field(u"f4"_s, {8800, 10, 2000, 240}, u"LIMITE"_s, u"#,##0.00"_s)).withFont(small).right();
    l.add(groupFooter(u"gfVendedores"_s, 0, u"ghVendedores"_s));
    core::AddPageFooterBlock(l, 10800);
    l.add(reportFooter(u"ReportFooter"_s, 0));
    return l;
}

// The banded fields are found by name, so this list has to match the fields of the Detail section;
// a column added there needs its name here as well.
core::BandedSetup sellerSetup()
{
    core::BandedSetup s;
    s.banding = core::Banding::FieldColours;
    s.grey = core::kGreyE0;
    s.bandFields = {u"f1"_s, u"f2"_s, u"f3"_s, u"f4"_s};
    return s;
}
}  // namespace

arCliexVen::arCliexVen(QWidget *window) : BandedFrame(sellerLayout(), sellerSetup(), window) {}

// Hands over the building function, so the registry gets the same layout the report is constructed
// with.
void RegisterSellerLayouts() { reports::RegisterLayouts({sellerLayout}); }

frmCliexVen::frmCliexVen() : ui::Form(u"frmCliexVen"_s)
{
    // Closing the window destroys it, so it must be created with new, and a pointer kept to it is
    // invalid afterwards.
    setAttribute(Qt::WA_DeleteOnClose, true);
    setWindowTitle(u"Reporte de Clientes x Vendedor"_s);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    vInicial = named(new QLineEdit(this), "vInicial");
    iNombre = named(new QLineEdit(this), "iNombre");
    vFinal = named(new QLineEdit(this), "vFinal");
    fNombre = named(new QLineEdit(this), "fNombre");
    vInicial->setMaxLength(5);
    vFinal->setMaxLength(5);
    // The sellers' names only show what the codes name: the clerk passes them by.
    for (QLineEdit *name : {iNombre, fNombre}) {
        name->setReadOnly(true);
        name->setFocusPolicy(Qt::NoFocus);
    }
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"Vendedor Inicial:"_s, this), 0, 0);
    grid->addWidget(vInicial, 0, 1);
    grid->addWidget(iNombre, 0, 2);
    grid->addWidget(new QLabel(u"Vendedor Final:"_s, this), 1, 0);
    grid->addWidget(vFinal, 1, 1);
    grid->addWidget(fNombre, 1, 2);
    grid->addLayout(core::PrintButtons(this, btImprimir, btRegresar), 2, 0, 1, 3);
    resize(560, 130);

    core::SearchFromBox(this, vInicial, 74);
    core::SearchFromBox(this, vFinal, 75);
    connect(vInicial, &QLineEdit::editingFinished, this, [this] { lookUp(vInicial, iNombre); });
    connect(vFinal, &QLineEdit::editingFinished, this, [this] { lookUp(vFinal, fNombre); });
    connect(btImprimir, &QPushButton::clicked, this, &frmCliexVen::Imprimir);

    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS VENDEDORES"_s, [this] {
        const auto [first, last] = core::CodeRange(mainDb(), u"VENDEDORES"_s);
        vInicial->setText(first);
        vFinal->setText(last);
    });
    // setText does not emit editingFinished, so the names of the starting codes have to be looked
    // up by hand.
    lookUp(vInicial, iNombre);
    lookUp(vFinal, fNombre);
}

// The name is cleared before the query, so neither a failed read nor an unknown code leaves the
// previous seller's name beside the new code.
void frmCliexVen::lookUp(QLineEdit *code, QLineEdit *name)
{
    // A code of no seller is accepted: only its name box is cleared.
    name->clear();
    core::RunShowingDbError(this, u"NO SE PUDO LEER EL VENDEDOR"_s, [&] {
        db::Query q(mainDb(), u"SELECT NOMBRE FROM VENDEDORES WHERE CODIGO = :c"_s);
        q.bind(u":c"_s, code->text()).exec();
        if (q.next()) name->setText(q.value(0).toString());
    });
}

void frmCliexVen::Imprimir()
{
    // report_ is a QPointer and turns null when the report is destroyed: an existing report is
    // reused, otherwise a new one is made.
    if (!report_) report_ = new arCliexVen(this);
    arCliexVen *r = report_;
    const db::Database db = mainDb();
    // The codes and the database handle are captured by value, so the source keeps the range typed
    // at this click even if the boxes change later. Source and captions are set before Start,
    // which runs the report.
    r->dcRepo.setSource([db, from = vInicial->text(), to = vFinal->text()] { return ClientsBySeller(db, from, to); });
    r->Controls(u"NomCorp"_s).caption = ctx().AgencyName;
    r->Controls(u"lReporte"_s).caption = u"REPORTE DE CLIENTES POR VENDEDOR"_s;
    r->Controls(u"lRangos"_s).visible = false;
    r->Controls(u"lUsuario"_s).caption = ctx().SessionUserCode;
    r->Start(u"NO SE PUDO GENERAR EL REPORTE"_s);
}

}  // namespace tv::inventory_reports
