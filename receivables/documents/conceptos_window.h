#pragma once
// "Catalogo de Conceptos Cuenta por Cobrar": the list of receivable concepts,
// re-read whenever the window becomes active, and its dialog "Conceptos Cuenta
// por Cobrar", which adds concepts or shows one read-only. Concepts are only
// ever added or deleted; one that a document carries cannot be deleted.
#include "platform/ui/forms.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tv::receivables {

class frmCXC_ConceptosData;

class frmCXC_Conceptos : public ui::Form {
    Q_OBJECT
public:
    frmCXC_Conceptos();
    ~frmCXC_Conceptos() override;

    QTreeWidget *lvData;  // CODIGO, DESCRIPCION
    QPushButton *cNuevo;
    QPushButton *cModificar;
    QPushButton *cImprimir;
    QPushButton *cFiltros;
    QPushButton *cEliminar;
    QPushButton *cSalida;

    /// Re-reads the list (every activation).
    void Reload();
    /// "Agregar".
    void Add();
    /// "Modificar", a double-click or Enter in the list.
    void View();
    /// "Eliminar".
    void Delete();

    /// The dialog while it is open (tests).
    frmCXC_ConceptosData *dialog() const { return dialog_; }

protected:
    void onShow() override;

private:
    void openDialog(bool isNew);
    QPointer<frmCXC_ConceptosData> dialog_;
};

class frmCXC_ConceptosData : public ui::Form {
    Q_OBJECT
public:
    frmCXC_ConceptosData();

    QLabel *lblTitulo;
    QLabel *lblSubtitulo;
    QLineEdit *tCodigo;
    QLineEdit *tDescripcion;
    QPushButton *cAceptar;
    QPushButton *btEliminar;
    QPushButton *btRegresar;

    /// The concept the list had selected, shown when the dialog opens to view.
    void setSelected(const QString &code, const QString &description);
    /// "Aceptar": adds the concept (add mode) or just closes (view mode).
    void Accept();
    /// "Eliminar": deletes the concept of the code box.
    void Delete();

protected:
    void onShow() override;
    bool onClose() override;

private:
    /// AcceptConcept: true when the dialog is done and closes.
    bool acceptConcept();
    QString selectedCode_;
    QString selectedDescription_;
    bool done_ = false;  // ConceptDialogDone
};

/// Deletes a concept as both "Eliminar" buttons do: refused with a message
/// when a document carries it, else asked first. True when it was deleted.
bool DeleteConceptAsked(QWidget *parent, const QString &code);

} // namespace tv::receivables
