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
void showInUse(QWidget *parent)
{
    ui::MsgBox(parent, QStringLiteral("HAY MOVIMIENTOS INGRESADOS CON ESTE CONCEPTO, NO PUEDE ELIMINARSE"),
               ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("ELIMINAR"));
}

void showCodeTaken(QWidget *parent)
{
    ui::MsgBox(parent, QStringLiteral("EL CODIGO QUE HA SELECCIONADO YA EXISTE, DEBE CAMBIAR DE CODIGO."),
               ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("ERROR"));
}

QPushButton *button(QWidget *parent, const char *text, const char *name)
{
    return named(new QPushButton(QString::fromLatin1(text), parent), name);
}
} // namespace

bool DeleteConceptAsked(QWidget *parent, const QString &code)
{
    bool deleted = false;
    core::RunShowingDbError(parent, u"NO SE PUDO ELIMINAR EL CONCEPTO"_s, [&] {
        if (ConceptInUse(mainDb(), code)) {
            showInUse(parent);
            return;
        }
        if (ui::MsgBox(parent, QStringLiteral("DESEA ELIMINAR EL REGISTRO?"), ui::Buttons::YesNo, ui::Icon::Question,
                       QStringLiteral("ELIMINAR?"))
            != ui::Answer::Yes)
            return;
        // Tested again with the delete: a document may have taken it meanwhile.
        deleted = DeleteConcept(mainDb(), code);
        if (!deleted) showInUse(parent);
    });
    return deleted;
}

// ---- The list.

frmCXC_Conceptos::frmCXC_Conceptos() : ui::Form(QStringLiteral("frmCXC_Conceptos"))
{
    setWindowTitle(QStringLiteral("Catalogo de Conceptos Cuenta por Cobrar"));
    lvData = named(new QTreeWidget(this), "lvData");
    lvData->setRootIsDecorated(false);
    lvData->setHeaderLabels({QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION")});
    lvData->setColumnWidth(0, 90);
    cNuevo = button(this, "Agregar", "cNuevo");
    cModificar = button(this, "Modificar", "cModificar");
    cImprimir = button(this, "Imprimir", "cImprimir");
    cFiltros = button(this, "Filtros", "cFiltros");
    cEliminar = button(this, "Eliminar", "cEliminar");
    cSalida = button(this, "Salida", "cSalida");
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(lvData, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cNuevo, cModificar, cImprimir, cFiltros, cEliminar, cSalida}) buttons->addWidget(b);
    lay->addLayout(buttons);
    resize(560, 420);

    connect(cNuevo, &QPushButton::clicked, this, &frmCXC_Conceptos::Add);
    connect(cModificar, &QPushButton::clicked, this, &frmCXC_Conceptos::View);
    connect(lvData, &QTreeWidget::itemDoubleClicked, this, [this] { View(); });
    ui::OnKey(lvData, Qt::Key_Return, [this] { View(); });
    connect(cEliminar, &QPushButton::clicked, this, &frmCXC_Conceptos::Delete);
    connect(cSalida, &QPushButton::clicked, this, &QWidget::close);
    connect(this, &ui::Form::activated, this, &frmCXC_Conceptos::Reload);
}

frmCXC_Conceptos::~frmCXC_Conceptos() { delete dialog_.data(); }

void frmCXC_Conceptos::onShow() { Reload(); }

void frmCXC_Conceptos::Reload()
{
    lvData->clear();
    // "Imprimir" and "Filtros" have no action.
    cImprimir->setEnabled(false);
    cFiltros->setEnabled(false);
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS CONCEPTOS"_s, [this] {
        for (const ReceivableConcept &c : ListConcepts(mainDb())) new QTreeWidgetItem(lvData, {c.codigo, c.descripcion});
    });
    if (lvData->topLevelItemCount() > 0) lvData->setCurrentItem(lvData->topLevelItem(0));
}

