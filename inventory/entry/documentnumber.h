#pragma once
// The number of a goods document (goods out and goods in alike): the counter's
// proposal, a number typed or already taken, this workstation's hold of it
// and its release, the test that the hold has lasted without a break before
// anything is written under it, and what the clerk is told when the document
// ends up with another number than the one shown. A window keeps one
// OpenDocumentNumber and asks these functions; the line dialog and the saves
// ask them too, inside their own transactions.
#include "inventory/entry/movements.h"
#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

namespace tv::inventory {

/// How a new document, its header not stored yet, comes by its number.
enum class Numbering {
    /// The type's counter proposed it: the document takes the counter's next
    /// number (it may differ from the one shown) with its first line, or with
    /// its header when it has none.
    Counter,
    /// Typed by the clerk, or an order number taken when it was proposed: the
    /// document keeps it; its header's save raises the type's counter.
    Typed,
    /// Already taken: lines are stored under it (the document's first line
    /// took it, or a document left unsaved with lines was opened again).
    Taken,
};

/// The number of the document a window has open, and how it came by it: the
/// one place the grid, Del, a line's change, the totals, the invoice and the
/// save read it from. While the counter's proposal waits for the first line
/// the document has no number yet: it reads and writes no stored line.
struct OpenDocumentNumber {
    Numbering numbering = Numbering::Taken;
    qlonglong number = 0;    ///< the document's number once it has one
    qlonglong proposal = 0;  ///< the counter's proposal the clerk was shown
    /// This workstation's hold of the number (core::HoldDocument's mark), 0
    /// while it holds none: a write under the number first checks that this
    /// very hold still stands.
    qlonglong hold = 0;
    /// Its header was stored when it was opened, or by this window's save.
    bool headerStored = false;
    /// The proposal shown was in use elsewhere when the counter gave another.
    bool proposalTakenElsewhere = false;
    bool taken() const { return numbering != Numbering::Counter; }
    bool held() const { return hold != 0; }
};

/// A number no window holds (a posting's, a test's): `number` by `how`; a
/// write under it holds it then (NumberForWrite).
inline OpenDocumentNumber UnheldNumber(Numbering how, qlonglong number, bool headerStored = false)
{
    OpenDocumentNumber n;
    n.numbering = how;
    n.number = number;
    n.headerStored = headerStored;
    return n;
}

/// The refusal of a write under a number whose hold this window lost
/// meanwhile: another workstation took the document (or stored a header
/// under the number).
inline constexpr const char *DocumentTakenMessage =
    "EL DOCUMENTO FUE TOMADO EN OTRA ESTACION, NO SE GRABARON LOS CAMBIOS";
/// A stored document that another workstation has open.
inline constexpr const char *DocumentOpenElsewhereMessage =
    "EL DOCUMENTO ESTA ABIERTO EN OTRA ESTACION, SOLO PUEDE SER CONSULTADO";
/// A number with lines and no header: a document left unsaved.
inline constexpr const char *DocumentLeftUnsavedMessage =
    "DOCUMENTO QUE QUEDO SIN GRABAR, CON SUS LINEAS: TERMINELO O ELIMINE SUS LINEAS";

/// DbError DocumentTakenMessage: nothing was written.
class DocumentTaken : public db::DbError {
public:
    DocumentTaken() : db::DbError(QString::fromLatin1(DocumentTakenMessage)) {}
};

/// True when a header or a line of the agency is stored under number `numero`
/// of `transaccion`.
bool DocumentNumberStored(const db::Database &db, const QString &transaccion, qlonglong numero);
/// True when number `numero` of `transaccion` is in use in the agency: it is
/// stored (DocumentNumberStored), or another live workstation holds it as the
/// document it is entering (core::HoldDocument). No counter gives such a
/// number.
bool DocumentNumberInUse(const db::Database &db, const QString &transaccion, qlonglong numero);
/// The agency's document (`transaccion`, `numero`) held by this workstation
/// (core::HoldDocument on the agency's header table): DbError
/// core::DocumentHeldMessage when another live workstation holds it. Returns
/// the hold's mark.
qlonglong HoldAgencyDocument(const db::Database &db, const QString &transaccion, qlonglong numero);
/// HoldAgencyDocument, 0 instead of the refusal when another live
/// workstation holds the document.
qlonglong TryHoldAgencyDocument(const db::Database &db, const QString &transaccion, qlonglong numero);
/// This workstation's hold of the agency's document let go (only the hold
/// `hold`, when not 0).
void ReleaseAgencyDocument(const db::Database &db, const QString &transaccion, qlonglong numero, qlonglong hold = 0);

/// Inside the caller's transaction, for a posting that stores its rows under
/// `numero` now and keeps no hold (an invoice, a count adjustment): true when
/// no live workstation holds it (one of this workstation's own windows
/// included, whose hold is left as it is). It is held and let go again in the
/// same transaction, so that a workstation opening that number meanwhile
/// waits for the posting to end and then finds its rows.
bool ClaimForPosting(const db::Database &db, const QString &transaccion, qlonglong numero);

/// Inside the caller's transaction: the first number from the type's counter
/// on that is in use nowhere (stored, or held by a live workstation, this one
/// included) and that ClaimForPosting claims, found in one step however many
/// numbers in use lie ahead; the counter is taken atomically first
/// (core::TakeCorrelative) and set past that number. 0 when the type has no
/// counter row.
qlonglong TakeFreeNumber(const db::Database &db, const QString &transaccion);

/// Inside the caller's transaction: the number a document's rows are stored
/// under, held by this workstation (HoldAgencyDocument) in that transaction.
/// Counter numbering takes the type's counter atomically
/// (core::TakeCorrelative) and passes over the numbers in use from there on
/// in one step, as TakeFreeNumber does, so two workstations never store rows
/// under one number; a type without a counter row keeps `number`. Typed and Taken
/// numbering keep `number`. Throws DbError core::DocumentHeldMessage when
/// another live workstation holds that number.
qlonglong TakeDocumentNumber(const db::Database &db, const QString &transaccion, qlonglong number, Numbering how);

/// Inside the transaction of a write under the document's number (a line, a
/// deletion, a line's change, the header's save): the number to write under.
/// On the counter's proposal the number is taken now and held, and `n` says
/// so (adopt it only once the transaction committed). Under a number the
/// window holds, the hold must have lasted unbroken since it was taken, and
/// a document whose header the window has not stored must still have none:
/// else DocumentTaken, and nothing may be written. A number held by no
/// window (`n.hold` 0) is held now, as TakeDocumentNumber does.
qlonglong NumberForWrite(const db::Database &db, const QString &transaccion, OpenDocumentNumber &n);
/// The same for a write dated `fecha`, with the agency's open month held and
/// checked first (core::HoldOpenMonth): under a number the window holds, in
/// the same statement as the hold's check.
qlonglong NumberForWrite(const db::Database &db, const QString &transaccion, OpenDocumentNumber &n, const QDate &fecha);

/// The first number of `transaccion` from its counter on that is in use
/// nowhere, as TakeFreeNumber finds it: only a proposal, for the number box.
qlonglong ProposeDocumentNumber(const db::Database &db, const QString &transaccion);

/// A number typed and opened (Enter on it).
struct OpenedNumber {
    OpenDocumentNumber number;
    std::optional<MovementHeader> header;  ///< its stored header
    bool heldElsewhere = false;            ///< another live workstation holds it
    bool leftUnsaved = false;              ///< lines and no header: a document left unsaved
};
/// Opens number `numero` of `transaccion`: held first, then read, so a
/// posting storing it at this moment is waited for and its rows are found.
OpenedNumber OpenTypedNumber(const db::Database &db, const QString &transaccion, qlonglong numero);

/// Lets the window's hold of `n` go (its own hold only), and forgets it.
void ReleaseDocumentNumber(const db::Database &db, const QString &transaccion, OpenDocumentNumber &n);

/// What the clerk is told once the document came by `numero`: empty when it
/// is the proposal shown (or none was shown); else which number it has, and
/// that the one shown was taken at another workstation when it was.
QString NumberChangedMessage(const OpenDocumentNumber &n, qlonglong numero);

/// A goods window's number box and the document number behind it: the one
/// place the window asks for a proposal, opens the number the box shows,
/// writes under it and lets it go. Its messages go to the window.
class DocumentNumberBox {
public:
    /// The box `box` of `window`, for documents of the type `type` gives;
    /// `backToNumber` clears the window to the number box.
    DocumentNumberBox(QWidget *window, QLineEdit *box, std::function<QString()> type,
                      std::function<void()> backToNumber);

