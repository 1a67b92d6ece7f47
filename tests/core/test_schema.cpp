/*
 * Runs the schema migrations, the per-agency table builder and the demo filler on a live test
 * database, then reads the engine's catalogue and the rows back to check them. The tests share one
 * fixture whose connection already carries the migrated schema. Agency sets are made in two steps:
 * a row in Agencias states the table names, then CreateAgencyTables looks that row up by number
 * and builds what it names, so the row has to come first. The two tests of CreateDemoDatabase
 * instead go through a temporary program folder and its DATA.INI, resetting the shared context
 * before and after.
 */
#include "core/passwords.h"
#include "core/schema/agency.h"
#include "core/schema/ddl.h"
#include "core/schema/demo.h"
#include "core/schema/menutree.h"
#include "core/schema/schema.h"
#include "core/workcontext.h"
#include "platform/db/dialect.h"
#include "platform/settings/inifile.h"
#include "tests/support/testdb.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace tv;
using namespace tv::core;

namespace {
// Adds two helpers to DbTest, which supplies the connection db and the handle tdb. Tests compare
// snapshots taken before and after a step, so that an unexpected change to any listed table or
// column shows up as a differing line.
class Schema : public test::DbTest {
protected:
    // Every table and view of the main schema and the sibling with its columns, in order.
    QStringList snapshot()
    {
        // Each entry reads like "USUARIOS: CODIGO,NOMBRE,PASSWORD,SUPER". Table names are raised
        // to capitals because engines report letter case differently. The ledger of migrations is
        // skipped wherever its name appears, in any case, so only the tables the migrations build
        // are compared.
        QStringList out;
        for (const QString &n : db::tableNames(db))
            if (!n.contains(QStringLiteral("SCHEMA_MIGRATIONS"), Qt::CaseInsensitive))
                out << n.toUpper() + QStringLiteral(": ") + schema::columnsOf(db, n).join(u',');
        // The order in which the engine lists its tables must not matter, so the entries are
        // sorted. The columns inside an entry keep their order, and a column that moved therefore
        // still makes two snapshots differ.
        out.sort();
        return out;
    }
    // Goes through InsertAgencyRow, which refuses invalid table names, so it suits only rows meant
    // to be good. Month 3 of 2026 is a fixed working period. No tables are made here; that takes a
    // later call of CreateAgencyTables with the same number.
    void agencyRow(const QString &numero, const AgencyTableNames &t)
    {
        AgencyRow r;
        r.numero = numero;
        r.nombre = QStringLiteral("AGENCIA ") + numero;
        r.tables = t;
        r.mes = 3;
        r.ano = 2026;
        InsertAgencyRow(db, r);
    }
};
}  // namespace

// Repeats the migrations in two ways: through migrate, which must find nothing left to do and
// return 0, and by calling apply directly on each one, which runs its statements whether or not
// the ledger lists it.
TEST_F(Schema, SecondRunOfEveryMigrationChangesNothing)
{
    const QStringList before = snapshot();
    // These two checks keep the final comparison meaningful: an empty snapshot would equal another
    // empty one. The first proves that main tables are listed with their columns, the second that
    // the sibling's tables are listed too, once each.
    ASSERT_TRUE(before.contains(QStringLiteral("USUARIOS: CODIGO,NOMBRE,PASSWORD,SUPER")));
    ASSERT_TRUE(before.filter(QStringLiteral("VODURORAVORU.CONTAPERIODOSDET:")).size() == 1);
    EXPECT_EQ(db::migrate(db, allMigrations()), 0);
    // Each migration is safe to run again on its own, too.
    for (const auto &m : allMigrations()) m.apply(db);
    EXPECT_EQ(snapshot(), before);
    // The last entry of the list is taken as the newest, so the list has to stay in rising order
    // of version.
    EXPECT_EQ(db::schemaVersion(db), allMigrations().back().version);
}

