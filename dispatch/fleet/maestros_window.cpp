/*
 * Runs the fleet catalogue: a list window that searches drivers or vehicles, and the dialogs that
 * add or change one record. The context's FleetCatalogKind selects the catalogue, and its
 * NewRecordFlag tells a dialog while it is being built whether it is for a new record. FleetDialog
 * holds the shared frame and the saving sequence; frmPilotos and frmVehiculos supply the fields,
 * checks and database calls. After a change the dialog hands the new texts back through a
 * callback, so the list shows them without another search.
 */
#include "dispatch/fleet/maestros_window.h"

#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::fleet {

using core::ctx;
using core::mainDb;
using ui::named;

// ---- The list window

frmMaestros::frmMaestros() : ui::Form(u"frmMaestros"_s)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    mTitulo = ui::TitleLabel(this, {}, "mTitulo", 4);
    cConsulta = named(new QLineEdit(this), "cConsulta");
    ui::LimitTyping(cConsulta, 50);
    const char *captions[] = {"Agregar", "Modificar", "Eliminar"};
    auto *buttons = new QHBoxLayout;
    // The button's index is also the action passed to cmdConsulta_Click: 0 adds, 1 changes, 2 is
    // "Eliminar". The keys and the double click below use the same numbers.
    for (int i = 0; i < 3; ++i) {
        cmdConsulta[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdConsulta[i]->setObjectName(QStringLiteral("cmdConsulta(%1)").arg(i));
        connect(cmdConsulta[i], &QPushButton::clicked, this, [this, i] { cmdConsulta_Click(i); });
        buttons->addWidget(cmdConsulta[i]);
    }
    lData = named(new QTreeWidget(this), "lData");
    lData->setRootIsDecorated(false);
    lData->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(mTitulo);
    lay->addWidget(cConsulta);
    lay->addLayout(buttons);
    lay->addWidget(lData, 1);
    setFixedSize(560, 420);

    ui::OnKey(cConsulta, Qt::Key_Return, [this] { Search(); });
    // Enter in the search box moves on to the list when something is found, and Enter there opens
    // the current row, so a record can be reached without the mouse.
    ui::OnKey(lData, Qt::Key_Return, [this] {
        if (lData->topLevelItemCount() > 0) cmdConsulta_Click(1);
    });
    ui::OnKey(lData, Qt::Key_Insert, [this] { cmdConsulta_Click(0); });
    // The key just shows this message; no record is touched.
    ui::OnKey(lData, Qt::Key_Delete, [this] { ui::MsgBox(this, u"ELIMINA"_s); });
    connect(lData, &QTreeWidget::itemDoubleClicked, this, [this] { cmdConsulta_Click(1); });
}

void frmMaestros::showTitle(const QString &title) { mTitulo->setText(title); }

// Any value other than 8 counts as drivers here, which is why Search and cmdConsulta_Click first
// turn away values that are neither 7 nor 8.
FleetKind frmMaestros::kind() const { return ctx().FleetCatalogKind == 8 ? FleetKind::Vehicles : FleetKind::Drivers; }

// Prepares the window for the current catalogue each time it is shown. "Modificar" and "Eliminar"
// stay disabled until a search finds rows, because the list starts empty.
void frmMaestros::onShow()
{
    cmdConsulta[1]->setEnabled(false);
    cmdConsulta[2]->setEnabled(false);
    lData->clear();
    if (kind() == FleetKind::Vehicles) {
        lData->setHeaderLabels({u"CODIGO"_s, u"MARCA"_s, u"PLACA"_s});
        for (int i = 0; i < 3; ++i) lData->setColumnWidth(i, 170);
    } else {
        lData->setHeaderLabels({u"CODIGO"_s, u"NOMBRE"_s});
        lData->setColumnWidth(0, 120);
    }
    cConsulta->setFocus();
}

