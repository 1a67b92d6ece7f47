/*
 * Builds the SQL text and the bound patterns for searches that find typed text inside a column,
 * and applies the same wildcard rules in memory. The pattern functions put the typed text in
 * capitals to meet the folded column of likeCondition(), and double each typed backslash because
 * the ESCAPE clause gives it a meaning. articleSource() cuts the contains-pattern back into its
 * literal runs to decide whether the trigram index can narrow the articles first.
 */
#include "search/like.h"

#include "platform/db/dialect.h"

#include <QList>

namespace tv::search {

QString likeCondition(db::Engine engine, const QString &column, const QString &placeholder)
{
    return db::folded(engine, column) + QStringLiteral(" LIKE ") + placeholder + QStringLiteral(" ESCAPE '\\'");
}

QString articleMatch(db::Engine engine, const QString &typed)
{
    if (typed.isEmpty()) return {};
    return QStringLiteral("(") + likeCondition(engine, QStringLiteral("CODIGO"), QStringLiteral(":p1"))
           + QStringLiteral(" OR ") + likeCondition(engine, QStringLiteral("DESCRIPCION"), QStringLiteral(":p2"))
           + QStringLiteral(")");
}

QString containsPattern(const QString &typed)
{
    QString t = typed.toUpper();
    t.replace(u'\\', QStringLiteral("\\\\"));
    return u'%' + t + u'%';
}

QString endingPattern(const QString &typed)
{
    QString t = typed.toUpper();
    // The backslash goes first: done last, it would also double the ones added for "%" and "_".
    // Typed "5%" becomes "%5\%", which matches texts ending in "5%".
    t.replace(u'\\', QStringLiteral("\\\\"));
    t.replace(u'%', QStringLiteral("\\%"));
    t.replace(u'_', QStringLiteral("\\_"));
    return u'%' + t;
}

namespace {
// The literal runs of a LIKE pattern: the text between its wildcards.
QStringList literalRuns(const QString &pattern)
{
    QStringList runs{QString()};
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\\' && i + 1 < pattern.size()) runs.back() += pattern[++i];
        else if (c == u'%' || c == u'_') runs << QString();
        else runs.back() += c;
    }
    return runs;
}
}  // namespace

QString articleSource(const db::Database &db, const QString &typed, const QString &table, QString *match)
{
    // Cleared before any return, so an empty match tells the caller that `table` came back and
    // :trigramas needs no value.
    match->clear();
    if (!db::searchesThroughTrigramTable(db)) return table;
    // A phrase of the index matches where its text stands in a column; one of
    // fewer than three characters matches nothing.
    QStringList phrases;
    // Typed "tornillo%1/2" gives the phrases "TORNILLO" and "1/2"; the empty runs beside the outer
    // "%" drop out. toUcs4() counts a surrogate pair as one character, and doubling a typed quote
    // keeps it inside its phrase.
    for (QString run : literalRuns(containsPattern(typed)))
        if (run.toUcs4().size() >= 3) phrases << u'"' + run.replace(u'"', QStringLiteral("\"\"")) + u'"';
    if (phrases.isEmpty() || !db::tableExists(db, QStringLiteral("ARTICULOS_TRIGRAMAS"))) return table;
    *match = phrases.join(QStringLiteral(" AND "));
    // The named articles lead (CROSS JOIN keeps that order of reading).
    return QStringLiteral("(SELECT I.CODIGO AS TRIGRAMA_CODIGO FROM ARTICULOS_TRIGRAMAS "
                          "JOIN ARTICULOS_TRIGRAMAS_ID I ON I.ID = ARTICULOS_TRIGRAMAS.rowid "
                          "WHERE ARTICULOS_TRIGRAMAS MATCH :trigramas) T "
                          "CROSS JOIN ARTICULOS ON ARTICULOS.CODIGO = T.TRIGRAMA_CODIGO");
}

bool likeMatch(const QString &text, const QString &pattern)
{
    // Pattern tokens: a literal character, "_" or "%".
    struct Token {
        QChar c;
        enum { Literal, One, Any } kind;
    };
    QList<Token> tokens;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\\' && i + 1 < pattern.size()) tokens.append({pattern[++i], Token::Literal});
        else if (c == u'%') tokens.append({c, Token::Any});
        else if (c == u'_') tokens.append({c, Token::One});
        else tokens.append({c, Token::Literal});
    }
    // Greedy matching with one back-tracking point for the last "%".
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    while (t < text.size()) {
        if (p < tokens.size()
            && (tokens[p].kind == Token::One || (tokens[p].kind == Token::Literal && tokens[p].c == text[t]))) {
            ++t;
            ++p;
        } else if (p < tokens.size() && tokens[p].kind == Token::Any) {
            starP = p++;
            starT = t;
        } else if (starP >= 0) {
            // After a mismatch the last "%" takes one more character and matching restarts behind
            // it. For "ABAC" against "%AC", the first A matches, B fails against C, and the retry
            // at the second A succeeds.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < tokens.size() && tokens[p].kind == Token::Any) ++p;
    return p == tokens.size();
}

}  // namespace tv::search