void frmCXC_Conceptos::openDialog(bool isNew)
{
    ctx().NewRecordFlag = isNew;
    if (!dialog_) {
        dialog_ = new frmCXC_ConceptosData;
        // Back in the list: it shows the table as it is now.
        connect(dialog_, &ui::Form::closed, this, &frmCXC_Conceptos::Reload);
    }
    if (QTreeWidgetItem *item = lvData->currentItem()) dialog_->setSelected(item->text(0), item->text(1));
    ui::OpenDialog(this, dialog_);
}

void frmCXC_Conceptos::Add() { openDialog(true); }

void frmCXC_Conceptos::View()
{
    if (lvData->topLevelItemCount() == 0 || !lvData->currentItem()) return;
    openDialog(false);
}

void frmCXC_Conceptos::Delete()
{
    QTreeWidgetItem *item = lvData->currentItem();
    if (lvData->topLevelItemCount() == 0 || !item) return;
    if (DeleteConceptAsked(this, item->text(0))) Reload();
}

// ---- The dialog.

frmCXC_ConceptosData::frmCXC_ConceptosData() : ui::Form(QStringLiteral("frmCXC_ConceptosData"))
{
    setWindowTitle(QStringLiteral("Conceptos Cuenta por Cobrar"));
    lblTitulo = named(new QLabel(QStringLiteral("CONCEPTOS"), this), "lblTitulo");
    QFont big = lblTitulo->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    lblTitulo->setFont(big);
    lblSubtitulo = named(new QLabel(QStringLiteral("Altas, Bajas y Modificaciones"), this), "lblSubtitulo");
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

    connect(cAceptar, &QPushButton::clicked, this, &frmCXC_ConceptosData::Accept);
    connect(btEliminar, &QPushButton::clicked, this, &frmCXC_ConceptosData::Delete);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);
}

void frmCXC_ConceptosData::setSelected(const QString &code, const QString &description)
{
    selectedCode_ = code;
    selectedDescription_ = description;
}

void frmCXC_ConceptosData::onShow()
{
    done_ = false;
    const bool isNew = ctx().NewRecordFlag;
    tCodigo->setText(isNew ? QString() : selectedCode_);
    tDescripcion->setText(isNew ? QString() : selectedDescription_);
    tCodigo->setEnabled(isNew);
    tDescripcion->setEnabled(isNew);
    if (isNew) tCodigo->setFocus();
}

bool frmCXC_ConceptosData::acceptConcept()
{
    const db::Database &db = mainDb();
    const ReceivableConcept row{tCodigo->text(), tDescripcion->text()};
    bool exists = false;
    if (!core::RunShowingDbError(this, u"NO SE PUDO GUARDAR EL CONCEPTO"_s, [&] { exists = ConceptExists(db, row.codigo); })) return false;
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
    if (!core::RunShowingDbError(this, u"NO SE PUDO GUARDAR EL CONCEPTO"_s, [&] { added = AddConcept(db, row); })) return false;
    if (!added) {
        // Another workstation added the code since the test above.
        showCodeTaken(this);
        return false;
    }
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

void frmCXC_ConceptosData::Accept()
{
    if (!acceptConcept()) return;
    done_ = true;
    close();
}

void frmCXC_ConceptosData::Delete()
{
    if (!DeleteConceptAsked(this, tCodigo->text())) return;
    done_ = true;
    close();
}

bool frmCXC_ConceptosData::onClose()
{
    if (done_) return true;
    const ui::Answer a = ui::MsgBox(this, QStringLiteral("Desea Guardar los Cambios realizados?"),
                                    ui::Buttons::YesNoCancel, ui::Icon::Question, QStringLiteral("SALIR?"));
    if (a == ui::Answer::Cancel) return false;
    // Yes: saved as "Aceptar" would; the dialog closes whatever that decided.
    if (a == ui::Answer::Yes) acceptConcept();
    done_ = true;
    return true;
}

} // namespace tv::receivables
