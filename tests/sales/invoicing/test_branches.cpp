// The invoices of branches H, S and Z with the charge they open in accounts
// receivable, and the counter invoice with the stock it takes out.
#include "tests/sales/invoicing/fixture.h"

#include "core/helpers.h"
#include "inventory/entry/movements.h"

using namespace tv;
using namespace Qt::StringLiterals;
using namespace tv::invoicing;

namespace {
using Payment = OrderOnScreen::Payment;

// Fixture for the branch layouts. A test stores order lines under the order's series and number
// 41, passes an OrderOnScreen to a layout function, then checks the captured page and the rows in
// MOV01A, MOV01B, CXC_ENC and CORRE01. The series given to storeLine must match the order's own,
// since the layouts print and copy those stored lines.
class Branches : public test::InvoicingTest {
protected:
    void SetUp() override
    {
        InvoicingTest::SetUp();
        // A factor of 1.13, as Money counts in ten-thousandths: 113.00 splits into 100.00 without
        // tax and 13.00 of tax. The base order() works out its taxAmount with 1.12, so a test that
        // depends on that field has to set it again.
        core::ctx().AgencyTaxFactor = Money::fromRaw(11300);
    }
    /// The one job sent.
    static const print::SentJob &job()
    {
        // The capture keeps growing until it is cleared, so a loop over cases must call
        // Spooler::clear() before each layout, or the second case would count two jobs.
        EXPECT_EQ(jobs().size(), 1);
        return jobs().at(0);
    }
    /// Prints and posts `o` with `layout`; the message of a refusal, or the empty text.
    static QString refusal(int (*layout)(const OrderOnScreen &), const OrderOnScreen &o)
    {
        // Only a DbError counts as a refusal; another kind of exception still ends the test. The
        // invoice number is dropped here, so a test that needs it calls the layout directly.
        try {
            layout(o);
        } catch (const db::DbError &e) {
            return e.message();
        }
        return {};
    }
    /// A credit order of `dias` days.
    static OrderOnScreen credit(OrderOnScreen o, int dias = 30)
    {
        // Credit is carried by two fields, pago and creditFlag, and the due date must agree with
        // the days: 5 March 2005 plus 30 days is 4 April 2005. The order is taken by value, so the
        // caller's own copy stays as it was.
        o.pago = Payment::Credit;
        o.creditFlag = 2;
        o.dias = QString::number(dias);
        o.vencimiento = o.fecha.addDays(dias);
        return o;
    }
    // Give the column in upper case, because rowOf() stores its keys that way. A name the row
    // lacks yields an invalid QVariant instead of a failure.
    static Money money(const QVariantMap &row, const char *column)
    {
        return Money::fromVariant(row.value(QString::fromLatin1(column)));
    }
};
}  // namespace

