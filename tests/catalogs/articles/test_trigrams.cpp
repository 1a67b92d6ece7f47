// Searches for text anywhere in an article's code or description read the
// trigram index where there is one: the same rows, in the same order, as
// reading every article with the same condition, and the index follows every
// change of the articles.
#include "catalogs/articles/articles.h"
#include "catalogs/articles/conart.h"
#include "platform/db/dialect.h"
#include "search/like.h"
#include "search/searchkinds.h"
#include "search/searchqueries.h"
#include "tests/catalogs/articles/fixture.h"

using namespace tv;
using namespace tv::test;
using articles::BrowseOrder;

namespace {
// Compares the article searches with a plain read of ARTICULOS that applies the same LIKE
// condition. Each typed text goes through the browse listing in two orders and through two search
// kinds, and the codes must agree in content and in order. The rows added at setup are chosen to
// strain matching: wildcards, quotes, backslashes, accents, ß, double spaces and mixed case. A
// further test checks the folding of letters, and the last one repeats the comparison after the
// articles have changed.
class Trigrams : public ArticleTest {
protected:
    void SetUp() override
    {
        ArticleTest::SetUp();
        // Each row is code, description and ACTIVO. INA1 is the one inactive row, there for the
        // search that lists only those.
        const char *rows[][3] = {
            {"TOR-1", "tornillo de acero", "1"}, {"tor-2", "Tornillo Galvanizado", "1"},
            {"P%1", "PERNO 100% ACERO", "1"},    {"P_2", "PERNO_DOBLE \"ESPECIAL\"", "1"},
            {"B\\1", "BROCA \\ METAL", "1"},     {"Ñ-1", "ÑANDÚ DE PELUCHE", "1"},
            {"ñ-2", "ñandú de peluche", "1"},    {"ACC1", "ACCIÓN Ácida", "1"},
            {"AC2", "ACCION ACIDA", "1"},        {"INA1", "TORNILLO INACTIVO", "0"},
            {"X1", "CALLE STRASSE ß", "1"},      {"X2", "ESTORNINO", "1"},
            {"X3", "tor tor tor", "1"},          {"X4", "MATERIAL  DOBLE  ESPACIO", "1"},
        };
        for (const auto &r : rows) {
            db::Query q(db, QStringLiteral("INSERT INTO ARTICULOS (CODIGO, DESCRIPCION, ACTIVO) VALUES (:c, :d, :a)"));
            // Codes and descriptions are decoded as UTF-8 because some hold Ñ or accents.
            q.bind(QStringLiteral(":c"), QString::fromUtf8(r[0]))
                .bind(QStringLiteral(":d"), QString::fromUtf8(r[1]))
                .bind(QStringLiteral(":a"), QString::fromLatin1(r[2]).toInt())
                .exec();
        }
    }

    // Every article read with the search's own condition.
    // The listings' order by description: the Spanish order, equal ones by code.
    const QString kByDescription = db::spanish(QStringLiteral("DESCRIPCION")) + QStringLiteral(", CODIGO");
    // Gives the reference answer. A null ACTIVO counts as active through COALESCE, while the
    // inactive listing takes only rows with an explicit 0. The typed text is turned into one
    // pattern and bound twice, for the code and for the description.
    QStringList scanned(const QString &typed, bool active, const QString &order)
    {
        db::Query q(db, QStringLiteral("SELECT CODIGO FROM ARTICULOS WHERE (")
                            + search::likeCondition(db.engine(), QStringLiteral("CODIGO"), QStringLiteral(":p1"))
                            + QStringLiteral(" OR ")
                            + search::likeCondition(db.engine(), QStringLiteral("DESCRIPCION"), QStringLiteral(":p2"))
                            + (active ? QStringLiteral(") AND COALESCE(ACTIVO, 1) <> 0")
                                      : QStringLiteral(") AND ACTIVO = 0"))
                            + QStringLiteral(" ORDER BY ") + order);
        const QString pattern = search::containsPattern(typed);
        q.bind(QStringLiteral(":p1"), pattern).bind(QStringLiteral(":p2"), pattern).exec();
        QStringList out;
        while (q.next()) out << q.trimmed(QStringLiteral("CODIGO"));
        return out;
    }

    QStringList browsed(const QString &typed, BrowseOrder order)
    {
        const articles::GridRows rows = articles::BrowseArticles(db, typed, order);
        QStringList out;
        // Column 0 of the listing holds the code.
        for (int i = 0; i < rows.count(); ++i) out << rows.at(i, 0).toString().trimmed();
        return out;
    }

    QStringList searched(const QString &typed, int kind)
    {
        search::SearchInputs in;
        in.criterion = typed;
        const search::ResultSet r = search::RunSearch(db, *search::findKind(kind), in);
        QStringList out;
        for (int i = 0; i < r.rowCount(); ++i) out << r.value(i, QStringLiteral("CODIGO")).toString().trimmed();
        return out;
    }

