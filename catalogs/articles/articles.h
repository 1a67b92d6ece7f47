#pragma once
// The article master's rules without any window: reading an article with its
// three lists, saving it (insert, update, lists and the formula cost roll-up),
// the checks that refuse a deletion or a deactivation, the deletion and the
// deactivation themselves, giving an article a new code (kavRempArticulos),
// and correcting its cost in every agency's goods-in lines.
//
// Every operation that writes more than one statement runs in one transaction;
// operations that reach every agency read every `Agencias` row and act on the
// table that row names, checked as an identifier.
#include "platform/db/database.h"
#include "platform/db/money.h"
#include "platform/db/rows.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace tv::articles {

/// One competitor's name and price for the article.
struct CompetitorLine {
    QDate fecha;
    QString competencia;
    QString descripcion;
    Money precio;
};

/// One article that may be sold in place of this one.
struct SubstituteLine {
    QString reemplazo;
    QString descripcion;  // the substitute's description (read only)
};

/// One ingredient of the article's production formula.
struct FormulaLine {
    Money cantidad;
    QString ingrediente;
    QString descripcion;  // the ingredient's description (read only)
};

/// One row of ARTICULOS as the master window shows and saves it.
struct Article {
    QString codigo;
    QString descripcion;
    QString descripcionLarga;
    QString idClasificacion;
    QString departamento;
    QString proveedor;
    QString descripcionProveedor;
    QString parte;
    QString arancel;
    QString paisProcedencia;
    QString paisFabricacion;
    Money alto, ancho, profundidad, volumen, pesoBruto, pesoNeto;
    QString medida;
    Money stockMaxi, stockMini;
    bool negativos = false;
    QString envase;
    Money preCosDol, preVenDol, preCosto, preVenta;
    bool vendible = false;
    bool oferta = false;
    bool liquidacion = false;

    QList<CompetitorLine> competencia;
    QList<SubstituteLine> reemplazos;
    QList<FormulaLine> formula;
};

// ---- Reading.

/// Every ARTICULOS column the article master shows, each tied to its member of
/// Article (the code, the key, apart): read and written from this one list.
const db::Columns<Article> &ArticleColumns();

/// The stored article with its three lists; nothing when the code is not stored.
/// A null text reads as empty, a null number as 0, a flag is set only when it is 1.
std::optional<Article> LoadArticle(const db::Database &db, const QString &code);
/// The article's competitor lines, in stored order.
QList<CompetitorLine> LoadCompetitorList(const db::Database &db, const QString &code);
/// The article's substitutes that are still articles (others are left out).
QList<SubstituteLine> LoadSubstituteList(const db::Database &db, const QString &code);
/// The article's ingredients that are still articles (others are left out).
QList<FormulaLine> LoadFormulaList(const db::Database &db, const QString &code);

/// True when an article with that code is stored. Letter case and trailing
/// blanks are ignored, as the old server did, so "ab1" finds "AB1".
bool ArticleExists(const db::Database &db, const QString &code);
/// The description of an article, nothing when the code is not stored.
std::optional<QString> ArticleDescription(const db::Database &db, const QString &code);
/// The name of supplier `code` (trailing blanks ignored), or nothing.
std::optional<QString> FindSupplierName(const db::Database &db, const QString &code);

/// The table that every `Agencias` row names in `column` (tMov01b, tSal01...),
/// checked as an identifier, in agency order. Throws DbError on a bad name.
QStringList AgencyTables(const db::Database &db, const QString &column);

// ---- Saving.

enum class SaveOutcome {
    Saved,
    EmptyCode,    // a code that is empty after trimming: nothing written
    CodeExists,   // a new article whose code is stored already: nothing written
    ZeroRate,     // the formula roll-up would divide by a rate of zero: nothing written
    ArticleGone,  // an existing article that is no longer stored: nothing written
};

/// Saves the article: refuses an empty code; for a new one, refuses a stored code and inserts the row
/// (creator and creation time); then updates every column (modifier and time),
/// rewrites the three lists in their order and, when the formula has lines,
/// sets the costs to the ingredients' roll-up (PRECOSDOL = cost / cashRate).
/// All in one transaction. `isNew` is the mode the window was opened in.
SaveOutcome SaveArticle(const db::Database &db, const Article &article, bool isNew, const QString &userCode,
                        Money cashRate);

/// The article's competitor, substitute and formula lists, each rewritten
/// whole for the code: its rows deleted, one row inserted per line. Part of
/// SaveArticle's transaction, in this order.
void SaveCompetitorList(const db::Database &db, const QString &code, const QList<CompetitorLine> &lines);
void SaveSubstituteList(const db::Database &db, const QString &code, const QList<SubstituteLine> &lines);
void SaveFormulaList(const db::Database &db, const QString &code, const QList<FormulaLine> &lines);

