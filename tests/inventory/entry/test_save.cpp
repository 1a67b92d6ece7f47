// Saving a goods-out document: the header insert with the counter, the
// update of an existing document, the checks before either, "Salida", and
// voiding.
#include "core/counters.h"
#include "core/openmonth.h"
#include "tests/inventory/entry/fixture.h"

using namespace tv;
using namespace tv::test;
using namespace tv::inventory;
using core::ctx;
using namespace Qt::StringLiterals;

namespace {

// Drives the document window through typing and button clicks, then reads the header rows and the
// type's counter back from the database to see what a save really did. Most tests follow one path:
// open a window for a type, fill the header, store lines, click the save button, compare the
// stored row. The payment data and the open month come from the shared ctx(), so a test that needs
// them sets or checks them there. Other tests change the tables between filling and saving, to
// play a second workstation, or call the posting functions directly on a second connection.
class Save : public EntryTest {
protected:
    // The counter holds the next number to propose, not the last one used: it reads 120 before
    // document 120 is saved and 121 after.
    int counter(const char *type)
    {
        return scalar(
                   QStringLiteral("SELECT CORRELATIVO FROM CORRE01 WHERE CODIGO = '%1'").arg(QString::fromLatin1(type)))
            .toInt();
    }
    // Reads the row afresh through the test's own connection, so it shows the database and not the
    // window's fields. The result is empty when no such document exists; check it before using its
    // members.
    std::optional<MovementHeader> stored(const QString &type, int number)
    {
        return FindMovementHeader(db, type, number);
    }
    static Money m(const char *t)
    {
        Money v;
        Money::parse(QString::fromLatin1(t), v);
        return v;
    }
};

TEST_F(Save, NewCreditDocumentIsStoredWithTaxSplitAndRaisesTheCounter)
{
    frmAbo &w = window(QStringLiteral("001"));
    // Typed, so that the lines stored here are this document's.
    typeNumber(w, QStringLiteral("120"));
    walkHeader(w, QStringLiteral("c1"), false);
    line(QStringLiteral("001"), 120, QStringLiteral("A1"), Money(200), Money(5));
    line(QStringLiteral("001"), 120, QStringLiteral("A2"), Money(24));
    w.mDias->setText(QStringLiteral("30"));
    ctx().PaymentNumber = QStringLiteral("CH-9");
    click(&w, QStringLiteral("btActualizar"));

    const auto h = stored(QStringLiteral("001"), 120);
    ASSERT_TRUE(h);
    // The lines' 200 + 24 make 224, tax included. At 12 percent that splits into 224 / 1.12 = 200
    // net and 24 tax. The discount of 5 is recorded below but not taken off again.
    EXPECT_EQ(h->valor, Money(224));
    EXPECT_EQ(h->iva, Money(24));
    EXPECT_EQ(h->total, Money(200));
    // On credit the whole value stays open and nothing counts as paid; the cash test below expects
    // the reverse.
    EXPECT_EQ(h->saldo, Money(224));
    EXPECT_EQ(h->abono, Money());
    EXPECT_EQ(h->descuento, Money(5));
    EXPECT_EQ(h->costo, Money(2));
    EXPECT_EQ(h->contcred, 2);
    EXPECT_EQ(h->cliente, QStringLiteral("c1"));
    EXPECT_EQ(h->tcliente, QStringLiteral("FERRETERIA LUNA"));
    EXPECT_EQ(h->vendedor, QStringLiteral("v01"));
    EXPECT_EQ(h->fecha, QDate(2026, 3, 16));
    // Document date plus days: 16 March + 30 days = 15 April.
    EXPECT_EQ(h->fvencimiento, QDate(2026, 4, 15));
    EXPECT_EQ(h->dias, 30);
    // The period key is the month without a leading zero followed by the year, so March 2026 gives
    // 32026.
    EXPECT_EQ(h->mescon, QStringLiteral("32026"));
    EXPECT_EQ(h->movid, QStringLiteral("001-120"));
    EXPECT_EQ(h->pedido, QStringLiteral("120"));
    EXPECT_EQ(h->tipotran, QStringLiteral("A"));
    EXPECT_EQ(h->numpago, QStringLiteral("CH-9"));
    EXPECT_EQ(h->envio, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT DESPACHO FROM MOV01A")).toString(), QStringLiteral("P"));
    EXPECT_EQ(counter("001"), 121);
    // Cleared, the window proposes the next number.
    EXPECT_FALSE(w.documentOpen());
    EXPECT_EQ(w.mNumero->text(), QStringLiteral("121"));
}

TEST_F(Save, CashOccasionalAndChangedNumbers)
{
    // Cash: nothing open, all paid; the occasional client's typed data.
    frmAbo &w = window(QStringLiteral("001"));
    openNumber(w, QStringLiteral("130"));  // typed over the proposal 120
    QTest::keyClick(w.mFecha, Qt::Key_Return);
    w.mCliente->setText(QStringLiteral("**"));
    QTest::keyClick(w.mCliente, Qt::Key_Return);
    w.tNombre->setText(QStringLiteral("JUAN SUELTO"));
    w.tNit->setText(QStringLiteral("CF"));
    w.tDir->setText(QStringLiteral("ZONA 1"));
    w.tTel->setText(QStringLiteral("555"));
    w.mVendedor->setText(QStringLiteral("v02"));
    // The line carries the typed number 130, not the proposed 120, because the save totals the
    // lines stored under the document's own number.
    line(QStringLiteral("001"), 130, QStringLiteral("A1"), Money(50));
    click(&w, QStringLiteral("btActualizar"));
    const auto h = stored(QStringLiteral("001"), 130);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->cliente, QStringLiteral("**"));
    EXPECT_EQ(h->tcliente, QStringLiteral("JUAN SUELTO"));
    EXPECT_EQ(h->tnit, QStringLiteral("CF"));
    EXPECT_EQ(h->tdir, QStringLiteral("ZONA 1"));
    EXPECT_EQ(h->ttel, QStringLiteral("555"));
    EXPECT_EQ(h->contcred, 1);
    EXPECT_EQ(h->saldo, Money());
    EXPECT_EQ(h->abono, Money(50));
    // For type 001 even a typed number raises the counter, but by one step from 120 and not to
    // 131, the number after the one typed.
    EXPECT_EQ(counter("001"), 121);  // up by exactly one

    // Type "003": a typed number leaves its counter; its proposal, like any
    // other, is taken.
    exec("INSERT INTO CORRE01(CODIGO, CORRELATIVO) VALUES('003', 9)");
    w.close();
    frmAbo &c = window(QStringLiteral("003"));
    // The counter of 003 stands at 9, so 15 is a number of the clerk's own and the counter must
    // stay. The 9 saved further down is the proposal itself and moves it to 10.
    fillHeader(c, QStringLiteral("15"), QStringLiteral("c2"), true);
    click(&c, QStringLiteral("btActualizar"));
    EXPECT_TRUE(stored(QStringLiteral("003"), 15));
    EXPECT_EQ(counter("003"), 9);
    fillHeader(c, QStringLiteral("9"), QStringLiteral("c2"), true);
    click(&c, QStringLiteral("btActualizar"));
    EXPECT_TRUE(stored(QStringLiteral("003"), 9));
    EXPECT_EQ(counter("003"), 10);
}

TEST_F(Save, UpdateKeepsWhatWasFirstStoredAndFindsNumbersTypedWithZeros)
{
    // The stored values differ on purpose from what the window and the lines will give: 90 against
    // a line of 112, cash against credit, one bank against another. Each check below can then tell
    // a kept column from a rewritten one.
    header(QStringLiteral("001"), 15, QStringLiteral("c1"),
           {{QStringLiteral("CONTCRED"), 1},
            {QStringLiteral("SALDO"), 0},
            {QStringLiteral("ABONO"), 90},
            {QStringLiteral("TDIR"), QStringLiteral("DIRECCION VIEJA")},
            {QStringLiteral("EMISOR"), QStringLiteral("BANCO UNO")},
            {QStringLiteral("VALOR"), 90},
            {QStringLiteral("FECHA"), QDate(2026, 3, 2)}});
    line(QStringLiteral("001"), 15, QStringLiteral("A1"), Money(112));
    frmAbo &w = window(QStringLiteral("001"));
    // The stored number is 15; the leading zeros must not make the window take this for a new
    // document.
    openNumber(w, QStringLiteral("0015"));
    w.mFecha->setDate(QDate(2026, 3, 20));
    w.oCredito->setChecked(true);
    w.mDias->setText(QStringLiteral("10"));
    w.mVendedor->setText(QStringLiteral("v02"));
    // Payment data left in the context must not replace the issuer stored with the document.
    ctx().PaymentIssuer = QStringLiteral("OTRO BANCO");
    click(&w, QStringLiteral("btActualizar"));

    const auto h = stored(QStringLiteral("001"), 15);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->contcred, 2);
    EXPECT_EQ(h->vendedor, QStringLiteral("v02"));
    // The value is worked out again from the lines, 112 instead of the stored 90, and split as 100
    // + 12.
    EXPECT_EQ(h->valor, Money(112));
    EXPECT_EQ(h->iva, Money(12));
    EXPECT_EQ(h->total, Money(100));
    // The save looks the client up again: a client with credit brings his days.
    EXPECT_EQ(h->dias, 30);
    // 2 March + 30 days = 1 April. The typed 20 March and the typed 10 days both have no effect;
    // with that date the result would be 19 April.
    EXPECT_EQ(h->fvencimiento, QDate(2026, 4, 1));  // stored date + days
    EXPECT_EQ(h->fecha, QDate(2026, 3, 2));
    EXPECT_EQ(h->tdir, QStringLiteral("DIRECCION VIEJA"));
    EXPECT_EQ(h->emisor, QStringLiteral("BANCO UNO"));
    // Changing cash to credit does not reopen the balance: saldo and abono stay at 0 and 90
    // although the value is now 112.
    EXPECT_EQ(h->saldo, Money());
    EXPECT_EQ(h->abono, Money(90));
    // An update takes no number, so the counter stays where it was.
    EXPECT_EQ(counter("001"), 120);
}

