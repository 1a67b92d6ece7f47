/*
 * Shows one deposit slip, with the amounts written on the bank's slip against the sums of the
 * documents attached to it, and lets the user attach, remove and print. The slip is known by the
 * number in tNumero, which the opener sets before showing the window; Reload reads head and lines
 * from it. Attach and RemoveLine take the new sums from the procedure's answer and then read just
 * the lines again. The second window ticks several payments of one type and attaches them in one
 * transaction, taking slip and currency from the detail window, which reloads when it closes.
 */
#include "receivables/deposits/depositosdet_window.h"

#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "receivables/deposits/drcxc_depositos.h"
#include "receivables/deposits/grid.h"
#include "receivables/deposits/procedures.h"
#include "receivables/deposits/slips.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::deposits {

using core::ctx;
using ui::named;

namespace {
// Text colour of a system amount that does not agree with the bank's.
const QColor kDiffers(192, 0, 0);

void inform(QWidget *parent, const QString &text)
{
    ui::MsgBox(parent, text, ui::Buttons::Ok, ui::Icon::Information, u"ERROR"_s);
}

// An amount gets a minimum width and right alignment, so figures of different length line up in
// their column.
QLabel *value(QWidget *parent, const char *name, bool amount = false)
{
    auto *l = named(new QLabel(parent), name);
    if (amount) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(100);
    }
    return l;
}

// The receivable type of an entry "RC    - RECIBO": its whole code.
QString typeOfEntry(const QString &entry) { return entry.left(5).trimmed(); }
}  // namespace

// ---- frmCXC_DepositosDet

frmCXC_DepositosDet::frmCXC_DepositosDet() : ui::Form(u"frmCXC_DepositosDet"_s)
{
    setWindowTitle(u"Depositos Bancarios"_s);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    tNumero = value(this, "tNumero");
    tBoleta = value(this, "tBoleta");
    tBanco = value(this, "tBanco");
    tNomBan = value(this, "tNomBan");
    tCuenta = value(this, "tCuenta");
    tMoneda = value(this, "tMoneda");
    tFecha = value(this, "tFecha");
    tCheBco = value(this, "tCheBco", true);
    tEfeBco = value(this, "tEfeBco", true);
    tTotalBco = value(this, "tTotalBco", true);
    tCheTran = value(this, "tCheTran", true);
    tEfeTran = value(this, "tEfeTran", true);
    tTotalTran = value(this, "tTotalTran", true);

    auto *head = new QGridLayout;
    const std::pair<const char *, QLabel *> fields[] = {{"Numero (Interno):", tNumero},
                                                        {"Boleta:", tBoleta},
                                                        {"Banco:", tBanco},
                                                        {"Cuenta:", tCuenta},
                                                        {"Moneda:", tMoneda},
                                                        {"Fecha:", tFecha}};
    // The count is fixed at six and must follow the size of fields. The index is also the grid
    // row: "Banco:" is entry 2, which is why the bank's name goes on row 2 below.
    for (int i = 0; i < 6; ++i) {
        head->addWidget(new QLabel(QString::fromLatin1(fields[i].first), this), i, 0);
        head->addWidget(fields[i].second, i, 1);
    }
    head->addWidget(tNomBan, 2, 2);

    auto *amounts = new QGridLayout;
    amounts->addWidget(new QLabel(u"INFORMACION EN BOLETA"_s, this), 0, 0, 1, 3, Qt::AlignCenter);
    amounts->addWidget(new QLabel(u"INFORMACION SEGUN SISTEMA"_s, this), 3, 0, 1, 3, Qt::AlignCenter);
    const char *captions[] = {"CHEQUES", "EFECTIVO", "TOTAL"};
    QLabel *bank[] = {tCheBco, tEfeBco, tTotalBco};
    QLabel *system[] = {tCheTran, tEfeTran, tTotalTran};
    // Each kind of amount keeps one column, the bank's figure on row 2 and the system's on row 5,
    // so the two to be compared stand one above the other. The three arrays must keep the same
    // order.
    for (int c = 0; c < 3; ++c) {
        amounts->addWidget(new QLabel(QString::fromLatin1(captions[c]), this), 1, c, Qt::AlignRight);
        amounts->addWidget(bank[c], 2, c);
        amounts->addWidget(new QLabel(QString::fromLatin1(captions[c]), this), 4, c, Qt::AlignRight);
        amounts->addWidget(system[c], 5, c);
    }
    auto *top = new QHBoxLayout;
    top->addLayout(head);
    top->addStretch();
    top->addLayout(amounts);

    tRec = named(new QComboBox(this), "tRec");
    tRec->setFont(QFont(u"Courier New"_s, 9));
    cNumero = named(new QLineEdit(this), "cNumero");
    cNumero->setAlignment(Qt::AlignRight);
    ui::LimitTyping(cNumero, 15);
    cAdd = named(new QPushButton(u"+"_s, this), "cAdd");
    cAdd->setMaximumWidth(30);
    auto *entry = new QGridLayout;
    entry->addWidget(new QLabel(u"SERIE:"_s, this), 0, 0);
    entry->addWidget(tRec, 0, 1, 1, 2);
    entry->addWidget(new QLabel(u"NUMERO:"_s, this), 1, 0);
    entry->addWidget(cNumero, 1, 1);
    entry->addWidget(cAdd, 1, 2);
    entry->setColumnStretch(3, 1);

    dgData = named(NewGrid(this), "dgData");
    btImprimir = named(new QPushButton(u"Imprimir"_s, this), "btImprimir");
    btRegresar = named(new QPushButton(u"Salida"_s, this), "btRegresar");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btImprimir);
    buttons->addWidget(btRegresar);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(entry);
    lay->addWidget(dgData, 1);
    lay->addLayout(buttons);
    resize(720, 470);

    connect(cAdd, &QPushButton::clicked, this, [this] { Attach(); });
    ui::OnKey(dgData, Qt::Key_Delete, [this] { RemoveLine(); });
    // QLineEdit has no double-click signal, so the event is caught in eventFilter.
    cNumero->installEventFilter(this);
    connect(btImprimir, &QPushButton::clicked, this, [this] { Print(); });
    ui::CloseOnClick(btRegresar, this);
    // Another workstation may have changed the slip, so each activation reads it again.
    connect(this, &ui::Form::activated, this, [this] { Reload(); });
}

