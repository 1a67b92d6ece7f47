#pragma once
// The fixture of the client balance and credit history tests: agency 01
// chosen (agency 02's tables beside it), the windows registered, and movement
// headers written in a line.
#include "core/agencychoice.h"
#include "reports/receivables/register.h"
#include "tests/support/reportwindows.h"

namespace tv::test {

/// A movement header: the document `tran`-`numero` of `client`.
struct MovementHeader {
    const char *client;
    const char *tran;
    int numero;
    int contcred;  // 1 cash, 2 credit
    QDateTime fecha;
    double valor, abono, saldo;
};

class HistoryTest : public ReportWindowTest {
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        addAgency(QStringLiteral("01"), QStringLiteral("CENTRAL"));
        addAgency(QStringLiteral("02"), QStringLiteral("OCCIDENTE"));
        core::LoadAgency(core::ctx(), db, QStringLiteral("01"));
        receivables_reports::RegisterReceivableReportWindows();
    }
    void movement(const MovementHeader &h, const char *table = "MOV01A")
    {
        db.prepare(QStringLiteral("INSERT INTO ") + QString::fromLatin1(table)
                   + QStringLiteral("(TRANSACCION, NUMERO, MOVID, CLIENTE, FECHA, CONTCRED, VALOR, ABONO, SALDO) "
                                    "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"))
            .add(QString::fromLatin1(h.tran))
            .add(h.numero)
            .add(QString(QString::fromLatin1(h.tran) + u'-' + QString::number(h.numero)))
            .add(QString::fromLatin1(h.client))
            .add(h.fecha)
            .add(h.contcred)
            .add(h.valor)
            .add(h.abono)
            .add(h.saldo)
            .exec();
    }
    /// A row of the older receipt tables of agency 01: a header, a line.
    void receiptHeader(int numero, const QDateTime &fecha, const char *client)
    {
        db.prepare(QStringLiteral("INSERT INTO REC01A(NUMERO, FECHA, CLIENTE) VALUES(?, ?, ?)"))
            .add(numero)
            .add(fecha)
            .add(QString::fromLatin1(client))
            .exec();
    }
    void receiptLine(int numero, const QDateTime &fecha, const char *client, int factura, double saldo, double abono)
    {
        db.prepare(QStringLiteral("INSERT INTO REC01B(NUMERO, FECHA, CLIENTE, FACTURA, SALDO, ABONO, NSALDO) "
                                  "VALUES(?, ?, ?, ?, ?, ?, ?)"))
            .add(numero)
            .add(fecha)
            .add(QString::fromLatin1(client))
            .add(factura)
            .add(saldo)
            .add(abono)
            .add(saldo - abono)
            .exec();
    }
};

}  // namespace tv::test
