/*
 * Manages transaction types, whose data lies in three places: the type's row in TRANSACCIONES, a
 * counter row in a table chosen per agency, and the printer names in the workstation's ini file.
 * The window reads all three into two tabs and writes them back together, the two rows in one
 * transaction and the ini file after it. Loading also publishes the printer names in the shared
 * work context. Deleting is limited to one user code and removes the two rows, not the ini
 * entries.
 */
#include "catalogs/partners/transacciones.h"

#include "core/format.h"
#include "core/helpers.h"
#include "core/security.h"
#include "core/workcontext.h"
#include "platform/db/rows.h"
#include "platform/settings/inifile.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tv::partners {

namespace {
const QString kTable = QStringLiteral("TRANSACCIONES");
// Key names in the printer ini file, where the transaction code is the section. Reading and
// writing share them.
const QString kFacturas = QStringLiteral("FACTURAS");
const QString kPedidos = QStringLiteral("PEDIDOS");
// PEDIDO, the order counter, belongs to the type itself and is thus common to all agencies, unlike
// CORRELATIVO below.
const std::initializer_list<db::RowColumn<TransType>> kTypeColumns = {
    {"NOMBRE", &TransType::nombre}, {"INICIALES", &TransType::iniciales}, {"TIPO", &TransType::tipo},
    {"PRECIO", &TransType::precio}, {"PEDIDO", &TransType::pedido},
};
// Columns of the agency's counter table. The table's name is known only at run time, so it is
// passed along with each call.
const std::initializer_list<db::RowColumn<TransCounter>> kCounterColumns = {
    {"CORRELATIVO", &TransCounter::correlativo},
    {"LINEAS", &TransCounter::lineas},
    {"YINICIAL", &TransCounter::yinicial},
    {"XINICIAL", &TransCounter::xinicial},
};

// Plain decimal text of a print origin ("2.5", "0").
QString plainNumber(Money m)
{
    // The fixed four decimals make the trimming work: "2.5000" becomes "2.5", and "10.0000"
    // becomes "10." and then "10". Without a decimal point the loop would eat the zero of "10".
    QString s = m.toString(4);
    while (s.endsWith(u'0')) s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
    return s;
}

// Leaves both option buttons of a pair unchosen.
void unchoose(QRadioButton *a, QRadioButton *b)
{
    for (QRadioButton *r : {a, b}) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted for the change and restored afterwards.
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
}
}  // namespace

std::optional<TransType> FindTransType(const db::Database &db, const QString &code)
{
    return db::FindRow<TransType>(db, kTable, code, kTypeColumns, [](const db::Query &q, TransType &t) {
        // Only a stored 0 is a charge, or a cost price; anything else, Null among it, is 1.
        t.tipo = !q.isNull(QStringLiteral("TIPO")) && t.tipo == 0 ? 0 : 1;
        t.precio = !q.isNull(QStringLiteral("PRECIO")) && t.precio == 0 ? 0 : 1;
    });
}

std::optional<TransCounter> FindTransCounter(const db::Database &db, const QString &counterTable, const QString &code)
{
    // A table name cannot be a bound parameter and becomes part of the SQL text, so it goes
    // through checkedIdentifier() first.
    return db::FindRow<TransCounter>(db, db::checkedIdentifier(counterTable), code, kCounterColumns);
}

// Reading may write: when the agency has no counter row for the code, one with default values is
// inserted and returned. Opening a type in the window is therefore enough to create the row.
TransCounter EnsureTransCounter(const db::Database &db, const QString &counterTable, const QString &code)
{
    if (auto c = FindTransCounter(db, counterTable, code)) return *c;
    const TransCounter zeros;
    db::SaveRow(db, db::checkedIdentifier(counterTable), code, zeros, kCounterColumns, true);
    return zeros;
}

void SaveTransType(const db::Database &db, const QString &counterTable, const QString &code, const TransType &t,
                   const TransCounter &counter, bool isNew)
{
    // Resolved before the transaction opens, so that only the two row writes happen inside it.
    const QString table = db::checkedIdentifier(counterTable);
    db::Transaction tx(db);
    db::SaveRow(db, kTable, code, t, kTypeColumns, isNew);
    // The agency may already hold a counter row for the code (left by an
    // earlier type of that code): it is rewritten, never doubled.
    db::SaveRow(db, table, code, counter, kCounterColumns, false);
    // Both rows become visible together; a failure in the second save never reaches this commit,
    // so a type is not committed without its counter.
    tx.commit();
}

