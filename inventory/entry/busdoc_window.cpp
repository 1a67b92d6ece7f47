#include "inventory/entry/busdoc_window.h"

#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/workcontext.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::inventory {

using core::ctx;

namespace {
constexpr int kSortRole = Qt::UserRole + 1;
enum Column { Numero, Fecha, Nit, Nombre, Vendedor, Valor, ColumnCount };

QStandardItem *cell(const QString &text, const QVariant &sortKey, bool right = false)
{
    auto *item = new QStandardItem(text);
    item->setData(sortKey, kSortRole);
    if (right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    item->setEditable(false);
    return item;
}
}  // namespace

frmBusDoc::frmBusDoc() : ui::Form(QStringLiteral("frmBusDoc"))
{
    setWindowTitle(QStringLiteral("Consulta de Movimientos"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *panel = new QGroupBox(this);
    opNumero = new QRadioButton(QStringLiteral("Numero"), panel);
    opNumero->setObjectName(QStringLiteral("opNumero"));
    opCliente = new QRadioButton(QStringLiteral("Cliente"), panel);
    opCliente->setObjectName(QStringLiteral("opCliente"));
    opFecha = new QRadioButton(QStringLiteral("Fecha"), panel);
    opFecha->setObjectName(QStringLiteral("opFecha"));
    opVendedor = new QRadioButton(QStringLiteral("Vendedor"), panel);
    opVendedor->setObjectName(QStringLiteral("opVendedor"));
    opNit = new QRadioButton(QStringLiteral("Nit"), panel);
    opNit->setObjectName(QStringLiteral("opNit"));
    auto *options = new QHBoxLayout(panel);
    options->addWidget(new QLabel(QStringLiteral("ORDENAR POR:")));
    for (QRadioButton *b : {opNumero, opCliente, opFecha, opVendedor, opNit}) options->addWidget(b);
    options->addStretch(1);

    model_ = new QStandardItemModel(this);
    model_->setSortRole(kSortRole);
    dgDatos = new QTableView(this);
    dgDatos->setObjectName(QStringLiteral("dgDatos"));
    dgDatos->setModel(model_);
    dgDatos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgDatos->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgDatos->setSelectionMode(QAbstractItemView::SingleSelection);
    dgDatos->verticalHeader()->hide();

    btAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    btAceptar->setObjectName(QStringLiteral("btAceptar"));
    btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btAceptar);
    buttons->addWidget(btCancelar);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(panel);
    lay->addWidget(dgDatos, 1);
    lay->addLayout(buttons);
    resize(720, 420);

    connect(opNumero, &QRadioButton::clicked, this, [this] { SortBy(Numero); });
    connect(opFecha, &QRadioButton::clicked, this, [this] { SortBy(Fecha); });
    connect(opNit, &QRadioButton::clicked, this, [this] { SortBy(Nit); });
    connect(opVendedor, &QRadioButton::clicked, this, [this] { SortBy(Vendedor); });
    connect(opCliente, &QRadioButton::clicked, this, [this] { SortBy(Nombre); });
    connect(btAceptar, &QPushButton::clicked, this, &frmBusDoc::Accept);
    connect(btCancelar, &QPushButton::clicked, this, &QWidget::close);
    connect(dgDatos, &QTableView::doubleClicked, this, [this] {
        btAceptar->setFocus();
        Accept();
    });
}

void frmBusDoc::onShow() { Load(); }

void frmBusDoc::Load()
{
    // Each opening lists afresh.
    model_->clear();
    request_ = ParsePickerRequest(ctx().DocumentPickerRequest);
    const bool goodsIn = request_.caller == PickerCaller::GoodsIn;
    model_->setHorizontalHeaderLabels({QStringLiteral("Numero"), QStringLiteral("Fecha"), QStringLiteral("Nit"),
                                       goodsIn ? QStringLiteral("Proveedor") : QStringLiteral("Cliente"),
                                       QStringLiteral("Vendedor"), QStringLiteral("Valor")});
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS DOCUMENTOS"_s, [&] {
        for (const PickedDocument &d : PickerDocuments(core::mainDb(), request_)) {
            model_->appendRow({cell(QString::number(d.numero), d.numero, true),
                               cell(core::FormatDate(d.fecha), d.fecha), cell(d.nit, d.nit), cell(d.nombre, d.nombre),
                               cell(d.vendedor, d.vendedor),
                               cell(core::FormatAmount(d.valor), QVariant::fromValue(d.valor.raw()), true)});
        }
    });
    // Widths as the old grid had them, in twips.
    const int twips[ColumnCount] = {800, 1000, 1000, 3000, 3000, 1000};
    for (int c = 0; c < ColumnCount; ++c) dgDatos->setColumnWidth(c, twips[c] / 15);
    if (model_->rowCount() > 0) dgDatos->setCurrentIndex(model_->index(0, 0));
}

void frmBusDoc::SortBy(int column)
{
    model_->sort(column, Qt::AscendingOrder);
    if (model_->rowCount() > 0) dgDatos->setCurrentIndex(model_->index(0, 0));
}

void frmBusDoc::Accept()
{
    const QModelIndex current = dgDatos->currentIndex();
    // An empty list returns no number.
    if (current.isValid()) {
        const QString number = model_->item(current.row(), Numero)->text();
        ctx().SearchReturnedFlag = true;
        Q_EMIT picked(number);
    }
    close();
}

}  // namespace tv::inventory