TEST_F(Save, ChecksBeforeSavingAndReadOnlyDocuments)
{
    struct Case {
        const char *why;
        const char *client;
        const char *name;
        const char *seller;
        const char *message;
    };
    // Each case starts from a header that is valid and then spoils it, writing straight into the
    // fields so that no key press sets off the fields' own checks before the save.
    for (const Case c :
         {Case{"unknown client", "zz", "", "v01", "Ingrese un Cliente Valido"},
          Case{"occasional client without a name", "**", "", "v01", "Ingrese un nombre valido para cliente"},
          Case{"unknown seller", "c1", "", "zz", "Ingrese un vendedor Valido"}}) {
        frmAbo &w = window(QStringLiteral("001"));
        fillHeader(w, QStringLiteral("120"), QStringLiteral("c1"), true);
        w.mCliente->setText(QString::fromLatin1(c.client));
        w.tNombre->setText(QString::fromLatin1(c.name));
        w.mVendedor->setText(QString::fromLatin1(c.seller));
        // Drops whatever filling the header may have shown, so the list compared below holds the
        // save's messages only.
        ui::Messages::clear();
        click(&w, QStringLiteral("btActualizar"));
        EXPECT_EQ(texts(), QStringList({QString::fromLatin1(c.message)})) << c.why;
        EXPECT_FALSE(stored(QStringLiteral("001"), 120)) << c.why;
        // A refused save leaves the document open, so the clerk can correct the field and save
        // again.
        EXPECT_TRUE(w.documentOpen()) << c.why;
        w.close();
    }
    // Three refusals in a row must not use up a number.
    EXPECT_EQ(counter("001"), 120);

    // A read-only document is saved by neither command.
    header(QStringLiteral("001"), 40, QStringLiteral("c1"),
           {{QStringLiteral("ENVIO"), 1}, {QStringLiteral("VENDEDOR"), QStringLiteral("v01")}});
    line(QStringLiteral("001"), 40, QStringLiteral("A1"), Money(30));
    frmAbo &w = window(QStringLiteral("001"));
    openNumber(w, QStringLiteral("40"));
    // The handler is called directly, so the refusal is tested in the handler itself and does not
    // depend on the state of the button.
    w.btActualizar_Click();
    click(&w, QStringLiteral("btRegresar"));
    // The stored line is worth 30 while the header's value is zero. A save would have totalled the
    // line into the header, so a zero here proves that neither command wrote.
    EXPECT_EQ(stored(QStringLiteral("001"), 40)->valor, Money());
}

