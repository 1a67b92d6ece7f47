/*
 * Supplies the lists, rates and totals for the means a payment is made with, and stores those
 * means in CXC_PAGOS. ConversionFor picks the direction of a conversion; its result must go both
 * to StoredDepositRate, which finds the rate, and to Converted, which applies it. TotalMeans and
 * SavePaymentMeans convert nothing, since each line brings its own rate and total.
 */
#include "receivables/documents/paymentmeans.h"
#include "platform/db/dialect.h"

#include "receivables/documents/documents.h"

namespace tv::receivables {

QStringList SystemBanks(const db::Database &db)
{
    db::Query q(db,
                QStringLiteral("SELECT NOMBRE FROM BANCOS_SISTEMA ORDER BY ") + db::spanish(QStringLiteral("NOMBRE")));
    q.exec();
    QStringList out;
    while (q.next()) out << q.text(0);
    return out;
}

QStringList CurrencyEntriesByName(const db::Database &db)
{
    // Descending order puts QUETZALES before DOLARES.
    db::Query q(db, QStringLiteral("SELECT CODIGO, MONEDA FROM MONEDAS ORDER BY MONEDA DESC"));
    q.exec();
    QStringList out;
    while (q.next()) out << CodeEntry(q.text(0), q.text(1));
    return out;
}

Conversion ConversionFor(const QString &means, const QString &type, const QString &cost)
{
    if (means == type) return Conversion::Same;
    // With Q as cost currency, $ paid on a Q type multiplies and Q paid on a $ type divides. Two
    // different currencies that are both not the cost one also divide.
    return type == cost ? Conversion::Multiply : Conversion::Divide;
}

std::optional<Money> StoredDepositRate(const db::Database &db, Conversion c, const QString &means, const QString &type)
{
    if (c == Conversion::Same) return Money(1);
    const bool divide = c == Conversion::Divide;
    // Dividing takes the selling rate of the type's currency, multiplying the buying rate of the
    // means' currency.
    db::Query q(db, divide ? QStringLiteral("SELECT VENTA AS TASA FROM MONEDAS_TASAS WHERE MONEDA_A = :m")
                           : QStringLiteral("SELECT COMPRA AS TASA FROM MONEDAS_TASAS WHERE MONEDA_A = :m"));
    q.bindCode(QStringLiteral(":m"), divide ? type : means).exec();
    if (!q.next() || q.isNull(QStringLiteral("TASA"))) return std::nullopt;
    const Money rate = q.money(QStringLiteral("TASA"));
    // A missing row, a null and a zero all give no rate, so a rate that is returned can be divided
    // by.
    if (rate == Money()) return std::nullopt;
    return rate;
}

Money Converted(Money amount, Money rate, Conversion c)
{
    // At a rate of 8, 100 becomes 12.50 when divided and 800 when multiplied.
    switch (c) {
    case Conversion::Same: return amount;
    case Conversion::Divide: return amount / rate;
    case Conversion::Multiply: return amount * rate;
    }
    return amount;
}

void SavePaymentMeans(const db::Database &db, const QString &movId, const QString &transaccion, qlonglong numero,
                      const QList<PaymentMeansLine> &lines, const QString &montran, int depositNumber)
{
    // The old rows go first, so the lines replace what was stored and an empty list just removes
    // it. No transaction is opened here: the caller needs one for delete and inserts to stand or
    // fall together.
    db::Query drop(db, QStringLiteral("DELETE FROM CXC_PAGOS WHERE MOV_ID = :id"));
    drop.bind(QStringLiteral(":id"), movId).exec();
    db::Query add(db, QStringLiteral("INSERT INTO CXC_PAGOS(MOV_ID, CXC_TRANSACCION, NUMERO, TIPO_PAGO, MONEDA, TASA, "
                                     "VALOR, TOTAL, MONTRAN, BANCO, NUMERO_EX, NUMERO_DEPOSITO) "
                                     "VALUES(:id, :t, :n, :tp, :m, :tasa, :v, :total, :mt, :b, :nx, :dep)"));
    for (const PaymentMeansLine &l : lines) {
        add.bind(QStringLiteral(":id"), movId).bindCode(QStringLiteral(":t"), transaccion);
        add.bind(QStringLiteral(":n"), numero).bind(QStringLiteral(":tp"), l.tipoPago);
        add.bindCode(QStringLiteral(":m"), l.moneda).bind(QStringLiteral(":tasa"), l.tasa);
        add.bind(QStringLiteral(":v"), l.valor).bind(QStringLiteral(":total"), l.total);
        // Deposits leave the type's currency unset, cash leaves bank and number unset.
        if (l.tipoPago == QStringLiteral("DP")) add.bindNull(QStringLiteral(":mt"));
        else add.bindCode(QStringLiteral(":mt"), montran);
        if (l.tipoPago == QStringLiteral("EF")) {
            add.bindNull(QStringLiteral(":b")).bindNull(QStringLiteral(":nx"));
        } else {
            add.bind(QStringLiteral(":b"), l.banco.trimmed()).bind(QStringLiteral(":nx"), l.numeroEx.trimmed());
        }
        add.bind(QStringLiteral(":dep"), depositNumber).exec();
    }
}

MeansTotals TotalMeans(const QList<PaymentMeansLine> &lines, const std::function<void()> &mixed)
{
    MeansTotals t;
    // Cash lines are taken before cheque lines whatever their order in the list, and lines of
    // other kinds are left out.
    for (const char *kind : {"EF", "CH"}) {
        for (const PaymentMeansLine &l : lines) {
            if (l.tipoPago != QLatin1String(kind)) continue;
            const QString code = l.moneda.trimmed();
            if (t.MeansCurrency.isEmpty()) t.MeansCurrency = code;
            // Each line is compared with the one before it, not with the first: Q, $, $ calls
            // mixed once, Q, $, Q twice. The amounts are added all the same, and MeansCurrency
            // ends as the last line's currency.
            if (code != t.MeansCurrency) {
                if (mixed) mixed();
                t.oneCurrency = false;
            }
            t.MeansCurrency = code;
            (l.tipoPago == QStringLiteral("EF") ? t.CashMeansTotal : t.ChequeMeansTotal) += l.valor;
            t.ConvertedMeansTotal += l.total;
        }
    }
    return t;
}

}  // namespace tv::receivables
