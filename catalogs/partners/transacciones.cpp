#include "catalogs/partners/transacciones.h"

#include "core/format.h"
#include "core/helpers.h"
#include "core/security.h"
#include "core/workcontext.h"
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
const QString kCodigo = QStringLiteral(":codigo");
const QString kFacturas = QStringLiteral("FACTURAS");
const QString kPedidos = QStringLiteral("PEDIDOS");

void bindCounter(db::Query &q, const QString &code, const TransCounter &c)
{
    q.bindCode(kCodigo, code)
        .bind(QStringLiteral(":correlativo"), c.correlativo)
        .bind(QStringLiteral(":lineas"), c.lineas)
        .bind(QStringLiteral(":y"), c.yinicial)
        .bind(QStringLiteral(":x"), c.xinicial);
}

QString counterInsert(const QString &table)
{
    return QStringLiteral("INSERT INTO ") + table
           + QStringLiteral("(CODIGO,CORRELATIVO,LINEAS,YINICIAL,XINICIAL) VALUES(:codigo,:correlativo,:lineas,:y,:x)");
}

void bindType(db::Query &q, const TransType &t)
{
    q.bindCode(kCodigo, t.codigo)
        .bind(QStringLiteral(":nombre"), t.nombre)
        .bind(QStringLiteral(":iniciales"), t.iniciales)
        .bind(QStringLiteral(":tipo"), t.tipo)
        .bind(QStringLiteral(":precio"), t.precio)
        .bind(QStringLiteral(":pedido"), t.pedido);
}

// Plain decimal text of a print origin ("2.5", "0").
QString plainNumber(Money m) { return core::FormatNumber(m, QStringLiteral("0.####")); }

// Leaves both option buttons of a pair unchosen.
void unchoose(QRadioButton *a, QRadioButton *b)
{
    for (QRadioButton *r : {a, b}) {
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
}
} // namespace

std::optional<TransType> FindTransType(const db::Database &db, const QString &code)
{
    db::Query q(db, QStringLiteral("SELECT * FROM TRANSACCIONES WHERE CODIGO = :codigo"));
    q.bindCode(kCodigo, code).exec();
    if (!q.next()) return std::nullopt;
    TransType t;
    t.codigo = q.text(QStringLiteral("CODIGO"));
    t.nombre = q.text(QStringLiteral("NOMBRE"));
    t.iniciales = q.text(QStringLiteral("INICIALES"));
    t.tipo = !q.isNull(QStringLiteral("TIPO")) && q.integer(QStringLiteral("TIPO")) == 0 ? 0 : 1;
    t.precio = !q.isNull(QStringLiteral("PRECIO")) && q.integer(QStringLiteral("PRECIO")) == 0 ? 0 : 1;
    t.pedido = q.integer(QStringLiteral("PEDIDO"));
    return t;
}

std::optional<TransCounter> FindTransCounter(const db::Database &db, const QString &counterTable,
                                             const QString &code)
{
    db::Query q(db, QStringLiteral("SELECT * FROM ") + db::checkedIdentifier(counterTable)
                        + QStringLiteral(" WHERE CODIGO = :codigo"));
    q.bindCode(kCodigo, code).exec();
    if (!q.next()) return std::nullopt;
    TransCounter c;
    c.correlativo = q.integer(QStringLiteral("CORRELATIVO"));
    c.lineas = q.integer(QStringLiteral("LINEAS"));
    c.yinicial = q.money(QStringLiteral("YINICIAL"));
    c.xinicial = q.money(QStringLiteral("XINICIAL"));
    return c;
}

TransCounter EnsureTransCounter(const db::Database &db, const QString &counterTable, const QString &code)
{
    if (auto c = FindTransCounter(db, counterTable, code)) return *c;
    const TransCounter zeros;
    db::Query q(db, counterInsert(db::checkedIdentifier(counterTable)));
    bindCounter(q, code, zeros);
    q.exec();
    return zeros;
}

void SaveTransType(const db::Database &db, const QString &counterTable, const TransType &t,
                   const TransCounter &counter, bool isNew)
{
    const QString table = db::checkedIdentifier(counterTable);
    db::Transaction tx(db);
    UpdateOrInsert(db, isNew,
                   QStringLiteral("UPDATE TRANSACCIONES SET NOMBRE = :nombre, INICIALES = :iniciales, TIPO = :tipo, "
                                  "PRECIO = :precio, PEDIDO = :pedido WHERE CODIGO = :codigo"),
                   QStringLiteral("INSERT INTO TRANSACCIONES(CODIGO,NOMBRE,INICIALES,TIPO,PRECIO,PEDIDO) "
                                  "VALUES(:codigo,:nombre,:iniciales,:tipo,:precio,:pedido)"),
                   [&](db::Query &q) { bindType(q, t); });
    // The agency may already hold a counter row for the code (left by an
    // earlier type of that code): it is rewritten, never doubled.
    UpdateOrInsert(db, false,
                   QStringLiteral("UPDATE ") + table
                       + QStringLiteral(" SET CORRELATIVO = :correlativo, LINEAS = :lineas, YINICIAL = :y, "
                                        "XINICIAL = :x WHERE CODIGO = :codigo"),
                   counterInsert(table), [&](db::Query &q) { bindCounter(q, t.codigo, counter); });
    tx.commit();
}

bool MayDeleteTransTypes(const QString &sessionUserCode)
{
    return sessionUserCode.trimmed().toLower() == core::MakerLoginCode().trimmed().toLower();
}