// The currency decides where the invoice goes: a dollar order is posted under 008 and its credit
// charge has type 002, a local one is posted under 002 with a charge of type 003. Cash opens no
// charge. The number comes from the counter of the order's own transaction 002 in both currencies.
TEST_F(Branches, BranchHPrintsAndPostsByCurrencyAndTaxType)
{
    // The page positions expected below belong to this origin, XINICIAL 1 and YINICIAL 2; changing
    // it moves printed texts away from them.
    counterRow(57, 1.0, 2.0);
    // 900 is far from 57, so a layout that numbered dollar invoices from the counter of 008 would
    // show at once.
    db.exec(u"INSERT INTO CORRE01(CODIGO, CORRELATIVO) VALUES('008', 900)"_s);
    storeLine(u"PF"_s, 41, "A1", 1, 113);
    struct Case {
        const char *why;
        const char *currency, *tipo;
        bool credit;
        // The tax on the window and the tax posted can differ: with tax included the window shows
        // 0.00, yet 113.00 / 1.13 = 100.00 leaves 13.00 to post as IVA. An exempt order posts no
        // tax and the full 113.00 as TOTAL.
        const char *iva;  ///< the tax shown
        const char *posted;
        Money IVA, TOTAL;
        QStringList printed;  ///< subtotal, tax and total as printed (empty: not printed)
        // Type of the charge expected in CXC_ENC; empty when the sale is cash and none may exist.
        const char *charge;
    } cases[] = {
        {"dollar series, cash, tax included",
         "USD",
         "I - Iva Incluido",
         false,
         "0.00",
         "008",
         Money(13),
         Money(100),
         {QString(), QString(), u"     $113.00"_s},
         ""},
        {"dollar series, credit",
         "USD",
         "I - Iva Incluido",
         true,
         "0.00",
         "008",
         Money(13),
         Money(100),
         {QString(), QString(), u"     $113.00"_s},
         "002"},
        {"local series, credit, tax itemised",
         "GTQ",
         "D - Iva Detallado",
         true,
         "13.00",
         "002",
         Money(13),
         Money(100),
         {u"      100.00"_s, u"       13.00"_s, u"      113.00"_s},
         "003"},
        {"exempt",
         "GTQ",
         "E - Exento de Iva",
         false,
         "0.00",
         "002",
         Money(),
         Money(113),
         {QString(), QString(), u"      113.00"_s},
         ""},
    };
    // The cases share one database and one counter, so the expected number runs on from 57 to 60.
    // A case that fails to post also upsets the numbers of those after it.
    int numero = 57;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        print::Spooler::clear();
        OrderOnScreen o = order();
        o.serie = u"PF"_s;
        o.currency = QString::fromLatin1(c.currency);
        o.tipo = QString::fromLatin1(c.tipo);
        o.total = u"113.00"_s;
        o.iva = QString::fromLatin1(c.iva);
        o.descuento = u"0.00"_s;
        // Must come after the other fields are set only in the sense that credit() returns a
        // changed copy; with 45 days the page has to read "45 DIAS".
        if (c.credit) o = credit(o, 45);
        EXPECT_EQ(PrintPostInvoiceBranchH(o), numero);
        EXPECT_EQ(counter(), numero + 1) << "the series' own counter";
        EXPECT_EQ(db.scalar(u"SELECT CORRELATIVO FROM CORRE01 WHERE CODIGO = '008'"_s).toInt(), 900);

        const print::SentJob &page = job();
        const QString posted = QString::fromLatin1(c.posted);
        EXPECT_EQ(page.document.title, posted + u'-' + QString::number(numero));
        EXPECT_EQ(textAt(page, 15.7, 3.5), u' ' + QString::number(numero));
        EXPECT_EQ(textAt(page, 12.0, 5.0), u"Hora Impreso: 10:30:00"_s);
        EXPECT_EQ(textAt(page, 3.6, 9.0), u"PF-41"_s);
        // Credit days and the cash word have separate places on the form, so the one that does not
        // apply must be absent, not merely blank.
        EXPECT_EQ(textAt(page, 8.0, 9.0), c.credit ? std::optional(u"45 DIAS"_s) : std::nullopt);
        EXPECT_EQ(textAt(page, 12.5, 9.0), c.credit ? std::nullopt : std::optional(u"EFECTIVO"_s));
        // Both formats are twelve characters wide; the dollar sign takes the place of one leading
        // space.
        EXPECT_EQ(textAt(page, 16.0, 10.2),
                  std::optional(QString(posted == u"008" ? u"     $113.00"_s : u"      113.00"_s)))
            << "the line value in the amount format";
        EXPECT_EQ(textAt(page, 2.25, 20.5), u"CIENTO TRECE CON 0.0/100"_s);
        const double y[] = {20.5, 21.26, 22.02};
        // A missing text is turned into an empty one so that it matches the empty entries of the
        // case. Only the order with itemised tax prints all three amounts; the others print just
        // the total, at 22.02.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(textAt(page, 16.0, y[i]).value_or(QString()), c.printed.at(i)) << y[i];

        const QVariantMap h = invoice(numero, posted);
        ASSERT_FALSE(h.isEmpty());
        EXPECT_EQ(h[u"MOVID"_s].toString(), posted + u'-' + QString::number(numero));
        EXPECT_EQ(money(h, "VALOR"), Money(113));
        EXPECT_EQ(money(h, "IVA"), c.IVA);
        EXPECT_EQ(money(h, "TOTAL"), c.TOTAL);
        EXPECT_EQ(h[u"CONTCRED"_s].toInt(), c.credit ? 2 : 1);
        EXPECT_EQ(h[u"PAGO"_s].toInt(), c.credit ? 2 : 1);
        // A credit invoice starts with its whole value owed, a cash one with nothing owed.
        EXPECT_EQ(money(h, "SALDO"), c.credit ? Money(113) : Money());
        const QString type = QString::fromLatin1(c.charge);
        // Both types are looked up in each case, so a charge opened under the wrong type fails as
        // surely as a missing one.
        for (const char *t : {"002", "003"}) {
            const QVariantMap r = charge(QString::fromLatin1(t), numero);
            EXPECT_EQ(!r.isEmpty(), type == QString::fromLatin1(t)) << t;
            if (!r.isEmpty()) {
                // The charge points back to the transaction the invoice was posted under: for the
                // dollar credit case, charge 002-58 comes from invoice 008-58.
                EXPECT_EQ(r[u"ORIGENTRAN"_s].toString(), posted);
            }
        }
        ++numero;
    }
}

