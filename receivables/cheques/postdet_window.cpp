/*
 * Shows one post-dated cheque with its provisions, the amounts of it set against documents, and in
 * a second window takes a new provision. The cheque window keeps its number in a label, and
 * reading, removing and saving provisions all start from that label. Its data is read once per
 * visit, on NewRecordFlag, while provisions and balance are reread at every activation, so that
 * closing the entry window refreshes them. ChequeEditableFlag, shared through ctx(), allows
 * changes only while the cheque is pending and is dropped when a save or removal finds that it no
 * longer is.
 */
#include "receivables/cheques/postdet_window.h"

#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/ui/entryfields.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "receivables/cheques/lists.h"
#include "receivables/cheques/procedures.h"
#include "receivables/documents/entrylayout.h"
#include "search/frmbusquedas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::cheques {

using core::ctx;
using core::mainDb;
using ui::named;

namespace {
constexpr int kDocumentSearch = 14;

}  // namespace

// ------------------------------------------------------------------ the cheque

frmCXC_ChequesPostDet::frmCXC_ChequesPostDet() : ui::Form(u"frmCXC_ChequesPostDet"_s)
{
    setWindowTitle(u"Ingreso de Cheques Post Fechados"_s);
    tNumero = ValueLabel(this, "tNumero");
    tCodigo = ValueLabel(this, "tCodigo");
    tCliente = ValueLabel(this, "tCliente");
    tBanco = ValueLabel(this, "tBanco");
    tMoneda = ValueLabel(this, "tMoneda");
    tNumeroChe = ValueLabel(this, "tNumeroChe");
    tFecha = ValueLabel(this, "tFecha");
    tValor = ValueLabel(this, "tValor");
    tSaldo = ValueLabel(this, "tSaldo");
    for (QLabel *l : {tValor, tSaldo}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *client = new QHBoxLayout;
    client->addWidget(tCodigo);
    client->addWidget(tCliente, 1);
    auto *clientRow = new QWidget(this);
    clientRow->setLayout(client);
    client->setContentsMargins(0, 0, 0, 0);
    dgData = named(new QTableWidget(0, 9, this), "dgData");
    dgData->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgData->setSelectionMode(QAbstractItemView::SingleSelection);
    dgData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgData->verticalHeader()->hide();

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(receivables::FieldGrid(this, {{"NUMERO CORRELATIVO:", tNumero},
                                                 {"CLIENTE:", clientRow},
                                                 {"BANCO:", tBanco},
                                                 {"MONEDA:", tMoneda},
                                                 {"NUMERO DE CHEQUE:", tNumeroChe},
                                                 {"FECHA A DEPOSITAR:", tFecha},
                                                 {"MONTO:", tValor},
                                                 {"SALDO:", tSaldo}}));
    lay->addWidget(new QLabel(u"[Ins]  - Agregar          [Del] o [Supr] - Eliminar"_s, this));
    lay->addWidget(dgData, 1);
    resize(760, 480);

    // Both keys are bound to the grid and need it to have the focus, which is why onShow puts it
    // there.
    ui::OnKey(dgData, Qt::Key_Insert, [this] { AddProvision(); });
    ui::OnKey(dgData, Qt::Key_Delete, [this] { RemoveProvision(); });
    connect(this, &ui::Form::activated, this, &frmCXC_ChequesPostDet::Activate);
}

void frmCXC_ChequesPostDet::onShow()
{
    Activate();
    dgData->setFocus();
}

// The list hid itself when it opened this window, so closing has to bring it back.
bool frmCXC_ChequesPostDet::onClose()
{
    if (ui::Form *list = core::RegisteredWindow(u"frmCXC_ChequesPostCon"_s)) list->show();
    return true;
}

// Must be called before the window is shown: Activate reads the number from this label and looks
// up whatever cheque it names.
void frmCXC_ChequesPostDet::setCheque(const QString &numero) { tNumero->setText(numero); }

// Reads the cheque itself only when NewRecordFlag is set, then always reloads the provisions. The
// flag is cleared after a successful read, so after a database error the next activation tries
// again.
void frmCXC_ChequesPostDet::Activate()
{
    if (ctx().NewRecordFlag) {
        PostFeArgs a;
        a.numero = tNumero->text().toLongLong();
        reports::RowSet cheque;
        if (!core::RunShowingDbError(this, u"NO SE PUDO LEER EL CHEQUE"_s,
                                     [&] { cheque = kavGetPostFe(mainDb(), u"A"_s, a); }))
            return;
        const auto v = [&](const char *column) { return cheque.value(0, QString::fromLatin1(column)); };
        if (!cheque.isEmpty()) {
            tCodigo->setText(v("CLIENTE").toString());
            tCliente->setText(v("NOMBRE").toString());
            tBanco->setText(v("BANCO").toString());
            tMoneda->setText(v("MONEDA").toString());
            tFecha->setText(core::FormatDate(DateOf(v("FECHA")), u"dd-MMM-yyyy"_s));
            tValor->setText(core::FormatAmount(Money::fromVariant(v("VALOR"))));
            tNumeroChe->setText(v("NUMERO_CH").toString());
        }
        // Taken from the row just read, because the cheque may have been applied since the list
        // was drawn.
        ctx().ChequeEditableFlag = v("ESTADO").toString().trimmed() == u"P"_s;
        ctx().NewRecordFlag = false;
    }
    LoadChequeProvisions();
}

// Reloads the provisions and derives the balance from them. It relies on tValor being filled
// already, so Activate calls it last. When the read fails, grid, rows_ and balance all keep their
// former, matching contents.
void frmCXC_ChequesPostDet::LoadChequeProvisions()
{
    PostFeArgs a;
    a.numero = tNumero->text().toLongLong();
    if (!core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS PROVISIONES"_s,
                                 [&] { rows_ = kavGetPostFe(mainDb(), u"D"_s, a); }))
        return;
    // ABONO is taken from the first row alone and not added up, so it has to carry the whole
    // amount provisioned. A cheque of 1,000.00 with an ABONO of 300.00 shows 700.00; without
    // provisions the balance is the full value.
    if (!rows_.isEmpty())
        tSaldo->setText(
            core::FormatAmount(core::ParseAmount(tValor->text()) - Money::fromVariant(rows_.value(0, u"ABONO"_s))));
    else tSaldo->setText(tValor->text());
    using C = GridColumn;
    FillGrid(dgData, rows_,
             {{"Tran.", 800},
              {"Descripcion", 2500},
              {"Numero", 1000},
              {"Moneda", 800},
              {"Valor", 1000, C::Amount, Qt::AlignRight},
              {"Tasa", 1000, C::Rate, Qt::AlignRight},
              {"Total", 1000, C::Amount, Qt::AlignRight},
              {"", 0},
              {"", 0}});
}

