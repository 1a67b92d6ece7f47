// The containers-on-consignment report and the container statement: the rows
// they read, the layouts' texts and sums, the seller filter and the run's work
// rows, the window's life cycle.
#include "core/mainmenu.h"
#include "core/reportenv.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "dispatch/containers/edocta.h"
#include "dispatch/containers/kavgetvales.h"
#include "dispatch/containers/reports_register.h"
#include "dispatch/containers/rptenvases.h"
#include "platform/reports/preview.h"
#include "platform/ui/messages.h"
#include "search/frmbusquedas.h"
#include "tests/support/reportwindows.h"
#include "tests/support/worktest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace tv;
using namespace Qt::StringLiterals;
using core::ctx;

// Drives two container report windows from the filled boxes to the printed texts, over one small
// set of vouchers. A test opens a window by its registered name, fills its boxes, presses print
// and reads the texts back from the open report. While a report is open its window is disabled,
// and closing the report enables it again. The statement also writes work rows under a run id, and
// these must go when that run's report closes, without touching the rows of other runs. Each
// expected sum follows from the quantities and prices seeded in SetUp, so a change there moves
// figures in several tests.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class ContainerReports : public test::ReportWindowTest {
protected:
    // Names and codes are set to sort differently: C1 is BETA and C2 is ALFA, V1 is ZOILA and V2
    // is ANIBAL. A report ordered by code instead of name therefore fails. The base SetUp runs
    // first because the inserts need its database.
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        exec("INSERT INTO VENDEDORES(CODIGO, NOMBRE) VALUES('V1', 'ZOILA')");
        exec("INSERT INTO VENDEDORES(CODIGO, NOMBRE) VALUES('V2', 'ANIBAL')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, VENDEDOR) VALUES('C1', 'BETA', 'V1')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, VENDEDOR) VALUES('C2', 'ALFA', 'V2')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, VENDEDOR) VALUES('C3', 'GAMMA', 'V1')");
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION) VALUES('E1', 'CAJA PLASTICA')");
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION) VALUES('E2', 'BOTELLON')");
        // Voucher 10 goes in before voucher 9, so rows listed in the order of insertion would fail
        // the order checks. Its type is stored with a trailing blank, yet the tests expect
        // "FAC-55" without it.
        voucher(10, "C1", "2026-03-20", "FAC ", 55);
        voucher(9, "C1", "2026-03-10", "FAC", 54);
        voucher(11, "C2", "2026-03-25", nullptr, 0);
        voucher(12, "C3", "2026-03-30", "FAC", 56);
        // What is out is the quantity less what came back, valued at the price. Voucher 10 has 10
        // - 4 = 6 at 2.50, which is 15.00, and 3 at 10, which is 30.00. Voucher 9 has 1 at 10, and
        // voucher 11 has 5 - 1 = 4 at 2.50, both worth 10.00.
        voucherLine(10, "E1", 10, 4, "2.50");
        voucherLine(10, "E2", 3, 0, "10");
        voucherLine(9, "E2", 1, 0, "10");
        voucherLine(11, "E1", 5, 1, "2.50");
        voucherLine(12, "E1", 2, 2, "2.50");  // fully returned
        containers::RegisterContainerReportWindows();
    }
    int count(const QString &sql) { return db.scalar(sql).toInt(); }
    // Inserts a voucher header, with `due` as an ISO date for FECHA_DEVOLUCION. A null `trans` or
    // a zero `invoice` is stored as SQL NULL, not as an empty text or 0, which is how voucher 11
    // comes to have no invoice.
    void voucher(int n, const char *client, const char *due, const char *trans, int invoice)
    {
        db.prepare(u"INSERT INTO VALES_ENC(NUMERO, FECHA_VALE, FECHA_ENTREGA, FECHA_DEVOLUCION, CLIENTE, "
                   "TRANSACCION, FACTURA) VALUES(?, ?, ?, ?, ?, ?, ?)"_s)
            .add(n)
            .add(QDate(2026, 3, 1))
            .add(QDate(2026, 3, 2))
            .add(QDate::fromString(QString::fromLatin1(due), Qt::ISODate))
            .add(QString::fromLatin1(client))
            .add(trans ? QVariant(QString::fromLatin1(trans)) : QVariant())
            .add(invoice ? QVariant(invoice) : QVariant())
            .exec();
    }
    // Inserts one voucher line. `back` is what has already been returned, so a line with `back`
    // equal to `qty` has nothing out and should appear in no report.
    void voucherLine(int n, const char *code, int qty, int back, const char *price)
    {
        db.prepare(u"INSERT INTO VALES_DET(NUMERO, CODIGO, CANTIDAD, PRECIO, DEVUELTOS) VALUES(?, ?, ?, ?, ?)"_s)
            .add(n)
            .add(QString::fromLatin1(code))
            .add(QVariant::fromValue(Money(qty)))
            .add(QVariant::fromValue(Money::fromDouble(QString::fromLatin1(price).toDouble())))
            .add(QVariant::fromValue(Money(back)))
            .exec();
    }
    template <class W>
    static W &open(const char *name)
    {
        return test::openRegistered<W>(name);
    }
};

