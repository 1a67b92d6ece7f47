#pragma once
// An order invoice's page composed straight on the page model, for the
// baselines of the invoice benchmarks: the number, the header's texts, six
// texts per line (quantity, unit, code, description, unit price and value,
// the amounts as the forms show them), the amount in words and the totals.
#include "bench/samework.h"
#include "core/format.h"
#include "core/helpers.h"
#include "platform/db/money.h"

#include <QSqlQuery>

namespace tv::bench {

/// `lines` holds the order's lines in the column order of the invoice's own
/// statement (CODIGO, ARTICULO, VALOR, PRECIO, CANTIDAD, RVALOR, RPRECIO,
/// MEDIDA, ...). `header` holds the header's texts and `totals` the amounts
/// at its foot.
inline bool SendInvoicePageDirectly(const QString &title, int numero, const QStringList &header,
                                    const QList<Money> &totals, const QList<QVariantList> &lines)
{
    DirectPages page(title, {QStringLiteral("Draft 20cpi"), 8});
    page.text(14, 2.6, QString::number(numero));
    double y = 4.2;
    for (const QString &t : header) page.text(0.2, y += 0.5, t);
    y = 8.9;
    Money sum;
    for (const QVariantList &l : lines) {
        const Money valor = Money::fromVariant(l[2]), cantidad = Money::fromVariant(l[4]);
        const QVariant &precio = l[6];
        page.text(0.1, y, core::FormatAmount(cantidad));
        page.text(1.8, y, l[7].toString());
        page.text(3.7, y, l[0].toString());
        page.text(6, y, l[1].toString());
        page.text(13, y,
                  precio.isNull() ? QString() : core::FormatAmount(Money::fromVariant(precio)).rightJustified(12));
        page.text(15, y, core::FormatAmount(valor).rightJustified(12));
        sum += valor;
        y += 0.85;
    }
    page.text(1.25, y, core::AmountInWords(sum));
    for (const Money &m : totals) page.text(15, y += 0.76, core::FormatAmount(m).rightJustified(12));
    return page.send();
}

}  // namespace tv::bench