bool MayDeleteTransTypes(const QString &sessionUserCode)
{
    // Surrounding blanks and letter case do not count: " ab " matches "AB".
    return sessionUserCode.trimmed().toLower() == core::MakerLoginCode().trimmed().toLower();
}

bool DeleteTransType(const db::Database &db, const QString &counterTable, const QString &code,
                     const QString &sessionUserCode)
{
    // The right to delete is checked here and not left to the window, so every caller is bound by
    // it. False means that the database was not touched.
    if (!MayDeleteTransTypes(sessionUserCode)) return false;
    const QString table = db::checkedIdentifier(counterTable);
    db::Transaction tx(db);
    // Only the counter row in the given table goes. A row for the same code in another agency's
    // table remains, a case SaveTransType() handles by rewriting it.
    db::DeleteRow(db, table, code);
    db::DeleteRow(db, kTable, code);
    tx.commit();
    return true;
}

TransPrinters ReadTransPrinters(const QString &code)
{
    const QString file = PrinterIniPath();
    // A missing key reads as empty text, so an unknown code gives two empty names and no error.
    return {ReadIni(file, code, kFacturas, QString()), ReadIni(file, code, kPedidos, QString())};
}

void WriteTransPrinters(const QString &code, const TransPrinters &printers)
{
    const QString file = PrinterIniPath();
    WriteIniValue(file, code, kFacturas, printers.facturas);
    WriteIniValue(file, code, kPedidos, printers.pedidos);
}

// Rounds before taking the integer part, so "2.7" is stored as 3; integerPart() alone would drop
// the fraction and give 2.
qlonglong WholeBoxValue(const QString &text) { return core::ParseAmount(text).rounded(0).integerPart(); }

QString FormatWholeBox(const QString &text)
{
    // An empty box is treated as "0", and the last place of the pattern always prints a digit, so
    // the box shows 0 and does not stay blank.
    return core::FormatAmount(core::ParseAmount(text.isEmpty() ? QStringLiteral("0") : text), QStringLiteral("##0"));
}

