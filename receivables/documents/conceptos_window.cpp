/*
 * Lists the receivable concepts and adds, shows or deletes them through a dialog. The list hands
 * the texts of the selected row to the dialog with setSelected, and onShow then fills the boxes
 * from them or empties them, depending on the shared ctx().NewRecordFlag, which must be set before
 * the dialog is shown. AcceptConcept reads the same flag to decide between adding and just
 * closing. Both delete paths meet in DeleteConceptAsked, so the list and the dialog refuse and ask
 * alike.
 */
#include "receivables/documents/conceptos_window.h"

#include "core/dberrorbox.h"
#include "core/workcontext.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "receivables/documents/conceptos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::receivables {

using core::ctx;
using core::mainDb;
using ui::named;

namespace {
void showCodeTaken(QWidget *parent)
{
    ui::MsgBox(parent, QStringLiteral("EL CODIGO QUE HA SELECCIONADO YA EXISTE, DEBE CAMBIAR DE CODIGO."),
               ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("ERROR"));
}

QPushButton *button(QWidget *parent, const char *text, const char *name)
{
    return named(new QPushButton(QString::fromLatin1(text), parent), name);
}
}  // namespace

bool DeleteConceptAsked(QWidget *parent, const QString &code)
{
    // DeleteConcept repeats the in-use test inside its own transaction, so a document that took
    // the concept after the first callback ran still stops the delete.
    return DeleteAsked(
        parent, QStringLiteral("HAY MOVIMIENTOS INGRESADOS CON ESTE CONCEPTO, NO PUEDE ELIMINARSE"),
        [&] { return ConceptInUse(mainDb(), code); }, [&] { return DeleteConcept(mainDb(), code); });
}

// ---- The list.

frmCXC_Conceptos::frmCXC_Conceptos()
    : CatalogueList(QStringLiteral("frmCXC_Conceptos"), QStringLiteral("Catalogo de Conceptos Cuenta por Cobrar"),
                    {QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION")})
{}

frmCXC_ConceptosData *frmCXC_Conceptos::dialog() const
{
    // The cast holds because makeDialog creates a frmCXC_ConceptosData; change the two together. A
    // null pointer stays null through it.
    return static_cast<frmCXC_ConceptosData *>(CatalogueList::dialog());
}

QList<QStringList> frmCXC_Conceptos::rows()
{
    QList<QStringList> out;
    // The cells follow the order of the captions given in the constructor, and select() reads them
    // back by position: 0 is the code, 1 the description.
    for (const ReceivableConcept &c : ListConcepts(mainDb())) out.append({c.codigo, c.descripcion});
    return out;
}

ui::Form *frmCXC_Conceptos::makeDialog() { return new frmCXC_ConceptosData; }

void frmCXC_Conceptos::select(ui::Form *dialog, const QTreeWidgetItem *item)
{
    // Without an item the dialog keeps what setSelected last stored, or empty strings if it was
    // never called.
    if (item) static_cast<frmCXC_ConceptosData *>(dialog)->setSelected(item->text(0), item->text(1));
}

bool frmCXC_Conceptos::deleteAsked(const QString &code) { return DeleteConceptAsked(this, code); }

// ---- The dialog.

frmCXC_ConceptosData::frmCXC_ConceptosData()
    : CatalogueDialog(QStringLiteral("frmCXC_ConceptosData"), QStringLiteral("Conceptos Cuenta por Cobrar"),
                      QStringLiteral("CONCEPTOS"))
{
    tCodigo = named(new QLineEdit(this), "tCodigo");
    tCodigo->setMaxLength(5);
    tCodigo->setMaximumWidth(90);
    tDescripcion = named(new QLineEdit(this), "tDescripcion");
    tDescripcion->setMaxLength(50);
    cAceptar = button(this, "Aceptar", "cAceptar");
    btEliminar = button(this, "Eliminar", "btEliminar");
    btRegresar = button(this, "Salida", "btRegresar");
    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("CODIGO:"), this), 0, 0);
    g->addWidget(tCodigo, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("DESCRIPCION:"), this), 1, 0);
    g->addWidget(tDescripcion, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {cAceptar, btEliminar, btRegresar}) buttons->addWidget(b);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(lblTitulo);
    lay->addWidget(lblSubtitulo);
    lay->addLayout(g);
    lay->addLayout(buttons);
    resize(460, 220);

    // Accept and Delete are inherited; what is particular to concepts comes in through the
    // accept() and deleteAsked() overrides.
    connect(cAceptar, &QPushButton::clicked, this, &frmCXC_ConceptosData::Accept);
    connect(btEliminar, &QPushButton::clicked, this, &frmCXC_ConceptosData::Delete);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);
}

