/*
 * Takes one payment from its header to its applications: the fields are checked, the document is
 * stored, and its amount is then spread over the client's documents. Values move between the
 * view's boxes and the database, while members remember the stored payment and what is left of it.
 * Open comes first, as it sets the type code the later steps use. Save, or a stored number met in
 * NumberLeft, leads to the operated state, where DocumentLeft finds a document and Apply pays it.
 * Twin entries change single steps through the virtual hooks.
 */
#include "receivables/documents/paymententry.h"

#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/ui/messages.h"
#include "receivables/documents/documents.h"

using namespace Qt::StringLiterals;

namespace tv::receivables {

using core::ctx;
using core::mainDb;

namespace {
const QString kError = QStringLiteral("ERROR");
const QString kAnother = QStringLiteral("INGRESAR OTRO?");

QString shown(Money amount) { return core::FormatAmount(amount, QStringLiteral("##,##0.00")); }

void showInvalidDocument(QWidget *parent)
{
    ui::MsgBox(parent, QStringLiteral("NUMERO DE DOCUMENTO INVALIDO!"), ui::Buttons::Ok, ui::Icon::Question, kError);
}
}  // namespace

PaymentEntry::PaymentEntry(PaymentView &view) : view_(view) {}

void PaymentEntry::Open(const TypeChoice &choice)
{
    view_.showTab(0);
    code_ = choice.codigo.trimmed();
    description_ = choice.descripcion;
    // This runs before the currency is read, so newPaymentStarted still sees the earlier
    // typeCurrency(); work that needs the new one belongs in currencyRead.
    StartNewPayment();
    core::RunShowingDbError(parent(), u"NO SE PUDO ABRIR LA TRANSACCION"_s,
                            [this] { currency_ = ReceivableTypeCurrency(mainDb(), code_); });
    currencyRead(currency_);
}

void PaymentEntry::currencyRead(const QString &currency)
{
    const bool rate = NeedsAccountingRate(currency, ctx().CostCurrency);
    view_.setRateEnabled(rate);
    // The box is filled only when no rate is needed; otherwise its text is left as it was.
    if (!rate) view_.setText(PaymentBox::TasaC, QStringLiteral("1.00"));
}

void PaymentEntry::StartNewPayment()
{
    view_.setText(PaymentBox::Tran, description_);
    QStringList concepts, charges;
    core::RunShowingDbError(parent(), u"NO SE PUDO PREPARAR EL PAGO"_s, [&] {
        concepts = ConceptEntries(mainDb());
        charges = ChargeTypeEntries(mainDb());
    });
    view_.setEntries(PaymentBox::Concepto, concepts);
    // The server's clock gives the day of the operation.
    const QDate today = Clock::now().date();
    view_.setText(PaymentBox::Operacion, core::FormatDate(today, operationDateFormat()));
    view_.setText(PaymentBox::Usuario, ctx().SessionUserCode);
    view_.setDate(PaymentBox::Fecha, today);
    view_.setDate(PaymentBox::Vence, today);
    for (PaymentBox b :
         {PaymentBox::Cliente, PaymentBox::Nomclie, PaymentBox::Notas, PaymentBox::Valor, PaymentBox::Numero})
        view_.setText(b, QString());
    // With flags and identity cleared, the next Save takes the path of a new payment.
    operated_ = byTabSwitch_ = loadedByNumber_ = skipNextSave_ = false;
    movId_.clear();
    client_.clear();
    number_ = 0;
    left_ = Money();
    view_.showTab(0);
    view_.setEntries(PaymentBox::Transaccion, charges);
    // Also forgets the document found for the previous payment, so it cannot be applied to this
    // one.
    TypeChosen();
    // The tab stays hidden until NumberLeft shows it.
    view_.setApplicationsTabVisible(false);
    newPaymentStarted();
}

bool PaymentEntry::CheckDate()
{
    // Starts as false so that a database error counts as a refused date.
    bool ok = false;
    core::RunShowingDbError(parent(), u"NO SE PUDO REVISAR LA FECHA"_s,
                            [&] { ok = DocumentDateRule(view_.date(PaymentBox::Fecha), parent()); });
    // The checks only lower valid_. Save raises it before running them, so one failure among the
    // four stops the save.
    if (!ok) valid_ = false;
    return ok;
}

bool PaymentEntry::CheckClient()
{
    std::optional<QString> name;
    core::RunShowingDbError(parent(), u"NO SE PUDO LEER EL CLIENTE"_s,
                            [&] { name = ClientRule(mainDb(), view_.text(PaymentBox::Cliente), parent()); });
    if (name) view_.setText(PaymentBox::Nomclie, *name);
    else valid_ = false;
    return bool(name);
}

bool PaymentEntry::CheckAmount()
{
    QString amount;
    const bool ok = AmountRule(view_.text(PaymentBox::Valor), amount, parent());
    // The text handed back by the rule replaces the typed one even when the amount is refused.
    view_.setText(PaymentBox::Valor, amount);
    if (!ok) valid_ = false;
    return ok;
}

bool PaymentEntry::CheckDueDate()
{
    const bool ok = DueDateRule(view_.date(PaymentBox::Fecha), view_.date(PaymentBox::Vence), parent());
    if (!ok) valid_ = false;
    return ok;
}

bool PaymentEntry::NumberLeft()
{
    view_.setApplicationsTabVisible(true);
    const Money typed = core::ParseAmount(view_.text(PaymentBox::Numero));
    const bool refuses = refusesNumberZero();
    // When 0 is not refused, 2.5 becomes 2 and 3.5 becomes 4, and the box then shows that whole
    // number. When it is refused, the box keeps what was typed.
    const qlonglong numero = (refuses ? typed.rounded(0) : typed.roundedEven(0)).integerPart();
    if (!refuses) view_.setText(PaymentBox::Numero, QString::number(numero));
    if (numero == 0) {
        // No payment carries number 0: nothing is looked up.
        if (!refuses) return true;
        ui::MsgBox(parent(), QStringLiteral("Ingrese un numero valido"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("Error"));
        return false;
    }
    std::optional<StoredPayment> stored;
    if (!core::RunShowingDbError(parent(), u"NO SE PUDO LEER EL PAGO"_s,
                                 [&] { stored = FindStoredPayment(mainDb(), code_, numero); }))
        return true;
    if (!stored) return true;
    // A stored payment opens on its applications, with only its client shown.
    view_.setText(PaymentBox::Cliente, stored->cliente);
    // These must be set before TabLeft, which reads the applications by number_.
    movId_ = stored->movId;
    number_ = stored->numero;
    client_ = stored->cliente;
    // Tells TabLeft(0) that the payment is already stored, so it marks it operated instead of
    // saving it. The direct call is needed because showTab reports no tab change.
    loadedByNumber_ = true;
    view_.showTab(1);
    TabLeft(0);
    return true;
}

void PaymentEntry::stopSave()
{
    view_.showTab(0);
    // Without this, a later save from the button would pass for a tab switch and skip its
    // questions.
    byTabSwitch_ = false;
}

void PaymentEntry::ask(const QString &another)
{
    if (ui::MsgBox(parent(), another, ui::Buttons::YesNo, ui::Icon::Question, kAnother) == ui::Answer::Yes) {
        StartNewPayment();
        view_.focus(PaymentBox::Numero);
    } else {
        view_.closeWindow();
    }
}

void PaymentEntry::Save()
{
    const QString another = QStringLiteral("DESEA INGRESAR OTRO REGISTRO?");
    // An operated payment is not stored a second time; the call only asks about another one. After
    // a save by tab switch, for example, the next Save is silent and the one after it asks.
    if (operated_) {
        if (skipNextSave_) skipNextSave_ = false;
        else ask(another);
        return;
    }
    // Results are gathered in valid_, so all four checks run even when the first one fails.
    valid_ = true;
    CheckDate();
    CheckClient();
    CheckAmount();
    CheckDueDate();
    if (!valid_ || !checkBeforeNumber()) {
        stopSave();
        return;
    }
    ReceivableDocument doc;
    bool saved = false;
    core::RunShowingDbError(parent(), u"NO SE PUDO GUARDAR EL PAGO"_s, [&] {
        const db::Database &db = mainDb();
        // An automatic number is taken and committed here: a stop below leaves it used.
        const auto number = NextReceivableNumber(db, code_, view_.text(PaymentBox::Numero), parent());
        // Leaving the lambda here keeps saved false, so the save ends in stopSave like a failed
        // one.
        if (!number) {
            view_.focus(PaymentBox::Numero);
            return;
        }
        view_.setText(PaymentBox::Numero, number->shown);
        doc.movId = ReceivableMovId(code_, number->shown);
        doc.transaccion = code_;
        doc.numero = number->numero;
        doc.cliente = view_.text(PaymentBox::Cliente);
        doc.fecha = view_.date(PaymentBox::Fecha);
        doc.vence = view_.date(PaymentBox::Vence);
        doc.tipo = QStringLiteral("A");
        doc.descripcion = view_.text(PaymentBox::Notas);
        doc.valor = core::ParseAmount(view_.text(PaymentBox::Valor));
        doc.usuario = ctx().SessionUserCode;
        doc.concepto = ConceptOfEntry(view_.text(PaymentBox::Concepto));
        // The uniqueness test, the date order, the insert and what goes with
        // the payment: one transaction.
        saved = SaveReceivableDocument(
            db, doc, parent(),
            [&] {
                // Answers with the message to show, or with an empty text when the dates are in
                // order. With number 14 dated the 5th, number 15 dated the 3rd gets the message.
                return LaterLowerNumber(db, code_, doc.numero, doc.fecha, exemptIgnoredTypes()) ? QStringLiteral(
                           "EXISTE UN CORRELATIVO MENOR CON FECHA MAYOR A LA ACTUAL, REVISE LA FECHA INGRESADA")
                                                                                                : QString();
            },
            [&] { writeWithPayment(db, doc); });
    });
    if (!saved) {
        stopSave();
        return;
    }
    paymentStored(doc);
    // From here on, applications use these values and not the header boxes, whose text may still
    // change.
    movId_ = doc.movId;
    number_ = doc.numero;
    client_ = doc.cliente;
    // Meant for the Save that TabLeft(0) makes again in the yes branch below: it then returns
    // without asking, and TabLeft goes on to the refresh.
    skipNextSave_ = true;
    // TabLeft is the caller here and the other tab is already wanted, so nothing is asked;
    // operated_ tells it to read the applications.
    if (byTabSwitch_) {
        operated_ = true;
        return;
    }
    if (ui::MsgBox(parent(), QStringLiteral("DESEA OPERAR ABONOS?"), ui::Buttons::YesNo, ui::Icon::Question, kAnother)
        == ui::Answer::Yes) {
        // Set before TabLeft(0), or the Save inside it would try to store the same payment again.
        operated_ = true;
        view_.showTab(1);
        TabLeft(0);
        return;
    }
    ask(another);
}

void PaymentEntry::TabLeft(int tab)
{
    if (tab == 0) {
        if (loadedByNumber_) {
            loadedByNumber_ = false;
            operated_ = true;
            RefreshPaymentApplications();
            return;
        }
        byTabSwitch_ = true;
        Save();
        // A stopped save leaves operated_ false and the header showing, so there are no
        // applications to read.
        if (operated_) RefreshPaymentApplications();
        return;
    }
    if (!operated_) return;
    // Sends the user back to the applications: the flag makes TabLeft(0) refresh without saving,
    // and the message then tells why the header stays closed.
    loadedByNumber_ = true;
    view_.showTab(1);
    TabLeft(0);
    ui::MsgBox(parent(), QStringLiteral("UN REGISTRO YA OPERADO NO PUEDE SER MODIFICADO SOLO ANULADO"), ui::Buttons::Ok,
               ui::Icon::Critical, kError);
}

std::optional<Money> PaymentEntry::payableBalance(const QString &type, qlonglong numero, const QString &client)
{
    return DocumentBalance(mainDb(), type, numero, client);
}

void PaymentEntry::fillOrigin(PaymentApplication &a)
{
    a.origenTransaccion = a.paidType;
    a.origenNumero = a.paidNumber;
}

bool PaymentEntry::DocumentLeft()
{
    // Forgotten first, so each early return leaves no document to apply to.
    paid_.reset();
    const QString typed = view_.text(PaymentBox::NumeroAbono);
    const Money number = core::ParseAmount(typed);
    if (number == Money()) {
        ui::MsgBox(parent(), QStringLiteral("INGRESE UN NUMERO VALIDO"), ui::Buttons::Ok, ui::Icon::Information,
                   kError);
        return false;
    }
    // The type is the first five characters of the list entry without outer spaces, and a typed
    // 12.7 means document 12. Entry and typed text are kept as they stand for currentPaid to
    // compare.
    Paid p{view_.text(PaymentBox::Transaccion), typed, view_.text(PaymentBox::Transaccion).left(5).trimmed(),
           qlonglong(number.integerPart())};
    // The stored payment's client wins over the box, which counts only while no payment is stored.
    const QString client = client_.isEmpty() ? view_.text(PaymentBox::Cliente) : client_;
    std::optional<Money> balance;
    if (!core::RunShowingDbError(parent(), u"NO SE PUDO LEER EL DOCUMENTO"_s,
                                 [&] { balance = payableBalance(p.type, p.numero, client); }))
        return false;
    if (!balance) {
        showInvalidDocument(parent());
        return false;
    }
    view_.setText(PaymentBox::Saldo, shown(*balance));
    paid_ = p;
    // A document with nothing owing is still a found one: it proposes 0 and returns true.
    if (*balance <= Money()) {
        view_.setText(PaymentBox::Abono, shown(Money()));
        return true;
    }
    // A balance of 500.00 with 300.00 left to apply proposes 300.00.
    view_.setText(PaymentBox::Abono, shown(std::min(*balance, left_)));
    return true;
}

void PaymentEntry::ProposeAmount()
{
    // Works from the balance on show and does not read the database again.
    view_.setText(PaymentBox::Abono, shown(std::min(core::ParseAmount(view_.text(PaymentBox::Saldo)), left_)));
}

void PaymentEntry::TypeChosen()
{
    paid_.reset();
    for (PaymentBox b : {PaymentBox::NumeroAbono, PaymentBox::Saldo, PaymentBox::Abono}) view_.setText(b, QString());
}

bool PaymentEntry::currentPaid() const
{
    // Compares texts, not values: changing 12 to 12.0 makes the document be looked up again.
    return paid_ && paid_->entry == view_.text(PaymentBox::Transaccion)
           && paid_->typedNumber == view_.text(PaymentBox::NumeroAbono);
}

void PaymentEntry::Apply()
{
    // The lookup rewrites the amount box, so where the hook allows it a 0 turns into the proposed
    // amount before it is read below.
    if (findsDocumentForZero() && core::ParseAmount(view_.text(PaymentBox::Abono)) == Money() && !DocumentLeft())
        return;
    if (left_ <= Money()) {
        ui::MsgBox(parent(), QStringLiteral("DOCUMENTO ABONADO COMPLETAMENTE"), ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    // The document applied to is the one found for what the boxes show now.
    if (!currentPaid() && !DocumentLeft()) return;
    // Read only now because DocumentLeft may just have replaced the amount with its proposal.
    const Money x = core::ParseAmount(view_.text(PaymentBox::Abono));
    // An amount equal to what is left passes and uses the payment up.
    if (x > left_) {
        ui::MsgBox(parent(), QStringLiteral("NO PUEDE ABONAR MAS QUE EL SALDO DISPONIBLE"), ui::Buttons::Ok,
                   ui::Icon::Information, kError);
        view_.focus(PaymentBox::Abono);
        return;
    }
    PaymentApplication a;
    a.paymentMovId = movId_;
    a.paymentType = code_;
    a.paymentNumber = number_;
    a.cliente = client_;
    a.paidType = paid_->type;
    a.paidNumber = paid_->numero;
    a.valor = x;
    bool applied = false;
    if (!core::RunShowingDbError(parent(), u"NO SE PUDO APLICAR EL PAGO"_s, [&] {
            // Kept inside the guarded call so that a database error in an override is also shown
            // and stops the application.
            fillOrigin(a);
            applied = ApplyPayment(mainDb(), a);
        }))
        return;
    if (!applied) {
        // Gone since it was found: nothing was written.
        showInvalidDocument(parent());
        paid_.reset();
        return;
    }
    // Reads left_ back from the database instead of subtracting x, so the next Apply is tested
    // against what is stored.
    RefreshPaymentApplications();
    TypeChosen();
    view_.focus(PaymentBox::NumeroAbono);
}

void PaymentEntry::RefreshPaymentApplications()
{
    QList<AppliedRow> rows;
    core::RunShowingDbError(parent(), u"NO SE PUDIERON LEER LAS APLICACIONES"_s, [&] {
        left_ = LeftToApply(mainDb(), code_, number_);
        rows = PaymentApplications(mainDb(), code_, number_);
    });
    view_.setText(PaymentBox::PorAplicar, shown(left_));
    Money applied;
    for (const AppliedRow &r : rows) applied += r.valor;
    view_.showTotalApplied(applied);
    view_.showApplications(rows);
    view_.focus(PaymentBox::NumeroAbono);
}

}  // namespace tv::receivables
