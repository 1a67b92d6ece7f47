/*
 * Lets the clerk choose a seller range, a currency and a legal-collection filter, then prints the
 * rejected cheques that match. onShow fills the lists and the defaults, the radio buttons keep
 * tipoTag_ and tipoCaption_ in step with the choice, and Imprimir packs the controls into a
 * RechazadosArgs, runs option '0' of kavGetRechazados and hands the rows to the report window. The
 * column table ties the two ends together: its field names, such as NOMCLIE and BANDEP, are column
 * names of that query, so a rename has to be made in both places.
 */
#include "receivables/cheques/rechazadosre.h"

#include "core/dberrorbox.h"
#include "core/workcontext.h"
#include "platform/db/rows.h"
#include "platform/ui/entryfields.h"
#include "platform/ui/forms.h"
#include "platform/ui/releasekeys.h"
#include "platform/ui/widgets.h"
#include "receivables/cheques/lists.h"
#include "receivables/cheques/rejected.h"
#include "receivables/documents/entrylayout.h"
#include "search/frmbusquedas.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::cheques {

using core::ctx;
using core::mainDb;
using namespace reports;
using ui::named;

namespace {
constexpr int kLine = 260;
const Font kText{u"Arial"_s, 8};

// clang-format off
const ReportColumn kColumns[] = {
    {"CLIENTE", "tCliente", "CLIENTE", "", 0, 700},
    {"", "tNomCli", "NOMCLIE", "", 750, 2600},
    {"VENDEDOR", "tVendedor", "VENDEDOR", "", 3400, 700},
    {"", "tNomVen", "NOMVEN", "", 4150, 1900},
    {"BANCO EMISOR", "tEmisor", "BANCO", "", 6100, 2000},
    {"NUMERO CH.", "tNumeroCh", "NUMERO_CH", "", 8150, 1200},
    {"FECHA CH.", "tFechaCh", "FECHA_CR", "dd-MMM-yyyy", 9400, 1100},
    {"BANCO DEPOSITO", "tDepositado", "BANDEP", "", 10550, 1900},
    {"BOLETA", "tBoleta", "BOLETA", "", 12500, 900},
    {"SALDO", "tSaldo", "SALDO", "#,##0.00", 13400, 1012},
};
// clang-format on
const char *const kTipos[3][2] = {{"Incluye clientes en Juridico", "01"},
                                  {"NO Incluye clientes en Juridico", "02"},
                                  {"Solo Clientes Juridico", "03"}};
}  // namespace

Layout RejectedChequeLayout()
{
    // The last column starts at 13400 and is 1012 wide, so it ends at 14412, the figure passed
    // here. Widening or adding a column means moving the later ones and this figure with them.
    Layout l = ChequeReportLayout({"drCXC_RechazadosRe", "Reporte de Cheques Rechazados", 14412, "Titulo",
                                   "REPORTE DE CHEQUES RECHAZADOS", kColumns, "fSaldo", "SALDO"});
    // At 1440 twips to the inch, 14412 is about 10 inches, too wide for an upright letter or A4
    // sheet.
    l.orientation = QPageLayout::Landscape;
    return l;
}

drCXC_RechazadosRe::drCXC_RechazadosRe(QWidget *opener) : ChequeReport(RejectedChequeLayout(), opener) {}

namespace {
Layout bandedLayout()
{
    Layout l;
    l.name = u"arCxC_Rechazados"_s;
    l.title = u"Reporte de Cheques Rechazados"_s;
    Section &g = l.add(pageHeader(u"GroupHeader1"_s, 600));
    g.add(label(u"lCliente"_s, {0, 0, 1200, kLine}, u"CLIENTE:"_s)).withFont(kText).bold();
    g.add(label(u"lVendedor"_s, {0, 300, 1200, kLine}, u"VENDEDOR:"_s)).withFont(kText).bold();
    l.add(detail(u"Detail"_s, kLine));
    return l;
}
}  // namespace

arCxC_Rechazados::arCxC_Rechazados() : BandedReport(bandedLayout()) {}

