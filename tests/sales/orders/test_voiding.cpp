// The invoice voiding and the order reprint request, driven from their menu
// items on agency 01's tables.
#include "tests/sales/orders/fixture.h"

#include "core/documentholds.h"
#include "platform/db/clock.h"
#include "sales/orders/facanula_window.h"
#include "sales/orders/facreimprime_window.h"
#include "sales/orders/voiding.h"

#include <QComboBox>

using namespace tv;
using namespace Qt::StringLiterals;
using tv::core::ctx;

namespace {

class Voiding : public test::OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        // 002 goes in before 001, yet the test below expects it second in the list, so the order
        // of insertion must not show.
        db.exec(u"INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO_A) VALUES('002', 'FACTURA CREDITO', 'F')"_s);
        db.exec(u"INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO_A) VALUES('001', 'FACTURA CONTADO', 'F')"_s);
        // This type lacks the 'F' mark and is there to be left out of the window's list.
        db.exec(u"INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO_A) VALUES('010', 'TRASLADO', NULL)"_s);
    }

    /// An invoice of type `code` with two lines and, for a credit invoice, its
    /// receivable charge carrying `chargePaid`.
    void invoice(const char *code, int number, int contcred, Money abono, const QDate &fecha, Money chargePaid = {})
    {
        // VALOR 112 is TOTAL 100 plus IVA 12, and SALDO is what the payment leaves: an abono of 50
        // gives 62. DESCUENTO is set to 5 so that blanking it can be seen. MOVID joins type and
        // number, as in 002-500, and ties the lines to this header.
        db::Query h(db, u"INSERT INTO MOV01A(TRANSACCION, NUMERO, FECHA, CLIENTE, CONTCRED, ABONO, VALOR, TOTAL, IVA, "
                        "DESCUENTO, SALDO, COSTO, TCLIENTE, TNIT, TTEL, TDIR, MOVID) "
                        "VALUES(:t, :n, :f, '00123', :c, :a, 112, 100, 12, 5, :s, 60, 'TIENDA LA ESPERANZA', "
                        "'111-1', '2331-0000', 'ZONA 5', :m)"_s);
        h.bind(u":t"_s, code)
            .bind(u":n"_s, number)
            .bind(u":f"_s, fecha)
            .bind(u":c"_s, contcred)
            .bind(u":a"_s, abono)
            .bind(u":s"_s, Money(112) - abono)
            .bind(u":m"_s, QString::fromLatin1(code) + u"-"_s + QString::number(number))
            .exec();
        // Two lines of 2 x 28 = 56 add up to the header's 112.
        for (const char *article : {"A1", "B2"}) {
            db::Query l(db, u"INSERT INTO MOV01B(MOVID, TRANSACCION, NUMERO, CODIGO, ARTICULO, CANTIDAD, PRECIO, "
                            "VALOR) VALUES(:m, :t, :n, :c, 'ARTICULO', 2, 28, 56)"_s);
            l.bind(u":m"_s, QString::fromLatin1(code) + u"-"_s + QString::number(number))
                .bind(u":t"_s, code)
                .bind(u":n"_s, number)
                .bind(u":c"_s, article)
                .exec();
        }
        // Only contcred 2, a credit invoice, gets a receivable charge; a cash invoice ends with
        // its lines.
        if (contcred != 2) return;
        // The charge has its own type and id, such as 019-500, and points back to the invoice
        // through ORIGENTRAN and NUMEROTRAN. Its payment is separate from the header's abono, so a
        // test can put a payment on the charge while the invoice itself shows none.
        db::Query c(db, u"INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, TIPO, VALOR, ABONO, SALDO, "
                        "ORIGENTRAN, NUMEROTRAN) VALUES(:id, '019', :n, '00123', 'C', 112, :a, :s, :t, :n)"_s);
        c.bind(u":id"_s, u"019-"_s + QString::number(number))
            .bind(u":n"_s, number)
            .bind(u":a"_s, chargePaid)
            .bind(u":s"_s, Money(112) - chargePaid)
            .bind(u":t"_s, code)
            .exec();
    }

    // Gives the invoice header keyed by upper-cased column names, or an empty map when there is no
    // such row. TCLIENTE of an empty map reads as an empty string, so a missing invoice never
    // passes for a voided one.
    QVariantMap head(const char *code, int number)
    {
        db::Query q(db, u"SELECT * FROM MOV01A WHERE TRANSACCION = :t AND NUMERO = :n"_s);
        q.bind(u":t"_s, code).bind(u":n"_s, number).exec();
        QVariantMap m;
        if (q.next())
            for (int i = 0; i < q.columnCount(); ++i) m[q.columnName(i).toUpper()] = q.value(i);
        return m;
    }
    qlonglong count(const QString &sql) { return db.scalar(sql).toLongLong(); }

    orders::fFacAnula &openVoiding()
    {
        core::frmMenu &menu = core::MainMenuWindow();
        menu.show();
        menu.runEntry(u"mnFac(3)"_s);
        auto *w = core::Window<orders::fFacAnula>(u"fFacAnula"_s);
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(menu.isVisible());
        return *w;
    }
    // An entry such as "002   - FACTURA CREDITO" is matched on its first five characters with the
    // blanks trimmed, which gives "002". If nothing matches, the previous selection stays and no
    // failure is raised.
    static void chooseType(orders::fFacAnula &w, const QString &code)
    {
        for (int i = 0; i < w.tSerie->count(); ++i)
            if (w.tSerie->itemText(i).left(5).trimmed() == code) w.tSerie->setCurrentIndex(i);
    }
    // The old number is deleted before typing because an empty `number` types nothing: without the
    // Backspace, the previous number would stay in the box and the empty case would not be tested.
    static void typeNumber(QLineEdit *box, const QString &number)
    {
        box->setFocus();
        box->selectAll();
        test::pressKey(box, Qt::Key_Backspace);
        test::typeText(box, number);
    }
};

