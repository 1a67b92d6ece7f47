#pragma once
// "ABC de Clientes": the client master window. A code is typed or picked in
// the search dialog, looked up, edited and saved with "Actualizar"; "Continuar"
// clears; "Salida" closes. Its two last tabs (payment forms and billing names)
// stay hidden, as they always were; their lists are still loaded at every
// lookup so that a save only writes payment forms the user changed.
#include "catalogs/partners/clientes.h"
#include "catalogs/partners/razones.h"
#include "platform/ui/forms.h"

#include <QPointer>
#include <QSet>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace tv::partners {

class frmNotasCliente;

class frmClientes : public ui::Form {
    Q_OBJECT
public:
    frmClientes();
    ~frmClientes() override;

    QLabel *lblTitulo;
    QTabWidget *SSTab1;

    // Tab 0 "General".
    QLineEdit *mCodigo;
    QPushButton *btBuscar;
    QLineEdit *mNombre;
    QLineEdit *mRazon;
    QLineEdit *mDireccion;
    QLineEdit *mTelefono;
    QLineEdit *mFax;
    QLineEdit *mNit;
    QLineEdit *mMail;
    QLineEdit *Giro;
    QCheckBox *chkRetenedor;
    QLabel *lUC;  // date of the last purchase

    // Tab 1 "Credito".
    QCheckBox *chkJuridico;
    QCheckBox *mAutoriza;
    QLineEdit *mLimite;
    QLineEdit *mDias;
    QLineEdit *mVendedor;
    QPushButton *btBuscarVen;
    QLabel *lblVendedor;
    /// Payment weekdays: cDPago[1] "Lu" (Monday) to cDPago[6] "Sa"; cDPago[0] is unused.
    std::array<QCheckBox *, 7> cDPago{};
    QLineEdit *cPagos;
    QLineEdit *cFinanciero;
    QLineEdit *cGeneral;

    // Tab 2 "Formas de Pago" and tab 3 "Facturacion" (hidden).
    QTreeWidget *lvData;     // checkable: CODIGO, DESCRIPCION
    QTreeWidget *lvRazones;  // NUMERO, NIT, RAZON
    QPushButton *cAgregar;
    QPushButton *cModificar;
    QPushButton *cElliminar;

    QPushButton *cNotas;
    QPushButton *btActualizar;
    QPushButton *btEliminar;
    QPushButton *btContinuar;
    QPushButton *btRegresar;

    /// The lookup of the code in mCodigo (Enter, leaving the box, leaving tab 0).
    void lookup();
    /// Shows the name of the seller in mVendedor.
    void sellerLookup();
    /// "Actualizar": inserts or updates the client, with its audit row and payment forms.
    void save();
    /// Empties the client's fields (not the code) and rebuilds the payment-form list unchecked.
    void ClearClientFields();
    /// Checks the client's stored payment forms and lists its billing names.
    void LoadClientLists();
    /// "Continuar".
    void continuar();
    /// "Eliminar": asks, then clears; no client is removed.
    void askDelete();
    /// Opens the search dialog for clients (12) or sellers (20).
    void search(int kind);
    /// The billing-name buttons.
    void addBillingName();
    void changeBillingName();
    void deleteBillingName();
    /// "Notas": the notes dialog of the client on screen.
    void showNotes();

    /// The billing-name dialog while it is open (tests).
    frmClientesRazones *billingNameDialog() const;
    /// The notes dialog, once made.
    frmNotasCliente *notesDialog() const;

protected:
    void onShow() override;
    bool onClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ClientRecord screenRecord() const;
    void fill(const ClientRecord &c);
    void rebuildPaymentForms();
    void juridicoChanged(bool checked);
    void tabChanged(int index);
    void openBillingNameDialog(const BillingName &name, bool isNew);
    /// "Aceptar" of the billing-name dialog: stores the name and shows it in the list.
    void storeBillingName(BillingName name, bool isNew);

    int shownTab_ = 0;
    // The code whose payment forms the list shows as stored (null: none
    // loaded, and a save leaves the stored forms alone), and those forms.
    QString formsLoadedFor_;
    QSet<int> formsLoaded_;
    QPointer<frmClientesRazones> razones_;
    QPointer<frmNotasCliente> notas_;
};

/// Makes the client window known to the main menu ("Catalogo de Clientes").
void RegisterClientWindows();

}  // namespace tv::partners
