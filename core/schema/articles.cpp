// Article catalogue: articles, departments, competitors, substitutes,
// formulas, parent and child formulas, countries and product types.
#include "core/schema/ddl.h"
#include "core/schema/parts.h"
#include "platform/db/dialect.h"

namespace tv::core::schema {

namespace {
void articleTables(const db::Database &db)
{
    ensureTable(db, QStringLiteral("DEPARTAMENTOS"),
                {"CODIGO VARCHAR(5) NOT NULL PRIMARY KEY", "NOMBRE VARCHAR(50) NOT NULL DEFAULT ''"});
    ensureTable(db, QStringLiteral("PAISES"), {"PAIS VARCHAR(50) NOT NULL PRIMARY KEY"});
    ensureTable(db, QStringLiteral("ARTICULOS_CLASIFICACIONES"),
                {"ID_CLASIFICACION VARCHAR(2) NOT NULL PRIMARY KEY", "DESCRIPCION VARCHAR(50) NOT NULL DEFAULT ''"});

    // A new article counts as active: ACTIVO 0 marks a deactivated code.
    ensureTable(db, QStringLiteral("ARTICULOS"),
                {"CODIGO VARCHAR(20) NOT NULL PRIMARY KEY",
                 "DESCRIPCION VARCHAR(50) NOT NULL DEFAULT ''",
                 "DESCRIPCION_LARGA VARCHAR(100)",
                 "ID_CLASIFICACION VARCHAR(2)",
                 "DEPARTAMENTO VARCHAR(5)",
                 "PROVEEDOR VARCHAR(10)",
                 "DESCRIPCION_PROVEEDOR VARCHAR(50)",
                 "PARTE VARCHAR(20)",
                 "ARANCEL VARCHAR(20)",
                 "PAIS_PROCEDENCIA VARCHAR(50)",
                 "PAIS_FABRICACION VARCHAR(50)",
                 "ALTO %MONEY% DEFAULT 0",
                 "ANCHO %MONEY% DEFAULT 0",
                 "PROFUNDIDAD %MONEY% DEFAULT 0",
                 "VOLUMEN %MONEY% DEFAULT 0",
                 "PESO_BRUTO %MONEY% DEFAULT 0",
                 "PESO_NETO %MONEY% DEFAULT 0",
                 "MEDIDA VARCHAR(20)",
                 "STOCKMAXI %MONEY% DEFAULT 0",
                 "STOCKMINI %MONEY% DEFAULT 0",
                 "NEGATIVOS INTEGER DEFAULT 0",
                 "ENVASE VARCHAR(20)",
                 "PRECOSTO %MONEY% DEFAULT 0",
                 "PRECOSDOL %MONEY% DEFAULT 0",
                 "PREVENTA %MONEY% DEFAULT 0",
                 "PREVENDOL %MONEY% DEFAULT 0",
                 "VENDIBLE INTEGER DEFAULT 1",
                 "OFERTA INTEGER DEFAULT 0",
                 "LIQUIDACION INTEGER DEFAULT 0",
                 "ACTIVO INTEGER DEFAULT 1",
                 "CREADO_POR VARCHAR(20)",
                 "FECHA_CREADO %DATETIME%",
                 "MODIFICADO_POR VARCHAR(20)",
                 "FECHA_MODIFICADO %DATETIME%",
                 "GANANCIA %MONEY% DEFAULT 1",
                 "FACTOR %MONEY% DEFAULT 1",
                 "CODEPRINT VARCHAR(20)",
                 "BARCODE VARCHAR(30)"});
    db::createIndex(db, QStringLiteral("ARTICULOS_DESC"), QStringLiteral("ARTICULOS"), QStringLiteral("DESCRIPCION"));
    db::createIndex(db, QStringLiteral("ARTICULOS_DEPTO"), QStringLiteral("ARTICULOS"),
                    QStringLiteral("DEPARTAMENTO, CODIGO"));
    db::createIndex(db, QStringLiteral("ARTICULOS_PROV"), QStringLiteral("ARTICULOS"), QStringLiteral("PROVEEDOR"));

    // The lists of an article are rewritten whole on every save: no key of their own.
    ensureTable(db, QStringLiteral("ARTICULOS_COMPETENCIA"),
                {"CODIGO VARCHAR(20) NOT NULL", "FECHA %DATETIME%", "COMPETENCIA VARCHAR(50)",
                 "DESCRIPCION VARCHAR(50)", "PRECIO %MONEY% DEFAULT 0"});
    db::createIndex(db, QStringLiteral("ARTICULOS_COMPETENCIA_COD"), QStringLiteral("ARTICULOS_COMPETENCIA"),
                    QStringLiteral("CODIGO"));
    ensureTable(db, QStringLiteral("ARTICULOS_REEMPLAZOS"),
                {"CODIGO VARCHAR(20) NOT NULL", "REEMPLAZO VARCHAR(20) NOT NULL"});
    db::createIndex(db, QStringLiteral("ARTICULOS_REEMPLAZOS_COD"), QStringLiteral("ARTICULOS_REEMPLAZOS"),
                    QStringLiteral("CODIGO"));
    db::createIndex(db, QStringLiteral("ARTICULOS_REEMPLAZOS_REE"), QStringLiteral("ARTICULOS_REEMPLAZOS"),
                    QStringLiteral("REEMPLAZO"));
    ensureTable(db, QStringLiteral("ARTICULOS_FORMULAS"),
                {"CODIGO VARCHAR(20) NOT NULL", "INGREDIENTE VARCHAR(20) NOT NULL", "CANTIDAD %MONEY% DEFAULT 0"});
    db::createIndex(db, QStringLiteral("ARTICULOS_FORMULAS_COD"), QStringLiteral("ARTICULOS_FORMULAS"),
                    QStringLiteral("CODIGO"));
    db::createIndex(db, QStringLiteral("ARTICULOS_FORMULAS_ING"), QStringLiteral("ARTICULOS_FORMULAS"),
                    QStringLiteral("INGREDIENTE"));

    // One row per step of a parent's cost (CG) or sale (VG) formula for a child.
    ensureTable(db, QStringLiteral("PADRES_HIJOS"),
                {"PADRE VARCHAR(20) NOT NULL", "HIJO VARCHAR(20) NOT NULL", "TIPO VARCHAR(2) NOT NULL",
                 "ORDEN INTEGER NOT NULL", "FACTOR VARCHAR(1)", "VALOR %MONEY%", "DESCRIPCION VARCHAR(50)"},
                {"PRIMARY KEY (PADRE, HIJO, TIPO, ORDEN)"});
    db::createIndex(db, QStringLiteral("PADRES_HIJOS_HIJO"), QStringLiteral("PADRES_HIJOS"), QStringLiteral("HIJO"));

    // Work rows of the balance-per-agency dialog; the grid reads Nombre, Saldo by position.
    ensureTable(db, QStringLiteral("WArt03"),
                {"Nombre VARCHAR(50)", "Saldo %MONEY% DEFAULT 0", "idTabla VARCHAR(20) NOT NULL"});
    db::createIndex(db, QStringLiteral("WArt03_RUN"), QStringLiteral("WArt03"), QStringLiteral("idTabla"));

    // The article catalogue report: every article with its supplier's and department's names.
    replaceView(db, QStringLiteral("qrArticulos"),
                QStringLiteral("SELECT A.*, P.NOMBRE AS NOMBREPROVEEDOR, D.NOMBRE AS NOMBREDEPARTAMENTO "
                               "FROM ARTICULOS A LEFT JOIN PROVEEDORES P ON P.CODIGO = A.PROVEEDOR "
                               "LEFT JOIN DEPARTAMENTOS D ON D.CODIGO = A.DEPARTAMENTO"));
}

// The article search lists code, description and unit in description order
// and matches text anywhere in code or description: an index holding those
// columns is read in order instead of the whole table and a sort.
void articleSearchIndex(const db::Database &db)
{
    db::createIndex(db, QStringLiteral("ARTICULOS_BUSQUEDA"), QStringLiteral("ARTICULOS"),
                    QStringLiteral("DESCRIPCION, CODIGO, MEDIDA, ACTIVO"));
}

// The balance-per-agency rows keep the order they were written in.
void balanceRowOrder(const db::Database &db)
{
    ensureTable(db, QStringLiteral("WArt03"),
                {"Nombre VARCHAR(50)", "Saldo %MONEY% DEFAULT 0", "idTabla VARCHAR(20) NOT NULL", "Orden INTEGER"});
}

// A code typed by the user is found without regard to letter case
// (UPPER(CODIGO) = UPPER(:c)): an index on the folded code serves it.
void foldedCodeIndex(const db::Database &db)
{
    db::createIndex(db, QStringLiteral("ARTICULOS_CODIGO_MAYUS"), QStringLiteral("ARTICULOS"),
                    QStringLiteral("UPPER(CODIGO)"));
}

void postgresTrigrams(const db::Database &db)
{
    // A failed statement spoils the whole transaction on PostgreSQL: the
    // attempt runs under a savepoint of its own.
    db::Transaction t(db);
    db.exec(QStringLiteral("SAVEPOINT trigramas"));
    try {
        db.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"));
        // The indexed expressions are the searches' own (search/like.cpp).
        const auto index = [&](const QString &name, const QString &column) {
            db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON ARTICULOS USING GIN ((%2) gin_trgm_ops)")
                        .arg(name, db::folded(db.engine(), column)));
        };
        index(QStringLiteral("ARTICULOS_CODIGO_TRGM"), QStringLiteral("CODIGO"));
        index(QStringLiteral("ARTICULOS_DESCRIPCION_TRGM"), QStringLiteral("DESCRIPCION"));
        db.exec(QStringLiteral("RELEASE SAVEPOINT trigramas"));
    } catch (const db::DbError &) {
        db.exec(QStringLiteral("ROLLBACK TO SAVEPOINT trigramas"));
        db.exec(QStringLiteral("RELEASE SAVEPOINT trigramas"));
    }
    t.commit();
}

void sqliteTrigrams(const db::Database &db)
{
    try {
        db.exec(QStringLiteral("CREATE VIRTUAL TABLE ARTICULOS_TRIGRAMAS USING fts5(CODIGO, DESCRIPCION, "
                               "tokenize = 'trigram case_sensitive 1')"));
    } catch (const db::DbError &) {
        return;
    }
    db.exec(QStringLiteral(
        "CREATE TABLE ARTICULOS_TRIGRAMAS_ID (ID INTEGER PRIMARY KEY, CODIGO VARCHAR(20) NOT NULL UNIQUE)"));
    const QString id = QStringLiteral("(SELECT ID FROM ARTICULOS_TRIGRAMAS_ID WHERE CODIGO = %1.CODIGO)");
    const QString add = QStringLiteral("INSERT INTO ARTICULOS_TRIGRAMAS_ID (CODIGO) VALUES (NEW.CODIGO); "
                                       "INSERT INTO ARTICULOS_TRIGRAMAS (rowid, CODIGO, DESCRIPCION) "
                                       "VALUES (%1, UPPER(NEW.CODIGO), UPPER(NEW.DESCRIPCION)); ")
                            .arg(id.arg(QStringLiteral("NEW")));
    const QString drop = QStringLiteral("DELETE FROM ARTICULOS_TRIGRAMAS WHERE rowid = %1; "
                                        "DELETE FROM ARTICULOS_TRIGRAMAS_ID WHERE CODIGO = OLD.CODIGO; ")
                             .arg(id.arg(QStringLiteral("OLD")));
    db.exec(QStringLiteral("CREATE TRIGGER ARTICULOS_TRIGRAMAS_AI AFTER INSERT ON ARTICULOS BEGIN ") + add
            + QStringLiteral("END"));
    db.exec(QStringLiteral("CREATE TRIGGER ARTICULOS_TRIGRAMAS_AD AFTER DELETE ON ARTICULOS BEGIN ") + drop
            + QStringLiteral("END"));
    db.exec(
        QStringLiteral("CREATE TRIGGER ARTICULOS_TRIGRAMAS_AU AFTER UPDATE OF CODIGO, DESCRIPCION ON ARTICULOS BEGIN ")
        + drop + add + QStringLiteral("END"));
    db.exec(QStringLiteral("INSERT INTO ARTICULOS_TRIGRAMAS_ID (CODIGO) SELECT CODIGO FROM ARTICULOS ORDER BY CODIGO"));
    db.exec(QStringLiteral("INSERT INTO ARTICULOS_TRIGRAMAS (rowid, CODIGO, DESCRIPCION) "
                           "SELECT I.ID, UPPER(A.CODIGO), UPPER(A.DESCRIPCION) FROM ARTICULOS A "
                           "JOIN ARTICULOS_TRIGRAMAS_ID I ON I.CODIGO = A.CODIGO"));
}

// Searches for text anywhere in an article's code or description
// (UPPER(column) LIKE '%...%') read a trigram index where the engine has
// one. PostgreSQL: pg_trgm's GIN indexes on the folded columns, which its
// planner uses for that same condition. SQLite: an FTS5 trigram table with
// the folded code and description of every article, kept in step by
// triggers and keyed by a number of its own per code (an article's rowid may
// change when the file is vacuumed); the search reads the articles it names
// and then applies the same condition. A server that cannot create the
// extension, or an SQLite without FTS5 or its trigram tokenizer, keeps
// searching by reading every article.
void articleTrigrams(const db::Database &db)
{
    db::run(db, {.sqlite = [&] { sqliteTrigrams(db); }, .postgres = [&] { postgresTrigrams(db); }});
}

// The server's trigram indexes made again over the columns as the searches
// now fold them (every letter, accented ones too; since 421 the ASCII texts
// without ICU); SQLite's trigram table already holds them so.
void articleTrigramsFolded(const db::Database &db)
{
    db::run(db, {.sqlite = [] {},
                 .postgres =
                     [&] {
                         db.exec(QStringLiteral("DROP INDEX IF EXISTS ARTICULOS_CODIGO_TRGM"));
                         db.exec(QStringLiteral("DROP INDEX IF EXISTS ARTICULOS_DESCRIPCION_TRGM"));
                         postgresTrigrams(db);
                     }});
}
// Listings and searches order descriptions the Spanish way: the indexes that
// give articles in description order hold them in that order.
void spanishDescriptionIndexes(const db::Database &db)
{
    const QString description = db::spanish(QStringLiteral("DESCRIPCION"));
    replaceIndex(db, QStringLiteral("ARTICULOS_DESC"), QStringLiteral("ARTICULOS"), description);
    replaceIndex(db, QStringLiteral("ARTICULOS_BUSQUEDA"), QStringLiteral("ARTICULOS"),
                 description + QStringLiteral(", CODIGO, MEDIDA, ACTIVO"));
}
// A typed range of descriptions (the catalogue's, dialect namesBetween)
// compares whole names in the base-letter collation: an index in that
// collation finds the range's articles instead of a read of every article.
void descriptionRangeIndex(const db::Database &db)
{
    db::createIndex(db, QStringLiteral("ARTICULOS_DESC_RANGO"), QStringLiteral("ARTICULOS"),
                    QStringLiteral("DESCRIPCION COLLATE ") + db::kInitialCollation);
}
}  // namespace

void addArticleMigrations(Migrations &out)
{
    out.push_back({401, QStringLiteral("articulos, departamentos y sus listas"), articleTables});
    out.push_back({402, QStringLiteral("indice de busqueda de articulos"), articleSearchIndex});
    out.push_back({410, QStringLiteral("orden de los saldos por agencia"), balanceRowOrder});
    out.push_back({417, QStringLiteral("indice de codigos de articulo sin distinguir mayusculas"), foldedCodeIndex});
    out.push_back(
        {418, QStringLiteral("indice de trigramas de codigos y descripciones de articulos"), articleTrigrams});
    out.push_back(
        {419, QStringLiteral("trigramas de articulos con todas las letras en mayusculas"), articleTrigramsFolded});
    out.push_back(
        {420, QStringLiteral("indices de descripciones de articulos en orden espanol"), spanishDescriptionIndexes});
    out.push_back({421, QStringLiteral("trigramas de articulos con el texto ascii en mayusculas sin icu"),
                   articleTrigramsFolded});
    out.push_back({422, QStringLiteral("indice de rangos de descripciones de articulos"), descriptionRangeIndex});
}

}  // namespace tv::core::schema
