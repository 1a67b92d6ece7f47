/*
 * Issues container vouchers and prints existing ones again. In the issue window an invoice can
 * fill in the client, each accepted container becomes a priced row, and saving turns the rows into
 * a voucher that is stored and printed in one step. The checks report through the shared pass_
 * flag, which AddLine and SaveContainerVoucher set to true before running them, and
 * lookUpContainer leaves the price for AddLine in unitValue_. The reprint window only sends a
 * typed number to the voucher printing. FillPrinterList serves both windows and the returns
 * window.
 */
#include "dispatch/containers/vales_window.h"

#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "dispatch/containers/voucherprint.h"
#include "dispatch/containers/vouchers.h"
#include "platform/db/clock.h"
#include "platform/printing/printandstore.h"
#include "platform/printing/spooler.h"
#include "platform/ui/entryfields.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "search/frmbusquedas.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::containers {

using core::ctx;
using core::mainDb;
using core::ParseAmount;
using ui::named;

namespace {
// Column indexes of lvData, in the order of its headers and of the texts AddLine writes.
// SaveContainerVoucher reads the voucher lines back through them.
enum Column { CCodigo, CDescripcion, CCantidad, CPrecio, CTotal };

void error(QWidget *parent, const QString &text) { ui::Inform(parent, text, u"ERROR"_s); }

// A length of 0 leaves the box without a typing limit.
QLineEdit *box(QWidget *parent, const char *name, int length = 0)
{
    auto *e = named(new QLineEdit(parent), name);
    if (length > 0) ui::LimitTyping(e, length);
    return e;
}

// A box for looked-up text. As it takes no focus, the Tab key and clicks pass it by and the
// operator goes from one entry box to the next.
QLineEdit *shown(QWidget *parent, const char *name)
{
    auto *e = box(parent, name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

void digitsOnly(QLineEdit *e)
{
    ui::InstallKeyFilter(e, [](int &key) { core::FilterDigitKey(key); });
}

/// The voucher whose number `numero` holds, on the printer `printer` names;
/// false, after the message, when nothing was printed.
bool PrintVoucherOf(QWidget *window, const QLineEdit *numero, const QComboBox *printer)
{
    // Two failures are kept apart: a database error shows its own message and returns, while a
    // print call that ends with false leads to the invalid number message.
    bool printed = false;
    if (!core::RunShowingDbError(window, u"NO SE PUDO IMPRIMIR EL VALE"_s, [&] {
            printed = PrintContainerVoucher(mainDb(), numero->text(), printer->currentText());
        }))
        return false;
    if (!printed) ui::Inform(window, u"NUMERO DE VALE INVALIDO"_s, u"VALES"_s, ui::Icon::Critical);
    return printed;
}

// The pattern has to fit the input mask of tFecha, two digits, two digits and four digits with
// hyphens between.
QString today() { return Clock::today().toString(u"dd-MM-yyyy"_s); }
}  // namespace

// Rebuilds the list on each call, so a printer chosen earlier is not kept and the first one is
// selected. With no printer installed the list stays empty.
void FillPrinterList(QComboBox *list)
{
    list->clear();
    list->addItems(print::InstalledPrinters());
    if (list->count() > 0) list->setCurrentIndex(0);
}

// ---- Voucher issue

frmDes_Vales::frmDes_Vales() : ui::Form(u"frmDes_Vales"_s)
{
    setWindowTitle(u"Ingreso de Vales de Envases a Canje"_s);
    tNumero = shown(this, "tNumero");
    tFecha = box(this, "tFecha");
    tFecha->setInputMask(u"99-99-9999"_s);
    tTran = named(new QComboBox(this), "tTran");
    tFactura = box(this, "tFactura", 15);
    digitsOnly(tFactura);
    tCliente = box(this, "tCliente", 5);
    tNomclie = shown(this, "tNomclie");
    tCodigo = box(this, "tCodigo", 20);
    tDescripcion = shown(this, "tDescripcion");
    tCantidad = box(this, "tCantidad", 12);
    tCantidad->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    digitsOnly(tCantidad);
    cAdd = named(new QPushButton(u"+"_s, this), "cAdd");
    lvData = named(new QTreeWidget(this), "lvData");
    lvData->setRootIsDecorated(false);
    lvData->setHeaderLabels({u"Codigo"_s, u"Descripcion"_s, u"Cantidad"_s, u"Precio"_s, u"Total"_s});
    lvData->setColumnWidth(CDescripcion, 240);
    cPrinter = named(new QComboBox(this), "cPrinter");
    btImprimir = named(new QPushButton(u"Imprimir"_s, this), "btImprimir");
    btRegresar = named(new QPushButton(u"Salida"_s, this), "btRegresar");

    auto *g = new QGridLayout;
    int row = 0;
    auto add = [&](const QString &caption, QWidget *a, QWidget *b = nullptr) {
        g->addWidget(new QLabel(caption, this), row, 0);
        g->addWidget(a, row, 1);
        if (b) g->addWidget(b, row, 2);
        ++row;
    };
    add(u"NUMERO:"_s, tNumero);
    add(u"FECHA:"_s, tFecha);
    add(u"SERIE FACTURA:"_s, tTran);
    add(u"NUMERO FACTURA:"_s, tFactura);
    add(u"CLIENTE:"_s, tCliente);
    add(u"NOMBRE CLIENTE:"_s, tNomclie);
    add(u"ENVASE:"_s, tCodigo);
    add(u"DESCRIPCION:"_s, tDescripcion);
    add(u"CANTIDAD:"_s, tCantidad, cAdd);
    g->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cPrinter, 1);
    buttons->addWidget(btImprimir);
    buttons->addWidget(btRegresar);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(g);
    lay->addWidget(lvData, 1);
    lay->addLayout(buttons);
    resize(640, 560);

    ui::OnKey(tCliente, Qt::Key_F1, [this] { search::RequestSearch(this, VoucherClientSearch); });
    ui::OnKey(tCodigo, Qt::Key_F1, [this] { search::RequestSearch(this, VoucherArticleSearch); });
    for (QWidget *w :
         {static_cast<QWidget *>(tCliente), static_cast<QWidget *>(tCodigo), static_cast<QWidget *>(lvData)})
        w->installEventFilter(this);
    // Delete is handled in eventFilter on the key release, not on the press.
    ui::ActsOnRelease(lvData, {Qt::Key_Delete});

    // "+" and "Imprimir" run the checks themselves, and "Salida" always closes.
    checks_ = new ui::LeaveChecks(this);
    // A bad client code gives a message here but does not hold the focus; SaveContainerVoucher
    // checks the client again, and that is where a bad code stops the voucher.
    checks_->add(tCliente, [this] {
        if (!buttonTakesFocus()) checkClient();
        return true;  // the focus may leave a bad code
    });
    // Runs whichever widget gains the focus, the buttons included, so a click on "Imprimir"
    // straight from the invoice box still has the client filled in.
    checks_->add(tFactura, [this] {
        lookUpInvoice();
        return true;
    });
    // Unlike the client and invoice checks, this one and the next can hold the focus in the box.
    checks_->add(tCodigo, [this] { return buttonTakesFocus() || checkContainer(); });
    checks_->add(tCantidad, [this] { return buttonTakesFocus() || checkQuantity(); });

    connect(cAdd, &QPushButton::clicked, this, &frmDes_Vales::AddLine);
    connect(btImprimir, &QPushButton::clicked, this, &frmDes_Vales::SaveContainerVoucher);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);
}

