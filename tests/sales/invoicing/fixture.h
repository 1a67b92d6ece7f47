#pragma once
// Order documents on the express-order session: the invoice printing
// registered, print jobs captured as page models, a counter row for the
// series' invoice transaction "002" (next number 57), and an order as its
// window shows it.
#include "core/agencychoice.h"
#include "platform/printing/printer.h"
#include "platform/printing/spooler.h"
#include "sales/invoicing/orderprint.h"
#include "sales/invoicing/register.h"
#include "tests/sales/orders/fixture.h"

#include <cmath>
#include <optional>

namespace tv::test {

class InvoicingTest : public OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        invoicing::RegisterOrderDocuments();
        print::ResetPrinter();
        print::Spooler::startCapture();
        ui::Messages::clear();
        db.exec(QStringLiteral("INSERT INTO CORRE01(CODIGO, CORRELATIVO) VALUES('002', 57)"));
        // The orders here are of 2005: the agency's open month is the first of them.
        db.exec(QStringLiteral("UPDATE Agencias SET Mes = 1, Ano = 2005, MesCon = '12005' WHERE NUMERO = '01'"));
        core::SetOpenPeriod(core::ctx(), QStringLiteral("12005"), 1, 2005);
        for (const char *code : {"A1", "B2", "C3", "D4", "E5"}) article(code, "ARTICULO", Money(1));
    }
    void TearDown() override
    {
        print::Spooler::stopCapture();
        print::ResetPrinter();
        OrderTest::TearDown();
    }

    /// Order PC-41 of 5 March 2005 for TIENDA LA ESPERANZA, cash, as its window shows it.
    static invoicing::OrderOnScreen order()
    {
        invoicing::OrderOnScreen o;
        o.transaccion = QStringLiteral("002");
        o.serie = QStringLiteral("PC");
        o.numero = QStringLiteral("41");
        o.fecha = QDate(2005, 3, 5);
        o.cliente = QStringLiteral("00123");
        o.nombre = QStringLiteral("TIENDA LA ESPERANZA");
        o.direccion = QStringLiteral("ZONA 5");
        o.nit = QStringLiteral("111-1");
        o.vendedor = QStringLiteral("V01");
        o.nombreVendedor = QStringLiteral("CARLOS MENDEZ");
        o.productos = QStringLiteral("2");
        o.subTotal = QStringLiteral("35.00");
        o.descuento = QStringLiteral("0.50");
        o.iva = QStringLiteral("0.00");
        o.total = QStringLiteral("34.50");
        o.banco = QStringLiteral("BANCO UNO");
        o.entrega = QStringLiteral("BODEGA NORTE");
        o.vencimiento = QDate(2026, 3, 16);
        o.taxAmount = orders::TaxPart(Money::fromRaw(345000), Money::fromRaw(11200));
        return o;
    }
    /// Agency 02 with its tables (not chosen).
    void addAgency02()
    {
        core::AgencyRow agency;
        agency.numero = QStringLiteral("02");
        agency.nombre = QStringLiteral("AGENCIA 02");
        agency.tables = core::DefaultAgencyTableNames(agency.numero);
        core::InsertAgencyRow(db, agency);
        core::CreateAgencyTables(db, agency.numero);
    }
    /// The counter row of "002".
    void counterRow(int next, QVariant x = {}, QVariant y = {})
    {
        db::Query q(db, QStringLiteral(
                            "UPDATE CORRE01 SET CORRELATIVO = ?, XINICIAL = ?, YINICIAL = ? WHERE CODIGO = '002'"));
        q.add(next)
            .add(x.isValid() ? x : QVariant(QMetaType(QMetaType::Double)))
            .add(y.isValid() ? y : QVariant(QMetaType(QMetaType::Double)))
            .exec();
    }
    int counter() { return db.scalar(QStringLiteral("SELECT CORRELATIVO FROM CORRE01 WHERE CODIGO = '002'")).toInt(); }

    /// Row of MOV01A for invoice `numero` of `transaccion`, column (upper case) to value.
    QVariantMap invoice(int numero, const QString &transaccion = QStringLiteral("002"))
    {
        db::Query q(db, QStringLiteral("SELECT * FROM MOV01A WHERE TRANSACCION = :t AND NUMERO = :n"));
        q.bind(QStringLiteral(":t"), transaccion).bind(QStringLiteral(":n"), numero).exec();
        return rowOf(q);
    }
    /// Row of CXC_ENC for document (`type`, `numero`); empty when none.
    QVariantMap charge(const QString &type, int numero)
    {
        db::Query q(db, QStringLiteral("SELECT * FROM CXC_ENC WHERE CXC_TRANSACCION = :t AND NUMERO = :n"));
        q.bind(QStringLiteral(":t"), type).bind(QStringLiteral(":n"), numero).exec();
        return rowOf(q);
    }
    static QVariantMap rowOf(db::Query &q)
    {
        QVariantMap m;
        if (q.next())
            for (int i = 0; i < q.columnCount(); ++i) m[q.columnName(i).toUpper()] = q.value(i);
        return m;
    }
    qlonglong count(const char *table)
    {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table)).toLongLong();
    }

    /// In the open order window `w`: the seller, one line of 3 × 10.00 of
    /// article A1, the billing tab with client `client`. Returns the order number.
    int fillOrder(orders::OrderEntryWindow &w, const QString &client)
    {
        typeSeller(w);
        const int number = w.lNumero->text().toInt();
        storeLine(w.lSerie->text(), number, "A1", 3, 10);
        reactivate(w);
        pressKey(w.dgData, Qt::Key_F12);
        typeAndLeave(w.tCliente, client);
        return number;
    }

    /// The agency's line table becomes one with only the columns a number's
    /// lookup reads: an invoice's line copy fails, after its header.
    void breakLineCopy()
    {
        db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS MOV99B(TRANSACCION VARCHAR(5), NUMERO INTEGER)"));
        core::ctx().AgencyMovLineTable = QStringLiteral("MOV99B");
    }

    static QList<print::SentJob> jobs() { return print::Spooler::captured(); }
    /// The first text of the job's page that starts with `start`.
    static const print::TextItem *textStarting(const print::SentJob &job, const QString &start)
    {
        for (const print::TextItem *t : job.document.pages.at(0).texts())
            if (t->text.startsWith(start)) return t;
        return nullptr;
    }
    static bool near(double a, double b) { return std::abs(a - b) < 0.001; }
    /// The text the job's page holds at (x, y); nothing when none.
    static std::optional<QString> textAt(const print::SentJob &job, double x, double y)
    {
        for (const print::TextItem *t : job.document.pages.at(0).texts())
            if (near(t->x, x) && near(t->y, y)) return t->text;
        return std::nullopt;
    }
};

}  // namespace tv::test
