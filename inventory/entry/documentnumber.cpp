#include "inventory/entry/documentnumber.h"

#include "core/counters.h"
#include "core/dberrorbox.h"
#include "core/documentholds.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/ui/messages.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace tv::inventory {

using core::ctx;

namespace {
QString headerTable() { return db::checkedIdentifier(ctx().AgencyMovHeaderTable); }

// The counter's next number not in use, held by this workstation (its hold's
// mark in `hold`); 0 when the type has no counter row. A number typed ahead
// of the counter, or held by a workstation entering it, is passed over.
qlonglong takeFreeAndHold(const db::Database &db, const QString &transaccion, qlonglong &hold)
{
    for (;;) {
        const int taken = core::TakeCorrelative(db, transaccion);
        if (taken == 0) return 0;
        if (DocumentNumberStored(db, transaccion, taken)) continue;
        if ((hold = TryHoldAgencyDocument(db, transaccion, taken)) != 0) return taken;
    }
}
}  // namespace

bool DocumentNumberStored(const db::Database &db, const QString &transaccion, qlonglong numero)
{
    db::Query q(db, u"SELECT 1 FROM "_s + headerTable()
                        + u" WHERE TRANSACCION = :t AND NUMERO = :n UNION ALL SELECT 1 FROM "_s
                        + db::checkedIdentifier(ctx().AgencyMovLineTable)
                        + u" WHERE TRANSACCION = :t2 AND NUMERO = :n2 LIMIT 1"_s);
    q.bindCode(u":t"_s, transaccion)
        .bind(u":n"_s, numero)
        .bindCode(u":t2"_s, transaccion)
        .bind(u":n2"_s, numero)
        .exec();
    bool stored = false;
    while (q.next()) stored = true;
    return stored;
}

bool DocumentNumberInUse(const db::Database &db, const QString &transaccion, qlonglong numero)
{
    return DocumentNumberStored(db, transaccion, numero) || core::HeldElsewhere(db, headerTable(), transaccion, numero);
}

qlonglong HoldAgencyDocument(const db::Database &db, const QString &transaccion, qlonglong numero)
{
    return core::HoldDocument(db, headerTable(), transaccion, numero);
}

qlonglong TryHoldAgencyDocument(const db::Database &db, const QString &transaccion, qlonglong numero)
{
    return core::TryHoldDocument(db, headerTable(), transaccion, numero);
}

void ReleaseAgencyDocument(const db::Database &db, const QString &transaccion, qlonglong numero, qlonglong hold)
{
    core::ReleaseDocument(db, headerTable(), transaccion, numero, hold);
}

bool ClaimForPosting(const db::Database &db, const QString &transaccion, qlonglong numero)
{
    const qlonglong hold = TryHoldAgencyDocument(db, transaccion, numero);
    if (hold == 0) return false;
    ReleaseAgencyDocument(db, transaccion, numero, hold);
    return true;
}

qlonglong TakeFreeNumber(const db::Database &db, const QString &transaccion)
{
    qlonglong hold = 0;
    const qlonglong taken = takeFreeAndHold(db, transaccion, hold);
    if (taken != 0) ReleaseAgencyDocument(db, transaccion, taken, hold);
    return taken;
}

qlonglong TakeDocumentNumber(const db::Database &db, const QString &transaccion, qlonglong number, Numbering how)
{
    OpenDocumentNumber n = UnheldNumber(how, number);
    return NumberForWrite(db, transaccion, n);
}

qlonglong NumberForWrite(const db::Database &db, const QString &transaccion, OpenDocumentNumber &n)
{
    if (n.numbering == Numbering::Counter) {
        qlonglong hold = 0;
        if (const qlonglong taken = takeFreeAndHold(db, transaccion, hold); taken != 0) {
            n.proposalTakenElsewhere = n.proposal != 0 && taken != n.proposal
                                       && DocumentNumberInUse(db, transaccion, n.proposal);
            n.number = taken;
            n.numbering = Numbering::Taken;
            n.hold = hold;
            return taken;
        }
        // A type without a counter row keeps the number shown.
        if (n.number == 0) n.number = n.proposal;
        n.numbering = Numbering::Typed;
    }
    if (n.hold == 0) {
        n.hold = HoldAgencyDocument(db, transaccion, n.number);
        return n.number;
    }
    // One statement: the hold stands, and a new document still has no header.
    if (!core::HoldUnbroken(db, headerTable(), transaccion, n.number, n.hold, !n.headerStored)) throw DocumentTaken();
    return n.number;
}

qlonglong ProposeDocumentNumber(const db::Database &db, const QString &transaccion)
{
    qlonglong next = core::NextCorrelative(db, 1, transaccion);
    // A number in use is not proposed, though the counter may not have
    // reached past it yet.
    if (next > 0)
        while (DocumentNumberInUse(db, transaccion, next)) ++next;
    return next;
}

