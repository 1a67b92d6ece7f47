/*
 * Takes back the containers a client still holds. Loading a client fills the pending list, picking
 * a line offers its whole pending quantity, and accepting a quantity adds a row to the returned
 * list and lowers the pending figure. Until printing, the two lists hold all the working state, so
 * quantities are read back out of their cell texts. Imprimir turns the returned rows into a note,
 * which is saved first to get its number and date and then printed with them. Leave checks guard
 * the client and quantity boxes, except when the focus goes to one of the two buttons.
 */
#include "dispatch/containers/returns_window.h"

#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "dispatch/containers/vales_window.h"
#include "dispatch/containers/voucherprint.h"
#include "platform/format/format.h"
#include "platform/printing/printandstore.h"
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
// Column indexes of lvPen. Their order must match both the header list and the texts given to each
// item in LoadPendingContainerLines, since later reads go by these numbers.
enum PendingColumn { PNumero, PVence, PFactura, PCodigo, PDescripcion, PPendiente };
// Column indexes of lvDev, matching the row built in AddReturnedLine. There is no due date here,
// so the invoice is column 1 and not 2 as in lvPen; the two enums cannot be swapped.
enum ReturnedColumn { RNumero, RFactura, RCodigo, RDescripcion, RCantidad };
// Role under which column 0 of a row carries the id of its voucher line. The visible voucher
// number is not enough, as one voucher can have several lines.
constexpr int kLineId = Qt::UserRole;

// Writes a quantity with no thousands separators or trailing zeros, 12.50 as "12.5", because the
// cell text is parsed again for the checks and the subtraction.
QString Plain(Money m) { return QString::number(m.toDouble(), 'g', 15); }

QLineEdit *box(QWidget *parent, const char *name) { return named(new QLineEdit(parent), name); }

QTreeWidget *list(QWidget *parent, const char *name, const QStringList &headers)
{
    auto *l = named(new QTreeWidget(parent), name);
    l->setRootIsDecorated(false);
    l->setHeaderLabels(headers);
    return l;
}
}  // namespace

frmDes_DevolucionVales::frmDes_DevolucionVales() : ui::Form(u"frmDes_DevolucionVales"_s)
{
    setWindowTitle(u"Devolucion de Envases en Consignacion"_s);
    tNumero = box(this, "tNumero");
    tFecha = box(this, "tFecha");
    tCliente = box(this, "tCliente");
    ui::LimitTyping(tCliente, 5);
    tNombreCliente = box(this, "tNombreCliente");
    // Only the window fills these.
    for (QLineEdit *e : {tNumero, tFecha, tNombreCliente}) e->setReadOnly(true);
    lvPen =
        list(this, "lvPen", {u"Numero"_s, u"Vence."_s, u"Factura"_s, u"Codigo"_s, u"Descripcion"_s, u"Pendiente"_s});
    tCantidad = box(this, "tCantidad");
    tCantidad->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::SelectAllOnFocus(tCantidad);
    lvDev = list(this, "lvDev", {u"Numero"_s, u"Factura"_s, u"Codigo"_s, u"Descripcion"_s, u"Cantidad"_s});
    for (QTreeWidget *l : {lvPen, lvDev}) l->setColumnWidth(PDescripcion, 200);
    lvDev->setColumnWidth(RDescripcion, 200);
    cPrinter = named(new QComboBox(this), "cPrinter");
    btImprimir = named(new QPushButton(u"Imprimir"_s, this), "btImprimir");
    btRegresar = named(new QPushButton(u"Salida"_s, this), "btRegresar");

    auto *g = new QGridLayout;
    g->addWidget(new QLabel(u"Numero :"_s, this), 0, 0);
    g->addWidget(tNumero, 0, 1);
    g->addWidget(new QLabel(u"Fecha :"_s, this), 0, 2);
    g->addWidget(tFecha, 0, 3);
    g->addWidget(new QLabel(u"Cliente :"_s, this), 1, 0);
    g->addWidget(tCliente, 1, 1);
    g->addWidget(tNombreCliente, 1, 2, 1, 2);
    g->setColumnStretch(3, 1);
    auto *quantity = new QHBoxLayout;
    quantity->addStretch(1);
    quantity->addWidget(new QLabel(u"Cantidad :"_s, this));
    quantity->addWidget(tCantidad);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cPrinter, 1);
    buttons->addWidget(btImprimir);
    buttons->addWidget(btRegresar);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(g);
    lay->addWidget(new QLabel(u"ENVASES PENDIENTES DE ENTREGA"_s, this));
    lay->addWidget(lvPen, 1);
    lay->addLayout(quantity);
    lay->addWidget(new QLabel(u"ENVASES RECIBIDOS EN ESTA NOTA"_s, this));
    lay->addWidget(lvDev, 1);
    lay->addLayout(buttons);
    resize(720, 600);

    ui::OnKey(tCliente, Qt::Key_Return, [this] { LoadPendingContainerLines(); });
    ui::OnKey(tCliente, Qt::Key_F1, [this] { search::RequestSearch(this, ReturnClientSearch); });
    ui::OnKey(lvPen, Qt::Key_Return, [this] { pickPending(); });
    ui::OnKey(tCantidad, Qt::Key_Return, [this] {
        // The check must come first: AddReturnedLine subtracts whatever is in the box without
        // comparing it with the pending quantity.
        if (CheckReturnQuantity()) AddReturnedLine();
    });
    tCliente->installEventFilter(this);
    connect(lvPen, &QTreeWidget::itemDoubleClicked, this, [this] { pickPending(); });

    // The buttons run no check of the box left, so the window can always print or close.
    checks_ = new ui::LeaveChecks(this);
    checks_->add(tCliente, [this] { return buttonTakesFocus() || LoadPendingContainerLines(); });
    // An empty box may be left (back to the pending list); a typed quantity is checked.
    checks_->add(tCantidad, [this] {
        return buttonTakesFocus() || tCantidad->text().trimmed().isEmpty() || CheckReturnQuantity();
    });

    connect(btImprimir, &QPushButton::clicked, this, &frmDes_DevolucionVales::Imprimir);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);
}

