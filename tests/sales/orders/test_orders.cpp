/*
 * Runs the order record functions on the test database without a window: listing series, taking
 * numbers and client codes, storing and counting lines, and saving headers. The fixture supplies
 * the series, a known client and a known seller. The tests write what they need and read the
 * tables back, so a refusal is checked by what was not written as well as by its result. Series
 * codes appear both padded to five characters and plain, and the two forms have to mean the same
 * series.
 */
#include "tests/sales/orders/fixture.h"
#include "tests/support/dates.h"

using namespace tv;
using namespace tv::orders;
using tv::core::ctx;

namespace {
class OrderRecords : public test::OrderTest {
protected:
    // Builds a header in memory and stores nothing. The series is padded as the windows hold it,
    // and the raw value 386400 is 38.64, since raw money has four decimals.
    OrderHeader order(int numero, const char *client = "00123", const char *seller = "V01")
    {
        OrderHeader h;
        h.serie = QStringLiteral("PC   ");
        h.numero = numero;
        h.fecha = QDate(2026, 3, 1);
        h.cliente = QString::fromLatin1(client);
        h.valor = Money::fromRaw(386400);
        h.vendedor = QString::fromLatin1(seller);
        return h;
    }
};
}  // namespace

TEST_F(OrderRecords, SeriesListAndItems)
{
    series("LARGA", "CINCO", "E", 1, "", 1);
    QStringList items;
    // LARGA fills the five-character code column, while PA gets three spaces before its dash, so
    // the names line up. The list is in code order.
    for (const OrderSeries &s : ListOrderSeries(db, 2)) items << SeriesListItem(s);
    EXPECT_EQ(items, (QStringList{QStringLiteral("LARGA - CINCO"), QStringLiteral("PA    - MOSTRADOR"),
                                  QStringLiteral("PC    - CLIENTES REGISTRADOS"), QStringLiteral("PD    - SUCURSAL S"),
                                  QStringLiteral("PF    - SUCURSAL H"), QStringLiteral("PR    - SUCURSAL Z"),
                                  QStringLiteral("XX    - SIN VENTANA")}));
    const QList<OrderSeries> credit = ListOrderSeries(db, 1);
    ASSERT_EQ(credit.size(), 1);
    EXPECT_EQ(credit[0].codigo, QStringLiteral("CC"));
}

TEST_F(OrderRecords, OrderNumberIsTakenAndRaisedAtOnce)
{
    // The padded code the windows hold finds the series.
    const auto first = TakeOrderNumber(db, QStringLiteral("PC   "));
    ASSERT_TRUE(first);
    // The returned number is the one before the raise: 41 belongs to this order, and the table
    // already holds 42 for the next.
    EXPECT_EQ(first->correlativo, 41);
    EXPECT_EQ(first->transaccion, QStringLiteral("002"));
    EXPECT_EQ(first->lineasPedido, 10);
    EXPECT_EQ(first->moneda, QStringLiteral("GTQ"));
    EXPECT_EQ(nextNumber("PC"), 42);
    // The next start takes the next number.
    EXPECT_EQ(TakeOrderNumber(db, QStringLiteral("PC"))->correlativo, 42);
    EXPECT_EQ(nextNumber("PC"), 43);
    // An unknown series gives an empty result instead of a number.
    EXPECT_FALSE(TakeOrderNumber(db, QStringLiteral("ZZ")));
}

TEST_F(OrderRecords, LinesUnderThePaddedSeriesBelongToTheOrder)
{
    storeLine(QStringLiteral("PC   "), 41, "A1", 3, 10);
    storeLine(QStringLiteral("PC   "), 41, "B2", 1, 5, Money::fromRaw(5000), 10);
    storeLine(QStringLiteral("PC"), 41, "A1", 2, 10);
    storeLine(QStringLiteral("PC"), 42, "A1", 7, 10);  // another order
    // The plain code must find lines stored under either form. 3 × 10 + 1 × 5 + 2 × 10 is 55.00
    // before the discount of 0.50; the line of order 42 stays out.
    OrderLineTotals t = CountOrderLines(db, QStringLiteral("PED01B"), QStringLiteral("PC"), 41);
    EXPECT_EQ(t.count, 3);
    EXPECT_EQ(t.subTotal, Money(55));
    EXPECT_EQ(t.descuento, Money::fromRaw(5000));
    // Line amounts as stored: value, tax part and net.
    db::Query q(db, QStringLiteral("SELECT VALOR, IVA, TOTAL FROM PED01B WHERE CODIGO = 'B2'"));
    q.exec();
    ASSERT_TRUE(q.next());
    // The value is 5.00 less 0.50. The tax is included in it, 4.50 × 12 / 112 = 0.4821, and the
    // net is the remainder, 4.0179, so tax and net add up to the value.
    EXPECT_EQ(q.money(QStringLiteral("VALOR")), Money::fromRaw(45000));
    EXPECT_EQ(q.money(QStringLiteral("IVA")), Money::fromRaw(4821));
    EXPECT_EQ(q.money(QStringLiteral("TOTAL")), Money::fromRaw(40179));
    EXPECT_FALSE(q.next());  // one line, read through before the next write

    // Deleting an article's line deletes every line of it in that order only.
    EXPECT_EQ(DeleteOrderLines(db, QStringLiteral("PED01B"), QStringLiteral("PC   "), 41, QStringLiteral("A1")), 2);
    t = CountOrderLines(db, QStringLiteral("PED01B"), QStringLiteral("PC"), 41);
    EXPECT_EQ(t.count, 1);
    EXPECT_EQ(CountOrderLines(db, QStringLiteral("PED01B"), QStringLiteral("PC"), 42).count, 1);
    const QList<OrderLine> left = OrderLines(db, QStringLiteral("PED01B"), QStringLiteral("PC"), 41);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].codigo, QStringLiteral("B2"));
    EXPECT_EQ(left[0].pordesc, Money(10));
}

