/*
 * Builds the payment entry window and links it to a PaymentEntry, which holds the steps of the
 * work. User actions (leaving a box, changing tab, pressing a button) go to the entry, and the
 * entry reads and writes the boxes through the PaymentView methods, which find each widget in one
 * map. A twin window reuses the whole construction through the Variant constructor and supplies
 * its own entry. The entry must be set before the window is shown, since showing it and the event
 * filter both use it.
 */
#include "receivables/documents/abo01_window.h"

#include "core/format.h"
#include "core/helpers.h"
#include "platform/ui/widgets.h"
#include "receivables/documents/accounting.h"
#include "receivables/documents/entrylayout.h"
#include "search/frmbusquedas.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tv::receivables {

using ui::named;

// The delegated constructor builds all the widgets first, so the entry is handed a finished
// window. The handlers connected there look up `entry_` only when they run, which is why it can be
// set afterwards.
frmCXC_Abo01::frmCXC_Abo01() : frmCXC_Abo01(Variant{"frmCXC_Abo01", 31, true})
{
    setEntry(std::make_unique<PaymentEntry>(*this));
}

// Leaves `entry_` null: whoever delegates or derives has to call setEntry before the window is
// used.
frmCXC_Abo01::frmCXC_Abo01(const Variant &variant)
    : ui::Form(QString::fromLatin1(variant.name)), clientSearch_(variant.clientSearch)
{
    setWindowTitle(QStringLiteral("Ingreso de Abonos a Clientes"));
    lTran = TitleLine(this, "lTran", QStringLiteral("TRANSACCION A OPERAR"));
    tbAbonos = named(new QTabWidget(this), "tbAbonos");

    auto *header = new QWidget;
    tNumero = TypedBox(header, "tNumero", 10);
    tFecha = named(new DateBox(header), "tFecha");
    tCliente = TypedBox(header, "tCliente", 5);
    tNomclie = ShownBox(header, "tNomclie");
    tConcepto = named(new QComboBox(header), "tConcepto");
    tValor = TypedBox(header, "tValor", 15);
    tVence = named(new DateBox(header), "tVence");
    tNotas = TypedBox(header, "tNotas", 100);
    tOperacion = ShownBox(header, "tOperacion");
    tUsuario = ShownBox(header, "tUsuario");
    TasaC = TypedBox(header, "TasaC", 15);
    for (QLineEdit *e : {tNumero, tValor, TasaC}) e->setAlignment(Qt::AlignRight);
    headerGrid_ = FieldGrid(header, {{"NUMERO:", tNumero},
                                     {"FECHA:", tFecha},
                                     {"CLIENTE:", tCliente},
                                     {"NOMBRE CLIENTE:", tNomclie},
                                     {"CONCEPTO:", tConcepto},
                                     {"VALOR:", tValor},
                                     {"VENCIMIENTO:", tVence},
                                     {"NOTAS:", tNotas},
                                     {"FECHA OPERACION:", tOperacion},
                                     {"USUARIO:", tUsuario},
                                     {"TASA CONTA:", TasaC}});
    header->setLayout(headerGrid_);
    // The label was made by FieldGrid, so it is fetched by position: TASA CONTA is the eleventh
    // pair, hence row 10. A field inserted above it would shift that row and make this pick
    // another label.
    Label14 = named(qobject_cast<QLabel *>(headerGrid_->itemAtPosition(10, 0)->widget()), "Label14");
    tbAbonos->addTab(header, QStringLiteral("Generales"));

    auto *applications = new QWidget;
    tTransaccion = named(new QComboBox(applications), "tTransaccion");
    tNumeroAbono = TypedBox(applications, "tNumeroAbono", 10);
    tSaldo = ShownBox(applications, "tSaldo");
    tAbono = TypedBox(applications, "tAbono", 15);
    cAdd = named(new QPushButton(QStringLiteral("+"), applications), "cAdd");
    lSaldo = named(new QLabel(QStringLiteral("0.00"), applications), "lSaldo");
    for (QLineEdit *e : {tNumeroAbono, tSaldo, tAbono}) e->setAlignment(Qt::AlignRight);
    QGridLayout *g = applicationsGrid_ = FieldGrid(applications, {{"TRANSACCION:", tTransaccion},
                                                                  {"NUMERO:", tNumeroAbono},
                                                                  {"SALDO:", tSaldo},
                                                                  {"VALOR A APLICAR:", tAbono},
                                                                  {"POR APLICAR:", lSaldo}});
    applications->setLayout(g);
    // Row 3 is the row of VALOR A APLICAR, counting from 0, so the button stands beside the amount
    // it applies.
    g->addWidget(cAdd, 3, 2);
    dgData = named(new QTableWidget(0, 5, applications), "dgData");
    dgData->setHorizontalHeaderLabels({QStringLiteral("Tran."), QStringLiteral("Descripcion"), QStringLiteral("No."),
                                       QStringLiteral("Fecha"), QStringLiteral("Abono")});
    dgData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgData->verticalHeader()->hide();
    // Widths in twips / 15.
    for (const auto &[column, width] : {std::pair{0, 40}, {1, 200}, {2, 67}, {3, 100}, {4, 80}})
        dgData->setColumnWidth(column, width);
    // The five fields take rows 0 to 4; the heading and the grid follow on rows 5 and 6. A sixth
    // field would need both moved down.
    g->addWidget(new QLabel(QStringLiteral("DOCUMENTOS AFECTADOS"), applications), 5, 0, 1, 3);
    g->addWidget(dgData, 6, 0, 1, 3);
    tbAbonos->addTab(applications, QStringLiteral("Abonos"));

    btActualizar = named(new QPushButton(QStringLiteral("Grabar"), this), "btActualizar");
    btImprimir = named(new QPushButton(QStringLiteral("Imprimir"), this), "btImprimir");
    btRegresar = named(new QPushButton(QStringLiteral("Salida"), this), "btRegresar");
    QHBoxLayout *buttons = EntryButtons({btActualizar, btImprimir, btRegresar});
    // Tab reaches the button, but a mouse click does not move the focus to it, so clicking does
    // not take the user out of the box being filled.
    cAdd->setFocusPolicy(Qt::TabFocus);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(lTran);
    lay->addWidget(tbAbonos, 1);
    lay->addLayout(buttons);
    resize(620, 560);

    // The PaymentView methods reach widgets only through this map. A box without an entry here
    // yields a null widget, which date, setDate and setEntries would dereference.
    boxes_ = {{PaymentBox::Tran, lTran},
              {PaymentBox::Numero, tNumero},
              {PaymentBox::Fecha, tFecha},
              {PaymentBox::Cliente, tCliente},
              {PaymentBox::Nomclie, tNomclie},
              {PaymentBox::Concepto, tConcepto},
              {PaymentBox::Valor, tValor},
              {PaymentBox::Vence, tVence},
              {PaymentBox::Notas, tNotas},
              {PaymentBox::Operacion, tOperacion},
              {PaymentBox::Usuario, tUsuario},
              {PaymentBox::TasaC, TasaC},
              {PaymentBox::Transaccion, tTransaccion},
              {PaymentBox::NumeroAbono, tNumeroAbono},
              {PaymentBox::Saldo, tSaldo},
              {PaymentBox::Abono, tAbono},
              {PaymentBox::PorAplicar, lSaldo}};

    ui::InstallKeyFilter(tNumero, [](int &key) { core::FilterNumericKey(key); });
    ui::InstallKeyFilter(tNumeroAbono, [](int &key) { core::FilterNumericKey(key); });
    core::InstallAmountKeys(tValor);
    core::InstallAmountKeys(tAbono);
    ui::SelectAllOnFocus(tNumeroAbono);
    ui::SelectAllOnFocus(tAbono);
    ui::OnKey(tCliente, Qt::Key_F1, [this] { SearchClient(); });
    // Depends on the variant: with the flag off, Enter in the client box gets no search handler
    // and only F1 and the double-click open it.
    if (variant.enterSearchesClient) ui::OnKey(tCliente, Qt::Key_Return, [this] { SearchClient(); });
    // Needed for the double-click, which eventFilter turns into a client search.
    tCliente->installEventFilter(this);
    tTransaccion->installEventFilter(this);
    // An operated payment's header is locked: its boxes pass the focus on.
    for (QWidget *w : std::initializer_list<QWidget *>{tCliente, tConcepto, tFecha, tNomclie, tNotas, tOperacion,
                                                       tUsuario, tValor, tVence}) {
        // `tCliente` already has this filter; Qt keeps a single registration per filter object, so
        // its events still arrive once. `tNumero` and `TasaC` are left out of the set and can take
        // the focus on an operated payment.
        w->installEventFilter(this);
        locked_.insert(w);
    }

    // A check returns true to let the focus go. They call the entry at the moment of leaving, so
    // its current state decides.
    checks_ = new LeaveChecks(this);
    checks_->add(tFecha, [this] { return entry_->CheckDate(); });
    checks_->add(tCliente, [this] { return entry_->CheckClient(); });
    checks_->add(tValor, [this] { return entry_->CheckAmount(); });
    checks_->add(tVence, [this] { return entry_->CheckDueDate(); });
    checks_->add(tNumero, [this] { return entry_->NumberLeft(); });
    // A number left empty applies nothing: leaving it passes, with Tab as
    // with Enter below.
    checks_->add(tNumeroAbono, [this] { return tNumeroAbono->text().trimmed().isEmpty() || entry_->DocumentLeft(); });
    // Enter walks the applications: a typed number is checked on the way to
    // the amount, and "+" applies it and comes back to the number for the next
    // document. With the number left empty the applications are done: Enter
    // goes on past the amount and "+" to the grid and the buttons.
    ui::OnKey(tNumeroAbono, Qt::Key_Return, [this] {
        if (tNumeroAbono->text().trimmed().isEmpty()) checks_->moveFocus(tAbono);
        else ui::FocusNextField(tNumeroAbono);
    });
    ui::OnKey(cAdd, Qt::Key_Return, [this] {
        if (tNumeroAbono->text().trimmed().isEmpty()) ui::FocusNextField(cAdd);
        else cAdd->click();
    });

    // Fires on changes made by code as well as by the user, so filling or setting this list also
    // runs TypeChosen.
    connect(tTransaccion, &QComboBox::currentIndexChanged, this, [this] { entry_->TypeChosen(); });
    connect(tbAbonos, &QTabWidget::currentChanged, this, &frmCXC_Abo01::tabChanged);
    connect(cAdd, &QPushButton::clicked, this, [this] { entry_->Apply(); });
    connect(btActualizar, &QPushButton::clicked, this, [this] { entry_->Save(); });
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);
}

