// Text reaching the database: control characters and texts longer than their
// column are refused with a Spanish message naming the field, the same way on
// both engines.
#include "platform/db/dialect.h"
#include "platform/db/textguard.h"
#include "tests/support/testdb.h"

using namespace tv;
using namespace tv::db;

TEST(TextGuard, PlaceholdersAreTiedToTheColumnsTheyWrite)
{
    struct Case {
        const char *name, *sql, *table;
        // Maps each named placeholder to the column it writes, in capitals; placeholders that
        // write no column directly are left out.
        QHash<QString, QString> named;
        // One entry per `?` in order, empty where the place writes no column, so that later places
        // keep their index.
        QStringList positional;
    };
    // `:d` sits inside COALESCE and `:p` in a WHERE, so neither is tied to a column. The comma
    // inside 'x, y' must not count as a separator, or the second `?` would fall on the wrong
    // column. A schema prefix stays part of the table name.
    const Case cases[] = {
        {"insert with names",
         "INSERT INTO CLIENTES(CODIGO, NOMBRE, DIAS) VALUES(:c, :n, COALESCE(:d, 0))",
         "CLIENTES",
         {{":c", "CODIGO"}, {":n", "NOMBRE"}},
         {}},
        {"insert with places and quoted names",
         "insert into \"Notas\" (nota, \"Fecha\", usuario) values (?, 'x, y', ?)",
         "NOTAS",
         {},
         {"NOTA", "USUARIO"}},
        {"insert from a select",
         "INSERT INTO PERMISOS (ID, USUARIO) SELECT ID, :u FROM MENU WHERE ID LIKE :p",
         "PERMISOS",
         {{":u", "USUARIO"}},
         {}},
        {"sibling table",
         "INSERT INTO VoduroravOru.Periodos (MES) VALUES (:m)",
         "VODURORAVORU.PERIODOS",
         {{":m", "MES"}},
         {}},
        {"update",
         "UPDATE USUARIOS SET NOMBRE = :n, SUPER = SUPER + 1, PASSWORD=? WHERE CODIGO = ?",
         "USUARIOS",
         {{":n", "NOMBRE"}},
         {"PASSWORD", ""}},
        {"a select writes nothing", "SELECT NOMBRE FROM CLIENTES WHERE CODIGO = :c", "", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const StatementTargets t = statementTargets(QString::fromUtf8(c.sql));
        EXPECT_EQ(t.table.toStdString(), c.table);
        EXPECT_EQ(t.named, c.named);
        EXPECT_EQ(t.positional, c.positional);
    }
}

namespace {
// Gives each test a small table with one column per kind of limit: five characters, one character
// and none.
class TextGuardDb : public test::DbTest {
protected:
    void SetUp() override
    {
        // The base setup has to come first, because the table is created through its `db`.
        DbTest::SetUp();
        execDdl(db, QStringLiteral("CREATE TABLE T_TEXTO (ID INTEGER PRIMARY KEY, NOMBRE VARCHAR(5), INICIAL CHAR(1), "
                                   "NOTA TEXT)"));
    }
    // The message of the DbError `work` throws, or "" when it throws none.
    template <class F>
    static std::string refusal(F &&work)
    {
        try {
            work();
            return {};
        } catch (const DbError &e) {
            return e.message().toStdString();
        }
    }
    // Inserts row `id` with NOMBRE `name`; the refusal's message or "".
    std::string insertName(int id, const QString &name)
    {
        // Binding and executing both happen inside the guarded call, so a refusal is caught
        // whichever of the two raises it.
        return refusal([&] {
            Query q(db, QStringLiteral("INSERT INTO T_TEXTO (ID, NOMBRE) VALUES (:i, :n)"));
            q.bind(QStringLiteral(":i"), id).bind(QStringLiteral(":n"), name).exec();
        });
    }
    QString stored(const char *column, int id)
    {
        // A column name cannot be a bound value, so it is joined into the SQL; pass only fixed
        // names. "<ninguno>" tells a missing row apart from an empty text.
        Query q(db, QStringLiteral("SELECT ") + QString::fromLatin1(column)
                        + QStringLiteral(" AS V FROM T_TEXTO WHERE ID = :i"));
        q.bind(QStringLiteral(":i"), id).exec();
        return q.next() ? q.text(QStringLiteral("V")) : QStringLiteral("<ninguno>");
    }
};
}  // namespace

TEST_F(TextGuardDb, ALongerTextIsRefusedNamingItsField)
{
    struct Case {
        const char *name, *value, *message, *stored;
    };
    // Length is counted in characters, not bytes: ÑÁÉÍÓ is five, though ten bytes in UTF-8. Excess
    // made only of blanks is cut, so "ABC" with five blanks keeps two of them. Any other excess
    // refuses the whole text, and the message gives its full length.
    const Case cases[] = {
        {"fits", "ABCDE", "", "ABCDE"},
        {"letters beyond ASCII count once", "ÑÁÉÍÓ", "", "ÑÁÉÍÓ"},
        {"blanks beyond the length are cut", "ABC     ", "", "ABC  "},
        {"one too many", "ABCDEF", "EL CAMPO NOMBRE ADMITE A LO SUMO 5 CARACTERES Y EL TEXTO TIENE 6", "<ninguno>"},
        {"blanks then text", "ABCDE X", "EL CAMPO NOMBRE ADMITE A LO SUMO 5 CARACTERES Y EL TEXTO TIENE 7",
         "<ninguno>"},
    };
    int id = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new id for each case keeps an earlier row from standing in for one that was refused.
        ++id;
        EXPECT_EQ(insertName(id, QString::fromUtf8(c.value)), c.message);
        EXPECT_EQ(stored("NOMBRE", id).toStdString(), c.stored);
    }

    // Updates and `?` places, a fixed-length column, a text column without limit.
    const auto update = [&](const char *initial) {
        // The places are filled in order: NOTA, INICIAL, then the id. Row 1 exists because the
        // first case above fitted.
        Query up(db, QStringLiteral("UPDATE T_TEXTO SET NOTA = ?, INICIAL = ? WHERE ID = ?"));
        up.add(QStringLiteral("larga ").repeated(100)).add(QString::fromLatin1(initial)).add(1).exec();
    };
    // The long note comes first and has no limit, so the message must name the second place's
    // column.
    EXPECT_EQ(refusal([&] { update("AB"); }), "EL CAMPO INICIAL ADMITE A LO SUMO 1 CARACTERES Y EL TEXTO TIENE 2");
    update("A");
    EXPECT_EQ(stored("INICIAL", 1), QStringLiteral("A"));
    // Six characters repeated 100 times; the trailing blank survives as well.
    EXPECT_EQ(stored("NOTA", 1).size(), 600);
    // A column added later is known at once.
    db.exec(QStringLiteral("ALTER TABLE T_TEXTO ADD COLUMN ZONA VARCHAR(2)"));
    // T_TEXTO has already been written to by now, so column limits remembered from before the
    // ALTER would lack ZONA and let the text through.
    EXPECT_EQ(refusal([&] {
                  db.prepare(QStringLiteral("UPDATE T_TEXTO SET ZONA = :z"))
                      .bind(QStringLiteral(":z"), QStringLiteral("ABC"))
                      .exec();
              }),
              "EL CAMPO ZONA ADMITE A LO SUMO 2 CARACTERES Y EL TEXTO TIENE 3");
}

