/*
 * Checks the billing names a client can have, both through the storage calls and through the
 * client window with its add and change dialog. Rows are set up with add(), which goes straight to
 * storage; the window tests then open the window, look up a client and click its buttons. Results
 * are compared in two places: storedNames() reads the rows back from the database, while listed()
 * reads what the list widget shows, so a list not refreshed after a write is noticed.
 */
#include "catalogs/partners/razones.h"
#include "tests/catalogs/partners/clientes_fixture.h"

#include <QPushButton>
#include <atomic>
#include <thread>

using namespace tv;
using namespace tv::partners;

namespace {
class BillingNames : public test::ClientTest {
protected:
    void SetUp() override
    {
        ClientTest::SetUp();
        // The name ACME and the business name ACME SA differ, so a test can tell which of the two
        // the dialog proposes.
        storeClient("'c02', 'ACME', 'ACME SA', 0, 1, 'N', 0, 'v01', NULL, 0");
        storeClient("'c03', 'BETA', 'BETA SA', 0, 1, 'N', 0, 'v01', NULL, 0");
        db.exec(
            QStringLiteral("UPDATE CLIENTES SET NIT = '1234-5', DIRECCION = '5A AVENIDA 10-20' WHERE CODIGO = 'c02'"));
    }
    // Only razon is filled, so a name added here reads back as 1||UNO||| with its other fields
    // empty. The number is chosen by AddBillingName and dropped here.
    void add(const char *client, const char *razon)
    {
        BillingName b;
        b.razon = QString::fromLatin1(razon);
        AddBillingName(db, QString::fromLatin1(client), b);
    }
    QStringList listed()
    {
        QStringList out;
        for (int i = 0; i < w->lvRazones->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = w->lvRazones->topLevelItem(i);
            out << it->text(0) + u'|' + it->text(1) + u'|' + it->text(2);
        }
        return out;
    }
    // Six fields in a row, number first; empty ones leave their bars standing, as in 2||DOS|||.
    // The order is the one ClientBillingNames returns, which the tests expect to be by number.
    QStringList storedNames(const char *client)
    {
        QStringList out;
        for (const BillingName &b : ClientBillingNames(db, QString::fromLatin1(client)))
            out << QString::number(b.numero) + u'|' + b.nit + u'|' + b.razon + u'|' + b.direccion + u'|' + b.entrega
                       + u'|' + b.zona;
        return out;
    }
};
}  // namespace

TEST_F(BillingNames, NumbersFollowTheHighestAndAreNeverReused)
{
    for (const char *r : {"UNO", "DOS", "TRES", "CUATRO"}) add("c02", r);
    add("c03", "OTRO CLIENTE");
    // Numbers 1 and 3 go while 4 stays, so the next one is 4 + 1 = 5 and the gaps are not filled.
    // The count is per client: c03 has only number 1 and gets 2.
    EXPECT_TRUE(DeleteBillingName(db, QStringLiteral("c02"), 1));
    EXPECT_TRUE(DeleteBillingName(db, QStringLiteral("c02"), 3));
    EXPECT_FALSE(DeleteBillingName(db, QStringLiteral("c02"), 3));
    BillingName next;
    next.razon = QStringLiteral("CINCO");
    EXPECT_EQ(AddBillingName(db, QStringLiteral("c02"), next), 5);
    EXPECT_EQ(AddBillingName(db, QStringLiteral("c03"), next), 2);
    EXPECT_EQ(storedNames("c02"), (QStringList{QStringLiteral("2||DOS|||"), QStringLiteral("4||CUATRO|||"),
                                               QStringLiteral("5||CINCO|||")}));
}