// Asked once the focus has moved, so focusWidget() is the widget that gained it. "+" counts too,
// because AddLine makes both checks itself and the operator would otherwise see the same message
// twice.
bool frmDes_Vales::buttonTakesFocus() const
{
    const QWidget *next = QApplication::focusWidget();
    return next == cAdd || next == btImprimir || next == btRegresar;
}

void frmDes_Vales::onShow()
{
    FillPrinterList(cPrinter);
    newVoucher(true);
}

// Resets the window for the next voucher. The transaction list is read on the first load and then
// reused, but an empty list, as after a failed read, is tried again.
void frmDes_Vales::newVoucher(bool firstLoad)
{
    tNumero->setText(firstLoad ? u"Automatico...."_s : u"Automatico..."_s);
    tFecha->setText(today());
    if (firstLoad || tTran->count() == 0) {
        tTran->clear();
        core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS TIPOS DE FACTURA"_s,
                                [&] { tTran->addItems(InvoiceTransactionItems(mainDb())); });
    }
    if (tTran->count() > 0) tTran->setCurrentIndex(0);
    for (QLineEdit *e : {tFactura, tCliente, tNomclie, tCodigo, tDescripcion, tCantidad}) e->clear();
    lvData->clear();
}

bool frmDes_Vales::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && (watched == tCliente || watched == tCodigo)) {
        search::RequestSearch(this, watched == tCliente ? VoucherClientSearch : VoucherArticleSearch);
        return true;
    }
    if (watched == lvData && event->type() == QEvent::KeyRelease
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete && lvData->topLevelItemCount() > 0) {
        // Deleting the item also takes it out of the tree. Nothing else has to be updated, because
        // the voucher lines are built from the rows only when saving.
        delete lvData->currentItem();
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

// Sets pass_ both ways: false after a database error or an unknown code, true with the name shown
// otherwise. A failure leaves the earlier name in tNomclie.
void frmDes_Vales::checkClient()
{
    std::optional<QString> name;
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER EL CLIENTE"_s,
                                 [&] { name = ClientName(mainDb(), tCliente->text()); })) {
        pass_ = false;
        return;
    }
    if (!name) {
        pass_ = false;
        error(this, u"CODIGO DE CLIENTE INVALIDO"_s);
        return;
    }
    pass_ = true;
    tNomclie->setText(*name);
}