TEST_F(ContainerReports, ByClientListsTheLinesStillOutInVoucherOrderWithTheirBalance)
{
    auto &w = open<containers::frmDes_RptEnvases>("frmDes_RptEnvases");
    EXPECT_TRUE(w.oCliente->isChecked());
    w.tCliente->setText(u"C1"_s);
    w.btImprimir->click();
    QPointer<containers::drDes_RptEnvases01> r = w.report();
    ASSERT_TRUE(r);
    EXPECT_FALSE(w.isEnabled());
    const QStringList t = test::printedLines(r);
    // The search compares whole texts, so "4" cannot be met by the "14" of the total. For C1 the
    // quantities add up to 10 + 3 + 1 = 14 and the amounts to 15 + 30 + 10 = 55.00.
    for (const char *s : {"REPORTE DE ENVASES EN CONSIGNACION", "DEL CLIENTE: [C1]  [BETA]", "Codigo", "Descripcion",
                          "FAC-55", "FAC-54", "02-Mar-2026", "20-Mar-2026", "CAJA PLASTICA", "10", "4", "6", "15.00",
                          "30.00", "TOTALES:", "14", "55.00", "PAGINA 1 DE 1"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(s))) << s << "\n" << t.join(u'|').toStdString();
    // Voucher 9 before voucher 10.
    EXPECT_LT(t.indexOf(u"FAC-54"_s), t.indexOf(u"FAC-55"_s));
    test::closeReport(r);
    // The QPointer turns null only when the report object is destroyed, so this shows that closing
    // deletes the report and does not merely hide it.
    EXPECT_TRUE(r.isNull());
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(ContainerReports, ByContainerShowsEachRowsClientUngroupedAndNoDataGivesTheMessage)
{
    auto &w = open<containers::frmDes_RptEnvases>("frmDes_RptEnvases");
    // A client whose containers all came back; then the container option with
    // the code only in the client box.
    w.tCliente->setText(u"C3"_s);
    w.btImprimir->click();
    w.oCodigo->setChecked(true);
    w.btImprimir->click();
    // Each of the two runs must give exactly one message. C3's only line is 2 out and 2 back, and
    // in the second run the container box is still empty.
    EXPECT_EQ(ui::Messages::texts(),
              (QStringList{u"NO HAY DATOS PARA EFECTUAR REPORTE"_s, u"NO HAY DATOS PARA EFECTUAR REPORTE"_s}));
    EXPECT_EQ(ui::Messages::shown().value(0).title, u"REPORTE"_s);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.report(), nullptr);

    w.tCodigo->setText(u"E1"_s);
    w.btImprimir->click();
    ASSERT_TRUE(w.report());
    const QStringList t = test::printedLines(w.report());
    // E1 is out on voucher 10 for 15.00 and on voucher 11 for 10.00, giving the total of 25.00.
    // Voucher 12 also holds E1, but all of it came back, so its client GAMMA must be missing.
    for (const char *s : {"DEL ENVASE: [E1]  [CAJA PLASTICA]", "Cliente", "Nombre", "C1", "BETA", "C2", "ALFA", "15.00",
                          "10.00", "25.00"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(s))) << s << "\n" << t.join(u'|').toStdString();
    EXPECT_FALSE(t.contains(u"GAMMA"_s));
    EXPECT_LT(t.indexOf(u"BETA"_s), t.indexOf(u"ALFA"_s));  // voucher order, not grouped by client name
    // The voucher without invoice leaves its column empty.
    const auto rows = containers::ContainersOut(db, false, u"E1"_s);
    // The rows come in voucher order: row 0 is voucher 10 and row 1 is voucher 11, the one stored
    // without an invoice.
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_TRUE(rows.value(1, u"FACTURA"_s).isNull());
}