void frmCXC_DepositosDet::onShow()
{
    // The payment types are read at the first showing and kept, with the user's choice among them;
    // the slip itself is read at every showing.
    if (!loaded_) {
        loaded_ = true;
        core::RunShowingDbError(this, u"NO SE PUDO CARGAR LAS TRANSACCIONES"_s, [&] {
            tRec->clear();
            tRec->addItems(PaymentTypeEntries(core::mainDb()));
        });
        if (tRec->count()) tRec->setCurrentIndex(0);
    }
    Reload();
}

bool frmCXC_DepositosDet::onClose()
{
    // The list hid itself when it opened this window, so closing has to bring it back. Its onShow
    // then runs the query again and picks up what changed here.
    if (ui::Form *list = core::RegisteredWindow(u"frmCXC_DepositosCon"_s)) list->show();
    return true;
}

bool frmCXC_DepositosDet::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the event, so the edit box does not also select the word under the
    // mouse.
    if (watched == cNumero && event->type() == QEvent::MouseButtonDblClick) {
        OpenPicker();
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

// The label is the only place this window keeps the slip's number. A text that is no number gives
// 0.
int frmCXC_DepositosDet::slipNumber() const { return tNumero->text().trimmed().toInt(); }

void frmCXC_DepositosDet::Reload()
{
    reports::RowSet head;
    // On failure nothing has been touched yet, so the window keeps the head and lines it showed
    // before.
    if (!core::RunShowingDbError(this, u"NO SE PUDO CARGAR LA BOLETA"_s,
                                 [&] { head = kavGetDepositosG(core::mainDb(), slipNumber()); }))
        return;
    // Both helpers read row 0, the head being a single row. text() trims padding, which matters
    // for the currency: Attach and the picker send the label's text on to the procedures. The bank
    // slip number is shown untrimmed.
    auto text = [&](const char *column) { return head.value(0, QString::fromLatin1(column)).toString().trimmed(); };
    auto amount = [&](const char *column) {
        return core::FormatAmount(Money::fromVariant(head.value(0, QString::fromLatin1(column))).rounded(4));
    };
    tFecha->setText(fmt::FormatValue(head.value(0, u"FECHA"_s), u"dd-MMM-yyyy"_s));
    tCuenta->setText(text("CUENTA"));
    tBanco->setText(text("BANCO"));
    tNomBan->setText(text("NOMBAN"));
    tBoleta->setText(head.value(0, u"BOLETA"_s).toString());
    tMoneda->setText(text("MONEDA"));
    tCheBco->setText(amount("CHEBCO"));
    tEfeBco->setText(amount("EFEBCO"));
    tTotalBco->setText(amount("TOTALBCO"));
    tCheTran->setText(amount("CHETRAN"));
    tEfeTran->setText(amount("EFETRAN"));
    tTotalTran->setText(amount("TOTALTRAN"));
    // Ends the state the list set to true before opening this window.
    ctx().NewRecordFlag = false;
    // Needs the six amount labels already filled, since it compares what they show.
    compareTotals();
    reloadLines();
}

// The total is worked out here and not read: cheques of 1500 and cash of 250 show 1750. The
// colours are left as they were, so callers run compareTotals next.
void frmCXC_DepositosDet::showSums(Money cheques, Money cash)
{
    tCheTran->setText(core::FormatAmount(cheques));
    tEfeTran->setText(core::FormatAmount(cash));
    tTotalTran->setText(core::FormatAmount(cheques + cash));
}

void frmCXC_DepositosDet::compareTotals()
{
    // On the shown texts, so amounts equal to the cent are equal.
    const std::pair<QLabel *, QLabel *> pairs[] = {{tCheBco, tCheTran}, {tEfeBco, tEfeTran}, {tTotalBco, tTotalTran}};
    for (const auto &[bank, system] : pairs) {
        // palette() gives a read-only reference, so a copy is changed and set back. Both cases set
        // a colour: without the normal one, an amount that agrees again after a change would stay
        // red.
        QPalette p = system->palette();
        const bool differs = core::ParseAmount(bank->text()) != core::ParseAmount(system->text());
        p.setColor(QPalette::WindowText, differs ? kDiffers : palette().color(QPalette::ButtonText));
        system->setPalette(p);
    }
}

void frmCXC_DepositosDet::reloadLines()
{
    reports::RowSet lines;
    // Read into a local set first, so an error leaves lines_ and the grid as they were and still
    // matching. RemoveLine depends on that match.
    if (!core::RunShowingDbError(this, u"NO SE PUDO CARGAR LAS LINEAS"_s,
                                 [&] { lines = kavGetDepositosD(core::mainDb(), slipNumber()); }))
        return;
    lines_ = std::move(lines);
    // clang-format off
    static const GridColumn columns[] = {
        {"", 0}, {"Transaccion", 2500}, {"Numero", 800, Qt::AlignRight},
        {"Fecha", 1000, Qt::AlignLeft, "dd-MMM-yyyy"}, {"Cliente", 3500},
        {"Efectivo", 1000, Qt::AlignRight, "##,##0.00"}, {"Cheques", 1000, Qt::AlignRight, "##,##0.00"},
        {"Total", 1000, Qt::AlignRight, "##,##0.00"}};
    // clang-format on
    ShowRows(dgData, lines_, columns);
    // Puts the cursor on the last line, in column 1 because column 0 is declared with no title and
    // width 0. Delete then acts on that line until another is chosen. With no lines the row would
    // be -1, hence the test.
    if (!lines_.isEmpty()) dgData->setCurrentCell(lines_.rowCount() - 1, 1);
}

void frmCXC_DepositosDet::Attach()
{
    const Money typed = core::ParseAmount(cNumero->text());
    // Zero is refused here, without asking the database.
    if (typed.isZero()) {
        inform(this, u"INGRESE UN NUMERO VALIDO"_s);
        return;
    }
    // Starts as "N", the answer for an invalid number. For 12.5 the rounding test below fails, the
    // procedure is not called, and this "N" leads to the same message as a number the procedure
    // rejects.
    DepositDetAnswer a{u"N"_s, {}, {}};
    // A number with decimals names no document.
    if (typed.rounded(0) == typed && !core::RunShowingDbError(this, u"NO SE PUDO AGREGAR EL DOCUMENTO"_s, [&] {
            a = kavSetDepositosDetA(core::mainDb(), typeOfEntry(tRec->currentText()), typed.integerPart(), slipNumber(),
                                    tMoneda->text());
        }))
        return;
    // Neither answer changed the slip, so the window is not reloaded, and the typed number stays
    // for the user to correct.
    if (a.RES == u"N"_s || a.RES == u"O"_s) {
        inform(this, a.RES == u"N"_s ? u"NUMERO DE DOCUMENTO INVALIDO"_s
                                     : u"ESTE DOCUMENTO YA FUE OPERADO EN OTRO DEPOSITO"_s);
        return;
    }
    if (a.RES == u"I"_s) {
        // Printed (or deleted) at another workstation since this window loaded it.
        inform(this, u"NO SE PUEDE MODIFICAR UNA BOLETA YA AUTORIZADA"_s);
        Reload();
        return;
    }
    // The answer carries the slip's new sums, which saves reading the head again. Sums go first,
    // then the colours that depend on them, then the lines.
    showSums(a.TCHE, a.TEFE);
    compareTotals();
    reloadLines();
    // Leaves the box empty and focused, ready for the next number.
    cNumero->clear();
    cNumero->setFocus();
}

void frmCXC_DepositosDet::RemoveLine()
{
    const int row = dgData->currentRow();
    // Delete on an empty grid does nothing and gives no message.
    if (lines_.isEmpty() || row < 0 || row >= lines_.rowCount()) return;
    // The line is removed by its own identifier, not by type and number, so it must come from the
    // same row of lines_ that the grid shows.
    const qlonglong id = lines_.value(row, u"IDTABLA"_s).toLongLong();
    DepositDetAnswer a;
    if (!core::RunShowingDbError(this, u"NO SE PUDO QUITAR EL DOCUMENTO"_s,
                                 [&] { a = kavSetDepositosDetD(core::mainDb(), id); }))
        return;
    // Any answer but "S" means the window no longer matches the database, so all of it is read
    // again. Only "I", a slip no longer open to changes, is explained to the user.
    if (a.RES != u"S"_s) {
        if (a.RES == u"I"_s) inform(this, u"NO SE PUEDE MODIFICAR UNA BOLETA YA AUTORIZADA"_s);
        Reload();
        return;
    }
    showSums(a.TCHE, a.TEFE);
    compareTotals();
    reloadLines();
}

void frmCXC_DepositosDet::OpenPicker()
{
    auto *picker = core::Window<frmCXC_DepositosSel>(u"frmCXC_DepositosSel"_s);
    // Must be set before the dialog opens: the picker filters as soon as it is shown and takes the
    // payment type from this label.
    picker->lTran->setText(tRec->currentText());
    // Back from the picker, the slip is read again with what it attached.
    connect(
        picker, &ui::Form::closed, this, [this] { Reload(); }, Qt::SingleShotConnection);
    // The connection above ends after its first signal, so opening the picker again and again does
    // not pile up reloads.
    ui::OpenDialog(this, picker);
}

void frmCXC_DepositosDet::Print()
{
    report_ = nullptr;
    // A slip without documents is not printed, and report_ stays null.
    if (lines_.isEmpty()) return;
    const bool definitive =
        ui::MsgBox(this, u"ES IMPRESION DEFINITIVA"_s, ui::Buttons::YesNo, ui::Icon::Question, u"DEFINITIVA?"_s)
        == ui::Answer::Yes;
    drCXC_Depositos *r = nullptr;
    if (!core::RunShowingDbError(this, u"NO SE PUDO IMPRIMIR LA BOLETA"_s,
                                 [&] { r = PrintDepositSlip(this, slipNumber(), definitive); }))
        return;
    report_ = r;
    // A definitive print ends the work on the slip, so the window closes and the list returns.
    // After a trial print, or when no report was made, it stays open.
    if (r && definitive) close();
}

// ---- frmCXC_DepositosSel

frmCXC_DepositosSel::frmCXC_DepositosSel() : ui::Form(u"frmCXC_DepositosSel"_s)
{
    setWindowTitle(u"Seleccione documentos a integrar"_s);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lTran = named(new QLabel(this), "lTran");
    lTran->setFont(QFont(u"Arial"_s, 11, QFont::Bold));
    lvData = named(new QTreeWidget(this), "lvData");
    lvData->setRootIsDecorated(false);
    lvData->setHeaderLabels({u"NUMERO"_s, u"FECHA"_s, u"CODIGO"_s, u"CLIENTE"_s, u"VALOR"_s});
    // Widths are given in twips, 15 to a pixel at 96 dpi: 4500 gives 300 pixels, and 1000 gives 66
    // by integer division.
    for (const auto &[c, twips] : {std::pair{0, 1000}, {1, 1300}, {2, 1000}, {3, 4500}, {4, 1200}})
        lvData->setColumnWidth(c, twips / 15);
    lvData->headerItem()->setTextAlignment(4, Qt::AlignRight);
    btActualizar = named(new QPushButton(u"Grabar"_s, this), "btActualizar");
    btRegresar = named(new QPushButton(u"Salida"_s, this), "btRegresar");
    cMarcar = named(new QPushButton(u"Marcar Todos"_s, this), "cMarcar");
    cDesmarcar = named(new QPushButton(u"Desmarcar Todos"_s, this), "cDesmarcar");
    fInicial = named(new ui::DatePicker(this), "fInicial");
    fFinal = named(new ui::DatePicker(this), "fFinal");
    cFiltro = named(new QPushButton(u"Aplicar Filtro"_s, this), "cFiltro");
    lTotal = named(new QLabel(u"0.00"_s, this), "lTotal");
    lTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lTotal->setMinimumWidth(110);

    auto *bottom = new QGridLayout;
    bottom->addWidget(btActualizar, 0, 0, 2, 1);
    bottom->addWidget(btRegresar, 0, 1, 2, 1);
    bottom->addWidget(cMarcar, 0, 2);
    bottom->addWidget(cDesmarcar, 1, 2);
    bottom->addWidget(new QLabel(u"Inicial:"_s, this), 0, 3);
    bottom->addWidget(fInicial, 0, 4);
    bottom->addWidget(new QLabel(u"Final:"_s, this), 1, 3);
    bottom->addWidget(fFinal, 1, 4);
    bottom->addWidget(cFiltro, 0, 5, 2, 1);
    bottom->addWidget(lTotal, 0, 6, 2, 1);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(lTran);
    lay->addWidget(lvData, 1);
    lay->addLayout(bottom);
    resize(680, 420);

    // Qt sends itemChanged for any change to an item, also one made by code, and not just for a
    // click on its box. Code that changes items in bulk therefore raises filling_ first.
    connect(lvData, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) { ticked(item); });
    connect(cFiltro, &QPushButton::clicked, this, [this] { Filter(); });
    connect(cMarcar, &QPushButton::clicked, this, [this] { MarkAll(); });
    connect(cDesmarcar, &QPushButton::clicked, this, [this] { UnmarkAll(); });
    connect(btActualizar, &QPushButton::clicked, this, [this] { Save(); });
    ui::CloseOnClick(btRegresar, this);
    // Filter builds the list anew with nothing ticked, so ticks do not outlast an activation.
    connect(this, &ui::Form::activated, this, [this] { Filter(); });
}