OpenedNumber OpenTypedNumber(const db::Database &db, const QString &transaccion, qlonglong numero)
{
    OpenedNumber o;
    // Held first, then read: a posting storing this number at this moment is
    // waited for, and its rows are found.
    o.number.hold = TryHoldAgencyDocument(db, transaccion, numero);
    o.heldElsewhere = o.number.hold == 0;
    o.header = FindMovementHeader(db, transaccion, numero);
    o.leftUnsaved = !o.header && !DocumentLines(db, transaccion, numero).isEmpty();
    o.number.number = numero;
    o.number.headerStored = o.header.has_value();
    o.number.numbering = o.header || o.leftUnsaved ? Numbering::Taken : Numbering::Typed;
    return o;
}

void ReleaseDocumentNumber(const db::Database &db, const QString &transaccion, OpenDocumentNumber &n)
{
    if (!n.held()) return;
    const qlonglong hold = n.hold;
    n.hold = 0;
    ReleaseAgencyDocument(db, transaccion, n.number, hold);
}

QString NumberChangedMessage(const OpenDocumentNumber &n, qlonglong numero)
{
    if (n.proposal == 0 || numero == n.proposal) return {};
    if (n.proposalTakenElsewhere)
        return u"EL NUMERO %1 FUE TOMADO EN OTRA ESTACION, EL DOCUMENTO QUEDA CON EL NUMERO %2"_s.arg(n.proposal).arg(
            numero);
    return u"EL DOCUMENTO QUEDA CON EL NUMERO %1"_s.arg(numero);
}

// ---------------------------------------------------------------- the box

DocumentNumberBox::DocumentNumberBox(QWidget *window, QLineEdit *box, std::function<QString()> type,
                                     std::function<void()> backToNumber)
    : window_(window), box_(box), type_(std::move(type)), backToNumber_(std::move(backToNumber))
{
    // A number the clerk typed is hers, even when it reads as the proposal.
    QObject::connect(box_, &QLineEdit::textEdited, box_, [this] { typed_ = true; });
}

void DocumentNumberBox::Propose()
{
    // Only a proposal: the document takes its number with its first line.
    qlonglong next = 0;
    if (!core::RunShowingDbError(window_, u"NO SE PUDO PROPONER EL NUMERO DEL DOCUMENTO"_s,
                                 [&] { next = ProposeDocumentNumber(core::mainDb(), type_()); }))
        return;
    proposal_ = QString::number(next);
    typed_ = false;
    box_->setText(proposal_);
}

bool DocumentNumberBox::Open(std::optional<MovementHeader> &found, bool &heldElsewhere)
{
    found.reset();
    heldElsewhere = false;
    Clear();
    if (!proposal_.isEmpty() && !typed_ && box_->text() == proposal_) {
        n_.numbering = Numbering::Counter;
        n_.proposal = proposal_.toLongLong();
        return true;
    }
    OpenedNumber opened;
    if (!core::RunShowingDbError(window_, u"NO SE PUDO ABRIR EL DOCUMENTO"_s, [&] {
            opened = OpenTypedNumber(core::mainDb(), type_(), core::ParseAmount(box_->text()).integerPart());
        }))
        return false;
    if (opened.heldElsewhere && !opened.header) {
        // Lines another workstation is entering, or a number it typed.
        ui::MsgBox(window_, QString::fromLatin1(core::DocumentHeldMessage), ui::Buttons::Ok, ui::Icon::Critical,
                   u"ERROR"_s);
        box_->selectAll();
        return false;
    }
    n_ = opened.number;
    found = opened.header;
    heldElsewhere = opened.heldElsewhere;
    if (opened.leftUnsaved)
        ui::MsgBox(window_, QString::fromLatin1(DocumentLeftUnsavedMessage), ui::Buttons::Ok, ui::Icon::Information,
                   u"Documento sin Grabar"_s);
    return true;
}

void DocumentNumberBox::Clear()
{
    // A hold that cannot be let go now lapses when this program ends.
    if (n_.held())
        core::RunShowingDbError(window_, u"NO SE PUDO LIBERAR EL DOCUMENTO"_s,
                                [&] { ReleaseDocumentNumber(core::mainDb(), type_(), n_); });
    n_ = OpenDocumentNumber();
}

bool DocumentNumberBox::Write(const QString &operation, const std::function<void()> &work)
{
    bool taken = false;
    const bool done = core::RunShowingDbError(window_, operation, [&] {
        try {
            work();
        } catch (const DocumentTaken &) {
            taken = true;
            throw;
        }
    });
    if (taken) backToNumber_();
    return done;
}

void DocumentNumberBox::Adopt(const OpenDocumentNumber &n)
{
    n_ = n;
    if (n_.taken() && box_->text() != QString::number(n_.number)) box_->setText(QString::number(n_.number));
}

void DocumentNumberBox::SayTaken(qlonglong numero)
{
    const QString message = NumberChangedMessage(n_, numero);
    n_.proposal = 0;
    if (!message.isEmpty())
        ui::MsgBox(window_, message, ui::Buttons::Ok, ui::Icon::Information, u"Numero del Documento"_s);
}

}  // namespace tv::inventory