bool DeleteTransType(const db::Database &db, const QString &counterTable, const QString &code,
                     const QString &sessionUserCode)
{
    if (!MayDeleteTransTypes(sessionUserCode)) return false;
    const QString table = db::checkedIdentifier(counterTable);
    db::Transaction tx(db);
    db::Query c(db, QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE CODIGO = :codigo"));
    c.bindCode(kCodigo, code).exec();
    db::Query t(db, QStringLiteral("DELETE FROM TRANSACCIONES WHERE CODIGO = :codigo"));
    t.bindCode(kCodigo, code).exec();
    tx.commit();
    return true;
}

TransPrinters ReadTransPrinters(const QString &code)
{
    const QString file = PrinterIniPath();
    return {ReadIni(file, code, kFacturas, QString()), ReadIni(file, code, kPedidos, QString())};
}

void WriteTransPrinters(const QString &code, const TransPrinters &printers)
{
    const QString file = PrinterIniPath();
    WriteIniValue(file, code, kFacturas, printers.facturas);
    WriteIniValue(file, code, kPedidos, printers.pedidos);
}

qlonglong WholeBoxValue(const QString &text) { return core::ParseAmount(text).rounded(0).integerPart(); }

QString FormatWholeBox(const QString &text)
{
    return core::FormatNumber(core::ParseAmount(text.isEmpty() ? QStringLiteral("0") : text), QStringLiteral("##0"));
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
    mNombre = newTextBox(QStringLiteral("mNombre"), 50);
    mIniciales = newTextBox(QStringLiteral("mIniciales"), 5);
    mLineas = newTextBox(QStringLiteral("mLineas"), 10);
    mCorrelativo = newTextBox(QStringLiteral("mCorrelativo"), 10);
    addField(QStringLiteral("lblNombre"), QStringLiteral("Descripcion:"), mNombre);
    addField(QStringLiteral("lblIniciales"), QStringLiteral("Iniciales:"), mIniciales);
    addField(QStringLiteral("lblLineas"), QStringLiteral("Lineas:"), mLineas);
    addField(QStringLiteral("lblCorrelativo"), QStringLiteral("Correlativo:"), mCorrelativo);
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
    prnPedidos->setEditable(true);
    prnPedidos->setInsertPolicy(QComboBox::NoInsert);
    prnFacturas = new QComboBox(advanced);
    prnFacturas->setObjectName(QStringLiteral("prnFacturas"));
    prnFacturas->setEditable(true);
    prnFacturas->setInsertPolicy(QComboBox::NoInsert);
    cPedido = newTextBox(QStringLiteral("cPedido"), 10);
    tX = newTextBox(QStringLiteral("tX"), 32767);
    tY = newTextBox(QStringLiteral("tY"), 32767);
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
    bodyLayout()->replaceWidget(codePage(), SSTab1);
    SSTab1->addTab(codePage(), QStringLiteral("Generales"));
    SSTab1->addTab(advanced, QStringLiteral("Avanzado"));

    for (QLineEdit *box : {mLineas, mCorrelativo, tX, tY}) box->setAlignment(Qt::AlignRight);
    ui::InstallKeyFilter(cPedido, [](int &key) { core::FilterDigitKey(key); });
    for (QLineEdit *box : {mLineas, mCorrelativo}) {
        ui::InstallKeyFilter(box, [](int &key) { core::FilterNumericKey(key); });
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
        box->setText(FormatWholeBox(box->text()));
    }
    return MasterWindow::eventFilter(watched, event);
}

void frmTransacciones::designState()
{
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
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    for (QComboBox *combo : {prnFacturas, prnPedidos}) {
        combo->clear();
        combo->clearEditText();
        combo->addItems(printers);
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

    const TransCounter c = EnsureTransCounter(db, core::ctx().AgencyCorrelativeTable, code);
    mCorrelativo->setText(QString::number(c.correlativo));
    mLineas->setText(QString::number(c.lineas));
    tX->setText(plainNumber(c.xinicial));
    tY->setText(plainNumber(c.yinicial));

    const TransPrinters p = ReadTransPrinters(code);
    core::ctx().InvoicePrinterName = p.facturas;
    core::ctx().OrderPrinterName = p.pedidos;
    prnFacturas->setEditText(p.facturas);
    prnPedidos->setEditText(p.pedidos);
    return true;
}

void frmTransacciones::afterNotFound(const QString &code)
{
    const TransPrinters p = ReadTransPrinters(code);
    core::ctx().InvoicePrinterName = p.facturas;
    core::ctx().OrderPrinterName = p.pedidos;
}

bool frmTransacciones::storeRecord(const QString &code, bool isNew)
{
    TransType t;
    t.codigo = code;
    t.nombre = mNombre->text();
    t.iniciales = mIniciales->text();
    t.tipo = mTipoC->isChecked() ? 0 : 1;
    t.precio = mPrecioC->isChecked() ? 0 : 1;
    t.pedido = core::ParseAmount(cPedido->text()).integerPart();
    TransCounter c;
    c.correlativo = WholeBoxValue(mCorrelativo->text());
    c.lineas = WholeBoxValue(mLineas->text());
    c.yinicial = core::ParseAmount(tY->text());
    c.xinicial = core::ParseAmount(tX->text());
    SaveTransType(core::mainDb(), core::ctx().AgencyCorrelativeTable, t, c, isNew);
    // The printers last: the workstation's file, written once the rows are.
    WriteTransPrinters(code, {prnFacturas->currentText(), prnPedidos->currentText()});
    return true;
}

void frmTransacciones::deleteRecord(const QString &code)
{
    DeleteTransType(core::mainDb(), core::ctx().AgencyCorrelativeTable, code, core::ctx().SessionUserCode);
}

} // namespace tv::partners
