/*
 * Checks text bound to a statement against the column it is written to. statementTargets splits an
 * INSERT or UPDATE into tokens and pairs its placeholders with columns; TextGuard adds the
 * declared lengths read from the database catalogue and caches the result by statement text;
 * checkBoundText then refuses or trims a value using one such target. A statement shape the parser
 * does not follow gives fewer targets, not an error, so its texts get no length check. The caches
 * hold until forget() is called, and changesSchema recognises statements that can make them stale.
 */
#include "platform/db/textguard.h"

#include "platform/db/database.h"
#include "platform/text/controlchars.h"

#include <QRegularExpression>

namespace tv::db {

namespace {

// ---------------------------------------------------------------- statement text

struct Token {
    // Other matters by its presence: it keeps an expression such as `:a + 1` from looking like a
    // lone placeholder, which is the one form tied to a column.
    enum Kind { Word, Placeholder, Punct, Other } kind;
    QString text;  // words upper case, without quotes
};

bool wordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// The statement as words (names and keywords, a dotted name as one word),
// placeholders and the punctuation that shapes it; literals and comments
// become Other.
QList<Token> tokens(const QString &sql)
{
    QList<Token> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n') ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            // An unclosed comment takes the rest of the statement, so the loop still ends.
            i = end < 0 ? n : end + 2;
        } else if (c == u'\'') {
            for (++i; i < n; ++i) {
                if (sql[i] != u'\'') continue;
                // A doubled quote is part of the literal, so 'O''HARA' is one token, and a `?` or
                // comma inside the quotes is never taken for a placeholder or a separator.
                if (i + 1 < n && sql[i + 1] == u'\'') ++i;
                else break;
            }
            ++i;
            out.append(Token{Token::Other, QString()});
        } else if (c == u'?') {
            out.append(Token{Token::Placeholder, QStringLiteral("?")});
            ++i;
        } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            const qsizetype start = i++;
            while (i < n && wordChar(sql[i])) ++i;
            // The colon stays in the text and the case is kept, so the name is the key later used
            // in `named`, exactly as the statement spells it.
            out.append(Token{Token::Placeholder, sql.mid(start, i - start)});
        } else if (c == u'(' || c == u')' || c == u',' || c == u'=') {
            out.append(Token{Token::Punct, QString(c)});
            ++i;
        } else if (wordChar(c) || c == u'"') {
            QString word;
            while (i < n && (wordChar(sql[i]) || sql[i] == u'"' || sql[i] == u'.')) {
                // Quotes are dropped and the case folded, so "main"."Clientes" and MAIN.CLIENTES
                // give the same word and share one entry in the table cache.
                if (sql[i] != u'"') word += sql[i];
                ++i;
            }
            out.append(Token{Token::Word, word.toUpper()});
        } else {
            out.append(Token{Token::Other, QString(c)});
            ++i;
        }
    }
    return out;
}

bool isWord(const QList<Token> &t, qsizetype i, const char *word)
{
    // An index past the end answers false, which lets the parser look ahead without testing the
    // size each time.
    return i < t.size() && t[i].kind == Token::Word && t[i].text == QLatin1String(word);
}
bool isPunct(const QList<Token> &t, qsizetype i, char16_t c)
{
    return i < t.size() && t[i].kind == Token::Punct && t[i].text.at(0) == c;
}

// Splits the tokens from `i` at top-level commas up to the closing parenthesis
// (inParens) or a top-level word of `stops`; `i` ends on the token after.
QList<QList<Token>> list(const QList<Token> &t, qsizetype &i, bool inParens, const QStringList &stops = {})
{
    // Starts with one empty item so that last() is always valid; an empty list therefore comes
    // back as one empty item, not none.
    QList<QList<Token>> items(1);
    int depth = 0;
    for (; i < t.size(); ++i) {
        const Token &k = t[i];
        if (depth == 0 && !inParens && k.kind == Token::Word && stops.contains(k.text)) break;
        if (isPunct(t, i, u'(')) ++depth;
        // The depth drops only on a closing parenthesis, and one met at depth 0 ends the list. In
        // `:a, COALESCE(:b, 0))` the inner comma does not split, so the items are `:a` and the
        // whole COALESCE call.
        if (isPunct(t, i, u')') && depth-- == 0) {
            ++i;
            break;
        }
        if (depth == 0 && isPunct(t, i, u',')) items.append(QList<Token>());
        else items.last().append(k);
    }
    return items;
}

