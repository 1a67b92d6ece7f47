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

/// "%" + the typed text in capitals + "%", with the escape character itself
/// escaped so that only "%" and "_" act as wildcards. The text is not trimmed.
QString containsPattern(const QString &typed);

/// Matches `text` against a LIKE pattern ("%" any run, "_" one character,
/// "\" escapes the next character), for data that is not in the database.
/// Letter case matters: callers put both sides in capitals.
bool likeMatch(const QString &text, const QString &pattern);

} // namespace tv::search