void arCxC_Rechazados::ReportStart() { layout().margins = Margins::all(720); }

frmCXC_RechazadosRe::frmCXC_RechazadosRe() : ui::Form(u"frmCXC_RechazadosRe"_s)
{
    setWindowTitle(u"Reporte de Cheques Rechazados"_s);
    // A positive limit gives a code box that takes that many characters; 0 gives a read-only box
    // for the name that sellerName looks up.
    const auto box = [this](const char *name, int limit) {
        auto *e = named(new QLineEdit(this), name);
        if (limit > 0) ui::LimitTyping(e, limit);
        else e->setReadOnly(true);
        return e;
    };
    tVendedorInicial = box("tVendedorInicial", 5);
    tVendedorInicialN = box("tVendedorInicialN", 0);
    tVendedorFinal = box("tVendedorFinal", 5);
    tVendedorFinalN = box("tVendedorFinalN", 0);
    tMoneda = named(new QComboBox(this), "tMoneda");
    auto *tipos = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        Tipo[i] = named(new QRadioButton(QString::fromLatin1(kTipos[i][0]), this), u"Tipo(%1)"_s.arg(i));
        // clicked fires for the clerk's clicks but not for setChecked, so onShow has to set the
        // caption and the tag itself. The index is captured by value because the loop variable is
        // gone by the time a button is pressed.
        connect(Tipo[i], &QRadioButton::clicked, this, [this, i] {
            tipoCaption_ = QString::fromLatin1(kTipos[i][0]);
            tipoTag_ = QString::fromLatin1(kTipos[i][1]);
        });
        tipos->addWidget(Tipo[i]);
    }
    auto *tiposBox = new QWidget(this);
    // Setting the layout moves the three buttons under tiposBox. Sharing that one parent is what
    // makes them exclude each other.
    tiposBox->setLayout(tipos);
    Reporte = named(new QComboBox(this), "Reporte");
    btImprimir = named(new QPushButton(u"Imprimir"_s, this), "btImprimir");
    btRegresar = named(new QPushButton(u"Salida"_s, this), "btRegresar");
    const auto pair = [this](QLineEdit *a, QLineEdit *b) {
        auto *w = new QWidget(this);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(a);
        h->addWidget(b, 1);
        return w;
    };
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(receivables::FieldGrid(this, {{"Ve. Inicial:", pair(tVendedorInicial, tVendedorInicialN)},
                                                 {"Ve. Final:", pair(tVendedorFinal, tVendedorFinalN)},
                                                 {"Moneda:", tMoneda},
                                                 {"Juridicos:", tiposBox},
                                                 {"Reporte:", Reporte}}));
    lay->addLayout(receivables::EntryButtons({btImprimir, btRegresar}));

    auto *checks = new ui::LeaveChecks(this);
    // The check returns true even when the seller isn't found, so a wrong code shows up as ERROR
    // in the name box and nothing more.
    checks->add(tVendedorInicial, [this] {
        sellerName(tVendedorInicial, tVendedorInicialN);
        return true;
    });
    checks->add(tVendedorFinal, [this] {
        sellerName(tVendedorFinal, tVendedorFinalN);
        return true;
    });
    // The search number tells which box asked: 60 for the initial seller, 61 for the final one.
    // eventFilter sends the same pair for a double click, so the two places must agree.
    ui::OnRelease(tVendedorInicial, Qt::Key_F1, [this] { search::RequestSearch(this, 60); });
    ui::OnRelease(tVendedorFinal, Qt::Key_F1, [this] { search::RequestSearch(this, 61); });
    tVendedorInicial->installEventFilter(this);
    tVendedorFinal->installEventFilter(this);
    connect(btImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    ui::CloseOnClick(btRegresar, this);
    // A report's criteria: what the clerk types replaces the code shown.
    ui::SelectTextOnFocus(this);
}

