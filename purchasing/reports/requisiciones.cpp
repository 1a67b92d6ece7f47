/*
 * Shows the current month's requisitions in a list that is read from the database and then sorted
 * in memory. LoadList fills it when the window is shown and again whenever it is activated;
 * ColumnClick either reloads or sorts the rows already there. The two share order_, which is empty
 * while the rows stand in the order of the query.
 */
#include "purchasing/reports/requisiciones.h"

#include "core/dberrorbox.h"
#include "core/mainmenu.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/ui/widgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::purchasing {

frmTraslados_Req::frmTraslados_Req() : ui::Form(u"frmTraslados_Req"_s)
{
    setWindowTitle(u"Requisicion de Mercaderia"_s);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *v = new QVBoxLayout(this);
    mTitulo = ui::named(new QLabel(u"REQUISICION DE MERCADERIAS"_s, this), "mTitulo");
    QFont big = mTitulo->font();
    big.setBold(true);
    big.setPointSize(14);
    mTitulo->setFont(big);
    mTitulo->setAlignment(Qt::AlignCenter);
    v->addWidget(mTitulo);
    lvData = ui::named(new QTreeWidget(this), "lvData");
    lvData->setRootIsDecorated(false);
    lvData->setHeaderLabels({u"NUMERO"_s, u"FECHA"_s, u"USUARIO"_s, u"ESTADO"_s, u"BODEGA"_s, u"ENTREGA"_s});
    lvData->setSortingEnabled(false);
    // Has to follow setSortingEnabled(false), which also turns off clickable titles in Qt; without
    // clickable sections sectionClicked would not be emitted. Qt's own sorting stays off so that
    // ColumnClick decides the order.
    lvData->header()->setSectionsClickable(true);
    v->addWidget(lvData);
    auto *buttons = new QHBoxLayout;
    cNuevo = ui::named(new QPushButton(u"Agregar"_s, this), "cNuevo");
    cModificar = ui::named(new QPushButton(u"Modificar"_s, this), "cModificar");
    cImprimir = ui::named(new QPushButton(u"Imprimir"_s, this), "cImprimir");
    cFiltros = ui::named(new QPushButton(u"Filtros"_s, this), "cFiltros");
    cEliminar = ui::named(new QPushButton(u"Eliminar"_s, this), "cEliminar");
    cSalida = ui::named(new QPushButton(u"Salida"_s, this), "cSalida");
    for (QPushButton *b : {cNuevo, cModificar, cImprimir, cFiltros, cEliminar, cSalida}) buttons->addWidget(b);
    v->addLayout(buttons);
    resize(720, 420);

    connect(lvData->header(), &QHeaderView::sectionClicked, this, &frmTraslados_Req::ColumnClick);
    // Coming back to the window re-reads the list, which also drops any sort and selection the
    // user had made.
    connect(this, &ui::Form::activated, this, &frmTraslados_Req::LoadList);
    ui::CloseOnClick(cSalida, this);
}

void frmTraslados_Req::onShow() { LoadList(); }

// Brings the main menu back before the window goes away.
bool frmTraslados_Req::onClose()
{
    core::MainMenuWindow().show();
    return true;
}

// The list is emptied before the query, so a failed read does not leave old rows looking current.
void frmTraslados_Req::LoadList()
{
    lvData->clear();
    order_.reset();
    lvData->header()->setSortIndicatorShown(false);
    const QDate today = Clock::today();
    const QDate first(today.year(), today.month(), 1);
    const QString dateFormat = u"dd-MMM-yyyy"_s;
    core::RunShowingDbError(this, u"NO SE PUDO LEER LAS REQUISICIONES"_s, [&] {
        // The whole month: from its first midnight to the first of the next.
        db::Query q =
            core::mainDb().prepare(u"SELECT NUMERO, FECHA, USUARIO, ESTADO, CLIENTE, FECHA_ENTREGA FROM REQ_ENC "
                                   "WHERE FECHA >= :desde AND FECHA < :hasta ORDER BY NUMERO"_s);
        // The upper bound is excluded and addMonths carries over the year: on 15 December the
        // range runs from 1 December 00:00 up to 1 January 00:00.
        q.bind(u":desde"_s, QDateTime(first, QTime(0, 0)));
        q.bind(u":hasta"_s, QDateTime(first.addMonths(1), QTime(0, 0)));
        q.exec();
        while (q.next()) {
            auto *item = new QTreeWidgetItem(lvData);
            item->setText(0, q.text(u"NUMERO"_s));
            item->setText(1, fmt::FormatValue(q.value(u"FECHA"_s), dateFormat));
            item->setText(2, q.text(u"USUARIO"_s).toLower());
            item->setText(3, q.text(u"ESTADO"_s));
            item->setText(4, q.isNull(u"CLIENTE"_s) ? u"N/A"_s : q.text(u"CLIENTE"_s));
            item->setText(5, q.isNull(u"FECHA_ENTREGA"_s) ? u"N/A"_s
                                                          : fmt::FormatValue(q.value(u"FECHA_ENTREGA"_s), dateFormat));
        }
    });
}

void frmTraslados_Req::ColumnClick(int column)
{
    if (column == 0) {
        LoadList();
        return;
    }
    // An empty order_ is not equal to AscendingOrder, so the first click after a load sorts
    // ascending. The order is shared by the columns: clicking FECHA and then USUARIO sorts USUARIO
    // descending.
    order_ = order_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    lvData->header()->setSortIndicatorShown(true);
    // The texts are compared, not the values. FECHA still comes out by day, since its rows lie in
    // one month and the text starts with the day.
    lvData->sortItems(column, *order_);
}

}  // namespace tv::purchasing
