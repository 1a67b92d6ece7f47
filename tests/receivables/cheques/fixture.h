/*
 * Prepares receivable data for cheque tests by writing rows straight into the tables with SQL, so
 * a test can start from any state without going through the windows. SetUp lays down what every
 * test needs, while the receipt types and company accounts come only with a call to applying().
 * Charges, cheques and provisions are then added one by one, and a charge has to exist before a
 * provision is put on it, because the provision also updates the charge's row. Results are read
 * back with money() and count() through the same connection.
 */
#pragma once
// Post-dated and rejected cheques on a fresh database: the receivable
// fixture plus banks, an invoice type, charges of client c01 and cheques.
#include "core/windowregistry.h"
#include "receivables/cheques/register.h"
#include "tests/receivables/documents/fixture.h"
#include "tests/support/widgets.h"

#include <QTest>

namespace tv::test {

class ChequeTest : public ReceivableTest {
protected:
    void SetUp() override
    {
        // The base goes first because exec() and type() below need the database it prepares.
        ReceivableTest::SetUp();
        cheques::RegisterChequeWindows();
        // cheque() writes this bank's name on its rows, and applying() uses the other name for the
        // company's own bank.
        exec("INSERT INTO BANCOS_SISTEMA(NOMBRE) VALUES('BANCO AGRICOLA')");
        exec("INSERT INTO BANCOS_SISTEMA(NOMBRE) VALUES('BANCO INDUSTRIAL')");
        type("FC", "FACTURA CREDITO", "C", "M");
        type("FD", "FACTURA DOLARES", "C", "M", 1, 1, "M", "USD");
    }

    /// The receipt types cheques are applied in (RP for QTZ, RD for USD) and one
    /// company account per currency; returns the QTZ account's IDTABLA.
    QString applying()
    {
        type("RP", "RECIBO CHEQUE POST FECHADO", "A", "M");
        type("RD", "RECIBO CHEQUE POST FECHADO US$", "A", "M", 1, 1, "M", "USD");
        // The receipt types exist by now, so each currency points to a real one. An UPDATE without
        // a matching row changes nothing and raises no error, so both currencies must already be
        // in MONEDAS.
        exec("UPDATE MONEDAS SET CH_POSTFECHADOS = 'RP' WHERE CODIGO = 'QTZ'");
        exec("UPDATE MONEDAS SET CH_POSTFECHADOS = 'RD' WHERE CODIGO = 'USD'");
        exec("INSERT INTO BANCOS(CODIGO, BANCO) VALUES('01', 'BANCO INDUSTRIAL')");
        exec("INSERT INTO BANCOS_CUENTAS(BANCO, CUENTA, MONEDA) VALUES('01', '001-1', 'QTZ')");
        exec("INSERT INTO BANCOS_CUENTAS(BANCO, CUENTA, MONEDA) VALUES('01', '002-2', 'USD')");
        // The database assigns IDTABLA, so it is looked up by account number. A test that needs
        // the USD account has to query '002-2' itself.
        return db.scalar(QStringLiteral("SELECT IDTABLA FROM BANCOS_CUENTAS WHERE CUENTA = '001-1'")).toString();
    }