// Imitates an agency set from before the index existed: a complete set is built, its index is
// dropped, and the one migration that adds the index to existing sets is run again.
TEST_F(Schema, AgencySetsMadeBeforeTheBalanceIndexGetIt)
{
    agencyRow(QStringLiteral("07"), DefaultAgencyTableNames(QStringLiteral("07")));
    CreateAgencyTables(db, QStringLiteral("07"));
    // Each engine has its own catalogue of indexes. SQLite keeps a name as it was typed, hence
    // lower(name); PostgreSQL folds unquoted names to lower case, so there the literal matches
    // directly.
    const QString count = db.isSQLite()
                              ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND "
                                               "lower(name) = 'mov07b_sal'")
                              : QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = 'mov07b_sal'");
    // Finding the index once before the drop proves that the query can see it. Otherwise the 0
    // after the drop could come from a query that never matches.
    ASSERT_EQ(db.scalar(count).toInt(), 1);
    db.exec(QStringLiteral("DROP INDEX MOV07B_SAL"));
    ASSERT_EQ(db.scalar(count).toInt(), 0);
    // The ledger already lists this migration, so migrate would pass over it; apply is called
    // directly. It is picked by version and not by position, so migrations added to the list later
    // do not disturb the test.
    for (const auto &m : allMigrations())
        if (m.version == 9002) m.apply(db);
    EXPECT_EQ(db.scalar(count).toInt(), 1);
}

