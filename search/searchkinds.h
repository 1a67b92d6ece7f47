#pragma once
// The table of search kinds: for every kind number the dialog's title, the
// query family it runs, the grid layout, the window that asks for it, where a
// pick goes, and how the asking window gets control back.
//
// Kinds 1 to 83 are the system's own. Kinds 84 to 87 serve four boxes that
// had no kind of their own: the seller box of the goods-in document (84), the
// department and supplier boxes of the older article master (85, 86) and the
// client box of the older rejected-cheque window (87).
#include <QList>
#include <QString>

namespace tv::search {

/// The query families: every kind of a family runs the same statement and
/// shows the same grid.
enum class Family {
    None,      // kinds 8 and 27: no title, no search
    CodeName,  // code and name of one catalogue table
    ActiveArticles,
    InactiveArticles,
    Vouchers,  // container vouchers by client name
    Purchases,
    ClientDocuments,  // a client's open receivable documents (no criterion)
    ClientCheques,    // a client's deposited cheques (no criterion)
    LedgerAccounts,   // the external accounting chart of accounts
    BankAccounts,     // the company's bank accounts (no criterion)
};

/// What the asking window does before the dialog shows.
enum class CallerMode { Disable, Hide, StayEnabled };
/// What the dialog does with the asking window when it closes.
enum class OnClose { Nothing, Enable, Show, EnableAndFocus };
/// What a pick does.
enum class PickAction {
    WriteTargets,       // write the targets below into the asking window
    AddParentChild,     // kind 11: a parent/child article pair
    ReactivateArticle,  // kind 39
    ChequeProvision,    // kind 14: fill and show the provision window
    FormulaLine,        // kind 26: prepare and show the formula line dialog
    AddSubstitute,      // kind 25: a new row of the substitutes list
};

/// Where a picked value goes: a control's text (text box, label, combo box
/// text) or its tag (the dynamic property TagProperty).
enum class Slot { Text, Tag };

/// The dynamic property that plays the old controls' Tag.
inline constexpr const char *TagProperty = "Tag";

/// A column value written into a control of the asking window. The column
/// "=TRANSACCION" is the transaction code padded to 5, " - " and DESCRIPCION.
struct Target {
    QString control;
    QString column;
    Slot slot = Slot::Text;
};

enum class CellFormat { Text, Date, Amount };

/// One grid column: the result column, its caption, width in twips (0 keeps
/// the grid's default), alignment, display format, visibility.
struct GridColumn {
    QString column;
    QString caption;
    int twips = 0;
    bool rightAligned = false;
    CellFormat format = CellFormat::Text;
    bool hidden = false;
};

struct SearchKind {
    int kind = 0;
    Family family = Family::None;
    QString table;   // CodeName: the catalogue table
    QString window;  // the asking window's name; empty for none
    CallerMode caller = CallerMode::Disable;
    OnClose onClose = OnClose::Enable;
    PickAction action = PickAction::WriteTargets;
    QList<Target> targets;
    QString sourceControl;  // control of the asking window that names the client (14, 62, 63)
                            // or the parent article (11)
};

/// The kind, or nullptr for a number outside the table.
const SearchKind *findKind(int kind);
/// Every kind, in number order.
const QList<SearchKind> &allKinds();

/// The dialog's title for a kind ("Consulta de Clientes"); empty for none.
QString titleOf(const SearchKind &k);
/// False for the families that search at once, without a criterion.
bool hasCriterion(const SearchKind &k);
/// False for kinds that run no search at all (8, 27).
bool searches(const SearchKind &k);
/// The grid layout of the kind's family.
const QList<GridColumn> &gridOf(Family family);

}  // namespace tv::search
