#pragma once
// frmFisico ("Inventario Fisico Comparativo"): the counted quantity of each
// article in the count table of a year, asked for at every opening. Enter in
// the code looks the article up (counted already, in the book table, or in
// ARTICULOS); Enter in the quantity stores it, "+" adds it to and "-"
// subtracts it from the stored count of an article counted already.
// "Ajustar" turns the counts into the agency's stock table in January of the
// following year.
#include "closing/count/yearcount.h"
#include "platform/ui/forms.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace tv::closing {

/// The year prompt of the year-end count windows ("Ingrese año: "); a year
/// outside 2000 to 2020 (a cancelled prompt reads as 0) shows "Error en
/// ingreso de año" and gives nothing. `whole` rounds the answer to a year.
std::optional<Money> AskCountYear(QWidget *window, bool whole);

class frmFisico : public ui::Form {
    Q_OBJECT
public:
    frmFisico();

    QLabel *Label1;
    QLineEdit *cCodigo;
    QLabel *Label2;
    QLineEdit *cDescripcion;
    QLabel *Label3;
    QLineEdit *cConteo;
    QLabel *cExtra;
    QLabel *Label4;
    QTableView *dgData;
    QPushButton *btImportar;  // "Ajustar"
    QPushButton *btRegresar;

    /// Every opening asks for the year first; a refused year, or a year
    /// whose tables were not generated, closes the window before it shows.
    void setVisible(bool visible) override;

    /// Enter in cCodigo.
    bool LookUp();
    /// Enter in cConteo: the typed count replaces the stored one.
    void SaveCount();
    /// "+" (1) or "-" (-1) in cConteo, for an article counted already.
    void ChangeCount(int sign);
    /// F1 in cCodigo: the article browser, whose pick lands in cCodigo.
    void Browse();
    /// "Ajustar".
    void Adjust();
    /// Fills the grid from the count table.
    void LoadGrid();

    /// The count year of this opening (0 before one).
    int year() const { return year_; }
    const QList<YearCountRow> &rows() const { return rows_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool begin();
    bool lookedUp() const;
    bool typedCount(Money *count);
    void store(Money count);
    void entryDone();

    QStandardItemModel *model_;
    std::optional<YearCountTables> tables_;
    int year_ = 0;
    QList<YearCountRow> rows_;
    // The last lookup.
    bool found_ = false;
    QString foundCode_;
    bool newArticle_ = false;
    std::optional<Money> balance_;
    Money cost_;
    Money stored_;  // the stored count of an article counted already
};

}  // namespace tv::closing