// The charge takes its client, value, dates and seller from the posted header and its number from
// the invoice, which is why invoice 001-120 gives charge 003-120.
TEST_F(Branches, TheChargeIsCopiedFromTheInvoicePosted)
{
    db.exec(u"INSERT INTO CORRE01(CODIGO, CORRELATIVO) VALUES('001', 120)"_s);
    // The charge type has a counter of its own, at 5. It must neither number the charge nor move
    // on.
    db.exec(u"INSERT INTO CXC_TRANSACCIONES(CODIGO, CORRELATIVO) VALUES('003', 5)"_s);
    storeLine(u"PC"_s, 41, "A1", 1, 500);
    OrderOnScreen o = credit(order());
    o.transaccion = u"001"_s;
    o.cliente = u"C0042"_s;
    o.total = u"500.00"_s;
    o.tipo = u"I - Iva Incluido"_s;
    ASSERT_EQ(PrintPostInvoiceBranchH(o), 120);
    const QVariantMap c = charge(u"003"_s, 120);
    ASSERT_FALSE(c.isEmpty());
    EXPECT_EQ(c[u"MOV_ID"_s].toString(), u"003-120"_s);
    EXPECT_EQ(c[u"CLIENTE"_s].toString(), u"C0042"_s);
    EXPECT_EQ(c[u"TIPO"_s].toString(), u"C"_s);
    EXPECT_EQ(c[u"DESCRIPCION"_s].toString(), u"GENERACION AUTOMATICA"_s);
    EXPECT_EQ(money(c, "VALOR"), Money(500));
    // Nothing has been paid on a new charge, so the balance equals the value and ABONO is zero.
    EXPECT_EQ(money(c, "SALDO"), Money(500));
    EXPECT_EQ(money(c, "ABONO"), Money());
    EXPECT_EQ(c[u"ORIGENTRAN"_s].toString(), u"001"_s);
    EXPECT_EQ(c[u"NUMEROTRAN"_s].toInt(), 120);
    EXPECT_EQ(c[u"USUARIO"_s].toString(), u"V01"_s) << "the seller, not the user";
    EXPECT_EQ(db::parseDateTime(c[u"FECHA"_s]).date(), QDate(2005, 3, 5));
    EXPECT_EQ(db::parseDateTime(c[u"FECHA_INGRESO"_s]).date(), QDate(2005, 3, 5));
    EXPECT_EQ(db::parseDateTime(c[u"VENCE"_s]).date(), QDate(2005, 4, 4));
    EXPECT_EQ(db.scalar(u"SELECT CORRELATIVO FROM CXC_TRANSACCIONES WHERE CODIGO = '003'"_s).toInt(), 5)
        << "the type's own counter is not touched";

    // Agency 02 chosen: copied from its own movement headers; no header, no charge.
    addAgency02();
    // From here the context names the tables of agency 02, so the header has to be read from
    // MOV02A. The posting function is called directly, with no layout and nothing printed.
    core::LoadAgency(core::ctx(), db, u"02"_s);
    db.exec(u"INSERT INTO MOV02A(MOVID, TRANSACCION, NUMERO, CLIENTE, VALOR, SALDO, VENDEDOR) "
            "VALUES('002-7', '002', 7, '00123', 80, 80, 'V01')"_s);
    PostAutomaticReceivable(db, u"006"_s, u"002"_s, 7);
    // Number 8 has no header in MOV02A, so there is nothing to copy: the call must pass without an
    // error and leave no row.
    PostAutomaticReceivable(db, u"006"_s, u"002"_s, 8);
    EXPECT_EQ(money(charge(u"006"_s, 7), "SALDO"), Money(80));
    EXPECT_TRUE(charge(u"006"_s, 8).isEmpty());
}

