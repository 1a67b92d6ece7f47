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

// The first number from `from` on that is in use nowhere: no header or line
// of the agency is stored under it and no live session holds it (this one
// included). One statement, whatever run of numbers in use lies ahead: the
// candidates are `from` and the number after each one in use from `from` on,
// read off the index of each table (headers and lines by TRANSACCION,
// NUMERO; holds by their key), and the first candidate in use nowhere is the
// one. A gone session's holds keep nothing; the sessions holding numbers
// ahead are few and tested once each.
qlonglong firstFreeNumber(const db::Database &db, const QString &transaccion, qlonglong from)
{
    const QString head = headerTable(), lines = db::checkedIdentifier(ctx().AgencyMovLineTable);
    const QStringList gone = core::GoneHolders(db, head, transaccion, from);
    QString liveHold;
    for (qsizetype i = 0; i < gone.size(); ++i)
        liveHold += (i == 0 ? u" AND SESION NOT IN (:g%1"_s : u", :g%1"_s).arg(i);
    if (!gone.isEmpty()) liveHold += u")"_s;
    // The candidates are read off index ranges: headers and lines by
    // (TRANSACCION, NUMERO), holds by their key (with the session beside it).
    // SQLite tests each candidate by one index lookup per table; a range
    // beside the number there could lead it to walk the range instead (its
    // statistics weigh the bound values). PostgreSQL may test them all at
    // once against a hash of each table's numbers: the range bounds that hash
    // to the numbers ahead rather than the type's every document.
    const QString headerFrom = head + u" WHERE TRANSACCION = :t%1"_s;
    const QString lineFrom = lines + u" WHERE TRANSACCION = :t%1"_s;
    const QString holdFrom = u"DOCUMENTOS_EN_USO WHERE TABLA = :a%1 AND TRANSACCION = :t%1"_s + liveHold;
    const QString ahead = u" AND NUMERO >= :c%1"_s;
    const bool bounded = !db.isSQLite();
    const auto tested = [&](int arm) -> QString {
        return u" AND NUMERO = c.k"_s + (bounded ? ahead.arg(arm) : QString());
    };
    const QString sql =
        u"SELECT MIN(k) FROM (SELECT CAST(:c0 AS INTEGER) AS k"
        " UNION ALL SELECT NUMERO + 1 FROM "_s
        + headerFrom.arg(1) + ahead.arg(1) + u" UNION ALL SELECT NUMERO + 1 FROM (SELECT DISTINCT NUMERO FROM "_s
        + lineFrom.arg(2) + ahead.arg(2) + u") l UNION ALL SELECT NUMERO + 1 FROM "_s
        + holdFrom.arg(3).replace(u":g"_s, u":h"_s) + ahead.arg(3) + u") c WHERE NOT EXISTS (SELECT 1 FROM "_s
        + headerFrom.arg(4) + tested(4) + u") AND NOT EXISTS (SELECT 1 FROM "_s + lineFrom.arg(5) + tested(5)
        + u") AND NOT EXISTS (SELECT 1 FROM "_s + holdFrom.arg(6) + tested(6) + u")"_s;
    // Without a gone session (nearly always) the text is one and kept prepared.
    db::Query q = gone.isEmpty() ? db.prepareCached(sql) : db::Query(db, sql);
    q.bind(u":c0"_s, from);
    for (int arm = 1; arm <= 6; ++arm) {
        q.bindCode(u":t%1"_s.arg(arm), transaccion);
        if (arm <= 3 || bounded) q.bind(u":c%1"_s.arg(arm), from);
        if (arm % 3 == 0) q.bindCode(u":a%1"_s.arg(arm), head);
    }
    for (qsizetype i = 0; i < gone.size(); ++i) q.bind(u":g%1"_s.arg(i), gone[i]).bind(u":h%1"_s.arg(i), gone[i]);
    q.exec();
    qlonglong free = from;
    if (q.next()) free = q.value(0).toLongLong();
    while (q.next()) {
    }
    q.raw().finish();
    return free;
}

// The counter's next number not in use, held by this workstation (its hold's
// mark in `hold`); 0 when the type has no counter row. The counter is taken
// first, so its lock keeps every other workstation's take waiting until this
// transaction ends; the first number free from there on is held and the
// counter set past it. A number typed ahead of the counter, or held by a
// workstation entering it, is passed over, however many lie ahead.
qlonglong takeFreeAndHold(const db::Database &db, const QString &transaccion, qlonglong &hold)
{
    const qlonglong taken = core::TakeCorrelative(db, transaccion);
    if (taken == 0) return 0;
    for (qlonglong from = taken;;) {
        const qlonglong free = firstFreeNumber(db, transaccion, from);
        // Refused only when a workstation claimed it this very instant.
        if ((hold = TryHoldAgencyDocument(db, transaccion, free)) != 0) {
            if (free != taken) core::RaiseCorrelative(db, transaccion, free + 1);
            return free;
        }
        from = free + 1;
    }
}
}  // namespace

bool DocumentNumberStored(const db::Database &db, const QString &transaccion, qlonglong numero)
{
    db::Query q(db, u"SELECT 1 FROM "_s + headerTable()
                        + u" WHERE TRANSACCION = :t AND NUMERO = :n UNION ALL SELECT 1 FROM "_s
                        + db::checkedIdentifier(ctx().AgencyMovLineTable)
                        + u" WHERE TRANSACCION = :t2 AND NUMERO = :n2 LIMIT 1"_s);
    q.bindCode(u":t"_s, transaccion).bind(u":n"_s, numero).bindCode(u":t2"_s, transaccion).bind(u":n2"_s, numero).exec();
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
            n.proposalTakenElsewhere =
                n.proposal != 0 && taken != n.proposal && DocumentNumberInUse(db, transaccion, n.proposal);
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
    // A number in use is not proposed, though the counter may not have
    // reached past it yet.
    const qlonglong next = core::NextCorrelative(db, 1, transaccion);
    return next > 0 ? firstFreeNumber(db, transaccion, next) : next;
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
        return u"EL NUMERO %1 FUE TOMADO EN OTRA ESTACION, EL DOCUMENTO QUEDA CON EL NUMERO %2"_s.arg(n.proposal)
            .arg(numero);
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