// Relies on being asked after the focus has moved, when focusWidget() is already the widget that
// gained it. Without this test, a click on "Imprimir" from the client box would reload the client
// and empty lvDev just before printing.
bool frmDes_DevolucionVales::buttonTakesFocus() const
{
    const QWidget *next = QApplication::focusWidget();
    return next == btImprimir || next == btRegresar;
}

void frmDes_DevolucionVales::onShow()
{
    FillPrinterList(cPrinter);
    clear();
}

// Back to an empty note. The printer chosen is left alone, so it carries over to the next note.
void frmDes_DevolucionVales::clear()
{
    lvPen->clear();
    lvDev->clear();
    for (QLineEdit *e : {tNumero, tFecha, tCliente, tNombreCliente, tCantidad}) e->clear();
    btImprimir->setEnabled(true);
}

// Any answer but Yes returns false, which refuses the close.
bool frmDes_DevolucionVales::onClose()
{
    if (ui::MsgBox(this, u"DESEA REGRESAR AL MENU PRINCIPAL?"_s, ui::Buttons::YesNo, ui::Icon::None, u"REGREAR"_s)
        != ui::Answer::Yes)
        return false;
    return true;
}

bool frmDes_DevolucionVales::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tCliente && event->type() == QEvent::MouseButtonDblClick) {
        search::RequestSearch(this, ReturnClientSearch);
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

// Runs on Return and again when the focus leaves the client box for anything but a button. A
// successful load empties both lists, so rows already moved to lvDev are dropped even when the
// code is unchanged. After an error or an unknown client it returns before touching them, and the
// previous name and lines stay on screen.
bool frmDes_DevolucionVales::LoadPendingContainerLines()
{
    std::optional<QString> name;
    QList<PendingLine> lines;
    // An empty name after a successful read means that the code is no client, while a failed read
    // returns here with its own message. The lines are queried only once the client is known.
    if (!core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS ENVASES PENDIENTES"_s, [&] {
            name = ClientName(mainDb(), tCliente->text());
            if (name) lines = PendingContainerLines(mainDb(), tCliente->text());
        }))
        return false;
    if (!name) {
        ui::Inform(this, u"INGRESE UN CLIENTE VALIDO"_s, u"ERROR"_s);
        return false;
    }
    tNombreCliente->setText(*name);
    lvPen->clear();
    lvDev->clear();
    for (const PendingLine &l : lines) {
        auto *item = new QTreeWidgetItem(lvPen, {QString::number(l.vale), fmt::FormatDate(l.devolucion.date()),
                                                 l.factura, l.codigo, l.descripcion, Plain(l.pendiente)});
        // AddReturnedLine copies this id to the returned row, and Imprimir hands it to the save.
        item->setData(PNumero, kLineId, l.id);
    }
    // With a current line set, Return in the list works at once; pickPending and
    // CheckReturnQuantity do nothing without one.
    if (lvPen->topLevelItemCount() > 0) lvPen->setCurrentItem(lvPen->topLevelItem(0));
    btImprimir->setEnabled(true);
    return true;
}