TEST_F(Voiding, LookupShowsTheInvoiceAndVoidingBlanksItKeepingItsNumber)
{
    invoice("002", 500, 2, {}, QDate(2026, 2, 10));
    orders::fFacAnula &w = openVoiding();
    EXPECT_EQ(w.windowTitle(), u"Anulacion de Facturas"_s);
    ASSERT_EQ(w.tSerie->count(), 2);  // the invoice types only
    EXPECT_EQ(w.tSerie->itemText(1), u"002   - FACTURA CREDITO"_s);
    chooseType(w, u"002"_s);

    typeNumber(w.tNumero, u"5x00"_s);  // letters are dropped
    EXPECT_EQ(w.tNumero->text(), u"500"_s);
    test::pressKey(w.tNumero, Qt::Key_Return);
    EXPECT_EQ(w.tCodigo->text(), u"00123"_s);
    EXPECT_EQ(w.tNit->text(), u"111-1"_s);
    EXPECT_EQ(w.tCliente->text(), u"TIENDA LA ESPERANZA"_s);
    ASSERT_EQ(w.dgDet->rowCount(), 2);
    EXPECT_EQ(w.dgDet->item(0, 0)->text(), u"A1"_s);
    EXPECT_EQ(w.dgDet->item(0, 5)->text(), u"56.00"_s);

    test::click(&w, u"btAnular"_s);
    // No answer has been prepared for this question and the void goes ahead; a refusal has to be
    // queued with answerNext before the click.
    ASSERT_EQ(ui::Messages::texts(), QStringList{u"EL PROCESO DE ANULACION NO PUEDE REVERTIRSE"_s});
    EXPECT_EQ(ui::Messages::shown().value(0).title, u"ANULAR?"_s);
    const QVariantMap h = head("002", 500);
    // The header row survives with its client replaced, so the invoice number remains taken. The
    // later tests use TCLIENTE = ANULADO as the sign that an invoice was voided.
    EXPECT_EQ(h.value(u"CLIENTE"_s).toString(), u"**"_s);
    EXPECT_EQ(h.value(u"TCLIENTE"_s).toString(), u"ANULADO"_s);
    // Except for ABONO, these columns held amounts other than zero before the void, so the zeros
    // are its work.
    for (const char *c : {"VALOR", "TOTAL", "IVA", "DESCUENTO", "SALDO", "ABONO"})
        EXPECT_TRUE(Money::fromVariant(h.value(QString::fromLatin1(c))).isZero()) << c;
    // What the void does not touch stays.
    EXPECT_EQ(Money::fromVariant(h.value(u"COSTO"_s)), Money(60));
    EXPECT_EQ(h.value(u"TTEL"_s).toString(), u"2331-0000"_s);
    EXPECT_EQ(h.value(u"TDIR"_s).toString(), u"ZONA 5"_s);
    EXPECT_EQ(h.value(u"TNIT"_s).toString(), u"111-1"_s);
    // The article lines and the receivable charge are deleted outright, unlike the header.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MOV01B WHERE NUMERO = 500"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CXC_ENC WHERE NUMEROTRAN = 500"_s), 0);
    db::Query log(db, u"SELECT * FROM REGISTROS_ANULADOS"_s);
    log.exec();
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.text(u"USUARIO"_s), u"rezozer"_s);
    EXPECT_EQ(log.trimmed(u"TRANSACCION"_s), u"002"_s);
    EXPECT_EQ(log.integer(u"NUMERO"_s), 500);
    EXPECT_EQ(log.text(u"BODEGA"_s), u"01"_s);
    EXPECT_EQ(log.dateTime(u"FECHA"_s), Clock::now());
    // Together with the first next(), this proves that exactly one log row was written.
    EXPECT_FALSE(log.next());
    // The boxes are emptied, the number stays for the clerk.
    EXPECT_TRUE(w.tCodigo->text().isEmpty() && w.tNit->text().isEmpty() && w.tCliente->text().isEmpty());
    EXPECT_EQ(w.dgDet->rowCount(), 0);
    EXPECT_EQ(w.tNumero->text(), u"500"_s);
    EXPECT_EQ(w.focusWidget(), w.tNumero);

    // A second "Anular" finds no live invoice and does nothing; a lookup says so.
    ui::Messages::clear();
    test::click(&w, u"btAnular"_s);
    EXPECT_TRUE(ui::Messages::texts().isEmpty());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM REGISTROS_ANULADOS"_s), 1);
    // The header of 500 still exists, but a voided invoice counts as not found. Enter reports
    // that, whereas "Anular" above stayed silent.
    test::pressKey(w.tNumero, Qt::Key_Return);
    EXPECT_EQ(ui::Messages::texts(), QStringList{u"NO EXISTE UN DOCUMENTO CON ESE NUMERO"_s});
    EXPECT_EQ(ui::Messages::shown().value(0).title, u"ERROR"_s);

    w.close();
    EXPECT_TRUE(core::MainMenuWindow().isVisible());
}