// Two names in the row differ from the defaults, and the set must follow the row and not the
// agency number. The test then writes to the new tables to check their defaults, their key and the
// balance view.
TEST_F(Schema, AgencySetIsCreatedUnderTheNamesOfItsRow)
{
    AgencyTableNames t = DefaultAgencyTableNames(QStringLiteral("07"));
    t.tMov01a = QStringLiteral("MovCab07");
    t.tMov01b = QStringLiteral(" MovLin07 ");  // surrounding blanks are not part of the name
    agencyRow(QStringLiteral("07"), t);
    CreateAgencyTables(db, QStringLiteral("07"));

    // MovLin07 is looked up without the blanks it has in the row. The list holds the balance view
    // qrSal07 as well as tables, so tableExists has to answer for both kinds.
    for (const char *name : {"MovCab07", "MovLin07", "EART07", "qrSal07", "SALFEC07", "CORRE07", "Cierre07", "REC07A",
                             "REC07B", "PED07A", "PED07B", "qrAnt07a", "qrAnt07b", "qrMov07a", "FIS07"})
        EXPECT_TRUE(db::tableExists(db, QString::fromLatin1(name))) << name;
    // The default header name must be absent, or the set would have been built under both names.
    EXPECT_FALSE(db::tableExists(db, QStringLiteral("MOV07A")));

    // The line grids read the first seventeen columns by position.
    const QStringList lines = schema::columnsOf(db, QStringLiteral("MovLin07"));
    // Only the first seventeen names are compared. A column added after them leaves this check
    // alone, while one inserted among them shifts the positions and fails it.
    EXPECT_EQ(lines.mid(0, 17).join(u','),
              QStringLiteral("MOVID,TRANSACCION,NUMERO,FECHA,CLIENTE,CODIGO,ARTICULO,CANTIDAD,PRECIO,DESCUENTO,VALOR,"
                             "IVA,TOTAL,PORDESC,MESCON,TIPOTRAN,COSTO"));

    // A new header reads as pending delivery with nothing paid; the balance view follows the lines.
    db::Query h(db, QStringLiteral("INSERT INTO MovCab07 (TRANSACCION, NUMERO, MOVID, CLIENTE, VALOR) "
                                   "VALUES ('002', 15, '002-15', '00001', 112)"));
    h.exec();
    // The insert above gave none of these columns, so what is read here are the defaults of the
    // table itself.
    db::Query r(db, QStringLiteral("SELECT DESPACHO, ABONO, ENVIO, PAGO FROM MovCab07 WHERE MOVID = '002-15'"));
    r.exec();
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.text(QStringLiteral("DESPACHO")), QStringLiteral("P"));
    EXPECT_TRUE(r.money(QStringLiteral("ABONO")).isZero());
    EXPECT_EQ(r.integer(QStringLiteral("ENVIO")), 0);
    EXPECT_FALSE(r.next());  // one header, read through before the next write
    // Repeats the MOVID as well as the TRANSACCION and NUMERO of the first header. The engine's
    // refusal has to reach the caller as a DbError.
    db::Query dup(db, QStringLiteral("INSERT INTO MovCab07 (TRANSACCION, NUMERO, MOVID) VALUES ('002', 15, '002-15')"));
    EXPECT_THROW(dup.exec(), db::DbError);

    // One prepared statement serves both lines; binding all five names again replaces the values
    // of the first run. The first line is an entry of 10 with TIPOTRAN 'C', the second an exit
    // with 'A'.
    db::Query l(db, QStringLiteral("INSERT INTO MovLin07 (MOVID, TRANSACCION, NUMERO, CODIGO, CANTIDAD, TIPOTRAN) "
                                   "VALUES (:m, :t, :n, 'A1', :q, :d)"));
    l.bind(QStringLiteral(":m"), "001-1")
        .bind(QStringLiteral(":t"), "001")
        .bind(QStringLiteral(":n"), 1)
        .bind(QStringLiteral(":q"), Money(10))
        .bind(QStringLiteral(":d"), "C")
        .exec();
    // A raw amount counts ten-thousandths, so 32500 is 3.25. A fraction is used so that a balance
    // cut to whole units would be noticed.
    l.bind(QStringLiteral(":m"), "002-15")
        .bind(QStringLiteral(":t"), "002")
        .bind(QStringLiteral(":n"), 15)
        .bind(QStringLiteral(":q"), Money::fromRaw(32500))
        .bind(QStringLiteral(":d"), "A")
        .exec();
    db::Query s(db, QStringLiteral("SELECT ENTRADAS, SALIDAS, SALDO FROM qrSal07 WHERE CODIGO = 'A1'"));
    s.exec();
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.money(QStringLiteral("ENTRADAS")), Money(10));
    EXPECT_EQ(s.money(QStringLiteral("SALIDAS")), Money::fromRaw(32500));
    // Entries less exits: 100000 - 32500 = 67500 raw, which is 10 - 3.25 = 6.75.
    EXPECT_EQ(s.money(QStringLiteral("SALDO")), Money::fromRaw(67500));
    EXPECT_FALSE(s.next());

    // Running it again keeps the rows and changes nothing.
    const QStringList before = snapshot();
    // A set that already exists must be left as it is. The snapshot compares only names and
    // columns, so the line count is checked separately to show that no table was dropped and made
    // again.
    CreateAgencyTables(db, QStringLiteral("07"));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM MovLin07")).toInt(), 2);
}

