/*
 * Holds the rules and database steps that entry windows share when they write a receivable
 * document. A window checks its fields with the rule functions, draws a number, builds the MOV_ID
 * from it and then saves; a posting with its own transaction can call the insert directly. Drawing
 * a number comes before the save and outside its transaction, because an automatic counter commits
 * on its own. The list entry functions at the end carry a code in a fixed five-character prefix.
 */
#include "receivables/documents/documents.h"

#include "core/counters.h"
#include "core/format.h"
#include "core/helpers.h"
#include "platform/db/clock.h"
#include "platform/db/rows.h"
#include "platform/db/textguard.h"
#include "platform/ui/messages.h"
#include "receivables/documents/conceptos.h"

using namespace Qt::StringLiterals;

namespace tv::receivables {

namespace {
const QString kError = QStringLiteral("ERROR");

// The text is read as Latin-1, so literals passed here should stay plain ASCII: an accented letter
// stored as UTF-8 would show as two wrong characters.
void refuse(QWidget *parent, const char *text, ui::Icon icon)
{
    ui::MsgBox(parent, QString::fromLatin1(text), ui::Buttons::Ok, icon, kError);
}

void showNumberTaken(QWidget *parent)
{
    refuse(parent, "EL NUMERO DE TRANSACCION QUE DESEA INGRESAR YA EXISTE, POR FAVOR INGRESE OTRO NUMERO",
           ui::Icon::Information);
}
}  // namespace

std::optional<ReceivableTransactionType> FindReceivableType(const db::Database &db, const QString &code)
{
    using T = ReceivableTransactionType;
    return db::FindRow<T>(db, QStringLiteral("CXC_TRANSACCIONES"), code,
                          {{"CODIGO", &T::codigo},
                           {"DESCRIPCION", &T::descripcion},
                           {"TIPO", &T::tipo},
                           {"TIPOCORRELATIVO", &T::tipoCorrelativo},
                           {"CORRELATIVO", &T::correlativo},
                           {"FORMA", &T::forma},
                           {"CONDICION", &T::condicion},
                           {"MONEDA", &T::moneda}},
                          [](const db::Query &, T &t) {
                              // Blanks around the codes are removed so that exact comparisons,
                              // such as tipoCorrelativo against "A", work on padded columns. The
                              // description keeps its text as stored.
                              for (QString *s : {&t.codigo, &t.tipo, &t.tipoCorrelativo, &t.condicion, &t.moneda})
                                  *s = s->trimmed();
                          });
}

// Validity is tested first, so the accounting period check receives only real dates and the user
// sees one message at a time.
bool DocumentDateRule(const QDate &date, QWidget *parent)
{
    if (!date.isValid()) {
        refuse(parent, "INGRESE UNA FECHA DE EMISION CORRECTA", ui::Icon::Critical);
        return false;
    }
    return core::CheckAccountingPeriod(date, parent);
}

std::optional<QString> ClientRule(const db::Database &db, const QString &code, QWidget *parent, bool critical)
{
    auto name = db::FindRowText(db, QStringLiteral("CLIENTES"), code, QStringLiteral("NOMBRE"));
    if (!name) refuse(parent, "CODIGO DE CLIENTE INVALIDO", critical ? ui::Icon::Critical : ui::Icon::Information);
    return name;
}

// The text is parsed before shown is written, and shown is written on refusal too, so the box can
// display the amount as it was understood: "1500" becomes "1,500.00".
bool AmountRule(const QString &typed, QString &shown, QWidget *parent)
{
    const Money amount = core::ParseAmount(typed);
    const bool ok = amount > Money();
    if (!ok) refuse(parent, "INGRESE UN VALOR CORRECTO", ui::Icon::Information);
    shown = core::FormatAmount(amount, QStringLiteral("##,##0.00"));
    return ok;
}

bool DueDateRule(const QDate &date, const QDate &due, QWidget *parent)
{
    if (!due.isValid()) {
        refuse(parent, "INGRESE UNA FECHA DE VENCIMIENTO CORRECTA", ui::Icon::Critical);
        return false;
    }
    // Equal dates pass: a document of 10 March may fall due on 10 March, but not on 9 March.
    if (date.isValid() && date > due) {
        refuse(parent, "LA FECHA DE VENCIMIENTO DEBE SER MAYOR O IGUAL A LA DE EMISION", ui::Icon::Critical);
        return false;
    }
    return true;
}

std::optional<DrawnNumber> NextReceivableNumber(const db::Database &db, const QString &code, const QString &typed,
                                                QWidget *parent)
{
    const auto type = FindReceivableType(db, code);
    if (type && type->tipoCorrelativo == QStringLiteral("A")) {
        // Read and raised in one statement, committed on its own.
        const qlonglong taken = db::takeCounter(db, QStringLiteral("CXC_TRANSACCIONES"), QStringLiteral("CODIGO"),
                                                type->codigo, QStringLiteral("CORRELATIVO"));
        // A negative result means no number was taken; it falls through to the typed number, just
        // as an unknown type does.
        if (taken >= 0) return DrawnNumber{QString::number(taken), taken};
    }
    // The typed text is kept as shown while numero takes its whole part, so "0015" is stored as
    // number 15 but appears as 0015 in the MOV_ID.
    const Money number = core::ParseAmount(typed);
    if (number <= Money()) {
        refuse(parent, "INGRESE UN CORRELATIVO CORRECTO", ui::Icon::Information);
        return std::nullopt;
    }
    // NUMERO holds whole numbers.
    return DrawnNumber{typed, qlonglong(number.integerPart())};
}

// Type "FA" with the shown number "0015" gives "FA-0015".
QString ReceivableMovId(const QString &code, const QString &shownNumber) { return code + u'-' + shownNumber; }

// Compares the numeric value within the type, so "15" and "0015" count as the same number although
// their MOV_IDs differ.
bool ReceivableNumberUsed(const db::Database &db, const QString &code, qlonglong numero)
{
    db::Query q(db, QStringLiteral("SELECT 1 FROM CXC_ENC WHERE CXC_TRANSACCION = :t AND NUMERO = :n LIMIT 1"));
    q.bindCode(QStringLiteral(":t"), code).bind(QStringLiteral(":n"), numero).exec();
    return q.next();
}

void InsertReceivableDocument(const db::Database &db, const ReceivableDocument &doc)
{
    // A charge falls due on a day of its own; the other documents may leave it empty.
    db::checkedDate(doc.fecha);
    if (doc.tipo == QStringLiteral("C")) db::checkedDate(doc.vence);
    db::Query ins(db, QStringLiteral("INSERT INTO CXC_ENC(MOV_ID,CXC_TRANSACCION,NUMERO,CLIENTE,FECHA,TIPO,"
                                     "DESCRIPCION,VALOR,SALDO,USUARIO,FECHA_INGRESO,ABONO,CONCEPTO,VENCE,"
                                     "ESTADO,MOTIVO) VALUES(:id,:t,:n,:c,:f,:tipo,:d,:v,:s,:u,:ing,0,:con,"
                                     ":vence,:e,:m)"));
    // VALOR and SALDO are bound to the same amount and ABONO is a literal 0, so a new document
    // starts with its whole value open.
    ins.bind(QStringLiteral(":id"), doc.movId)
        .bindCode(QStringLiteral(":t"), doc.transaccion)
        .bind(QStringLiteral(":n"), doc.numero)
        .bindCode(QStringLiteral(":c"), doc.cliente)
        .bind(QStringLiteral(":f"), doc.fecha)
        .bind(QStringLiteral(":tipo"), doc.tipo)
        .bind(QStringLiteral(":d"), doc.descripcion)
        .bind(QStringLiteral(":v"), doc.valor)
        .bind(QStringLiteral(":s"), doc.valor)
        .bind(QStringLiteral(":u"), doc.usuario)
        .bind(QStringLiteral(":ing"), Clock::now())
        .bind(QStringLiteral(":con"), doc.concepto)
        .bind(QStringLiteral(":vence"), doc.vence);
    // An empty state or reason is written as NULL, not as an empty text, so a query on these
    // columns has to allow for NULL.
    for (const auto &[place, text] : {std::pair{u":e"_s, doc.estado}, std::pair{u":m"_s, doc.motivo}}) {
        if (text.isEmpty()) ins.bindNull(place);
        else ins.bind(place, text);
    }
    ins.exec();
}

// Returns true only after the commit. The other ways out are a refusal, which leaves the block
// without committing and shows one message, or an exception passed on to the caller.
bool SaveReceivableDocument(const db::Database &db, const ReceivableDocument &doc, QWidget *parent,
                            const std::function<QString()> &check, const std::function<void()> &after)
{
    // Both results live outside the try block so that they outlast the transaction and the message
    // can be chosen after it has ended.
    bool taken = false;
    QString refusal;
    try {
        db::Transaction tx(db);
        taken = ReceivableNumberUsed(db, doc.transaccion, doc.numero);
        // The caller's check is skipped when the number is taken, so a used number takes
        // precedence over any other refusal.
        if (!taken && check) refusal = check();
        if (!taken && refusal.isEmpty()) {
            InsertReceivableDocument(db, doc);
            if (after) after();
            tx.commit();
            return true;
        }
    } catch (const db::DbError &) {
        // Another workstation wrote this number (or this MOV_ID) between the
        // test and the insert: the same refusal as the test's.
        db::Query id(db, QStringLiteral("SELECT 1 FROM CXC_ENC WHERE MOV_ID = :id LIMIT 1"));
        id.bind(QStringLiteral(":id"), doc.movId).exec();
        // The transaction object is already destroyed when a handler runs, so these tests happen
        // outside it. Both keys are looked up because either the MOV_ID or the type and number may
        // have collided.
        taken = id.next() || ReceivableNumberUsed(db, doc.transaccion, doc.numero);
        // An error that no used number explains, including one raised by check or after, goes on
        // to the caller unchanged.
        if (!taken) throw;
    }
    // Told once the transaction is over, so no lock waits on the user.
    if (taken) showNumberTaken(parent);
    else ui::MsgBox(parent, refusal, ui::Buttons::Ok, ui::Icon::Information, kError);
    return false;
}

// An unknown type and a type with a blank currency both give an empty text, so a caller cannot
// tell them apart here.
QString ReceivableTypeCurrency(const db::Database &db, const QString &code)
{
    const auto moneda = db::FindRowText(db, QStringLiteral("CXC_TRANSACCIONES"), code, QStringLiteral("MONEDA"));
    return moneda ? moneda->trimmed() : QString();
}

// An empty type currency differs from any cost currency that is not empty, so such a type also
// asks for a rate.
bool NeedsAccountingRate(const QString &typeCurrency, const QString &costCurrency)
{
    return typeCurrency != costCurrency;
}

// Code "FA" becomes FA and three blanks, then the dash and the description. Code that reads an
// entry back counts on this width of five.
QString CodeEntry(const QString &code, const QString &description)
{
    return core::PadText(code, 5, true) + QStringLiteral(" - ") + description;
}

QStringList ConceptEntries(const db::Database &db)
{
    QStringList out;
    for (const ReceivableConcept &c : ListConcepts(db)) out << CodeEntry(c.codigo, c.descripcion);
    return out;
}

// The padding blanks are kept, which is the form the concepto field of a document expects; trim
// the result before comparing it with a bare code.
QString ConceptOfEntry(const QString &entry) { return entry.left(5); }

}  // namespace tv::receivables