TEST_F(Voiding, ChecksDecideWhetherAnInvoiceMayBeVoided)
{
    const QString paid = u"LA FACTURA POSEE ABONOS, NO PUEDE SER ANULADA, EFECTUAR NOTA DE CREDITO."_s;
    const QString closed = u"DOCUMENTO OPERADO EN MES CERRADO, NO SE PUEDE ANULAR"_s;
    struct Case {
        const char *why;
        const char *code;
        int contcred;
        Money abono;
        QDate fecha;
        Money chargePaid;
        QString refusal;                                         // empty: voided
        enum { Closed, OpenElsewhere, OpenHere } open = Closed;  // who has it open for a change
    };
    // The part payment is raw 100, that is 0.01, so even the smallest amount blocks a credit
    // invoice, while a cash invoice with 50 paid is voided. The dates sit on both sides of the
    // month limit: 31 December 2025 is refused and 1 January 2026 is accepted. The last two cases
    // differ only in who holds the document, and each has its own message.
    const Case cases[] = {
        {"credit invoice without payments", "002", 2, {}, QDate(2026, 2, 1), {}, {}},
        {"credit invoice paid in part", "002", 2, Money::fromRaw(100), QDate(2026, 2, 1), {}, paid},
        {"cash invoice keeps no balance to pay", "001", 1, Money(50), QDate(2026, 2, 1), {}, {}},
        {"its charge has payments (they would be orphaned)", "002", 2, {}, QDate(2026, 2, 1), Money(10), paid},
        {"dated in December of the year before", "002", 2, {}, QDate(2025, 12, 31), {}, closed},
        {"dated on the open month's first day", "001", 1, {}, QDate(2026, 1, 1), {}, {}},
        {"open for a change at another workstation",
         "001",
         1,
         {},
         QDate(2026, 2, 1),
         {},
         QString::fromLatin1(orders::kVoidHeldMessage),
         Case::OpenElsewhere},
        {"open for a change in a window of this workstation",
         "001",
         1,
         {},
         QDate(2026, 2, 1),
         {},
         QString::fromLatin1(orders::kVoidHeldHereMessage),
         Case::OpenHere},
    };
    // A second connection to the same database plays the other workstation: a hold taken through
    // it is seen as foreign, while one taken through mainDb() belongs to this workstation.
    db::Database other = db::Database::open(tdb->settings());
    orders::fFacAnula &w = openVoiding();
    int number = 600;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Each case gets a number of its own, 601 to 608, so rows and holds left by one case
        // cannot affect the next.
        ++number;
        invoice(c.code, number, c.contcred, c.abono, c.fecha, c.chargePaid);
        // The hold must be in place before the click, and its table, type and number must be those
        // of the invoice just inserted, or the void would find the document free.
        if (c.open != Case::Closed)
            core::HoldDocument(c.open == Case::OpenHere ? core::mainDb() : other, u"MOV01A"_s,
                               QString::fromLatin1(c.code), number);
        chooseType(w, QString::fromLatin1(c.code));
        typeNumber(w.tNumero, QString::number(number));
        // Cleared just before the click, so the list compared below holds only what "Anular"
        // itself says.
        ui::Messages::clear();
        test::click(&w, u"btAnular"_s);
        // Read from the stored header and not from the window, so the verdict does not depend on
        // what the boxes show.
        const bool voided = head(c.code, number).value(u"TCLIENTE"_s).toString() == u"ANULADO"_s;
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(voided);
            EXPECT_EQ(ui::Messages::texts(), QStringList{u"EL PROCESO DE ANULACION NO PUEDE REVERTIRSE"_s});
        } else {
            EXPECT_FALSE(voided);
            // Whether it is open elsewhere is known only once it is claimed.
            QStringList said{c.refusal};
            // Refusals for payments or a closed month come before the question, so they stand
            // alone. A held document is refused only after the clerk has said yes, which gives two
            // messages with the question first.
            if (c.open != Case::Closed) said.prepend(u"EL PROCESO DE ANULACION NO PUEDE REVERTIRSE"_s);
            EXPECT_EQ(ui::Messages::texts(), said);
            // A refused void must leave both article lines in place, including when the refusal
            // comes after the question.
            EXPECT_EQ(count(u"SELECT COUNT(*) FROM MOV01B WHERE NUMERO = "_s + QString::number(number)), 2);
        }
    }
    // Three cases have an empty refusal: the unpaid credit invoice, the paid cash invoice and the
    // one dated 1 January. The refused ones must leave no log row.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM REGISTROS_ANULADOS"_s), 3);
}