void frmMaestros::Search()
{
    const int k = ctx().FleetCatalogKind;
    if (k != 7 && k != 8) return;
    lData->clear();
    // Declared outside the guarded call so that a failed query leaves it empty. After the error
    // message the window then behaves as if nothing was found: empty list, buttons disabled, focus
    // unmoved.
    QList<QStringList> rows;
    core::RunShowingDbError(this, u"NO SE PUDO CONSULTAR EL CATALOGO"_s,
                            [&] { rows = SearchFleet(mainDb(), kind(), cConsulta->text()); });
    // Giving the tree as parent both adds the item to the list and makes the tree its owner.
    for (const QStringList &r : rows) new QTreeWidgetItem(lData, r);
    const bool found = !rows.isEmpty();
    cmdConsulta[1]->setEnabled(found);
    cmdConsulta[2]->setEnabled(found);
    if (found) {
        // The first row is made current because "Modificar" works on the current item and does
        // nothing without one.
        lData->setCurrentItem(lData->topLevelItem(0));
        lData->setFocus();
    }
}

void frmMaestros::cmdConsulta_Click(int index)
{
    const int k = ctx().FleetCatalogKind;
    if (k != 7 && k != 8) return;
    // No record is ever deleted: "Eliminar" has nothing to do.
    if (index == 0) openDialog(true);
    else if (index == 1 && lData->currentItem()) openDialog(false);
}

void frmMaestros::openDialog(bool isNew)
{
    // Must be set before the dialog is created: the constructors read it, to set isNew_ and to
    // decide whether to clear the form.
    ctx().NewRecordFlag = isNew;
    FleetDialog *d = kind() == FleetKind::Vehicles ? static_cast<FleetDialog *>(new frmVehiculos)
                                                   : static_cast<FleetDialog *>(new frmPilotos);
    // The dialog frees itself on closing, so nothing here deletes it.
    d->setAttribute(Qt::WA_DeleteOnClose);
    dialog_ = d;
    if (!isNew) {
        QTreeWidgetItem *item = lData->currentItem();
        // The callback keeps a pointer to the tree item, so the list must not be cleared while the
        // dialog can still save. Column 0 holds the code, which cannot change, hence i + 1: a
        // vehicle's make goes to column 1 and its plate to column 2.
        d->editRow(item->text(0), [item](const QStringList &shown) {
            for (int i = 0; i < shown.size(); ++i) item->setText(i + 1, shown[i]);
        });
    }
    ui::OpenDialog(this, d);
}

// ---- The dialogs

FleetDialog::FleetDialog(const QString &name, const QString &caption, const QString &title) : ui::Form(name)
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    auto *header = new QLabel(u"Altas, Bajas y Modificaciones"_s, this);
    QLabel *big = ui::TitleLabel(this, title, "lblTitulo", 4);
    auto *tabs = new QTabWidget(this);
    // The page is left without a layout; each derived constructor adds its own form to it, and
    // also places tCodigo there, which is created here because both catalogues have a code.
    page_ = new QWidget(tabs);
    tabs->addTab(page_, title);
    tCodigo = named(new QLineEdit(page_), "tCodigo");
    cAceptar = named(new QPushButton(u"Aceptar"_s, this), "cAceptar");
    cCancelar = named(new QPushButton(u"Cancelar"_s, this), "cCancelar");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cAceptar);
    buttons->addWidget(cCancelar);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(header);
    lay->addWidget(big);
    lay->addWidget(tabs, 1);
    lay->addLayout(buttons);
    connect(cAceptar, &QPushButton::clicked, this, &FleetDialog::Accept);
    connect(cCancelar, &QPushButton::clicked, this, &QWidget::close);
    isNew_ = ctx().NewRecordFlag;
}

// Switches a finished dialog to changing an existing record. It is a separate step after
// construction because load() belongs to the derived class and cannot be reached from the base
// constructor.
void FleetDialog::editRow(const QString &code, std::function<void(const QStringList &)> writeBack)
{
    isNew_ = false;
    writeBack_ = std::move(writeBack);
    // The code is the key the update looks for, so it is locked; an edited code would address
    // another record or none.
    tCodigo->setEnabled(false);
    tCodigo->setText(code);
    core::RunShowingDbError(this, u"NO SE PUDO LEER EL REGISTRO"_s, [&] { load(code); });
}

void FleetDialog::chainTabs(std::initializer_list<QWidget *> fields)
{
    // The buttons are built before the fields: without this chain Tab would
    // leave the code for "Aceptar", and a blank typed next would press it.
    QWidget *previous = tCodigo;
    // Each call links one pair, so the pairs must be set from first to last. For a driver the
    // chain runs code, name, address, telephones, licence, expiry date, "Aceptar", "Cancelar".
    for (QWidget *f : fields) {
        setTabOrder(previous, f);
        previous = f;
    }
    setTabOrder(previous, cAceptar);
    setTabOrder(cAceptar, cCancelar);
}

