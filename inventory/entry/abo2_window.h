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

class frmConProd : public ui::Form {
    Q_OBJECT
public:
    frmConProd();
    QComboBox *cProducto;

    /// Enter or a double-click: the selected article's code into the line
    /// dialog's code box, then close. Nothing when no description matches.
    void Pick();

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

    /// Enter in the code box: looks the article up and proposes its price.
    void LookUp();
    /// Enter in the discount box: writes the line and closes.
    void WriteLine();
    /// The article picker, once made.
    frmConProd *articlePicker() const { return picker_; }

protected:
    void onShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool goodsIn() const;
    bool pricedAtCost() const;
    QWidget *caller() const;
    QString callerText(const char *control) const;
    void amountEntered(QLineEdit *box, QWidget *next);
    void priceEntered();

    Money unitCost_;
    QPointer<frmConProd> picker_;
};

}  // namespace tv::inventory
