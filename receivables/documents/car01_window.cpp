/*
 * Enters charges one after another for the transaction type chosen beforehand. Opening the window
 * copies that type, resets the boxes and decides from its currency whether an accounting rate can
 * be typed. The rules for date, client, amount and due date run when their boxes are left and
 * again on saving, and report through the shared flag valid_, which they only ever lower. Saving
 * raises the flag, runs the four checks, obtains the number, writes the document and then either
 * clears the window for the next charge or closes it.
 */
#include "receivables/documents/car01_window.h"

#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "receivables/documents/accounting.h"
#include "receivables/documents/documents.h"
#include "receivables/documents/entrylayout.h"
#include "receivables/documents/movselect.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::receivables {

using core::ctx;
using core::mainDb;
using ui::LeaveChecks;
using ui::named;

namespace {
constexpr int kClientSearch = 29;

QLineEdit *textBox(QWidget *parent, const char *name, int maxLength)
{
    auto *e = named(new QLineEdit(parent), name);
    e->setMaxLength(maxLength);
    return e;
}

// Read-only stops the user's typing but not setText, so the window can still fill these boxes.
QLineEdit *shownBox(QWidget *parent, const char *name, int maxLength)
{
    QLineEdit *e = textBox(parent, name, maxLength);
    e->setReadOnly(true);
    return e;
}
}  // namespace

frmCXC_Car01::frmCXC_Car01() : ui::Form(QStringLiteral("frmCXC_Car01"))
{
    setWindowTitle(QStringLiteral("Cargos a Clientes"));
    lTran = TitleLine(this, "lTran", QStringLiteral("TRANSACCION A OPERAR"));

    tNumero = textBox(this, "tNumero", 10);
    tFecha = named(new DateBox(this), "tFecha");
    tCliente = textBox(this, "tCliente", 5);
    tNomClie = shownBox(this, "tNomClie", 50);
    tConcepto = named(new QComboBox(this), "tConcepto");
    tValor = named(new QLineEdit(this), "tValor");
    ui::LimitTyping(tValor, 15);
    tVence = named(new DateBox(this), "tVence");
    tNotas = textBox(this, "tNotas", 50);
    TasaC = named(new QLineEdit(this), "TasaC");
    ui::LimitTyping(TasaC, 15);
    tOperacion = shownBox(this, "tOperacion", 12);
    tUsuario = shownBox(this, "tUsuario", 20);
    btActualizar = named(new QPushButton(QStringLiteral("Grabar"), this), "btActualizar");
    btImprimir = named(new QPushButton(QStringLiteral("Imprimir"), this), "btImprimir");
    btRegresar = named(new QPushButton(QStringLiteral("Salida"), this), "btRegresar");
    for (QLineEdit *e : {tNumero, tValor, TasaC}) e->setAlignment(Qt::AlignRight);
    tNumero->setMaximumWidth(140);
    tCliente->setMaximumWidth(90);
    // The casts give the list a single element type; with DateBox and QLineEdit pointers mixed, it
    // could not be deduced.
    for (QWidget *w : {static_cast<QWidget *>(tFecha), static_cast<QWidget *>(tVence), static_cast<QWidget *>(tValor),
                       static_cast<QWidget *>(TasaC)})
        w->setMaximumWidth(160);

    QGridLayout *g = FieldGrid(this, {{"NUMERO:", tNumero},
                                      {"FECHA:", tFecha},
                                      {"CLIENTE:", tCliente},
                                      {"NOMBRE CLIENTE:", tNomClie},
                                      {"CONCEPTO:", tConcepto},
                                      {"VALOR:", tValor},
                                      {"VENCIMIENTO:", tVence},
                                      {"NOTAS:", tNotas},
                                      {"TASA CONTA:", TasaC},
                                      {"FECHA OPERACION:", tOperacion},
                                      {"USUARIO:", tUsuario}});
    QHBoxLayout *buttons = EntryButtons({btActualizar, btImprimir, btRegresar});
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(lTran);
    lay->addLayout(g);
    lay->addLayout(buttons);
    resize(560, 460);

    ui::InstallKeyFilter(tNumero, [](int &key) { core::FilterNumericKey(key); });
    core::InstallAmountKeys(tValor);
    core::InstallAmountKeys(TasaC);
    ui::OnKey(tCliente, Qt::Key_F1, [this] { SearchClient(); });
    // Without this the double-clicks of the client box would never reach eventFilter, as the box
    // handles its own mouse events.
    tCliente->installEventFilter(this);

    // The number box has no check here: its text is examined when Save asks for the number.
    auto *checks = new LeaveChecks(this);
    checks->add(tFecha, [this] { return checkDate(); });
    checks->add(tCliente, [this] { return checkClient(); });
    checks->add(tValor, [this] { return checkAmount(); });
    checks->add(tVence, [this] { return checkDueDate(); });

    connect(btActualizar, &QPushButton::clicked, this, &frmCXC_Car01::Save);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);
}

void frmCXC_Car01::onShow()
{
    const TypeChoice &chosen = ChosenReceivableType();
    code_ = chosen.codigo.trimmed();
    description_ = chosen.descripcion;
    // Comes after the type was copied, because the reset writes description_ into the title line.
    ClearChargeForm();
    core::RunShowingDbError(this, u"NO SE PUDO PREPARAR EL DOCUMENTO"_s, [this] {
        const QString currency = ReceivableTypeCurrency(mainDb(), code_);
        ctx().ReceivableTxCurrency = currency;
        // The rate can be edited only when the type's currency and the cost currency call for one;
        // otherwise the box is locked at 1.00, which PostChargeToAccounting then reads as the
        // rate.
        const bool rate = NeedsAccountingRate(currency, ctx().CostCurrency);
        TasaC->setEnabled(rate);
        if (!rate) TasaC->setText(QStringLiteral("1.00"));
    });
    tNumero->setFocus();
}