frmTransacciones::frmTransacciones()
    : MasterWindow({.name = QStringLiteral("frmTransacciones"),
                    .caption = QStringLiteral("ABC de Transacciones"),
                    .title = QStringLiteral("Transacciones"),
                    .codeCaption = QStringLiteral("Codigo:"),
                    .searchKind = SearchKind,
                    .clearSearchFlagOnOpen = true})
{
    // Tab "Generales": the code row and the type's own fields.
    mNombre = addTextField(QStringLiteral("mNombre"), QStringLiteral("Descripcion:"), 50);
    mIniciales = addTextField(QStringLiteral("mIniciales"), QStringLiteral("Iniciales:"), 5);
    mLineas = addTextField(QStringLiteral("mLineas"), QStringLiteral("Lineas:"), 10);
    mCorrelativo = addTextField(QStringLiteral("mCorrelativo"), QStringLiteral("Correlativo:"), 10);
    // Builds a framed pair of option buttons and sets the two member pointers through the
    // reference parameters. Each pair has its own group box as parent, which keeps its exclusive
    // choice apart from the other pair's.
    auto pair = [this](const char *frameName, const QString &caption, QRadioButton *&a, const char *aName,
                       const QString &aText, QRadioButton *&b, const char *bName, const QString &bText) {
        auto *frame = new QGroupBox(caption, this);
        frame->setObjectName(QString::fromLatin1(frameName));
        a = new QRadioButton(aText, frame);
        a->setObjectName(QString::fromLatin1(aName));
        b = new QRadioButton(bText, frame);
        b->setObjectName(QString::fromLatin1(bName));
        auto *row = new QHBoxLayout(frame);
        row->addWidget(a);
        row->addWidget(b);
        return frame;
    };
    auto *options = new QHBoxLayout;
    options->addWidget(pair("fraTipo", QStringLiteral("Tipo:"), mTipoC, "mTipoC", QStringLiteral("Cargo"), mTipoA,
                            "mTipoA", QStringLiteral("Abono")));
    options->addWidget(pair("fraPrecio", QStringLiteral("Precio a Utilizar:"), mPrecioC, "mPrecioC",
                            QStringLiteral("Costo"), mPrecioV, "mPrecioV", QStringLiteral("Venta")));
    fieldsLayout()->addLayout(options, fieldsLayout()->rowCount(), 0, 1, 2);

    // Tab "Avanzado": printers, order counter and print origin.
    auto *advanced = new QWidget(this);
    advanced->setObjectName(QStringLiteral("pgAvanzado"));
    prnPedidos = new QComboBox(advanced);
    prnPedidos->setObjectName(QStringLiteral("prnPedidos"));
    // Editable, so the box can show or take a printer that this workstation does not list;
    // NoInsert keeps typed names from being added to the list.
    prnPedidos->setEditable(true);
    prnPedidos->setInsertPolicy(QComboBox::NoInsert);
    prnFacturas = new QComboBox(advanced);
    prnFacturas->setObjectName(QStringLiteral("prnFacturas"));
    prnFacturas->setEditable(true);
    prnFacturas->setInsertPolicy(QComboBox::NoInsert);
    cPedido = new QLineEdit(advanced);
    cPedido->setObjectName(QStringLiteral("cPedido"));
    cPedido->setMaxLength(10);
    tX = new QLineEdit(advanced);
    tX->setObjectName(QStringLiteral("tX"));
    tY = new QLineEdit(advanced);
    tY->setObjectName(QStringLiteral("tY"));
    auto *grid = new QGridLayout(advanced);
    grid->addWidget(new QLabel(QStringLiteral("Impresora de Pedidos:"), advanced), 0, 0);
    grid->addWidget(prnPedidos, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Impresora de Facturas:"), advanced), 1, 0);
    grid->addWidget(prnFacturas, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Correlativo de Pedidos:"), advanced), 2, 0);
    grid->addWidget(cPedido, 2, 1);
    auto *origin = new QGroupBox(QStringLiteral("Coordenadas Iniciales"), advanced);
    auto *originRow = new QHBoxLayout(origin);
    originRow->addWidget(new QLabel(QStringLiteral("X"), origin));
    originRow->addWidget(tX);
    originRow->addWidget(new QLabel(QStringLiteral("Y"), origin));
    originRow->addWidget(tY);
    grid->addWidget(origin, 3, 0, 1, 4);
    grid->setRowStretch(4, 1);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // The tab widget takes the place of the code page in the body, and the page then becomes its
    // first tab. The swap has to come before addTab(), which gives the page a new parent and would
    // leave replaceWidget() nothing to replace.
    delete bodyLayout()->replaceWidget(codePage(), SSTab1);  // the layout item it hands back
    SSTab1->addTab(codePage(), QStringLiteral("Generales"));
    SSTab1->addTab(advanced, QStringLiteral("Avanzado"));

    for (QLineEdit *box : {mLineas, mCorrelativo, tX, tY}) box->setAlignment(Qt::AlignRight);
    ui::InstallKeyFilter(cPedido, [](int &key) { core::FilterDigitKey(key); });
    for (QLineEdit *box : {mLineas, mCorrelativo}) {
        ui::InstallKeyFilter(box, [](int &key) { core::FilterNumericKey(key); });
        // Adds the focus handling of eventFilter() to the key filter: one limits what is typed,
        // the other tidies the result when the box is left.
        box->installEventFilter(this);
    }
    core::InstallAmountKeys(tX);
    core::InstallAmountKeys(tY);
    resize(560, 440);
}

bool frmTransacciones::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == mLineas || watched == mCorrelativo) && event->type() == QEvent::FocusOut) {
        auto *box = static_cast<QLineEdit *>(watched);
        // Formatting waits until the focus leaves, so the text does not change under the cursor
        // while typing. The event still goes on to the base class.
        box->setText(FormatWholeBox(box->text()));
    }
    return MasterWindow::eventFilter(watched, event);
}

void frmTransacciones::designState()
{
    // resetFields() leaves these three boxes alone, so clearing them is done here.
    cPedido->clear();
    tX->clear();
    tY->clear();
    resetFields();
}