// The `?` places of the statement, in order, each without a column yet.
QStringList positionalPlaces(const QList<Token> &t)
{
    // Covers the whole statement, conditions included, so that an index here equals the position
    // of the bound value; places that are never tied keep an empty column.
    QStringList out;
    for (const Token &k : t)
        if (k.kind == Token::Placeholder && k.text == u'?') out.append(QString());
    return out;
}

// The number of `?` places before token `i`.
qsizetype placesBefore(const QList<Token> &t, qsizetype i)
{
    qsizetype n = 0;
    for (qsizetype k = 0; k < i && k < t.size(); ++k)
        if (t[k].kind == Token::Placeholder && t[k].text == u'?') ++n;
    return n;
}

// Pairs the n-th value with the n-th column. Only a value that is a lone placeholder is tied,
// because the text inside an expression is not what the column receives.
void tieValues(StatementTargets &out, const QList<Token> &t, qsizetype from, const QList<QList<Token>> &values,
               const QStringList &columns)
{
    qsizetype place = placesBefore(t, from);
    for (qsizetype v = 0; v < values.size(); ++v) {
        const QList<Token> &value = values[v];
        const bool single = value.size() == 1 && value[0].kind == Token::Placeholder;
        if (single && value[0].text == u'?') {
            if (v < columns.size() && place < out.positional.size()) out.positional[place] = columns[v];
        } else if (single && v < columns.size()) {
            out.named.insert(value[0].text, columns[v]);
        }
        // Places inside expressions are counted too, or later ones would shift: in `VALUES
        // (UPPER(?), ?)` for columns A and B, the first stays untied and the second, at index 1,
        // gets B.
        for (const Token &k : value)
            if (k.kind == Token::Placeholder && k.text == u'?') ++place;
    }
}

}  // namespace

StatementTargets statementTargets(const QString &sql)
{
    StatementTargets out;
    const QList<Token> t = tokens(sql);
    qsizetype i = 0;
    const auto skipOr = [&] {  // INSERT OR REPLACE, UPDATE OR IGNORE ...
        if (isWord(t, i, "OR")) i += 2;
    };
    if (isWord(t, 0, "INSERT")) {
        i = 1;
        skipOr();
        if (!isWord(t, i, "INTO") || i + 1 >= t.size() || t[i + 1].kind != Token::Word) return out;
        out.table = t[i + 1].text;
        i += 2;
        if (isWord(t, i, "AS")) i += 2;
        // Without a column list the values cannot be paired by name, so only the table is
        // returned.
        if (!isPunct(t, i, u'(')) return out;
        ++i;
        QStringList columns;
        // A column item that is not a single word adds an empty name instead of being skipped,
        // which keeps the following columns aligned with their values.
        for (const QList<Token> &c : list(t, i, true))
            columns << (c.size() == 1 && c[0].kind == Token::Word ? c[0].text : QString());
        out.positional = positionalPlaces(t);
        if (isWord(t, i, "VALUES")) {
            ++i;
            while (isPunct(t, i, u'(')) {
                // Saved before the call because list() moves `i` past the row. For the second row
                // of `VALUES (?, ?), (?, ?)`, placesBefore then starts the count at 2.
                const qsizetype from = ++i;
                tieValues(out, t, from, list(t, i, true), columns);
                if (!isPunct(t, i, u',')) break;
                ++i;
            }
        } else if (isWord(t, i, "SELECT")) {
            const qsizetype from = ++i;
            tieValues(out, t, from,
                      list(t, i, false, {QStringLiteral("FROM"), QStringLiteral("WHERE"), QStringLiteral("UNION")}),
                      columns);
        }
    } else if (isWord(t, 0, "UPDATE")) {
        i = 1;
        skipOr();
        if (i >= t.size() || t[i].kind != Token::Word) return out;
        out.table = t[i].text;
        ++i;
        if (!isWord(t, i, "SET")) return out;
        out.positional = positionalPlaces(t);
        const qsizetype from = ++i;
        // Stopping at these words keeps placeholders of the conditions out of the pairing: a text
        // compared in WHERE is not stored, so no column length applies to it.
        const QList<QList<Token>> sets =
            list(t, i, false, {QStringLiteral("WHERE"), QStringLiteral("FROM"), QStringLiteral("RETURNING")});
        qsizetype place = placesBefore(t, from);
        for (const QList<Token> &set : sets) {
            // Exactly `column = placeholder`; something like `SALDO = SALDO + :x` has more tokens
            // and is left untied.
            if (set.size() == 3 && set[0].kind == Token::Word && isPunct(set, 1, u'=')
                && set[2].kind == Token::Placeholder) {
                if (set[2].text == u'?') {
                    if (place < out.positional.size()) out.positional[place] = set[0].text;
                } else {
                    out.named.insert(set[2].text, set[0].text);
                }
            }
            for (const Token &k : set)
                if (k.kind == Token::Placeholder && k.text == u'?') ++place;
        }
    }
    return out;
}