void frmCXC_DepositosSel::onShow()
{
    // The dates are set before Filter, which reads them. Every showing starts from today's
    // payments, whatever range was used last.
    fInicial->setDate(Clock::today());
    fFinal->setDate(Clock::today());
    Filter();
}

void frmCXC_DepositosSel::Filter()
{
    // The detail window supplies the currency, so the list is asked for payments in that of the
    // slip.
    auto *det = core::Window<frmCXC_DepositosDet>(u"frmCXC_DepositosDet"_s);
    reports::RowSet rows;
    const bool ok = core::RunShowingDbError(this, u"NO SE PUDO CONSULTAR LOS DOCUMENTOS"_s, [&] {
        rows = kavGetPagos(core::mainDb(), typeOfEntry(lTran->text()), det->tMoneda->text(), fInicial->date(),
                           fFinal->date());
    });
    // Held up while the list is rebuilt, so that ticked leaves the total alone. After a failed
    // query the list is still emptied and the total set to 0.00, so no payments of an earlier
    // filter remain to be saved.
    filling_ = true;
    lvData->clear();
    lTotal->setText(u"0.00"_s);
    if (ok)
        for (int r = 0; r < rows.rowCount(); ++r) {
            // The texts are also the data: Save turns column 0 back into the document number, and
            // the totals are summed from column 4 as displayed. Moving a column means changing
            // those readers too.
            auto *item = new QTreeWidgetItem(QStringList{rows.value(r, u"NUMERO"_s).toString(),
                                                         fmt::FormatValue(rows.value(r, u"FECHA"_s), u"dd-MMM-yyyy"_s),
                                                         rows.value(r, u"CLIENTE"_s).toString().trimmed(),
                                                         rows.value(r, u"NOMBRE"_s).toString(),
                                                         fmt::FormatValue(rows.value(r, u"VALOR"_s), u"##,##0.00"_s)});
            item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
            // An item shows a check box only once it has a check state, so this is needed even for
            // an unticked row.
            item->setCheckState(0, Qt::Unchecked);
            lvData->addTopLevelItem(item);
        }
    filling_ = false;
}