TEST_F(Save, SalidaSavesADocumentWithLinesThenClosesWhateverTheSaveDid)
{
    frmAbo &w = window(QStringLiteral("001"));
    typeNumber(w, QStringLiteral("120"));
    // The seller zz is unknown, which makes the save that comes with leaving fail.
    walkHeader(w, QStringLiteral("c1"), true, QStringLiteral("zz"));
    line(QStringLiteral("001"), 120, QStringLiteral("A1"), Money(30));
    w.Activate();
    ui::Messages::clear();
    click(&w, QStringLiteral("btRegresar"));
    EXPECT_EQ(texts(), QStringList({"Ingrese un vendedor Valido"}));
    // The message is shown, yet the window closes all the same: leaving does not wait for a
    // successful save, and the header is lost.
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(stored(QStringLiteral("001"), 120));

    // The same number with a known seller now goes through, since the failed attempt left 120
    // free.
    frmAbo &again = window(QStringLiteral("001"));
    fillHeader(again, QStringLiteral("120"), QStringLiteral("c1"), true);
    click(&again, QStringLiteral("btRegresar"));
    EXPECT_TRUE(stored(QStringLiteral("001"), 120));
}

TEST_F(Save, NumberSavedMeanwhileByAnotherWorkstationIsRefused)
{
    // A typed number: refused, nothing written.
    frmAbo &w = window(QStringLiteral("001"));
    fillHeader(w, QStringLiteral("125"), QStringLiteral("c1"), true);
    // The other workstation's header arrives after this window has accepted 125 as free, so only a
    // check made during the save can notice it.
    header(QStringLiteral("001"), 125, QStringLiteral("c3"));
    ui::Messages::clear();
    click(&w, QStringLiteral("btActualizar"));
    EXPECT_EQ(texts().join(u' ').contains(QString::fromLatin1(DocumentTakenMessage)), true)
        << texts().join(u'|').toStdString();
    // The other client is still there: the refused save neither overwrote the row nor merged into
    // it.
    EXPECT_EQ(stored(QStringLiteral("001"), 125)->cliente, QStringLiteral("c3"));
    EXPECT_EQ(counter("001"), 120);
    EXPECT_FALSE(w.documentOpen()) << "back to the number";

    // The proposal: the document takes the next free number instead.
    fillHeader(w, QStringLiteral("120"), QStringLiteral("c1"), true);
    // The counter still reads 120, so this is the proposed number. With 120 now taken, the
    // document is stored as 121 and the counter goes on to 122.
    header(QStringLiteral("001"), 120, QStringLiteral("c3"));
    click(&w, QStringLiteral("btActualizar"));
    EXPECT_EQ(stored(QStringLiteral("001"), 121)->cliente, QStringLiteral("c1"));
    EXPECT_EQ(counter("001"), 122);
}