// A key in use - an invoice of the transaction the layout posts under, or a
// charge of its type fed by another counter - is passed over by the counter.
// Without a counter row to pass over it (number 0 every time) the invoice is
// refused before anything prints, and leaves nothing.
TEST_F(Branches, AKeyInUseIsPassedOverOrRefusedBeforeAnythingPrints)
{
    struct Case {
        const char *why;
        // Runs after the tables are emptied, so this row is the only one in MOV01A and CXC_ENC
        // when the layout starts.
        const char *taken;  ///< the statement that takes the key
        int (*layout)(const OrderOnScreen &);
        const char *currency;
        const char *transaccion;  ///< the one the invoice is posted under
        bool counterRow;
        const char *message;  ///< nullptr: posted as 58
    } cases[] = {
        {"a charge 002-57 fed by another counter",
         "INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO) VALUES('002-57', '002', 57)", PrintPostInvoiceBranchS,
         "GTQ", "002", true, nullptr},
        {"invoice 008-57 already posted", "INSERT INTO MOV01A(MOVID, TRANSACCION, NUMERO) VALUES('008-57', '008', 57)",
         PrintPostInvoiceBranchH, "USD", "008", true, nullptr},
        {"a charge 002-0, no counter row",
         "INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO) VALUES('002-0', '002', 0)", PrintPostInvoiceBranchS,
         "GTQ", "002", false, "YA EXISTE EL CARGO 002-0 EN CUENTAS POR COBRAR, NO SE IMPRIMIO LA FACTURA 002-0"},
        {"invoice 008-0, no counter row", "INSERT INTO MOV01A(MOVID, TRANSACCION, NUMERO) VALUES('008-0', '008', 0)",
         PrintPostInvoiceBranchH, "USD", "008", false, "YA EXISTE LA FACTURA 008-0, NO SE IMPRIMIO"},
    };
    // One stored order serves all the cases; the order tables are not among those emptied in the
    // loop.
    storeLine(u"PC"_s, 41, "A1", 1, 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Emptying CORRE01 also removes the 002 row that SetUp inserted, which is what makes the
        // cases without a counter row possible.
        for (const char *table : {"MOV01A", "MOV01B", "CXC_ENC", "CORRE01"})
            db.exec(u"DELETE FROM "_s + QString::fromLatin1(table));
        if (c.counterRow) db.exec(u"INSERT INTO CORRE01(CODIGO, CORRELATIVO) VALUES('002', 57)"_s);
        db.exec(QString::fromLatin1(c.taken));
        print::Spooler::clear();
        // On credit, because a cash order in branch S or H opens no charge and a charge key
        // already in use would not matter.
        OrderOnScreen o = credit(order());
        o.currency = QString::fromLatin1(c.currency);
        const QString transaccion = QString::fromLatin1(c.transaccion);
        if (c.message) {
            EXPECT_EQ(refusal(c.layout, o), QString::fromLatin1(c.message));
            EXPECT_TRUE(jobs().isEmpty());
            // The two counts together must be 1: the row that took the key is still there, and the
            // refused invoice added neither a header nor a charge.
            EXPECT_EQ(count("MOV01A") + count("CXC_ENC"), 1) << "the key's own row only";
            EXPECT_EQ(count("MOV01B"), 0);
        } else {
            // 57 is taken, so the counter steps over it: the invoice becomes 58 and 59 is left as
            // the next number.
            EXPECT_EQ(c.layout(o), 58);
            EXPECT_EQ(jobs().size(), 1);
            EXPECT_EQ(invoice(58, transaccion)[u"MOVID"_s].toString(), transaccion + u"-58"_s);
            EXPECT_EQ(counter(), 59);
        }
    }
}

