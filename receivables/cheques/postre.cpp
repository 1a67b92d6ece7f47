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
// clang-format off
const ReportColumn kColumns[] = {
    {"FECHA REC.", "tRecepcion", "FECHA_RECEPCION", "dd-MMM-yyyy", 0, 1100},
    {"FECHA A DEP.", "tFecha", "FECHA", "dd-MMM-yyyy", 1150, 1250},
    {"CLIENTE", "tCliente", "CLIENTE", "", 2450, 700},
    {"", "tNombre", "NOMBRE", "", 3200, 2750},
    {"BANCO", "tBanco", "BANCO", "", 6000, 2100},
    {"NUMERO", "tNumero", "NUMERO_CH", "", 8150, 1300},
    {"VALOR", "tValor", "VALOR", "#,##0.00", 9500, 1300},
};
// clang-format on
}  // namespace

// Ties the column table to the report's titles and names VALOR as the field behind fValor;
// renaming that column in the query means changing it here and in kColumns.
Layout PostDatedChequeLayout()
{
    return ChequeReportLayout({"drCXC_ChequesPostRe", "Reporte de Cheques Post Fechados", 10800, "lTituloFijo",
                               "REPORTE DE CHEQUES POST FECHADOS", kColumns, "fValor", "VALOR"});
}

drCXC_ChequesPostRe::drCXC_ChequesPostRe(QWidget *opener) : ChequeReport(PostDatedChequeLayout(), opener) {}

frmCXC_ChequesPostRe::frmCXC_ChequesPostRe() : ui::Form(u"frmCXC_ChequesPostRe"_s)
{
    setWindowTitle(u"Reporte de Cheques post fechados"_s);
    // setWindowFlags replaces the whole set, so the close button has to be asked for explicitly.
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

// Runs at each show, so the choices of the previous report are dropped and the combos are cleared
// before they are filled. If the currencies cannot be read, the error is shown and the dates and
// kinds are still set.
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
    // Imprimir reads only the first character of the chosen entry, so the wording may change but
    // the leading digits must stay.
    cTipo->addItems(
        {u"1.- A LA FECHA INDICADA"_s, u"2.- GENERAL, TODOS LOS PENDIENTES"_s, u"3.- POR FECHA DE RECEPCION"_s});
    cTipo->setCurrentIndex(0);
}

drCXC_ChequesPostRe *frmCXC_ChequesPostRe::Imprimir()
{
    // For example, "1.- A LA FECHA INDICADA" gives "1", hence option H with fechaFinal alone; the
    // initial date on the form is then ignored. Kind 2 uses neither date, and what is left, kind
    // 3, uses both.
    const QString kind = cTipo->currentText().left(1);
    const QString moneda = tMoneda->currentText();
    PostFeArgs a;
    // The query needs the bare currency code, while the titles below show the whole entry.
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
        // The dates are passed as entered; an initial date later than the final one makes the
        // BETWEEN match no rows.
        option = u"J"_s;
        a.fechaInicial = fInicial->date();
        a.fechaFinal = fFinal->date();
        title = u"POR FECHA DE RECEPCION, DEL: "_s + fmt::ShortDateText(a.fechaInicial) + u", AL: "_s
                + fmt::ShortDateText(a.fechaFinal) + u",  MONEDA: "_s + moneda;
    }
    RowSet rows;
    // On an error this returns before the window is disabled, so the user can try again. An empty
    // result is not an error and still opens the report.
    if (!core::RunShowingDbError(this, u"NO SE PUDO GENERAR EL REPORTE"_s,
                                 [&] { rows = kavGetPostFe(mainDb(), option, a); }))
        return nullptr;
    auto *r = new drCXC_ChequesPostRe(this);
    r->setRows(std::move(rows));
    r->Controls(u"lNomCorp"_s).caption = ctx().CorporateName;
    r->Controls(u"lTitulo"_s).caption = title;
    r->Controls(u"lUsuario"_s).caption = ctx().SessionUserCode;
    // Done only once the report exists, because closing its preview is what enables this window
    // again.
    setEnabled(false);
    r->Show();
    return r;
}

}  // namespace tv::cheques