// Saves the form along one of two paths. A change is validated, written, shown in the list and
// closes the dialog; a new record also needs a code and may be followed by another. Whenever a
// check or the database fails, the dialog stays open with what was typed.
void FleetDialog::Accept()
{
    if (!isNew_) {
        if (!fieldsValid()) return;
        QStringList shown;
        if (!core::RunShowingDbError(this, u"NO SE PUDO GUARDAR EL REGISTRO"_s, [&] { shown = update(); })) return;
        // Runs after the update has succeeded, so the list does not show values that were not
        // stored.
        if (writeBack_) writeBack_(shown);
        close();
        return;
    }
    if (tCodigo->text().trimmed().isEmpty()) {
        ui::MsgBox(this, u"INGRESE UN CODIGO VALIDO"_s, ui::Buttons::Ok, ui::Icon::Critical, u"ERROR!"_s);
        tCodigo->setFocus();
        return;
    }
    if (!fieldsValid()) return;
    // Two outcomes have to be told apart: a database error, already shown by RunShowingDbError,
    // and a duplicate code, which raises no error but leaves added false.
    bool added = false;
    if (!core::RunShowingDbError(this, u"NO SE PUDO GUARDAR EL REGISTRO"_s, [&] { added = insert(); })) return;
    if (!added) {
        ui::MsgBox(this, u"EL CODIGO QUE DESEA INGRESAR YA EXISTE, CORRIJALO PARA CONTINUAR"_s, ui::Buttons::Ok,
                   ui::Icon::Critical, u"ERROR!"_s);
        return;
    }
    if (ui::MsgBox(this, anotherQuestion(), ui::Buttons::YesNo, ui::Icon::Question, u"CONTINUAR"_s)
        == ui::Answer::Yes) {
        // isNew_ stays true, so the next "Aceptar" inserts again.
        clearForm();
        tCodigo->setFocus();
        return;
    }
    close();
}

namespace {
QLineEdit *field(QWidget *page, QFormLayout *form, const char *name, const QString &label, int length)
{
    QLineEdit *box = named(new QLineEdit(page), name);
    ui::LimitTyping(box, length);
    form->addRow(label, box);
    return box;
}
}  // namespace

frmPilotos::frmPilotos() : FleetDialog(u"frmPilotos"_s, u"Altas, Bajas y Cambios a Pilotos"_s, u"Pilotos"_s)
{
    auto *form = new QFormLayout(page());
    ui::LimitTyping(tCodigo, 5);
    tCodigo->setAlignment(Qt::AlignRight);
    form->addRow(u"Codigo:"_s, tCodigo);
    tNombre = field(page(), form, "tNombre", u"Nombre:"_s, 50);
    tDireccion = field(page(), form, "tDireccion", u"Direccion:"_s, 50);
    tTelefonos = field(page(), form, "tTelefonos", u"Telefonos:"_s, 50);
    tLicencia = field(page(), form, "tLicencia", u"# de Licencia:"_s, 50);
    tVence = named(new ui::DatePicker(page()), "tVence");
    form->addRow(u"F. Vencimiento:"_s, tVence);
    // Comes after the fields are built, since the chain links existing widgets.
    chainTabs({tNombre, tDireccion, tTelefonos, tLicencia, tVence});
    if (ctx().NewRecordFlag) ClearDriverForm();
}

void frmPilotos::ClearDriverForm()
{
    // The code stays: a driver added a moment ago is still named there.
    for (QLineEdit *box : {tNombre, tDireccion, tTelefonos, tLicencia}) box->clear();
    // A date picker has no blank state to return to here, so a new driver starts with today as the
    // expiry date.
    tVence->setDate(Clock::today());
}

bool frmPilotos::fieldsValid()
{
    // A driver is listed and chosen by name: one without it cannot be told apart.
    if (!tNombre->text().trimmed().isEmpty()) return true;
    ui::MsgBox(this, u"INGRESE UN NOMBRE VALIDO"_s, ui::Buttons::Ok, ui::Icon::Critical, u"ERROR!"_s);
    tNombre->setFocus();
    return false;
}