// Type F prints its amounts without tax: 11.30 / 1.13 = 10.00 and 33.90 / 1.13 = 30.00. The other
// types, E among them, print the stored amounts. What is posted is 33.90 in all three cases.
TEST_F(Branches, BranchSDividesPrintedAmountsOnlyForTypeF)
{
    storeLine(u"PD"_s, 41, "A1", 3, Money::fromRaw(113000));  // 33.90
    struct Case {
        const char *why;
        const char *tipo;
        bool credit;
        const char *price, *value, *total;
    } cases[] = {
        {"type F, credit", "F - Exento de Iva - B", true, "       10.00", "       30.00", "       30.00"},
        {"type N, cash", "N - Cliente Normal", false, "       11.30", "       33.90", "       33.90"},
        {"type E", "E - Exento de Iva - A", false, "       11.30", "       33.90", "       33.90"},
    };
    counterRow(57, 2.0, 1.0);
    // A setting this layout must ignore: the page height checked below stays at 27.94 cm, which is
    // 11 inches.
    core::ctx().InvoicePaperLength = 5;
    int numero = 57;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        print::Spooler::clear();
        OrderOnScreen o = order();
        o.serie = u"PD"_s;
        o.tipo = QString::fromLatin1(c.tipo);
        o.total = u"33.90"_s;
        if (c.credit) o = credit(o);
        EXPECT_EQ(PrintPostInvoiceBranchS(o), numero);
        const print::SentJob &page = job();
        // The number moves with the origin: at (2, 1) it stands at 17.5, 2.0, and with no counter
        // row it is found at 15.5, 1.0.
        EXPECT_EQ(textAt(page, 17.5, 2.0), u' ' + QString::number(numero));
        EXPECT_EQ(textAt(page, 15.5, 3.3), u"05-03-2005"_s) << "the date does not move with the origin";
        EXPECT_EQ(textAt(page, 4.8, 5.7), u"CARLOS MENDEZ"_s);
        EXPECT_EQ(textAt(page, 14.5, 6.9), QString::fromLatin1(c.price));
        EXPECT_EQ(textAt(page, 19.0, 6.9), QString::fromLatin1(c.value));
        EXPECT_EQ(textAt(page, 19.0, 11.5), QString::fromLatin1(c.total));
        EXPECT_EQ(textAt(page, 19.0, 13.4), QString::fromLatin1(c.total));
        // The words follow the printed total, not the posted one, so type F reads thirty. Only the
        // start is compared, which leaves the cents out.
        EXPECT_TRUE(textAt(page, 4.0, 11.6)
                        .value_or(QString())
                        .startsWith(c.credit ? u"TREINTA CON"_s : u"TREINTA Y TRES CON"_s));
        EXPECT_NEAR(page.document.pages.at(0).setup.heightCm(), 27.94, 0.01) << "no paper length of its own";

        const QVariantMap h = invoice(numero);
        EXPECT_EQ(money(h, "VALOR"), Money::fromRaw(339000)) << "posted with tax";
        EXPECT_EQ(h[u"CONTCRED"_s].toInt(), c.credit ? 2 : 1);
        EXPECT_EQ(h[u"PAGO"_s].toInt(), c.credit ? 2 : 1);
        EXPECT_EQ(money(h, "SALDO"), c.credit ? Money::fromRaw(339000) : Money());
        // Branch S opens its charge under type 002, and for credit orders only; for a cash order
        // the lookup must come back empty.
        EXPECT_EQ(charge(u"002"_s, numero).isEmpty(), !c.credit);
        if (c.credit) {
            EXPECT_EQ(money(charge(u"002"_s, numero), "VALOR"), Money::fromRaw(339000));
        }
        ++numero;
    }
}

TEST_F(Branches, BranchSRowsRunDownAndNoCounterRowPrintsNumberZero)
{
    // Without a counter row there is no number to take and no origin to add, so the invoice is
    // number 0 and the positions below are the bare ones of the layout.
    db.exec(u"DELETE FROM CORRE01"_s);
    // The quantities run from 1 to 10, so 10.00 in the quantity column can belong to the tenth
    // line alone.
    for (int i = 0; i < 10; ++i) storeLine(u"PD"_s, 41, "A1", i + 1, 1);
    OrderOnScreen o = order();
    o.serie = u"PD"_s;
    EXPECT_EQ(PrintPostInvoiceBranchS(o), 0);
    EXPECT_EQ(textAt(job(), 15.5, 1.0), u" 0"_s);
    EXPECT_EQ(textAt(job(), 1.0, 10.4), u"10.00"_s) << "the tenth row";
    EXPECT_FALSE(invoice(0).isEmpty());
}