    // The lists are compared whole, so a right set of rows in the wrong order fails too. Kind 4 is
    // held against the active articles and kind 39 against the inactive ones.
    void expectSameAsAScan(const QString &typed)
    {
        EXPECT_EQ(browsed(typed, BrowseOrder::ByDescription), scanned(typed, true, kByDescription))
            << typed.toStdString();
        EXPECT_EQ(browsed(typed, BrowseOrder::ByCode), scanned(typed, true, QStringLiteral("CODIGO")))
            << typed.toStdString();
        EXPECT_EQ(searched(typed, 4), scanned(typed, true, kByDescription)) << typed.toStdString();
        EXPECT_EQ(searched(typed, 39), scanned(typed, false, kByDescription)) << typed.toStdString();
    }
};
}  // namespace

TEST_F(Trigrams, FindTheRowsAFullReadFinds)
{
    // The index table is demanded only where the searches would use it. Elsewhere the comparisons
    // below still run and must give the same rows.
    if (db::searchesThroughTrigramTable(db)) {
        ASSERT_TRUE(db::tableExists(db, QStringLiteral("ARTICULOS_TRIGRAMAS"))) << "this SQLite has FTS5 trigrams";
    }
    // A trigram index needs three characters in a row, so "ab", "__", the empty text and "t_r",
    // whose "_" is a wildcard, test searches it cannot narrow. "tor%ace" has two usable pieces,
    // while "zzz" should find nothing.
    const char *typed[] = {
        "tor",   "TORNILLO", "orni",      "tor%ace",      "t_r",      "tor_",
        "100%",  "0% A",     "_DOBLE",    "\"ESPECIAL\"", "\\ MET",   "B\\1",
        "ñandú", "ÑANDÚ DE", "acción",    "ACCION",       "ácida",    "strasse",
        "ß",     "SS",       "  DOBLE  ", "TOR TOR TOR",  "INACTIVO", "tornillo de acero y más",
        "%",     "__",       "",          "ab",           "zzz",
    };
    for (const char *t : typed) expectSameAsAScan(QString::fromUtf8(t));
    // What the searches find, as a reader checks it.
    QStringList found = browsed(QStringLiteral("tor"), BrowseOrder::ByCode);
    // Sorted by character value so that the expected list does not depend on how the database
    // orders codes; lower-case "tor-2" therefore comes last.
    found.sort();
    // X2 matches inside ESTORNINO. INA1 contains the text as well but is inactive, so the browse
    // leaves it out.
    EXPECT_EQ(found, (QStringList{"A", "TOR-1", "X2", "X3", "tor-2"}));  // "A" is the fixture's TORNILLO
    EXPECT_EQ(searched(QStringLiteral("inactivo"), 39), QStringList{"INA1"});
}

// The searches' fold is the program's own on both engines: every letter in
// capitals, accented ones and Ñ too, ß as SS, for a text of ASCII alone and
// for one with other letters alike (the server folds the first without ICU).
TEST_F(Trigrams, TheFoldIsTheProgramsOwn)
{
    const db::Engine e = db.engine();
    db::Query q(db, QStringLiteral("SELECT CODIGO, DESCRIPCION, ") + db::folded(e, QStringLiteral("CODIGO"))
                        + QStringLiteral(" AS FC, ") + db::folded(e, QStringLiteral("DESCRIPCION"))
                        + QStringLiteral(" AS FD FROM ARTICULOS"));
    q.exec();
    int rows = 0;
    while (q.next()) {
        const QString code = q.value(QStringLiteral("CODIGO")).toString();
        const QString description = q.value(QStringLiteral("DESCRIPCION")).toString();
        // Qt's toUpper() is the yardstick. It writes ß as SS, so X1's description must come back
        // as "CALLE STRASSE SS".
        EXPECT_EQ(q.value(QStringLiteral("FC")).toString(), code.toUpper()) << code.toStdString();
        EXPECT_EQ(q.value(QStringLiteral("FD")).toString(), description.toUpper()) << description.toStdString();
        ++rows;
    }
    // Setup adds 14 rows to the fixture's own, so this also proves that the loop compared
    // something.
    EXPECT_GT(rows, 14);
}

TEST_F(Trigrams, TheIndexFollowsEveryChange)
{
    // The four statements cover a changed description, a changed code, a removed article and a new
    // one.
    exec("UPDATE ARTICULOS SET DESCRIPCION = 'ARANDELA PLANA' WHERE CODIGO = 'X2'");
    articles::kavRempArticulos(db, QStringLiteral("TOR-1"), QStringLiteral("TUERCA-1"));
    exec("DELETE FROM ARTICULOS WHERE CODIGO = 'X3'");
    // ACTIVO is not given here, yet the article must still be listed among the active ones.
    exec("INSERT INTO ARTICULOS (CODIGO, DESCRIPCION) VALUES ('NUEVO', 'TORNIQUETE')");
    // Old texts are searched along with new ones: "ESTORNINO" and "tor tor" would expose index
    // entries left behind by the update and the deletion.
    for (const char *t : {"tor", "ESTORNINO", "arandela", "uerca", "TUERCA-1", "tor tor", "torniq"})
        expectSameAsAScan(QString::fromUtf8(t));
    QStringList found = browsed(QStringLiteral("tor"), BrowseOrder::ByCode);
    found.sort();
    // TUERCA-1 is still found through its description "tornillo de acero", and NUEVO through
    // TORNIQUETE. X2 and X3 no longer match.
    EXPECT_EQ(found, (QStringList{"A", "NUEVO", "TUERCA-1", "tor-2"}));
}