// A lookup of the save that the database fails shows that error alone and
// stores nothing: the code typed is not called unknown. On PostgreSQL the
// server ends the window's connection; SQLite never loses its own, so there
// the table the lookup reads is gone. The next save finds it all again.
TEST_F(Save, ALookupTheDatabaseFailsStopsTheSaveWithItsErrorAlone)
{
    addGoodsInData();
    struct Case {
        const char *why;
        const char *table;               // the first one the save reads
        // A function and not a ready window, because each document must be typed within its own
        // turn of the loop, after the previous case has saved and closed.
        std::function<frmAbo &()> fill;  // the window with the document typed
        const char *type;
        int number;
    };
    // The table must be the first one that save reads. The occasional client ** needs no client
    // lookup, so there the seller comes first; c1 is looked up in CLIENTES, and a goods-in
    // document starts with its supplier. The second case uses 121 because the first one ends by
    // saving 120.
    const Case cases[] = {
        {"the seller of an occasional client", "VENDEDORES",
         [&]() -> frmAbo & {
             frmAbo &w = window(u"001"_s);
             fillHeader(w, u"120"_s, u"**"_s, true);
             w.tNombre->setText(u"JUAN"_s);
             return w;
         },
         "001", 120},
        {"the client", "CLIENTES",
         [&]() -> frmAbo & {
             frmAbo &w = window(u"001"_s);
             fillHeader(w, u"121"_s, u"c1"_s, true);
             return w;
         },
         "001", 121},
        {"the supplier", "PROVEEDORES",
         [&]() -> frmAbo & {
             frmCar &w = car();
             openGoodsIn(w, u"41"_s);
             return w;
         },
         "010", 41},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        frmAbo *w = &c.fill();
        const QString table = QString::fromLatin1(c.table), gone = table + u"_FUERA"_s;
        QString lost = u"ERROR EN LA BASE DE DATOS"_s;
        if (db.isSQLite()) {
            // Renaming makes the lookup fail while keeping the rows, so the table can be put back
            // as it was for the second save.
            db.exec(u"ALTER TABLE "_s + table + u" RENAME TO "_s + gone);
        } else {
            lost = u"SE PERDIO LA CONEXION CON LA BASE DE DATOS Y LA OPERACION NO SE COMPLETO. INTENTELA DE NUEVO"_s;
            // Asked through db, this gives the process that serves the window's own connection. It
            // has to be read before that connection is ended.
            const qlonglong pid = db.scalar(u"SELECT pg_backend_pid()"_s).toLongLong();
            // The order to end the connection and the wait for it need a connection of their own,
            // which outlives the one being ended.
            db::Database server = db::Database::open(tdb->settings());
            db::Query end(server, u"SELECT pg_terminate_backend(:p)"_s);
            end.bind(u":p"_s, pid).exec();
            // Ending a server process is only requested by that call and happens a little later.
            // Without the wait the click could still find the old connection alive and save the
            // document.
            ASSERT_TRUE(waitFor([&] {
                db::Query q(server, u"SELECT COUNT(*) FROM pg_stat_activity WHERE pid = :p"_s);
                q.bind(u":p"_s, pid).exec();
                return q.next() && q.value(0).toInt() == 0;
            }));
        }
        ui::Messages::clear();
        click(w, u"btActualizar"_s);
        // Compares the whole joined text, so a second message such as an unknown client or seller
        // would fail the test.
        EXPECT_EQ(texts().join(u'|').toStdString(), lost.toStdString());
        // Put back before the second click, which must find the table under its usual name.
        if (db.isSQLite()) db.exec(u"ALTER TABLE "_s + gone + u" RENAME TO "_s + table);
        EXPECT_FALSE(stored(QString::fromLatin1(c.type), c.number));
        // The typed document has to survive the failure, since the next click saves it without any
        // retyping.
        ASSERT_TRUE(w->documentOpen());

        ui::Messages::clear();
        click(w, u"btActualizar"_s);
        EXPECT_TRUE(stored(QString::fromLatin1(c.type), c.number)) << texts().join(u'|').toStdString();
        w->close();
    }
}

