#pragma once
// The physical count window frmInventario ("Inventarios") and its line
// dialog frmInve2.
//
// A number typed in mNumero opens the agency's document or starts a new one
// numbered after the highest number of all agencies. The grid lists the
// lines; Ins adds one, Enter changes its quantity, Del removes it, all through
// frmInve2. "Ajustar" posts the differences; an adjusted document is only
// consulted.
#include "closing/count/count.h"
#include "platform/ui/forms.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace tv::ui {
class DatePicker;
}

namespace tv::closing {

class frmInventario;

class frmInve2 : public ui::Form {
    Q_OBJECT
public:
    explicit frmInve2(frmInventario *document);

    QLineEdit *mCodigo;
    QLineEdit *tNomProd;
    QLineEdit *mSaldo;
    QLineEdit *mCantidad;
    QLabel *xRef;

    /// Enter in the code box: the article, its cost and its balance now.
    bool LookUp();
    /// Enter in the quantity box: stores the line and closes.
    void Save();

protected:
    void onShow() override;

private:
    frmInventario *document_;
    Money cost_;
    bool found_ = false;
    QString foundCode_;     // the code the shown article was read for
    bool newLine_ = false;  // set at each opening: a new line, or the one it was opened on
};

class frmInventario : public ui::Form {
    Q_OBJECT
public:
    frmInventario();

    QLabel *lNomCom;
    QLineEdit *mNumero;
    ui::DatePicker *mFecha;
    QTableView *dgData;
    QLabel *Label9;
    QLabel *Label10;
    QPushButton *btAjustar;
    QPushButton *btContinuar;
    QPushButton *btRegresar;

    /// Enter in mNumero.
    void OpenDocument();
    /// Reloads the grid from the open document.
    void LoadGrid();
    /// "Ajustar".
    void Adjust();
    /// "Continuar": back to no document.
    void Continue();

    bool documentOpen() const { return open_; }
    bool readOnly() const { return readOnly_; }
    qlonglong number() const;
    /// The open document had no line yet: the number is checked when the
    /// first line is stored.
    bool newDocument() const { return new_; }
    /// The first line of a new document was stored under `number`.
    void FirstLineStored(qlonglong number);
    /// A change was refused because another workstation adjusted the
    /// document (or removed the line) meanwhile: says so when it was
    /// adjusted, and shows the document as it is now.
    void ChangeRefused();
    const QList<CountLine> &lines() const { return lines_; }
    frmInve2 *lineDialog() const { return dialog_; }

protected:
    void onShow() override;
    bool onClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openLine(const std::optional<CountLine> &line);
    void LineDialogClosed();
    void unbind();

    QStandardItemModel *model_;
    QList<CountLine> lines_;
    QPointer<frmInve2> dialog_;
    bool open_ = false;
    bool readOnly_ = false;
    bool new_ = false;
    qlonglong changingId_ = 0;  // the line the dialog changes; 0 for a new line
};

}  // namespace tv::closing
