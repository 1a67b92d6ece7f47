#pragma once
// "Catalogo de Conceptos Cuenta por Cobrar": the list of receivable concepts,
// re-read whenever the window becomes active, and its dialog "Conceptos Cuenta
// por Cobrar", which adds concepts or shows one read-only. Concepts are only
// ever added or deleted; one that a document carries cannot be deleted.
#include "receivables/documents/cataloguelist.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tv::receivables {

class frmCXC_ConceptosData;

class frmCXC_Conceptos : public CatalogueList {
    Q_OBJECT
public:
    frmCXC_Conceptos();

    /// The dialog while it is open (tests).
    frmCXC_ConceptosData *dialog() const;

protected:
    QList<QStringList> rows() override;
    ui::Form *makeDialog() override;
    void select(ui::Form *dialog, const QTreeWidgetItem *item) override;
    bool deleteAsked(const QString &code) override;
};

class frmCXC_ConceptosData : public CatalogueDialog {
    Q_OBJECT
public:
    frmCXC_ConceptosData();

    QLineEdit *tCodigo;
    QLineEdit *tDescripcion;
    QPushButton *cAceptar;
    QPushButton *btEliminar;
    QPushButton *btRegresar;

    /// The concept the list had selected, shown when the dialog opens to view.
    void setSelected(const QString &code, const QString &description);
    /// "Aceptar": adds the concept (add mode) or just closes (view mode);
    /// true when the dialog is done and closes.
    bool AcceptConcept();

protected:
    void onShow() override;
    bool accept() override { return AcceptConcept(); }
    /// "Eliminar": deletes the concept of the code box.
    bool deleteAsked() override;

private:
    QString selectedCode_;
    QString selectedDescription_;
};

/// Deletes a concept as both "Eliminar" buttons do: refused with a message
/// when a document carries it, else asked first. True when it was deleted.
bool DeleteConceptAsked(QWidget *parent, const QString &code);

}  // namespace tv::receivables