TEST_F(ContainerReports, KavGetValesWritesOneClientRowPerClientWithLinesOutAndTheirBalances)
{
    exec("INSERT INTO CLIENTES(CODIGO, NOMBRE) VALUES('D1', 'FUERA DEL RANGO')");
    containers::kavGetVales(db, u"C1"_s, u"C3"_s, u"R1"_s);
    // The two rows are C1 and C2. C3 lies inside the range but has nothing out, so it must not get
    // a client row without lines under it.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WRKPORAPLICARENC WHERE IDREPORTE = 'R1'"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WRKPORAPLICARENC WHERE CODIGO = 'C3'"_s), 0);
    // Four lines are still out: two on voucher 10, one on voucher 9 and one on voucher 11. The
    // line of voucher 12 is left out.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WRKVALES WHERE IDREPORTE = 'R1'"_s), 4);
    db::Query q = db.prepare(u"SELECT * FROM WRKVALES WHERE NUMERO = 10 AND CODIGO = 'E1'"_s);
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(u"CLIENTE"_s), u"C1"_s);
    EXPECT_EQ(q.money(u"CANTIDAD"_s), Money(10));
    EXPECT_EQ(q.money(u"DEVUELTOS"_s), Money(4));
    // SALDO is the quantity still out, 10 - 4 = 6, and SALDOMON is its value at the line's price,
    // 6 x 2.50 = 15.
    EXPECT_EQ(q.money(u"SALDO"_s), Money(6));
    EXPECT_EQ(q.money(u"SALDOMON"_s), Money(15));
    EXPECT_EQ(q.text(u"FACTURA"_s), u"FAC-55"_s);
    EXPECT_EQ(q.text(u"DESCRIPCION"_s), u"CAJA PLASTICA"_s);
    EXPECT_EQ(q.date(u"FECHA_VALE"_s), QDate(2026, 3, 1));
    // Without an invoice the column stays NULL; a lone dash or "-0" built from the missing parts
    // would fail here.
    EXPECT_TRUE(db.scalar(u"SELECT FACTURA FROM WRKVALES WHERE NUMERO = 11"_s).isNull());
}