// Withholding is a thirteenth of the tax, taken when the client's RETENEDOR is set: 1,130.00 holds
// 130.00 of tax, 130.00 / 13 = 10.00 is withheld and 1,120.00 is left to pay. A charge of type 006
// is opened for cash as well as credit.
TEST_F(Branches, BranchZPrintsTheWithholdingAndAlwaysOpensItsCharge)
{
    db.exec(u"UPDATE CLIENTES SET GIRO = 'FERRETERIA' WHERE CODIGO = '00123'"_s);
    db.exec(u"INSERT INTO CLIENTES(CODIGO, NOMBRE, RETENEDOR) VALUES('00200', 'SIN RETENCION', NULL)"_s);
    storeLine(u"PR"_s, 41, "A1", 1, 1);
    struct Case {
        const char *why;
        const char *cliente;
        // Written to client 00123 before the layout runs, whichever client the order names; -1
        // skips the update. The case of client 99999 therefore sets a flag that its own client
        // must not pick up.
        int retenedor;
        const char *total;
        bool credit;
        // In the 2.825 case the tax of 0.325 prints as 0.33, while the withheld 0.025 becomes
        // 0.02. The rounded figure is the one subtracted: 2.825 - 0.02 = 2.805, printed as 2.81,
        // and the words say 81 cents too.
        QStringList totals;  ///< without tax, tax, total, withheld, to pay
        const char *words;
        const char *giro;
    } cases[] = {
        {"a withholding client, cash",
         "00123",
         1,
         "1,130.00",
         false,
         {u"    1,000.00"_s, u"      130.00"_s, u"    1,130.00"_s, u"       10.00"_s, u"    1,120.00"_s},
         "UN MIL CIENTO VEINTE CON 0.0/100",
         "FERRETERIA"},
        {"a client that does not withhold, credit",
         "00123",
         0,
         "1,130.00",
         true,
         {u"    1,000.00"_s, u"      130.00"_s, u"    1,130.00"_s, u"        0.00"_s, u"    1,130.00"_s},
         "UN MIL CIENTO TREINTA CON 0.0/100",
         "FERRETERIA"},
        {"withholding null",
         "00200",
         -1,
         "113.00",
         false,
         {u"      100.00"_s, u"       13.00"_s, u"      113.00"_s, u"        0.00"_s, u"      113.00"_s},
         "CIENTO TRECE CON 0.0/100",
         ""},
        {"a withheld half goes to the even cent: 0.325 / 13 = 0.025",
         "00123",
         1,
         "2.825",
         false,
         {u"        2.50"_s, u"        0.33"_s, u"       2.825"_s, u"        0.02"_s, u"        2.81"_s},
         "DOS CON 81./100",
         "FERRETERIA"},
        {"a client without a row withholds nothing",
         "99999",
         1,
         "113.00",
         false,
         {u"      100.00"_s, u"       13.00"_s, u"      113.00"_s, u"        0.00"_s, u"      113.00"_s},
         "CIENTO TRECE CON 0.0/100",
         ""},
    };
    counterRow(57, 1.0, 1.0);
    int numero = 57;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        print::Spooler::clear();
        if (c.retenedor >= 0) {
            db::Query q(db, u"UPDATE CLIENTES SET RETENEDOR = :r WHERE CODIGO = '00123'"_s);
            q.bind(u":r"_s, c.retenedor).exec();
        }
        OrderOnScreen o = order();
        o.serie = u"PR"_s;
        o.cliente = QString::fromLatin1(c.cliente);
        o.fax = u"2331-9999"_s;
        o.entrega = u"CC-778"_s;
        o.total = QString::fromLatin1(c.total);
        // Worked out again because order() filled it for a total of 34.50 at 1.12. It has to fit
        // this case's total, as 13.00 fits 113.00, or the printed tax and withholding would be
        // wrong.
        o.taxAmount = orders::TaxPart(core::ParseAmount(o.total), core::ctx().AgencyTaxFactor);
        if (c.credit) o = credit(o, 15);
        EXPECT_EQ(PrintPostInvoiceBranchZ(o), numero);
        const print::SentJob &page = job();
        EXPECT_EQ(textAt(page, 1.5, 4.5), u' ' + QString::number(numero));
        // The year is printed through a number format, hence the thousands separator.
        EXPECT_EQ(textAt(page, 19.7, 5.1), u"2,005"_s);
        EXPECT_EQ(textAt(page, 12.2, 6.2).value_or(QString()), QString::fromLatin1(c.giro));
        EXPECT_EQ(textAt(page, 17.4, 6.2), u"2331-9999"_s);
        EXPECT_EQ(textAt(page, 4.5, 8.4), u"CC-778"_s);
        EXPECT_EQ(textAt(page, 7.0, 8.4), c.credit ? u"15 DIAS DE CREDITO"_s : u"EFECTIVO"_s);
        const double y[] = {20.5, 21, 21.5, 22, 23};
        // The five amounts stand in one column in the order of the case's list; the last, the
        // amount to pay, is a full centimetre below the withheld one.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(textAt(page, 18.53, y[i]), c.totals.at(i)) << y[i];
        EXPECT_EQ(textAt(page, 2.25, 20.5), QString::fromLatin1(c.words));

        const QVariantMap h = invoice(numero);
        // CONTCRED is 2 even for cash, in line with the charge that is always opened; PAGO is the
        // field that tells cash from credit here.
        EXPECT_EQ(h[u"CONTCRED"_s].toInt(), 2);
        EXPECT_EQ(h[u"PAGO"_s].toInt(), c.credit ? 2 : 1);
        const Money total = core::ParseAmount(o.total);
        EXPECT_EQ(money(h, "SALDO"), total) << "the balance is the total, cash or credit";
        EXPECT_EQ(money(h, "VALOR"), total) << "the withholding is printed only";
        const QVariantMap r = charge(u"006"_s, numero);
        ASSERT_FALSE(r.isEmpty());
        EXPECT_EQ(money(r, "SALDO"), total);
        ++numero;
    }
}

