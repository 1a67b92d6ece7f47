// The sales cuts: which invoices a commission cut takes, disables or leaves,
// which credit notes a discount cut takes and how it splits them, and the
// window that confirms and prints either cut.
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/reports/headingfit.h"
#include "reports/inventory/commissions.h"
#include "reports/inventory/sales_register.h"
#include "reports/inventory/salescut_window.h"
#include "search/frmbusquedas.h"
#include "tests/reports/inventory/agency_fixture.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>

using namespace tv;
using namespace Qt::StringLiterals;
using core::ctx;
namespace ir = tv::inventory_reports;

namespace {
// The texts the report header printed.
QStringList reportHeaderTexts(const reports::Report &r)
{
    // page(0, &bands) fills bands with index ranges into the items of the first page, so later
    // pages are not looked at. firstItem to endItem is half open, and items of the band that are
    // not text are skipped.
    std::vector<reports::Band> bands;
    const print::Page page = r.output()->page(0, &bands);
    QStringList out;
    for (const reports::Band &b : bands)
        if (b.kind == reports::SectionKind::ReportHeader)
            for (size_t i = b.firstItem; i < b.endItem; ++i)
                if (const auto *t = std::get_if<print::TextItem>(&page.items[i])) out << t->text;
    return out;
}

// The age limits below are counted back from this date: 2 March 2026 is 120 days before it (29 +
// 30 + 31 + 30) and 1 March is 121. Moving it shifts which invoices are taken and which are
// disabled.
const QDate kCut(2026, 6, 30);

// Holds the sellers, clients and documents that both cuts work on. V1 has a 3 % rate and owns
// client C1; V2 has no rate and owns C2. The tests read a cut's effect back from CORTE_VENTA: 0 is
// untouched, -1 disabled, and a positive number is the cut that took the document.
class SalesCut : public test::AgencyReportTest {
protected:
    void SetUp() override
    {
        // The base comes first, because the inserts below need the database it provides.
        AgencyReportTest::SetUp();
        // The raw value counts ten-thousandths. The discount cut divides by this factor to take
        // the tax out: 112 / 1.12 = 100, which leaves 12 of tax.
        ctx().AgencyTaxFactor = Money::fromRaw(11200);  // 1.12
        exec("INSERT INTO MONEDAS(CODIGO, MONEDA) VALUES('Q', 'Quetzal')");
        exec("INSERT INTO MONEDAS(CODIGO, MONEDA) VALUES('US', 'Dolar')");
        exec("INSERT INTO VENDEDORES(CODIGO, NOMBRE, COMISION) VALUES('V1', 'ANA VENTAS', 3)");
        exec("INSERT INTO VENDEDORES(CODIGO, NOMBRE, COMISION) VALUES('V2', 'BETO SIN TASA', NULL)");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, VENDEDOR) VALUES('C1', 'ALFA', 'V1')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, VENDEDOR) VALUES('C2', 'BETA', 'V2')");
        // Makes the cut window known by its name, which openRegistered and the menu entries use to
        // reach it.
        ir::RegisterSalesReportWindows();
    }
    // A movement header: VALOR is the total, DESCUENTO 10, IVA 0.
    void invoice(const char *type, int number, const QDateTime &fecha, const char *seller, int total, int saldo,
                 int comision = 0, int corte = 0, const char *tcliente = "")
    {
        // The total is bound twice, to VALOR and to TOTAL, and the fixed discount of 10 comes back
        // in the cut's gross amount: a total of 100 gives BRUTA 110 and NETA 100. The client is C1
        // whoever the seller is, so an invoice's seller comes from its own VENDEDOR and not from
        // the client.
        db.prepare(
              u"INSERT INTO MOV01A(TRANSACCION, NUMERO, FECHA, CLIENTE, VENDEDOR, VALOR, DESCUENTO, IVA, TOTAL, "
              "SALDO, COMISION, CORTE_VENTA, TCLIENTE, MOVID) VALUES(?, ?, ?, 'C1', ?, ?, 10, 0, ?, ?, ?, ?, ?, ?)"_s)
            .add(QString::fromLatin1(type))
            .add(number)
            .add(fecha)
            .add(QString::fromLatin1(seller))
            .add(QVariant::fromValue(Money(total)))
            .add(QVariant::fromValue(Money(total)))
            .add(QVariant::fromValue(Money(saldo)))
            .add(QVariant::fromValue(Money(comision)))
            .add(corte)
            .add(QString::fromLatin1(tcliente))
            .add(QString(QString::fromLatin1(type) + u'-' + QString::number(number)))
            .exec();
    }
    // A receivable document of `type` and `tipo` ('C' charge, 'A' credit).
    void document(const char *type, int number, const char *tipo, const char *cliente, const QDate &fecha, int valor,
                  int saldo, const char *origen = nullptr, int origenNumero = 0, const char *estado = nullptr)
    {
        // Without an origin both origin columns are NULL and origenNumero is ignored. The time is
        // 11:00, so a note dated on the cut date enters only if the cut covers that whole day and
        // not just its midnight. CORTE_VENTA is not set here, and a fresh document reads back as
        // 0.
        db.prepare(u"INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, TIPO, DESCRIPCION, VALOR, "
                   "SALDO, ORIGENTRAN, NUMEROTRAN, ESTADO) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s)
            .add(QString(QString::fromLatin1(type) + u'-' + QString::number(number)))
            .add(QString::fromLatin1(type))
            .add(number)
            .add(QString::fromLatin1(cliente))
            .add(QDateTime(fecha, QTime(11, 0)))
            .add(QString::fromLatin1(tipo))
            .add(QString(u"DOC "_s + QString::number(number)))
            .add(QVariant::fromValue(Money(valor)))
            .add(QVariant::fromValue(Money(saldo)))
            .add(origen ? QVariant(QString::fromLatin1(origen)) : QVariant())
            .add(origen ? QVariant(origenNumero) : QVariant())
            .add(estado ? QVariant(QString::fromLatin1(estado)) : QVariant())
            .exec();
    }
    // Reads one document's cut number. Table and key column are joined into the SQL text because
    // names cannot be bound as parameters; the type and number are bound. A document that does not
    // exist gives -99, which cannot be mistaken for 0 (not cut) or -1 (disabled).
    int corte(const char *table, const char *keyColumn, const char *type, int number)
    {
        db::Query q(db, u"SELECT CORTE_VENTA FROM "_s + QString::fromLatin1(table) + u" WHERE "_s
                            + QString::fromLatin1(keyColumn) + u" = :t AND NUMERO = :n"_s);
        q.bind(u":t"_s, QString::fromLatin1(type)).bind(u":n"_s, number).exec();
        return q.next() ? int(q.integer(u"CORTE_VENTA"_s)) : -99;
    }
    int invoiceCut(const char *type, int number) { return corte("MOV01A", "TRANSACCION", type, number); }
    int noteCut(const char *type, int number) { return corte("CXC_ENC", "CXC_TRANSACCION", type, number); }

    // Seller V1's invoices around the cut of 30-06-2026.
    void commissionInvoices()
    {
        // The first two invoices sit on either side of the age limit. Age goes by calendar day: 1
        // March at 23:00 is only 120 days and one hour before the start of 30 June, yet it counts
        // as 121 days and is disabled.
        invoice("002", 1, QDateTime({2026, 3, 2}, {8, 0}), "V1", 100, 0);         // 120 days: enters
        invoice("002", 2, QDateTime({2026, 3, 1}, {23, 0}), "V1", 100, 0);        // 121 days: disabled
        invoice("002", 3, QDateTime({2026, 3, 1}, {9, 0}), "V1", 100, 100);       // old and unpaid: disabled too
        // The charge's balance decides, not the invoice's own. Number 4 shows 200 unpaid on the
        // invoice but 0 on its charge, so it enters; number 5 below shows 0 on the invoice but 50
        // on its charge, so it stays. The charge is tied to the invoice by its origin type and
        // number.
        invoice("002", 4, QDateTime({2026, 4, 10}, {9, 0}), "V1", 200, 200);      // its charge is settled: enters
        document("FC", 4, "C", "C1", {2026, 4, 10}, 200, 0, "002", 4);            //
        invoice("002", 5, QDateTime({2026, 5, 1}, {9, 0}), "V1", 300, 0);         // its charge is open: stays
        document("FC", 5, "C", "C1", {2026, 5, 1}, 300, 50, "002", 5);            //
        // The last minute of the cut date, paired with midnight of 1 July below, pins the upper
        // limit. Its own rate wins over the seller's: 5 % of 1000 is 50, where 3 % would give 30.
        invoice("003", 1, QDateTime({2026, 6, 30}, {23, 59}), "V1", 1000, 0, 5);  // own 5 %
        invoice("002", 6, QDateTime({2026, 7, 1}, {0, 0}), "V1", 100, 0);         // after the cut date
        invoice("002", 7, QDateTime({2026, 5, 2}, {9, 0}), "V2", 100, 0);         // another seller
        invoice("001", 1, QDateTime({2026, 5, 2}, {9, 0}), "V1", 100, 0);         // not a credit invoice type
        invoice("002", 8, QDateTime({2026, 5, 3}, {9, 0}), "V1", 0, 0, 0, 0, "ANULADO");
        // The highest cut number present, so the next cut is 5. At 178 days it is far past the age
        // limit, yet it must keep its 4 and not become -1: disabling applies to uncut invoices.
        invoice("002", 9, QDateTime({2026, 1, 3}, {9, 0}), "V1", 100, 0, 0, 4);  // of cut 4 already
    }

    // Receivable types and the credit notes of V1's and V2's clients.
    void discountNotes()
    {
        // A type with a value in IVA has the tax taken out of its notes; DS below has none, so its
        // notes keep their full amount. DS also stores its currency with trailing spaces, which
        // must still match Q.
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA, IVA) "
             "VALUES('NC', 'NOTAS DE CREDITO', 'A', 'Q', '2101')");
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA) VALUES('DS', 'DESCUENTOS', 'A', 'Q  ')");
        // A receipt is a credit of type A like the notes, so TIPO2 'R' is what sets it apart and
        // keeps it out of the cut.
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA, TIPO2) "
             "VALUES('RC', 'RECIBOS', 'A', 'Q', 'R')");
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA) VALUES('NU', 'NOTAS US', 'A', 'US')");
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA) VALUES('FC', 'FACTURAS', 'C', 'Q')");
        document("NC", 1, "A", "C1", {2026, 6, 30}, 112, 0);  // with tax: 100 + 12
        document("DS", 7, "A", "C1", {2026, 6, 1}, 50, 0);    // without tax
        // Applies note DS 7 to charge FC 40, which is where the row's REF of FC-40 comes from. NC
        // 1 has no such row and its REF comes out empty.
        exec("INSERT INTO CXC_DET(MOV_ID, CXC_TRANSACCION, NUMERO, CXC_TRANSACCION_ABO, NUMERO_ABO, VALOR) "
             "VALUES('FC-40', 'FC', 40, 'DS', 7, 50)");
        document("NC", 2, "A", "C1", {2026, 7, 1}, 10, 0);                   // after the date
        document("NC", 3, "A", "C2", {2026, 6, 2}, 10, 0);                   // another seller's client
        document("RC", 1, "A", "C1", {2026, 6, 2}, 10, 0);                   // a receipt
        document("NU", 1, "A", "C1", {2026, 6, 2}, 10, 0);                   // dollars
        document("NC", 4, "A", "C1", {2026, 6, 2}, 10, 0, nullptr, 0, "A");  // voided
        document("FC", 1, "C", "C1", {2026, 6, 2}, 10, 10);                  // a charge
        // Makes the next discount cut number 7. The number follows the highest one in the
        // receivables, even though this one stands on a charge that a discount cut would not take.
        exec("UPDATE CXC_ENC SET CORTE_VENTA = 6 WHERE CXC_TRANSACCION = 'FC' AND NUMERO = 1");
    }

    // Mode 1 is the commission cut and mode 2 the discount cut; it is set before the window opens.
    // The seller's code is put in with setText, without Enter, so the name stays unread until
    // "Imprimir" or the clerk's Enter looks it up.
    ir::frmCorteVentas1 &window(int mode, const char *seller)
    {
        ctx().SalesCutReportMode = mode;
        auto &w = test::openRegistered<ir::frmCorteVentas1>("frmCorteVentas1");
        w.cFecha->setDate(kCut);
        w.mCodigo->setText(QString::fromLatin1(seller));
        return w;
    }
    // The window as the menu entry opens it ("rptVentas(1)" the commission
    // cut, "rptVentas(3)" the discount cut), active, with no message yet.
    static ir::frmCorteVentas1 &openFromMenu(const char *entry)
    {
        ctx().SessionUserCode = u"zumbek"_s;  // every menu item enabled
        core::frmMenu &menu = core::MainMenuWindow();
        if (!menu.isVisible()) core::ShowMainMenu();
        menu.runEntry(QString::fromLatin1(entry));
        auto *w = core::Window<ir::frmCorteVentas1>(u"frmCorteVentas1"_s);
        EXPECT_TRUE(w->isVisible()) << entry;
        // The keyboard tests act on the widget that has the focus, and Qt reports none while no
        // window of the application is active. Without this wait the first key could have nowhere
        // to go.
        EXPECT_TRUE(tv::test::waitActive(w)) << entry;
        QCoreApplication::processEvents();
        ui::Messages::clear();
        return *w;
    }
    // Looked up again at each call, because a key often moves the focus: two calls of enter() may
    // press Return in two different widgets. It is null when no window is active, so call it after
    // openFromMenu.
    static QWidget *focused() { return QApplication::focusWidget(); }
    static void enter() { QTest::keyClick(focused(), Qt::Key_Return); }
};