// ---------------------------------------------------------------- lengths

const QHash<QString, int> &TextGuard::lengthsOf(const Database &db, const QString &table)
{
    // The reference returned points into the cache, so it is to be used before another table is
    // looked up or forget() runs. A table with no limits, or not found, is cached as an empty map.
    const auto known = tables_.constFind(table);
    if (known != tables_.constEnd()) return *known;
    QHash<QString, int> lengths;
    const qsizetype dot = table.indexOf(u'.');
    if (db.isSQLite()) {
        // The declared type keeps the length: VARCHAR(50), CHAR(1).
        static const QRegularExpression size(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
        Query q(db, dot > 0 ? QStringLiteral("SELECT name, type FROM pragma_table_info(:t, :s)")
                            : QStringLiteral("SELECT name, type FROM pragma_table_info(:t)"));
        // With no dot, indexOf gave -1 and mid(0) is the whole name; MAIN.CLIENTES is split into
        // table CLIENTES and schema MAIN.
        q.bind(QStringLiteral(":t"), table.mid(dot + 1));
        if (dot > 0) q.bind(QStringLiteral(":s"), table.left(dot));
        q.exec();
        while (q.next()) {
            const QString type = q.text(QStringLiteral("type")).toUpper();
            const auto m = size.match(type);
            // The CHAR test is needed because the pattern alone would also accept the size of a
            // numeric type such as DECIMAL(10). SQLite does not enforce these lengths itself.
            if (type.contains(QStringLiteral("CHAR")) && m.hasMatch())
                lengths.insert(q.text(QStringLiteral("name")).toUpper(), m.captured(1).toInt());
        }
    } else {
        // varchar(n) (type 1043) and char(n) (1042) keep n + 4 in atttypmod.
        Query q(db, QStringLiteral("SELECT attname, atttypmod - 4 AS len FROM pg_attribute "
                                   "WHERE attrelid = to_regclass(:t) AND attnum > 0 AND NOT attisdropped "
                                   "AND atttypid IN (1042, 1043) AND atttypmod > 4"));
        // to_regclass folds an unquoted name to lower case, so the upper-case name from the parser
        // finds an ordinary table, and gives NULL, hence no rows, for an unknown one. Column names
        // are raised to upper case below to match the parser's.
        q.bind(QStringLiteral(":t"), table).exec();
        while (q.next())
            lengths.insert(q.text(QStringLiteral("attname")).toUpper(), int(q.integer(QStringLiteral("len"))));
    }
    return *tables_.insert(table, lengths);
}

std::shared_ptr<const BindTargets> TextGuard::targetsOf(const Database &db, const QString &sql)
{
    // Only statements that write: a cheap look at the first word.
    const QStringView head = QStringView(sql).trimmed().left(6);
    if (head.compare(u"INSERT", Qt::CaseInsensitive) != 0 && head.compare(u"UPDATE", Qt::CaseInsensitive) != 0)
        return nullptr;
    const auto known = statements_.constFind(sql);
    // The stored pointer may be null: a statement with nothing to check is remembered too and not
    // parsed again.
    if (known != statements_.constEnd()) return *known;

    std::shared_ptr<BindTargets> out;
    const StatementTargets st = statementTargets(sql);
    if (!st.table.isEmpty() && (!st.named.isEmpty() || !st.positional.isEmpty())) {
        const QHash<QString, int> &lengths = lengthsOf(db, st.table);
        const auto target = [&](const QString &column) {
            // Length 0 means no limit, both for an untied place and for a column without a
            // declared length.
            return TextTarget{column, column.isEmpty() ? 0 : lengths.value(column)};
        };
        auto b = std::make_shared<BindTargets>();
        bool any = false;
        for (auto it = st.named.begin(); it != st.named.end(); ++it) {
            const TextTarget t = target(it.value());
            if (t.length > 0) {
                b->named.insert(it.key(), t);
                any = true;
            }
        }
        for (const QString &c : st.positional) {
            // Unlike named targets, those without a limit are kept, since dropping one would shift
            // the index of every place after it.
            b->positional.append(target(c));
            any = any || b->positional.last().length > 0;
        }
        if (any) out = b;
    }
    // Clearing the map does not disturb a caller still holding targets, as each result is shared
    // by pointer.
    if (statements_.size() > 2000) statements_.clear();  // texts built with varying names
    statements_.insert(sql, out);
    return out;
}

void TextGuard::forget()
{
    // Both caches go together, because the statement targets hold copies of the lengths in
    // tables_.
    statements_.clear();
    tables_.clear();
}

// ---------------------------------------------------------------- checks

void checkBoundText(QString &value, const TextTarget *target)
{
    const bool named = target && !target->column.isEmpty();
    // A lone surrogate would be stored altered (each engine differently): it
    // is refused as a control character is.
    if (text::hasStrayControls(value) || text::hasLoneSurrogates(value))
        throw DbError(named ? QStringLiteral("EL CAMPO %1 CONTIENE CARACTERES DE CONTROL QUE NO SE PUEDEN GUARDAR")
                                  .arg(target->column)
                            : QStringLiteral("EL TEXTO CONTIENE CARACTERES DE CONTROL QUE NO SE PUEDEN USAR"));
    // UTF-16 units are never fewer than characters, so a value whose size fits needs no counting.
    if (!named || target->length <= 0 || value.size() <= target->length) return;
    // Characters, not UTF-16 units, as both engines count them.
    qsizetype chars = 0, cut = -1;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i].isLowSurrogate()) continue;
        // `cut` is the index of the first character over the limit. With length 3 and the text A,
        // B, a surrogate pair, C, the low surrogate is skipped, C is the fourth character and cut
        // is 4.
        if (++chars == target->length + 1) cut = i;
    }
    // More units than the limit but not more characters: A, B and a surrogate pair are 4 units and
    // 3 characters.
    if (cut < 0) return;
    bool blanksOnly = true;
    for (qsizetype i = cut; i < value.size() && blanksOnly; ++i) blanksOnly = value[i] == u' ';
    if (blanksOnly) {
        // Excess made only of spaces is cut off in the caller's string: with length 3, "ABC  "
        // becomes "ABC", while "ABCD" goes on to the error, which reports 4 characters.
        value.truncate(cut);
        return;
    }
    throw DbError(QStringLiteral("EL CAMPO %1 ADMITE A LO SUMO %2 CARACTERES Y EL TEXTO TIENE %3")
                      .arg(target->column)
                      .arg(target->length)
                      .arg(chars));
}

bool changesSchema(const QString &sql)
{
    const QStringView head = QStringView(sql).trimmed();
    // Only the start of the text is compared, so a schema statement that follows another one or a
    // leading comment is not recognised.
    for (const char16_t *w : {u"CREATE", u"ALTER", u"DROP"})
        if (head.startsWith(QStringView(w), Qt::CaseInsensitive)) return true;
    return false;
}

const QDate &checkedDate(const QDate &date)
{
    // A null date is invalid too and throws. The argument itself is returned, so the check can be
    // written inside a larger expression, and a temporary lives only until that expression ends.
    if (!date.isValid()) throw DbError(QStringLiteral("LA FECHA NO ES VALIDA"));
    return date;
}

}  // namespace tv::db