void frmCXC_ChequesPostDet::AddProvision()
{
    // On a cheque that is no longer pending the key does nothing, without a message.
    if (!ctx().ChequeEditableFlag) return;
    search::RequestSearch(this, kDocumentSearch);  // disables this window until the dialog closes
}

void frmCXC_ChequesPostDet::RemoveProvision()
{
    if (!ctx().ChequeEditableFlag || rows_.isEmpty()) return;
    // With no row selected the index -1 becomes 0, so the first provision is the one removed; an
    // index past the end becomes the last row. The bounds are valid only because an empty list has
    // returned above.
    const int r = qBound(0, dgData->currentRow(), rows_.rowCount() - 1);
    bool removed = false;
    if (!core::RunShowingDbError(this, u"NO SE PUDO ELIMINAR LA PROVISION"_s, [&] {
            // The namespace is needed here: inside the class the plain name finds the member
            // function, which hides the free one.
            removed = cheques::RemoveProvision(mainDb(), tNumero->text().toLongLong(),
                                               rows_.value(r, u"IDTABLA"_s).toLongLong());
        }))
        return;
    // A cheque applied meanwhile keeps its provisions: shown read-only from now on.
    if (!removed) ctx().ChequeEditableFlag = false;
    // Runs after a refusal too, so the grid and balance show what is stored now.
    LoadChequeProvisions();
}

// ------------------------------------------------------------------ one provision

