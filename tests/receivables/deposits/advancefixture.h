#pragma once
// Advances on a fresh database: the receivable fixture (clerk "ana", clients
// c01 and c02, currencies QTZ and USD, March 2026 open, February closed) plus
// two banks with two QTZ accounts each and one USD account, and the receipt
// types advances become: "AN" numbered by the system for QTZ, "AND" typed by
// the cashier for USD.
#include "core/helpers.h"
#include "platform/db/money.h"
#include "tests/receivables/documents/fixture.h"

namespace tv::test {

class AdvanceTest : public ReceivableTest {
protected:
    void SetUp() override
    {
        ReceivableTest::SetUp();
        core::ctx().AgencyName = QStringLiteral("AGENCIA CENTRAL");
        exec("INSERT INTO BANCOS(CODIGO, BANCO) VALUES('01', 'BANCO UNO')");
        exec("INSERT INTO BANCOS(CODIGO, BANCO) VALUES('02', 'BANCO DOS')");
        for (const char *sql : {"INSERT INTO BANCOS_CUENTAS(BANCO, CUENTA, MONEDA) VALUES('01', '111', 'QTZ')",
                                "INSERT INTO BANCOS_CUENTAS(BANCO, CUENTA, MONEDA) VALUES('01', '112', 'QTZ')",
                                "INSERT INTO BANCOS_CUENTAS(BANCO, CUENTA, MONEDA) VALUES('02', '221', 'QTZ')",
                                "INSERT INTO BANCOS_CUENTAS(BANCO, CUENTA, MONEDA) VALUES('02', '222', 'QTZ')",
                                "INSERT INTO BANCOS_CUENTAS(BANCO, CUENTA, MONEDA) VALUES('01', '119', 'USD')"})
            exec(sql);
        type("AN", "APLICACION DE ANTICIPO", "A", "A", 50, 2, "A", "QTZ");
        type("AND", "APLICACION DE ANTICIPO US$", "A", "M", 1, 2, "A", "USD");
        exec("UPDATE MONEDAS SET CH_ANTICIPOS = 'AN' WHERE CODIGO = 'QTZ'");
        exec("UPDATE MONEDAS SET CH_ANTICIPOS = 'AND' WHERE CODIGO = 'USD'");
    }

    /// A stored advance.
    void advance(int numero, const char *banco, const char *cuenta, const char *boleta, QDate fecha,
                 const char *efectivo, const char *cheques = "0", const char *estado = "P", const char *agencia = "01",
                 const char *moneda = "QTZ")
    {
        const Money ef = core::ParseAmount(efectivo), ch = core::ParseAmount(cheques);
        db::Query q(db, QStringLiteral("INSERT INTO CXC_ANTICIPOS(NUMERO, BANCO, CUENTA, BOLETA, FECHA, FECHA_OP, "
                                       "USUARIO, EFECTIVO, CHEQUES, ESTADO, TOTAL, MONEDA, AGENCIA) "
                                       "VALUES(:n, :b, :c, :s, :f, :op, 'luis', :ef, :ch, :e, :t, :m, :a)"));
        q.bind(QStringLiteral(":n"), numero).bind(QStringLiteral(":b"), banco).bind(QStringLiteral(":c"), cuenta);
        q.bind(QStringLiteral(":s"), boleta).bind(QStringLiteral(":f"), fecha);
        q.bind(QStringLiteral(":op"), QDateTime(fecha, QTime(15, 5)));
        q.bind(QStringLiteral(":ef"), ef).bind(QStringLiteral(":ch"), ch).bind(QStringLiteral(":e"), estado);
        q.bind(QStringLiteral(":t"), ef + ch).bind(QStringLiteral(":m"), moneda).bind(QStringLiteral(":a"), agencia);
        q.exec();
    }
    QString state(int numero)
    {
        return db.scalar(QStringLiteral("SELECT ESTADO FROM CXC_ANTICIPOS WHERE NUMERO = %1").arg(numero)).toString();
    }
    int count(const char *sql) { return db.scalar(QString::fromUtf8(sql)).toInt(); }
    static QDate march(int day) { return QDate(2026, 3, day); }
};

}  // namespace tv::test
