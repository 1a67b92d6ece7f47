#pragma once
// frmArticulos, "ABC de Artículos": the older article master. One article of
// ARTICULOS at a time with its code, texts, department, supplier, stock
// limits, prices in both currencies, weights and four flags; looked up,
// inserted or updated, deleted, its balances shown and, for privileged users,
// its cost corrected in every agency.
#include "catalogs/articles/articles.h"
#include "platform/ui/forms.h"

#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tv::articles {

/// "Actualizar" of the older master: inserts the article when its code is not
/// stored (code, texts, department, supplier, stock limits, prices and three
/// flags: no weights and no NEGATIVOS), otherwise updates those columns and
/// the weights and NEGATIVOS too. The existence test and the write run in one
/// transaction. Returns true when it inserted.
bool SaveOlderArticle(const db::Database &db, const Article &a);

/// "SI" of the older master's delete: refused (false, nothing deleted) while
/// any agency's movement lines hold the code; otherwise only the article row
/// goes, its lists and formulas stay. Check and delete in one transaction.
bool DeleteOlderArticle(const db::Database &db, const QString &code);

class frmArticulos : public ui::Form {
    Q_OBJECT
public:
    frmArticulos();

    QLabel *lblTitulo;
    QLineEdit *mCodigo;
    QLineEdit *mDescripcion;
    QLineEdit *mDepartamento;
    QLineEdit *NomDepto;
    QLineEdit *mProveedor;
    QLineEdit *NomProv;
    QLineEdit *mMedida;
    QLineEdit *mParte;
    QLineEdit *cDescProv;
    QLineEdit *mStockMaxi;
    QLineEdit *mStockMini;
    QLineEdit *mPreCosDol;
    QLineEdit *mPreVenDol;
    QLineEdit *mPreCosto;
    QLineEdit *mPreVenta;
    QLineEdit *tPesoBruto;
    QLineEdit *tPesoNeto;
    QCheckBox *cNegativos;
    QCheckBox *cOferta;
    QCheckBox *cLiq;
    QCheckBox *cVendible;

    QPushButton *btActualizar;
    QPushButton *btEliminar;
    QPushButton *btContinuar;
    QPushButton *btRegresar;
    QPushButton *btSaldos;
    QPushButton *cHijos;  // "FORMULA": no action
    QPushButton *cCosto;
    QPushButton *btBuscar;
    QPushButton *btBuscarDep;
    QPushButton *btBuscarProv;
    QFrame *ShapeSeguro;
    QLabel *LabelSeguro;
    QPushButton *SiSeguro;
    QPushButton *NoSeguro;

    /// Enter in the code box or leaving it.
    void lookup();
    void departmentLookup();
    void supplierLookup();
    void save();
    void askDelete();
    void confirmDelete();
    void cancelDelete();
    void continuar();
    void correctCost();
    void showBalances();
    void search();
    void searchDepartment();
    void searchSupplier();
    /// Empties every field but the code; zeros in the amount boxes.
    void clearFields();

    /// Set by a lookup that found the code or accepted a new one; cleared
    /// when the focus enters the code box and by a save. "Actualizar" acts
    /// only while it is set.
    bool codeLookedUp() const { return codeLookedUp_; }
    bool departmentValid() const { return departmentValid_; }
    bool supplierValid() const { return supplierValid_; }

    /// Search kinds that bring a department or a supplier into this window.
    static constexpr int DepartmentSearchKind = 85;
    static constexpr int SupplierSearchKind = 86;

protected:
    void onShow() override;
    bool onClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showArticle(const Article &a);
    Article fieldsToArticle() const;
    void amountLeft(QLineEdit *box);

    bool departmentValid_ = false;
    bool supplierValid_ = false;
    bool loaded_ = false;
    bool codeLookedUp_ = false;
    bool inLookup_ = false;
    QString lookedUpCode_;
};

}  // namespace tv::articles