TEST_F(ContainerReports, StatementOfEverySellerHidesAmountsAndItsCloseDeletesOnlyItsRows)
{
    // Rows of another run, for the same client and voucher as this one. Cleaning up by client or
    // by voucher number, or emptying the tables, would remove them and fail the last two checks.
    exec("INSERT INTO WRKPORAPLICARENC(IDREPORTE, CODIGO, NOMBRE) VALUES('OTRA', 'C1', 'BETA')");
    exec("INSERT INTO WRKVALES(IDREPORTE, CLIENTE, NUMERO) VALUES('OTRA', 'C1', 10)");
    auto &w = open<containers::frmDes_EdoCta>("frmDes_EdoCta");
    // With C1 to C3 in the client table, the window opens with the range already set to the lowest
    // and the highest code.
    EXPECT_EQ(w.cInicial->text(), u"C1"_s);
    EXPECT_EQ(w.cFinal->text(), u"C3"_s);
    QStringList sellers;
    for (int i = 0; i < w.cbVendedores->count(); ++i) sellers << w.cbVendedores->itemText(i);
    // The entry for all sellers comes first, then the sellers by name, so V2 ANIBAL stands before
    // V1 ZOILA.
    EXPECT_EQ(sellers, (QStringList{u"**    - TODOS"_s, u"V2    - ANIBAL"_s, u"V1    - ZOILA"_s}));
    EXPECT_EQ(w.cbTipo->currentText(), u"A - AGRUPADO"_s);
    EXPECT_FALSE(w.chkValor->isChecked());

    w.btImprimir->click();
    QPointer<containers::drDes_EdoCta> r = w.report();
    ASSERT_TRUE(r);
    const QString run = r->runId();
    // The run id is the clock's time written as day, month, year, hour, minute and second: 16 03
    // 2026 10 30 00.
    EXPECT_EQ(run, u"16032026103000"_s);
    EXPECT_EQ(ctx().ReportRunId, run);
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(r->layout().orientation, QPageLayout::Landscape);
    EXPECT_EQ(r->preview()->windowTitle(), u"Estado de Cuenta por Clientes "_s);
    const QStringList t = test::printedLines(r);
    // These totals are quantities, not amounts: ALFA has 4.00 out, BETA has 6 + 3 + 1 = 10.00, and
    // together they make 14.00.
    for (const char *s : {"DISTRIBUIDORA TRALVIO", "ESTADOS DE CUENTA DE ENVASES A CONSIGNACION",
                          "DEL CLIENTE: C1  AL CLIENTE: C3", "**    - TODOS", "ALFA", "BETA", "SALDO",
                          "TOTAL CLIENTE:", "4.00", "6.00", "3.00", "1.00", "10.00", "TOTAL GENERAL:", "14.00", "ana"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(s))) << s << "\n" << t.join(u'|').toStdString();
    EXPECT_FALSE(t.contains(u"MONTO"_s));
    // 15.00 is the value of voucher 10's first line and equals no quantity in the data. 10.00
    // would not do for this check, since it is also BETA's quantity total.
    EXPECT_FALSE(t.contains(u"15.00"_s)) << "line amounts hidden";
    EXPECT_FALSE(t.contains(u"GAMMA"_s));
    EXPECT_EQ(r->output()->pageCount(), 1);
    // Clients by name; a client's lines from the latest return date.
    EXPECT_LT(t.indexOf(u"ALFA"_s), t.indexOf(u"BETA"_s));
    // Both dates belong to BETA: voucher 10 is due on the 20th and voucher 9 on the 10th, so the
    // later one must print first.
    EXPECT_LT(t.indexOf(u"20-Mar-2026"_s), t.indexOf(u"10-Mar-2026"_s));

    test::closeReport(r);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WRKPORAPLICARENC WHERE IDREPORTE <> 'OTRA'"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WRKVALES WHERE IDREPORTE <> 'OTRA'"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WRKPORAPLICARENC WHERE IDREPORTE = 'OTRA'"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WRKVALES WHERE IDREPORTE = 'OTRA'"_s), 1);
}

