#pragma once
// Sellers: the rows of VENDEDORES, with the commission percentage the sales
// reports apply, and their master window.
#include "core/masterwindow.h"
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <optional>

namespace tv::partners {

/// One seller. A stored Null reads as the empty text or 0.
struct Seller {
    QString nombre;
    QString direccion;
    QString telefono;
    QString celular;
    QString beeper;
    QString mail;
    Money comision;  ///< percentage, two decimals
};

/// The seller `code` (trailing blanks ignored), or nothing.
std::optional<Seller> FindSeller(const db::Database &db, const QString &code);
/// "Actualizar": inserts a new seller, or rewrites a stored one; a seller meant
/// to be stored but no longer there is inserted again.
void SaveSeller(const db::Database &db, const QString &code, const Seller &s, bool isNew);
/// Deletes the seller; clients keep the seller's code.
void DeleteSeller(const db::Database &db, const QString &code);

/// The commission as typed into its box: thousands commas dropped, an empty
/// box is 0, two decimals.
Money ParseCommission(const QString &text);
/// The commission box's text once it is left: empty stays empty, anything
/// else becomes "##,##0.00".
QString FormatCommissionBox(const QString &text);

/// "ABC de Vendedores".
class frmVendedores : public core::MasterWindow {
    Q_OBJECT
public:
    static constexpr int SearchKind = 21;
    frmVendedores();

    QLineEdit *mNombre;
    QLineEdit *mDireccion;
    QLineEdit *mTelefono;
    QLineEdit *mCelular;
    QLineEdit *mBeeper;
    QLineEdit *mMail;
    QLineEdit *mComision;

protected:
    bool loadRecord(const QString &code) override;
    bool storeRecord(const QString &code, bool isNew) override;
    void deleteRecord(const QString &code) override;
    void resetFields() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

}  // namespace tv::partners