TEST_F(BillingNames, TwoWorkstationsAddingAtOnceGetDifferentNumbers)
{
    // Atomic because this thread reads it while the second one may be writing. failure needs no
    // such care: it is read only after join().
    std::atomic<int> other{0};
    QString failure;
    // The open transaction keeps number 1 uncommitted. Without a wait on the other side, a second
    // connection would not see that row and would take 1 as well.
    db::Transaction tx(db);
    BillingName mine;
    mine.razon = QStringLiteral("MIA");
    EXPECT_EQ(AddBillingName(db, QStringLiteral("c02"), mine), 1);  // not committed yet
    std::thread second([&] {
        // An exception that leaves a thread's function ends the whole program, so the error is
        // kept as text and checked after the join.
        try {
            // A connection of its own is what makes this a second workstation; on db it would be
            // inside the same transaction and have nothing to wait for.
            db::Database conn = db::Database::open(tdb->settings());
            BillingName theirs;
            theirs.razon = QStringLiteral("OTRA");
            other = AddBillingName(conn, QStringLiteral("c02"), theirs);
            conn.close();
        } catch (const db::DbError &e) {
            failure = e.message() + u' ' + e.detail();
        }
    });
    QTest::qWait(300);
    EXPECT_EQ(other.load(), 0);  // the other workstation waits for this one
    // The commit has to come before the join: the thread is waiting for this transaction, and
    // joining first would wait for a thread that cannot go on.
    tx.commit();
    second.join();
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(other.load(), 2);
}

TEST_F(BillingNames, AClientWithoutARowGetsNoNames)
{
    BillingName b;
    b.razon = QStringLiteral("FANTASMA");
    try {
        // The code is passed with a trailing blank and comes back in the message as c99, without
        // it.
        AddBillingName(db, QStringLiteral("c99 "), b);
        ADD_FAILURE() << "a name was added to a client that does not exist";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("EL CLIENTE c99 NO EXISTE"));
    }
    EXPECT_TRUE(storedNames("c99").isEmpty());
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(BillingNames, FirstNameIsProposedFromTheClientAndStoredAsOne)
{
    window();
    lookUp(QStringLiteral("c02"));
    EXPECT_TRUE(listed().isEmpty());
    test::click(w.get(), QStringLiteral("cAgregar"));
    frmClientesRazones *d = w->billingNameDialog();
    ASSERT_TRUE(d && d->isVisible());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Razones para Facturar"));
    EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(d->tNit->text(), QStringLiteral("1234-5"));
    EXPECT_EQ(d->tRazonSocial->text(), QStringLiteral("ACME"));  // the client's name, not its business name
    EXPECT_EQ(d->tDireccion->text(), QStringLiteral("5A AVENIDA 10-20"));
    EXPECT_TRUE(d->tDirEntrega->text().isEmpty());
    EXPECT_TRUE(d->tZona->text().isEmpty());
    QTest::mouseDClick(d->tDirEntrega, Qt::LeftButton);
    EXPECT_EQ(d->tDirEntrega->text(), QStringLiteral("5A AVENIDA 10-20"));
    d->tZona->setFocus();
    // Two characters fit: of 101 the last digit is not taken.
    QTest::keyClicks(d->tZona, QStringLiteral("101"));
    EXPECT_EQ(d->tZona->text(), QStringLiteral("10"));
    test::click(d, QStringLiteral("cAceptar"));

    EXPECT_EQ(storedNames("c02"), QStringList{QStringLiteral("1|1234-5|ACME|5A AVENIDA 10-20|5A AVENIDA 10-20|10")});
    EXPECT_EQ(listed(), QStringList{QStringLiteral("1|1234-5|ACME")});
    EXPECT_TRUE(w->isEnabled());

    // With names in the list nothing is proposed.
    test::click(w.get(), QStringLiteral("cAgregar"));
    d = w->billingNameDialog();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->tNit->text().isEmpty());
    EXPECT_TRUE(d->tRazonSocial->text().isEmpty());
    d->tRazonSocial->setText(QStringLiteral("ACME EXPORT"));
    test::click(d, QStringLiteral("cAceptar"));
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("1|1234-5|ACME"), QStringLiteral("2||ACME EXPORT")}));
}