// A bad name is tried against both gates: CreateAgencyTables, which reads it from a row already
// stored, and InsertAgencyRow, which must not store it at all.
TEST_F(Schema, BadTableNameInARowIsRefusedAndCreatesNothing)
{
    // Each entry breaks the rule for names in its own way: a second statement after a semicolon, a
    // leading digit, nothing at all, a blank inside the name, and a qualified name that points
    // into the sibling. Blanks around a name are another matter and are accepted elsewhere.
    const char *bad[] = {"MOV09A; DROP TABLE USUARIOS", "9MOV", "", "MOV 09A", "VoduroravOru.ContaPeriodosDet"};
    for (const char *name : bad) {
        // Each round stores agency 09 again, so the row of the round before has to go first.
        db.exec(QStringLiteral("DELETE FROM Agencias"));
        // Written straight into the table, as a row kept by hand would be.
        AgencyTableNames t = DefaultAgencyTableNames(QStringLiteral("09"));
        // The placeholders are filled strictly in the order of the column list, so the add calls
        // below must follow it. The bad name goes in as the fourth value, where tSal01 belongs;
        // the other fourteen names are good.
        db::Query q(db, QStringLiteral("INSERT INTO Agencias (NUMERO, Nombre, tMov01a, tMov01b, tEArt01, tSal01, "
                                       "tSalFec01, tCorre01, tCierre01, tFis01, tRec01a, tRec01b, tPed01a, tPed01b, "
                                       "tqrAnt01a, tqrAnt01b, tqrMov01a) VALUES ('09', 'MALA', ?, ?, ?, ?, ?, ?, ?, ?, "
                                       "?, ?, ?, ?, ?, ?, ?)"));
        q.add(t.tMov01a)
            .add(t.tMov01b)
            .add(t.tEArt01)
            .add(QString::fromLatin1(name))
            .add(t.tSalFec01)
            .add(t.tCorre01)
            .add(t.tCierre01)
            .add(t.tFis01)
            .add(t.tRec01a)
            .add(t.tRec01b)
            .add(t.tPed01a)
            .add(t.tPed01b)
            .add(t.tqrAnt01a)
            .add(t.tqrAnt01b)
            .add(t.tqrMov01a)
            .exec();
        // A plain EXPECT_THROW could not look at the message. Catching the error by hand also
        // proves that the name check refused it and not the engine with a syntax error.
        try {
            CreateAgencyTables(db, QStringLiteral("09"));
            ADD_FAILURE() << "accepted " << name;
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("NOMBRE DE TABLA INVALIDO"))) << name;
        }
        // The header name comes before the bad one in the row and is itself valid. Its table must
        // be missing all the same, so one bad name leaves no half-built set behind.
        EXPECT_FALSE(db::tableExists(db, QStringLiteral("MOV09A"))) << name;
        // The first bad name carries a DROP of this table, so its survival shows that the text
        // never ran as a statement.
        EXPECT_TRUE(db::tableExists(db, QStringLiteral("USUARIOS")));
        // Number 10 is not in use, so the refusal cannot be put down to the agency number being
        // taken.
        AgencyRow r;
        r.numero = QStringLiteral("10");
        r.tables = t;
        r.tables.tSal01 = QString::fromLatin1(name);
        EXPECT_THROW(InsertAgencyRow(db, r), db::DbError) << name;
    }
    // There is no row for agency 99. The builder must fail then and not fall back on default
    // names.
    EXPECT_THROW(CreateAgencyTables(db, QStringLiteral("99")), db::DbError);
}