// The rows as "CORTE|NUMERO|BRUTA|COMISION" or the named columns, amounts with two decimals.
QStringList cells(const reports::RowSet &rows, const QStringList &columns)
{
    // Turns rows into text so that a whole result compares in one check, its order included. Money
    // gets two decimals while other values keep their own text: a number 1 stays "1" and a
    // commission of 3 reads "3.00".
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList c;
        for (const QString &name : columns) {
            const QVariant v = rows.value(r, name);
            c << (v.userType() == qMetaTypeId<Money>() ? QString::number(v.value<Money>().toDouble(), 'f', 2)
                                                       : v.toString());
        }
        out << c.join(u'|');
    }
    return out;
}

}  // namespace

TEST_F(SalesCut, TheCommissionCutTakesPaidInvoicesOfTheLast120DaysAndDisablesOlderOnes)
{
    commissionInvoices();
    // This call returns the rows and also writes the cut into MOV01A, so the order of calls
    // matters in what follows. The commission is taken on the net amount: 3 % of 200 is 6.00, and
    // 5 % of 1000 is 50.00.
    const reports::RowSet rows = ir::kavComix(db, u"MOV01A"_s, u"V1"_s, kCut);
    // Cut 5 follows cut 4; the seller's 3 % unless the invoice has its own rate.
    EXPECT_EQ(cells(rows, {u"CORTE"_s, u"NUMERO"_s, u"BRUTA"_s, u"NETA"_s, u"COMISION"_s}),
              (QStringList{u"5|1|110.00|100.00|3.00"_s, u"5|4|210.00|200.00|6.00"_s, u"5|1|1010.00|1000.00|50.00"_s}));
    // Covers the invoices that gave no row as well. They must either stay at 0, and so remain open
    // to a later cut, or be at -1 and be closed to it.
    const struct {
        const char *why, *type;
        int number, cut;
    } cases[] = {
        {"issued 120 days before", "002", 1, 5}, {"issued 121 days before", "002", 2, -1},
        {"old and unpaid", "002", 3, -1},        {"charge settled by a simple payment", "002", 4, 5},
        {"charge still open", "002", 5, 0},      {"last minute of the cut date", "003", 1, 5},
        {"after the cut date", "002", 6, 0},     {"another seller", "002", 7, 0},
        {"not a credit invoice", "001", 1, 0},   {"voided", "002", 8, 0},
        {"of an earlier cut", "002", 9, 4},
    };
    for (const auto &c : cases) EXPECT_EQ(invoiceCut(c.type, c.number), c.cut) << c.why;
    {
        // The date stored with the number is the cut date passed in, not the day of the run.
        db::Query q(db, u"SELECT FECHA_CORTE FROM MOV01A WHERE TRANSACCION = '002' AND NUMERO = 4"_s);
        q.exec();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.date(u"FECHA_CORTE"_s), kCut);
    }

    // A later cut never takes the disabled invoices back, nor those already cut.
    exec("UPDATE CXC_ENC SET SALDO = 0 WHERE CXC_TRANSACCION = 'FC' AND NUMERO = 5");
    // Invoice 5 enters now because its charge has just been settled, and invoice 6 because its
    // midnight of 1 July falls within a cut one day later. The number moves on from 5 to 6.
    const reports::RowSet again = ir::kavComix(db, u"MOV01A"_s, u"V1"_s, kCut.addDays(1));
    EXPECT_EQ(cells(again, {u"CORTE"_s, u"NUMERO"_s}), (QStringList{u"6|5"_s, u"6|6"_s}));
    EXPECT_EQ(invoiceCut("002", 2), -1);

    // A seller without a rate earns nothing on invoices without their own.
    const reports::RowSet noRate = ir::kavComix(db, u"MOV01A"_s, u"V2"_s, kCut);
    // V2's rate is NULL, which counts as zero: the invoice is still cut and listed, with a
    // commission of 0.00.
    EXPECT_EQ(cells(noRate, {u"NUMERO"_s, u"COMISION"_s}), (QStringList{u"7|0.00"_s}));
}

