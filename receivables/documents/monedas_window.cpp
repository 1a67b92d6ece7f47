/*
 * Shows the rows of ListCurrencies in a three-column tree that can only be looked at and closed.
 * The constructor builds the widgets and wires them. Reload does the reading, both on show and on
 * each activation, and replaces the rows each time.
 */
#include "receivables/documents/monedas_window.h"

#include "core/dberrorbox.h"
#include "core/workcontext.h"
#include "platform/ui/widgets.h"
#include "receivables/documents/monedas.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::receivables {

using ui::named;

frmBancos_Monedas::frmBancos_Monedas() : ui::Form(QStringLiteral("frmBancos_Monedas"))
{
    setWindowTitle(QStringLiteral("Catalgo de Monedas"));
    lvData = named(new QTreeWidget(this), "lvData");
    lvData->setRootIsDecorated(false);
    lvData->setHeaderLabels({QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION"), QStringLiteral("SIGNO")});
    lvData->setColumnWidth(1, 260);
    cSalida = named(new QPushButton(QStringLiteral("Salida"), this), "cSalida");
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(lvData, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cSalida);
    lay->addLayout(buttons);
    resize(480, 360);

    connect(cSalida, &QPushButton::clicked, this, &QWidget::close);
    connect(this, &ui::Form::activated, this, &frmBancos_Monedas::Reload);
}

void frmBancos_Monedas::onShow() { Reload(); }

void frmBancos_Monedas::Reload()
{
    // Cleared before the read, so a failed query leaves an empty list and not the rows of an
    // earlier read.
    lvData->clear();
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS MONEDAS"_s, [this] {
        // The tree given as parent owns the new item, so the next clear() deletes it.
        for (const Currency &c : ListCurrencies(core::mainDb()))
            new QTreeWidgetItem(lvData, {c.codigo, c.moneda, c.signo});
    });
}

}  // namespace tv::receivables