TEST_F(Branches, BranchZLinesPrintWithoutTaxAndRunDown)
{
    storeLine(u"PR"_s, 41, "A1", 1, 113);
    // The A1 line is followed by 22 lines of B2 with quantities 2 to 23, so 23.00 marks the last
    // row. Rows are 0.5 apart: 8.7 + 22 * 0.5 = 19.7.
    for (int i = 1; i < 23; ++i) storeLine(u"PR"_s, 41, "B2", i + 1, 1);
    OrderOnScreen o = order();
    o.serie = u"PR"_s;
    PrintPostInvoiceBranchZ(o);
    // The stored price and value of 113.00 are both divided by 1.13. The order sets no tipo, so
    // the division does not wait for a particular tax type.
    EXPECT_EQ(textAt(job(), 13, 8.7), u"      100.00"_s);
    EXPECT_EQ(textAt(job(), 17.52, 8.7), u"      100.00"_s);
    EXPECT_EQ(textAt(job(), 0.3, 19.7), u"23.00"_s) << "the 23rd row, below the first totals line";
}

// Stock leaves by line, not by article: the two A1 lines of 3 and 2 units take out 5 together. The
// header and lines are posted for the fixed client "**", and no charge is opened.
TEST_F(Branches, TheCounterInvoiceTakesEachPrintedLineOutOfStockWhenPosted)
{
    counterRow(57, 1.0, 1.0);
    storeLine(u"PA"_s, 41, "A1", 3, 10);
    storeLine(u"PA"_s, 41, "B2", 1, 5);  // no stock row: nothing changes
    storeLine(u"PA"_s, 41, "A1", 2, 10);
    // COSTO holds the cost of the whole line, not of one unit: 3 * 4.2 = 12.60 and 2 * 4.2 = 8.40,
    // together 21.00.
    db.exec(u"UPDATE PED01B SET COSTO = 4.2 * CANTIDAD WHERE CODIGO = 'A1'"_s);
    // Ten units worth 42.00, the same 4.2 a unit as the lines, so taking out 5 units and 21.00
    // leaves 5 units and 21.00.
    db.exec(u"INSERT INTO EART01(CODIGO, SALDO, SALDOQ) VALUES('A1', 10, 42)"_s);
    OrderOnScreen o = order();
    o.serie = u"PA"_s;
    o.cliente = u"77"_s;
    o.pago = Payment::Cheque;
    EXPECT_EQ(PrintPostCounterInvoice(o), 57);

    const print::SentJob &page = job();
    const double y[] = {7.7, 8.08, 8.46};
    const char *quantity[] = {"3.00", "1.00", "2.00"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(textAt(page, 1.1, y[i]), QString::fromLatin1(quantity[i])) << y[i];
    // The total is the one the window shows. The stored lines add up to 30 + 5 + 20 = 55.00, so a
    // total summed from them would differ.
    EXPECT_EQ(textAt(page, 16.0, 12.0), u"       34.50"_s);
    EXPECT_EQ(textAt(page, 16.5, 2.3), u" 57"_s);
    EXPECT_EQ(textAt(page, 4.4, 6.1), u"PA-41"_s);
    EXPECT_EQ(textAt(page, 14.0, 6.4), u"CARLOS MENDEZ"_s);
    for (const print::TextItem *t : page.document.pages.at(0).texts()) EXPECT_EQ(t->font.name, u"Draft 20cpi"_s);

    const QVariantMap stock = [&] {
        db::Query q(db, u"SELECT * FROM EART01 WHERE CODIGO = 'A1'"_s);
        q.exec();
        return rowOf(q);
    }();
    EXPECT_EQ(money(stock, "SALIDAS"), Money(5)) << "one article on two lines is taken out twice";
    EXPECT_EQ(money(stock, "SALIDASQ"), Money::fromRaw(210000));
    EXPECT_EQ(money(stock, "SALDO"), Money(5));
    EXPECT_EQ(money(stock, "SALDOQ"), Money::fromRaw(210000));
    EXPECT_EQ(count("EART01"), 1) << "no stock row is made";

    const QVariantMap h = invoice(57);
    // The order names client 77, yet the header carries the fixed code, and so do the lines
    // checked below.
    EXPECT_EQ(h[u"CLIENTE"_s].toString(), u"**"_s);
    EXPECT_EQ(h[u"CONTCRED"_s].toInt(), 1);
    // PAGO 2 does not mean credit in this layout: CONTCRED stays at 1, and the bank of the cheque
    // goes to EMISOR.
    EXPECT_EQ(h[u"PAGO"_s].toInt(), 2) << "paid by cheque";
    EXPECT_EQ(h[u"EMISOR"_s].toString(), u"BANCO UNO"_s);
    EXPECT_TRUE(h[u"ENTREGA"_s].isNull()) << "not written";
    EXPECT_TRUE(h[u"FVENCIMIENTO"_s].isNull());
    const QList<inventory::MovementLine> lines = inventory::DocumentLines(db, u"002"_s, 57);
    ASSERT_EQ(lines.size(), 3);
    Money cost;
    for (const inventory::MovementLine &l : lines) {
        EXPECT_EQ(l.cliente, u"**"_s);
        cost += l.costo;
    }
    // The B2 line is copied like the others but adds no cost, so the sum equals the 21.00 taken
    // out of stock.
    EXPECT_EQ(cost, Money::fromRaw(210000));
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CXC_ENC"_s).toInt(), 0);
}

// Posting is all or nothing. The copy of the lines fails after the header has been written, and
// afterwards the header must be gone, the stock still at 10 and no page sent.
TEST_F(Branches, AFailedCounterPostingLeavesTheStockAsItWas)
{
    storeLine(u"PA"_s, 41, "A1", 3, 10);
    db.exec(u"INSERT INTO EART01(CODIGO, SALDO, SALDOQ) VALUES('A1', 10, 42)"_s);
    // Must follow storeLine and the stock insert and come before the layout: it points the context
    // at a line table that lacks most columns, so the number can still be looked up but the lines
    // cannot be copied.
    breakLineCopy();
    OrderOnScreen o = order();
    o.serie = u"PA"_s;
    EXPECT_EQ(refusal(PrintPostCounterInvoice, o), u"NO SE PUDO REGISTRAR LA FACTURA 002-57, NO SE IMPRIMIO"_s);
    EXPECT_TRUE(jobs().isEmpty()) << "nothing printed without its rows";
    EXPECT_EQ(db.scalar(u"SELECT SALDO FROM EART01"_s).toDouble(), 10.0);
    EXPECT_EQ(count("MOV01A"), 0);
}