void frmCXC_ConceptosData::setSelected(const QString &code, const QString &description)
{
    // Only stores the texts. The boxes change at the next onShow, so this has to be called before
    // the dialog is shown.
    selectedCode_ = code;
    selectedDescription_ = description;
}

void frmCXC_ConceptosData::onShow()
{
    done_ = false;
    const bool isNew = ctx().NewRecordFlag;
    tCodigo->setText(isNew ? QString() : selectedCode_);
    tDescripcion->setText(isNew ? QString() : selectedDescription_);
    // When viewing, both boxes are locked, so the code that deleteAsked() takes from tCodigo is
    // still the one the list selected.
    tCodigo->setEnabled(isNew);
    tDescripcion->setEnabled(isNew);
    if (isNew) tCodigo->setFocus();
}

bool frmCXC_ConceptosData::AcceptConcept()
{
    const db::Database &db = mainDb();
    const ReceivableConcept row{tCodigo->text(), tDescripcion->text()};
    bool exists = false;
    // This read runs in view mode too, so a database error there also returns false and the dialog
    // is not done.
    if (!core::RunShowingDbError(this, u"NO SE PUDO GUARDAR EL CONCEPTO"_s,
                                 [&] { exists = ConceptExists(db, row.codigo); }))
        return false;
    if (!ctx().NewRecordFlag) return true;  // viewing: nothing is written
    if (exists) {
        showCodeTaken(this);
        return false;
    }
    // A code of blanks is stored as the empty code: refused like it.
    if (row.codigo.trimmed().isEmpty()) {
        ui::MsgBox(this, QStringLiteral("INGRESE UN CODIGO VALIDO"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("ERROR"));
        tCodigo->setFocus();
        return false;
    }
    if (row.descripcion.isEmpty()) {
        ui::MsgBox(this, QStringLiteral("INGRESE UNA DESCRIPCION VALIDA"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("ERROR"));
        tDescripcion->setFocus();
        return false;
    }
    bool added = false;
    // Two failures are kept apart: RunShowingDbError returns false for a database error, which it
    // has shown, while added stays false when AddConcept found the code taken.
    if (!core::RunShowingDbError(this, u"NO SE PUDO GUARDAR EL CONCEPTO"_s, [&] { added = AddConcept(db, row); }))
        return false;
    if (!added) {
        // Another workstation added the code since the test above.
        showCodeTaken(this);
        return false;
    }
    // The concept is already committed here, so it stays whatever the answer. Yes returns false,
    // which leaves the dialog open with empty boxes for the next concept; any other answer returns
    // true and ends it.
    if (ui::MsgBox(this, QStringLiteral("DESEA INGRESAR OTRO REGISTRO?"), ui::Buttons::YesNo, ui::Icon::Question,
                   QStringLiteral("INGRESAR?"))
        == ui::Answer::Yes) {
        tCodigo->clear();
        tDescripcion->clear();
        ctx().NewRecordFlag = true;
        tCodigo->setFocus();
        return false;
    }
    return true;
}

bool frmCXC_ConceptosData::deleteAsked() { return DeleteConceptAsked(this, tCodigo->text()); }

}  // namespace tv::receivables