// The tables are named from the base name and the year: FIS01 and 2019 give FIS012019, and
// ConFIS012019 with the prefix. The repeated call must pass without an error.
TEST_F(Schema, YearCountTablesStartEmpty)
{
    CreateYearCountTables(db, QStringLiteral("FIS01"), 2019);
    CreateYearCountTables(db, QStringLiteral("FIS01"), 2019);
    EXPECT_EQ(schema::columnsOf(db, QStringLiteral("ConFIS012019")).join(u','),
              QStringLiteral("CODIGO,DESCRIPCION,NSALDO,PRECOSTO,CONTEO,DIFERENCIA"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM FIS012019")).toInt(), 0);
    // The base name becomes part of the table names, so a hyphen in it is refused before it can
    // reach a statement.
    EXPECT_THROW(CreateYearCountTables(db, QStringLiteral("FIS-01"), 2019), db::DbError);
}

// Checks the demo data as a whole: users and their rights, agencies and the tables they name,
// catalogues, and whether stock and receivables agree with the movements behind them.
TEST_F(Schema, DemoDataGivesAWorkingInstallation)
{
    FillDemoData(db);
    FillDemoData(db);  // a second fill adds nothing
    db::Query u(db, QStringLiteral("SELECT CODIGO, PASSWORD, SUPER FROM USUARIOS ORDER BY CODIGO"));
    u.exec();
    QStringList codes;
    while (u.next()) {
        const QString code = u.text(QStringLiteral("CODIGO"));
        codes << code;
        // The column must hold a hash and not readable text, and that hash must verify against the
        // user's own code. Only admin carries the SUPER mark.
        EXPECT_TRUE(IsPasswordHash(u.text(QStringLiteral("PASSWORD"))));
        EXPECT_TRUE(VerifyPassword(u.text(QStringLiteral("PASSWORD")), code));
        EXPECT_EQ(u.integer(QStringLiteral("SUPER")), code == QStringLiteral("admin") ? 1 : 0);
    }
    EXPECT_EQ(codes, (QStringList{QStringLiteral("admin"), QStringLiteral("cajero")}));
    // Each user holds the menus above every entry it holds: the clerk reaches
    // its catalogues under "Movimientos" and "Reportes" too.
    EXPECT_EQ(db.scalar(QStringLiteral(
                            "SELECT COUNT(*) FROM PERMISOS p, MENU m WHERE p.USUARIO IN ('admin', 'cajero') "
                            "AND LENGTH(m.ID) < LENGTH(p.ID) AND SUBSTR(p.ID, 1, LENGTH(m.ID)) = m.ID "
                            "AND NOT EXISTS (SELECT 1 FROM PERMISOS q WHERE q.ID = m.ID AND q.USUARIO = p.USUARIO)"))
                  .toInt(),
              0);
    // Menu IDs grow by three characters a level and a child's ID begins with its parent's, so a
    // length of 3 picks out the top menus. Ordering by ID gives the order expected below.
    db::Query tops(db, QStringLiteral("SELECT m.DESCRIPCION FROM PERMISOS p, MENU m WHERE p.ID = m.ID AND "
                                      "p.USUARIO = 'cajero' AND LENGTH(m.ID) = 3 ORDER BY m.ID"));
    tops.exec();
    QStringList clerkMenus;
    while (tops.next()) clerkMenus << tops.text(QStringLiteral("DESCRIPCION"));
    EXPECT_EQ(clerkMenus,
              (QStringList{QStringLiteral("Catalogos"), QStringLiteral("Movimientos"), QStringLiteral("Reportes")}));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT VERSION FROM SYSDATA")).toString(), QStringLiteral("3.1.0.0"));
    // FillDemoData ran twice, so a count of one also shows that the second run did not add another
    // system row.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSDATA")).toInt(), 1);
    db::Query a(db, QStringLiteral("SELECT NUMERO, MesCon, Mes, Ano, tMov01a FROM Agencias ORDER BY NUMERO"));
    a.exec();
    QStringList headers;
    while (a.next()) {
        // MesCon is the month followed by the year, with no leading zero: 3 and 2026 give 32026.
        EXPECT_EQ(a.text(QStringLiteral("MesCon")), QStringLiteral("32026"));
        headers << a.trimmed(QStringLiteral("tMov01a"));
    }
    EXPECT_EQ(headers, (QStringList{QStringLiteral("MOV01A"), QStringLiteral("MOV02A")}));
    // The names come from the rows just read, so this ties each agency to a header table that
    // really exists.
    for (const QString &h : headers) EXPECT_TRUE(db::tableExists(db, h)) << h.toStdString();
    // Every catalogue a window needs has rows, and each agency numbers every transaction type.
    for (const char *table : {"DEPARTAMENTOS", "ARTICULOS", "CLIENTES", "VENDEDORES", "PROVEEDORES", "MONEDAS",
                              "CXC_TRANSACCIONES", "TRANSACCIONES", "BANCOS", "BANCOS_CUENTAS", "SERIES_PEDIDOS"})
        EXPECT_GT(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table)).toInt(), 0) << table;
    // Counts the transaction types that have no row in the agency's counter table. Zero means each
    // type can be numbered there, including a type added to the catalogue later.
    for (const char *corre : {"CORRE01", "CORRE02"})
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM TRANSACCIONES T WHERE NOT EXISTS (SELECT 1 FROM ")
                            + QString::fromLatin1(corre) + QStringLiteral(" C WHERE C.CODIGO = T.CODIGO)"))
                      .toInt(),
                  0)
            << corre;
    // Stock, open invoices and their charges agree.
    db::Query stock(db, QStringLiteral("SELECT S.SALDO AS LIBRE, E.SALDO AS CIERRE FROM qrSal02 S, EART02 E "
                                       "WHERE S.CODIGO = E.CODIGO AND S.CODIGO = 'ABA-003'"));
    stock.exec();
    ASSERT_TRUE(stock.next());
    EXPECT_EQ(stock.money(QStringLiteral("CIERRE")), Money(100));
    // Every stock row agrees with its lines: the invoices' exits are taken out.
    for (const char *n : {"01", "02"}) {
        const QString sfx = QString::fromLatin1(n);
        // Works out each article's balance anew from its lines, adding those with TIPOTRAN 'C' and
        // subtracting the rest, and counts the articles whose stored balance differs. COALESCE
        // matters for an article without lines: its sum would be NULL, the comparison would not be
        // true, and a wrong balance would go uncounted.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM EART") + sfx
                            + QStringLiteral(" E WHERE E.SALDO <> (SELECT COALESCE(SUM(CASE WHEN L.TIPOTRAN = 'C' "
                                             "THEN L.CANTIDAD ELSE -L.CANTIDAD END), 0) FROM MOV")
                            + sfx + QStringLiteral("B L WHERE L.CODIGO = E.CODIGO)"))
                      .toInt(),
                  0)
            << n;
        // Some articles must show exits. If there were only entries, the check above would pass
        // without ever testing the subtraction.
        EXPECT_GT(db.scalar(QStringLiteral("SELECT COUNT(*) FROM EART") + sfx + QStringLiteral(" WHERE SALIDAS > 0"))
                      .toInt(),
                  0)
            << n;
    }
    // Sets two totals side by side: the open balances of agency 01's headers with CONTCRED 2, and
    // the balances of the matching receivables, limited to numbers below 100.
    db::Query open(db,
                   QStringLiteral("SELECT SUM(M.SALDO) AS MOV, (SELECT SUM(SALDO) FROM CXC_ENC WHERE CXC_TRANSACCION = "
                                  "'002' AND NUMERO < 100) AS CXC FROM MOV01A M WHERE M.CONTCRED = 2"));
    open.exec();
    ASSERT_TRUE(open.next());
    // Without this, two totals of zero would agree and the comparison below would prove nothing.
    EXPECT_GT(open.money(QStringLiteral("MOV")), Money(0));
    EXPECT_EQ(open.money(QStringLiteral("MOV")), open.money(QStringLiteral("CXC")));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM qrAnt01b")).toInt(), 2);

    // The current day lies in an open accounting period of the sibling.
    db::Query p(db,
                QStringLiteral("SELECT Estado FROM VoduroravOru.ContaPeriodosDet WHERE :d BETWEEN Desde AND Hasta"));
    // The day is a fixed one in March 2026, the month the demo agencies stand in, and is not read
    // from the system clock. The time of day is included because the period has to cover a moment
    // within the day. The check after it for a second row rules out overlapping periods.
    p.bind(QStringLiteral(":d"), QDateTime(QDate(2026, 3, 16), QTime(10, 30))).exec();
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.text(QStringLiteral("Estado")), QStringLiteral("A"));
    EXPECT_FALSE(p.next());
}

