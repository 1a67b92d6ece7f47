#include "search/like.h"

#include <QList>

namespace tv::search {

QString likeCondition(db::Engine, const QString &column, const QString &placeholder)
{
    return QStringLiteral("UPPER(") + column + QStringLiteral(") LIKE ") + placeholder + QStringLiteral(" ESCAPE '\\'");
}

QString containsPattern(const QString &typed)
{
    QString t = typed.toUpper();
    t.replace(u'\\', QStringLiteral("\\\\"));
    return u'%' + t + u'%';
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
        if (p < tokens.size() && (tokens[p].kind == Token::One || (tokens[p].kind == Token::Literal && tokens[p].c == text[t]))) {
            ++t;
            ++p;
        } else if (p < tokens.size() && tokens[p].kind == Token::Any) {
            starP = p++;
            starT = t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < tokens.size() && tokens[p].kind == Token::Any) ++p;
    return p == tokens.size();
}

} // namespace tv::search
