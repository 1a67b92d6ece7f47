#include "inventory/entry/abo_window.h"

#include "catalogs/partners/clientes.h"
#include "core/counters.h"
#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/mainmenu.h"
#include "core/workcontext.h"
#include "inventory/entry/abo2_window.h"
#include "inventory/entry/busdoc_window.h"
#include "inventory/entry/pago_window.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "search/frmbusquedas.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::inventory {

using core::ctx;
using core::mainDb;

namespace {
constexpr int kClientSearch = 2;
constexpr int kSupplierSearch = 6;
constexpr int kSellerSearch = 3;
const QString kOccasional = QStringLiteral("**");
const QString kOrderPosted = QStringLiteral("002");
const QString kAmount = QStringLiteral("##,##0.00");

QLineEdit *textBox(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    // The limit holds typing only: a stored value is shown whole.
    if (maxLength > 0) ui::LimitTyping(e, maxLength);
    ui::SelectAllOnFocus(e);
    return e;
}

bool regained(const QFocusEvent *e)
{
    return e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
}
}  // namespace

// ---------------------------------------------------------------- frmSelHonduras

frmSelHonduras::frmSelHonduras() : ui::Form(QStringLiteral("frmSelHonduras"))
{
    setWindowTitle(QStringLiteral("Nuevo Registro"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Label1 = new QLabel(QStringLiteral("SELECCIONE TIPO:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    Label1->setFont(f);
    const char *captions[] = {"IVA INCLUIDO", "IVA DETALLADO", "EXTENTO DE IVA"};
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    for (int i = 0; i < 3; ++i) {
        cForma[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cForma[i]->setObjectName(QStringLiteral("cForma(%1)").arg(i));
        lay->addWidget(cForma[i]);
        connect(cForma[i], &QPushButton::clicked, this, [this, i] {
            ctx().TaxMode = i + 1;
            close();
        });
    }
    setFixedSize(260, 170);
}

void frmSelHonduras::onShow() { ctx().TaxMode = 1; }

// ---------------------------------------------------------------- frmAbo

frmAbo::frmAbo() : frmAbo(QStringLiteral("frmAbo"), false) {}

frmAbo::frmAbo(const QString &name, bool goodsIn) : ui::Form(name), goodsIn_(goodsIn)
{
    setWindowTitle(QStringLiteral("Ingreso de Movimientos"));
    mTransac = new QLabel(this);
    mTransac->setObjectName(QStringLiteral("mTransac"));
    mTNombre = new QLabel(this);
    mTNombre->setObjectName(QStringLiteral("mTNombre"));
    lNomCom = new QLabel(this);
    lNomCom->setObjectName(QStringLiteral("lNomCom"));
    xMesCon = new QLabel(this);
    xMesCon->setObjectName(QStringLiteral("xMesCon"));
    mNumero = textBox(this, "mNumero", goodsIn_ ? 10 : 12);
    mNumero->setAlignment(Qt::AlignRight);
    mFecha = new ui::DatePicker(this);
    mFecha->setObjectName(QStringLiteral("mFecha"));
    mCliente = textBox(this, "mCliente", 5);
    tNombre = textBox(this, "tNombre", 50);
    tNit = textBox(this, "tNit", 20);
    tDir = textBox(this, "tDir", goodsIn_ ? 50 : 100);
    tTel = textBox(this, "tTel", 20);
    oContado = new QRadioButton(QStringLiteral("Contado"), this);
    oContado->setObjectName(QStringLiteral("oContado"));
    oCredito = new QRadioButton(QString::fromUtf8("Crédito"), this);
    oCredito->setObjectName(QStringLiteral("oCredito"));
    mDias = textBox(this, "mDias", 0);
    mVendedor = textBox(this, "mVendedor", 5);
    tNomVen = textBox(this, "tNomVen", 0);
    tNomVen->setReadOnly(true);
    tNomVen->setFocusPolicy(Qt::NoFocus);
    mOrden = textBox(this, "mOrden", 0);
    model_ = new QStandardItemModel(this);
    dgDetalle = new QTableView(this);
    dgDetalle->setObjectName(QStringLiteral("dgDetalle"));
    dgDetalle->setModel(model_);
    dgDetalle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgDetalle->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgDetalle->setSelectionMode(QAbstractItemView::SingleSelection);
    btActualizar = new QPushButton(QStringLiteral("Actualizar"), this);
    btActualizar->setObjectName(QStringLiteral("btActualizar"));
    btImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btImprimir->setObjectName(QStringLiteral("btImprimir"));
    btFacturar = new QPushButton(QStringLiteral("Facturar"), this);
    btFacturar->setObjectName(QStringLiteral("btFacturar"));
    btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    btRegresar = new QPushButton(QStringLiteral("Salida"), this);
    btRegresar->setObjectName(QStringLiteral("btRegresar"));
    btImportar = new QPushButton(QStringLiteral("Importar"), this);
    btImportar->setObjectName(QStringLiteral("btImportar"));
    btAnular = new QPushButton(QStringLiteral("Anular"), this);
    btAnular->setObjectName(QStringLiteral("btAnular"));
    btEliminar = new QPushButton(QStringLiteral("Eliminar"), this);
    btEliminar->setObjectName(QStringLiteral("btEliminar"));

    {
        auto *g = new QGridLayout;
        int row = 0;
        auto label = [](const char *text) { return new QLabel(QString::fromUtf8(text)); };
        auto *top = new QHBoxLayout;
        top->addWidget(mTransac);
        top->addWidget(mTNombre, 1);
        top->addWidget(lNomCom);
        top->addWidget(xMesCon);
        g->addLayout(top, row++, 0, 1, 4);
        g->addWidget(label("Numero:"), row, 0);
        g->addWidget(mNumero, row, 1);
        g->addWidget(label("Fecha:"), row, 2);
        g->addWidget(mFecha, row++, 3);
        g->addWidget(label(goodsIn_ ? "Proveedor:" : "Cliente:"), row, 0);
        g->addWidget(mCliente, row, 1);
        g->addWidget(tNombre, row++, 2, 1, 2);
        g->addWidget(label("Nit:"), row, 0);
        g->addWidget(tNit, row, 1);
        g->addWidget(label("Dirección:"), row, 2);
        g->addWidget(tDir, row++, 3);
        g->addWidget(label("Teléfono:"), row, 0);
        g->addWidget(tTel, row, 1);
        auto *pay = new QHBoxLayout;
        QLabel *saleType = label("Tipo Venta:");
        QLabel *days = label("Dias:");
        pay->addWidget(saleType);
        pay->addWidget(oContado);
        pay->addWidget(oCredito);
        pay->addWidget(days);
        pay->addWidget(mDias);
        g->addLayout(pay, row++, 2, 1, 2);
        QLabel *seller = label("Vendedor:");
        g->addWidget(seller, row, 0);
        g->addWidget(mVendedor, row, 1);
        g->addWidget(tNomVen, row, 2);
        auto *scale = new QHBoxLayout;
        QLabel *order = label(goodsIn_ ? "Ref. #:" : "Escala:");
        scale->addWidget(order);
        scale->addWidget(mOrden);
        g->addLayout(scale, row++, 3);
        // Goods in: no sale type, days, seller or reference; they stay empty.
        for (QWidget *w :
             {static_cast<QWidget *>(saleType), static_cast<QWidget *>(oContado), static_cast<QWidget *>(oCredito),
              static_cast<QWidget *>(days), static_cast<QWidget *>(mDias), static_cast<QWidget *>(seller),
              static_cast<QWidget *>(mVendedor), static_cast<QWidget *>(tNomVen), static_cast<QWidget *>(order),
              static_cast<QWidget *>(mOrden)})
            w->setVisible(goodsIn_ ? false : w != saleType);

        auto *help = new QVBoxLayout;
        help->addWidget(label("OPCIONES"));
        help->addWidget(label("Instrucciones para el cuadro de artículos"));
        help->addWidget(label(goodsIn_ ? "[Ins] Agregar  -  [Del] Eliminar  -  [Enter] Modificar  -  [F9] Totales"
                                       : "[Ins] Agregar  -  [Del] Eliminar  -  [Enter] Modificar  -  [F7] Tarjeta  -  "
                                         "[F8] Cheque  -  [F9] Efectivo"));
        auto *buttons = new QHBoxLayout;
        for (QPushButton *b :
             {btActualizar, btImprimir, btFacturar, btCancelar, btImportar, btAnular, btEliminar, btRegresar})
            buttons->addWidget(b);
        auto *lay = new QVBoxLayout(this);
        lay->addLayout(g);
        lay->addWidget(dgDetalle, 1);
        lay->addLayout(help);
        lay->addLayout(buttons);
    }
    resize(820, 600);

    // The number box takes digits only; Enter opens, F1 picks a document.
    ui::InstallKeyFilter(mNumero, [](int &key) { core::FilterDigitKey(key); });
    ui::OnKey(mNumero, Qt::Key_Return, [this] { OpenNumber(); });
    ui::OnKey(mNumero, Qt::Key_F1, [this] { ShowDocumentPicker(); });
    // The header chain.
    ui::OnKey(mFecha, Qt::Key_Return, [this] { dateEntered(); });
    ui::OnKey(mFecha, Qt::Key_Escape, [this] { clearToNumber(); });
    ui::OnKey(mCliente, Qt::Key_Return, [this] { clientEntered(); });
    ui::OnKey(mCliente, Qt::Key_Escape, [this] { clearToNumber(); });
    ui::OnKey(mCliente, Qt::Key_F1, [this] { search(goodsIn_ ? kSupplierSearch : kClientSearch, mCliente); });
    const std::pair<QWidget *, QWidget *> chain[] = {{tNombre, tNit},   {tNit, tDir},          {tDir, tTel},
                                                     {tTel, mVendedor}, {oContado, mVendedor}, {oCredito, mDias},
                                                     {mDias, mVendedor}};
    for (const auto &[from, to] : chain) {
        QWidget *next = to;
        if (goodsIn_ && from == tTel) {
            ui::OnKey(tTel, Qt::Key_Return, [] {});
            continue;
        }
        ui::OnKey(from, Qt::Key_Return, [next] { next->setFocus(Qt::TabFocusReason); });
    }
    ui::OnKey(mVendedor, Qt::Key_Return, [this] { sellerEntered(); });
    ui::OnKey(mVendedor, Qt::Key_F1, [this] { search(kSellerSearch, mVendedor); });
    ui::OnKey(mOrden, Qt::Key_Return, [this] { scaleEntered(); });
    for (QObject *o : {static_cast<QObject *>(mNumero), static_cast<QObject *>(mCliente)}) o->installEventFilter(this);

    connect(this, &ui::Form::activated, this, &frmAbo::Activate);
    connect(btCancelar, &QPushButton::clicked, this, [this] {
        if (ui::MsgBox(this, QStringLiteral("Esta seguro de Cancelar"), ui::Buttons::YesNo, ui::Icon::Information,
                       QStringLiteral("?"))
            == ui::Answer::Yes)
            clearToNumber();
    });
    connect(btActualizar, &QPushButton::clicked, this, &frmAbo::Save);
    connect(btImprimir, &QPushButton::clicked, this, &frmAbo::btImprimir_Click);
    connect(btFacturar, &QPushButton::clicked, this, &frmAbo::btFacturar_Click);
    connect(btAnular, &QPushButton::clicked, this, [this] {
        if (ui::MsgBox(this,
                       QStringLiteral("SE ANULARA EL DOCUMENTO ESTE PASO NO TIENE REVERSION, TOME NOTA DEBE USAR EL "
                                      "NUMERO IMPRESO POR LA COMPUTADORA, DESEA CONTINUAR?"),
                       ui::Buttons::YesNo, ui::Icon::None, QStringLiteral("ANULAR?"))
            == ui::Answer::Yes)
            VoidDocument();
        else clearToNumber();
    });
    connect(btRegresar, &QPushButton::clicked, this, [this] {
        // A document with lines is saved first; the window closes whatever
        // the save did.
        if (documentOpen_ && !lines_.isEmpty()) Save();
        close();
    });
    dgDetalle->installEventFilter(this);
}

frmAbo::~frmAbo()
{
    delete picker_.data();
    delete honduras_.data();
    delete line_.data();
    delete pago_.data();
    delete cal_.data();
}

frmAbo2 *frmAbo::lineDialog() const { return line_; }
frmPago *frmAbo::paymentDialog() const { return pago_; }
frmCal *frmAbo::changeDialog() const { return cal_; }

frmBusDoc *frmAbo::documentPicker() const { return picker_; }
frmSelHonduras *frmAbo::taxModeDialog() const { return honduras_; }

void frmAbo::setDocumentType(const QString &code, const QString &name)
{
    mTransac->setText(code);
    mTNombre->setText(name);
}

QString frmAbo::transactionCode() const { return mTransac->text(); }

qlonglong frmAbo::numberValue() const { return core::ParseAmount(mNumero->text()).integerPart(); }

void frmAbo::onShow()
{
    load();
    Activate();
    mNumero->setFocus();
}

bool frmAbo::onClose()
{
    if (picker_) picker_->close();
    if (honduras_) honduras_->close();
    if (line_) line_->close();
    if (cal_) cal_->close();
    core::ShowMainMenu();
    return true;
}

void frmAbo::load()
{
    // A fresh opening: the commands a read-only document disabled come back.
    for (QPushButton *b : {btActualizar, btFacturar, btImprimir}) b->setEnabled(true);
    btAnular->hide();
    // Goods in shows "Eliminar", which deletes nothing.
    btEliminar->setVisible(goodsIn_);
    btEliminar->setEnabled(false);
    quiet_.clear();
    kept_ = nullptr;
    DocumentReadOnly = false;
    xMesCon->setText(ctx().OpenPeriodText);
    ClearDocumentForm();
    lNomCom->setText(ctx().AgencyName);
    if (goodsIn_) return;
    ctx().TransTypeSpecial.clear();
    specialCopy_.clear();
    core::RunShowingDbError(this, u"NO SE PUDO LEER EL TIPO DE TRANSACCION"_s, [&] {
        if (const auto t = FindEntryType(mainDb(), transactionCode())) ctx().TransTypeSpecial = t->especial;
    });
}

void frmAbo::ClearDocumentForm()
{
    // Disabling the box that has the focus moves the focus on; that is not an
    // arrival at the number box.
    const bool wasClearing = clearing_;
    clearing_ = true;
    envio_ = 0;
    KeepTypedSeller = false;
    ctx().SearchReturnedFlag = false;
    btImportar->setEnabled(false);
    if (!goodsIn_) ctx().PaymentType = 1;
    mNumero->clear();
    if (ctx().WorkDate.isValid()) mFecha->setDate(ctx().WorkDate);
    for (QLineEdit *e : {mCliente, tNombre, tNit, tDir, tTel, mDias, mVendedor, tNomVen}) e->clear();
    setPaymentChoice(0);
    // The goods-in reference is never filled.
    mOrden->setText(goodsIn_ ? QString() : QStringLiteral("1"));
    documentNumber_ = 0;
    mNumero->setEnabled(true);
    EnableHeaderFieldGroup(1, false);
    EnableHeaderFieldGroup(2, false);
    for (QWidget *w : {static_cast<QWidget *>(mCliente), static_cast<QWidget *>(dgDetalle),
                       static_cast<QWidget *>(mFecha), static_cast<QWidget *>(mOrden)})
        w->setEnabled(false);
    documentOpen_ = false;
    header_.reset();
    lines_.clear();
    fillGrid();
    clearing_ = wasClearing;
}

void frmAbo::EnableHeaderFieldGroup(int group, bool enabled)
{
    QList<QWidget *> fields;
    if (group == 1) fields = {tNombre, tNit, tDir, tTel, mVendedor};
    else if (group == 2) fields = {oContado, oCredito, mDias};
    for (QWidget *w : fields) w->setEnabled(enabled);
}

void frmAbo::BlockFrm(bool enabled)
{
    for (QWidget *w :
         {static_cast<QWidget *>(mFecha), static_cast<QWidget *>(mCliente), static_cast<QWidget *>(tNombre),
          static_cast<QWidget *>(tNit), static_cast<QWidget *>(tDir), static_cast<QWidget *>(tTel),
          static_cast<QWidget *>(oContado), static_cast<QWidget *>(oCredito), static_cast<QWidget *>(mDias),
          static_cast<QWidget *>(mVendedor), static_cast<QWidget *>(tNomVen), static_cast<QWidget *>(mOrden),
          static_cast<QWidget *>(btActualizar), static_cast<QWidget *>(btFacturar), static_cast<QWidget *>(btEliminar),
          static_cast<QWidget *>(btImportar)})
        w->setEnabled(enabled);
}

void frmAbo::setPaymentChoice(int contcred)
{
    // Both options may be unselected, which exclusive buttons do not allow.
    for (QRadioButton *b : {oContado, oCredito}) b->setAutoExclusive(false);
    oContado->setChecked(contcred == 1);
    oCredito->setChecked(contcred == 2);
    for (QRadioButton *b : {oContado, oCredito}) b->setAutoExclusive(true);
}

bool frmAbo::LookUpClient()
{
    std::optional<DocumentClient> client;
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER EL CLIENTE"_s,
                                 [&] { client = FindDocumentClient(mainDb(), mCliente->text()); }))
        return false;
    if (!showParty(client ? &*client : nullptr)) return false;
    ctx().ClientExportFlag = client->exportFlag;
    if (!KeepTypedSeller) mVendedor->setText(client->vendedor);
    if (client->autoriza == 1) {
        EnableHeaderFieldGroup(2, true);
        mDias->setText(QString::number(client->dias));
    } else {
        // No credit for this client: cash only.
        oContado->setEnabled(true);
        setPaymentChoice(1);
        oCredito->setEnabled(false);
    }
    mVendedor->setEnabled(true);
    mOrden->setEnabled(true);
    return true;
}

bool frmAbo::showParty(const DocumentParty *party)
{
    if (!party) {
        for (QLineEdit *e : {tNombre, tNit, tTel, tDir}) e->setText(QStringLiteral("ERROR"));
        return false;
    }
    tNombre->setText(party->nombre);
    tNit->setText(party->nit);
    tTel->setText(party->telefono);
    tDir->setText(party->direccion);
    return true;
}

bool frmAbo::BusVen()
{
    std::optional<QString> name;
    core::RunShowingDbError(this, u"NO SE PUDO LEER EL VENDEDOR"_s,
                            [&] { name = partners::SellerName(mainDb(), mVendedor->text()); });
    tNomVen->setText(name ? *name : QStringLiteral("ERROR"));
    return bool(name);
}

void frmAbo::fillGrid()
{
    model_->clear();
    const QStringList &columns = MovementLineColumns();
    model_->setHorizontalHeaderLabels(columns);
    for (const MovementLine &l : lines_) {
        QList<QStandardItem *> row;
        for (int c = 0; c < columns.size(); ++c) {
            const QVariant v = MovementLineValue(l, c);
            auto *item = new QStandardItem;
            if (c >= 7 && c <= 10) {
                item->setText(core::FormatAmount(v.value<Money>(), kAmount));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            } else if (v.metaType() == QMetaType::fromType<Money>()) {
                item->setText(v.value<Money>().toString(4));
            } else {
                item->setText(v.toString());
            }
            row.append(item);
        }
        model_->appendRow(row);
    }
}

void frmAbo::Activate()
{
    // Lines belong to a number: with none opened the grid stays empty and
    // disabled, so no line can be stored under no document.
    if (documentOpen_) {
        core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS LINEAS DEL DOCUMENTO"_s,
                                [&] { lines_ = DocumentLines(mainDb(), transactionCode(), numberValue()); });
        fillGrid();
        dgDetalle->setEnabled(true);
        FormatLinesGrid();
    } else {
        dgDetalle->setEnabled(false);
    }
    btFacturar->setVisible(!goodsIn_ && transactionCode().trimmed() == QStringLiteral("014"));
}

void frmAbo::FormatLinesGrid()
{
    if (model_->rowCount() > 0) dgDetalle->setCurrentIndex(model_->index(model_->rowCount() - 1, 5));
    for (int c = 0; c < model_->columnCount(); ++c) dgDetalle->setColumnHidden(c, c < 5 || c > 10);
    dgDetalle->setColumnWidth(5, 1000 / 15);
    dgDetalle->setColumnWidth(6, 2800 / 15);
    for (int c = 7; c <= 10; ++c) dgDetalle->setColumnWidth(c, 1000 / 15);
    // Documents posted from sales orders are only looked at here.
    if (!goodsIn_ && transactionCode().trimmed() == kOrderPosted) dgDetalle->setEnabled(false);
}

void frmAbo::NumberGotFocus()
{
    const QString code = transactionCode();
    std::optional<EntryType> type;
    // Goods in always numbers by the agency counter.
    if (!goodsIn_ && !core::RunShowingDbError(this, u"NO SE PUDO PROPONER EL NUMERO DEL DOCUMENTO"_s, [&] {
            type = FindEntryType(mainDb(), code);
        }))
        return;
    if (type && type->especial.toUpper() == QStringLiteral("S")) {
        // Every arrival takes the next order number, whether or not a
        // document follows.
        qlonglong next = -1;
        core::RunShowingDbError(this, u"NO SE PUDO PROPONER EL NUMERO DEL DOCUMENTO"_s,
                                [&] { next = TakeOrderNumber(mainDb(), code); });
        if (next >= 0) mNumero->setText(QString::number(next));
        ctx().InvoicePrinterName = type->prnFacturas;
        ctx().OrderPrinterName = type->prnPedidos;
    } else if (ctx().SearchReturnedFlag) {
        ctx().SearchReturnedFlag = false;
        OpenNumber();
        return;
    } else {
        int next = 0;
        core::RunShowingDbError(this, u"NO SE PUDO PROPONER EL NUMERO DEL DOCUMENTO"_s,
                                [&] { next = core::NextCorrelative(core::mainDb(), 1, code); });
        mNumero->setText(QString::number(next));
    }
    mNumero->selectAll();
}

void frmAbo::OpenNumber()
{
    if (mNumero->text().trimmed().isEmpty()) return;
    const QString code = transactionCode();
    const qlonglong number = numberValue();
    std::optional<MovementHeader> found;
    if (!core::RunShowingDbError(this, u"NO SE PUDO ABRIR EL DOCUMENTO"_s,
                                 [&] { found = FindMovementHeader(mainDb(), code, number); }))
        return;

    if (found) {
        NewDocument = false;
        ui::MsgBox(this, QStringLiteral("Modificacion de Documento"));
        mCliente->setText(found->cliente);
        if (found->cliente != kOccasional) {
            KeepTypedSeller = true;
            LookUpClient();
            setPaymentChoice(found->contcred == 1 ? 1 : 2);
        } else {
            tNombre->setText(found->tcliente);
            tDir->setText(found->tdir);
            tTel->setText(found->ttel);
            tNit->setText(found->tnit);
            oContado->setEnabled(true);
            setPaymentChoice(1);
            oCredito->setEnabled(false);
            if (IsVoidHeader(*found)) {
                ui::MsgBox(this, QStringLiteral("Registro Anulado, no puede ser operado"), ui::Buttons::Ok,
                           ui::Icon::None, QStringLiteral("Anulado"));
                clearToNumber();
                return;
            }
        }
        envio_ = found->envio;
        ctx().PaymentType = found->pago;
        ctx().PaymentIssuer = found->emisor;
        ctx().PaymentAuthorisation = found->autorizacion;
        if (found->fecha.isValid()) mFecha->setDate(found->fecha);
        mDias->setText(QString::number(found->dias));
        mVendedor->setText(found->vendedor);
        mOrden->setText(found->orden);
        BusVen();
        btImprimir->setEnabled(true);
        btEliminar->setEnabled(true);
    } else {
        NewDocument = true;
        ctx().PaymentType = 1;
        ctx().PaymentIssuer = QString();
        ctx().PaymentAuthorisation = QString();
        if (code.trimmed() == kOrderPosted) {
            // These documents come from sales orders only.
            ui::MsgBox(this, QStringLiteral("ESTE MOVIMIENTO SOLO PUEDE SER EFECTUADO VIA PEDIDOS"), ui::Buttons::Ok,
                       ui::Icon::Critical);
            return;
        }
        core::RunShowingDbError(this, u"NO SE PUDO ABRIR EL DOCUMENTO"_s, [&] {
            if (const auto t = FindEntryType(mainDb(), code)) specialCopy_ = t->especial;
        });
    }
    header_ = found;
    periodKey_ = PeriodKey(mFecha->date());
    documentOpen_ = true;
    Activate();

    if (found) {
        const QString reason = HeaderReadOnlyMessage(*found);
        if (!reason.isEmpty()) {
            ui::MsgBox(this, reason, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ERROR"));
            DocumentReadOnly = true;
            BlockFrm(false);
            return;
        }
    }
    DocumentReadOnly = false;
    if (openedInClosedMonth()) return;
    if (code.trimmed() != kOrderPosted) {
        mFecha->setEnabled(true);
        mFecha->setFocus(Qt::TabFocusReason);
        mNumero->setEnabled(false);
    } else {
        for (QWidget *w :
             {static_cast<QWidget *>(mVendedor), static_cast<QWidget *>(oContado), static_cast<QWidget *>(oCredito),
              static_cast<QWidget *>(mDias), static_cast<QWidget *>(mOrden)})
            w->setEnabled(false);
    }
    if (NewDocument && specialCopy_ == QStringLiteral("H")) {
        if (!honduras_) honduras_ = new frmSelHonduras;
        ui::OpenDialog(this, honduras_);
        whenClosed(honduras_, [this] { restoreFocus(mFecha); });
    }
}

bool frmAbo::openedInClosedMonth()
{
    if (!ctx().OpenPeriodFirstDay.isValid() || mFecha->date() >= ctx().OpenPeriodFirstDay) return false;
    ui::MsgBox(this, QString::fromLatin1(ClosedPeriodMessage), ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("ERROR"));
    DocumentReadOnly = true;
    BlockFrm(false);
    return true;
}

void frmAbo::ShowDocumentPicker()
{
    ctx().DocumentPickerRequest = PickerRequestText(PickerCaller::GoodsOut, transactionCode());
    if (!picker_) {
        picker_ = new frmBusDoc;
        connect(picker_, &frmBusDoc::picked, mNumero, &QLineEdit::setText);
    }
    ui::OpenDialog(this, picker_);
    whenClosed(picker_, [this] {
        // A picked number opens at once; Cancelar leaves the box as it was.
        if (ctx().SearchReturnedFlag) focusNumber();
        else restoreFocus(mNumero);
    });
}

void frmAbo::dateEntered()
{
    mCliente->setEnabled(true);
    mCliente->setFocus(Qt::TabFocusReason);
    periodKey_ = PeriodKey(mFecha->date());
}

void frmAbo::clientGotFocus()
{
    if (ctx().OpenPeriodFirstDay.isValid() && mFecha->date() < ctx().OpenPeriodFirstDay) {
        ui::MsgBox(this, QStringLiteral("No se puede operar con esa fecha, por que el mes ya ha sido cerrado"),
                   ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("ERROR"));
        clearToNumber();
    }
}

void frmAbo::clientEntered()
{
    if (mCliente->text() == kOccasional) {
        // An occasional client types his data and buys for cash.
        EnableHeaderFieldGroup(1, true);
        tNombre->setFocus(Qt::TabFocusReason);
        oContado->setEnabled(true);
        setPaymentChoice(1);
        oCredito->setEnabled(false);
        return;
    }
    if (LookUpClient()) {
        (oContado->isChecked() ? static_cast<QWidget *>(oContado) : oCredito)->setFocus(Qt::TabFocusReason);
    } else {
        ui::MsgBox(this, QStringLiteral("Cliente no encontrado"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("No Encontrado"));
    }
}

void frmAbo::sellerEntered()
{
    if (!BusVen()) return;
    mOrden->setEnabled(true);
    mOrden->setFocus(Qt::TabFocusReason);
}

void frmAbo::scaleEntered()
{
    // The Enter that leaves the scale must not open a line in the grid.
    ctx().SkipNextGridEnter = true;
    if (!documentOpen_) return;
    dgDetalle->setEnabled(true);
    dgDetalle->setFocus(Qt::TabFocusReason);
}

void frmAbo::clearToNumber()
{
    ClearDocumentForm();
    focusNumber();
}

void frmAbo::focusNumber()
{
    if (mNumero->hasFocus()) NumberGotFocus();
    else mNumero->setFocus(Qt::OtherFocusReason);
}

void frmAbo::search(int kind, QLineEdit *field)
{
    // The pick waits in the box for Enter; the box only gets its focus back.
    search::frmBusquedas *dialog = search::RequestSearch(this, kind);
    QPointer<QLineEdit> f(field);
    whenClosed(dialog, [this, f] {
        if (f) restoreFocus(f);
    });
}

void frmAbo::whenClosed(ui::Form *dialog, std::function<void()> then)
{
    // Once: the next closing only; nothing is left behind when it never comes.
    connect(
        dialog, &ui::Form::closed, this,
        [this, then = std::move(then)] {
            if (!isEnabled()) return;
            activateWindow();
            then();
        },
        Qt::SingleShotConnection);
}

void frmAbo::restoreFocus(QWidget *field)
{
    if (field->hasFocus() || !field->isEnabled()) return;
    // Only the number and client boxes act on an arrival.
    if (field == mNumero || field == mCliente) quiet_.insert(field);
    field->setFocus(Qt::ActiveWindowFocusReason);
}

bool frmAbo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dgDetalle && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->isAutoRepeat()) return false;
        if (event->type() == QEvent::KeyPress) return gridKeyDown(ke->key());
        gridKeyUp(ke->key());
        return false;
    }
    if ((watched == mNumero || watched == mCliente) && isEnabled()) {
        if (event->type() == QEvent::FocusOut && regained(static_cast<QFocusEvent *>(event))) kept_ = watched;
        if (event->type() == QEvent::FocusIn) {
            const auto *fe = static_cast<QFocusEvent *>(event);
            const bool quiet = quiet_.remove(watched) || (regained(fe) && kept_ == watched) || clearing_;
            kept_ = nullptr;
            if (!quiet) {
                if (watched == mNumero) NumberGotFocus();
                else clientGotFocus();
            }
        }
    }
    return ui::Form::eventFilter(watched, event);
}

MovementHeader frmAbo::HeaderFromScreen() const
{
    MovementHeader h;
    h.transaccion = transactionCode();
    h.numero = numberValue();
    h.fecha = mFecha->date();
    h.cliente = mCliente->text();
    h.mescon = periodKey_;
    h.tipotran = QString::fromLatin1(GoodsOut);
    // Days are read as an amount: a text that is no number is 0 days.
    h.dias = int(core::ParseAmount(mDias->text()).integerPart());
    h.fvencimiento = h.fecha.addDays(h.dias);
    h.vendedor = mVendedor->text();
    h.contcred = oContado->isChecked() ? 1 : 2;
    h.pedido = mNumero->text();
    h.tcliente = tNombre->text();
    h.ttel = tTel->text();
    h.tdir = tDir->text();
    h.tnit = tNit->text();
    h.pago = ctx().PaymentType;
    h.emisor = ctx().PaymentIssuer.toString();
    h.autorizacion = ctx().PaymentAuthorisation.toString();
    h.numpago = ctx().PaymentNumber;
    h.movid = DocumentId(h.transaccion, h.numero);
    h.envio = envio_;
    return h;
}

// ---------------------------------------------------------------- lines grid

bool frmAbo::gridKeyDown(int key)
{
    if (key == Qt::Key_F9 && !(goodsIn_ && DocumentReadOnly)) {
        // Cash and change: also for a read-only goods-out document.
        iTotals();
        ctx().PaymentType = 1;
        openChangeDialog();
        return true;
    }
    if (DocumentReadOnly) return false;
    switch (key) {
    case Qt::Key_Insert: {
        double limit = 0;
        core::RunShowingDbError(this, u"NO SE PUDO MODIFICAR LAS LINEAS DEL DOCUMENTO"_s,
                                [&] { limit = core::TransTypePrintSetting(1, transactionCode()); });
        if (limit == 0 || limit > double(lines_.size())) {
            openLineDialog(nullptr);
        } else {
            ui::MsgBox(this, QString::fromUtf8("Items exceden el máximo establecido"), ui::Buttons::Ok,
                       ui::Icon::Information, QStringLiteral("ERROR"));
        }
        return true;
    }
    case Qt::Key_Delete: {
        // At once, without asking: every line of the document with the
        // current line's article goes.
        const int row = dgDetalle->currentIndex().row();
        if (lines_.isEmpty()) return true;
        const MovementLine &l = lines_.value(row < 0 ? 0 : row);
        core::RunShowingDbError(this, u"NO SE PUDO MODIFICAR LAS LINEAS DEL DOCUMENTO"_s,
                                [&] { DeleteMovementLines(mainDb(), transactionCode(), numberValue(), l.codigo); });
        Activate();
        return true;
    }
    case Qt::Key_F8: openPaymentDialog(2); return true;
    case Qt::Key_F7: openPaymentDialog(3); return true;
    default: return false;
    }
}

void frmAbo::gridKeyUp(int key)
{
    if (DocumentReadOnly) return;
    if (ctx().SkipNextGridEnter) {
        ctx().SkipNextGridEnter = false;
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !lines_.isEmpty()) {
        const int row = dgDetalle->currentIndex().row();
        openLineDialog(&lines_[row < 0 ? 0 : row]);
    }
}

void frmAbo::openLineDialog(const MovementLine *line)
{
    if (!line_) line_ = new frmAbo2;
    line_->setDocument(
        {goodsIn_ ? u"C"_s : u"A"_s, transactionCode(), numberValue(), mCliente->text(), mOrden->text()});
    ctx().LineDialogNewLine = line == nullptr;
    if (line) {
        line_->mCodigo->setText(line->codigo);
        line_->tNomProd->setText(line->articulo);
        for (const auto &[box, value] :
             {std::pair{line_->mCantidad, line->cantidad}, std::pair{line_->mPrecio, line->precio},
              std::pair{line_->mDescuento, line->pordesc}})
            // Goods in copies the formatted amount, goods out the rounded one.
            box->setText(goodsIn_ ? core::FormatAmount(value, kAmount) : value.rounded(2).toString(2));
    } else {
        for (QLineEdit *e : {line_->mCodigo, line_->tNomProd, line_->mCantidad, line_->mPrecio, line_->mDescuento})
            e->clear();
    }
    // The line dialog leaves this window enabled.
    line_->show();
    line_->raise();
    line_->activateWindow();
    whenClosed(line_, [this] { refreshAfterDialog(); });
}

void frmAbo::openPaymentDialog(int kind)
{
    iTotals();
    if (!pago_) pago_ = new frmPago;
    // The data typed for this kind of payment come back; another kind starts empty.
    if (ctx().PaymentType == kind) {
        pago_->tEmisor->setText(ctx().PaymentIssuer.toString());
        pago_->tAutorizacion->setText(ctx().PaymentAuthorisation.toString());
        pago_->tNumero->setText(ctx().PaymentNumber);
    }
    ctx().PaymentType = kind;
    pago_->lTipox->setText(kind == 2 ? QStringLiteral("Datos del Cheque") : QStringLiteral("Datos de Tarjeta"));
    pago_->lTipoz->setText(kind == 2 ? QStringLiteral("Banco:") : QStringLiteral("Emisor:"));
    ui::OpenDialog(this, pago_);
    whenClosed(pago_, [this] { refreshAfterDialog(); });
}

void frmAbo::openChangeDialog()
{
    if (!cal_) {
        cal_ = new frmCal;
        connect(cal_, &frmCal::accepted, this, [this] {
            if (model_->rowCount() > 0) dgDetalle->setCurrentIndex(model_->index(0, 5));
        });
    }
    ui::OpenDialog(this, cal_);
    whenClosed(cal_, [this] { refreshAfterDialog(); });
}

void frmAbo::refreshAfterDialog()
{
    // Back from a dialog: the grid shows the stored lines again.
    Activate();
    if (dgDetalle->isEnabled()) dgDetalle->setFocus(Qt::ActiveWindowFocusReason);
}

void frmAbo::iTotals()
{
    sums_ = LineSums();
    core::RunShowingDbError(this, u"NO SE PUDIERON CALCULAR LOS TOTALES"_s,
                            [&] { sums_ = SumDocumentLines(mainDb(), transactionCode(), numberValue()); });
    ctx().PaymentTotal = sums_.valor;
    ctx().PaymentDiscount = sums_.descuento;
    ctx().PaymentSubTotal = sums_.valor + sums_.descuento;
}

// ---------------------------------------------------------------- save

bool frmAbo::CheckSaveFields()
{
    KeepTypedSeller = true;
    if (!partyChecked()) return false;
    if (!BusVen()) {
        ui::MsgBox(this, QStringLiteral("Ingrese un vendedor Valido"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("ERROR"));
        mVendedor->setEnabled(true);
        mVendedor->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void frmAbo::Save()
{
    // Nothing to store without an opened number, or for a read-only document.
    if (DocumentReadOnly || !documentOpen_) return;
    if (!CheckSaveFields()) return;
    storeHeader(envio_, {});
}

bool frmAbo::SaveInvoiced(const std::function<void(const db::Database &)> &writeCharge)
{
    if (DocumentReadOnly || !documentOpen_) return false;
    return storeHeader(1, writeCharge);
}

bool frmAbo::storeHeader(int envio, const std::function<void(const db::Database &)> &alongside)
{
    iTotals();
    MovementHeader h = HeaderFromScreen();
    h.envio = envio;
    ApplyLineSums(h, sums_, ctx().AgencyTaxFactor);
    const bool stored = core::RunShowingDbError(this, u"NO SE PUDO GUARDAR EL DOCUMENTO"_s, [&] {
        db::Transaction t(mainDb());
        if (alongside) alongside(mainDb());
        SaveGoodsOutHeader(mainDb(), h, NewDocument);
        t.commit();
    });
    if (!stored) return false;
    if (NewDocument) documentNumber_ = h.numero;
    envio_ = envio;
    clearToNumber();
    return true;
}

bool frmAbo::partyChecked()
{
    if (mCliente->text() != kOccasional) {
        if (!lookUpParty()) {
            ui::MsgBox(this, QStringLiteral("Ingrese un Cliente Valido"), ui::Buttons::Ok, ui::Icon::Information,
                       QStringLiteral("ERROR"));
            mCliente->setEnabled(true);
            restoreFocus(mCliente);
            return false;
        }
    } else if (tNombre->text().isEmpty()) {
        ui::MsgBox(this, QStringLiteral("Ingrese un nombre valido para cliente"), ui::Buttons::Ok,
                   ui::Icon::Information, QStringLiteral("ERROR"));
        tNombre->setEnabled(true);
        tNombre->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void frmAbo::VoidDocument()
{
    if (DocumentReadOnly) return;
    if (!core::RunShowingDbError(this, u"NO SE PUDO ANULAR EL DOCUMENTO"_s,
                                 [&] { VoidGoodsOutDocument(mainDb(), transactionCode(), numberValue()); }))
        return;
    clearToNumber();
}

}  // namespace tv::inventory
