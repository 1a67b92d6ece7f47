#include "receivables/cheques/postre.h"

#include "core/dberrorbox.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/widgets.h"
#include "receivables/cheques/lists.h"
#include "receivables/cheques/procedures.h"
#include "receivables/documents/entrylayout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::cheques {

using core::ctx;
using core::mainDb;
using namespace reports;
using ui::named;

namespace {
constexpr int kWidth = 10800;
constexpr int kLine = 260;
const Font kText{u"Arial"_s, 8};

struct Column {
    const char *heading;
    const char *control;
    const char *column;
    const char *format;
    int left, width;
    bool right;
};
// clang-format off
const Column kColumns[] = {
    {"FECHA REC.", "tRecepcion", "FECHA_RECEPCION", "dd-MMM-yyyy", 0, 1100, false},
    {"FECHA A DEP.", "tFecha", "FECHA", "dd-MMM-yyyy", 1150, 1100, false},
    {"CLIENTE", "tCliente", "CLIENTE", "", 2300, 700, false},
    {"", "tNombre", "NOMBRE", "", 3050, 2900, false},
    {"BANCO", "tBanco", "BANCO", "", 6000, 2100, false},
    {"NUMERO", "tNumero", "NUMERO_CH", "", 8150, 1300, false},
    {"VALOR", "tValor", "VALOR", "#,##0.00", 9500, 1300, true},
};
// clang-format on
}  // namespace

Layout PostDatedChequeLayout()
{
    Layout l;
    l.name = u"drCXC_ChequesPostRe"_s;
    l.title = u"Reporte de Cheques Post Fechados"_s;
    l.margins = Margins::all(720);
    Section &h = l.add(pageHeader(u"Cabecera"_s, 1500));
    h.add(label(u"lNomCorp"_s, {0, 0, kWidth, 360}, {})).size(14).bold().center();
    h.add(label(u"lTituloFijo"_s, {0, 400, kWidth, 300}, u"REPORTE DE CHEQUES POST FECHADOS"_s))
        .size(11)
        .bold()
        .center();
    h.add(label(u"lTitulo"_s, {0, 760, kWidth, kLine}, {})).withFont(kText).center();
    for (const Column &c : kColumns) {
        Control &t = h.add(label(u"h"_s + QString::fromLatin1(c.control).mid(1), {c.left, 1120, c.width, kLine},
                                 QString::fromLatin1(c.heading)));
        t.withFont(kText).bold();
        if (c.right) t.right();
    }
    h.add(line(u"lnCabecera"_s, 0, 1420, kWidth, 1420));
    Section &d = l.add(detail(u"Detalle"_s, kLine));
    for (const Column &c : kColumns) {
        Control &f = d.add(field(QString::fromLatin1(c.control), {c.left, 0, c.width, kLine},
                                 QString::fromLatin1(c.column), QString::fromLatin1(c.format)));
        f.withFont(kText);
        if (c.right) f.right();
    }
    Section &t = l.add(reportFooter(u"Totales"_s, 500));
    t.add(line(u"lnTotales"_s, 8150, 40, kWidth, 40));
    t.add(label(u"lTotal"_s, {8150, 120, 1300, kLine}, u"TOTAL:"_s)).withFont(kText).bold();
    t.add(field(u"fValor"_s, {9500, 120, 1300, kLine}, u"VALOR"_s, u"#,##0.00"_s)).withFont(kText).bold().right().sum();
    Section &pf = l.add(pageFooter(u"PiePagina"_s, 400));
    pf.add(label(u"lPagina"_s, {0, 100, 3000, kLine}, u"PAGINA %p DE %P"_s)).withFont(kText);
    pf.add(label(u"lUsuario"_s, {3100, 100, 2000, kLine}, {})).withFont(kText);
    pf.add(label(u"lFechaHora"_s, {7800, 100, 3000, kLine}, u"%d %T"_s)).withFont(kText).right();
    return l;
}

