#pragma once
// Searching "anywhere in the text" the way the search dialogs always did:
// the typed text between two percent signs, where the typed "%" and "_" keep
// their wildcard meaning and nothing else does, without regard to letter case.
#include "platform/db/database.h"

#include <QString>

namespace tv::search {

/// The SQL condition for one column, to be bound to containsPattern():
/// `UPPER(column) LIKE :placeholder ESCAPE '\'`, the same on both engines.
QString likeCondition(db::Engine engine, const QString &column, const QString &placeholder);

/// The article searches' condition over :p1 and :p2, each bound to
/// containsPattern(typed): the typed text stands in the article's code or in
/// its description. Empty for an empty text, which every article matches (no
/// code is Null): that needs no matching, which would fold every article's
/// code and description (on the server, ICU's case mapping of each).
QString articleMatch(db::Engine engine, const QString &typed);

/// "%" + the typed text in capitals + "%", with the escape character itself
/// escaped so that only "%" and "_" act as wildcards. The text is not trimmed.
QString containsPattern(const QString &typed);

/// "%" + the typed text in capitals with "%", "_" and the escape character
/// escaped: for likeCondition, the texts that end in exactly what was typed.
QString endingPattern(const QString &typed);

/// Where a contains-search of the article catalogue reads its rows. With
/// the trigram index that SQLite keeps beside the articles, and a typed text
/// that holds three characters in a row outside its wildcards, that is the
/// articles the index names (every article that holds those runs, in its code
/// or description): the search's own conditions (likeCondition on CODIGO and
/// DESCRIPCION) then keep exactly the rows a full read would, and its ORDER BY
/// orders them. Otherwise it is `table` as given. `match` receives what to
/// bind to :trigramas, empty when the index is not read. PostgreSQL needs none
/// of this: its planner reads the pg_trgm indexes for the LIKE conditions.
QString articleSource(const db::Database &db, const QString &typed, const QString &table, QString *match);

/// Matches `text` against a LIKE pattern ("%" any run, "_" one character,
/// "\" escapes the next character), for data that is not in the database.
/// Letter case matters: callers put both sides in capitals.
bool likeMatch(const QString &text, const QString &pattern);

}  // namespace tv::search