TEST_F(SalesCut, TheDiscountCutTakesTheSellersCreditNotesOfTheCurrencyAndSplitsTheirTax)
{
    discountNotes();
    // The currency goes in padded with spaces and must match both 'Q' and 'Q  ' of the types. Rows
    // come out by title, so DESCUENTOS precedes NOTAS DE CREDITO. For NC 1, 112 / 1.12 = 100
    // leaves 12 of tax, and the 3 % is taken on 100; DS 7 earns 3 % of its whole 50, which is
    // 1.50.
    const reports::RowSet rows = ir::kavGetDescuentosCxC(db, u"V1"_s, kCut, u"Q    "_s, ctx().AgencyTaxFactor);
    EXPECT_EQ(cells(rows, {u"CORTE"_s, u"TITULO"_s, u"CXC_TRANSACCION"_s, u"NUMERO"_s, u"NOMBRE"_s, u"VALOR"_s,
                           u"IVA"_s, u"TOTAL"_s, u"COMIX"_s, u"REF"_s}),
              (QStringList{u"7|DESCUENTOS|DS|7|ALFA|50.00|0.00|50.00|1.50|FC-40"_s,
                           u"7|NOTAS DE CREDITO|NC|1|ALFA|112.00|12.00|100.00|3.00|"_s}));
    // The charge must keep the 6 it was given beforehand; the other documents left out stay at 0.
    const struct {
        const char *why, *type;
        int number, cut;
    } cases[] = {
        {"a note with tax", "NC", 1, 7}, {"a note without tax", "DS", 7, 7},
        {"after the date", "NC", 2, 0},  {"another seller's client", "NC", 3, 0},
        {"a receipt", "RC", 1, 0},       {"another currency", "NU", 1, 0},
        {"voided", "NC", 4, 0},          {"a charge", "FC", 1, 6},
    };
    for (const auto &c : cases) EXPECT_EQ(noteCut(c.type, c.number), c.cut) << c.why;
    // Cut notes are not cut again.
    EXPECT_EQ(ir::kavGetDescuentosCxC(db, u"V1"_s, kCut, u"Q"_s, ctx().AgencyTaxFactor).rowCount(), 0);
}

