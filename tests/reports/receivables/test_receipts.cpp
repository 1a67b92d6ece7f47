// The receipts of a currency and range (kavGetRecibos) and the summary layout.
#include "platform/reports/preview.h"
#include "reports/receivables/frame.h"
#include "reports/receivables/receipts.h"
#include "tests/support/reportwindows.h"

using namespace tv;
using namespace Qt::StringLiterals;
namespace rr = tv::receivables_reports;

namespace {

// The seeded types separate the filter's cases: RC and RB are receipts in Q, RC with blanks after
// its currency, NC has another TIPO2 and RD another currency. Documents go in through doc(),
// always for client 001, so one client name is enough for the NOMBRE column.
class Receipts : public test::ReportWindowTest {
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA, TIPO2, SERIE) "
             "VALUES('RC', 'RECIBO', 'A', 'Q  ', 'R', 'A')");
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA, TIPO2, SERIE) "
             "VALUES('RB', 'RECIBO B', 'A', 'Q', 'R', 'B')");
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA, TIPO2) "
             "VALUES('NC', 'NOTA DE CREDITO', 'A', 'Q', 'N')");
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA, TIPO2) "
             "VALUES('RD', 'RECIBO US', 'A', 'USDOL', 'R')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE) VALUES('001', 'BETA')");
    }
    // SALDO is worked out as valor less abono, so 100 with 60 paid is stored as 40. A null estado
    // is bound as a typed SQL NULL, not as an empty string, which keeps live documents apart from
    // those marked A.
    void doc(const char *type, int numero, const QDateTime &fecha, int valor, int abono, const char *estado = nullptr)
    {
        db.prepare(u"INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, TIPO, VALOR, ABONO, SALDO, "
                   "ESTADO) VALUES(?, ?, ?, '001', ?, 'A', ?, ?, ?, ?)"_s)
            .add(QString(QString::fromLatin1(type) + u'-' + QString::number(numero)))
            .add(QString::fromLatin1(type))
            .add(numero)
            .add(fecha)
            .add(QVariant::fromValue(Money(valor)))
            .add(QVariant::fromValue(Money(abono)))
            .add(QVariant::fromValue(Money(valor - abono)))
            .add(estado ? QVariant(QString::fromLatin1(estado)) : QVariant(QMetaType(QMetaType::QString)))
            .exec();
    }
};

TEST_F(Receipts, ReceiptsOfTheCurrencyAndDaysByTypeAndNumber)
{
    // RC 2 goes in before RC 1 and RB comes after both, so the expected order has to come from the
    // query. Its 23:59 is the last time of the range that still counts.
    doc("RC", 2, QDateTime({2026, 3, 31}, {23, 59}), 100, 60);
    doc("RC", 1, QDateTime({2026, 3, 1}, {0, 0}), 50, 50);
    doc("RB", 1, QDateTime({2026, 3, 10}, {0, 0}), 30, 0);
    doc("RC", 3, QDateTime({2026, 3, 31}, {23, 59, 30}), 999, 0);  // after 23:59 of the last day
    doc("RC", 4, QDateTime({2026, 2, 28}, {23, 59}), 999, 0);      // before the range
    doc("RC", 5, QDateTime({2026, 3, 10}, {0, 0}), 999, 0, "A");   // voided
    doc("NC", 1, QDateTime({2026, 3, 10}, {0, 0}), 999, 0);        // not a receipt
    doc("RD", 1, QDateTime({2026, 3, 10}, {0, 0}), 999, 0);        // another currency

    // A one-letter currency is matched alone, whatever the blanks of the type's code.
    const reports::RowSet rows = rr::kavGetRecibos(db, {2026, 3, 1}, {2026, 3, 31}, u"Q    "_s);
    QStringList got;
    for (int r = 0; r < rows.rowCount(); ++r)
        got << rows.value(r, u"CXC_TRANSACCION"_s).toString().trimmed() + u'|' + rows.value(r, u"SERIE"_s).toString()
                   + u'|' + rows.value(r, u"NUMERO"_s).toString() + u'|' + rows.value(r, u"NOMBRE"_s).toString() + u'|'
                   + QString::number(Money::fromVariant(rows.value(r, u"SALDO"_s)).toDouble(), 'f', 2);
    // RB sorts before RC, then the numbers decide. RC 1 is paid in full and is still listed, with
    // 0.00.
    EXPECT_EQ(got, (QStringList{u"RB|B|1|BETA|30.00"_s, u"RC|A|1|BETA|0.00"_s, u"RC|A|2|BETA|40.00"_s}));

    // The layout takes the rows already read, without its window, so the test fills in the title
    // itself.
    auto *r = new rr::ReceivableReport(rr::RecibosResLayout(), nullptr);
    r->setRows(reports::flatData(rows));
    r->Controls(u"lTitulo"_s).caption = u"DEL: 01/03/2026"_s;
    r->Show();
    const QStringList t = test::printedLines(r);
    // The sums are those of the three rows: 100 + 50 + 30 = 180, 60 + 50 + 0 = 110 and 180 - 110 =
    // 70.
    for (const char *s : {"REPORTE DE RECIBOS DE CAJA", "DEL: 01/03/2026", "TRAN.", "SERIE", "CLIENTE", "VALOR",
                          "ABONO", "SALDO", "01-Mar-2026", "180.00", "110.00", "70.00", "PAGINA"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(s))) << s << "\n" << t.join(u'|').toStdString();
    r->Unload();
}

}  // namespace