TEST_F(TextGuardDb, ControlCharactersAreRefusedAndTabsAndLineBreaksKept)
{
    Query ins(db, QStringLiteral("INSERT INTO T_TEXTO (ID, NOMBRE, NOTA) VALUES (:i, :n, :t)"));
    EXPECT_EQ(refusal([&] {
                  ins.bind(QStringLiteral(":i"), 1)
                      .bind(QStringLiteral(":n"), QStringLiteral("A\u0001"))
                      .bind(QStringLiteral(":t"), QString())
                      .exec();
              }),
              "EL CAMPO NOMBRE CONTIENE CARACTERES DE CONTROL QUE NO SE PUEDEN GUARDAR");
    // The same query object is bound again after its refusal and must work. Id 1 is still free
    // because the refused insert wrote nothing.
    ins.bind(QStringLiteral(":i"), 1)
        .bind(QStringLiteral(":n"), QStringLiteral("A\tB"))
        .bind(QStringLiteral(":t"), QStringLiteral("uno\r\ndos\n"))
        .exec();
    // Line breaks come back as they were sent, with no change from CR LF to LF.
    EXPECT_EQ(stored("NOTA", 1), QStringLiteral("uno\r\ndos\n"));
    // A search text with a NUL: refused before the driver sees it.
    EXPECT_EQ(refusal([&] {
                  // A SELECT writes no column, so the message speaks of the text without naming a
                  // field.
                  Query q(db, QStringLiteral("SELECT ID FROM T_TEXTO WHERE NOMBRE LIKE :p"));
                  q.bind(QStringLiteral(":p"), QString(QChar(0)) + QStringLiteral("%")).exec();
              }),
              "EL TEXTO CONTIENE CARACTERES DE CONTROL QUE NO SE PUEDEN USAR");
    // Nothing went wrong with the connection.
    EXPECT_EQ(stored("NOMBRE", 1), QStringLiteral("A\tB"));
}

TEST_F(TextGuardDb, AHalfSurrogatePairIsRefusedAsAControlCharacter)
{
    // SQLite would store a different character, PostgreSQL a "?".
    struct Case {
        const char *name;
        // A QString and not a char pointer, because half a pair has no valid UTF-8 form to write
        // in a literal.
        QString value;
        bool refused;
    };
    // Order matters as well as presence: a low half before a high one is two stray halves. The
    // whole pair is 0xD800 0xDC5A; the first case has the same high half followed by Z, 0x5A,
    // which careless joining would turn into that very character.
    const Case cases[] = {
        {"high half first", QString(QChar(0xD800)) + u'Z', true},
        {"high half last", QStringLiteral("AB") + QChar(0xDBFF), true},
        {"low half alone", QString(QChar(0xDC00)) + u'Z', true},
        {"halves swapped", QString(QChar(0xDC00)) + QChar(0xD800), true},
        {"a whole pair", QString::fromUtf8("A\U0001005A"), false},
    };
    int id = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        EXPECT_EQ(insertName(id, c.value),
                  c.refused ? "EL CAMPO NOMBRE CONTIENE CARACTERES DE CONTROL QUE NO SE PUEDEN GUARDAR" : "");
        // The whole pair must come back unit for unit, and a refused value must leave no row.
        EXPECT_EQ(stored("NOMBRE", id), c.refused ? QStringLiteral("<ninguno>") : c.value);
    }
}