TEST_F(SalesCut, TheCommissionCutAsksFirstAndPrintsTheCutWithTheWindowLeftEnabled)
{
    commissionInvoices();
    auto &w = window(1, "X9");
    w.btImprimir->click();
    // One message means that the unknown seller stopped the process before the confirmation was
    // asked.
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown()[0].text, u"CODIGO DE VENDEDOR INVALIDO"_s);
    EXPECT_EQ(ui::Messages::shown()[0].title, u"VENDEDORES"_s);

    // Cancel runs nothing, but the name is already shown.
    ui::Messages::clear();
    w.mCodigo->setText(u"V1"_s);
    // The answer has to be queued before the click, since the question is asked and answered
    // inside it. With nothing queued the question is answered OK, which is what the later clicks
    // rely on.
    ui::Messages::answerNext(ui::Answer::Cancel);
    w.btImprimir->click();
    EXPECT_EQ(w.mNombre->text(), u"ANA VENTAS"_s);
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    const ui::Message asked = ui::Messages::shown()[0];
    EXPECT_EQ(asked.title, u"EFECTUAR CORTE DE VENTAS?"_s);
    EXPECT_EQ(asked.icon, ui::Icon::Question);
    EXPECT_EQ(asked.buttons, ui::Buttons::OkCancel);
    // The lines of the warning are parted by a lone carriage return. The fixed length of 62 counts
    // trailing spaces too, so trimming or rewording one of these lines breaks the check.
    const QStringList pieces = asked.text.split(QChar(13));
    ASSERT_EQ(pieces.size(), 8);
    for (int i : {0, 2, 3, 4, 6}) EXPECT_EQ(pieces[i].size(), 62) << i;
    EXPECT_EQ(pieces[7], u"QUE LA FECHA DE CORTE ES LA INDICADA."_s);
    // Invoice 2 is checked as well because a cut also writes to the invoices it disables; Cancel
    // must come before both kinds of change.
    EXPECT_EQ(invoiceCut("002", 1), 0);
    EXPECT_EQ(invoiceCut("002", 2), 0);
    EXPECT_FALSE(w.commissionReport());

    // OK: the cut is made and printed; the currency plays no part.
    ui::Messages::clear();
    // Picks the other currency of the list. The same three invoices must be cut and printed as
    // with the first one.
    w.tMoneda->setCurrentIndex(1);
    w.btImprimir->click();
    EXPECT_EQ(ui::Messages::texts(), QStringList{ir::CommissionCutWarning()});
    ir::drCorteVenta1 *r = w.commissionReport();
    ASSERT_TRUE(r && r->preview());
    EXPECT_TRUE(w.isEnabled());
    const QStringList printed = test::printedLines(r);
    // The totals come from the three rows: 110 + 210 + 1010 = 1,330.00 gross, and 3 + 6 + 50 =
    // 59.00 of commission.
    for (const QString &text : {u"AGENCIA CENTRAL"_s, u"REPORTE DE VENTA Y CORTE DE COMISIONES DEL VENDEDOR:"_s,
                                u"V1 - ANA VENTAS"_s, u"5"_s, fmt::ShortDateText(kCut), u"16-Mar-2026"_s, u"ana"_s,
                                u"CLIENTE"_s, u"1,010.00"_s, u"50.00"_s, u"1,330.00"_s, u"59.00"_s})
        EXPECT_TRUE(printed.contains(text)) << text.toStdString();
    EXPECT_EQ(invoiceCut("002", 2), -1);

    // A second OK makes a second cut: nothing is left to cut, which the
    // message says, and the cut stands.
    ui::Messages::clear();
    // An uncut invoice 176 days old, added so that the next run has something to disable although
    // it has nothing to list.
    invoice("002", 10, QDateTime({2026, 1, 5}, {9, 0}), "V1", 100, 0);
    w.btImprimir->click();
    EXPECT_EQ(ui::Messages::texts(),
              (QStringList{ir::CommissionCutWarning(), u"NO HAY DATOS PARA EFECTUAR REPORTE"_s}));
    // Disabling does not depend on there being rows: the run ends in the "no data" message and the
    // old invoice is at -1 all the same.
    EXPECT_EQ(invoiceCut("002", 10), -1);
    EXPECT_EQ(w.commissionReport(), r) << "no new layout";
}

