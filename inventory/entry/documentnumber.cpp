#include "inventory/entry/documentnumber.h"

#include "core/counters.h"
#include "core/documentholds.h"
#include "core/workcontext.h"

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
    if (!core::HoldUnbroken(db, headerTable(), transaccion, n.number, n.hold)) throw DocumentTaken();
    if (!n.headerStored && FindMovementHeader(db, transaccion, n.number)) throw DocumentTaken();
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

}  // namespace tv::inventory