void frmTransacciones::resetFields()
{
    for (QLineEdit *box : {mNombre, mIniciales, mLineas, mCorrelativo}) box->clear();
    unchoose(mTipoC, mTipoA);
    unchoose(mPrecioC, mPrecioV);
    // Asked for at each reset, so a printer installed while the window is open appears in the
    // lists.
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    for (QComboBox *combo : {prnFacturas, prnPedidos}) {
        combo->clear();
        combo->clearEditText();
        combo->addItems(printers);
        // Adding items to an empty combo box selects the first one, which would look like a chosen
        // printer. The index and the edit text are both cleared again after filling.
        combo->setCurrentIndex(-1);
        combo->clearEditText();
    }
    SSTab1->setCurrentIndex(0);
}

bool frmTransacciones::loadRecord(const QString &code)
{
    const db::Database &db = core::mainDb();
    const auto t = FindTransType(db, code);
    if (!t) return false;
    mNombre->setText(t->nombre);
    mIniciales->setText(t->iniciales);
    cPedido->setText(QString::number(t->pedido));
    (t->tipo == 0 ? mTipoC : mTipoA)->setChecked(true);
    (t->precio == 0 ? mPrecioC : mPrecioV)->setChecked(true);

    // Runs only for a type that exists, so looking up an unknown code does not create a counter
    // row.
    const TransCounter c = EnsureTransCounter(db, core::ctx().AgencyCorrelativeTable, code);
    mCorrelativo->setText(QString::number(c.correlativo));
    mLineas->setText(QString::number(c.lineas));
    tX->setText(plainNumber(c.xinicial));
    tY->setText(plainNumber(c.yinicial));

    const TransPrinters p = ReadTransPrinters(code);
    // The work context is shared with the rest of the program, so loading a type also changes the
    // invoice and order printers named there.
    core::ctx().InvoicePrinterName = p.facturas;
    core::ctx().OrderPrinterName = p.pedidos;
    // Sets the text, not an index, because the saved printer may not be in this workstation's
    // list.
    prnFacturas->setEditText(p.facturas);
    prnPedidos->setEditText(p.pedidos);
    return true;
}

void frmTransacciones::afterNotFound(const QString &code)
{
    // An unknown code may still have printers in the ini file, since deleting a type leaves them
    // there. They go to the work context, replacing those of the type loaded before; the combo
    // boxes are not changed.
    const TransPrinters p = ReadTransPrinters(code);
    core::ctx().InvoicePrinterName = p.facturas;
    core::ctx().OrderPrinterName = p.pedidos;
}

bool frmTransacciones::storeRecord(const QString &code, bool isNew)
{
    TransType t;
    t.nombre = mNombre->text();
    t.iniciales = mIniciales->text();
    // With neither button chosen, as after a reset, the type is stored as 1 (Abono), and the price
    // below likewise as 1 (Venta). This agrees with FindTransType(), which reads a Null as 1.
    t.tipo = mTipoC->isChecked() ? 0 : 1;
    t.precio = mPrecioC->isChecked() ? 0 : 1;
    t.pedido = core::ParseAmount(cPedido->text()).integerPart();
    TransCounter c;
    // Rounded here again because the box is only formatted on losing the focus, and a save may
    // come before that.
    c.correlativo = WholeBoxValue(mCorrelativo->text());
    c.lineas = WholeBoxValue(mLineas->text());
    // The print origin keeps its decimals, unlike the counters above.
    c.yinicial = core::ParseAmount(tY->text());
    c.xinicial = core::ParseAmount(tX->text());
    SaveTransType(core::mainDb(), core::ctx().AgencyCorrelativeTable, code, t, c, isNew);
    // The printers last: the workstation's file, written once the rows are.
    WriteTransPrinters(code, {prnFacturas->currentText(), prnPedidos->currentText()});
    return true;
}

void frmTransacciones::deleteRecord(const QString &code)
{
    // The session's user code goes along because DeleteTransType() decides by it whether the rows
    // may be removed.
    DeleteTransType(core::mainDb(), core::ctx().AgencyCorrelativeTable, code, core::ctx().SessionUserCode);
}

}  // namespace tv::partners