frmCXC_ChequesPostEx::frmCXC_ChequesPostEx() : ui::Form(u"frmCXC_ChequesPostEx"_s)
{
    setWindowTitle(u"Ingreso de Provisiones, Cheques post Fechados"_s);
    tTransaccion = ValueLabel(this, "tTransaccion");
    tNomTran = ValueLabel(this, "tNomTran");
    tNumero = ValueLabel(this, "tNumero");
    tMoneda = ValueLabel(this, "tMoneda");
    tFecha = ValueLabel(this, "tFecha");
    tValor = ValueLabel(this, "tValor");
    tAbono = ValueLabel(this, "tAbono");
    tSaldo = ValueLabel(this, "tSaldo");
    tProvision = ValueLabel(this, "tProvision");
    tMonedaChe = ValueLabel(this, "tMonedaChe");
    tValorChe = ValueLabel(this, "tValorChe");
    tSaldoChe = ValueLabel(this, "tSaldoChe");
    for (QLabel *l : {tValor, tAbono, tSaldo, tProvision, tValorChe, tSaldoChe})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tT1 = named(new QLabel(this), "tT1");
    tT2 = named(new QLabel(this), "tT2");
    cProvision = named(new QLineEdit(this), "cProvision");
    cTasa = named(new QLineEdit(this), "cTasa");
    cTotal = named(new QLineEdit(this), "cTotal");
    cTotal->setReadOnly(true);  // written by the program only
    for (QLineEdit *e : {cProvision, cTasa, cTotal}) e->setAlignment(Qt::AlignRight);
    for (QLineEdit *e : {cProvision, cTasa}) {
        core::InstallAmountKeys(e);
        ui::SelectAllOnFocus(e);
    }
    btActualizar = named(new QPushButton(u"Grabar"_s, this), "btActualizar");
    btRegresar = named(new QPushButton(u"Salida"_s, this), "btRegresar");

    auto *tran = new QHBoxLayout;
    tran->setContentsMargins(0, 0, 0, 0);
    tran->addWidget(tTransaccion);
    tran->addWidget(tNomTran, 1);
    auto *tranRow = new QWidget(this);
    tranRow->setLayout(tran);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(receivables::FieldGrid(this, {{"Transaccion:", tranRow},
                                                 {"Numero:", tNumero},
                                                 {"Moneda:", tMoneda},
                                                 {"Fecha a Depositar:", tFecha},
                                                 {"Valor:", tValor},
                                                 {"Abonos:", tAbono},
                                                 {"Saldo:", tSaldo},
                                                 {"Provision:", tProvision}}));
    lay->addLayout(receivables::FieldGrid(this, {{"Moneda Cheque:", tMonedaChe},
                                                 {"Valor Cheque:", tValorChe},
                                                 {"Saldo Cheque:", tSaldoChe}}));
    auto *entry = new QGridLayout;
    entry->addWidget(tT1, 0, 0);
    entry->addWidget(cProvision, 0, 1);
    entry->addWidget(new QLabel(u"Tasa:"_s, this), 1, 0);
    entry->addWidget(cTasa, 1, 1);
    entry->addWidget(tT2, 2, 0);
    entry->addWidget(cTotal, 2, 1);
    lay->addLayout(entry);
    lay->addLayout(receivables::EntryButtons({btActualizar, btRegresar}));
    resize(520, 520);

    auto *checks = new ui::LeaveChecks(this);
    // On leaving the field the amount is rewritten with two decimals, 1234.5 as 1,234.50, and
    // below the rate with five, 7.7 as 7.70000. Neither check ever holds the focus back; limits
    // are tested in Grabar.
    checks->add(cProvision, [this] {
        cProvision->setText(core::FormatAmount(core::ParseAmount(cProvision->text()), u"##,##0.00"_s));
        return true;
    });
    checks->add(cTasa, [this] {
        cTasa->setText(core::FormatAmount(core::ParseAmount(cTasa->text()), u"##,##0.00000"_s));
        return true;
    });
    connect(btActualizar, &QPushButton::clicked, this, &frmCXC_ChequesPostEx::Grabar);
    ui::CloseOnClick(btRegresar, this);
}

// Clears only what the operator types. The document's labels must be filled before the window is
// shown, since tMoneda decides here how the rate will be used.
void frmCXC_ChequesPostEx::onShow()
{
    // A fresh provision every time: nothing typed before remains.
    rateKind_.clear();
    for (QLineEdit *e : {cProvision, cTasa, cTotal}) e->clear();
    cTasa->setEnabled(true);
    if (auto *det = core::Window<frmCXC_ChequesPostDet>(u"frmCXC_ChequesPostDet"_s)) {
        // Copied at each show from the cheque window, whose balance label already takes the
        // earlier provisions into account.
        tMonedaChe->setText(det->tMoneda->text());
        tValorChe->setText(det->tValor->text());
        tSaldoChe->setText(det->tSaldo->text());
    }
    const QString document = tMoneda->text().trimmed();
    const QString cheque = tMonedaChe->text().trimmed();
    tT1->setText(u"Provision en "_s + document + u".:"_s);
    tT2->setText(u"Total en "_s + cheque + u".:"_s);
    // Within one currency the rate is fixed at 1 and locked. rateKind_ stays empty, which sends
    // Grabar down the dividing branch, where dividing by 1 changes nothing.
    if (document == cheque) {
        cTasa->setText(u"1.00000"_s);
        cTasa->setEnabled(false);
    } else {
        // The cost currency decides the direction: a cheque in that currency multiplies by the
        // rate, a cheque in any other divides by it.
        rateKind_ = cheque == ctx().CostCurrency.trimmed() ? u"COMPRA"_s : u"VENTA"_s;
    }
    cProvision->setFocus();
}

