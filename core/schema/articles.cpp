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
                {"CODIGO VARCHAR(20) NOT NULL PRIMARY KEY", "DESCRIPCION VARCHAR(50) NOT NULL DEFAULT ''",
                 "DESCRIPCION_LARGA VARCHAR(100)", "ID_CLASIFICACION VARCHAR(2)", "DEPARTAMENTO VARCHAR(5)",
                 "PROVEEDOR VARCHAR(10)", "DESCRIPCION_PROVEEDOR VARCHAR(50)", "PARTE VARCHAR(20)",
                 "ARANCEL VARCHAR(20)", "PAIS_PROCEDENCIA VARCHAR(50)", "PAIS_FABRICACION VARCHAR(50)",
                 "ALTO %MONEY% DEFAULT 0", "ANCHO %MONEY% DEFAULT 0", "PROFUNDIDAD %MONEY% DEFAULT 0",
                 "VOLUMEN %MONEY% DEFAULT 0", "PESO_BRUTO %MONEY% DEFAULT 0", "PESO_NETO %MONEY% DEFAULT 0",
                 "MEDIDA VARCHAR(20)", "STOCKMAXI %MONEY% DEFAULT 0", "STOCKMINI %MONEY% DEFAULT 0",
                 "NEGATIVOS INTEGER DEFAULT 0", "ENVASE VARCHAR(20)", "PRECOSTO %MONEY% DEFAULT 0",
                 "PRECOSDOL %MONEY% DEFAULT 0", "PREVENTA %MONEY% DEFAULT 0", "PREVENDOL %MONEY% DEFAULT 0",
                 "VENDIBLE INTEGER DEFAULT 1", "OFERTA INTEGER DEFAULT 0", "LIQUIDACION INTEGER DEFAULT 0",
                 "ACTIVO INTEGER DEFAULT 1", "CREADO_POR VARCHAR(20)", "FECHA_CREADO %DATETIME%",
                 "MODIFICADO_POR VARCHAR(20)", "FECHA_MODIFICADO %DATETIME%", "GANANCIA %MONEY% DEFAULT 1",
                 "FACTOR %MONEY% DEFAULT 1", "CODEPRINT VARCHAR(20)", "BARCODE VARCHAR(30)"});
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
} // namespace

void addArticleMigrations(Migrations &out)
{
    out.push_back({401, QStringLiteral("articulos, departamentos y sus listas"), articleTables});
    out.push_back({402, QStringLiteral("indice de busqueda de articulos"), articleSearchIndex});
    out.push_back({410, QStringLiteral("orden de los saldos por agencia"), balanceRowOrder});
}

} // namespace tv::core::schema