TEST_F(OrderRecords, HeaderIsWrittenOnceWithItsClientAndSellerChecked)
{
    struct Case {
        const char *why;
        const char *client;
        const char *seller;
        OrderSaveResult result;
    } cases[] = {
        {"client unknown", "999", "V01", OrderSaveResult::UnknownClient},
        {"client empty", "", "V01", OrderSaveResult::UnknownClient},
        {"seller unknown", "00123", "V99", OrderSaveResult::UnknownSeller},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SaveRegisteredClientOrder(db, QStringLiteral("PED01A"), order(41, c.client, c.seller)), c.result)
            << c.why;
        // The client and seller checks have to come before the insert, so a refusal leaves no
        // header behind.
        EXPECT_EQ(headers(), 0) << c.why;
    }

    EXPECT_EQ(SaveRegisteredClientOrder(db, QStringLiteral("PED01A"), order(41)), OrderSaveResult::Saved);
    QVariantMap h = header(QStringLiteral("PC"), 41);
    EXPECT_EQ(h[QStringLiteral("CLIENTE")].toString(), QStringLiteral("00123"));  // leading zeros kept
    EXPECT_EQ(h[QStringLiteral("ESTADO")].toString(), QStringLiteral("I"));
    EXPECT_EQ(h[QStringLiteral("SERIE")].toString(), QStringLiteral("PC"));

    // The same series and number again (another workstation): nothing written.
    OrderHeader again = order(41);
    // A different value makes an overwrite visible: the stored 38.64 must survive the second save.
    again.valor = Money(1);
    EXPECT_EQ(SaveRegisteredClientOrder(db, QStringLiteral("PED01A"), again), OrderSaveResult::AlreadySaved);
    EXPECT_EQ(headers(), 1);
    EXPECT_EQ(Money::fromVariant(header(QStringLiteral("PC"), 41)[QStringLiteral("VALOR")]), Money::fromRaw(386400));
}

TEST_F(OrderRecords, CounterClientCodesAreTakenOnce)
{
    db.exec(QStringLiteral("UPDATE CORRELATIVOS SET CORRELATIVO = 7 WHERE TIPO = 'CL'"));
    // A call returns the stored number and raises it, so two calls in a row get 7 and 8.
    EXPECT_EQ(TakeCounterClientCode(db), 7);
    EXPECT_EQ(TakeCounterClientCode(db), 8);
    EXPECT_EQ(TaxPart(Money(100), Money()), Money());  // an agency without a tax factor
}

// An order's date that is no date (an impossible day arrives invalid, an
// empty box too) is refused by its line and by either header save, and
// nothing is stored.
TEST_F(OrderRecords, ADateThatIsNoDateIsRefusedByEveryOrderSave)
{
    // Wraps one save so that the loop can give them all the same bad dates. The headers use a
    // known client and seller, which leaves the date as the reason to refuse.
    const struct Save {
        const char *why;
        std::function<void(const QDate &)> save;
    } saves[] = {
        {"an order line",
         [this](const QDate &d) {
             OrderLine l;
             l.serie = QStringLiteral("PC");
             l.numero = 41;
             l.fecha = d;
             l.codigo = QStringLiteral("A1");
             InsertOrderLine(db, ctx().AgencyOrderLineTable, l);
         }},
        {"a registered client's order",
         [this](const QDate &d) {
             OrderHeader h = order(41);
             h.fecha = d;
             SaveRegisteredClientOrder(db, QStringLiteral("PED01A"), h);
         }},
        {"a counter client's order",
         [this](const QDate &d) {
             OrderHeader h = order(42);
             h.fecha = d;
             SaveCounterClientOrder(db, QStringLiteral("PED01A"), h,
                                    {QStringLiteral("1"), QStringLiteral("C/F"), QStringLiteral("ANA"), QString()},
                                    true);
         }},
    };
    // Counted beforehand because the table may already hold clients. A counter client's save can
    // write a client besides the header, and a refused date must stop both.
    const int counterClients = db.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES_MOSTRADOR")).toInt();
    for (const Save &s : saves)
        for (const test::NoDate &d : test::DatesThatAreNoDate()) {
            SCOPED_TRACE(std::string(s.why) + ", " + d.why);
            // Stays empty when nothing is thrown, so a save that accepts the date fails the
            // comparison too.
            QString said;
            try {
                s.save(d.date);
            } catch (const db::DbError &e) {
                said = e.message();
            }
            EXPECT_EQ(said, QStringLiteral("LA FECHA NO ES VALIDA"));
            EXPECT_EQ(headers(), 0);
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + ctx().AgencyOrderLineTable).toInt(), 0);
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES_MOSTRADOR")).toInt(), counterClients);
        }
}