TEST_F(SalesCut, TheDiscountCutSendsThePaddedCurrencyAndPrintsEveryRunsRows)
{
    discountNotes();
    auto &w = window(2, "V1");
    ASSERT_EQ(w.tMoneda->count(), 2);
    // The code is padded to five characters, so the one letter Q is followed by four spaces. The
    // cut takes it in this form.
    EXPECT_EQ(w.CutCurrency(), u"Q    "_s);

    ui::Messages::answerNext(ui::Answer::Cancel);
    w.btImprimir->click();
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(
        ui::Messages::shown()[0].text,
        u"ESTE PROCESO NO TIENE REVERSION, ACEPTAR SOLO SI ESTA SEGURO  \rQUE LA FECHA DE CORTE ES LA INDICADA."_s);
    // Cancel leaves the note uncut, and no report has been created yet.
    EXPECT_EQ(noteCut("NC", 1), 0);
    EXPECT_FALSE(w.discountReport());

    w.btImprimir->click();
    ir::arDescuentosCxC *r = w.discountReport();
    ASSERT_TRUE(r && r->preview());
    r->finishRun();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(noteCut("NC", 1), 7);
    // The header is searched on its own because note DS 7 is in this cut: a search of the whole
    // page would find a "7" in its number even if the cut's number were not printed.
    EXPECT_TRUE(reportHeaderTexts(*r).contains(u"7"_s)) << "the cut's number in the header";
    const QStringList printed = test::printedLines(r);
    // The grand totals add both notes: 112 + 50 = 162.00, 100 + 50 = 150.00 after tax, and 3.00 +
    // 1.50 = 4.50 of commission.
    for (const QString &text :
         {u"AGENCIA CENTRAL"_s, u"V1 - ANA VENTAS"_s, u"30-Jun-2026"_s, u"DESCUENTOS"_s, u"NOTAS DE CREDITO"_s,
          u"FC-40"_s, u"GRAN TOTAL"_s, u"162.00"_s, u"150.00"_s, u"4.50"_s, u"ana"_s})
        EXPECT_TRUE(printed.contains(text)) << text.toStdString();
    EXPECT_EQ(r->layout().margins.left, 620);
    EXPECT_EQ(r->layout().margins.right, 220);

    // Two OKs, two cuts: the second finds nothing left and prints no rows.
    document("DS", 8, "A", "C1", {2026, 6, 3}, 5, 0);
    // This run takes DS 8 alone, as cut 8. Here too the note and the cut share a number, so the
    // cut's number is looked for in the header. NC 1 already belongs to cut 7, and its title must
    // not come back.
    w.btImprimir->click();
    EXPECT_EQ(noteCut("DS", 8), 8);
    EXPECT_TRUE(reportHeaderTexts(*w.discountReport()).contains(u"8"_s));
    EXPECT_FALSE(test::printedLines(w.discountReport()).contains(u"NOTAS DE CREDITO"_s));

    // A third finds nothing at all: its page still shows the column captions.
    w.btImprimir->click();
    // With no rows the discount cut still gives a page, unlike the commission cut, which shows a
    // message and keeps its former report.
    const QStringList empty = test::printedLines(w.discountReport());
    EXPECT_FALSE(empty.contains(u"DESCUENTOS"_s));
    for (const QString &heading : {u"TRANSACCION"_s, u"FECHA"_s, u"CLIENTE"_s, u"REFERENCIA"_s, u"COMISION"_s})
        EXPECT_TRUE(empty.contains(heading)) << heading.toStdString();
}

TEST_F(SalesCut, ASellerDeletedMeanwhileAtAnotherWorkstationGetsNoCut)
{
    // Imprimir found the seller; another workstation deletes it while the
    // confirmation is open; then OK. Neither cut may run without its seller.
    commissionInvoices();
    discountNotes();
    // Both modes run on the same documents, which works because neither run may change any of
    // them; a cut made in the first pass would show up in the second.
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        auto &w = window(mode, "V1");
        // Cancelling leaves the window as it is after "Imprimir" has checked the seller: code and
        // name in place, nothing cut. The deletion can then be slipped in.
        ui::Messages::answerNext(ui::Answer::Cancel);
        w.btImprimir->click();
        EXPECT_EQ(w.mNombre->text(), u"ANA VENTAS"_s);
        exec("DELETE FROM VENDEDORES WHERE CODIGO = 'V1'");
        ui::Messages::clear();
        // Called directly rather than through the button, whose own check would already turn the
        // deleted seller away. The question is asked again here, so the refusal is the second
        // message.
        if (mode == 1) w.RunCommissionCut();
        else w.RunReceivableDiscountCut();
        ASSERT_EQ(ui::Messages::shown().size(), 2);
        EXPECT_EQ(ui::Messages::shown()[1].text, u"CODIGO DE VENDEDOR INVALIDO"_s);
        EXPECT_EQ(ui::Messages::shown()[1].informative, u"NO SE PUDO EFECTUAR EL CORTE DE VENTAS"_s);
        EXPECT_TRUE(w.isEnabled());
        // Invoice 2 must be at 0 and not at -1: the seller has to be checked before old invoices
        // are disabled, not just before the rows are gathered.
        for (const auto &[type, number] : {std::pair{"002", 1}, {"002", 2}, {"003", 1}})
            EXPECT_EQ(invoiceCut(type, number), 0) << type << number;
        EXPECT_EQ(noteCut("NC", 1), 0);
        EXPECT_EQ(noteCut("DS", 7), 0);
        // Puts the seller back for the second mode, which needs "Imprimir" to find it again.
        exec("INSERT INTO VENDEDORES(CODIGO, NOMBRE, COMISION) VALUES('V1', 'ANA VENTAS', 3)");
        w.close();
    }
}

TEST_F(SalesCut, F1AsksForASellerWhosePickShowsItsName)
{
    auto &w = window(1, "");
    EXPECT_TRUE(search::MissingTargets(&w).isEmpty());
    w.mCodigo->setFocus();
    test::pressKey(w.mCodigo, Qt::Key_F1);
    auto *s = search::frmBusquedas::instance();
    ASSERT_TRUE(s->isVisible());
    EXPECT_EQ(ctx().SearchKind, 7);
    // The window is disabled while the search is open, and the pick must enable it again;
    // otherwise the clerk would be left with a window that takes no input.
    EXPECT_FALSE(w.isEnabled());
    s->cConsulta->setText(u"BETO"_s);
    s->search();
    s->pick();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.mCodigo->text(), u"V2"_s);
    // The pick lands as the code typed and Enter.
    EXPECT_TRUE(tv::test::waitFor([&] { return w.mNombre->text() == u"BETO SIN TASA"_s; }))
        << w.mNombre->text().toStdString();
}

