#pragma once
// Documents a workstation has open. A document number is in use from its
// first stored line or header, and also while a workstation's window holds it
// as the document it is entering: such a hold is a row naming the session of
// the connection (db::SessionMark), so another workstation is kept out of it
// while that session lives, and a workstation that is gone (its program
// killed, its power lost) leaves a hold that the next one simply takes over.
#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace tv::core {

/// The refusal of a document another live workstation holds.
inline constexpr const char *DocumentHeldMessage = "EL DOCUMENTO ESTA SIENDO INGRESADO EN OTRA ESTACION";

/// The document (`table`, `transaccion`, `numero`) - `table` is the header
/// table it is stored in, one agency's - held by `db`'s session from now on,
/// in the caller's transaction (or one of its own). A hold of this session is
/// kept; a gone session's is taken over. Returns the hold's own mark (a
/// positive number that a hold taken anew never shares with the one before,
/// for HoldUnbroken). Throws DbError DocumentHeldMessage when another live
/// session holds it, with nothing written.
qlonglong HoldDocument(const db::Database &db, const QString &table, const QString &transaccion, qlonglong numero);
/// HoldDocument answering 0, with nothing written, where it throws the
/// refusal. `anew`, when given, says whether the hold was made (or taken
/// over) now rather than kept from before.
qlonglong TryHoldDocument(const db::Database &db, const QString &table, const QString &transaccion, qlonglong numero,
                          bool *anew = nullptr);

/// Inside the caller's transaction: true when `db`'s session still holds the
/// document under the hold `toma` that HoldDocument gave, without a break
/// (not let go, nor taken over, since), and, with `noHeader`, `table` still
/// stores no header under it; the hold is then kept from every other
/// workstation until the transaction ends.
bool HoldUnbroken(const db::Database &db, const QString &table, const QString &transaccion, qlonglong numero,
                  qlonglong toma, bool noHeader = false);
/// HoldUnbroken for a write dated `fecha` of agency `agency`, with the
/// agency's open month held and checked as HoldOpenMonth(db, agency, fecha)
/// does it, in the same statement (core::HoldOpenMonthWith); throws as that
/// does.
bool HoldUnbrokenInOpenMonth(const db::Database &db, const QString &agency, const QDate &fecha, const QString &table,
                             const QString &transaccion, qlonglong numero, qlonglong toma, bool noHeader);

/// Inside the caller's transaction, for a write to the document by a window
/// or posting that keeps no hold of it (a void, a change of number, a posting
/// storing it now): true when no live workstation holds it, this one's own
/// windows included (their holds are left as they are). It is held and let go
/// again in that transaction, so that a workstation opening it meanwhile
/// waits for the transaction to end and then finds what it wrote.
bool ClaimDocument(const db::Database &db, const QString &table, const QString &transaccion, qlonglong numero);

/// What a claim of a document found.
enum class Claim {
    Made,           ///< no live workstation held it: the write may go on
    HeldHere,       ///< one of this workstation's own windows has it open
    HeldElsewhere,  ///< another live workstation has it open
};
/// ClaimDocument saying who keeps the document when it is refused.
Claim TryClaimDocument(const db::Database &db, const QString &table, const QString &transaccion, qlonglong numero);

/// True when a session other than `db`'s, still live, holds the document.
bool HeldElsewhere(const db::Database &db, const QString &table, const QString &transaccion, qlonglong numero);

/// The sessions holding documents of one header table's type numbered from
/// some number on that are gone (db::SessionLive) keep no number from anyone:
/// read by a statement that makes this read beside its own work. `cte` is a
/// recursive common table expression `holders(SESION)` of the sessions
/// holding documents of the type (to follow WITH RECURSIVE or a comma),
/// `select` a query over it giving, in one column SESION, those holding one
/// numbered `from` or more that may be gone (db::MaybeGoneCondition); `bind`
/// binds their placeholders (:h…). GoneAmong tests its rows, each session
/// once however many numbers it holds.
struct HoldersRead {
    QString cte, select;
    void bind(db::Query &q, const QString &table, const QString &transaccion, qlonglong from) const;
};
HoldersRead ReadHolders(const db::Database &db);
/// The sessions among `sessions` that are gone (db::SessionLive).
QStringList GoneAmong(const db::Database &db, const QStringList &sessions);

/// Lets `db`'s session's hold of the document go (only the hold `toma`, when
/// not 0); another session's hold is left as it is.
void ReleaseDocument(const db::Database &db, const QString &table, const QString &transaccion, qlonglong numero,
                     qlonglong toma = 0);

/// A document a workstation has open: its transaction code and number.
struct HeldDocument {
    QString transaccion;
    qlonglong numero = 0;
    bool operator==(const HeldDocument &) const = default;
};

/// The documents of one type numbered `from` to `to`.
struct DocumentRange {
    QString transaccion;
    qlonglong from = 0, to = 0;
};

/// The documents of one header table, in a few ranges of numbers of a type,
/// that live workstations hold (this workstation's own windows included), as
/// a batch tool reads them for one slice of its work: inside the slice's
/// transaction, which from then on keeps every document of the table from
/// being taken (HoldDocument, a claim, a hold taken over) until it ends. A
/// workstation opening a document of that table meanwhile waits for the
/// slice and then finds what it wrote; one opening a document of another
/// table (another agency's) goes on. A hold let go meanwhile leaves its
/// document passed over. PostgreSQL takes the table's documents' lock
/// alone (db::lockNamed), which every hold taken there takes shared; on
/// SQLite the slice's write transaction keeps every writer out. A hold of a
/// session that is gone (db::SessionLive) keeps nothing and is not among
/// them.
class LiveHolds {
public:
    /// Reads them inside the caller's transaction, which must write.
    LiveHolds(const db::Database &db, const QString &table, const QList<DocumentRange> &ranges);

    /// The held documents, by type and number.
    const QList<HeldDocument> &documents() const { return documents_; }
    bool none() const { return documents_.isEmpty(); }

    /// The condition that the document of a row, whose type and number are
    /// the expressions `transaccion` and `numero`, is one of them, for a
    /// statement of the caller's transaction: "1 = 0" when none is, else the
    /// documents compared one by one, bound by bind().
    QString heldCondition(const QString &transaccion, const QString &numero) const;
    /// Binds the values of heldCondition() in `q`.
    void bind(db::Query &q) const;

private:
    QList<HeldDocument> documents_;
};

/// What a batch tool says of the documents it passed over because a
/// workstation had them open: how many, which (type-number) when there are
/// at most five, and that running it again later takes them.
QString PassedOverText(const QList<HeldDocument> &left);

}  // namespace tv::core
