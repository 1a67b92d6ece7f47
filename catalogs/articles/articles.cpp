#include "catalogs/articles/articles.h"

#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/rows.h"
#include "platform/settings/inifile.h"

namespace tv::articles {

namespace {
using db::Query;

QString S(const char *s) { return QString::fromUtf8(s); }

const QString kArticles = S("ARTICULOS");

// The lines a statement (binding :c to the code) returns, in its order.
template <class Line, class Make>
QList<Line> readLines(const db::Database &db, const QString &sql, const QString &code, Make make)
{
    Query q(db, sql);
    q.bindCode(S(":c"), code).exec();
    QList<Line> out;
    while (q.next()) out << make(q);
    return out;
}

// True when the statement (binding :c to the code) returns a row.
bool anyRow(const db::Database &db, const QString &sql, const QString &code)
{
    Query q(db, sql);
    q.bindCode(S(":c"), code).exec();
    return q.next();
}

}  // namespace

bool HasMovementsInAnyAgency(const db::Database &db, const QString &code)
{
    for (const QString &t : AgencyTables(db, S("tMov01b")))
        if (anyRow(db, S("SELECT 1 FROM ") + t + S(" WHERE CODIGO = :c LIMIT 1"), code)) return true;
    return false;
}

namespace {

bool isIngredient(const db::Database &db, const QString &code)
{
    return anyRow(db, S("SELECT 1 FROM ARTICULOS_FORMULAS WHERE INGREDIENTE = :c LIMIT 1"), code);
}

bool isSubstitute(const db::Database &db, const QString &code)
{
    return anyRow(db, S("SELECT 1 FROM ARTICULOS_REEMPLAZOS WHERE REEMPLAZO = :c LIMIT 1"), code);
}

void deleteRows(const db::Database &db, const QString &table, const QString &code)
{
    Query q(db, S("DELETE FROM ") + table + S(" WHERE CODIGO = :c"));
    q.bindCode(S(":c"), code).exec();
}

void insertArticleRow(const db::Database &db, const Article &a, const QString &user)
{
    Query q(db, S("INSERT INTO ARTICULOS (CODIGO, DESCRIPCION, CREADO_POR, FECHA_CREADO) VALUES (:c, :d, :u, :f)"));
    q.bindCode(S(":c"), a.codigo).bind(S(":d"), a.descripcion).bindCode(S(":u"), user).bind(S(":f"), Clock::now()).exec();
}

// One update of every column the window shows; returns the rows it changed.
int updateArticleRow(const db::Database &db, const Article &a, const QString &user)
{
    const QStringList names = db::ColumnNames(ArticleColumns()) << S("MODIFICADO_POR") << S("FECHA_MODIFICADO");
    Query q(db, db::UpdateRowStatement(kArticles, names));
    db::BindRow(q, a.codigo, a, ArticleColumns());
    q.bindCode(S(":MODIFICADO_POR"), user).bind(S(":FECHA_MODIFICADO"), Clock::now()).exec();
    return q.rowsAffected();
}

}  // namespace

// The lists are rewritten whole: the article's rows go, one row per line comes.
void SaveCompetitorList(const db::Database &db, const QString &code, const QList<CompetitorLine> &lines)
{
    deleteRows(db, S("ARTICULOS_COMPETENCIA"), code);
    Query q(db, S("INSERT INTO ARTICULOS_COMPETENCIA (CODIGO, FECHA, COMPETENCIA, DESCRIPCION, PRECIO) "
                  "VALUES (:c, :f, :n, :d, :p)"));
    for (const auto &l : lines)
        q.bindCode(S(":c"), code)
            .bind(S(":f"), l.fecha)
            .bind(S(":n"), l.competencia)
            .bind(S(":d"), l.descripcion)
            .bind(S(":p"), l.precio)
            .exec();
}

void SaveSubstituteList(const db::Database &db, const QString &code, const QList<SubstituteLine> &lines)
{
    deleteRows(db, S("ARTICULOS_REEMPLAZOS"), code);
    Query q(db, S("INSERT INTO ARTICULOS_REEMPLAZOS (CODIGO, REEMPLAZO) VALUES (:c, :r)"));
    for (const auto &l : lines) q.bindCode(S(":c"), code).bindCode(S(":r"), l.reemplazo).exec();
}

void SaveFormulaList(const db::Database &db, const QString &code, const QList<FormulaLine> &lines)
{
    deleteRows(db, S("ARTICULOS_FORMULAS"), code);
    Query q(db, S("INSERT INTO ARTICULOS_FORMULAS (CODIGO, CANTIDAD, INGREDIENTE) VALUES (:c, :q, :i)"));
    for (const auto &l : lines)
        q.bindCode(S(":c"), code).bind(S(":q"), l.cantidad).bindCode(S(":i"), l.ingrediente).exec();
}

namespace {
void moveCode(const db::Database &db, const QString &table, const QString &column, const QString &oldCode,
              const QString &newCode)
{
    Query q(db, S("UPDATE ") + table + S(" SET ") + column + S(" = :n WHERE ") + column + S(" = :o"));
    q.bindCode(S(":n"), newCode).bindCode(S(":o"), oldCode).exec();
}
}  // namespace

// ---- Reading.

const db::Columns<Article> &ArticleColumns()
{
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
        db, S("SELECT FECHA, COMPETENCIA, DESCRIPCION, PRECIO FROM ARTICULOS_COMPETENCIA WHERE CODIGO = :c"), code,
        [](const Query &q) {
            return CompetitorLine{q.date(S("FECHA")), q.text(S("COMPETENCIA")), q.text(S("DESCRIPCION")),
                                  q.money(S("PRECIO"))};
        });
}