// Returning true swallows the double-click, so the client box does not also select the word under
// the mouse. Other events go on to the base class.
bool frmCXC_Car01::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tCliente && event->type() == QEvent::MouseButtonDblClick) {
        SearchClient();
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

// The rate box is left alone on purpose of its own setup: onShow settles it once per opening, and
// a rate typed for one charge stays for the next.
void frmCXC_Car01::ClearChargeForm()
{
    lTran->setText(description_);
    tConcepto->clear();
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS CONCEPTOS"_s,
                            [this] { tConcepto->addItems(ConceptEntries(mainDb())); });
    if (tConcepto->count() > 0) tConcepto->setCurrentIndex(0);
    // The clock is read once, so the operation date, the document date and the due date agree even
    // around midnight.
    const QDate today = Clock::today();
    tOperacion->setText(core::FormatDate(today, QStringLiteral("dd-MMM-yyyy")));
    tUsuario->setText(ctx().SessionUserCode);
    tFecha->setDate(today);
    tVence->setDate(today);
    for (QLineEdit *e : {tCliente, tNomClie, tNotas, tValor, tNumero}) e->clear();
}

void frmCXC_Car01::SearchClient() { SearchIntoBox(this, kClientSearch, tCliente); }

QString frmCXC_Car01::NextAccountingVoucherNumber() { return NextVoucherShowingErrors(this, tFecha->date()); }

// Takes its values from the boxes, so it has to run while the saved charge is still on screen:
// Save puts the final number in tNumero, and ClearChargeForm empties it along with the amount and
// notes.
void frmCXC_Car01::PostChargeToAccounting()
{
    PostShowingErrors(this, {code_, tNumero->text(), tFecha->date(), core::ParseAmount(tValor->text()),
                             core::ParseAmount(TasaC->text()), lTran->text(), tNotas->text(), false});
}

// `ok` starts as false, so a database failure counts as a failed check and blocks the save just as
// a refused date does.
bool frmCXC_Car01::checkDate()
{
    bool ok = false;
    core::RunShowingDbError(this, u"NO SE PUDO REVISAR LA FECHA"_s,
                            [&] { ok = DocumentDateRule(tFecha->date(), this); });
    if (!ok) valid_ = false;
    return ok;
}

// An empty `name` stands for both a refused client and a failed read; either one lowers valid_,
// and the name box is written only on success.
bool frmCXC_Car01::checkClient()
{
    std::optional<QString> name;
    core::RunShowingDbError(this, u"NO SE PUDO LEER EL CLIENTE"_s,
                            [&] { name = ClientRule(mainDb(), tCliente->text(), this); });
    if (name) tNomClie->setText(*name);
    else valid_ = false;
    return bool(name);
}

// The text handed back by the rule replaces what was typed whether or not the amount was accepted.
bool frmCXC_Car01::checkAmount()
{
    QString shown;
    const bool ok = AmountRule(tValor->text(), shown, this);
    tValor->setText(shown);
    if (!ok) valid_ = false;
    return ok;
}

// Compares two boxes but runs only on leaving the due date. A document date changed afterwards is
// compared again when Save repeats the checks.
bool frmCXC_Car01::checkDueDate()
{
    const bool ok = DueDateRule(tFecha->date(), tVence->date(), this);
    if (!ok) valid_ = false;
    return ok;
}

void frmCXC_Car01::Save()
{
    // An earlier failed check may have left the flag false; without this reset a corrected charge
    // could still not be saved.
    valid_ = true;
    // The four checks run without stopping at the first failure, so their results gather in valid_
    // and are judged together.
    checkDate();
    checkClient();
    checkAmount();
    checkDueDate();
    if (!valid_) return;

    // Stays false when the database fails, no number is obtained or the document is not written;
    // in those cases the window keeps what was typed.
    bool saved = false;
    core::RunShowingDbError(this, u"NO SE PUDO GUARDAR EL DOCUMENTO"_s, [&] {
        const db::Database &db = mainDb();
        const auto number = NextReceivableNumber(db, code_, tNumero->text(), this);
        // This return leaves only the lambda. Since `saved` is still false, Save ends right after
        // it, with the cursor in the number box.
        if (!number) {
            tNumero->setFocus();
            return;
        }
        // The box takes the number in its final form, and the movement id below is built from that
        // same text, so screen and record match.
        tNumero->setText(number->shown);
        ReceivableDocument doc;
        doc.movId = ReceivableMovId(code_, number->shown);
        doc.transaccion = code_;
        doc.numero = number->numero;
        doc.cliente = tCliente->text();
        doc.fecha = tFecha->date();
        doc.vence = tVence->date();
        // "C" marks the document as a charge, the kind the automatic adjustments select under
        // "Cargos".
        doc.tipo = QStringLiteral("C");
        doc.descripcion = tNotas->text();
        doc.valor = core::ParseAmount(tValor->text());
        doc.usuario = ctx().SessionUserCode;
        doc.concepto = ConceptOfEntry(tConcepto->currentText());
        saved = SaveReceivableDocument(db, doc, this);
    });
    if (!saved) return;
    // Reached only after a successful write. Yes keeps the type and the rate and clears the rest;
    // No closes the window.
    if (ui::MsgBox(this, QStringLiteral("DESEA INGRESAR OTRO REGISTRO?"), ui::Buttons::YesNo, ui::Icon::Question,
                   QStringLiteral("INGRESAR OTRO?"))
        == ui::Answer::Yes)
        ClearChargeForm();
    else close();
}

}  // namespace tv::receivables