// The seller's name follows the code as the clerk leaves it with Enter,
// which goes on to "Imprimir"; a code of no seller, an empty one too, says so
// and keeps the clerk in the code, in either cut.
TEST_F(SalesCut, EnterInTheSellersCodeShowsItsNameOrKeepsTheClerkThere)
{
    // The order matters: X9 follows a seller that was found, so its empty name shows that a failed
    // lookup wipes the name before it. V1 at the end shows that the code still works after two
    // refusals.
    const struct {
        const char *why, *typed, *name;
        bool found;
    } cases[] = {
        {"a seller", "V2", "BETO SIN TASA", true},
        {"a code of no seller", "X9", "", false},
        {"an empty code", "", "", false},
        {"another seller", "V1", "ANA VENTAS", true},
    };
    for (int mode : {1, 2}) {
        auto &w = window(mode, "");
        for (const auto &c : cases) {
            SCOPED_TRACE(std::to_string(mode) + " " + c.why);
            ui::Messages::clear();
            // A code that was found has moved the focus on to "Imprimir", so it is brought back
            // before typing. The old code is then selected and erased with one Backspace, by keys
            // as a clerk would do it.
            w.mCodigo->setFocus(Qt::TabFocusReason);
            w.mCodigo->selectAll();
            QTest::keyClick(w.mCodigo, Qt::Key_Backspace);
            QTest::keyClicks(w.mCodigo, QString::fromLatin1(c.typed));
            QTest::keyClick(w.mCodigo, Qt::Key_Return);
            EXPECT_EQ(w.mCodigo->text(), QString::fromLatin1(c.typed));
            EXPECT_EQ(w.mNombre->text(), QString::fromLatin1(c.name));
            // The cast gives both branches a common type; a button pointer and a line edit pointer
            // have none of their own.
            EXPECT_EQ(QApplication::focusWidget(), c.found ? static_cast<QWidget *>(w.btImprimir) : w.mCodigo);
            EXPECT_EQ(ui::Messages::texts(), c.found ? QStringList() : QStringList{u"CODIGO DE VENDEDOR INVALIDO"_s});
        }
        w.close();
    }
}

// The seller's code never holds the clerk in the window, in either cut: from
// an empty code Tab reaches "Salida" and Enter there leaves, and "Salida"
// clicked or the window closed leave from a code of no seller too, without a
// word; only the Enter the clerk pressed in the code said something.
TEST_F(SalesCut, SalidaAndClosingLeaveWhateverTheSellersCodeHolds)
{
    const QString invalid = u"CODIGO DE VENDEDOR INVALIDO"_s;
    enum class Exit { TabToSalida, ClickSalida, Close };
    // erased removes the typed code again before leaving, and enterFirst presses Enter in the
    // code, which is what brings up the one message expected at the end.
    const struct {
        const char *why, *typed;
        bool erased, enterFirst;
        Exit exit;
    } cases[] = {
        {"nothing typed, Tab to Salida", "", false, false, Exit::TabToSalida},
        {"a code typed and erased, Tab to Salida", "X9", true, false, Exit::TabToSalida},
        {"Enter on the empty code, then Tab to Salida", "", false, true, Exit::TabToSalida},
        {"nothing typed, Salida clicked", "", false, false, Exit::ClickSalida},
        {"a code of no seller, Salida clicked", "X9", false, false, Exit::ClickSalida},
        {"Enter on a code of no seller, then Salida clicked", "X9", false, true, Exit::ClickSalida},
        {"a code of no seller, the window closed", "X9", false, false, Exit::Close},
    };
    for (const char *entry : {"rptVentas(1)", "rptVentas(3)"})
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(entry) + ": " + c.why);
            auto &w = openFromMenu(entry);
            // The window opens in the date; one Enter goes on to the currency and the second to
            // the seller's code.
            enter();
            enter();
            ASSERT_EQ(focused(), w.mCodigo);
            QTest::keyClicks(w.mCodigo, QString::fromLatin1(c.typed));
            if (c.erased)
                for (size_t i = 0; i < std::strlen(c.typed); ++i) QTest::keyClick(w.mCodigo, Qt::Key_Backspace);
            if (c.enterFirst) enter();
            // Still in the code, even when the Enter above was refused; the ways out below all
            // start from here.
            ASSERT_EQ(focused(), w.mCodigo);
            switch (c.exit) {
            case Exit::TabToSalida:
                // Tab gets through because the code is empty in these cases. With X9 left in the
                // code it would be held there, as shown further down.
                QTest::keyClick(focused(), Qt::Key_Tab);
                ASSERT_EQ(focused(), w.btImprimir);
                QTest::keyClick(focused(), Qt::Key_Tab);
                ASSERT_EQ(focused(), w.btRegresar);
                enter();
                break;
            case Exit::ClickSalida: QTest::mouseClick(w.btRegresar, Qt::LeftButton); break;
            case Exit::Close: w.close(); break;
            }
            EXPECT_FALSE(w.isVisible());
            EXPECT_TRUE(core::MainMenuWindow().isVisible());
            EXPECT_EQ(ui::Messages::texts(), c.enterFirst ? QStringList{invalid} : QStringList());
            // The checks above do not stop the test, so a window that failed to leave is closed
            // here and the next case starts from a fresh opening.
            if (w.isVisible()) w.close();
        }

    // What still holds: a code of no seller left for "Imprimir" keeps the
    // clerk and says so (Esc moves back without a word); an empty code left
    // takes the seller's name with it, and "Imprimir" asks for a seller
    // rather than for the cut.
    auto &w = openFromMenu("rptVentas(1)");
    enter();
    enter();
    QTest::keyClicks(w.mCodigo, u"X9"_s);
    QTest::keyClick(w.mCodigo, Qt::Key_Tab);
    EXPECT_EQ(focused(), w.mCodigo);
    EXPECT_EQ(ui::Messages::texts(), QStringList{invalid});
    ui::Messages::clear();
    QTest::keyClick(w.mCodigo, Qt::Key_Escape);
    EXPECT_EQ(focused(), w.tMoneda);
    enter();
    ASSERT_EQ(focused(), w.mCodigo);
    QTest::keyClicks(w.mCodigo, u"V1"_s);
    QTest::keyClick(w.mCodigo, Qt::Key_Tab);
    ASSERT_EQ(focused(), w.btImprimir);
    EXPECT_EQ(w.mNombre->text(), u"ANA VENTAS"_s);
    // Going back by keyboard selects the whole code, as a Qt line edit does when Tab or Backtab
    // gives it the focus. That is why the single Backspace below erases both characters of V1.
    QTest::keyClick(w.btImprimir, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), w.mCodigo);
    QTest::keyClick(w.mCodigo, Qt::Key_Backspace);
    QTest::keyClick(w.mCodigo, Qt::Key_Tab);
    ASSERT_EQ(focused(), w.btImprimir);
    EXPECT_EQ(w.mNombre->text(), QString());
    EXPECT_TRUE(ui::Messages::texts().isEmpty());
    // Enter on the focused button runs "Imprimir". The one message is the invalid seller, so the
    // cut's question was not reached with an empty code.
    enter();
    EXPECT_EQ(ui::Messages::texts(), QStringList{invalid});
    EXPECT_TRUE(w.isVisible());
}

