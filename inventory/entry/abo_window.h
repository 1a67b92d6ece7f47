#pragma once
// "Ingreso de Movimientos" (frmAbo): goods-out documents of the one
// transaction type chosen in frmSeleDoc. The number box proposes the type's
// next number, Enter opens an existing document or starts a new one under the
// read-only rules, the header fields are walked with Enter down to the lines
// grid; and the tax-mode dialog frmSelHonduras of "H" types. The window is
// built from the document parts (documentparts.h); the goods-in window frmCar
// (car_window.h) is this window made of the goods-in kind of document.
#include "inventory/entry/abo.h"
#include "inventory/entry/documentparts.h"
#include "inventory/entry/movements.h"
#include "inventory/entry/selhonduras_window.h"
#include "platform/ui/forms.h"

#include <QPointer>
#include <QSet>

class QLabel;

namespace tv::print {
class PrinterDialogControl;
}

namespace tv::inventory {

class frmBusDoc;
class frmCal;
class frmPago;

class frmAbo : public ui::Form,
               public DocumentHeaderFields,
               public DocumentLinesGrid,
               public DocumentTotals,
               public DocumentButtons {
    Q_OBJECT
public:
    frmAbo();
    ~frmAbo() override;

    QLabel *Label10;                    // the grid's keys
    print::PrinterDialogControl *Cdl1;  // the print command's printer dialog

    // Window state.
    bool NewDocument = false;
    bool DocumentReadOnly = false;
    bool KeepTypedSeller = false;

    /// The period key set when the number or the date was entered.
    QString periodKey() const { return periodKey_; }
    /// The lines the grid shows (the open document's, in entry order).
    const QList<MovementLine> &lines() const { return lines_; }
    /// True once a number has been opened (the grid may then take lines).
    bool documentOpen() const { return documentOpen_; }
    /// The open document's number and how it came by it.
    const OpenDocumentNumber &openNumber() const { return number_.open(); }

    /// Back to an empty window waiting for a number (keeps DocumentReadOnly).
    void ClearDocumentForm();
    /// Enables or disables the header fields and the commands that change a
    /// document. Called with false for read-only documents; the commands stay
    /// disabled until the window is opened again.
    void BlockFrm(bool enabled);
    /// Shows the client of mCliente: Missing when it is not in CLIENTES.
    Lookup LookUpClient();
    /// The activation steps: reloads the open document's lines into the grid
    /// and shows "Facturar" only for type "014".
    void Activate();
    /// Hides the line columns the grid does not show and formats the others.
    void FormatLinesGrid();
    /// The number box got the focus: proposes the next number (or opens the
    /// number the document picker returned).
    void NumberGotFocus();
    /// Enter in the number box: opens the document or starts a new one.
    virtual void OpenNumber();
    /// F1 in the number box: the document picker.
    void ShowDocumentPicker();
    /// The header as the screen holds it, for the save.
    MovementHeader HeaderFromScreen() const;

    /// Sums the document's stored lines into the window's sums and the
    /// payment totals (PaymentTotal, PaymentDiscount, PaymentSubTotal).
    virtual void iTotals();
    /// "Actualizar": checks client and seller, then inserts or updates the
    /// header (a new one raises the type's counter) and clears the window.
    virtual void btActualizar_Click();
    /// The save's checks of client (or the occasional client's name) and
    /// seller; a refusal is shown and puts the focus in the field at fault.
    bool CheckSaveFields();
    /// The save of an invoiced document, once CheckSaveFields passed: the
    /// header with ENVIO 1 (a new one raising the type's counter) and
    /// whatever `writeCharge` writes under the number the header took, in
    /// one transaction that commits once
    /// `printInvoice` answers that the spooler took the invoice; then the
    /// window is cleared. A refused job stores nothing and gives false; a
    /// failed write prints nothing and throws db::DbError; both keep the
    /// document. False, with nothing done, for a read-only or unopened one.
    bool SaveInvoiced(const std::function<void(const db::Database &, qlonglong numero)> &writeCharge,
                      const std::function<bool()> &printInvoice);
    /// Deletes the document's lines and marks its header void; refused for a
    /// read-only document. The window does not offer it.
    void VoidDocument();

    /// "Imprimir": the type's printers and paper lengths from the printer
    /// settings file, the printer dialog, iTotals, the layouts of the type's
    /// print format (abo_print.h), then the save. A cancelled dialog ends it
    /// with nothing printed or saved; a job that could not be sent is
    /// reported and the document is not saved.
    virtual void btImprimir_Click();
    /// "Facturar" (type "014"): refused for a document whose invoice charge
    /// exists and until client and seller pass the save's checks; then the
    /// printer dialog, iTotals and the dollar invoice with its receivable
    /// charge.
    void btFacturar_Click();
    /// The document number the window keeps for the invoice copy of format 5:
    /// 0 after every clear, the counter's value once that copy needed one.
    qlonglong documentNumber() const { return documentNumber_; }
    /// The type's special code as read when this opening of the window last
    /// started a new document; empty before that.
    QString specialCode() const { return specialCopy_; }

    /// The dialogs of the lines grid, once made.
    frmAbo2 *lineDialog() const;
    frmPago *paymentDialog() const;
    frmCal *changeDialog() const;

    /// The document picker and the tax-mode dialog, once made.
    frmBusDoc *documentPicker() const;
    frmSelHonduras *taxModeDialog() const;

protected:
    /// The window `name` for documents of `kind` (frmCar: goods in).
    frmAbo(const QString &name, const DocumentKind &kind);

    void onShow() override;
    bool onClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    /// Enter in the party box.
    virtual void clientEntered();
    /// Shows the party (client or supplier) of mCliente.
    virtual Lookup lookUpParty() { return LookUpClient(); }
    /// The save's party check: a known code, or "**" with a name. Says why
    /// and puts the focus where the fault is when it fails.
    bool partyChecked();
    /// An opened document dated before the open period: says so and leaves
    /// it for reading only (true); false for any other date.
    bool openedInClosedMonth();
    /// Runs a print command's layouts (`print` returns false when a job
    /// could not be sent): true when all were sent. A database error drops
    /// the job cut short; a job not sent is reported.
    bool runLayouts(const QString &operation, const std::function<bool()> &print);
    void clearToNumber();
    void focusNumber();
    void search(int kind, QLineEdit *field);
    void whenClosed(ui::Form *dialog, std::function<void()> then);
    void restoreFocus(QWidget *field);

    /// Documents of this type come from sales orders only.
    bool orderPosted() const;
    /// After a new document's header was stored under `numero` (inside the
    /// save's transaction, before any printing): the box shows it.
    void numberStored(qlonglong numero);
    /// A number with lines and no header was opened: a document left unsaved.
    bool leftUnsaved() const { return !header_ && number_.open().numbering == Numbering::Taken; }
    /// The number box and the document's number: proposal, opening, hold,
    /// writes under it (documentnumber.h).
    DocumentNumberBox number_;
    /// Another live workstation holds the stored document opened.
    bool heldElsewhere_ = false;
    QString periodKey_;
    bool documentOpen_ = false;
    std::optional<MovementHeader> header_;

private:
    void load();
    void dateEntered();
    void clientGotFocus();
    void sellerEntered();
    void scaleEntered();
    void fillGrid();
    bool gridKeyDown(GridKey key);
    void gridKeyUp(GridKey key);
    void openLineDialog(const MovementLine *line);
    void openPaymentDialog(int kind);
    void openChangeDialog();
    void refreshAfterDialog();
    bool printDotMatrixCopies();
    /// Writes the header (and `alongside`, under the number it took) and, when given, prints with
    /// `print` inside the same transaction (print::PrintAndStore); then the
    /// window is cleared. False when the job was refused (nothing stored);
    /// throws db::DbError. Either keeps the document.
    bool storeHeader(int envio, const std::function<void(const db::Database &, qlonglong numero)> &alongside,
                     const std::function<bool()> &print);

    QString specialCopy_;
    int envio_ = 0;
    qlonglong documentNumber_ = 0;
    QList<MovementLine> lines_;
    // Focus arrivals: a box that only gets its focus back (from a message box
    // or a dialog) is not a new arrival.
    QSet<QObject *> quiet_;
    QObject *kept_ = nullptr;
    bool clearing_ = false;
    QPointer<frmBusDoc> picker_;
    QPointer<frmSelHonduras> honduras_;
    QPointer<frmAbo2> line_;
    QPointer<frmPago> pago_;
    QPointer<frmCal> cal_;
};

}  // namespace tv::inventory