// The month the workstation read at the agency choice was closed meanwhile at
// another one: the save reads the agency's row, refuses the document and
// shows the month now open.
TEST_F(Save, ADocumentOfAMonthClosedElsewhereIsRefusedAndTheOpenMonthShown)
{
    frmAbo &w = window(QStringLiteral("001"));
    fillHeader(w, QStringLiteral("120"), QStringLiteral("c1"), true);
    line(QStringLiteral("001"), 120, QStringLiteral("A1"), Money(200));
    // Changes only the agency's row, while the context still holds March. The save must read the
    // row itself to see that April is open.
    exec("UPDATE Agencias SET Mes = 4, MesCon = '42026' WHERE NUMERO = '01'");
    ui::Messages::clear();
    click(&w, QStringLiteral("btActualizar"));
    EXPECT_TRUE(texts().join(u' ').contains(QString::fromLatin1(core::MonthClosedMessage)))
        << texts().join(u'|').toStdString();
    EXPECT_FALSE(stored(QStringLiteral("001"), 120));
    EXPECT_EQ(counter("001"), 120);
    // The refusal also refreshes the context and the label of the main menu, so the workstation
    // goes on in the month that is really open.
    EXPECT_EQ(ctx().OpenPeriodKey, u"42026"_s);
    EXPECT_EQ(ctx().OpenPeriodFirstDay, QDate(2026, 4, 1));
    EXPECT_EQ(core::MainMenuWindow().lMesCon->text(), ctx().OpenPeriodText);
    EXPECT_TRUE(ctx().OpenPeriodText.startsWith(u"Abril"_s)) << ctx().OpenPeriodText.toStdString();
}