// Keeps the total by difference, with the label as the running sum: at 150.00, ticking a row of
// 50.00 gives 200.00 and unticking it gives 150.00 again. That works only if each call stands for
// one real change of the box.
void frmCXC_DepositosSel::ticked(QTreeWidgetItem *item)
{
    if (filling_) return;
    const Money row = core::ParseAmount(item->text(4));
    Money total = core::ParseAmount(lTotal->text());
    total += item->checkState(0) == Qt::Checked ? row : -row;
    lTotal->setText(core::FormatAmount(total));
}

void frmCXC_DepositosSel::MarkAll()
{
    // The total is the sum of every row, whatever was ticked before.
    Money total;
    // Without the flag each setCheckState would also add its row through ticked, on top of the sum
    // made here.
    filling_ = true;
    for (int i = 0; i < lvData->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvData->topLevelItem(i);
        item->setCheckState(0, Qt::Checked);
        total += core::ParseAmount(item->text(4));
    }
    filling_ = false;
    lTotal->setText(core::FormatAmount(total));
}

void frmCXC_DepositosSel::UnmarkAll()
{
    // With ticked silenced, the total is not reduced row by row; it is set to zero directly once
    // all boxes are off.
    filling_ = true;
    for (int i = 0; i < lvData->topLevelItemCount(); ++i) lvData->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    filling_ = false;
    lTotal->setText(u"0.00"_s);
}

