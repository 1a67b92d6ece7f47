/*
 * Decides which receivable types a user may pick and which entry window each one opens. Both list
 * functions pass their own SQL condition to one query, which adds the limit per user. The chosen
 * type travels between windows in one shared object.
 */
#include "receivables/documents/movselect.h"

#include "core/security.h"
#include "receivables/documents/documents.h"

namespace tv::receivables {

namespace {
// The types matching `condition` that `userCode` may operate: every one for
// the maker login, else those allowed to the user.
QList<TypeChoice> allowedTypes(const db::Database &db, const QString &userCode, const QString &condition)
{
    const QString user = userCode.toLower();
    const bool maker = user == core::MakerLoginCode().toLower();
    QString sql =
        QStringLiteral("SELECT CODIGO, DESCRIPCION, (CASE WHEN TIPO='A' THEN 'ABONO' ELSE 'CARGO' END) AS TIPO "
                       "FROM CXC_TRANSACCIONES WHERE ")
        + condition;
    // Joined with AND after the condition, so a condition holding an OR needs its own parentheses,
    // or the OR would let types past the user limit.
    if (!maker)
        sql += QStringLiteral(" AND CODIGO IN (SELECT CODIGO FROM CXC_TRANSACCIONES_USUARIOS WHERE USUARIO = :u)");
    db::Query q(db, sql + QStringLiteral(" ORDER BY CODIGO"));
    if (!maker) q.bindCode(QStringLiteral(":u"), user);
    q.exec();
    QList<TypeChoice> out;
    while (q.next())
        out.append(
            {q.text(QStringLiteral("CODIGO")), q.text(QStringLiteral("DESCRIPCION")), q.text(QStringLiteral("TIPO"))});
    return out;
}
}  // namespace

QList<TypeChoice> OperableReceivableTypes(const db::Database &db, const QString &userCode)
{
    return allowedTypes(db, userCode, QStringLiteral("CONDICION = 'M'"));
}

QList<TypeChoice> VoidableReceivableTypes(const db::Database &db, const QString &userCode)
{
    return allowedTypes(db, userCode, QStringLiteral("(CONDICION = 'M' OR TIPO2 = 'R')"));
}

QString ReceivableEntryWindow(const db::Database &db, const TypeChoice &choice)
{
    // This tests the word built by the query: CARGO starts with C and needs no lookup, while ABONO
    // goes on to FORMA.
    if (choice.tipo.startsWith(u'C')) return QStringLiteral("frmCXC_Car01");
    const auto type = FindReceivableType(db, choice.codigo.trimmed());
    // A type that is not found counts as FORMA 0 and so gives the empty name.
    const int forma = type ? type->forma : 0;
    if (forma == 1) return QStringLiteral("frmCXC_Abo01");
    if (forma == 2) return QStringLiteral("frmCXC_Abo02");
    return {};
}

TypeChoice &ChosenReceivableType()
{
    static TypeChoice chosen;
    return chosen;
}

}  // namespace tv::receivables
