#pragma once
// The parts a movement document window (frmAbo, frmCar) is built from, each
// doing one thing: the header fields and their checks, the lines grid and its
// keys, the totals, and the command buttons. What sets a goods-in document
// apart from a goods-out one is said once, in a DocumentKind handed to the
// parts; the window composes them and keeps the controls' names.
#include "inventory/entry/abo.h"
#include "inventory/entry/movements.h"

#include <QString>

class QGridLayout;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;
class QWidget;

namespace tv::ui {
class DatePicker;
}

namespace tv::inventory {

class frmAbo2;

/// A kind of movement document: goods out to a client (frmAbo) or goods in
/// from a supplier (frmCar).
struct DocumentKind {
    /// The line dialog's reference: "A" goods out, "C" goods in.
    QString lineRef;
    const char *partyCaption;
    const char *referenceCaption;
    const char *keysHelp;
    int numberLength;
    int addressLength;
    /// The search kind F1 asks for in the party box.
    int partySearch;
    /// Sale type, days, seller and scale are shown, walked with Enter and
    /// filled (goods out); otherwise they stay hidden and empty.
    bool saleFields;
    /// The type's own rules apply: its special code, order numbering, the
    /// payment kind reset for every document; otherwise numbering is always by
    /// the agency counter.
    bool typeRules;
    /// The type whose documents come from sales orders only (empty: none).
    QString orderPostedType;
    /// The type whose documents are invoiced from here (empty: none).
    QString invoiceType;
    /// "Eliminar" is shown (it deletes nothing).
    bool deleteButton;
    /// F9 (cash and change) also for a read-only document.
    bool changeWhenReadOnly;
    /// A changed line's amounts reach the line dialog formatted ("1,234.50");
    /// otherwise rounded to two decimals.
    bool formattedLineAmounts;
};

/// What a lookup of a typed code came to: the row, no such row, or a
/// database error (already shown to the clerk, who is told nothing more).
enum class Lookup { Found, Missing, Failed };

/// Goods out to a client.
const DocumentKind &GoodsOutKind();
/// Goods in from a supplier.
const DocumentKind &GoodsInKind();

/// The header: type, number, date, party and (goods out) the sale fields.
class DocumentHeaderFields {
public:
    QLabel *mTransac;
    QLabel *mTNombre;
    QLabel *lNomCom;
    QLabel *xMesCon;
    QLineEdit *mNumero;
    ui::DatePicker *mFecha;
    QLineEdit *mCliente;
    QLineEdit *tNombre;
    QLineEdit *tNit;
    QLineEdit *tDir;
    QLineEdit *tTel;
    QRadioButton *oContado;
    QRadioButton *oCredito;
    QLineEdit *mDias;
    QLineEdit *mVendedor;
    QLineEdit *tNomVen;
    QLineEdit *mOrden;

    /// The transaction type the window enters documents of, handed by the
    /// type chooser before it shows the window: its code and name.
    void setDocumentType(const QString &code, const QString &name);
    /// The transaction code shown in mTransac.
    QString transactionCode() const;
    /// The number box read as a whole number (empty reads 0).
    qlonglong numberValue() const;
    /// Group 1: name, NIT, address, phone, seller; group 2: cash, credit, days.
    void EnableHeaderFieldGroup(int group, bool enabled);
    /// Shows the seller's name in tNomVen ("ERROR" when unknown).
    Lookup BusVen();

protected:
    DocumentHeaderFields(QWidget *window, const DocumentKind &kind);

    /// The header's grid, with the sale fields shown only where the kind has them.
    QGridLayout *headerLayout();
    /// Enter walks name, NIT, address, phone (and the sale fields).
    void walkHeaderWithEnter();
    /// Empty fields for a new number: the work date, no payment choice, the
    /// kind's default scale; everything but the number box disabled.
    void clearHeaderFields();
    /// Every field after the number, enabled or not (a read-only document).
    void enableHeaderFields(bool enabled);
    /// Selects cash (1), credit (2) or neither (0).
    void setPaymentChoice(int contcred);
    /// The header's fields into `h`: date, party and its typed data, days and
    /// due date, seller, cash or credit, the number as the order reference.
    void readHeaderFields(MovementHeader &h) const;
    /// Cash only: the credit option disabled.
    void cashOnly();
    /// Shows the party's name, NIT, telephone and address; without one the
    /// four boxes read "ERROR". Returns whether there was one.
    bool showParty(const DocumentParty *party);

    const DocumentKind &kind_;

private:
    QWidget *window_;
};

/// The lines grid: the document's stored lines, the columns it shows, and
/// what its keys ask for.
class DocumentLinesGrid {
public:
    QTableView *dgDetalle;

    /// What a key pressed in the grid asks for.
    enum class GridKey { None, AddLine, DeleteLine, ChangeLine, Cheque, Card, Change };
    /// The request of a key pressed (`release` false) or released in the grid.
    static GridKey KeyRequest(int key, bool release);

protected:
    explicit DocumentLinesGrid(QWidget *window);

    /// Shows `lines` (every column, amounts formatted).
    void showLines(const QList<MovementLine> &lines);
    /// Hides the columns the grid does not show, sizes the others and puts
    /// the current row on the last line; `locked` disables the grid.
    void formatColumns(bool locked);
    /// The current row, the first when none is current; -1 without rows.
    int currentLineRow() const;
    /// Puts the current row on the first line (after the change dialog).
    void toFirstLine();
    /// The line dialog shows `line` (amounts formatted, or rounded to two
    /// decimals), or empty boxes for a new line (`line` null).
    static void showInLineDialog(frmAbo2 &dialog, const MovementLine *line, bool formatted);

    QStandardItemModel *model_;
};

/// The totals of the document's stored lines.
class DocumentTotals {
public:
    /// The window's sums as iTotals left them.
    const LineSums &sums() const { return sums_; }

protected:
    /// Sums the stored lines of the document.
    void sumLines(const db::Database &db, const QString &transaccion, qlonglong numero);
    /// Hands the sums to the payment dialogs (PaymentTotal, PaymentDiscount,
    /// PaymentSubTotal).
    void handPaymentTotals() const;
    LineSums sums_;
};

/// The command buttons: save, print, invoice, cancel, import, void, delete
/// and exit.
class DocumentButtons {
public:
    QPushButton *btActualizar;
    QPushButton *btImprimir;
    QPushButton *btFacturar;
    QPushButton *btCancelar;
    QPushButton *btRegresar;
    QPushButton *btImportar;
    QPushButton *btAnular;
    QPushButton *btEliminar;

protected:
    DocumentButtons(QWidget *window, const DocumentKind &kind);
    /// The buttons in a row.
    QHBoxLayout *buttonsLayout();
    /// A fresh opening: the commands a read-only document disabled come back;
    /// "Anular" hidden, "Eliminar" only where the kind shows it, disabled.
    void resetButtons();
    /// The commands that change a document, enabled or not.
    void enableChangeCommands(bool enabled);
    /// "Cancelar" asks first; true when the user confirms.
    bool confirmCancel(QWidget *window) const;
    /// "Anular" warns first; true when the user confirms.
    bool confirmVoid(QWidget *window) const;

private:
    const DocumentKind &buttonsKind_;
};

}  // namespace tv::inventory