void frmCXC_DepositosSel::Save()
{
    auto *det = core::Window<frmCXC_DepositosDet>(u"frmCXC_DepositosDet"_s);
    // "RC    - RECIBO" gives "RC", the same code Filter searched with, so the numbers in the list
    // belong to this type.
    const QString type = typeOfEntry(lTran->text());
    const int slip = det->tNumero->text().trimmed().toInt();
    const QString currency = det->tMoneda->text();
    // All the ticked payments go on the slip, or none: the first one the slip
    // cannot take (put on another slip meanwhile, no longer a payment that
    // may go on it, or the slip no longer pending) undoes the others.
    QString refusal;
    const bool done = core::RunShowingDbError(this, u"NO SE PUDO AGREGAR LOS DOCUMENTOS"_s, [&] {
        // Covers the whole loop; leaving the block without commit() undoes the payments attached
        // so far.
        db::Transaction t(core::mainDb());
        for (int i = 0; i < lvData->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = lvData->topLevelItem(i);
            if (item->checkState(0) != Qt::Checked) continue;
            const QString number = item->text(0).trimmed();
            const DepositDetAnswer a = kavSetDepositosDetA(core::mainDb(), type, number.toLongLong(), slip, currency);
            if (a.RES == u"S"_s) continue;
            // Names the payment in the message, for example "RC-1250".
            const QString payment = type.trimmed() + u'-' + number;
            if (a.RES == u"O"_s) refusal = u"EL DOCUMENTO "_s + payment + u" YA FUE OPERADO EN OTRO DEPOSITO"_s;
            else if (a.RES == u"I"_s) refusal = u"NO SE PUEDE MODIFICAR UNA BOLETA YA AUTORIZADA"_s;
            else refusal = u"EL DOCUMENTO "_s + payment + u" NO SE PUEDE AGREGAR A ESTA BOLETA"_s;
            return;  // rolled back
        }
        // Reached when every ticked payment was accepted, and also when none was ticked: the slip
        // is then unchanged and the window closes all the same.
        t.commit();
    });
    // A database error has already had its message; the window stays open with the ticks in place.
    if (!done) return;
    // A refusal is not an error, so done is true here. The message waits until the transaction has
    // ended, so none is held open while the user reads it.
    if (!refusal.isEmpty()) {
        ui::MsgBox(this, refusal + u", NO SE AGREGO NINGUN DOCUMENTO"_s, ui::Buttons::Ok, ui::Icon::Critical,
                   u"ERROR"_s);
        // The refusal shows that the list or the slip has changed meanwhile, so the payments are
        // read again, unticked.
        Filter();
        return;
    }
    // Closing sends the signal on which the detail window reads the slip again with its new lines
    // and sums.
    close();
}

}  // namespace tv::deposits