TEST_F(Schema, DemoDatabaseIsCreatedOnceInTheProgramFolder)
{
    if (test::TestDatabase::onPostgres()) GTEST_SKIP() << "the demo database is the embedded one";
    QTemporaryDir home;
    // Naming the temporary folder first and resetting the context afterwards keeps settings of an
    // earlier test out of this one and the demo files out of the real program folder.
    qputenv("TRALVIO_HOME", home.path().toLocal8Bit());
    resetContext();
    // An empty string means success; on a refusal the answer is a text.
    EXPECT_EQ(CreateDemoDatabase(), QString());
    const QDir dir(home.path());
    // Creating the files is not enough: DATA.INI must name the new database too.
    EXPECT_EQ(ReadIni(dir.filePath(QStringLiteral("DATA.INI")), QStringLiteral("CONNECTION"),
                      QStringLiteral("DATABASE"), QString()),
              QStringLiteral("Sistema_Kav"));
    {
        // Opens both files by their paths, so the counts come from what was written to disk. The
        // connection is closed before the second attempt below.
        db::ConnectionSettings s;
        s.sqlitePath = dir.filePath(QStringLiteral("Sistema_Kav.db"));
        s.siblingPath = dir.filePath(QStringLiteral("VoduroravOru.db"));
        db::Database demo = db::Database::open(s);
        EXPECT_EQ(demo.scalar(QStringLiteral("SELECT COUNT(*) FROM Agencias")).toInt(), 2);
        EXPECT_EQ(demo.scalar(QStringLiteral("SELECT COUNT(*) FROM VoduroravOru.sysdata")).toInt(), 1);
        demo.close();
    }
    EXPECT_FALSE(CreateDemoDatabase().isEmpty());  // never overwritten
    resetContext();
}