// Fills the client from the invoice. Only the first three characters of the chosen transaction
// item are used as its code, and the number is cut to a whole one. When nothing is found, or the
// read fails, the client boxes keep what they had and the operator can type the client by hand.
void frmDes_Vales::lookUpInvoice()
{
    const QString transaccion = tTran->currentText().left(3);
    const auto numero = qlonglong(ParseAmount(tFactura->text()).toDouble());
    std::optional<InvoiceClient> found;
    core::RunShowingDbError(this, u"NO SE PUDO LEER LA FACTURA"_s, [&] {
        found = FindInvoiceClient(mainDb(), ctx().AgencyMovHeaderTable, transaccion, numero);
    });
    if (!found) return;
    tCliente->setText(found->cliente);
    tNomclie->setText(found->nombre);
}

// Leave check of the container box. NewRecordFlag, set after a voucher is saved, lets the focus
// leave the box once without a lookup and is used up by doing so; from then on each leave looks
// the code up.
bool frmDes_Vales::checkContainer()
{
    if (ctx().NewRecordFlag) {
        ctx().NewRecordFlag = false;
        return true;
    }
    return lookUpContainer();
}

// Finds the container and keeps its price in unitValue_ for AddLine. A blank code skips the query
// and ends as not found. On failure pass_ becomes false, and the previous price and description
// stay as they were, so callers must not use them.
bool frmDes_Vales::lookUpContainer()
{
    std::optional<Container> c;
    const bool read = core::RunShowingDbError(this, u"NO SE PUDO LEER EL ENVASE"_s, [&] {
        if (!tCodigo->text().trimmed().isEmpty()) c = FindContainer(mainDb(), tCodigo->text(), ctx().AgencyCashRate);
    });
    if (!c) {
        // After a failed read the database message has already been shown, so the invalid code
        // message is left out.
        if (read) error(this, u"INGRESE UN CODIGO VALIDO"_s);
        pass_ = false;
        return false;
    }
    unitValue_ = c->precio;
    tDescripcion->setText(c->descripcion);
    return true;
}

bool frmDes_Vales::checkQuantity()
{
    if (ParseAmount(tCantidad->text()) != Money()) return true;
    error(this, u"INGRESE UNA CANTIDAD VALIDA"_s);
    return false;
}

// Adds the typed container as a row priced at the current lookup: 12 units at 3.50 give a total of
// 42. Both checks run before either result is judged, so a bad code and a bad quantity are
// reported together, and the focus goes to the code box first.
void frmDes_Vales::AddLine()
{
    // Clears a false left by an earlier failed check, since lookUpContainer only ever sets the
    // flag to false.
    pass_ = true;
    // The code is always looked up here, so a line never takes a stale price.
    lookUpContainer();
    const bool quantity = checkQuantity();
    if (!pass_ || !quantity) {
        checks_->moveFocus(pass_ ? tCantidad : tCodigo);
        return;
    }
    const Money cantidad = ParseAmount(tCantidad->text());
    // From here the row's texts are the record of the line. A later price change does not reach
    // it, and the price and total are saved as they are shown.
    new QTreeWidgetItem(lvData, {tCodigo->text(), tDescripcion->text(), tCantidad->text(),
                                 core::FormatAmount(unitValue_), core::FormatAmount(cantidad * unitValue_)});
    for (QLineEdit *e : {tCodigo, tCantidad, tDescripcion}) e->clear();
    checks_->moveFocus(tCodigo);
}