/// The formula cost roll-up of a stored formula: the sum of each ingredient's
/// PRECOSTO times its quantity, written into PRECOSTO and (divided by
/// cashRate) PRECOSDOL. Does nothing when no ingredient has a cost. Returns
/// whether it wrote. Throws DbError when it must divide by a zero rate.
bool RollUpFormulaCost(const db::Database &db, const QString &code, Money cashRate);

// ---- Deleting, deactivating, replacing.

/// True when any agency's movement line table holds a line of the article.
bool HasMovementsInAnyAgency(const db::Database &db, const QString &code);

enum class DeleteRefusal { None, Movements, Ingredient, Substitute };

/// Why the article may not be deleted, the first that applies: movement lines
/// in any agency, used as an ingredient, used as a substitute.
DeleteRefusal DeleteCheck(const db::Database &db, const QString &code);
/// The message shown for a refusal ("EL CODIGO POSEE MOVIMIENTOS Y NO PUEDE SER ELIMINADO"...).
QString DeleteRefusalText(DeleteRefusal r);

/// Deletes the article and its three lists in one transaction, checking again
/// inside it; returns the refusal when one now applies (nothing deleted).
DeleteRefusal DeleteArticle(const db::Database &db, const QString &code);

/// True when the article has a balance other than zero in any agency.
bool HasBalanceInAnyAgency(const db::Database &db, const QString &code);
/// Marks the article inactive and not sellable.
void DeactivateArticle(const db::Database &db, const QString &code);

/// Why the description may not be changed any more: the message to show, or
/// empty when it may (movements, ingredient, substitute, in that order).
QString DescriptionLockReason(const db::Database &db, const QString &code);

enum class ReplaceRefusal { None, Empty, TooLong, Exists };
/// Checks a new code (already trimmed): empty, longer than a code may be, or
/// already an article's code.
ReplaceRefusal CheckNewCode(const db::Database &db, const QString &newCode);
/// The message shown for a refusal.
QString ReplaceRefusalText(ReplaceRefusal r);

/// Longest article code.
inline constexpr int MaxCodeLength = 20;

/// A place that holds an article code: a fixed table and its column, or, when
/// `agencyColumn` is set, the table that each `Agencias` row names there.
struct CodeColumn {
    QString table;         // fixed table (empty for an agency table)
    QString agencyColumn;  // Agencias column naming the agency's table
    QString column;        // the column holding the article code
};
/// Every stored place that holds an article code, which a replacement moves:
/// the article row (CODIGO and ENVASE, the container), its three lists (also
/// where it is another article's substitute or ingredient), the parent and
/// child formulas, purchase lines and cost history, purchase-order lines,
/// transfer lines, dispatch packing lists, container voucher lines and
/// returns, physical count lines, the cost review list, year-end balances,
/// and in every agency the movement lines, stock, closing archive, dated
/// balances and order lines. Besides these, the yearly physical-count tables
/// of every agency (YearCountTables). Report work rows (WRK..., WArt...) are
/// left alone: they live only while a report is open.
const QList<CodeColumn> &ArticleCodeColumns();

/// Years whose physical-count tables may exist (their names end in the year).
inline constexpr int FirstCountYear = 2000;
inline constexpr int LastCountYear = 2020;
/// The yearly physical-count tables (book and "Con" count) of every agency that
/// exist in this database.
QStringList YearCountTables(const db::Database &db);

/// kavRempArticulos: gives the article `oldCode` the code `newCode` in every
/// place that holds it (ArticleCodeColumns and YearCountTables), in one
/// transaction: either every place moves or none does (a table that cannot be
/// changed stops it with DbError and nothing changes).
void kavRempArticulos(const db::Database &db, const QString &oldCode, const QString &newCode);

// ---- Cost correction.

/// Sets the article's unit cost to `cost`: PRECIO and VALOR (CANTIDAD x cost)
/// of every goods-in line of the article in every agency's movement line
/// table, then PRECOSTO and PRECOSDOL (cost / cashRate) of the article, in one
/// transaction. Throws DbError when cashRate is zero (nothing written).
void CorrectArticleCost(const db::Database &db, const QString &code, Money cost, Money cashRate);

// ---- Rights.

/// True when the user may correct costs: a USUARIOS row with SUPER = 1, or the
/// cost user code of the settings ([SEGURIDAD] USUARIO_COSTOS, default "~~~").
bool CanCorrectCost(const db::Database &db, const QString &sessionUserCode);

/// The message shown when the agency's cash rate is zero.
QString ZeroRateText();

}  // namespace tv::articles
