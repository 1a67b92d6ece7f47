/*
 * Asks for the tax mode by one of three buttons and leaves the answer in the work context, where
 * the opener reads it after the dialog closes.
 */
#include "inventory/entry/selhonduras_window.h"

#include "core/workcontext.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv::inventory {

using core::ctx;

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
        // The index is captured by value, so each button keeps its own: IVA INCLUIDO stores 1, IVA
        // DETALLADO 2 and EXTENTO DE IVA 3.
        connect(cForma[i], &QPushButton::clicked, this, [this, i] {
            ctx().TaxMode = i + 1;
            close();
        });
    }
    setFixedSize(260, 170);
}

// Closing without pressing a button therefore leaves mode 1, not the mode of the previous
// document.
void frmSelHonduras::onShow() { ctx().TaxMode = 1; }

}  // namespace tv::inventory