// A double click on a seller code opens the same search as F1. Returning true ends the event
// there, so the line edit doesn't also select the word under the mouse; other events go on to the
// base form.
bool frmCXC_RechazadosRe::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && (watched == tVendedorInicial || watched == tVendedorFinal)) {
        search::RequestSearch(this, watched == tVendedorInicial ? 60 : 61);
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

// found stays empty both when no row has the code and when the read fails, so either case writes
// ERROR as the name. A failed read is also reported by RunShowingDbError.
void frmCXC_RechazadosRe::sellerName(QLineEdit *code, QLineEdit *name)
{
    std::optional<QString> found;
    core::RunShowingDbError(this, u"NO SE PUDO LEER EL VENDEDOR"_s,
                            [&] { found = db::FindRowText(mainDb(), u"VENDEDORES"_s, code->text(), u"NOMBRE"_s); });
    name->setText(found ? *found : u"ERROR"_s);
}

void frmCXC_RechazadosRe::onShow()
{
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS MONEDAS Y LOS VENDEDORES"_s, [&] {
        // Cleared first, so that showing the form again doesn't list the currencies twice.
        tMoneda->clear();
        tMoneda->addItems(CurrencyEntries(mainDb(), u"-"_s));
        // The range starts as wide as the table allows, from the lowest seller to the highest. A
        // failure while reading the currencies skips this query too, and the boxes keep the text
        // they had.
        db::Query q(mainDb(), u"SELECT MIN(IDVENDEDOR) AS MINIMO, MAX(IDVENDEDOR) AS MAXIMO "
                              "FROM VoduroravOru.VENDEDORES"_s);
        q.exec();
        if (q.next()) {
            tVendedorInicial->setText(q.text(u"MINIMO"_s));
            tVendedorFinal->setText(q.text(u"MAXIMO"_s));
        }
    });
    if (tMoneda->count() > 0) tMoneda->setCurrentIndex(0);
    // Setting the text from code is not the clerk leaving the box, so the names are looked up here
    // directly.
    sellerName(tVendedorInicial, tVendedorInicialN);
    sellerName(tVendedorFinal, tVendedorFinalN);
    Tipo[0]->setChecked(true);
    tipoCaption_ = QString::fromLatin1(kTipos[0][0]);
    tipoTag_ = QString::fromLatin1(kTipos[0][1]);
    Reporte->clear();
    Reporte->addItems({u"01.- Listado General"_s, u"02.- Agrupado por Clientes"_s});
    Reporte->setCurrentIndex(0);
}

// Reads the rows before it creates the window, so a failed query returns nullptr with the form
// still enabled and no report left behind.
drCXC_RechazadosRe *frmCXC_RechazadosRe::Imprimir()
{
    // The entry's first two characters are its kind: "01.- Listado General" gives "01" and goes
    // on.
    if (Reporte->currentText().left(2) != u"01"_s) return nullptr;  // the grouped kind prints nothing
    RechazadosArgs a;
    a.moneda = CurrencyOfEntry(tMoneda->currentText());
    a.vendedorInicial = tVendedorInicial->text();
    a.vendedorFinal = tVendedorFinal->text();
    // One of '01', '02' or '03'; kavGetRechazados adds a condition for the last two.
    a.tipo = tipoTag_;
    RowSet rows;
    if (!core::RunShowingDbError(this, u"NO SE PUDO GENERAR EL REPORTE"_s,
                                 [&] { rows = kavGetRechazados(mainDb(), u"0"_s, a); }))
        return nullptr;
    auto *r = new drCXC_RechazadosRe(this);
    r->setRows(std::move(rows));
    r->setOrientation(QPageLayout::Landscape);
    r->Controls(u"lNomCorp"_s).caption = ctx().CorporateName;
    r->Controls(u"lTitulo"_s).caption = u"MONEDA: "_s + tMoneda->currentText();
    r->Controls(u"Titulo"_s).caption = u"REPORTE DE CHEQUES RECHAZADOS - "_s + tipoCaption_;
    r->Controls(u"lUsuario"_s).caption = ctx().SessionUserCode;
    // The form is disabled while the report is up. The report received this form as its opener in
    // the constructor.
    setEnabled(false);
    r->Show();
    return r;
}

}  // namespace tv::cheques