TEST_F(Voiding, AnsweringNoEmptyNumbersAndUnknownInvoicesChangeNothing)
{
    invoice("002", 700, 2, {}, QDate(2026, 2, 1));
    orders::fFacAnula &w = openVoiding();
    chooseType(w, u"002"_s);
    typeNumber(w.tNumero, u"700"_s);
    // The answer is queued and used by the next question, so it has to be set before the click
    // that asks.
    ui::Messages::answerNext(ui::Answer::No);
    test::click(&w, u"btAnular"_s);
    EXPECT_EQ(head("002", 700).value(u"TCLIENTE"_s).toString(), u"TIENDA LA ESPERANZA"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MOV01B WHERE NUMERO = 700"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CXC_ENC WHERE NUMEROTRAN = 700"_s), 1);

    // Of another type, unknown, or no number at all: nothing, and no message.
    ui::Messages::clear();
    for (const QString &number : {u"999"_s, QString()}) {
        typeNumber(w.tNumero, number);
        test::click(&w, u"btAnular"_s);
    }
    // Number 700 exists only under type 002. Looking it up under 001 must find nothing, which
    // shows that type and number are matched together.
    chooseType(w, u"001"_s);
    typeNumber(w.tNumero, u"700"_s);
    test::click(&w, u"btAnular"_s);
    // Enter in an empty box is silent, while Enter on a number that is not found shows an error.
    typeNumber(w.tNumero, QString());
    test::pressKey(w.tNumero, Qt::Key_Return);
    EXPECT_TRUE(ui::Messages::texts().isEmpty());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM REGISTROS_ANULADOS"_s), 0);
}