// A posting works on the connection it is handed: a second workstation's
// connection posts a document and takes its number inside its own
// transaction; rolled back, neither the document nor the counter moved, and
// the program's own connection never saw either.
TEST_F(Save, ADocumentAndItsCounterFollowTheTransactionOfTheirConnection)
{
    const int before = counter("001");
    db::Database other = db::Database::open(tdb->settings());
    MovementHeader h;
    h.transaccion = u"001"_s;
    h.numero = before;
    h.fecha = QDate(2026, 3, 16);
    h.cliente = u"c1"_s;
    h.tcliente = u"FERRETERIA LUNA"_s;
    h.vendedor = u"v01"_s;
    h.contcred = 2;
    h.mescon = u"32026"_s;
    h.tipotran = u"A"_s;
    h.movid = DocumentId(h.transaccion, h.numero);
    {
        // Nothing commits this transaction, so leaving the block rolls it back. The checks inside
        // must therefore come before the closing brace.
        db::Transaction t(other);
        SaveGoodsOutHeader(other, h, true);
        EXPECT_TRUE(FindMovementHeader(other, h.transaccion, h.numero));
        // Saving the header has already moved the counter, from 120 to 121 as this connection sees
        // it. Asking for the next number uses nothing up, so taking one straight afterwards
        // returns the same value.
        EXPECT_EQ(core::NextCorrelative(other, 1, h.transaccion), before + 1);
        EXPECT_EQ(core::TakeCorrelative(other, h.transaccion), before + 1);
    }
    EXPECT_FALSE(stored(h.transaccion, h.numero));
    EXPECT_EQ(counter("001"), before);
    // Asked on the second connection too, which did see the document inside the block: the row is
    // gone and not just hidden from the others.
    EXPECT_FALSE(FindMovementHeader(other, h.transaccion, h.numero));
}

