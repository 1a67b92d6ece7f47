#pragma once
// Suppliers: the rows of PROVEEDORES and their master window.
#include "core/masterwindow.h"
#include "platform/db/database.h"

#include <optional>

class QRadioButton;

namespace tv::partners {

/// One supplier. A stored Null reads as the empty text.
struct Supplier {
    QString nombre;
    QString razon;
    QString direccion;
    QString telefono;
    QString fax;
    QString nit;
    QString mail;
    QString contacto;
    QString tipo = QStringLiteral("L");  ///< "L" local, "E" from abroad (a Null reads as "L", any other text as "E")
};

/// The supplier `code` (trailing blanks ignored), or nothing.
std::optional<Supplier> FindSupplier(const db::Database &db, const QString &code);
/// "Actualizar": inserts a new supplier, or rewrites a stored one; a supplier
/// meant to be stored but no longer there (deleted meanwhile) is inserted
/// again rather than silently not saved.
void SaveSupplier(const db::Database &db, const QString &code, const Supplier &s, bool isNew);
/// Deletes the supplier; nothing else is read or changed.
void DeleteSupplier(const db::Database &db, const QString &code);

/// "ABC de Proveedores".
class frmProveedores : public core::MasterWindow {
    Q_OBJECT
public:
    static constexpr int SearchKind = 18;
    frmProveedores();

    QLineEdit *mNombre;
    QLineEdit *mRazon;
    QLineEdit *mDireccion;
    QLineEdit *mTelefono;
    QLineEdit *mFax;
    QLineEdit *mNit;
    QLineEdit *mMail;
    QLineEdit *cContacto;
    QRadioButton *optLocal;
    QRadioButton *optExterior;

protected:
    bool loadRecord(const QString &code) override;
    bool storeRecord(const QString &code, bool isNew) override;
    void deleteRecord(const QString &code) override;
    void resetFields() override;
};

}  // namespace tv::partners