    /// The open document's number and how it came by it.
    const OpenDocumentNumber &open() const { return n_; }

    /// Shows the counter's next number not in use, as an untouched proposal.
    void Propose();
    /// The box shows a number that is no proposal (an order number, a pick).
    void ForgetProposal() { proposal_.clear(); }
    /// Enter on the number in the box. The untouched proposal is a new
    /// document numbered with its first line (or its header), whatever
    /// another workstation stores under it meanwhile; any other number is
    /// held, then read (`found`, its stored header). False, said to the
    /// clerk, when another live workstation holds a number with no header;
    /// `heldElsewhere` when it holds a stored one. A document left unsaved
    /// with its lines is said once.
    bool Open(std::optional<MovementHeader> &found, bool &heldElsewhere);
    /// Lets this window's hold go and forgets the number.
    void Clear();
    /// Runs a write under the number as core::RunShowingDbError does; one
    /// refused because the document was taken at another workstation also
    /// takes the window back to the number.
    bool Write(const QString &operation, const std::function<void()> &work);
    /// A write's transaction committed with the number `n` (a copy the write
    /// worked on): it is the window's from now on, and the box shows it.
    void Adopt(const OpenDocumentNumber &n);
    /// Once the document came by `numero`: says NumberChangedMessage, once.
    void SayTaken(qlonglong numero);

private:
    QWidget *window_;
    QLineEdit *box_;
    std::function<QString()> type_;
    std::function<void()> backToNumber_;
    OpenDocumentNumber n_;
    QString proposal_;    // the counter's number the box proposed, while shown
    bool typed_ = false;  // the clerk typed in the box since it was proposed
};

}  // namespace tv::inventory
