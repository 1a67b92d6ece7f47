/*
 * Asks for a printed order, given by series and number, to be printed again. The button and Enter
 * in the number box both lead to one request, which runs a single update and tells the user
 * whether an order was changed.
 */
#include "sales/orders/facreimprime_window.h"

#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "sales/orders/voiding.h"
#include "sales/orders/windowparts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::orders {

fFacReimprime::fFacReimprime() : ui::Form(u"fFacReimprime"_s)
{
    setWindowTitle(u"Re-Impresion de Pedidos"_s);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont big = font();
    big.setPointSize(12);
    tSerie = ui::named(new QLineEdit(this), "tSerie");
    ui::LimitTyping(tSerie, 2);
    tNumero = ui::named(new QLineEdit(this), "tNumero");
    // Ten digits can exceed an int: 9999999999 makes toInt fail, and Request then answers as for
    // an order that does not exist.
    ui::LimitTyping(tNumero, 10);
    btImprimir = ui::named(new QPushButton(u"Imprimir"_s, this), "btImprimir");
    btRegresar = ui::named(new QPushButton(u"Salida"_s, this), "btRegresar");

    QFont bold = big;
    bold.setBold(true);
    tSerie->setFont(big);
    tNumero->setFont(big);
    FinishWithButtons(LabelledFields(this, {{u"Serie:"_s, tSerie}, {u"Numero:"_s, tNumero}}, &bold),
                      {btImprimir, btRegresar});
    // Gives 375 by 146 pixels.
    setFixedSize(5625 / 15, 2190 / 15);

    ui::SelectAllOnFocus(tSerie);
    ui::SelectAllOnFocus(tNumero);
    ui::InstallKeyFilter(tNumero, [](int &key) { core::FilterDigitKey(key); });
    ui::OnKey(tNumero, Qt::Key_Return, [this] { Request(); });
    connect(btImprimir, &QPushButton::clicked, this, &fFacReimprime::Request);
    ui::CloseOnClick(btRegresar, this);
}

void fFacReimprime::Request()
{
    if (tNumero->text().isEmpty()) return;
    bool ok = false;
    const int numero = tNumero->text().toInt(&ok);
    bool changed = false;
    // A false return means a database error already shown, so no second message follows. Without a
    // valid number, ok stops the expression before RequestReprint and changed stays false.
    if (!core::RunShowingDbError(this, u"NO SE PUDO ACTUALIZAR EL PEDIDO"_s,
                                 [&] { changed = ok && RequestReprint(core::mainDb(), tSerie->text(), numero); }))
        return;
    ui::Inform(this, changed ? u"PEDIDO ACTUALIZADO"_s : u"NO EXISTE UN PEDIDO IMPRESO CON ESA SERIE Y NUMERO"_s,
               u"RE IMPRESION"_s);
}

}  // namespace tv::orders