// The type is asked for at each showing, so the entry starts over with the one chosen now. The
// focus is set last, after the entry has prepared the boxes.
void frmCXC_Abo01::onShow()
{
    entry_->Open(ChosenReceivableType());
    tNumero->setFocus();
}

// Returning true swallows the event; whatever is not swallowed goes on to the form's own filter.
bool frmCXC_Abo01::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tCliente && event->type() == QEvent::MouseButtonDblClick) {
        SearchClient();
        return true;
    }
    // A key press counts as a choice even when the index stays the same, where currentIndexChanged
    // would be silent. The event is not swallowed, so the list still handles the key.
    if (watched == tTransaccion && event->type() == QEvent::KeyPress) entry_->TypeChosen();
    // Sends the focus on to the document number, so a locked header box cannot be edited from the
    // keyboard or by clicking into it. The test asks the entry each time, because the same boxes
    // are open again for a payment not yet operated.
    if (event->type() == QEvent::FocusIn && entry_->operated() && locked_.contains(watched)) {
        checks_->moveFocus(tNumeroAbono);
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

void frmCXC_Abo01::SearchClient() { SearchIntoBox(this, clientSearch_, tCliente); }

QString frmCXC_Abo01::NextAccountingVoucherNumber() { return NextVoucherShowingErrors(this, tFecha->date()); }

void frmCXC_Abo01::PostPaymentToAccounting()
{
    // The values are taken from the boxes rather than read back from the database, so the boxes
    // must still show the payment as it was saved.
    PostShowingErrors(this, {entry_->typeCode(), tNumero->text(), tFecha->date(), core::ParseAmount(tValor->text()),
                             core::ParseAmount(TasaC->text()), lTran->text(), tNotas->text(), true});
}

// `tab_` is updated before TabLeft runs, because the entry can call showTab, which sets `tab_`
// itself; assigning afterwards would overwrite that. Going from tab 1 to tab 0 gives `left` 1,
// `tab_` 0 and then TabLeft(1).
void frmCXC_Abo01::tabChanged(int index)
{
    const int left = tab_;
    tab_ = index;
    if (left != index) entry_->TabLeft(left);
}

QString frmCXC_Abo01::text(PaymentBox box) const { return search::ControlText(boxes_.value(box)); }

void frmCXC_Abo01::setText(PaymentBox box, const QString &text)
{
    QWidget *w = boxes_.value(box);
    // These lists are not editable, so a text that matches no entry leaves the selection as it
    // was.
    if (auto *combo = qobject_cast<QComboBox *>(w)) combo->setCurrentText(text);
    else search::SetControlText(w, text);
}

// The cast is unchecked: only Fecha and Vence are date boxes in the map, so no other box may be
// passed here or to setDate.
QDate frmCXC_Abo01::date(PaymentBox box) const { return static_cast<const DateBox *>(boxes_.value(box))->date(); }

void frmCXC_Abo01::setDate(PaymentBox box, const QDate &date)
{
    static_cast<DateBox *>(boxes_.value(box))->setDate(date);
}

// Also an unchecked cast, valid for Concepto and Transaccion only. Emptying a filled list and
// adding the first entry each change the index, so refilling Transaccion runs TypeChosen along the
// way.
void frmCXC_Abo01::setEntries(PaymentBox box, const QStringList &entries)
{
    auto *combo = static_cast<QComboBox *>(boxes_.value(box));
    combo->clear();
    combo->addItems(entries);
    // An empty list stays at index -1, with nothing chosen.
    if (combo->count() > 0) combo->setCurrentIndex(0);
}

void frmCXC_Abo01::setRateEnabled(bool enabled) { TasaC->setEnabled(enabled); }

void frmCXC_Abo01::showTab(int tab)
{
    // A move made by the entry is not the user leaving a tab, so the signal is held back and
    // TabLeft does not run. tabChanged is then skipped too, which is why `tab_` has to be brought
    // up to date here.
    const QSignalBlocker quiet(tbAbonos);
    tbAbonos->setCurrentIndex(tab);
    // Read back instead of copying `tab`, since the widget ignores an index it does not have.
    tab_ = tbAbonos->currentIndex();
}

void frmCXC_Abo01::setApplicationsTabVisible(bool visible) { tbAbonos->setTabVisible(1, visible); }

void frmCXC_Abo01::focus(PaymentBox box) { checks_->moveFocus(boxes_.value(box)); }

void frmCXC_Abo01::showApplications(const QList<AppliedRow> &rows)
{
    // Rebuilt from scratch: dropping the rows deletes their items, so `rows` must hold the
    // complete list and not just the additions.
    dgData->setRowCount(0);
    for (const AppliedRow &r : rows) {
        const int at = dgData->rowCount();
        dgData->insertRow(at);
        const QString cells[] = {r.transaccion, r.descripcion, QString::number(r.numero),
                                 core::FormatDate(r.fecha, QStringLiteral("dd-MMM-yyyy")),
                                 core::FormatAmount(r.valor, QStringLiteral("##,##0.00"))};
        // The bound matches both the cells above and the five columns; a new column needs all of
        // them changed. The table owns each item once it is set.
        for (int c = 0; c < 5; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (c == 4) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dgData->setItem(at, c, item);
        }
    }
}

void frmCXC_Abo01::closeWindow() { close(); }

}  // namespace tv::receivables