// Checks the client and that there is at least one row, saves and prints the voucher, then either
// closes the window or starts the next voucher. If the save or the print fails, the rows stay in
// the list, so nothing has to be typed again.
void frmDes_Vales::SaveContainerVoucher()
{
    pass_ = true;
    // The leave check of the client box is skipped when a button is clicked and never blocks, so
    // the code may not have been verified until now.
    checkClient();
    if (!pass_) return;
    if (lvData->topLevelItemCount() == 0) {
        error(this, u"ERROR NO HA INDGRESADO ENVASES"_s);
        return;
    }
    QList<VoucherLine> lines;
    for (int i = 0; i < lvData->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lvData->topLevelItem(i);
        lines.append({item->text(CCodigo), ParseAmount(item->text(CCantidad)), ParseAmount(item->text(CPrecio)),
                      ParseAmount(item->text(CTotal))});
    }
    // Printed and stored together: the voucher is kept only when the printer
    // took it, and a failed save prints nothing.
    int numero = 0;
    bool printed = false;
    if (!core::RunShowingDbError(this, u"NO SE PUDO GUARDAR EL VALE"_s, [&] {
            printed = print::PrintAndStore(
                mainDb(),
                [&] {
                    // The namespace is needed: inside this class the bare name would find the
                    // member function of the same name. The number returned here is what the print
                    // step uses to find the voucher, so the save has to come first.
                    numero = containers::SaveContainerVoucher(mainDb(), tCliente->text(), lines, ctx().SessionUserCode);
                },
                [&] { return PrintContainerVoucher(mainDb(), QString::number(numero), cPrinter->currentText()); });
        }))
        return;
    // No exception was thrown, but the print step returned false, so the number is not shown as
    // issued.
    if (!printed) {
        ui::Inform(this, u"NUMERO DE VALE INVALIDO"_s, u"VALES"_s, ui::Icon::Critical);
        return;
    }
    tNumero->setText(QString::number(numero));
    if (ui::MsgBox(this, u"VALE INGRESADO EXITOSAMENTE, DESEA AGREGAR OTRO REGISTRO?"_s, ui::Buttons::YesNo,
                   ui::Icon::Question, u"AGREGAR"_s)
        != ui::Answer::Yes) {
        close();
        return;
    }
    newVoucher(false);
    // Set in the shared context after the reset, so the now empty container box can be left once
    // without the invalid code message. checkContainer clears it.
    ctx().NewRecordFlag = true;
    checks_->moveFocus(tTran);
}

// ---- Voucher reprint

frmDes_ReImpVales::frmDes_ReImpVales() : ui::Form(u"frmDes_ReImpVales"_s)
{
    setWindowTitle(u"Re Impresion de Vales de Envases"_s);
    // Names the window buttons one by one: there is a close button but none to minimise or
    // maximise, in keeping with the fixed size set below.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    const QFont big(u"Tahoma"_s, 12, QFont::Bold);
    Label1 = named(new QLabel(u"NUMERO:"_s, this), "Label1");
    Label1->setFont(big);
    tNumero = box(this, "tNumero", 12);
    tNumero->setFont(big);
    tNumero->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    digitsOnly(tNumero);
    cPrinter = named(new QComboBox(this), "cPrinter");
    cPrinter->setFont(QFont(u"Arial Narrow"_s, 10));
    btImprimir = named(new QPushButton(u"Imprimir"_s, this), "btImprimir");
    btRegresar = named(new QPushButton(u"Salida"_s, this), "btRegresar");
    auto *g = new QGridLayout(this);
    g->addWidget(Label1, 0, 0);
    g->addWidget(tNumero, 0, 1);
    g->addWidget(cPrinter, 1, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btImprimir);
    buttons->addWidget(btRegresar);
    g->addLayout(buttons, 2, 0, 1, 2);
    setFixedSize(380, 150);

    ui::OnKey(tNumero, Qt::Key_F1, [this] { search::RequestSearch(this, VoucherNumberSearch); });
    tNumero->installEventFilter(this);
    connect(btImprimir, &QPushButton::clicked, this, &frmDes_ReImpVales::Imprimir);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);
}

// Only the printers are refreshed; a number already in the box is left there.
void frmDes_ReImpVales::onShow() { FillPrinterList(cPrinter); }

bool frmDes_ReImpVales::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tNumero && event->type() == QEvent::MouseButtonDblClick) {
        search::RequestSearch(this, VoucherNumberSearch);
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

// PrintVoucherOf has shown a message for each of its failures, so here only success remains to be
// confirmed.
void frmDes_ReImpVales::Imprimir()
{
    if (!PrintVoucherOf(this, tNumero, cPrinter)) return;
    ui::Inform(this, u"VALE ENVIADO A LA IMPRESORA SELECCIONADA"_s, u"RE IMPRESION"_s);
}

}  // namespace tv::containers