QList<SubstituteLine> LoadSubstituteList(const db::Database &db, const QString &code)
{
    return readLines<SubstituteLine>(db,
                                     S("SELECT A1.REEMPLAZO, A.DESCRIPCION FROM ARTICULOS_REEMPLAZOS A1, ARTICULOS A "
                                       "WHERE A1.REEMPLAZO = A.CODIGO AND A1.CODIGO = :c"),
                                     code, [](const Query &q) {
                                         return SubstituteLine{q.text(S("REEMPLAZO")), q.text(S("DESCRIPCION"))};
                                     });
}

QList<FormulaLine> LoadFormulaList(const db::Database &db, const QString &code)
{
    return readLines<FormulaLine>(
        db,
        S("SELECT A1.CANTIDAD, A1.INGREDIENTE, A.DESCRIPCION FROM ARTICULOS_FORMULAS A1, ARTICULOS A "
          "WHERE A1.INGREDIENTE = A.CODIGO AND A1.CODIGO = :c"),
        code, [](const Query &q) {
            return FormulaLine{q.money(S("CANTIDAD")), q.text(S("INGREDIENTE")), q.text(S("DESCRIPCION"))};
        });
}

std::optional<Article> LoadArticle(const db::Database &db, const QString &code)
{
    auto found = db::FindRow<Article>(db, kArticles, code, ArticleColumns(),
                                      [](const Query &q, Article &a) { a.codigo = q.text(S("CODIGO")); });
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
    Query q = db.prepareCached(S("SELECT 1 FROM ARTICULOS WHERE UPPER(CODIGO) = UPPER(:c) LIMIT 1"));
    q.bindCode(S(":c"), code).exec();
    const bool found = q.next();
    q.raw().finish();
    return found;
}

std::optional<QString> ArticleDescription(const db::Database &db, const QString &code)
{
    return db::FindRowText(db, kArticles, code, S("DESCRIPCION"));
}

std::optional<QString> FindSupplierName(const db::Database &db, const QString &code)
{
    return db::FindRowText(db, S("PROVEEDORES"), code, S("NOMBRE"));
}

QStringList AgencyTables(const db::Database &db, const QString &column)
{
    Query q(db, S("SELECT ") + db::checkedIdentifier(column) + S(" AS TABLA FROM Agencias ORDER BY NUMERO"));
    q.exec();
    QStringList out;
    while (q.next()) out << db::checkedIdentifier(q.text(S("TABLA")));
    return out;
}

// ---- Saving.

bool RollUpFormulaCost(const db::Database &db, const QString &code, Money cashRate)
{
    Query q(db, S("SELECT SUM(A.PRECOSTO * F.CANTIDAD) AS COSTO_REAL FROM ARTICULOS A, ARTICULOS_FORMULAS F "
                  "WHERE A.CODIGO = F.INGREDIENTE AND F.CODIGO = :c GROUP BY F.CODIGO"));
    q.bindCode(S(":c"), code).exec();
    if (!q.next() || q.isNull(S("COSTO_REAL"))) return false;
    if (cashRate.isZero()) throw db::DbError(ZeroRateText());
    const Money cost = q.money(S("COSTO_REAL"));
    Query u(db, S("UPDATE ARTICULOS SET PRECOSTO = :costo, PRECOSDOL = :dolares WHERE CODIGO = :c"));
    u.bind(S(":costo"), cost).bind(S(":dolares"), cost / cashRate).bindCode(S(":c"), code).exec();
    return true;
}