// Proposes the full pending quantity, selected so that typing replaces it. A line already taken
// back in full offers 0, which CheckReturnQuantity then turns down.
void frmDes_DevolucionVales::pickPending()
{
    QTreeWidgetItem *item = lvPen->currentItem();
    if (lvPen->topLevelItemCount() == 0 || !item) return;
    tCantidad->setText(item->text(PPendiente));
    checks_->moveFocus(tCantidad);
    tCantidad->selectAll();
}

// Compares with the pending figure on screen, which earlier rows of this note have already
// lowered. With 10 pending, typing 12 shows the message, puts 10 back in the box and returns
// false, so the operator can accept the corrected value with a second Return.
bool frmDes_DevolucionVales::CheckReturnQuantity()
{
    QTreeWidgetItem *item = lvPen->currentItem();
    if (lvPen->topLevelItemCount() == 0 || !item) return false;
    const Money pending = ParseAmount(item->text(PPendiente));
    if (ParseAmount(tCantidad->text()) > pending) {
        ui::Inform(this, u"NO PUEDE DEVOLVER MAS DE LO PENDIENTE POR LINEA"_s, u"ERROR"_s);
        tCantidad->setText(item->text(PPendiente));
        return false;
    }
    // Zero is turned down without a message.
    return ParseAmount(tCantidad->text()) > Money();
}

// Moves a quantity from the current pending line to a new row of lvDev. One pending line may give
// several rows: from 10, a return of 4 leaves 6, and a second return of 6 leaves 0. The line stays
// in lvPen at 0.
void frmDes_DevolucionVales::AddReturnedLine()
{
    QTreeWidgetItem *item = lvPen->currentItem();
    if (lvPen->topLevelItemCount() == 0 || !item) return;
    const Money quantity = ParseAmount(tCantidad->text());
    auto *row = new QTreeWidgetItem(lvDev, {item->text(PNumero), item->text(PFactura), item->text(PCodigo),
                                            item->text(PDescripcion), tCantidad->text()});
    row->setData(RNumero, kLineId, item->data(PNumero, kLineId));
    item->setText(PPendiente, Plain(ParseAmount(item->text(PPendiente)) - quantity));
    tCantidad->clear();
    btImprimir->setEnabled(true);
    checks_->moveFocus(lvPen);
}

// Builds the note from the rows of lvDev, stores and prints it, then shows its number and date. A
// database error or an excess quantity ends the method early with both lists untouched.
void frmDes_DevolucionVales::Imprimir()
{
    ReturnNote note;
    note.cliente = tCliente->text();
    note.nombre = tNombreCliente->text();
    note.usuario = ctx().SessionUserCode;
    for (int i = 0; i < lvDev->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *r = lvDev->topLevelItem(i);
        note.lines.append({r->data(RNumero, kLineId).toLongLong(), r->text(RNumero).toInt(), r->text(RFactura),
                           r->text(RCodigo), r->text(RDescripcion), ParseAmount(r->text(RCantidad))});
    }
    // Printed and stored together: the note is recorded only when the printer
    // took it, and a failed save prints nothing.
    bool exceeded = false;
    SavedReturn saved;
    if (!core::RunShowingDbError(this, u"NO SE PUDO GUARDAR LA DEVOLUCION"_s, [&] {
            try {
                print::PrintAndStore(
                    mainDb(),
                    [&] {
                        // Must run before the print step: the receipt carries the number and date
                        // that only the save provides.
                        saved = SaveContainerReturn(mainDb(), note.cliente, note.lines);
                        note.numero = saved.numero;
                        note.fecha = saved.fecha;
                    },
                    [&] {
                        PrintContainerReturnNote(note, cPrinter->currentText());
                        return true;
                    });
            } catch (const ReturnExceedsPending &) {
                // Caught inside the callback so that RunShowingDbError does not treat it as a
                // database error; the flag brings the case out to its own message below.
                exceeded = true;
            }
        }))
        return;
    if (exceeded) {
        ui::Inform(this, u"NO PUEDE DEVOLVER MAS DE LO PENDIENTE POR LINEA"_s, u"ERROR"_s);
        return;
    }
    tNumero->setText(QString::number(saved.numero));
    tFecha->setText(fmt::ShortDateText(saved.fecha.date()) + u' ' + fmt::LongTimeText(saved.fecha.time()));
    // The note is recorded: printing again needs a new line or a new lookup.
    btImprimir->setEnabled(false);
    if (ui::MsgBox(this, u"DESEA INGRESAR ONTRA DEVOLUCION"_s, ui::Buttons::YesNo, ui::Icon::Question, u"INGRESAR"_s)
        != ui::Answer::Yes)
        return;
    clear();
    checks_->moveFocus(tCliente);
}

}  // namespace tv::containers