TEST_F(BillingNames, ChangeAndDeleteTouchOnlyTheSelectedName)
{
    for (const char *r : {"UNO", "DOS", "TRES"}) add("c02", r);
    add("c03", "DOS DE OTRO");
    window();
    lookUp(QStringLiteral("c02"));
    ASSERT_EQ(listed().size(), 3);
    w->lvRazones->setCurrentItem(w->lvRazones->topLevelItem(1));
    test::click(w.get(), QStringLiteral("cModificar"));
    frmClientesRazones *d = w->billingNameDialog();
    ASSERT_TRUE(d && d->isVisible());
    EXPECT_EQ(d->tNumero->text(), QStringLiteral("2"));
    EXPECT_EQ(d->tRazonSocial->text(), QStringLiteral("DOS"));
    d->tRazonSocial->setText(QStringLiteral("DOS, S.A."));
    d->tNit->setText(QStringLiteral("99-1"));
    test::click(d, QStringLiteral("cAceptar"));
    EXPECT_EQ(storedNames("c02"), (QStringList{QStringLiteral("1||UNO|||"), QStringLiteral("2|99-1|DOS, S.A.|||"),
                                               QStringLiteral("3||TRES|||")}));
    EXPECT_EQ(storedNames("c03"), QStringList{QStringLiteral("1||DOS DE OTRO|||")});
    EXPECT_EQ(listed(),
              (QStringList{QStringLiteral("1||UNO"), QStringLiteral("2|99-1|DOS, S.A."), QStringLiteral("3||TRES")}));

    // No row is selected again here: the changed name must still be the current one after the list
    // was refilled, or the delete would not hit number 2.
    test::click(w.get(), QStringLiteral("cElliminar"));
    EXPECT_TRUE(ui::Messages::shown().isEmpty());  // no question
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("1||UNO"), QStringLiteral("3||TRES")}));
    EXPECT_EQ(storedNames("c02"), (QStringList{QStringLiteral("1||UNO|||"), QStringLiteral("3||TRES|||")}));
}

TEST_F(BillingNames, ANameDeletedMeanwhileIsReportedAndNotWritten)
{
    for (const char *r : {"UNO", "DOS"}) add("c02", r);
    window();
    lookUp(QStringLiteral("c02"));
    struct Case {
        const char *why;
        bool deletedBeforeTheClick;
    };
    const Case cases[] = {{"deleted while the dialog was open", false}, {"deleted before Modificar", true}};
    for (const Case &c : cases) {
        ui::Messages::clear();
        ASSERT_EQ(listed().size(), 2) << c.why;
        w->lvRazones->setCurrentItem(w->lvRazones->topLevelItem(1));
        // Read from the list and not fixed at 2, because the second round works on the name added
        // at the end of the first.
        const int numero = w->lvRazones->topLevelItem(1)->text(0).toInt();
        const auto deleteSecond = [this, numero] { DeleteBillingName(db, QStringLiteral("c02"), numero); };
        if (c.deletedBeforeTheClick) deleteSecond();
        test::click(w.get(), QStringLiteral("cModificar"));
        if (!c.deletedBeforeTheClick) {
            frmClientesRazones *d = w->billingNameDialog();
            ASSERT_TRUE(d && d->isVisible()) << c.why;
            d->tRazonSocial->setText(QStringLiteral("DOS, S.A."));
            deleteSecond();
            test::click(d, QStringLiteral("cAceptar"));
            EXPECT_FALSE(d->isVisible()) << c.why;
        }
        EXPECT_EQ(ui::Messages::texts(), QStringList{BillingNameGoneText()}) << c.why;
        EXPECT_EQ(storedNames("c02"), QStringList{QStringLiteral("1||UNO|||")}) << c.why;
        EXPECT_EQ(listed(), QStringList{QStringLiteral("1||UNO")}) << c.why;
        EXPECT_TRUE(w->isEnabled()) << c.why;
        add("c02", "DOS");  // number 3, for the next case
        // add() writes only to the database, so the list is reloaded to have its two rows again
        // for the next case.
        w->LoadClientLists();
    }
}

TEST_F(BillingNames, NothingOpensOnAnEmptyListAndClosingStoresNothing)
{
    window();
    lookUp(QStringLiteral("c02"));
    test::click(w.get(), QStringLiteral("cModificar"));
    test::click(w.get(), QStringLiteral("cElliminar"));
    EXPECT_FALSE(w->billingNameDialog());
    EXPECT_TRUE(w->isEnabled());

    test::click(w.get(), QStringLiteral("cAgregar"));
    ASSERT_TRUE(w->billingNameDialog());
    // The dialog was opened on an empty list, so it holds c02's proposed data; closing it must not
    // store that proposal.
    w->billingNameDialog()->close();
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(storedNames("c02").isEmpty());
    EXPECT_TRUE(listed().isEmpty());
}