SaveOutcome SaveArticle(const db::Database &db, const Article &a, bool isNew, const QString &userCode, Money cashRate)
{
    // An article without a code would show in every list and report.
    if (isNew && a.codigo.trimmed().isEmpty()) return SaveOutcome::EmptyCode;
    // The roll-up divides by the rate: refuse before anything is written.
    if (!a.formula.isEmpty() && cashRate.isZero()) return SaveOutcome::ZeroRate;
    db::Transaction t(db);
    if (isNew) {
        if (ArticleExists(db, a.codigo)) return SaveOutcome::CodeExists;
        insertArticleRow(db, a, userCode);
    }
    if (updateArticleRow(db, a, userCode) == 0) return SaveOutcome::ArticleGone;
    SaveCompetitorList(db, a.codigo, a.competencia);
    SaveSubstituteList(db, a.codigo, a.reemplazos);
    SaveFormulaList(db, a.codigo, a.formula);
    if (!a.formula.isEmpty()) RollUpFormulaCost(db, a.codigo, cashRate);
    t.commit();
    return SaveOutcome::Saved;
}

// ---- Deleting, deactivating, replacing.

DeleteRefusal DeleteCheck(const db::Database &db, const QString &code)
{
    if (HasMovementsInAnyAgency(db, code)) return DeleteRefusal::Movements;
    if (isIngredient(db, code)) return DeleteRefusal::Ingredient;
    if (isSubstitute(db, code)) return DeleteRefusal::Substitute;
    return DeleteRefusal::None;
}

QString DeleteRefusalText(DeleteRefusal r)
{
    switch (r) {
    case DeleteRefusal::Movements: return S("EL CODIGO POSEE MOVIMIENTOS Y NO PUEDE SER ELIMINADO");
    case DeleteRefusal::Ingredient: return S("EL CODIGO ES PARTE DE UNA FORMULA Y NO PUEDE SER ELIMINADO");
    case DeleteRefusal::Substitute: return S("EL CODIGO ES PARTE DE UNA REEMPLAZO Y NO PUEDE SER ELIMINADO");
    case DeleteRefusal::None: break;
    }
    return {};
}

DeleteRefusal DeleteArticle(const db::Database &db, const QString &code)
{
    db::Transaction t(db);
    const DeleteRefusal r = DeleteCheck(db, code);
    if (r != DeleteRefusal::None) return r;
    for (const char *table : {"ARTICULOS", "ARTICULOS_REEMPLAZOS", "ARTICULOS_COMPETENCIA", "ARTICULOS_FORMULAS"})
        deleteRows(db, S(table), code);
    t.commit();
    return DeleteRefusal::None;
}

bool HasBalanceInAnyAgency(const db::Database &db, const QString &code)
{
    for (const QString &t : AgencyTables(db, S("tSal01"))) {
        Query q(db, S("SELECT SALDO FROM ") + t + S(" WHERE CODIGO = :c"));
        q.bindCode(S(":c"), code).exec();
        // Read as a four-decimal amount, so a sum of REAL values that is zero
        // but for the last binary digit counts as zero.
        while (q.next())
            if (!q.money(S("SALDO")).isZero()) return true;
    }
    return false;
}

void DeactivateArticle(const db::Database &db, const QString &code)
{
    Query q(db, S("UPDATE ARTICULOS SET ACTIVO = 0, VENDIBLE = 0 WHERE CODIGO = :c"));
    q.bindCode(S(":c"), code).exec();
}

QString DescriptionLockReason(const db::Database &db, const QString &code)
{
    // The description is locked for the same reasons, in the same order, that
    // refuse a deletion.
    switch (DeleteCheck(db, code)) {
    case DeleteRefusal::Movements: return S("EL CODIGO POSEE MOVIMIENTOS, LA DESCRIPCION NO PUEDE SER MODIFICADA");
    case DeleteRefusal::Ingredient:
        return S("EL CODIGO ES PARTE DE UNA FORMULA, LA DESCRIPCION NO PUEDE SER MODIFICADA");
    case DeleteRefusal::Substitute:
        return S("EL CODIGO ES PARTE DE UNA REEMPLAZO, LA DESCRIPCION NO PUEDE SER MODIFICADA");
    case DeleteRefusal::None: break;
    }
    return {};
}

ReplaceRefusal CheckNewCode(const db::Database &db, const QString &newCode)
{
    if (newCode.isEmpty()) return ReplaceRefusal::Empty;
    if (newCode.size() > MaxCodeLength) return ReplaceRefusal::TooLong;
    if (ArticleExists(db, newCode)) return ReplaceRefusal::Exists;
    return ReplaceRefusal::None;
}

QString ReplaceRefusalText(ReplaceRefusal r)
{
    switch (r) {
    case ReplaceRefusal::Empty: return S("DEBE INGRESAR UN CODIGO");
    case ReplaceRefusal::TooLong: return S("EL NUEVO CODIGO NO PUEDE TENER MAS DE 20 CARACTERES");
    case ReplaceRefusal::Exists: return S("EL NUEVO CODIGO SELECCIONADO YA EXISTE EN EL SISTEMA");
    case ReplaceRefusal::None: break;
    }
    return {};
}