bool frmPilotos::load(const QString &code)
{
    const std::optional<Driver> d = FindDriver(mainDb(), code);
    if (!d) return false;
    tNombre->setText(d->nombre);
    tDireccion->setText(d->direccion);
    tTelefonos->setText(d->telefonos);
    tLicencia->setText(d->licencia);
    // A driver stored without an expiry date leaves the picker at the date it already had.
    if (d->vence.isValid()) tVence->setDate(d->vence);
    return true;
}

Driver frmPilotos::fields() const
{
    // The values are matched to Driver by position, so this order has to follow the struct.
    return {tCodigo->text(),    tNombre->text(),   tDireccion->text(),
            tTelefonos->text(), tLicencia->text(), tVence->date()};
}

bool frmPilotos::insert() { return InsertDriver(mainDb(), fields()); }

QStringList frmPilotos::update()
{
    UpdateDriver(mainDb(), fields());
    // Returns the list columns after the code, which for drivers is the name alone.
    return {tNombre->text()};
}

QString frmPilotos::anotherQuestion() const { return u"Desea ingresar otro piloto"_s; }

frmVehiculos::frmVehiculos() : FleetDialog(u"frmVehiculos"_s, u"Altas, Bajas y Cambios a Vehiculos"_s, u"Vehiculos"_s)
{
    auto *form = new QFormLayout(page());
    ui::LimitTyping(tCodigo, 10);
    form->addRow(u"Codigo:"_s, tCodigo);
    tMarca = field(page(), form, "tMarca", u"Marca:"_s, 20);
    tModelo = field(page(), form, "tModelo", u"Modelo:"_s, 4);
    // Enter (13) and Escape (27) bypass the digit filter so that they keep their usual effect in
    // the box.
    ui::InstallKeyFilter(tModelo, [](int &key) {
        if (key != 13 && key != 27) core::FilterDigitKey(key);
    });
    tPlaca = field(page(), form, "tPlaca", u"Placa:"_s, 20);
    tMotor = field(page(), form, "tMotor", u"Motor:"_s, 50);
    tChasis = field(page(), form, "tChasis", u"Chasis:"_s, 50);
    chainTabs({tMarca, tModelo, tPlaca, tMotor, tChasis});
    if (ctx().NewRecordFlag) ClearVehicleForm();
}

void frmVehiculos::ClearVehicleForm()
{
    // Unlike the driver form, this one empties the code as well.
    for (QLineEdit *box : {tCodigo, tMarca, tModelo, tPlaca, tMotor, tChasis}) box->clear();
}

bool frmVehiculos::load(const QString &code)
{
    const std::optional<Vehicle> v = FindVehicle(mainDb(), code);
    if (!v) return false;
    tMarca->setText(v->marca);
    // A vehicle without a year shows an empty box, and fields() reads an empty box back as no
    // year, so saving it unchanged keeps the Null.
    tModelo->setText(v->modelo ? QString::number(*v->modelo) : QString());
    tPlaca->setText(v->placa);
    tMotor->setText(v->motor);
    tChasis->setText(v->chasis);
    return true;
}

Vehicle frmVehiculos::fields() const
{
    // The order is that of the Vehicle struct, chassis before motor, while the form shows motor
    // first. Both are text, so the compiler would not notice a swap.
    Vehicle v{tCodigo->text(), tMarca->text(), std::nullopt, tPlaca->text(), tChasis->text(), tMotor->text()};
    bool ok = false;
    const int year = tModelo->text().trimmed().toInt(&ok);
    // "2015" is stored as 2015; an empty box fails the conversion and leaves the year unset.
    if (ok) v.modelo = year;
    return v;
}

bool frmVehiculos::insert() { return InsertVehicle(mainDb(), fields()); }

QStringList frmVehiculos::update()
{
    UpdateVehicle(mainDb(), fields());
    // Make and plate match list columns 1 and 2; the other fields are not listed, so they are not
    // returned.
    return {tMarca->text(), tPlaca->text()};
}

QString frmVehiculos::anotherQuestion() const { return u"Desea ingresar otro vehiculo?"_s; }

}  // namespace tv::fleet
