#pragma once
// Deposit slips on a fresh database: the receivable setting of the documents'
// tests plus two banks with three accounts (two in quetzales at different
// banks, one in dollars), the payment types RC (quetzales) and RD (dollars)
// of the detailed entry, AB of the simple entry, and helpers for payments with
// their means and for slips.
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "receivables/deposits/slips.h"
#include "tests/receivables/documents/fixture.h"

namespace tv::test {

class DepositTest : public ReceivableTest {
protected:
    void SetUp() override
    {
        ReceivableTest::SetUp();
        core::ctx().CorporateName = QStringLiteral("DISTRIBUIDORA TRALVIO");
        exec("INSERT INTO BANCOS(CODIGO, BANCO) VALUES('01', 'BANCO INDUSTRIAL')");
        exec("INSERT INTO BANCOS(CODIGO, BANCO) VALUES('02', 'BANRURAL')");
        exec("INSERT INTO BANCOS_CUENTAS(BANCO, CUENTA, MONEDA) VALUES('01', '100-1', 'QTZ')");
        exec("INSERT INTO BANCOS_CUENTAS(BANCO, CUENTA, MONEDA) VALUES('02', '200-2', 'QTZ')");
        exec("INSERT INTO BANCOS_CUENTAS(BANCO, CUENTA, MONEDA) VALUES('01', '100-9', 'USD')");
        type("RC", "RECIBO DE CAJA", "A", "A", 1, 2, "M", "QTZ");
        type("RD", "RECIBO EN DOLARES", "A", "A", 1, 2, "M", "USD");
        type("AB", "ABONO SIMPLE", "A", "M", 1, 1, "M", "QTZ");
    }

    /// A payment of `type` with its cash and cheque means (and a deposit
    /// means that slips ignore).
    void payment(const char *type, int numero, const QDate &fecha, const char *cliente, Money cash, Money cheque,
                 Money deposit = {})
    {
        const QString t = QString::fromLatin1(type);
        const QString movId = t + u'-' + QString::number(numero);
        db::Query q(db, QStringLiteral("INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, TIPO, "
                                       "VALOR, ABONO, SALDO) VALUES(:id, :t, :n, :c, :f, 'A', :v, 0, :v2)"));
        q.bind(QStringLiteral(":id"), movId)
            .bind(QStringLiteral(":t"), t)
            .bind(QStringLiteral(":n"), numero)
            .bind(QStringLiteral(":c"), cliente)
            .bind(QStringLiteral(":f"), fecha)
            .bind(QStringLiteral(":v"), cash + cheque + deposit)
            .bind(QStringLiteral(":v2"), cash + cheque + deposit)
            .exec();
        auto means = [&](const char *kind, Money amount) {
            if (amount.isZero()) return;
            db::Query m(db, QStringLiteral("INSERT INTO CXC_PAGOS(MOV_ID, CXC_TRANSACCION, NUMERO, TIPO_PAGO, "
                                           "MONEDA, TASA, VALOR, TOTAL) VALUES(:id, :t, :n, :k, 'QTZ', 1, :v, :tot)"));
            m.bind(QStringLiteral(":id"), movId)
                .bind(QStringLiteral(":t"), t)
                .bind(QStringLiteral(":n"), numero)
                .bind(QStringLiteral(":k"), kind)
                .bind(QStringLiteral(":v"), amount)
                .bind(QStringLiteral(":tot"), amount)
                .exec();
        };
        means("EF", cash);
        means("CH", cheque);
        means("DP", deposit);
    }

    /// A pending slip saved as the new-slip window saves it; its number.
    int slip(const char *boleta, const char *banco = "01", const char *cuenta = "100-1", const char *moneda = "QTZ",
             Money efectivo = Money(100), Money cheques = Money(0), const QDate &fecha = QDate(2026, 3, 16))
    {
        deposits::NewDepositSlip s{QString::fromLatin1(banco),
                                   QString::fromLatin1(cuenta),
                                   QString::fromLatin1(moneda),
                                   QString::fromLatin1(boleta),
                                   fecha,
                                   QStringLiteral("ana"),
                                   efectivo,
                                   cheques};
        const std::optional<int> n = deposits::SaveDepositSlip(db, s);
        EXPECT_TRUE(n.has_value()) << boleta;
        return n.value_or(0);
    }

    QVariant scalar(const QString &sql) { return db.scalar(sql); }
    QVariant scalar(const char *sql) { return db.scalar(QString::fromUtf8(sql)); }
    QString slipState(int numero)
    {
        return scalar(QStringLiteral("SELECT ESTADO FROM CXC_DEPOSITOS_ENC WHERE NUMERO = %1").arg(numero)).toString();
    }
};

}  // namespace tv::test
