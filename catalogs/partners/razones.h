#pragma once
// A client's billing names (the names, tax numbers and addresses the client may
// be invoiced under, numbered from 1 per client) and the dialog that adds or
// changes one of them.
#include "platform/db/database.h"
#include "platform/ui/forms.h"

#include <QList>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tv::partners {

/// One `CXC_CLIENTESRAZONES` row of a client.
struct BillingName {
    int numero = 0;
    QString razon;
    QString direccion;   // fiscal address
    QString entrega;     // delivery address
    QString zona;
    QString nit;
};

/// The client's billing names ordered by number.
QList<BillingName> ClientBillingNames(const db::Database &db, const QString &code);
/// One billing name of the client, or nothing when there is no such number.
std::optional<BillingName> ClientBillingName(const db::Database &db, const QString &code, int numero);
/// Adds a billing name under the client's highest number plus one (1 for the
/// first), taken in one transaction so that two workstations never get the same
/// number. Numbers of deleted names are not reused. Returns the number.
/// Throws DbError ("EL CLIENTE ... NO EXISTE") for a code without a client.
int AddBillingName(const db::Database &db, const QString &code, const BillingName &name);
/// Changes the billing name `name.numero` of the client; false when there is none.
bool UpdateBillingName(const db::Database &db, const QString &code, const BillingName &name);
/// Deletes one billing name; the others keep their numbers. False when there was none.
bool DeleteBillingName(const db::Database &db, const QString &code, int numero);

class frmClientes;

/// "Razones para Facturar": adds (mode "N") or changes (mode "M") a billing
/// name of the client on screen in the client window. Made when the client
/// window asks for it: a client without billing names in the list gets the
/// client's NIT, name and address proposed.
class frmClientesRazones : public ui::Form {
    Q_OBJECT
public:
    explicit frmClientesRazones(frmClientes *owner);

    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *Label5;
    QLineEdit *tNit;
    QLineEdit *tRazonSocial;
    QLineEdit *tDireccion;
    QLineEdit *tDirEntrega;
    QLineEdit *tZona;
    QPushButton *cAceptar;
    QLabel *tNumero;  // hidden: the number being changed (mode "M")
    QLabel *tModo;    // hidden: "N" new, "M" change

    /// "Aceptar": stores the billing name, updates the client window's list and closes.
    void save();

private:
    BillingName fields() const;
    frmClientes *owner_;
};

} // namespace tv::partners