// One window serves both cuts and is kept between openings: every opening,
// in either cut, starts in the cut date with no seller, so a seller typed for
// one cut is not the one that Enter, Enter cuts in the other.
TEST_F(SalesCut, EveryOpeningStartsInTheCutDateWithNoSeller)
{
    commissionInvoices();
    discountNotes();
    // Covers the four ordered pairs of the two cuts, so a seller left over would show both when
    // the cut changes and when the same one is opened twice.
    const std::pair<const char *, const char *> openings[] = {{"rptVentas(1)", "rptVentas(3)"},
                                                              {"rptVentas(3)", "rptVentas(1)"},
                                                              {"rptVentas(1)", "rptVentas(1)"},
                                                              {"rptVentas(3)", "rptVentas(3)"}};
    for (const auto &[first, then] : openings) {
        SCOPED_TRACE(std::string(first) + " then " + then);
        // A seller typed and found, then "Salida" by keyboard.
        auto &w = openFromMenu(first);
        ASSERT_EQ(focused(), w.cFecha);
        enter();
        enter();
        ASSERT_EQ(focused(), w.mCodigo);
        QTest::keyClicks(w.mCodigo, u"V1"_s);
        enter();
        ASSERT_EQ(focused(), w.btImprimir);
        EXPECT_EQ(w.mNombre->text(), u"ANA VENTAS"_s);
        QTest::keyClick(focused(), Qt::Key_Tab);
        ASSERT_EQ(focused(), w.btRegresar);
        enter();
        ASSERT_FALSE(w.isVisible());

        auto &again = openFromMenu(then);
        EXPECT_EQ(focused(), again.cFecha);
        EXPECT_EQ(again.cFecha->date(), Clock::today());
        EXPECT_EQ(again.mCodigo->text(), QString());
        EXPECT_EQ(again.mNombre->text(), QString());
        // Enter on down to the code, where each Enter asks for a seller and
        // none reaches "Imprimir".
        for (int i = 0; i < 4; ++i) enter();
        // Of the four Enters, two go from the date to the code and the other two are refused
        // there, hence two messages.
        EXPECT_EQ(focused(), again.mCodigo);
        EXPECT_EQ(ui::Messages::texts(), QStringList(2, u"CODIGO DE VENDEDOR INVALIDO"_s));
        again.close();
    }
    // Both kinds of document are still uncut after all the openings, so none of the Enters started
    // a cut.
    EXPECT_EQ(invoiceCut("002", 1), 0);
    EXPECT_EQ(noteCut("NC", 1), 0);
}

TEST_F(SalesCut, TheMenuOpensTheWindowInEitherModeAndTheLayoutsPrintTheirHeadingsWhole)
{
    test::ExpectMenuOpens({{"rptVentas(1)", "frmCorteVentas1"}});
    EXPECT_EQ(ctx().SalesCutReportMode, 1);
    // The entry's argument is not the mode: rptVentas(3) sets mode 2. rptVentas(2) belongs to
    // another report, the one that asks for a cut number.
    test::ExpectMenuOpens({{"rptVentas(3)", "frmCorteVentas1"}});
    EXPECT_EQ(ctx().SalesCutReportMode, 2);
    ir::arDescuentosCxC banded(nullptr);
    // The loss-margin report's captions too.
    reports::Layout loss = ir::CorteVenta1Layout();
    // The loss report uses the commission cut's layout with other captions, so these must fit in
    // controls placed for different texts.
    loss.control(u"Label1"_s).caption = u"REPORTE DE FACTURAS A DESCONTAR DE COMISIONES DEL VENDEDOR: "_s;
    loss.control(u"Label8"_s).caption = u"PRODUCTO"_s;
    // HeadingsCut returns the headings that do not fit their space; an empty list means they print
    // whole.
    for (const reports::Layout &l : {ir::CorteVenta1Layout(), loss, ir::CorteVenta2Layout(), banded.layout()})
        EXPECT_TRUE(reports::HeadingsCut(l).isEmpty())
            << l.name.toStdString() << ": " << reports::HeadingsCut(l).join(u", "_s).toStdString();
}