const QList<CodeColumn> &ArticleCodeColumns()
{
    static const QList<CodeColumn> list = {
        // The catalogue: the article, its container, its lists, its formulas.
        {S("ARTICULOS"), {}, S("CODIGO")},
        {S("ARTICULOS"), {}, S("ENVASE")},
        {S("ARTICULOS_COMPETENCIA"), {}, S("CODIGO")},
        {S("ARTICULOS_REEMPLAZOS"), {}, S("CODIGO")},
        {S("ARTICULOS_REEMPLAZOS"), {}, S("REEMPLAZO")},
        {S("ARTICULOS_FORMULAS"), {}, S("CODIGO")},
        {S("ARTICULOS_FORMULAS"), {}, S("INGREDIENTE")},
        {S("PADRES_HIJOS"), {}, S("PADRE")},
        {S("PADRES_HIJOS"), {}, S("HIJO")},
        // Purchases, their cost history, purchase orders and transfers.
        {S("COMPRAS_DET"), {}, S("CODIGO")},
        {S("HISTORIAL_COSTOS"), {}, S("CODIGO")},
        {S("COT_DET"), {}, S("CODIGO")},
        {S("TRASLADOS_DET"), {}, S("CODIGO")},
        // Dispatch packing lists and container vouchers.
        {S("DESPACHOS_PRO"), {}, S("CODIGO")},
        {S("VALES_DET"), {}, S("CODIGO")},
        {S("VALES_DEV"), {}, S("CODIGO")},
        // Physical counts, the cost review list and the year-end balances.
        {S("INVENTARIOS"), {}, S("CODIGO")},
        {S("CLAVOS"), {}, S("CODIGO")},
        {S("FINDIC"), {}, S("CODIGO")},
        // Every agency's movement lines, stock, closing archive, dated balances
        // and order lines.
        {{}, S("tMov01b"), S("CODIGO")},
        {{}, S("tEArt01"), S("CODIGO")},
        {{}, S("tCierre01"), S("CODIGO")},
        {{}, S("tSalFec01"), S("CODIGO")},
        {{}, S("tPed01b"), S("CODIGO")},
    };
    return list;
}

QStringList YearCountTables(const db::Database &db)
{
    QStringList out;
    for (const QString &prefix : AgencyTables(db, S("tFis01")))
        for (int year = FirstCountYear; year <= LastCountYear; ++year) {
            const QString book = prefix + QString::number(year);
            for (const QString &t : QStringList{book, S("Con") + book})
                if (db::tableExists(db, t)) out << db::checkedIdentifier(t);
        }
    return out;
}

void kavRempArticulos(const db::Database &db, const QString &oldCode, const QString &newCode)
{
    db::Transaction t(db);
    for (const CodeColumn &c : ArticleCodeColumns()) {
        if (c.agencyColumn.isEmpty()) {
            moveCode(db, c.table, c.column, oldCode, newCode);
            continue;
        }
        for (const QString &table : AgencyTables(db, c.agencyColumn)) moveCode(db, table, c.column, oldCode, newCode);
    }
    for (const QString &table : YearCountTables(db)) moveCode(db, table, S("CODIGO"), oldCode, newCode);
    t.commit();
}

// ---- Cost correction.

void CorrectArticleCost(const db::Database &db, const QString &code, Money cost, Money cashRate)
{
    if (cashRate.isZero()) throw db::DbError(ZeroRateText());
    db::Transaction t(db);
    for (const QString &table : AgencyTables(db, S("tMov01b"))) {
        Query q(db, S("UPDATE ") + table
                        + S(" SET PRECIO = :precio, VALOR = CANTIDAD * :costo WHERE TIPOTRAN = 'C' AND CODIGO = :c"));
        q.bind(S(":precio"), cost).bind(S(":costo"), cost).bindCode(S(":c"), code).exec();
    }
    Query q(db, S("UPDATE ARTICULOS SET PRECOSTO = :costo, PRECOSDOL = :dolares WHERE CODIGO = :c"));
    q.bind(S(":costo"), cost).bind(S(":dolares"), cost / cashRate).bindCode(S(":c"), code).exec();
    t.commit();
}

// ---- Rights.

bool CanCorrectCost(const db::Database &db, const QString &sessionUserCode)
{
    const QString costUser = ReadIni(DataIniPath(), S("SEGURIDAD"), S("USUARIO_COSTOS"), S("~~~")).trimmed();
    if (!sessionUserCode.isEmpty() && sessionUserCode == costUser) return true;
    Query q(db, S("SELECT 1 FROM USUARIOS WHERE CODIGO = :c AND SUPER = 1"));
    q.bindCode(S(":c"), sessionUserCode).exec();
    return q.next();
}

QString ZeroRateText()
{
    return S("LA TASA DE CAMBIO DE LA AGENCIA ES CERO, REVISE LAS TASAS ANTES DE CALCULAR LOS COSTOS EN DOLARES");
}

}  // namespace tv::articles
