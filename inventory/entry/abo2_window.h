#pragma once
// The document line dialog frmAbo2 and the article picker frmConProd.
//
// frmAbo2 enters or changes one line of the document shown in the goods-out
// window (xRef "A") or the goods-in window (xRef "C"): the article is looked
// up, its balance shown, a price proposed by the document's type; quantity,
// price and discount percent are walked with Enter and the line is written at
// once when Enter is pressed in the discount. Esc in any field closes without
// writing. frmConProd (F2 in the code box) picks an article by description.
#include "inventory/entry/lines.h"
#include "platform/ui/forms.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;

namespace tv::inventory {

/// The document a line belongs to, as the document window hands it to the
/// line dialog when it opens it.
struct LineDocument {
    QString ref;  ///< xRef: "A" a goods-out line, "C" a goods-in line
    QString transaccion;
    /// The document's number: a new document numbered by its type's counter
    /// takes its number with its first line (numberTaken); any other writes
    /// under the number its window holds, while that hold stands.
    OpenDocumentNumber number;
    QString cliente;
    QString orden;  ///< the goods-out scale box ("2": credit prices)
    QDate fecha;    ///< the document's date: its lines count in that month
};

class frmConProd : public ui::Form {
    Q_OBJECT
public:
    frmConProd();
    QComboBox *cProducto;

    /// Enter or a double-click: the selected article's code handed back
    /// (`picked`), then close. Nothing when no description matches.
    void Pick();

Q_SIGNALS:
    void picked(const QString &code);

protected:
    void onShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

class frmAbo2 : public ui::Form {
    Q_OBJECT
public:
    frmAbo2();
    ~frmAbo2() override;

    QLineEdit *mCodigo;
    QLineEdit *mSaldo;
    QLineEdit *tNomProd;
    QLineEdit *mCantidad;
    QLineEdit *mPrecio;
    QLineEdit *mDescuento;
    QLabel *xRef;

    /// The document the next lines belong to; set before the dialog shows.
    void setDocument(const LineDocument &document);
    /// Enter in the code box: looks the article up and proposes its price.
    void LookUp();
    /// Enter in the discount box: writes the line and closes.
    void WriteLine();
    /// The article picker, once made.
    frmConProd *articlePicker() const { return picker_; }

Q_SIGNALS:
    /// The first line of a new document took its number (`number`), the one
    /// its lines and header are stored under from now on.
    void numberTaken(const tv::inventory::OpenDocumentNumber &number);
    /// A line was refused, with nothing written, because the document was
    /// taken at another workstation: the window goes back to the number.
    void documentTaken();

protected:
    void onShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool goodsIn() const;
    bool pricedAtCost() const;
    void amountEntered(QLineEdit *box, QWidget *next);
    void priceEntered();

    LineDocument document_;
    Money unitCost_;
    // Set at each opening: the dialog adds a line, or changes the one it was
    // opened on, whatever another window does meanwhile.
    bool newLine_ = false;
    // The code whose lookup found its article (or the free code): the only
    // one a new line is written with.
    QString lookedUp_;
    QPointer<frmConProd> picker_;
};

}  // namespace tv::inventory