bool frmCXC_ChequesPostEx::onClose()
{
    if (ui::Form *det = core::RegisteredWindow(u"frmCXC_ChequesPostDet"_s)) {
        // Shown again, it reads its provisions and balance anew.
        det->show();
        // If the cheque window was visible all along, show() does nothing, and it is the
        // activation that makes it reread.
        det->activateWindow();
    }
    return true;
}

// Validates the typed values, converts the provision into the cheque's currency and checks it
// against both balances before saving. Refusals and database errors leave the window open for
// another try, except when the cheque turns out not to be pending any more.
void frmCXC_ChequesPostEx::Grabar()
{
    const Money provision = core::ParseAmount(cProvision->text());
    if (provision <= Money()) {
        Refuse(this, u"DEBE DE PROVISIONAR UN VALOR MAYOR A CERO"_s);
        cProvision->setFocus();
        return;
    }
    const Money rate = core::ParseAmount(cTasa->text());
    // Also protects the division below from a zero rate.
    if (rate <= Money()) {
        Refuse(this, u"DEBE DE INGRESAR UNA TASA MAYOR A CERO"_s);
        cTasa->setFocus();
        return;
    }
    // The provision is in the document's currency and the product in the cheque's. At a rate of
    // 7.70000, a provision of 100.00 on a cheque in the cost currency costs the cheque 770.00; in
    // the other direction, 770.00 comes to 100.00.
    const Money product =
        rateKind_ == u"COMPRA"_s ? provision * rate : Money::fromDouble(provision.toDouble() / rate.toDouble());
    cTotal->setText(core::FormatAmount(product, u"##,##0.00"_s));
    // Read back from the text so that the amount compared and saved is the one on screen, with two
    // decimals: 100.00 / 7.70000 gives 12.987..., and the extra digits do not go any further.
    const Money total = core::ParseAmount(cTotal->text());

    auto *det = core::Window<frmCXC_ChequesPostDet>(u"frmCXC_ChequesPostDet"_s);
    const qlonglong cheque = det ? det->tNumero->text().toLongLong() : 0;
    const QString moneda = tMoneda->text().trimmed();
    bool otherCurrency = false;
    if (!core::RunShowingDbError(this, u"NO SE PUDO GRABAR LA PROVISION"_s,
                                 [&] { otherCurrency = ProvisionedInOtherCurrency(mainDb(), cheque, moneda); }))
        return;
    // One cheque may cover documents of a single currency only, so a provision in a second one is
    // refused before any limit is tested.
    if (otherCurrency) {
        ui::MsgBox(this,
                   u"El sistema solo soporta abonos de varias a una moneda no de una a varias, no se puede agregar "
                   "documento."_s,
                   ui::Buttons::Ok, ui::Icon::Critical, u"ERROR"_s);
        return;
    }
    // This limit is in the document's currency. What is already provisioned is added back: a
    // balance of 500.00 with 200.00 provisioned allows up to 700.00, that amount included.
    if (provision > core::ParseAmount(tSaldo->text()) + core::ParseAmount(tProvision->text())) {
        Refuse(this, u"NO SE PUEDE PROVISIONAR MAS QUE EL (SALDO + PROVISION ACTUAL)"_s);
        return;
    }
    // The second limit is in the cheque's currency, hence the converted total and not the typed
    // provision. Using up the balance exactly is allowed.
    if (total > core::ParseAmount(tSaldoChe->text())) {
        Refuse(this, u"NO SE PUEDE PROVISIONAR MAS QUE EL SALDO DEL CHEQUE"_s);
        return;
    }
    Provision p{cheque, tTransaccion->text(), core::ParseAmount(tNumero->text()).integerPart(), moneda, provision, rate,
                total};
    bool saved = false;
    if (!core::RunShowingDbError(this, u"NO SE PUDO GRABAR LA PROVISION"_s, [&] { saved = AddProvision(mainDb(), p); }))
        return;
    // A false result is not a database error: the statement ran but the cheque could not take the
    // provision. Trying again would not help, so the window closes as it does after a successful
    // save, and the cheque becomes read-only.
    if (!saved) {
        // Applied or deleted by another workstation since it was shown.
        ctx().ChequeEditableFlag = false;
        Refuse(this, u"EL CHEQUE YA NO ESTA PENDIENTE, NO SE PUEDE PROVISIONAR"_s);
    }
    close();
}

}  // namespace tv::cheques
