/*
 * Builds the SQL behind the search families, runs it and copies the rows into a ResultSet that no
 * longer needs the query. RunSearch picks the family from the kind and passes on only the inputs
 * that family uses. The text searches go through runContains, which binds one pattern to each
 * numbered placeholder, while the client and bank lookups bind codes compared for equality.
 * LedgerAccounts works differently: it reads a dbf table from a folder and filters it in memory.
 * AddParentChild and ReactivateArticle write, each inside its own transaction.
 */
#include "search/searchqueries.h"

#include "platform/db/dialect.h"
#include "platform/dbf/table.h"
#include "search/like.h"

#include <QSet>

namespace tv::search {

using db::Query;

// Scans from the left, so if two columns share a name the first one wins.
int ResultSet::column(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant ResultSet::value(int row, const QString &name) const
{
    const int c = column(name);
    // Both indexes are checked before rows[row], which must not be given a row out of range; an
    // unknown column or row gives an invalid QVariant instead.
    if (c < 0 || row < 0 || row >= rows.size()) return {};
    // QList::value also covers a row shorter than the column list, giving an invalid QVariant for
    // the missing cell.
    return rows[row].value(c);
}

namespace {

// Reads every row of an executed query; `names` are the columns as the kind
// knows them (the engines differ in the letter case they report).
ResultSet readAll(Query &q, const QStringList &names)
{
    ResultSet r;
    // Names and values are paired by position alone: names[0] labels the first selected column.
    // Whoever reorders or adds a column in a SELECT must change the list passed here in the same
    // way, or values end up under the wrong name without any error.
    r.columns = names;
    const int n = int(names.size());
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) row.append(q.value(i));
        r.rows.append(std::move(row));
    }
    return r;
}

// The statement must use the placeholders :p1 up to :pN, where N is `placeholders`; with 2, the
// same pattern is bound to :p1 and :p2. The :trigramas placeholder is bound only when `match` has
// text, so the statement has to contain it in exactly that case.
ResultSet runContains(const db::Database &db, const QString &sql, int placeholders, const QString &criterion,
                      const QStringList &names, const QString &match = {})
{
    Query q(db, sql);
    const QString pattern = containsPattern(criterion);
    for (int i = 1; i <= placeholders; ++i) q.bind(QStringLiteral(":p%1").arg(i), pattern);
    if (!match.isEmpty()) q.bind(QStringLiteral(":trigramas"), match);
    q.exec();
    return readAll(q, names);
}

ResultSet codeNameSearch(const db::Database &db, const QString &table, const QString &criterion)
{
    // A table name cannot be a bound parameter, so it is joined into the text after going through
    // checkedIdentifier. The two conditions stand without parentheses because nothing is combined
    // with them by AND; a further filter would need them. CODIGO as the second sort key fixes the
    // order of equal names.
    const QString sql =
        QStringLiteral("SELECT CODIGO, NOMBRE FROM ") + db::scannedTable(db, db::checkedIdentifier(table))
        + QStringLiteral(" WHERE ") + likeCondition(db.engine(), QStringLiteral("CODIGO"), QStringLiteral(":p1"))
        + QStringLiteral(" OR ") + likeCondition(db.engine(), QStringLiteral("NOMBRE"), QStringLiteral(":p2"))
        + QStringLiteral(" ORDER BY ") + db::spanish(QStringLiteral("NOMBRE")) + QStringLiteral(", CODIGO");
    return runContains(db, sql, 2, criterion, {QStringLiteral("CODIGO"), QStringLiteral("NOMBRE")});
}

// Articles have an index that holds every column this search reads, which
// SQLite reads in order without touching the table; with three characters in
// a row outside the wildcards it reads only the articles the trigram index
// names. Equal descriptions come in code order, as that index holds them.
ResultSet articleSearch(const db::Database &db, bool active, const QString &criterion)
{
    // An article whose ACTIVO is empty counts as active.
    QString match;
    // An empty condition means there is nothing to filter by text, and the WHERE then holds only
    // the ACTIVO test.
    const QString matching = articleMatch(db.engine(), criterion);
    // articleSource fills `match` while this text is being put together, so the statement must be
    // complete before runContains receives `match`. An empty ACTIVO is not equal to 0 in SQL, so
    // such an article is missing from the inactive list and each article appears in just one of
    // the two.
    const QString sql = QStringLiteral("SELECT CODIGO, DESCRIPCION, MEDIDA FROM ")
                        + articleSource(db, criterion, QStringLiteral("ARTICULOS"), &match) + QStringLiteral(" WHERE ")
                        + (matching.isEmpty() ? QString() : matching + QStringLiteral(" AND "))
                        + (active ? QStringLiteral("COALESCE(ACTIVO, 1) <> 0") : QStringLiteral("ACTIVO = 0"))
                        + QStringLiteral(" ORDER BY ") + db::spanish(QStringLiteral("DESCRIPCION"))
                        + QStringLiteral(", CODIGO");
    // The count has to follow the condition: without one there are no pattern placeholders, so 0
    // are bound; otherwise :p1 and :p2 are.
    return runContains(db, sql, matching.isEmpty() ? 0 : 2, criterion,
                       {QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION"), QStringLiteral("MEDIDA")}, match);
}

// FACTURA and PEDIDO are texts joined from two columns. A TRANSACCION of 'FA ' and a FACTURA of
// 120 read FA-120, since RTRIM drops the padding before the dash. Rows are sorted by client code,
// not by the name that was searched.
ResultSet voucherSearch(const db::Database &db, const QString &criterion)
{
    // The criterion is matched against the client's name only; a voucher
    // whose client has no row is not listed.
    const QString sql =
        QStringLiteral("SELECT V.NUMERO, V.FECHA_ENTREGA AS EMISION, V.FECHA_DEVOLUCION AS DEVOLUCION, V.CLIENTE, "
                       "C.NOMBRE, RTRIM(V.TRANSACCION) || '-' || CAST(V.FACTURA AS VARCHAR(20)) AS FACTURA, "
                       "RTRIM(V.SERIE_PEDIDO) || '-' || CAST(V.NUMERO_PEDIDO AS VARCHAR(20)) AS PEDIDO "
                       "FROM VALES_ENC V INNER JOIN CLIENTES C ON V.CLIENTE = C.CODIGO WHERE ")
        + likeCondition(db.engine(), QStringLiteral("C.NOMBRE"), QStringLiteral(":p1"))
        + QStringLiteral(" ORDER BY V.CLIENTE, V.NUMERO");
    return runContains(db, sql, 1, criterion,
                       {QStringLiteral("NUMERO"), QStringLiteral("EMISION"), QStringLiteral("DEVOLUCION"),
                        QStringLiteral("CLIENTE"), QStringLiteral("NOMBRE"), QStringLiteral("FACTURA"),
                        QStringLiteral("PEDIDO")});
}

// The inner join leaves out a purchase whose supplier has no row. Any TIPO other than 'L', an
// empty one included, is shown as EXTERIOR. The parentheses keep the three OR conditions together
// should another filter be added with AND.
ResultSet purchaseSearch(const db::Database &db, const QString &criterion)
{
    // Found by any one of its invoice number, its order number or its supplier's name.
    const QString sql =
        QStringLiteral("SELECT CE.NUMERO, CE.FECHA, P.NOMBRE, "
                       "CASE WHEN CE.TIPO = 'L' THEN 'LOCAL' ELSE 'EXTERIOR' END AS TIPO, "
                       "CE.FACTURA, CE.ORDEN, CE.MONEDA "
                       "FROM COMPRAS_ENC CE INNER JOIN PROVEEDORES P ON CE.PROVEEDOR = P.CODIGO WHERE (")
        + likeCondition(db.engine(), QStringLiteral("CE.FACTURA"), QStringLiteral(":p1")) + QStringLiteral(" OR ")
        + likeCondition(db.engine(), QStringLiteral("CE.ORDEN"), QStringLiteral(":p2")) + QStringLiteral(" OR ")
        + likeCondition(db.engine(), QStringLiteral("P.NOMBRE"), QStringLiteral(":p3"))
        + QStringLiteral(") ORDER BY CE.PROVEEDOR, CE.NUMERO");
    return runContains(db, sql, 3, criterion,
                       {QStringLiteral("NUMERO"), QStringLiteral("FECHA"), QStringLiteral("NOMBRE"),
                        QStringLiteral("TIPO"), QStringLiteral("FACTURA"), QStringLiteral("ORDEN"),
                        QStringLiteral("MONEDA")});
}

// The currency filter and its binding both depend on `byCurrency` and must stay in step. When it
// is true the filter applies even to an empty currency, unlike KavGetDeudaClie, where a blank one
// drops the filter.
ResultSet bankAccounts(const db::Database &db, bool byCurrency, const QString &currency)
{
    // Every account, also one whose bank code has no bank row.
    Query q(db, QStringLiteral("SELECT BC.IDTABLA, BC.CUENTA, B.BANCO FROM BANCOS_CUENTAS BC "
                               "LEFT JOIN BANCOS B ON B.CODIGO = BC.BANCO")
                    + (byCurrency ? QStringLiteral(" WHERE RTRIM(BC.MONEDA) = :m") : QString())
                    + QStringLiteral(" ORDER BY BC.IDTABLA"));
    if (byCurrency) q.bindCode(QStringLiteral(":m"), currency);
    q.exec();
    return readAll(q, {QStringLiteral("IDTABLA"), QStringLiteral("CUENTA"), QStringLiteral("BANCO")});
}

}  // namespace

ResultSet KavGetDeudaClie(const db::Database &db, const QString &client, const QString &currency)
{
    // A currency made only of blanks counts as none, so documents of all currencies are returned.
    const bool byCurrency = !currency.trimmed().isEmpty();
    // COALESCE on ESTADO keeps documents whose state is empty, since comparing a null with 'A'
    // would not be true and would drop them. The left join keeps a document whose transaction type
    // has no row, but only without a currency: with one, its T.MONEDA is null and fails the
    // comparison.
    Query q(db,
            QStringLiteral("SELECT E.CXC_TRANSACCION, T.DESCRIPCION, T.MONEDA, E.NUMERO, E.FECHA, E.VALOR, "
                           "E.ABONO, E.SALDO, COALESCE(E.POSTFE_VAL, 0) AS PROVISION "
                           "FROM CXC_ENC E LEFT JOIN CXC_TRANSACCIONES T ON T.CODIGO = E.CXC_TRANSACCION "
                           "WHERE E.CLIENTE = :c AND E.TIPO = 'C' AND E.SALDO > 0 AND COALESCE(E.ESTADO, '') <> 'A'")
                + (byCurrency ? QStringLiteral(" AND RTRIM(T.MONEDA) = :m") : QString())
                + QStringLiteral(" ORDER BY E.FECHA, E.CXC_TRANSACCION, E.NUMERO"));
    q.bindCode(QStringLiteral(":c"), client);
    if (byCurrency) q.bindCode(QStringLiteral(":m"), currency);
    q.exec();
    return readAll(q, {QStringLiteral("CXC_TRANSACCION"), QStringLiteral("DESCRIPCION"), QStringLiteral("MONEDA"),
                       QStringLiteral("NUMERO"), QStringLiteral("FECHA"), QStringLiteral("VALOR"),
                       QStringLiteral("ABONO"), QStringLiteral("SALDO"), QStringLiteral("PROVISION")});
}

ResultSet kavConCheques(const db::Database &db, const QString &client)
{
    // A payment line is tied to its document by transaction and number together, and the client is
    // read from that document, so a line without one is not listed. A missing transaction type
    // only leaves DESCRIPCION null.
    Query q(db, QStringLiteral("SELECT P.BANCO, P.NUMERO_EX AS CHEQUE, P.VALOR, T.DESCRIPCION, P.CXC_TRANSACCION, "
                               "E.FECHA, P.NUMERO, P.MONEDA, P.MOV_ID "
                               "FROM CXC_PAGOS P "
                               "INNER JOIN CXC_ENC E ON E.CXC_TRANSACCION = P.CXC_TRANSACCION AND E.NUMERO = P.NUMERO "
                               "LEFT JOIN CXC_TRANSACCIONES T ON T.CODIGO = P.CXC_TRANSACCION "
                               "WHERE E.CLIENTE = :c AND P.TIPO_PAGO = 'CH' "
                               "ORDER BY E.FECHA, P.CXC_TRANSACCION, P.NUMERO, P.NUMERO_EX"));
    q.bindCode(QStringLiteral(":c"), client);
    q.exec();
    return readAll(q, {QStringLiteral("BANCO"), QStringLiteral("CHEQUE"), QStringLiteral("VALOR"),
                       QStringLiteral("DESCRIPCION"), QStringLiteral("CXC_TRANSACCION"), QStringLiteral("FECHA"),
                       QStringLiteral("NUMERO"), QStringLiteral("MONEDA"), QStringLiteral("MOV_ID")});
}

ResultSet LedgerAccounts(const QString &folder, const QString &criterion)
{
    const QString path = dbf::findTable(folder, QStringLiteral("co01"));
    // The missing table is reported here, before any open, so that the message can name the
    // folder.
    if (path.isEmpty())
        throw dbf::Error(QStringLiteral("NO SE ENCONTRO LA TABLA DE CUENTAS CONTABLES (co01) EN LA CARPETA \"%1\"")
                             .arg(folder.trimmed()));
    const dbf::Table chart = dbf::Table::open(path, dbf::Table::Mode::ReadOnly);
    const QString pattern = containsPattern(criterion);
    ResultSet r;
    r.columns = {QStringLiteral("codigo_cta"), QStringLiteral("nombre_cta")};
    // Duplicates are judged by code and name together, with letter case. The rows 1101 CAJA, 1101
    // CAJA and 1101 BANCOS give two results, each at the place where it first appeared.
    QSet<QPair<QString, QString>> seen;
    for (const dbf::Record &rec : chart.records()) {
        const QString code = rec.text(QStringLiteral("codigo_cta"));
        const QString name = rec.text(QStringLiteral("nombre_cta"));
        // The upper-cased copies serve the comparison only; the result keeps both texts as the
        // table holds them.
        if (!likeMatch(name.toUpper(), pattern) && !likeMatch(code.toUpper(), pattern)) continue;
        if (seen.contains({code, name})) continue;
        seen.insert({code, name});
        r.rows.append({code, name});
    }
    return r;
}

ResultSet RunSearch(const db::Database &db, const SearchKind &kind, const SearchInputs &in)
{
    switch (kind.family) {
    case Family::None: return {};
    case Family::CodeName: return codeNameSearch(db, kind.table, in.criterion);
    case Family::ActiveArticles: return articleSearch(db, true, in.criterion);
    case Family::InactiveArticles: return articleSearch(db, false, in.criterion);
    case Family::Vouchers: return voucherSearch(db, in.criterion);
    case Family::Purchases: return purchaseSearch(db, in.criterion);
    // Only kind 63 limits the documents to a currency; other kinds of this family pass an empty
    // text, which turns the filter off.
    case Family::ClientDocuments: return KavGetDeudaClie(db, in.clientCode, kind.kind == 63 ? in.currency : QString());
    case Family::ClientCheques: return kavConCheques(db, in.clientCode);
    case Family::LedgerAccounts: return LedgerAccounts(in.ledgerFolder, in.criterion);
    case Family::BankAccounts: return bankAccounts(db, kind.kind == 82, in.tag);
    }
    // Reached only by a value outside the cases above. With no default label, compilers can warn
    // when a new family has no case.
    return {};
}

ParentChildResult AddParentChild(const db::Database &db, const QString &parent, const QString &child)
{
    // Removes trailing blanks only, so "A1 " equals "A1" while " A1" stays a different code.
    const auto rtrim = [](QString s) {
        while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
        return s;
    };
    // An all-blank child is refused too. With parent "AB" the child "ab " is refused, as letter
    // case and trailing blanks are ignored.
    if (rtrim(child).isEmpty() || rtrim(child).compare(rtrim(parent), Qt::CaseInsensitive) == 0)
        return ParentChildResult::Refused;
    db::Transaction tx(db);
    // One hit in either column is enough to refuse: as HIJO the code already has a parent, as
    // PADRE it has children of its own. The check runs inside the transaction that also holds the
    // inserts.
    Query check(db, QStringLiteral("SELECT 1 FROM PADRES_HIJOS WHERE HIJO = :c1 OR PADRE = :c2 LIMIT 1"));
    check.bindCode(QStringLiteral(":c1"), child).bindCode(QStringLiteral(":c2"), child).exec();
    if (check.next()) return ParentChildResult::Refused;
    // The sale-price formula first, then the cost formula.
    for (const char *type : {"VG", "CG"}) {
        // The two rows differ only in TIPO.
        Query ins(db, QStringLiteral("INSERT INTO PADRES_HIJOS (ORDEN, FACTOR, PADRE, HIJO, TIPO, DESCRIPCION) "
                                     "VALUES (1, 'P', :p, :c, :t, 'PADRE')"));
        ins.bindCode(QStringLiteral(":p"), parent)
            .bindCode(QStringLiteral(":c"), child)
            .bind(QStringLiteral(":t"), QString::fromLatin1(type))
            .exec();
    }
    // Reached only after both inserts; an exception from either one skips the commit.
    tx.commit();
    return ParentChildResult::Added;
}

// No row count is checked, so a code that matches no article changes nothing and still returns
// normally.
void ReactivateArticle(const db::Database &db, const QString &code)
{
    db::Transaction tx(db);
    Query(db, QStringLiteral("UPDATE ARTICULOS SET ACTIVO = 1 WHERE CODIGO = :c"))
        .bindCode(QStringLiteral(":c"), code)
        .exec();
    tx.commit();
}

}  // namespace tv::search
