#pragma once
// Receivable documents and their applications for the movements-by-type and
// receipts tests: types FC (charge) and RC (receipt, TIPO2 'R'), both of the
// currency Q; clients 001 BETA and 002 ALFA; the report windows registered.
#include "core/workcontext.h"
#include "platform/db/money.h"
#include "reports/receivables/register.h"
#include "tests/support/reportwindows.h"

#include <map>

namespace tv::test {

class MovTipFixture : public ReportWindowTest {
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        exec("INSERT INTO MONEDAS(CODIGO, MONEDA) VALUES('Q', 'Quetzal')");
        exec("INSERT INTO MONEDAS(CODIGO, MONEDA) VALUES('USDOL', 'Dolares')");
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, CONDICION, MONEDA, SERIE) "
             "VALUES('FC', 'FACTURA', 'C', 'M', 'Q', 'F')");
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, CONDICION, MONEDA, TIPO2, SERIE) "
             "VALUES('RC', 'RECIBO', 'A', 'M', 'Q  ', 'R', 'A')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE) VALUES('001', 'BETA')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE) VALUES('002', 'ALFA')");
        receivables_reports::RegisterReceivableReportWindows();
    }

    /// A document of `type` with its value and balance (ABONO the difference).
    void doc(const char *type, int numero, const QDateTime &fecha, double valor, double saldo,
             const char *cliente = "001")
    {
        const QString t = QString::fromLatin1(type);
        db.prepare(QStringLiteral("INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, TIPO, VALOR, "
                                  "ABONO, SALDO) VALUES(?, ?, ?, ?, ?, 'A', ?, ?, ?)"))
            .add(QString(t + u'-' + QString::number(numero)))
            .add(t)
            .add(numero)
            .add(QString::fromLatin1(cliente))
            .add(fecha)
            .add(QVariant::fromValue(Money::fromDouble(valor)))
            .add(QVariant::fromValue(Money::fromDouble(valor - saldo)))
            .add(QVariant::fromValue(Money::fromDouble(saldo)))
            .exec();
    }
    /// `valor` of the document type-numero applied to the document paidType-paidNumero.
    void apply(const char *type, int numero, const char *paidType, int paidNumero, double valor)
    {
        const QString t = QString::fromLatin1(type);
        db.prepare(QStringLiteral("INSERT INTO CXC_DET(MOV_ID, CXC_TRANSACCION, NUMERO, CXC_TRANSACCION_ABO, "
                                  "NUMERO_ABO, VALOR) VALUES(?, ?, ?, ?, ?, ?)"))
            .add(QString(t + u'-' + QString::number(numero)))
            .add(t)
            .add(numero)
            .add(QString::fromLatin1(paidType))
            .add(paidNumero)
            .add(QVariant::fromValue(Money::fromDouble(valor)))
            .exec();
    }
};

/// The printed lines of `r` (of page `page` only, from 0): the texts that
/// share a height joined by "|", top to bottom.
inline QStringList bandRows(const reports::Report *r, int page = -1)
{
    QStringList out;
    if (!r || !r->output()) return out;
    const auto doc = r->output()->document();
    for (int i = 0; i < int(doc.pages.size()); ++i) {
        if (page >= 0 && page != i) continue;
        std::map<long long, std::multimap<double, QString>> rows;  // by height (0.001 cm), then left
        for (const print::Item &item : doc.pages[size_t(i)].items)
            if (const auto *t = std::get_if<print::TextItem>(&item))
                if (!t->text.isEmpty()) rows[std::llround(t->y * 1000)].emplace(t->x, t->text);
        for (const auto &[y, cells] : rows) {
            QStringList texts;
            for (const auto &[x, text] : cells) texts << text;
            out << texts.join(u'|');
        }
    }
    return out;
}

}  // namespace tv::test