namespace {

// Sets up two agencies that share cut number 3: MOV01A has an invoice of V1 in it and MOV02A has
// documents of V2. The report must take its lines from the second and its seller and rate from the
// first.
class LossMargins : public SalesCut {
protected:
    void SetUp() override
    {
        SalesCut::SetUp();
        addAgency(u"02"_s, u"NORTE"_s);
        // Points the context at agency 02, whose headers and lines the loss report then reads.
        ctx().AgencyMovHeaderTable = u"MOV02A"_s;
        ctx().AgencyMovLineTable = u"MOV02B"_s;
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, PRECOSTO) VALUES('A1', 'AGUA', 9.8)");
        // Agency 01 names the cut's seller; the chosen agency 02 holds another seller's documents.
        invoice("002", 50, QDateTime({2026, 6, 1}, {9, 0}), "V1", 100, 0, 0, 3);
        // Document 2 goes in before document 1 and has an earlier cut date. The report must print
        // 01-Jul-2026, the date of document 1, so taking the first row inserted would give the
        // wrong one.
        header(2, "V2", 3, {2026, 6, 30});
        header(1, "V2", 3, {2026, 7, 1});
        header(3, "V2", 4, {2026, 7, 2});
    }
    // The number also serves as the day of June, so it must lie between 1 and 30. MOVID, such as
    // 002-1, is what ties the header to the lines added by line().
    void header(int number, const char *seller, int cut, const QDate &fechaCorte)
    {
        db.prepare(u"INSERT INTO MOV02A(TRANSACCION, NUMERO, FECHA, VENDEDOR, CORTE_VENTA, FECHA_CORTE, MOVID) "
                   "VALUES('002', ?, ?, ?, ?, ?, ?)"_s)
            .add(number)
            .add(QDateTime({2026, 6, number}, {9, 0}))
            .add(QString::fromLatin1(seller))
            .add(cut)
            .add(QDateTime(fechaCorte, {0, 0}))
            .add(QString(u"002-"_s + QString::number(number)))
            .exec();
    }
    // costo is the cost of the whole line, not of one unit. With 0 the report falls back on the
    // quantity times the PRECOSTO of article A1, the code that all these lines carry; articulo is
    // just the text that gets printed.
    void line(int number, const char *articulo, int cantidad, int descuento, int total, int costo)
    {
        db.prepare(u"INSERT INTO MOV02B(MOVID, TRANSACCION, NUMERO, CODIGO, ARTICULO, CANTIDAD, VALOR, DESCUENTO, "
                   "IVA, TOTAL, COSTO) VALUES(?, '002', ?, 'A1', ?, ?, ?, ?, 0, ?, ?)"_s)
            .add(QString(u"002-"_s + QString::number(number)))
            .add(number)
            .add(QString::fromLatin1(articulo))
            .add(QVariant::fromValue(Money(cantidad)))
            .add(QVariant::fromValue(Money(total)))
            .add(QVariant::fromValue(Money(descuento)))
            .add(QVariant::fromValue(Money(total)))
            .add(QVariant::fromValue(Money(costo)))
            .exec();
    }
};

}  // namespace

TEST_F(LossMargins, TheCutsDiscountedLinesUnderFivePercentPrintWithTheFirstSellersRate)
{
    // The margin is the total less the cost, over the total: (100 - 95) / 100 = 0.05, which is not
    // under five percent, so this line stays out. The next two give 0 and -0.20 and are listed. A
    // line without a discount or with a total of zero is left out whatever its cost.
    line(1, "MARGEN 0.05", 1, 5, 100, 95);
    line(1, "MARGEN 0", 1, 5, 100, 100);
    line(1, "BAJO COSTO", 1, 5, 100, 120);
    line(1, "SIN DESCUENTO", 1, 0, 100, 120);
    line(1, "TOTAL CERO", 1, 5, 0, 10);
    line(1, "COSTO POR PRECOSTO", 10, 5, 100, 0);  // 10 x 9.80: margin 0.02
    line(2, "OTRO DOCUMENTO", 1, 1, 50, 50);
    line(3, "OTRO CORTE", 1, 5, 100, 100);
    // The report takes the cut number from the menu window, so it must be set before the call.
    core::MainMenuWindow().CutNumber = 3;
    ir::drCorteVenta1 *r = ir::PrintCutLossDiscountReport(&core::MainMenuWindow());
    ASSERT_TRUE(r && r->preview());
    // The commission uses V1's 3 % although the documents are V2's, who has no rate: 3 % of 100 is
    // 3.00 and of 50 is 1.50. The four rows add up to the 10.50 looked for below.
    EXPECT_EQ(cells(r->data()->rows, {u"ID_DATA"_s, u"ARTICULO"_s, u"BRUTA"_s, u"NETA"_s, u"COMISION"_s}),
              (QStringList{u"002-1|MARGEN 0|105.00|100.00|3.00"_s, u"002-1|BAJO COSTO|105.00|100.00|3.00"_s,
                           u"002-1|COSTO POR PRECOSTO|105.00|100.00|3.00"_s,
                           u"002-2|OTRO DOCUMENTO|51.00|50.00|1.50"_s}));
    const QStringList printed = test::printedLines(r);
    for (const QString &text :
         {u"REPORTE DE FACTURAS A DESCONTAR DE COMISIONES DEL VENDEDOR: "_s, u"V1 - ANA VENTAS"_s, u"3"_s,
          u"01-Jul-2026"_s, u"PRODUCTO"_s, u"002-1"_s, u"COSTO POR PRECOSTO"_s, u"10.50"_s})
        EXPECT_TRUE(printed.contains(text)) << text.toStdString();
    // The layout's CLIENTE caption must have been replaced by PRODUCTO, not printed beside it.
    EXPECT_FALSE(printed.contains(u"CLIENTE"_s));
}

TEST_F(LossMargins, TheMenuAsksTheCutAndSaysWhenItHasNoSellerOrNoLine)
{
    // A margin of exactly 0.05 is not listed, so cut 3 has a seller but no line to print, while
    // cut 99 has no seller at all. Both must end in the same message.
    line(1, "MARGEN 0.05", 1, 5, 100, 95);
    ctx().SessionUserCode = u"zumbek"_s;
    core::frmMenu &menu = core::MainMenuWindow();
    core::ShowMainMenu();
    for (const char *typed : {"3", "99"}) {
        ui::Messages::clear();
        // Queued before the entry runs, because the prompt for the cut number is answered inside
        // runEntry.
        ui::Messages::typeNext(QString::fromLatin1(typed));
        menu.runEntry(u"rptVentas(2)"_s);
        ASSERT_EQ(ui::Messages::prompts().size(), 1) << typed;
        EXPECT_EQ(ui::Messages::prompts()[0], u"INGRESE NUMERO DE CORTE:"_s);
        EXPECT_EQ(ui::Messages::texts(), QStringList{u"NO HAY DATOS PARA EFECTUAR REPORTE"_s}) << typed;
        EXPECT_TRUE(menu.isVisible());
        EXPECT_TRUE(menu.isEnabled());
    }
}
