/*
 * Reads and writes client records, together with the payment forms ticked for each client and a
 * log of the statements that saved them. Column lists drive both directions: one maps columns to
 * record members, two more fix the order of the insert and the update. SaveClient uses those
 * orders twice, once for the statement it runs with bound values and once for the readable text it
 * logs, so the two list the same columns. The client row, the log row and the payment forms are
 * written in one transaction.
 */
#include "catalogs/partners/clientes.h"

#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/rows.h"

#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

namespace tv::partners {

namespace {

// The CLIENTES columns that hold a member of ClientRecord as it is, listed
// once for reading and writing. The three flags keep values of their own
// (below).
const db::Columns<ClientRecord> kColumns = {
    {"CODIGO", &ClientRecord::codigo, db::Text::Code},
    {"NOMBRE", &ClientRecord::nombre},
    {"RAZON", &ClientRecord::razon},
    {"DIRECCION", &ClientRecord::direccion},
    {"TELEFONO", &ClientRecord::telefono},
    {"FAX", &ClientRecord::fax},
    {"NIT", &ClientRecord::nit},
    {"MAIL", &ClientRecord::mail},
    {"GIRO", &ClientRecord::giro},
    {"LIMITE", &ClientRecord::limite},
    {"DIAS", &ClientRecord::dias},
    {"VENDEDOR", &ClientRecord::vendedor},
    {"PAGOS", &ClientRecord::pagos},
    {"FINANCIERO", &ClientRecord::financiero},
    {"GENERAL", &ClientRecord::general},
    {"DIA_PAGO", &ClientRecord::diaPago},
};

// The order in which the insert and the update list their columns, as the
// audit row records them; JURIDICO is never inserted, the code is the
// update's key.
const char *const kInsertOrder[] = {"CODIGO", "NOMBRE",     "RAZON",   "DIRECCION", "TELEFONO",  "FAX",
                                    "NIT",    "MAIL",       "LIMITE",  "AUTORIZA",  "DIAS",      "VENDEDOR",
                                    "PAGOS",  "FINANCIERO", "GENERAL", "DIA_PAGO",  "RETENEDOR", "GIRO"};
// Every name listed here needs an entry in kColumns or a branch of its own in storedValue.
const char *const kUpdateOrder[] = {"NOMBRE", "RAZON",    "DIRECCION", "TELEFONO",   "GIRO",     "FAX",
                                    "NIT",    "MAIL",     "LIMITE",    "AUTORIZA",   "JURIDICO", "RETENEDOR",
                                    "DIAS",   "VENDEDOR", "PAGOS",     "FINANCIERO", "GENERAL",  "DIA_PAGO"};

// A column of the client statements with the value the save binds.
struct Column {
    // Also serves as the placeholder: NOMBRE is bound as :NOMBRE.
    const char *name;
    QVariant value;
};

// Looks the column up in kColumns first and treats what is left as one of the three flags. The
// last return catches every remaining name, so a new column missing from both places would
// silently store the RETENEDOR value.
QVariant storedValue(const ClientRecord &c, const char *column)
{
    for (const auto &col : kColumns)
        if (qstrcmp(col.name, column) == 0) return db::ColumnValue(c, col);
    const QLatin1StringView flag(column);
    if (flag == "AUTORIZA") return c.autoriza ? 1 : 2;  // never 0
    // FindClient compares with the same "S", so the two must change together.
    if (flag == "JURIDICO") return c.juridico ? QStringLiteral("S") : QStringLiteral("N");
    return c.retenedor ? 1 : 0;  // RETENEDOR
}

// Pairs each name of an order list with the client's value, keeping the list's order. The array is
// taken by reference so that its length is deduced and the loop covers all of it.
template <std::size_t N>
std::vector<Column> columns(const ClientRecord &c, const char *const (&order)[N])
{
    std::vector<Column> out;
    for (const char *name : order) out.push_back({name, storedValue(c, name)});
    return out;
}

// A value as an SQL literal: text quoted with its quotes doubled, numbers as
// plain decimals without trailing zeros (1500.5, 0).
QString literal(const QVariant &v)
{
    // Four decimals are written first and then trimmed: 1500.5000 becomes 1500.5. For 100.0000 the
    // trimming stops at the point, which protects the zeros of the whole number, and the next step
    // drops the point to leave 100.
    if (v.metaType() == QMetaType::fromType<Money>()) {
        QString s = v.value<Money>().toString(4);
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
        // A minus sign left on a zero after trimming is dropped.
        return s == QStringLiteral("-0") ? QStringLiteral("0") : s;
    }
    if (v.metaType().id() == QMetaType::Int) return QString::number(v.toInt());
    // Whatever is neither Money nor an int is written as text, so it'll becomes 'it''ll'.
    QString s = v.toString();
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + u'\'';
}

QString name(const Column &c) { return QString::fromLatin1(c.name); }

// Expects the statement to name its placeholders as a colon and the column name, which is how
// SaveClient builds them.
void bindAll(db::Query &q, const std::vector<Column> &cols)
{
    // Texts bind through the text overload so that an empty one is stored as
    // the empty text, never as null.
    for (const Column &c : cols) {
        if (c.value.metaType().id() == QMetaType::QString) q.bind(u':' + name(c), c.value.toString());
        else q.bind(u':' + name(c), c.value);
    }
}

}  // namespace

QString StoredClientCode(const QString &typed) { return db::storedCode(typed); }

// Writes a digit for each marked position, in rising order: positions 0, 2 and 5 give "136". No
// marks give an empty text.
QString PaymentDaysText(const PaymentDays &days)
{
    QString out;
    for (int i = 0; i < 6; ++i)
        if (days[std::size_t(i)]) out += QChar(u'1' + i);
    return out;
}

// Reverses PaymentDaysText: "3" sets position 2. Characters outside 1 to 6 are skipped and
// repeated digits count once, so "3317" sets only positions 0 and 2.
PaymentDays PaymentDaysFromText(const QString &text)
{
    PaymentDays days{};
    for (const QChar ch : text)
        if (ch >= u'1' && ch <= u'6') days[std::size_t(ch.unicode() - u'1')] = true;
    return days;
}

std::optional<ClientRecord> FindClient(const db::Database &db, const QString &code)
{
    // kColumns fills the plain members; the callback adds the three flags, whose stored values
    // need translating.
    return db::FindRow<ClientRecord>(db, QStringLiteral("CLIENTES"), code, kColumns,
                                     [](const db::Query &q, ClientRecord &c) {
                                         c.retenedor = q.integer(QStringLiteral("RETENEDOR")) != 0;
                                         // Only 1 means authorised, so the 2 that storedValue
                                         // writes for "no" reads back as false, and so does a 0.
                                         c.autoriza = q.integer(QStringLiteral("AUTORIZA")) == 1;
                                         c.juridico = q.trimmed(QStringLiteral("JURIDICO")) == QStringLiteral("S");
                                     });
}

std::optional<QDate> LastPurchaseDate(const db::Database &db, const QString &code)
{
    // Without agency 01's movement table there is no purchase to show.
    if (!db::tableExists(db, QStringLiteral("MOV01A"))) return std::nullopt;
    // Only movements whose transaction type has TIPO_A 'F' count as purchases.
    db::Query q(db, QStringLiteral("SELECT MAX(FECHA) AS UC FROM MOV01A WHERE TRANSACCION IN "
                                   "(SELECT CODIGO FROM TRANSACCIONES WHERE TIPO_A = 'F') AND CLIENTE = :c"));
    q.bindCode(QStringLiteral(":c"), code).exec();
    // MAX over no rows still returns one row holding null, so a client without purchases is caught
    // by the null test and not by next().
    if (!q.next() || q.isNull(QStringLiteral("UC"))) return std::nullopt;
    const QDate d = q.date(QStringLiteral("UC"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// No result means that the seller does not exist; a seller stored with an empty name still gives a
// text.
std::optional<QString> SellerName(const db::Database &db, const QString &code)
{
    db::Query q(db, QStringLiteral("SELECT NOMBRE FROM VENDEDORES WHERE CODIGO = :c"));
    q.bindCode(QStringLiteral(":c"), code).exec();
    if (!q.next()) return std::nullopt;
    return q.text(QStringLiteral("NOMBRE"));
}

QList<PaymentForm> PaymentFormCatalog(const db::Database &db)
{
    db::Query q(db, QStringLiteral("SELECT CODIGO, DESCRIPCION FROM CXC_FORMASPAGO ORDER BY CODIGO"));
    q.exec();
    QList<PaymentForm> out;
    while (q.next()) out.append({int(q.integer(QStringLiteral("CODIGO"))), q.text(QStringLiteral("DESCRIPCION"))});
    return out;
}

// Being a set, the result holds a form once even if the table has it twice for the client.
// SaveClientPaymentForms relies on sets to work out the differences.
QSet<int> ClientPaymentForms(const db::Database &db, const QString &code)
{
    db::Query q(db, QStringLiteral("SELECT PAGO FROM CXC_CLIENTEPAGO WHERE CLIENTE = :c"));
    q.bindCode(QStringLiteral(":c"), code).exec();
    QSet<int> out;
    while (q.next()) out.insert(int(q.integer(QStringLiteral("PAGO"))));
    return out;
}

// Builds the statement with its values written out, for the log; SaveClient runs its own version
// with bound values. An update reads like UPDATE CLIENTES SET NOMBRE = 'X', ..., DIA_PAGO = '136'
// WHERE CODIGO = 'C1'.
QString ClientStatementText(const ClientRecord &client, bool isNew)
{
    QStringList parts;
    if (isNew) {
        QStringList names;
        for (const Column &c : columns(client, kInsertOrder)) {
            names << name(c);
            parts << literal(c.value);
        }
        return QStringLiteral("INSERT INTO CLIENTES(") + names.join(u',') + QStringLiteral(")  VALUES(")
               + parts.join(u',') + u')';
    }
    for (const Column &c : columns(client, kUpdateOrder)) parts << name(c) + QStringLiteral(" = ") + literal(c.value);
    return QStringLiteral("UPDATE CLIENTES SET ") + parts.join(QStringLiteral(", "))
           + QStringLiteral(" WHERE CODIGO = ") + literal(StoredClientCode(client.codigo));
}

// Writes the client first, then the log row, then the payment forms, and returns the logged text.
// An exception at any step leaves before the commit. A null forms pointer leaves the client's
// payment forms as they are.
QString SaveClient(const db::Database &db, const ClientRecord &client, bool isNew, const QString &userCode,
                   const PaymentFormEdit *forms)
{
    const QString code = StoredClientCode(client.codigo);
    db::Transaction tx(db);
    if (isNew) {
        // Looks for the code first, so that a duplicate ends in a message naming it.
        db::Query seen(db, QStringLiteral("SELECT 1 FROM CLIENTES WHERE CODIGO = :c"));
        seen.bindCode(QStringLiteral(":c"), code).exec();
        if (seen.next()) throw db::DbError(QStringLiteral("YA EXISTE UN CLIENTE CON EL CODIGO ") + code);
        const auto cols = columns(client, kInsertOrder);
        QStringList names, holders;
        for (const Column &c : cols) {
            names << name(c);
            holders << u':' + name(c);
        }
        db::Query ins(db, QStringLiteral("INSERT INTO CLIENTES(") + names.join(u',') + QStringLiteral(") VALUES(")
                              + holders.join(u',') + u')');
        bindAll(ins, cols);
        ins.exec();
    } else {
        const auto cols = columns(client, kUpdateOrder);
        QStringList sets;
        for (const Column &c : cols) sets << name(c) + QStringLiteral(" = :") + name(c);
        db::Query upd(db, QStringLiteral("UPDATE CLIENTES SET ") + sets.join(QStringLiteral(", "))
                              + QStringLiteral(" WHERE CODIGO = :codigo"));
        bindAll(upd, cols);
        // The update list leaves out CODIGO, so the key is bound here on its own; a save never
        // changes a client's code.
        upd.bindCode(QStringLiteral(":codigo"), code).exec();
        // No row touched is taken to mean that the client is gone, and the throw keeps a log entry
        // from being written for it.
        if (upd.rowsAffected() == 0)
            throw db::DbError(QStringLiteral("EL CLIENTE ") + code + QStringLiteral(" NO EXISTE"));
    }

    // Built from the same record and the same column order as the statement that has just run.
    const QString audit = ClientStatementText(client, isNew);
    LogClientStatement(db, code, userCode, audit);
    if (forms) SaveClientPaymentForms(db, code, *forms);
    tx.commit();
    return audit;
}

// Opens no transaction of its own, so within SaveClient the log row is committed together with the
// client. The code is normalised here too, so REF2 has the stored form even when a caller passes
// it as typed.
void LogClientStatement(const db::Database &db, const QString &code, const QString &userCode, const QString &statement)
{
    db::Query log(db, QStringLiteral("INSERT INTO SQL_LOGS(REF1, REF2, USUARIO, FECHA, ISQL) "
                                     "VALUES('CLIENTES', :ref2, :usuario, :fecha, :isql)"));
    log.bind(QStringLiteral(":ref2"), StoredClientCode(code))
        .bind(QStringLiteral(":usuario"), userCode)
        .bind(QStringLiteral(":fecha"), Clock::now())
        .bind(QStringLiteral(":isql"), statement)
        .exec();
}

// Writes only the differences between the forms loaded and those now checked. With 1, 2, 3 loaded
// and 2, 3, 5 checked, it deletes 1, adds 5 and leaves the rows of 2 and 3 alone. Equal sets
// change nothing.
void SaveClientPaymentForms(const db::Database &db, const QString &code, const PaymentFormEdit &forms)
{
    db::Query del(db, QStringLiteral("DELETE FROM CXC_CLIENTEPAGO WHERE CLIENTE = :c AND PAGO = :p"));
    for (int pago : forms.loaded - forms.checked)
        del.bindCode(QStringLiteral(":c"), code).bind(QStringLiteral(":p"), pago).exec();
    // Cleared first, so a form another workstation added meanwhile is not stored twice.
    db::Query add(db, QStringLiteral("INSERT INTO CXC_CLIENTEPAGO(CLIENTE, PAGO) VALUES(:c, :p)"));
    for (int pago : forms.checked - forms.loaded) {
        del.bindCode(QStringLiteral(":c"), code).bind(QStringLiteral(":p"), pago).exec();
        add.bindCode(QStringLiteral(":c"), code).bind(QStringLiteral(":p"), pago).exec();
    }
}

}  // namespace tv::partners
