/*
 * Drives the two windows that print the deposit reports. Showing a window refills its currency
 * list and sets its dates to today. Its print button turns the fields into a DepositosCall, gives
 * the layout a source that passes this call to kavGetDepositos, sets the captions, then runs and
 * shows the layout. In the slip window the first letter of the chosen kind selects a kKinds entry,
 * which decides the option sent, the layout and the subtitle. Layout objects sit in QPointers and
 * are reused while they live; the call is remembered only after a run that succeeded.
 */
#include "receivables/deposits/depositreports_window.h"

#include "core/dberrorbox.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/widgets.h"
#include "receivables/deposits/grid.h"
#include "receivables/deposits/slips.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <initializer_list>
#include <utility>

using namespace Qt::StringLiterals;

namespace tv::deposits {

using core::ctx;
using core::mainDb;
using ui::named;

namespace {
// Names the slip layout to use. Several kinds share a face, so the face alone does not tell which
// slips were asked for.
enum class Face { Res, Det, Cor };

/// The report kinds of "Reporte de Depositos", in list order.
struct Kind {
    const char16_t *text;  // its first character selects it
    // The parametro for kavGetDepositos. It need not equal the listed letter: "D" sends 'B' and
    // "P" sends 'X'.
    char option;
    bool currency;  // the currency is sent
    Face layout;
    // Null leaves the LTIPOREP caption of the layout untouched.
    const char16_t *subtitle;
};
// Kinds on the same face share one kept layout object, so each of them carries a subtitle to
// replace the one left by the run before. The first letters must stay distinct: Imprimir compares
// nothing else, and the later of two equal ones would win.
constexpr Kind kKinds[] = {
    {u"R - Resumido", 'A', true, Face::Res, u"DEPOSITOS CON IMPRESION DEFINITIVA"},
    {u"D - Detallado", 'B', true, Face::Det, u"DEPOSITOS CON IMPRESION DEFINITIVA"},
    {u"C - Correlativo", 'C', false, Face::Cor, nullptr},
    {u"P - Pendientes", 'X', true, Face::Det, u"DEPOSITOS PENDIENTES DE IMPRESION O PRE IMPRESION"},
    {u"S - Sin Documentos", 'Y', true, Face::Res, u"DEPOSITOS SIN DOCUMENTOS APLICADOS"},
};

/// The face both windows share: the captions on a light yellow column on the
/// left, their fields beside them, and the two buttons on a grey panel below.
void BuildFace(ui::Form *w, std::initializer_list<std::pair<const char *, QWidget *>> fields, QPushButton *imprimir,
               QPushButton *regresar, QSize size)
{
    w->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(0);
    int row = 0;
    for (const auto &[caption, field] : fields) {
        auto *l = new QLabel(QString::fromLatin1(caption), w);
        FillBackground(l, QColor(255, 255, 192));
        l->setContentsMargins(8, 0, 8, 0);
        l->setMinimumHeight(field->sizeHint().height() + 6);
        grid->addWidget(l, row, 0);
        grid->addWidget(field, row++, 1);
        field->setMinimumWidth(170);
    }
    auto *lay = new QVBoxLayout(w);
    lay->addLayout(grid);
    lay->addWidget(ButtonPanel(w, {imprimir, regresar}));
    // The size passed in is a minimum. With a hint of 300 by 260 and a size of 368 by 240, the
    // window is fixed at 368 by 260, so larger fonts do not cut off the fields.
    w->setFixedSize(w->sizeHint().expandedTo(size));
}

void FillCurrencies(ui::Form *w, QComboBox *tMoneda)
{
    tMoneda->clear();
    // The entries are read before addItems runs, so a database error leaves the list empty and the
    // check below skips the selection.
    core::RunShowingDbError(w, u"NO SE PUDIERON LEER LAS MONEDAS"_s,
                            [tMoneda] { tMoneda->addItems(CurrencyEntries(mainDb())); });
    if (tMoneda->count() > 0) tMoneda->setCurrentIndex(0);
}

QComboBox *CodeList(QWidget *parent, const char *name)
{
    auto *c = named(new QComboBox(parent), name);
    // A fixed-pitch font keeps the entries aligned where a code is padded with blanks.
    c->setFont(QFont(u"Courier New"_s, 8));
    return c;
}

/// Runs `r` (its errors shown in `w`); false, with the layout unloaded, when it failed.
bool RunLayout(ui::Form *w, reports::BandedReport *r)
{
    // The error has already been shown when this gives false, so the callers simply return.
    if (core::RunShowingDbError(w, u"NO SE PUDO GENERAR EL REPORTE"_s, [r] { r->Run(); })) return true;
    r->Unload();
    return false;
}

template <class R>
R *Instance(QPointer<R> &kept, QWidget *opener)
{
    // The QPointer becomes null by itself when the layout is destroyed, so the next run makes a
    // new object instead of using a dangling pointer.
    if (!kept) kept = new R(opener);
    return kept;
}
}  // namespace

frmCXC_DepositosRe::frmCXC_DepositosRe() : ui::Form(u"frmCXC_DepositosRe"_s)
{
    setWindowTitle(u"Reporte de Depositos"_s);
    mDel = named(new ui::DatePicker(this), "mDel");
    mAl = named(new ui::DatePicker(this), "mAl");
    tMoneda = CodeList(this, "tMoneda");
    tTipo = CodeList(this, "tTipo");
    btImprimir = named(new QPushButton(u"Imprimir"_s, this), "btImprimir");
    btRegresar = named(new QPushButton(u"Salida"_s, this), "btRegresar");
    // 5520 by 3600 twips.
    BuildFace(this, {{"FECHA INICIAL :", mDel}, {"FECHA FINAL :", mAl}, {"MONEDA:", tMoneda}, {"TIPO:", tTipo}},
              btImprimir, btRegresar, QSize(368, 240));
    connect(btImprimir, &QPushButton::clicked, this, &frmCXC_DepositosRe::Imprimir);
    ui::CloseOnClick(btRegresar, this);
}

void frmCXC_DepositosRe::onShow()
{
    FillCurrencies(this, tMoneda);
    mDel->setDate(Clock::today());
    mAl->setDate(Clock::today());
    // Cleared first, so that showing the window again does not list the kinds twice.
    tTipo->clear();
    for (const Kind &k : kKinds) tTipo->addItem(QString::fromUtf16(k.text));
    tTipo->setCurrentIndex(0);
}

void frmCXC_DepositosRe::Imprimir()
{
    const QString chosen = tTipo->currentText().left(1);
    const Kind *kind = nullptr;
    // An empty selection matches nothing and ends the method at the check below. Example: "P -
    // Pendientes" gives "P", which picks option 'X' on the detailed face.
    for (const Kind &k : kKinds)
        if (!chosen.isEmpty() && chosen[0] == QChar(k.text[0])) kind = &k;
    if (!kind) return;

    DepositosCall c;
    c.parametro = kind->option;
    c.fechaInicial = mDel->date();
    c.fechaFinal = mAl->date();
    // The code as listed, blanks up to five characters included.
    if (kind->currency) c.moneda = tMoneda->currentText().left(5);

    DepositSlipReport *r = nullptr;
    // The cases cover each value of Face, so r is set after the switch.
    switch (kind->layout) {
    case Face::Res: r = Instance(res_, this); break;
    case Face::Det: r = Instance(det_, this); break;
    case Face::Cor: r = Instance(cor_, this); break;
    }
    const db::Database db = mainDb();
    // The database and the call are captured by value because the layout keeps the source after
    // this method's locals are gone. Source and captions have to be in place before RunLayout.
    r->dcRepo.setSource([db, c] { return kavGetDepositos(db, c); });
    r->Controls(u"NomCorp"_s).caption = ctx().CorporateName;
    // The currency is named for every kind, also for the one that sends none.
    r->Controls(u"lRangos"_s).caption = u"DEL: "_s + fmt::ShortDateText(c.fechaInicial) + u"   AL: "_s
                                        + fmt::ShortDateText(c.fechaFinal) + u"   MONEDA: "_s + tMoneda->currentText();
    r->Controls(u"lUsuario"_s).caption = ctx().SessionUserCode;
    if (kind->subtitle) r->Controls(u"LTIPOREP"_s).caption = QString::fromUtf16(kind->subtitle);
    // A failed run leaves here before the window is disabled, so the user can correct the fields
    // and try again; report_ and call_ are not assigned either.
    if (!RunLayout(this, r)) return;
    setEnabled(false);  // until the layout's end
    report_ = r;
    call_ = c;
    r->Show();
}

frmCXC_PendienteDeposito::frmCXC_PendienteDeposito() : ui::Form(u"frmCXC_PendienteDeposito"_s)
{
    setWindowTitle(u"Documentos Pendientes de Depositar"_s);
    fInicial = named(new ui::DatePicker(this), "fInicial");
    fFinal = named(new ui::DatePicker(this), "fFinal");
    tMoneda = CodeList(this, "tMoneda");
    btImprimir = named(new QPushButton(u"Imprimir"_s, this), "btImprimir");
    btRegresar = named(new QPushButton(u"Salida"_s, this), "btRegresar");
    // 4860 by 3120 twips.
    BuildFace(this, {{"FECHA INICIAL:", fInicial}, {"FECHA FINAL:", fFinal}, {"MONEDA:", tMoneda}}, btImprimir,
              btRegresar, QSize(324, 208));
    connect(btImprimir, &QPushButton::clicked, this, &frmCXC_PendienteDeposito::Imprimir);
    ui::CloseOnClick(btRegresar, this);
}

void frmCXC_PendienteDeposito::onShow()
{
    FillCurrencies(this, tMoneda);
    fInicial->setDate(Clock::today());
    fFinal->setDate(Clock::today());
}

void frmCXC_PendienteDeposito::Imprimir()
{
    DepositosCall c;
    // Selects the branch of kavGetDepositos that lists payments not yet on a slip, instead of the
    // slips themselves.
    c.parametro = '2';
    c.fechaInicial = fInicial->date();
    c.fechaFinal = fFinal->date();
    c.moneda = tMoneda->currentText().left(5);

    // Reuses the layout while it lives. It takes no opener, unlike the slip layouts, because this
    // window is not disabled and needs no enabling at the end.
    arCXC_PendienteDeposito *r = report_ ? report_.data() : (report_ = new arCXC_PendienteDeposito).data();
    r->Controls(u"NomCorp"_s).caption = ctx().AgencyName;
    r->Controls(u"lReporte"_s).caption = u"REPORTE DE TRANSACCIONES PENDIENTES DE DEPOSITAR"_s;
    r->Controls(u"lInicial"_s).caption = u"MONEDA: "_s + tMoneda->currentText();
    r->Controls(u"lFinal"_s).caption = u"FECHA INICIAL: "_s + fmt::ShortDateText(c.fechaInicial) + u"  FECHA FINAL: "_s
                                       + fmt::ShortDateText(c.fechaFinal);
    const db::Database db = mainDb();
    r->dcRepo.setSource([db, c] { return kavGetDepositos(db, c); });
    r->Controls(u"lUsuario"_s).caption = ctx().SessionUserCode;
    // On failure call_ still describes the last run that succeeded.
    if (!RunLayout(this, r)) return;
    call_ = c;
    r->Show();
}

}  // namespace tv::deposits