TEST_F(Save, VoidDocumentDeletesLinesAndMarksTheHeaderUnlessReadOnly)
{
    header(QStringLiteral("001"), 70, QStringLiteral("c1"),
           {{QStringLiteral("VALOR"), 50}, {QStringLiteral("COSTO"), 4}});
    line(QStringLiteral("001"), 70, QStringLiteral("A1"), Money(50));
    // A line of the neighbouring number 71, to show that voiding deletes by number and not by type
    // alone.
    line(QStringLiteral("001"), 71, QStringLiteral("A1"), Money(9));
    frmAbo &w = window(QStringLiteral("001"));
    openNumber(w, QStringLiteral("70"));
    w.VoidDocument();
    const auto h = stored(QStringLiteral("001"), 70);
    EXPECT_TRUE(IsVoidHeader(*h));
    EXPECT_EQ(h->valor, Money());
    EXPECT_EQ(h->costo, Money());
    EXPECT_EQ(h->tnit, QStringLiteral("ANULADO"));
    EXPECT_TRUE(DocumentLines(db, QStringLiteral("001"), 70).isEmpty());
    EXPECT_EQ(DocumentLines(db, QStringLiteral("001"), 71).size(), 1);
    EXPECT_FALSE(w.btAnular->isVisible());

    header(QStringLiteral("001"), 72, QStringLiteral("c1"), {{QStringLiteral("ENVIO"), 1}});
    openNumber(w, QStringLiteral("72"));
    // Makes sure ENVIO = 1 really gave a read-only document; otherwise the check after the second
    // call would prove nothing about the refusal.
    ASSERT_TRUE(w.DocumentReadOnly);
    w.VoidDocument();
    EXPECT_FALSE(IsVoidHeader(*stored(QStringLiteral("001"), 72)));
}

}  // namespace

// On a server every statement with bound values is prepared once per
// connection and run again from there: the fifty lines of a document go
// through one prepared insert (not one prepared and given back per line), no
// text is prepared twice, and a second document prepares nothing new.
TEST_F(Save, AServerPreparesEachStatementOfADocumentOnce)
{
    if (db.isSQLite()) GTEST_SKIP() << "statements are prepared on a server only";
    constexpr int kLines = 50;
    for (int i = 0; i < kLines; ++i)
        db.exec(QStringLiteral("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, PRECOSTO, PREVENDOL, ACTIVO) "
                               "VALUES('L%1', 'ARTICULO %1', 4, 2, 1)")
                    .arg(i));
    // A failed ASSERT inside this lambda leaves only the lambda, and the test goes on after the
    // call. The lambda must also return nothing, because ASSERT compiles only in functions without
    // a result.
    auto post = [&](const QString &number) {
        frmAbo &w = window(u"001"_s);
        fillHeader(w, number, u"c1"_s, false);
        for (int i = 0; i < kLines; ++i) {
            gridKey(w, Qt::Key_Insert);
            ASSERT_TRUE(w.lineDialog() && w.lineDialog()->isVisible()) << i;
            typeLine(*w.lineDialog(), u"L%1"_s.arg(i), u"2"_s, QString(), u"0"_s);
        }
        click(&w, u"btActualizar"_s);
        ASSERT_TRUE(stored(u"001"_s, number.toInt())) << number.toStdString();
        EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM MOV01B WHERE NUMERO = %1"_s.arg(number)).toInt(), kLines);
    };
    // Name and text of every statement prepared on this connection.
    auto prepared = [&] {
        QMap<QString, QString> out;
        // The server lists only the statements of the session that asks, so this query has to run
        // on db, the connection the window saves through.
        db::Query q(db, u"SELECT name, statement FROM pg_prepared_statements"_s);
        q.exec();
        while (q.next()) out.insert(q.text(u"name"_s), q.text(u"statement"_s).section(u" AS "_s, 1));
        return out;
    };

    post(u"120"_s);
    const QMap<QString, QString> first = prepared();
    QSet<QString> texts;
    int lineInserts = 0;
    for (const QString &text : first) {
        EXPECT_FALSE(texts.contains(text)) << "prepared twice: " << text.toStdString();
        texts.insert(text);
        if (text.startsWith(u"INSERT INTO MOV01B"_s, Qt::CaseInsensitive)) ++lineInserts;
    }
    // Fifty lines must share a single insert. The count also fails at zero, which would mean that
    // the lines took some other route.
    EXPECT_EQ(lineInserts, 1);

    post(u"121"_s);
    // Names and texts are both compared, so a statement given back and prepared again under a new
    // name would show up as well as an added one.
    EXPECT_EQ(prepared(), first);
}