drCXC_ChequesPostRe::drCXC_ChequesPostRe(QWidget *opener) : DataReport(PostDatedChequeLayout()), opener_(opener) {}

void drCXC_ChequesPostRe::Terminate()
{
    if (opener_) opener_->setEnabled(true);
}

frmCXC_ChequesPostRe::frmCXC_ChequesPostRe() : ui::Form(u"frmCXC_ChequesPostRe"_s)
{
    setWindowTitle(u"Reporte de Cheques post fechados"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    fInicial = named(new ui::DatePicker(this), "fInicial");
    fFinal = named(new ui::DatePicker(this), "fFinal");
    tMoneda = named(new QComboBox(this), "tMoneda");
    tMoneda->setFont(QFont(u"Courier New"_s));
    cTipo = named(new QComboBox(this), "cTipo");
    btImprimir = named(new QPushButton(u"Imprimir"_s, this), "btImprimir");
    btRegresar = named(new QPushButton(u"Salida"_s, this), "btRegresar");
    QGridLayout *g = receivables::FieldGrid(this, {{"FECHA INICIAL:", fInicial},
                                                   {"FECHA FINAL:", fFinal},
                                                   {"MONEDA:", tMoneda},
                                                   {"TIPO DE REPORTE:", cTipo}});
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(g);
    lay->addLayout(receivables::EntryButtons({btImprimir, btRegresar}));
    connect(btImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    ui::CloseOnClick(btRegresar, this);
}

void frmCXC_ChequesPostRe::onShow()
{
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS MONEDAS"_s, [&] {
        tMoneda->clear();
        tMoneda->addItems(CurrencyEntries(mainDb(), u"-"_s));
    });
    if (tMoneda->count() > 0) tMoneda->setCurrentIndex(0);
    fInicial->setDate(Clock::today());
    fFinal->setDate(Clock::today());
    cTipo->clear();
    cTipo->addItems(
        {u"1.- A LA FECHA INDICADA"_s, u"2.- GENERAL, TODOS LOS PENDIENTES"_s, u"3.- POR FECHA DE RECEPCION"_s});
    cTipo->setCurrentIndex(0);
}

drCXC_ChequesPostRe *frmCXC_ChequesPostRe::Imprimir()
{
    const QString kind = cTipo->currentText().left(1);
    const QString moneda = tMoneda->currentText();
    PostFeArgs a;
    a.moneda = CurrencyOfEntry(moneda);
    QString option, title;
    if (kind == u"1"_s) {
        option = u"H"_s;
        a.fechaFinal = fFinal->date();
        title = u"PARA DEPOSITAR EL DIA: "_s + fmt::ShortDateText(a.fechaFinal) + u",  MONEDA: "_s + moneda;
    } else if (kind == u"2"_s) {
        option = u"I"_s;
        title = u"VIGENTES, MONEDA: "_s + moneda;
    } else {
        option = u"J"_s;
        a.fechaInicial = fInicial->date();
        a.fechaFinal = fFinal->date();
        title = u"POR FECHA DE RECEPCION, DEL: "_s + fmt::ShortDateText(a.fechaInicial) + u", AL: "_s
                + fmt::ShortDateText(a.fechaFinal) + u",  MONEDA: "_s + moneda;
    }
    RowSet rows;
    if (!core::RunShowingDbError(this, u"NO SE PUDO GENERAR EL REPORTE"_s,
                                 [&] { rows = kavGetPostFe(mainDb(), option, a); }))
        return nullptr;
    auto *r = new drCXC_ChequesPostRe(this);
    r->setRows(std::move(rows));
    r->Controls(u"lNomCorp"_s).caption = ctx().CorporateName;
    r->Controls(u"lTitulo"_s).caption = title;
    r->Controls(u"lUsuario"_s).caption = ctx().SessionUserCode;
    setEnabled(false);
    r->Show();
    return r;
}

}  // namespace tv::cheques