TEST_F(Voiding, WithoutInvoiceTypesTheNumberCannotBeUsed)
{
    db.exec(u"UPDATE TRANSACCIONES SET TIPO_A = NULL"_s);
    // The message comes up while the window opens, before any key is pressed, and the window stays
    // open with its number box disabled.
    orders::fFacAnula &w = openVoiding();
    EXPECT_EQ(ui::Messages::texts(), QStringList{u"NO HAY SERIES DE FACTURACION"_s});
    EXPECT_EQ(ui::Messages::shown().value(0).title, u"ERROR"_s);
    EXPECT_EQ(w.tSerie->count(), 0);
    EXPECT_FALSE(w.tNumero->isEnabled());
}

using Reprint = test::OrderTest;

TEST_F(Reprint, OnlyAPrintedOrderGoesBackToThePrintQueue)
{
    // One order in state "I", the printed one, and two in other states that must be refused.
    // Spelling out std::pair once gives the list its element type; with bare braces throughout, it
    // could not be deduced.
    for (const auto &[numero, estado] : {std::pair{1, "I"}, {2, "U"}, {3, "D"}}) {
        db::Query q(db, u"INSERT INTO PED01A(SERIE, NUMERO, CLIENTE, VENDEDOR, ESTADO) VALUES('PC', :n, '00123', "
                        "'V01', :e)"_s);
        q.bind(u":n"_s, numero).bind(u":e"_s, estado).exec();
    }
    core::frmMenu &menu = core::MainMenuWindow();
    menu.show();
    menu.runEntry(u"mnFac(4)"_s);
    auto *w = core::Window<orders::fFacReimprime>(u"fFacReimprime"_s);
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), u"Re-Impresion de Pedidos"_s);
    // Makes one complete request and returns only the messages it caused, since earlier ones are
    // cleared first. The series is set again each time, and the old number is deleted so that an
    // empty `numero` really leaves the box empty.
    const auto request = [&](const QString &numero) {
        ui::Messages::clear();
        w->tSerie->setText(u"PC"_s);
        w->tNumero->setFocus();
        w->tNumero->selectAll();
        test::pressKey(w->tNumero, Qt::Key_Backspace);
        test::typeText(w->tNumero, numero);
        test::pressKey(w->tNumero, Qt::Key_Return);
        return ui::Messages::texts();
    };
    const QStringList updated{u"PEDIDO ACTUALIZADO"_s};
    const QStringList none{u"NO EXISTE UN PEDIDO IMPRESO CON ESA SERIE Y NUMERO"_s};
    EXPECT_EQ(request(u"1"_s), updated);
    EXPECT_EQ(ui::Messages::shown().value(0).title, u"RE IMPRESION"_s);
    // The request moves the order from "I" to "P". That is why repeating it just below is refused:
    // the order no longer counts as printed.
    EXPECT_EQ(header(u"PC"_s, 1).value(u"ESTADO"_s).toString(), u"P"_s);
    EXPECT_EQ(request(u"1"_s), none);  // already back in the queue
    EXPECT_EQ(request(u"2"_s), none);
    EXPECT_EQ(request(u"3"_s), none);
    // The refused orders keep their states, so the refusal is more than a message.
    EXPECT_EQ(header(u"PC"_s, 2).value(u"ESTADO"_s).toString(), u"U"_s);
    EXPECT_EQ(header(u"PC"_s, 3).value(u"ESTADO"_s).toString(), u"D"_s);
    // With no number the request ends without a message, unlike a number that matches no printed
    // order.
    EXPECT_TRUE(request(QString()).isEmpty());
    w->close();
    EXPECT_TRUE(menu.isVisible());
}

}  // namespace
