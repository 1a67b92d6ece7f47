#pragma once
// fMaeInvArticulos, the article master window: one article of ARTICULOS on
// eight tabs with its competitor, substitute and formula lists; saving,
// deleting, deactivating, giving a new code and correcting the cost.
//
// The article browser opens it through OpenArticleMaster for a new article or
// for the article of its current row; the window keeps the mode it was opened
// in for its whole life, so the fields of a new article never update a stored
// article.
#include "catalogs/articles/articles.h"
#include "platform/ui/forms.h"

#include <QPointer>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace tv::articles {

class fMaeInvArticulosEx1;

class fMaeInvArticulos : public ui::Form {
    Q_OBJECT
public:
    fMaeInvArticulos();
    ~fMaeInvArticulos() override;

    QTabWidget *TabMain;
    // "Generales"
    QLineEdit *tCodigo;
    QLineEdit *tDescripcion;
    QPlainTextEdit *tDescripcionLarga;
    QComboBox *tTipo;
    QLineEdit *tDepartamento;
    QLineEdit *tNomDep;
    QPushButton *cDesactiva;
    QPushButton *cCambiaCodigo;
    // "Dimensiones"
    QLineEdit *tAlto;
    QLineEdit *tAncho;
    QLineEdit *tProfundidad;
    QLineEdit *tVolumen;
    QLineEdit *tPesoBruto;
    QLineEdit *tPesoNeto;
    QLineEdit *tMedida;
    // "Inventario"
    QLineEdit *tStockMini;  // beside "MAXIMO EN STOCK:", saved in STOCKMINI
    QLineEdit *tStockMaxi;  // beside "MINIMO EN STOCK:", saved in STOCKMAXI
    QCheckBox *tNegativos;
    QLineEdit *tEnvase;
    QLineEdit *tDescEnvase;
    // "Venta / Precios"
    QLineEdit *tPreCosDol;
    QLineEdit *tPreCosto;
    QLineEdit *tPreVenDol;
    QLineEdit *tPreVenta;
    QCheckBox *tVendible;
    QCheckBox *tOfertado;
    QCheckBox *tLiquidacion;
    QPushButton *cCosto;
    // Lists
    QTreeWidget *lvCompetencia;
    QTreeWidget *lvReemplazos;
    QTreeWidget *lvFormula;
    // "Compra"
    QLineEdit *tProveedor;
    QLineEdit *tNomProv;
    QLineEdit *tDescripcionProveedor;
    QLineEdit *tNumeroParte;
    QLineEdit *tArancel;
    QComboBox *tPaisProcedencia;
    QComboBox *tPaisFabricacion;
    // Button bar
    QPushButton *btSaldos;
    QPushButton *btEliminar;
    QPushButton *btRegresar;
    QPushButton *cAceptar;

    /// Fills the window: a new article (`isNew`) starts empty with the code box
    /// enabled; otherwise the article `code` is read with its lists. Throws DbError.
    void Load(bool isNew, const QString &code);
    bool IsNewArticle() const { return isNew_; }
    /// False until a save or a deactivation completes.
    bool SavedFlag() const { return savedFlag_; }

    // Field handlers (also run by the events named after them).
    void departmentLookup();
    void supplierLookup();
    void containerLookup();
    void dimensionLeft(QLineEdit *box);
    void weightLeft(QLineEdit *box);
    void dollarSalePriceLeft();

    // Buttons.
    /// "Aceptar": saves and closes; returns false when the save was refused
    /// (the message shown and the window left as it was).
    bool accept();
    void askDelete();
    void deactivate();
    void replaceCode();
    void correctCost();
    void showBalances();
    /// True when the description of the code may still be changed; otherwise
    /// shows why (title "MODIFICAR") and returns false. Nothing calls it: the
    /// description stays editable for every article.
    bool DescriptionLockCheck();

    /// A line of the substitutes list (the search's kind 25 adds them too).
    void AddSubstitute(const QString &code, const QString &description);
    /// The line dialog of the competitor and formula lists (hidden when unused).
    fMaeInvArticulosEx1 *LineDialog() const { return lineDialog_; }

    /// The article as the fields show it, numbers taken through ParseAmount.
    Article FieldsToArticle() const;

    /// How "Saldos" opens the balance dialog (set by the balance dialog's
    /// module): it receives this window, the code and the description.
    using BalanceOpener =
        std::function<void(fMaeInvArticulos *master, const QString &code, const QString &description)>;
    static void SetBalanceOpener(BalanceOpener opener);

protected:
    bool onClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void ClearArticleFields();
    void showArticle(const Article &a);
    void SelectClassification(const QString &text);
    static void SelectCountry(QComboBox *box, const QString &text);
    void requestSearch(int kind);
    void listKey(QTreeWidget *list, int key, bool release);
    fMaeInvArticulosEx1 *freshLineDialog();
    void removeSelected(QTreeWidget *list);
    void closeWithoutQuestion();
    /// The save of "Aceptar" without closing; false when refused (message shown).
    bool save();

    bool isNew_ = true;
    bool savedFlag_ = false;
    bool skipQuestion_ = false;
    fMaeInvArticulosEx1 *lineDialog_ = nullptr;
};

/// Opens the article master from the browser: for a new article (`isNew`) or
/// for the stored article `code`. The window is made afresh and deleted when
/// it closes; while it shows an existing article the browser is disabled, and
/// closing enables the browser again.
fMaeInvArticulos *OpenArticleMaster(QWidget *browser, bool isNew, const QString &code);

}  // namespace tv::articles
