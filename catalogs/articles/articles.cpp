/*
 * Reads, saves, deletes, recodes and recosts articles with SQL keyed on the article code. One
 * column list drives both the read and the update of the article row, while the three lists hang
 * on the same code in tables of their own. Work that spans agencies first asks AgencyTables for
 * the table names, then runs one statement per table. The larger writes open a transaction and
 * commit after their last statement, so a refusal or a DbError on the way leaves before the
 * commit. Expected refusals come back as enum values.
 */
#include "catalogs/articles/articles.h"

#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/rows.h"
#include "platform/settings/inifile.h"
#include "platform/text/utf8.h"

namespace tv::articles {

using namespace Qt::StringLiterals;

namespace {
using db::Query;

const QString kArticles = u"ARTICULOS"_s;

// The lines a statement (binding :c to the code) returns, in its order.
template <class Line, class Make>
QList<Line> readLines(const db::Database &db, const QString &sql, const QString &code, Make make)
{
    Query q(db, sql);
    q.bindCode(u":c"_s, code).exec();
    QList<Line> out;
    while (q.next()) out << make(q);
    return out;
}

// True when the statement (binding :c to the code) returns a row.
bool anyRow(const db::Database &db, const QString &sql, const QString &code)
{
    Query q(db, sql);
    q.bindCode(u":c"_s, code).exec();
    return q.next();
}

}  // namespace

// Asks one agency table after another and stops at the first line found. The table name is joined
// into the SQL because a placeholder can stand only for a value; AgencyTables has already checked
// it. With no agencies the answer is false.
bool HasMovementsInAnyAgency(const db::Database &db, const QString &code)
{
    for (const QString &t : AgencyTables(db, u"tMov01b"_s))
        if (anyRow(db, u"SELECT 1 FROM "_s + t + u" WHERE CODIGO = :c LIMIT 1"_s, code)) return true;
    return false;
}

namespace {

// Looks in INGREDIENTE, not CODIGO: having a formula of its own does not make an article an
// ingredient, being listed in one does.
bool isIngredient(const db::Database &db, const QString &code)
{
    return anyRow(db, u"SELECT 1 FROM ARTICULOS_FORMULAS WHERE INGREDIENTE = :c LIMIT 1"_s, code);
}

bool isSubstitute(const db::Database &db, const QString &code)
{
    return anyRow(db, u"SELECT 1 FROM ARTICULOS_REEMPLAZOS WHERE REEMPLAZO = :c LIMIT 1"_s, code);
}

// Fits any table keyed by CODIGO, ARTICULOS included. The table name goes into the SQL as it
// stands, so it must be a fixed name from the code, as the callers here pass. Deleting no row is
// not an error.
void deleteRows(const db::Database &db, const QString &table, const QString &code)
{
    Query q(db, u"DELETE FROM "_s + table + u" WHERE CODIGO = :c"_s);
    q.bindCode(u":c"_s, code).exec();
}

// Writes just the key, the description and the creation stamp. SaveArticle runs updateArticleRow
// straight after it in the same transaction, which fills the remaining columns.
void insertArticleRow(const db::Database &db, const Article &a, const QString &user)
{
    Query q(db, u"INSERT INTO ARTICULOS (CODIGO, DESCRIPCION, CREADO_POR, FECHA_CREADO) VALUES (:c, :d, :u, :f)"_s);
    q.bindCode(u":c"_s, a.codigo).bind(u":d"_s, a.descripcion).bindCode(u":u"_s, user).bind(u":f"_s, Clock::now()).exec();
}

// One update of every column the window shows; returns the rows it changed.
int updateArticleRow(const db::Database &db, const Article &a, const QString &user)
{
    // The two modification stamps are not in ArticleColumns, so BindRow does not cover them: a
    // name added here needs its own bind below.
    const QStringList names = db::ColumnNames(ArticleColumns()) << u"MODIFICADO_POR"_s << u"FECHA_MODIFICADO"_s;
    Query q(db, db::UpdateRowStatement(kArticles, names));
    db::BindRow(q, a.codigo, a, ArticleColumns());
    q.bindCode(u":MODIFICADO_POR"_s, user).bind(u":FECHA_MODIFICADO"_s, Clock::now()).exec();
    // SaveArticle reads 0 as an article that is no longer stored.
    return q.rowsAffected();
}

}  // namespace

// The lists are rewritten whole: the article's rows go, one row per line comes.
void SaveCompetitorList(const db::Database &db, const QString &code, const QList<CompetitorLine> &lines)
{
    // No transaction is opened here: the delete and the inserts stand or fall together only inside
    // the caller's, as in SaveArticle. An empty list leaves the article with no rows.
    deleteRows(db, u"ARTICULOS_COMPETENCIA"_s, code);
    Query q(db, u"INSERT INTO ARTICULOS_COMPETENCIA (CODIGO, FECHA, COMPETENCIA, DESCRIPCION, PRECIO) "
                "VALUES (:c, :f, :n, :d, :p)"_s);
    // One prepared insert serves every line; each pass binds all its values again.
    for (const auto &l : lines)
        q.bindCode(u":c"_s, code)
            .bind(u":f"_s, l.fecha)
            .bind(u":n"_s, l.competencia)
            .bind(u":d"_s, l.descripcion)
            .bind(u":p"_s, l.precio)
            .exec();
}

void SaveSubstituteList(const db::Database &db, const QString &code, const QList<SubstituteLine> &lines)
{
    deleteRows(db, u"ARTICULOS_REEMPLAZOS"_s, code);
    Query q(db, u"INSERT INTO ARTICULOS_REEMPLAZOS (CODIGO, REEMPLAZO) VALUES (:c, :r)"_s);
    // Only the two codes are stored. The line's descripcion belongs to the substitute's own row
    // and is joined in again on reading.
    for (const auto &l : lines) q.bindCode(u":c"_s, code).bindCode(u":r"_s, l.reemplazo).exec();
}

// Must run before RollUpFormulaCost, which sums the rows stored here and not the lines in memory.
void SaveFormulaList(const db::Database &db, const QString &code, const QList<FormulaLine> &lines)
{
    deleteRows(db, u"ARTICULOS_FORMULAS"_s, code);
    Query q(db, u"INSERT INTO ARTICULOS_FORMULAS (CODIGO, CANTIDAD, INGREDIENTE) VALUES (:c, :q, :i)"_s);
    for (const auto &l : lines)
        q.bindCode(u":c"_s, code).bind(u":q"_s, l.cantidad).bindCode(u":i"_s, l.ingrediente).exec();
}

namespace {
// The same column is both searched and set, so a table that holds article codes in two columns
// needs two calls. A table without the old code is simply left unchanged.
void moveCode(const db::Database &db, const QString &table, const QString &column, const QString &oldCode,
              const QString &newCode)
{
    Query q(db, u"UPDATE "_s + table + u" SET "_s + column + u" = :n WHERE "_s + column + u" = :o"_s);
    q.bindCode(u":n"_s, newCode).bindCode(u":o"_s, oldCode).exec();
}
}  // namespace

// ---- Reading.

const db::Columns<Article> &ArticleColumns()
{
    // A column added here is both loaded by LoadArticle and written by updateArticleRow. CODIGO
    // stays out because it is the key of that update; an article's code moves through
    // kavRempArticulos. ACTIVO is not listed either, so saving an article leaves its active flag
    // alone.
    static const db::Columns<Article> columns = {
        {"DESCRIPCION", &Article::descripcion},
        {"DESCRIPCION_LARGA", &Article::descripcionLarga},
        {"DEPARTAMENTO", &Article::departamento, db::Text::Code},
        {"ID_CLASIFICACION", &Article::idClasificacion, db::Text::Code},
        {"PROVEEDOR", &Article::proveedor, db::Text::Code},
        {"DESCRIPCION_PROVEEDOR", &Article::descripcionProveedor},
        {"PARTE", &Article::parte},
        {"ARANCEL", &Article::arancel},
        {"PAIS_PROCEDENCIA", &Article::paisProcedencia},
        {"PAIS_FABRICACION", &Article::paisFabricacion},
        {"ALTO", &Article::alto},
        {"ANCHO", &Article::ancho},
        {"PROFUNDIDAD", &Article::profundidad},
        {"VOLUMEN", &Article::volumen},
        {"PESO_BRUTO", &Article::pesoBruto},
        {"PESO_NETO", &Article::pesoNeto},
        {"MEDIDA", &Article::medida},
        {"STOCKMAXI", &Article::stockMaxi},
        {"STOCKMINI", &Article::stockMini},
        {"NEGATIVOS", &Article::negativos},
        {"ENVASE", &Article::envase, db::Text::Code},
        {"PRECOSDOL", &Article::preCosDol},
        {"PREVENDOL", &Article::preVenDol},
        {"PRECOSTO", &Article::preCosto},
        {"PREVENTA", &Article::preVenta},
        {"VENDIBLE", &Article::vendible},
        {"OFERTA", &Article::oferta},
        {"LIQUIDACION", &Article::liquidacion},
    };
    return columns;
}

QList<CompetitorLine> LoadCompetitorList(const db::Database &db, const QString &code)
{
    return readLines<CompetitorLine>(
        db, u"SELECT FECHA, COMPETENCIA, DESCRIPCION, PRECIO FROM ARTICULOS_COMPETENCIA WHERE CODIGO = :c"_s, code,
        [](const Query &q) {
            return CompetitorLine{q.date(u"FECHA"_s), q.text(u"COMPETENCIA"_s), q.text(u"DESCRIPCION"_s),
                                  q.money(u"PRECIO"_s)};
        });
}

QList<SubstituteLine> LoadSubstituteList(const db::Database &db, const QString &code)
{
    // The join drops substitutes whose article row is gone. As SaveArticle rewrites the list from
    // what was loaded, such rows also leave the table at the next save.
    return readLines<SubstituteLine>(db,
                                     u"SELECT A1.REEMPLAZO, A.DESCRIPCION FROM ARTICULOS_REEMPLAZOS A1, ARTICULOS A "
                                     "WHERE A1.REEMPLAZO = A.CODIGO AND A1.CODIGO = :c"_s,
                                     code, [](const Query &q) {
                                         return SubstituteLine{q.text(u"REEMPLAZO"_s), q.text(u"DESCRIPCION"_s)};
                                     });
}

QList<FormulaLine> LoadFormulaList(const db::Database &db, const QString &code)
{
    // The join works as for the substitutes: an ingredient without an article row is not loaded
    // and so is not written back. CANTIDAD is read as Money, which gives quantities the same four
    // decimals as amounts.
    return readLines<FormulaLine>(
        db,
        u"SELECT A1.CANTIDAD, A1.INGREDIENTE, A.DESCRIPCION FROM ARTICULOS_FORMULAS A1, ARTICULOS A "
        "WHERE A1.INGREDIENTE = A.CODIGO AND A1.CODIGO = :c"_s,
        code, [](const Query &q) {
            return FormulaLine{q.money(u"CANTIDAD"_s), q.text(u"INGREDIENTE"_s), q.text(u"DESCRIPCION"_s)};
        });
}

std::optional<Article> LoadArticle(const db::Database &db, const QString &code)
{
    // The code is not in ArticleColumns, so the lambda takes it from the row. The three lists
    // below are then read with the code as stored, not as the caller spelled it.
    auto found = db::FindRow<Article>(db, kArticles, code, ArticleColumns(),
                                      [](const Query &q, Article &a) { a.codigo = q.text(u"CODIGO"_s); });
    if (!found) return std::nullopt;
    Article &a = *found;
    a.competencia = LoadCompetitorList(db, a.codigo);
    a.reemplazos = LoadSubstituteList(db, a.codigo);
    a.formula = LoadFormulaList(db, a.codigo);
    return found;
}

bool ArticleExists(const db::Database &db, const QString &code)
{
    // Served by the index on UPPER(CODIGO); prepared once, as it runs on every code typed.
    Query q = db.prepareCached(u"SELECT 1 FROM ARTICULOS WHERE UPPER(CODIGO) = UPPER(:c) LIMIT 1"_s);
    q.bindCode(u":c"_s, code).exec();
    const bool found = q.next();
    // The cached statement outlives this call, and after a hit its result is still open. finish()
    // releases it, which is why the answer is taken into found first.
    q.raw().finish();
    return found;
}

std::optional<QString> ArticleDescription(const db::Database &db, const QString &code)
{
    return db::FindRowText(db, kArticles, code, u"DESCRIPCION"_s);
}

std::optional<QString> FindSupplierName(const db::Database &db, const QString &code)
{
    return db::FindRowText(db, u"PROVEEDORES"_s, code, u"NOMBRE"_s);
}

QStringList AgencyTables(const db::Database &db, const QString &column)
{
    // Both the column name asked for and the table names read back end up inside SQL text, so each
    // passes checkedIdentifier. One bad name throws before any list is returned, so no caller acts
    // on only part of the agencies. With no rows in Agencias the list is empty and the callers'
    // loops do nothing.
    Query q(db, u"SELECT "_s + db::checkedIdentifier(column) + u" AS TABLA FROM Agencias ORDER BY NUMERO"_s);
    q.exec();
    QStringList out;
    while (q.next()) out << db::checkedIdentifier(q.text(u"TABLA"_s));
    return out;
}

// ---- Saving.

bool RollUpFormulaCost(const db::Database &db, const QString &code, Money cashRate)
{
    // Two units of an ingredient costing 10.00 and three of one costing 1.50 give 24.50; at a rate
    // of 7 PRECOSDOL becomes 3.50. The sum uses each ingredient's stored PRECOSTO, one level deep,
    // and formulas that contain this article are not recalculated.
    Query q(db, u"SELECT SUM(A.PRECOSTO * F.CANTIDAD) AS COSTO_REAL FROM ARTICULOS A, ARTICULOS_FORMULAS F "
                "WHERE A.CODIGO = F.INGREDIENTE AND F.CODIGO = :c GROUP BY F.CODIGO"_s);
    q.bindCode(u":c"_s, code).exec();
    // Because of the GROUP BY, a formula with no matching ingredient returns no row at all; the
    // null test catches one whose ingredients all lack a cost or a quantity. Both leave the stored
    // costs as they are.
    if (!q.next() || q.isNull(u"COSTO_REAL"_s)) return false;
    // Tested only once there is a cost to convert, so a formula without one returns false even at
    // a zero rate.
    if (cashRate.isZero()) throw db::DbError(ZeroRateText());
    const Money cost = q.money(u"COSTO_REAL"_s);
    Query u(db, u"UPDATE ARTICULOS SET PRECOSTO = :costo, PRECOSDOL = :dolares WHERE CODIGO = :c"_s);
    u.bind(u":costo"_s, cost).bind(u":dolares"_s, cost / cashRate).bindCode(u":c"_s, code).exec();
    return true;
}

SaveOutcome SaveArticle(const db::Database &db, const Article &a, bool isNew, const QString &userCode, Money cashRate)
{
    // An article without a code would show in every list and report.
    if (isNew && a.codigo.trimmed().isEmpty()) return SaveOutcome::EmptyCode;
    // The roll-up divides by the rate: refuse before anything is written.
    if (!a.formula.isEmpty() && cashRate.isZero()) return SaveOutcome::ZeroRate;
    db::Transaction t(db);
    // The existence check sits inside the transaction, next to the insert it guards. A new article
    // then goes on through the same update as an existing one, so it gets a modification stamp as
    // well as a creation stamp.
    if (isNew) {
        if (ArticleExists(db, a.codigo)) return SaveOutcome::CodeExists;
        insertArticleRow(db, a, userCode);
    }
    if (updateArticleRow(db, a, userCode) == 0) return SaveOutcome::ArticleGone;
    SaveCompetitorList(db, a.codigo, a.competencia);
    SaveSubstituteList(db, a.codigo, a.reemplazos);
    SaveFormulaList(db, a.codigo, a.formula);
    // Comes last because it needs the formula rows just stored, and because it replaces the
    // PRECOSTO and PRECOSDOL that the update above wrote from the window.
    if (!a.formula.isEmpty()) RollUpFormulaCost(db, a.codigo, cashRate);
    t.commit();
    return SaveOutcome::Saved;
}

// ---- Deleting, deactivating, replacing.

DeleteRefusal DeleteCheck(const db::Database &db, const QString &code)
{
    // DescriptionLockReason uses this result too, so a new refusal added here also locks the
    // description. It needs a text in both switches, since an empty text reads as no reason.
    if (HasMovementsInAnyAgency(db, code)) return DeleteRefusal::Movements;
    if (isIngredient(db, code)) return DeleteRefusal::Ingredient;
    if (isSubstitute(db, code)) return DeleteRefusal::Substitute;
    return DeleteRefusal::None;
}

QString DeleteRefusalText(DeleteRefusal r)
{
    switch (r) {
    case DeleteRefusal::Movements: return u"EL CODIGO POSEE MOVIMIENTOS Y NO PUEDE SER ELIMINADO"_s;
    case DeleteRefusal::Ingredient: return u"EL CODIGO ES PARTE DE UNA FORMULA Y NO PUEDE SER ELIMINADO"_s;
    case DeleteRefusal::Substitute: return u"EL CODIGO ES PARTE DE UNA REEMPLAZO Y NO PUEDE SER ELIMINADO"_s;
    case DeleteRefusal::None: break;
    }
    return {};
}

DeleteRefusal DeleteArticle(const db::Database &db, const QString &code)
{
    db::Transaction t(db);
    const DeleteRefusal r = DeleteCheck(db, code);
    if (r != DeleteRefusal::None) return r;
    // Clearing by CODIGO is enough for the lists: DeleteCheck has just refused any article that
    // appears as another's REEMPLAZO or INGREDIENTE.
    for (const char *table : {"ARTICULOS", "ARTICULOS_REEMPLAZOS", "ARTICULOS_COMPETENCIA", "ARTICULOS_FORMULAS"})
        deleteRows(db, text::utf8(table), code);
    t.commit();
    return DeleteRefusal::None;
}

bool HasBalanceInAnyAgency(const db::Database &db, const QString &code)
{
    for (const QString &t : AgencyTables(db, u"tSal01"_s)) {
        // Rows are tested one by one and not added up, so balances of 5 and -5 in two agencies
        // still count as a balance.
        Query q(db, u"SELECT SALDO FROM "_s + t + u" WHERE CODIGO = :c"_s);
        q.bindCode(u":c"_s, code).exec();
        // Read as a four-decimal amount, so a sum of REAL values that is zero
        // but for the last binary digit counts as zero.
        while (q.next())
            if (!q.money(u"SALDO"_s).isZero()) return true;
    }
    return false;
}

void DeactivateArticle(const db::Database &db, const QString &code)
{
    // Checks nothing itself; a caller that must not deactivate an article with stock asks
    // HasBalanceInAnyAgency first. VENDIBLE is also an ArticleColumns column, so a later
    // SaveArticle writes it again from the article it is given, while ACTIVO stays 0.
    Query q(db, u"UPDATE ARTICULOS SET ACTIVO = 0, VENDIBLE = 0 WHERE CODIGO = :c"_s);
    q.bindCode(u":c"_s, code).exec();
}

QString DescriptionLockReason(const db::Database &db, const QString &code)
{
    // The description is locked for the same reasons, in the same order, that
    // refuse a deletion.
    switch (DeleteCheck(db, code)) {
    case DeleteRefusal::Movements: return u"EL CODIGO POSEE MOVIMIENTOS, LA DESCRIPCION NO PUEDE SER MODIFICADA"_s;
    case DeleteRefusal::Ingredient:
        return u"EL CODIGO ES PARTE DE UNA FORMULA, LA DESCRIPCION NO PUEDE SER MODIFICADA"_s;
    case DeleteRefusal::Substitute:
        return u"EL CODIGO ES PARTE DE UNA REEMPLAZO, LA DESCRIPCION NO PUEDE SER MODIFICADA"_s;
    case DeleteRefusal::None: break;
    }
    return {};
}

ReplaceRefusal CheckNewCode(const db::Database &db, const QString &newCode)
{
    if (newCode.isEmpty()) return ReplaceRefusal::Empty;
    // Exactly 20 characters pass, 21 are refused. The two tests on the text come first, so the
    // database is asked only about a code that could be stored.
    if (newCode.size() > MaxCodeLength) return ReplaceRefusal::TooLong;
    if (ArticleExists(db, newCode)) return ReplaceRefusal::Exists;
    return ReplaceRefusal::None;
}

QString ReplaceRefusalText(ReplaceRefusal r)
{
    switch (r) {
    case ReplaceRefusal::Empty: return u"DEBE INGRESAR UN CODIGO"_s;
    // The limit is spelled out in the text and must change together with MaxCodeLength.
    case ReplaceRefusal::TooLong: return u"EL NUEVO CODIGO NO PUEDE TENER MAS DE 20 CARACTERES"_s;
    case ReplaceRefusal::Exists: return u"EL NUEVO CODIGO SELECCIONADO YA EXISTE EN EL SISTEMA"_s;
    case ReplaceRefusal::None: break;
    }
    return {};
}

const QList<CodeColumn> &ArticleCodeColumns()
{
    // Each entry sets either the fixed table or the agency column, never both; kavRempArticulos
    // chooses by whether agencyColumn is empty. A table appears once per column that holds a code.
    // A new table that stores article codes needs an entry here, or its rows keep the old code
    // after a replacement.
    static const QList<CodeColumn> list = {
        // The catalogue: the article, its container, its lists, its formulas.
        {u"ARTICULOS"_s, {}, u"CODIGO"_s},
        {u"ARTICULOS"_s, {}, u"ENVASE"_s},
        {u"ARTICULOS_COMPETENCIA"_s, {}, u"CODIGO"_s},
        {u"ARTICULOS_REEMPLAZOS"_s, {}, u"CODIGO"_s},
        {u"ARTICULOS_REEMPLAZOS"_s, {}, u"REEMPLAZO"_s},
        {u"ARTICULOS_FORMULAS"_s, {}, u"CODIGO"_s},
        {u"ARTICULOS_FORMULAS"_s, {}, u"INGREDIENTE"_s},
        {u"PADRES_HIJOS"_s, {}, u"PADRE"_s},
        {u"PADRES_HIJOS"_s, {}, u"HIJO"_s},
        // Purchases, their cost history, purchase orders and transfers.
        {u"COMPRAS_DET"_s, {}, u"CODIGO"_s},
        {u"HISTORIAL_COSTOS"_s, {}, u"CODIGO"_s},
        {u"COT_DET"_s, {}, u"CODIGO"_s},
        {u"TRASLADOS_DET"_s, {}, u"CODIGO"_s},
        // Dispatch packing lists and container vouchers.
        {u"DESPACHOS_PRO"_s, {}, u"CODIGO"_s},
        {u"VALES_DET"_s, {}, u"CODIGO"_s},
        {u"VALES_DEV"_s, {}, u"CODIGO"_s},
        // Physical counts, the cost review list and the year-end balances.
        {u"INVENTARIOS"_s, {}, u"CODIGO"_s},
        {u"CLAVOS"_s, {}, u"CODIGO"_s},
        {u"FINDIC"_s, {}, u"CODIGO"_s},
        // Every agency's movement lines, stock, closing archive, dated balances
        // and order lines.
        {{}, u"tMov01b"_s, u"CODIGO"_s},
        {{}, u"tEArt01"_s, u"CODIGO"_s},
        {{}, u"tCierre01"_s, u"CODIGO"_s},
        {{}, u"tSalFec01"_s, u"CODIGO"_s},
        {{}, u"tPed01b"_s, u"CODIGO"_s},
    };
    return list;
}

QStringList YearCountTables(const db::Database &db)
{
    QStringList out;
    // For a prefix P the year 2020 gives P2020 and ConP2020. Both end years count, so each agency
    // has 21 years and 42 names to look up. Names without a table are skipped, since an update on
    // a missing table would stop the whole replacement.
    for (const QString &prefix : AgencyTables(db, u"tFis01"_s))
        for (int year = FirstCountYear; year <= LastCountYear; ++year) {
            const QString book = prefix + QString::number(year);
            for (const QString &t : QStringList{book, u"Con"_s + book})
                if (db::tableExists(db, t)) out << db::checkedIdentifier(t);
        }
    return out;
}

void kavRempArticulos(const db::Database &db, const QString &oldCode, const QString &newCode)
{
    // The new code is not checked here: the caller must have passed it through CheckNewCode, or
    // rows of two articles could end up under one code. One transaction spans all the tables, as a
    // half-moved article would have its lines split between two codes.
    db::Transaction t(db);
    for (const CodeColumn &c : ArticleCodeColumns()) {
        if (c.agencyColumn.isEmpty()) {
            moveCode(db, c.table, c.column, oldCode, newCode);
            continue;
        }
        for (const QString &table : AgencyTables(db, c.agencyColumn)) moveCode(db, table, c.column, oldCode, newCode);
    }
    for (const QString &table : YearCountTables(db)) moveCode(db, table, u"CODIGO"_s, oldCode, newCode);
    t.commit();
}

// ---- Cost correction.

void CorrectArticleCost(const db::Database &db, const QString &code, Money cost, Money cashRate)
{
    if (cashRate.isZero()) throw db::DbError(ZeroRateText());
    db::Transaction t(db);
    for (const QString &table : AgencyTables(db, u"tMov01b"_s)) {
        // Touches only lines with TIPOTRAN 'C', of whatever date. CANTIDAD stays as it is and
        // VALOR follows from it: 12 units at a cost of 2.50 give 30.00.
        Query q(db, u"UPDATE "_s + table
                        + u" SET PRECIO = :precio, VALOR = CANTIDAD * :costo WHERE TIPOTRAN = 'C' AND CODIGO = :c"_s);
        q.bind(u":precio"_s, cost).bind(u":costo"_s, cost).bindCode(u":c"_s, code).exec();
    }
    // Runs in the same transaction as the lines, so the article's cost and its goods-in lines
    // cannot disagree after a failure.
    Query q(db, u"UPDATE ARTICULOS SET PRECOSTO = :costo, PRECOSDOL = :dolares WHERE CODIGO = :c"_s);
    q.bind(u":costo"_s, cost).bind(u":dolares"_s, cost / cashRate).bindCode(u":c"_s, code).exec();
    t.commit();
}

// ---- Rights.

bool CanCorrectCost(const db::Database &db, const QString &sessionUserCode)
{
    const QString costUser = ReadIni(DataIniPath(), u"SEGURIDAD"_s, u"USUARIO_COSTOS"_s, u"~~~"_s).trimmed();
    // The empty test keeps a session without a user from matching a setting left blank. A match
    // here answers without reading USUARIOS.
    if (!sessionUserCode.isEmpty() && sessionUserCode == costUser) return true;
    Query q(db, u"SELECT 1 FROM USUARIOS WHERE CODIGO = :c AND SUPER = 1"_s);
    q.bindCode(u":c"_s, sessionUserCode).exec();
    return q.next();
}

QString ZeroRateText()
{
    return u"LA TASA DE CAMBIO DE LA AGENCIA ES CERO, REVISE LAS TASAS ANTES DE CALCULAR LOS COSTOS EN DOLARES"_s;
}

}  // namespace tv::articles