TEST_F(Schema, DemoFillsTheServerDataIniNamesOnce)
{
    if (!test::TestDatabase::onPostgres()) GTEST_SKIP() << "needs a PostgreSQL server";
    QTemporaryDir home;
    qputenv("TRALVIO_HOME", home.path().toLocal8Bit());
    resetContext();
    // The target is the very database this fixture is connected to, which is why db can read what
    // the demo writes.
    const db::ConnectionSettings s = tdb->settings();
    const QString ini = QDir(home.path()).filePath(QStringLiteral("DATA.INI"));
    // Host and port share one key, joined by a colon.
    WriteIniValue(ini, QStringLiteral("CONNECTION"), QStringLiteral("SERVER"), s.host + u':' + QString::number(s.port));
    WriteIniValue(ini, QStringLiteral("CONNECTION"), QStringLiteral("DATABASE"), s.database);
    WriteIniValue(ini, QStringLiteral("CONNECTION"), QStringLiteral("USUARIO"), s.user);
    WriteIniValue(ini, QStringLiteral("CONNECTION"), QStringLiteral("CLAVE"), s.password);
    EXPECT_EQ(CreateDemoDatabase(), QString());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Agencias")).toInt(), 2);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT VERSION FROM SYSDATA")).toString(), QStringLiteral("3.1.0.0"));
    EXPECT_FALSE(CreateDemoDatabase().isEmpty());  // a database with system data is left alone
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSDATA")).toInt(), 1);
    resetContext();
}

// Reading in order of ID puts a parent ahead of its children, because a child's ID begins with its
// parent's and is longer. One pass over the rows can therefore check the whole tree.
TEST_F(Schema, MenuTablesHoldTheGrantableTreeWithParentsBeforeChildren)
{
    db::Query m(db, QStringLiteral("SELECT ID, DESCRIPCION, Menu, Indice FROM MENU ORDER BY ID"));
    m.exec();
    QStringList ids;
    QMap<QString, QString> byEntry;
    while (m.next()) {
        const QString id = m.trimmed(QStringLiteral("ID"));
        // Each level adds three characters. For 002003005 the parent is 002003, found by cutting
        // off the last three; an ID of three characters has no parent to look for. The ID is
        // trimmed when read, since padding would upset these lengths.
        EXPECT_EQ(id.size() % 3, 0) << id.toStdString();
        if (id.size() > 3) {
            EXPECT_TRUE(ids.contains(id.left(id.size() - 3))) << "parent of " << id.toStdString();
        }
        ids << id;
        // Joins menu and index into one key such as mnCxc(1), so that the checks below can name an
        // entry by its place in the menu and not by its ID.
        byEntry[m.trimmed(QStringLiteral("Menu")) + u'(' + QString::number(m.integer(QStringLiteral("Indice"))) + u')'] =
            m.text(QStringLiteral("DESCRIPCION"));
    }
    EXPECT_EQ(byEntry.value(QStringLiteral("mnCatalogos(7)")), QStringLiteral("Catalogo de Clientes x Vendedor"));
    EXPECT_EQ(byEntry.value(QStringLiteral("mnCxc(1)")), QStringLiteral("Ingreso de Contraseñas de Cobro"));
    EXPECT_TRUE(byEntry.contains(QStringLiteral("MenuReportes(1)")));
    // Every user keeps the tools menu; the current-account menu is never shown; a separator is no right.
    for (const char *absent : {"mnOtros(4)", "MenuHerramientas(1)", "mnClRep(8)", "mnDespachos(4)"})
        EXPECT_FALSE(byEntry.contains(QString::fromLatin1(absent))) << absent;
    // sysMENU lists exactly the grantable entries.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM sysMENU")).toInt(), ids.size());
    // The counts already match, so if no sysMENU row lacks a partner in MENU, the two tables cover
    // the same entries.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM sysMENU S WHERE NOT EXISTS (SELECT 1 FROM MENU M "
                                       "WHERE M.Menu = S.Menu AND M.Indice = S.Indice)"))
                  .toInt(),
              0);
}