TEST_F(ContainerReports, SellerFilterFollowsTheClientMasterAndTypeDStartsAPagePerClient)
{
    // C2 now belongs to V1 as well; C1 moved to V2 after its vouchers.
    exec("UPDATE CLIENTES SET VENDEDOR = 'V1' WHERE CODIGO = 'C2'");
    exec("UPDATE CLIENTES SET VENDEDOR = 'V2' WHERE CODIGO = 'C1'");
    exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, VENDEDOR) VALUES('C4', 'DELTA', 'V1')");
    // Gives DELTA 2 - 1 = 1 container out at 10, so that seller V1 has a second client to print
    // besides ALFA.
    voucher(13, "C4", "2026-03-28", "FAC", 57);
    voucherLine(13, "E2", 2, 1, "10");
    auto &w = open<containers::frmDes_EdoCta>("frmDes_EdoCta");
    w.cFinal->setText(u"C4"_s);
    // The entries hold the code, padding and the name, so the seller is found by the start of the
    // text.
    w.cbVendedores->setCurrentIndex(w.cbVendedores->findText(u"V1"_s, Qt::MatchStartsWith));
    w.cbTipo->setCurrentIndex(1);
    w.chkValor->setChecked(true);
    w.btImprimir->click();
    QPointer<containers::drDes_EdoCta> r = w.report();
    ASSERT_TRUE(r);
    const QString run = r->runId();
    // V1 now has C2, C3 and C4, but C3 has nothing out, which leaves two client rows. C1 gets no
    // work rows at all, because its seller in the client table is now V2.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WRKPORAPLICARENC WHERE IDREPORTE = '"_s + run + u"'"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WRKVALES WHERE CLIENTE = 'C1'"_s), 0);
    // Each client's footer ends its page, the last one's too: the general
    // total starts the third.
    ASSERT_EQ(r->output()->pageCount(), 3);
    EXPECT_TRUE(test::printedLines(r, 2).contains(u"TOTAL GENERAL:"_s));
    const QStringList p1 = test::printedLines(r, 0), p2 = test::printedLines(r, 1);
    EXPECT_TRUE(p1.contains(u"ALFA"_s));
    EXPECT_FALSE(p1.contains(u"DELTA"_s));
    EXPECT_TRUE(p2.contains(u"DELTA"_s));
    EXPECT_FALSE(test::printedLines(r).contains(u"BETA"_s));
    // With values ticked the amount column and its totals print.
    for (const char *s : {"MONTO", "10.00", "20.00"})
        EXPECT_TRUE(test::printedLines(r).contains(QString::fromLatin1(s)))
            << s << "\n"
            << test::printedLines(r).join(u'|').toStdString();
    EXPECT_TRUE(p1.contains(u"V1    - ZOILA"_s));

    // A second run started within the same second keeps rows of its own: the
    // first one's close leaves them.
    w.Imprimir();
    ASSERT_TRUE(w.report());
    const QString second = w.report()->runId();
    EXPECT_NE(second, run);
    // The second id must differ although the time is the same, and still be 14 characters long
    // like one made from the clock alone.
    EXPECT_EQ(second.size(), 14);
    // `r` still points to the first report, while the window now holds the second. Only the first
    // run's rows may go here.
    test::closeReport(r);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WRKPORAPLICARENC WHERE IDREPORTE = '"_s + run + u"'"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WRKPORAPLICARENC WHERE IDREPORTE = '"_s + second + u"'"_s), 2);
    test::closeReport(w.report());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM WRKVALES"_s), 0);
}

TEST_F(ContainerReports, EmptyClientTableLeavesTheRangeEmpty)
{
    // With no clients there is no lowest or highest code, and the window must still open, with
    // both boxes empty.
    exec("DELETE FROM CLIENTES");
    auto &w = open<containers::frmDes_EdoCta>("frmDes_EdoCta");
    EXPECT_EQ(w.cInicial->text(), QString());
    EXPECT_EQ(w.cFinal->text(), QString());
}

TEST_F(ContainerReports, MenuOpensBothWindowsAndTheirCloseShowsTheMenu)
{
    // Each pair is a menu entry and the name of the window it must open.
    test::ExpectMenuOpens({{"rptDespachos(1)", "frmDes_RptEnvases"}, {"rptDespachos(2)", "frmDes_EdoCta"}});
}

}  // namespace
