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
    QString direccion;  // fiscal address
    QString entrega;    // delivery address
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
/// Told when a billing name being changed was deleted meanwhile.
QString BillingNameGoneText();
/// Deletes one billing name; the others keep their numbers. False when there was none.
bool DeleteBillingName(const db::Database &db, const QString &code, int numero);

/// "Razones para Facturar": the editor of one billing name, new (mode "N") or
/// stored (mode "M"). It shows the name it is given and hands the edited one
/// back with `accepted`; the client window stores it, then closes the dialog
/// (or leaves it open with what was typed when the name could not be stored).
class frmClientesRazones : public ui::Form {
    Q_OBJECT
public:
    frmClientesRazones(const BillingName &name, bool isNew);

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

    /// The billing name as the fields hold it.
    BillingName value() const;
    bool isNew() const;

Q_SIGNALS:
    /// "Aceptar": the edited billing name, for the caller to store.
    void accepted(const tv::partners::BillingName &name, bool isNew);
};

}  // namespace tv::partners