TEST_F(Schema, FixedCodesAreSeeded)
{
    for (const char *tipo : {"CL", "DE", "DEPO", "ANTI", "CPOS", "TRA"}) {
        db::Query q(db, QStringLiteral("SELECT CORRELATIVO FROM CORRELATIVOS WHERE TIPO = :t"));
        q.bind(QStringLiteral(":t"), tipo).exec();
        ASSERT_TRUE(q.next()) << tipo;
        EXPECT_EQ(q.integer(QStringLiteral("CORRELATIVO")), 1);
    }
    // The counter stands at 1 and 1 is what comes back, so takeCounter hands out the stored number
    // itself and not the one after it.
    EXPECT_EQ(db::takeCounter(db, QStringLiteral("CORRELATIVOS"), QStringLiteral("TIPO"), QStringLiteral("DE"),
                              QStringLiteral("CORRELATIVO")),
              1);
    db::Query w(db, QStringLiteral("SELECT TIPO FROM WRKTIPOSCXC ORDER BY TIPO DESC"));
    w.exec();
    QStringList kinds;
    while (w.next()) kinds << w.text(QStringLiteral("TIPO"));
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("C"), QStringLiteral("A")}));
}

// A table made by an older version gets the columns it lacks, its rows kept.
TEST_F(Schema, OlderTableIsCompletedWithoutLosingRows)
{
    // The old table has just its key and one row. With a row present, a new NOT NULL column cannot
    // simply be added without a value for it.
    db.exec(QStringLiteral("CREATE TABLE VIEJA (CODIGO VARCHAR(5) NOT NULL PRIMARY KEY)"));
    db.exec(QStringLiteral("INSERT INTO VIEJA (CODIGO) VALUES ('A1')"));
    // The full column list is passed and only the missing ones are to be added. CLAVE is the hard
    // case: it is declared as a second primary key without a default, which cannot be added as it
    // stands to a table that already has a key and a row.
    schema::ensureTable(db, QStringLiteral("VIEJA"),
                        {"CODIGO VARCHAR(5) NOT NULL PRIMARY KEY", "ID %ID%", "CLAVE VARCHAR(5) NOT NULL PRIMARY KEY",
                         "ESTADO VARCHAR(1) NOT NULL DEFAULT 'P'", "VALOR %MONEY% DEFAULT 0"});
    // New columns go after the existing one, in the order of the list.
    EXPECT_EQ(schema::columnsOf(db, QStringLiteral("VIEJA")).join(u','),
              QStringLiteral("CODIGO,ID,CLAVE,ESTADO,VALOR"));
    db::Query q(db, QStringLiteral("SELECT ESTADO, VALOR FROM VIEJA WHERE CODIGO = 'A1'"));
    q.exec();
    ASSERT_TRUE(q.next());
    // The row is older than the column, so reading 'P' shows that the default also reaches rows
    // already there.
    EXPECT_EQ(q.text(QStringLiteral("ESTADO")), QStringLiteral("P"));
    EXPECT_TRUE(q.money(QStringLiteral("VALOR")).isZero());
}