    /// A charge of c01 with its balance and promised part (nullptr: Null).
    void charge(const char *type, int numero, const char *saldo, const char *postfe = nullptr)
    {
        // VALOR and SALDO both take saldo and ABONO is 0, so the charge is wholly unpaid: "150"
        // gives 150 - 0 = 150.
        db::Query q(db, QStringLiteral("INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, TIPO, "
                                       "VALOR, ABONO, SALDO, POSTFE_VAL) VALUES(:id, :t, :n, 'c01', :f, 'C', :v, 0, "
                                       ":s, :p)"));
        // The key joins type and number, so FC with 7 becomes FC-7.
        q.bind(QStringLiteral(":id"), QString::fromLatin1(type) + u'-' + QString::number(numero))
            .bind(QStringLiteral(":t"), type)
            .bind(QStringLiteral(":n"), numero)
            .bind(QStringLiteral(":f"), QDate(2026, 3, 2))
            .bind(QStringLiteral(":v"), Money::fromDouble(QString::fromLatin1(saldo).toDouble()))
            .bind(QStringLiteral(":s"), Money::fromDouble(QString::fromLatin1(saldo).toDouble()));
        // Null and "0" are kept apart here, so tests can cover charges on which nothing was ever
        // promised.
        if (postfe) q.bind(QStringLiteral(":p"), Money::fromDouble(QString::fromLatin1(postfe).toDouble()));
        else q.bindNull(QStringLiteral(":p"), QMetaType(QMetaType::Double));
        q.exec();
    }
    /// A cheque of c01 stored as registered.
    void cheque(int numero, const char *valor, const char *estado = "P", const char *moneda = "QTZ",
                const QDate &fecha = QDate(2026, 3, 16))
    {
        // FECHA and FECHA_OP share one value, and the reception date is fixed at 10 March, six
        // days before the default cheque date. No charge is touched; that is left to provision().
        db::Query q(db, QStringLiteral("INSERT INTO CXC_CHEQUESPOST_ENC(NUMERO, CLIENTE, BANCO, NUMERO_CH, FECHA, "
                                       "VALOR, FECHA_OP, ESTADO, MONEDA, USUARIO, FECHA_RECEPCION) VALUES(:n, 'c01', "
                                       "'BANCO AGRICOLA', :ch, :f, :v, :f, :e, :m, 'ana', :r)"));
        q.bind(QStringLiteral(":n"), numero)
            .bind(QStringLiteral(":ch"), QStringLiteral("CH-%1").arg(numero))
            .bind(QStringLiteral(":f"), fecha)
            .bind(QStringLiteral(":v"), Money::fromDouble(QString::fromLatin1(valor).toDouble()))
            .bind(QStringLiteral(":e"), estado)
            .bind(QStringLiteral(":m"), moneda)
            .bind(QStringLiteral(":r"), QDate(2026, 3, 10))
            .exec();
    }
    /// A provision of cheque `numero` on a charge, its mirror raised too.
    void provision(int numero, const char *type, int documento, const char *valor, const char *total = nullptr)
    {
        const Money v = Money::fromDouble(QString::fromLatin1(valor).toDouble());
        // The currency is fixed at QTZ and the rate at 1, so TOTAL equals VALOR unless the caller
        // passes a different total.
        db::Query q(db, QStringLiteral("INSERT INTO CXC_CHEQUESPOST_DET(NUMERO, CXC_TRANSACCION, CXC_NUMERO, MONEDA, "
                                       "VALOR, TASA, TOTAL) VALUES(:n, :t, :d, 'QTZ', :v, 1, :x)"));
        q.bind(QStringLiteral(":n"), numero)
            .bind(QStringLiteral(":t"), type)
            .bind(QStringLiteral(":d"), documento)
            .bind(QStringLiteral(":v"), v)
            .bind(QStringLiteral(":x"), total ? Money::fromDouble(QString::fromLatin1(total).toDouble()) : v)
            .exec();
        // COALESCE lets a Null promise count as 0; otherwise Null + 50 would stay Null. A promise
        // of 100 plus a provision of 50 becomes 150. The amount added is VALOR, even when a
        // separate total was given. If no charge matches, nothing is updated and no error is
        // raised.
        db::Query m(db, QStringLiteral("UPDATE CXC_ENC SET POSTFE_VAL = COALESCE(POSTFE_VAL, 0) + :v "
                                       "WHERE CXC_TRANSACCION = :t AND NUMERO = :d"));
        m.bind(QStringLiteral(":v"), v).bind(QStringLiteral(":t"), type).bind(QStringLiteral(":d"), documento).exec();
    }
    /// A money column of one row ("null" for a Null value).
    QString money(const QString &sql)
    {
        // Null is told apart from zero, so a test can check that a column was left unset and not
        // merely cleared.
        const QVariant v = db.scalar(sql);
        return v.isNull() ? QStringLiteral("null") : Money::fromVariant(v).toString(2);
    }
    qlonglong count(const QString &sql) { return db.scalar(sql).toLongLong(); }

    template <class W>
    W *window(const char *name)
    {
        return core::Window<W>(QString::fromLatin1(name));
    }
    static void activate(QWidget *w)
    {
        // Activation is only a request to the window system, so the helper waits for it before a
        // test sends keys or checks focus. A timeout is recorded as a failure, but the test
        // carries on.
        w->activateWindow();
        EXPECT_TRUE(tv::test::waitActive(w));
    }
};

}  // namespace tv::test
