#pragma once
// The master-data catalogues (articles, departments, suppliers, transaction
// types, clients, sellers): the statement each prints for all rows, a range of
// codes or a range of names, and the window "Reportes de Maestros" that picks
// the range and shows the catalogue's report.
#include "platform/ui/forms.h"

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tv::partners {

class drCatalogo;

/// Which rows a catalogue prints; the window keeps the last one chosen.
enum class CatalogRange { All = 0, Codes = 1, Names = 2 };

/// One catalogue (kinds 1 to 6, as the menu items "Catalogos de Maestros").
struct CatalogKind {
    int kind;
    const char *command;  ///< report data command ("MaeProv")
    const char *layout;   ///< report layout ("drMaeProv")
    const char *title;    ///< preview window title
    const char *heading;  ///< heading printed on the catalogue
};

/// The catalogue of `kind` (1 articles, 2 departments, 3 suppliers,
/// 4 transaction types, 5 clients, 6 sellers); nullptr for any other kind.
const CatalogKind *FindCatalogKind(int kind);

/// A catalogue's statement with its values bound in order.
struct CatalogStatement {
    QString sql;
    QVariantList values;
};

/// The statement for `kind` and `range`, the range running from `first` to
/// `last` (ignored for all rows). Nothing when the kind is unknown or when
/// `first` sorts after `last` by character codes (so "a" after "B"). A range
/// of names takes every whole name from the first to the last, whatever its
/// letter case and accents.
/// All rows come in code order (transaction types by code and direction);
/// a range in the order of its column. Clients print with their seller's name,
/// also when they have no seller.
std::optional<CatalogStatement> CatalogStatementFor(int kind, CatalogRange range, const QString &first,
                                                    const QString &last);

/// The range the window prints with; all rows at the first opening in a run,
/// then the last range chosen, also after the window is closed and reopened.
CatalogRange CurrentCatalogRange();
void SetCurrentCatalogRange(CatalogRange range);

/// "Reportes de Maestros": prints the catalogue of the work context's
/// CatalogReportKind (set by the menu item that opens it).
class frmCatalogos : public ui::Form {
    Q_OBJECT
public:
    frmCatalogos();

    QLabel *lblTitulo;
    QPushButton *btCodigo;
    QPushButton *btDesc;
    QGroupBox *fCodigo;
    QLineEdit *tDelC;
    QLineEdit *tAlC;
    QGroupBox *fDesc;
    QLineEdit *tDelD;
    QLineEdit *tAlD;
    QPushButton *btImprimir;
    QPushButton *btReturn;

    /// "X Codigo": code range.
    void chooseCodes();
    /// "xDescripción": name range.
    void chooseNames();
    /// "Imprimir": shows the catalogue's report for the chosen range. Returns
    /// false when nothing is shown (unknown kind, reversed range, error).
    bool print();
    /// The report the last "Imprimir" shows (null once its preview is closed).
    drCatalogo *report() const;

protected:
    void onShow() override;

private:
    QPointer<drCatalogo> report_;
};

}  // namespace tv::partners
