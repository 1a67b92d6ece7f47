/*
 * Drives the client window as a clerk would and compares what it shows with what ends up in the
 * database. A typical test stores a client, opens the window, looks up a code, edits and clicks
 * btActualizar, then reads the result back from the tables. The lookup has to come first: it fills
 * the boxes and sets ctx().NewRecordFlag, which tells a new client from a stored one. Leaving the
 * "General" tab repeats the lookup, so credit data is typed before the name. The client row, its
 * payment forms and its audit row are expected to be written together or not at all.
 */
#include "tests/catalogs/partners/clientes_fixture.h"
#include "tests/support/widgets.h"

#include "catalogs/partners/notas.h"
#include "core/mainmenu.h"
#include "core/windowregistry.h"
#include "platform/db/clock.h"
#include "search/frmbusquedas.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

using namespace tv;
using namespace tv::partners;
using tv::core::ctx;

namespace {
// Adds to ClientTest shortcuts that reach the tables without going through the window, so that an
// error in what the window shows cannot hide an error in what it stores.
class Clients : public test::ClientTest {
protected:
    QSet<int> storedForms(const char *code) { return ClientPaymentForms(db, QString::fromLatin1(code)); }
    void storeForms(const char *code, std::initializer_list<int> forms)
    {
        // Writes one row for each payment form the client accepts; an empty list writes nothing.
        for (int f : forms) {
            db::Query q(db, QStringLiteral("INSERT INTO CXC_CLIENTEPAGO(CLIENTE, PAGO) VALUES(:c, :p)"));
            q.bind(QStringLiteral(":c"), code).bind(QStringLiteral(":p"), f).exec();
        }
    }
    // Rows count from 0 and the forms shown in them from 1, so form(4) is payment form 5.
    QTreeWidgetItem *form(int row) { return w->lvData->topLevelItem(row); }
    /// Types the new client c01 as a clerk does, credit data first (leaving
    /// "General" looks the code up again), and saves it.
    void enterNewClient()
    {
        window();
        lookUp(QStringLiteral("c01"));
        showTab(1);
        typeInto(w->mLimite, QStringLiteral("1500.5"));
        typeInto(w->mDias, QStringLiteral("123"));
        // Emptying the box after typing makes it fall back to 0 when it is left, so the client is
        // stored with 0 days.
        typeInto(w->mDias, QString());
        // Boxes 2 and 6 are Tuesday and Saturday and are stored as the text "26".
        w->cDPago[2]->setChecked(true);
        w->cDPago[6]->setChecked(true);
        w->chkJuridico->setChecked(true);  // an insert never writes it
        showTab(0);
        // The apostrophe is there on purpose: the audit row holds the statement as text and has to
        // double it.
        typeInto(w->mNombre, QStringLiteral("O'HARA SA"));
        typeInto(w->mRazon, QStringLiteral("OHARA"));
        w->chkRetenedor->setChecked(true);
        test::click(w.get(), QStringLiteral("btActualizar"));
    }
    QString stored(const char *code, const char *column)
    {
        // A column name cannot be a bound value, so it is joined into the statement; the code is
        // bound.
        db::Query q(db, QStringLiteral("SELECT ") + QString::fromLatin1(column)
                            + QStringLiteral(" AS V FROM CLIENTES WHERE CODIGO = :c"));
        q.bind(QStringLiteral(":c"), code).exec();
        // A null, a missing row and an empty text give three different results, so a test can tell
        // a column that was emptied from one that was never written.
        return q.next() ? (q.isNull(QStringLiteral("V")) ? QStringLiteral("<null>") : q.text(QStringLiteral("V")))
                        : QStringLiteral("<no row>");
    }
};
}  // namespace

TEST(ClientPaymentDays, TextAndBoxesMapBothWays)
{
    struct Case {
        const char *why;
        const char *text;
        // Position 0 is Monday, the digit 1, and position 5 is Saturday, the digit 6. "135"
        // therefore sets positions 0, 2 and 4.
        PaymentDays days;
        // What the days turn back into. It differs from `text` when that held other characters or
        // another order: "7x0 6,2" keeps only 6 and 2 and comes back as "26".
        const char *written;
    } cases[] = {
        {"Monday, Wednesday, Friday", "135", {true, false, true, false, true, false}, "135"},
        {"Tuesday and Saturday", "26", {false, true, false, false, false, true}, "26"},
        {"no day", "", {}, ""},
        {"only 1 to 6 count", "7x0 6,2", {false, true, false, false, false, true}, "26"},
        {"written ascending", "531", {true, false, true, false, true, false}, "135"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(PaymentDaysFromText(QString::fromLatin1(c.text)), c.days);
        EXPECT_EQ(PaymentDaysText(PaymentDaysFromText(QString::fromLatin1(c.text))), QString::fromLatin1(c.written));
    }
}

// A code that is not on file is no error: the lookup starts a new record with default values.
TEST_F(Clients, ANewCodeShowsAnEmptyClient)
{
    window();
    lookUp(QStringLiteral("c01"));
    EXPECT_TRUE(ctx().NewRecordFlag);
    EXPECT_EQ(w->lUC->text(), QStringLiteral("N/A"));
    EXPECT_EQ(w->mLimite->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w->mDias->text(), QStringLiteral("0"));
    // Deleting and notes need a stored client, so both buttons stay off for a new one.
    EXPECT_FALSE(w->btEliminar->isEnabled());
    EXPECT_FALSE(w->cNotas->isEnabled());
    // Enter looks the code up but does not move on; Tab does that.
    EXPECT_TRUE(w->mCodigo->hasFocus());
}

TEST_F(Clients, CreditLimitAndDaysAreFormattedWhenLeft)
{
    window();
    lookUp(QStringLiteral("c01"));
    showTab(1);
    // The box is reformatted when it is left, with a thousands separator and two decimals.
    typeInto(w->mLimite, QStringLiteral("1500.5"));
    EXPECT_EQ(w->mLimite->text(), QStringLiteral("1,500.50"));
    // The box takes two characters, so the third digit typed is dropped and 123 becomes 12.
    typeInto(w->mDias, QStringLiteral("123"));
    EXPECT_EQ(w->mDias->text(), QStringLiteral("12"));
    typeInto(w->mDias, QString());
    EXPECT_EQ(w->mDias->text(), QStringLiteral("0"));
}

TEST_F(Clients, ACreditLimitBeyondTheMoneyRangeIsRefusedAndNothingStored)
{
    storeClient("'c02', 'ACME', 'ACME SA', 2500, 1, 'N', 0, 'v01', NULL, 0");
    // Amounts keep four decimals. In a 64-bit integer they end at 922337203685477.5807, so the
    // second value is over by less than 0.02 and the first by far.
    for (const char *typed : {"1000000000000000", "922337203685477.6"}) {
        SCOPED_TRACE(typed);
        // Drops the messages of the previous round, so that the count below is that of this save
        // alone.
        ui::Messages::clear();
        window();
        lookUp(QStringLiteral("c02"));
        showTab(1);
        typeInto(w->mLimite, QString::fromLatin1(typed));
        EXPECT_EQ(w->mLimite->text(), QString::fromLatin1(typed));  // left as typed, never wrapped or 0
        showTab(0);
        // The name is valid and changed as well. Finding the old one in the table afterwards shows
        // that the whole save was refused and not just the limit.
        typeInto(w->mNombre, QStringLiteral("ACME NUEVO"));
        test::click(w.get(), QStringLiteral("btActualizar"));
        ASSERT_EQ(ui::Messages::shown().size(), 1);
        EXPECT_EQ(ui::Messages::shown().first().text, QStringLiteral("EL VALOR EXCEDE EL MAXIMO PERMITIDO"));
        EXPECT_EQ(ui::Messages::shown().first().informative, QStringLiteral("NO SE PUDO GUARDAR EL CLIENTE"));
        // The save was clicked from the first tab; the window moves to the one that holds the
        // refused box.
        EXPECT_EQ(w->SSTab1->currentIndex(), 1);
        EXPECT_EQ(stored("c02", "NOMBRE"), QStringLiteral("ACME"));
        EXPECT_EQ(FindClient(db, QStringLiteral("c02"))->limite, Money(2500));
        EXPECT_TRUE(auditRows().isEmpty());
    }
}

TEST_F(Clients, NewClientIsInsertedWithItsAuditRow)
{
    enterNewClient();
    EXPECT_EQ(stored("c01", "NOMBRE"), QStringLiteral("O'HARA SA"));
    // No payment form was checked, so none may be stored.
    EXPECT_EQ(ClientPaymentForms(db, QStringLiteral("c01")), QSet<int>());
    const auto c = FindClient(db, QStringLiteral("c01"));
    ASSERT_TRUE(c);
    // Raw amounts count ten-thousandths: 1500.5 times 10000 is 15005000.
    EXPECT_EQ(c->limite, Money::fromRaw(15005000));
    EXPECT_EQ(c->dias, 0);
    EXPECT_EQ(c->diaPago, QStringLiteral("26"));
    EXPECT_TRUE(c->retenedor);
    // The authorisation is stored as 1 or 2, and 2 means not authorised.
    EXPECT_EQ(stored("c01", "AUTORIZA"), QStringLiteral("2"));
    EXPECT_EQ(stored("c01", "JURIDICO"), QStringLiteral("N"));  // the column's default
    // An audit row joins the client's code, the user and the full statement with its values filled
    // in. The quote in the name is doubled, and JURIDICO is absent from the columns, which is why
    // the stored value is the default.
    EXPECT_EQ(auditRows(),
              QStringList{QStringLiteral(
                  "c01|ana|INSERT INTO CLIENTES(CODIGO,NOMBRE,RAZON,DIRECCION,TELEFONO,FAX,NIT,MAIL,LIMITE,AUTORIZA,"
                  "DIAS,VENDEDOR,PAGOS,FINANCIERO,GENERAL,DIA_PAGO,RETENEDOR,GIRO)  VALUES('c01','O''HARA SA','OHARA',"
                  "'','','','','',1500.5,2,0,'','','','','26',1,'')")});
    db::Query q(db, QStringLiteral("SELECT FECHA FROM SQL_LOGS"));
    q.exec();
    ASSERT_TRUE(q.next());
    // An exact match is possible only because the tests' clock stands still between the save and
    // this check.
    EXPECT_EQ(q.dateTime(QStringLiteral("FECHA")), Clock::now());
}

TEST_F(Clients, AfterAnInsertTheCodeKeepsTheFocusAndLeavingItFindsTheClient)
{
    enterNewClient();
    // The code stays with the focus; the window still takes it for a new one.
    EXPECT_EQ(w->mCodigo->text(), QStringLiteral("c01"));
    // Saving empties the other boxes but leaves the code and the new-record flag as they were.
    // Until the code is looked up again, the window does not know that the client now exists.
    EXPECT_TRUE(w->mCodigo->hasFocus());
    EXPECT_TRUE(w->mNombre->text().isEmpty());
    EXPECT_TRUE(ctx().NewRecordFlag);

    w->mCodigo->setFocus();
    // Leaving the code box runs the lookup just as Enter does. It now finds the row, so the flag
    // drops and the buttons for stored clients come on.
    QTest::keyClick(w->mCodigo, Qt::Key_Tab);
    EXPECT_FALSE(ctx().NewRecordFlag);
    EXPECT_EQ(w->mNombre->text(), QStringLiteral("O'HARA SA"));
    EXPECT_TRUE(w->btEliminar->isEnabled());
    EXPECT_TRUE(w->cNotas->isEnabled());
}

// Calls SaveClient directly, because two windows racing for one code cannot be played out through
// a single one.
TEST_F(Clients, AnInsertOfACodeAnotherWorkstationStoredMeanwhileWritesNothing)
{
    enterNewClient();
    ClientRecord again = *FindClient(db, QStringLiteral("c01"));
    again.nombre = QStringLiteral("OTRO");
    // `true` asks for an insert. The code is already taken, so the database refuses it and the
    // error reaches the caller.
    EXPECT_THROW(SaveClient(db, again, true, QStringLiteral("ben")), db::DbError);
    EXPECT_EQ(stored("c01", "NOMBRE"), QStringLiteral("O'HARA SA"));
    // The one audit row is that of the first insert; the refused one leaves no trace.
    EXPECT_EQ(auditRows().size(), 1);
}

TEST_F(Clients, StoredClientIsShown)
{
    // The values are, in order: code, name, business name, limit, authorisation, legal collection,
    // days, seller, payment days and withholding. Columns not listed stay null.
    storeClient("'c02', 'ACME', 'ACME SA', 2500, 1, 'N', 30, 'v01', '135', 0");
    window();
    lookUp(QStringLiteral("c02"));
    EXPECT_FALSE(ctx().NewRecordFlag);
    EXPECT_EQ(w->mNombre->text(), QStringLiteral("ACME"));
    EXPECT_EQ(w->mRazon->text(), QStringLiteral("ACME SA"));
    EXPECT_TRUE(w->mDireccion->text().isEmpty());  // null
    EXPECT_EQ(w->mLimite->text(), QStringLiteral("2,500.00"));
    EXPECT_EQ(w->mDias->text(), QStringLiteral("30"));
    EXPECT_TRUE(w->mAutoriza->isChecked());
    EXPECT_FALSE(w->chkRetenedor->isChecked());
    EXPECT_EQ(w->lblVendedor->text(), QStringLiteral("JUAN PEREZ"));
    // Entry 0 is a filler, so that the index equals the number of the box; "135" checks boxes 1, 3
    // and 5.
    const bool expectedDays[] = {false, true, false, true, false, true, false};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(w->cDPago[std::size_t(i)]->isChecked(), expectedDays[i]) << i;
}

TEST_F(Clients, StoredClientIsUpdatedWithItsAuditRow)
{
    storeClient("'c02', 'ACME', 'ACME SA', 2500, 1, 'N', 30, 'v01', '135', 0");
    window();
    lookUp(QStringLiteral("c02"));
    showTab(1);
    // Checking legal collection clears the authorisation and locks it. The client had 1 stored and
    // is therefore saved with 2.
    w->chkJuridico->setChecked(true);
    EXPECT_FALSE(w->mAutoriza->isChecked());
    EXPECT_FALSE(w->mAutoriza->isEnabled());
    for (int i = 1; i <= 6; ++i) w->cDPago[std::size_t(i)]->setChecked(i == 2 || i == 6);
    // An unknown seller is pointed out in the label but does not stop the save; the code is stored
    // as typed.
    typeInto(w->mVendedor, QStringLiteral("zz9"));
    EXPECT_EQ(w->lblVendedor->text(), QStringLiteral("NO ENCONTRADO, CHEQUEAR!"));
    test::click(w.get(), QStringLiteral("btActualizar"));

    EXPECT_EQ(stored("c02", "JURIDICO"), QStringLiteral("S"));
    EXPECT_EQ(stored("c02", "AUTORIZA"), QStringLiteral("2"));
    EXPECT_EQ(stored("c02", "DIA_PAGO"), QStringLiteral("26"));
    EXPECT_EQ(stored("c02", "VENDEDOR"), QStringLiteral("zz9"));
    // The statement lists unchanged columns too. Those that were null, such as DIRECCION, were
    // shown as empty boxes and are written back as empty texts.
    EXPECT_EQ(auditRows(), QStringList{QStringLiteral(
                               "c02|ana|UPDATE CLIENTES SET NOMBRE = 'ACME', RAZON = 'ACME SA', DIRECCION = '', "
                               "TELEFONO = '', GIRO = '', FAX = '', NIT = '', MAIL = '', LIMITE = 2500, AUTORIZA = 2, "
                               "JURIDICO = 'S', RETENEDOR = 0, DIAS = 30, VENDEDOR = 'zz9', PAGOS = '', "
                               "FINANCIERO = '', GENERAL = '', DIA_PAGO = '26' WHERE CODIGO = 'c02'")});
    // A successful save returns to the first tab and empties it for the next client.
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_TRUE(w->mNombre->text().isEmpty());
}

TEST_F(Clients, NoPaymentDayCheckedStoresTheEmptyText)
{
    storeClient("'c02', 'ACME', 'ACME SA', 2500, 1, 'N', 30, 'v01', '135', 0");
    window();
    lookUp(QStringLiteral("c02"));
    for (int i = 1; i <= 6; ++i) w->cDPago[std::size_t(i)]->setChecked(false);
    test::click(w.get(), QStringLiteral("btActualizar"));
    // The expected value is an empty text. A null would come back as "<null>" and fail.
    EXPECT_EQ(stored("c02", "DIA_PAGO"), QString());
}

TEST_F(Clients, StoredValuesLongerThanTheBoxesLetTypeAreShownAndSavedWhole)
{
    // A seven-character code (a search pick brings it so), 120 days and a
    // limit of 21 characters once formatted.
    storeClient("'cli0007', 'ACME', 'ACME SA', 12345678901234.5, 1, 'N', 120, 'v01', '', 0");
    window();
    lookUp(QStringLiteral("cli0007"));
    EXPECT_EQ(w->mCodigo->text(), QStringLiteral("cli0007"));
    EXPECT_EQ(w->mNombre->text(), QStringLiteral("ACME"));
    EXPECT_EQ(w->mDias->text(), QStringLiteral("120"));
    EXPECT_EQ(w->mLimite->text(), QStringLiteral("12,345,678,901,234.50"));
    showTab(1);
    w->mDias->setFocus();
    // This is where a limit of two characters could cut the stored 120 down to 12.
    QTest::keyClick(w->mDias, Qt::Key_Tab);  // leaving the box reformats it whole
    EXPECT_EQ(w->mDias->text(), QStringLiteral("120"));
    test::click(w.get(), QStringLiteral("btActualizar"));
    EXPECT_EQ(stored("cli0007", "DIAS"), QStringLiteral("120"));
    // Compared as amounts, since the same number may be written in more than one way as text.
    EXPECT_EQ(Money::fromVariant(stored("cli0007", "LIMITE")), Money::fromVariant(QStringLiteral("12345678901234.5")));
    // Typing is still limited.
    typeInto(w->mDias, QStringLiteral("365"));
    // The limit still holds for the keyboard: the third digit of 365 is not taken.
    EXPECT_EQ(w->mDias->text(), QStringLiteral("36"));
}

TEST_F(Clients, AuthorisationIsOneWhenCheckedAndTwoOtherwise)
{
    storeClient("'a1', 'UNO', 'UNO', 0, 1, 'N', 0, NULL, NULL, NULL");
    storeClient("'a2', 'DOS', 'DOS', 0, 2, NULL, 0, NULL, NULL, NULL");
    storeClient("'a3', 'TRES', 'TRES', 0, 0, 'N', 0, NULL, NULL, NULL");
    storeClient("'a4', 'CUATRO', 'CUATRO', 0, NULL, 'X', NULL, NULL, NULL, NULL");
    window();
    // Only a stored 1 checks the box; 2, 0 and null all leave it unchecked.
    const std::pair<const char *, bool> cases[] = {{"a1", true}, {"a2", false}, {"a3", false}, {"a4", false}};
    for (const auto &[code, shown] : cases) {
        lookUp(QString::fromLatin1(code));
        EXPECT_EQ(w->mAutoriza->isChecked(), shown) << code;
        EXPECT_FALSE(w->chkJuridico->isChecked()) << code;  // null and other letters read as 'N'
        EXPECT_EQ(w->lblVendedor->text(), QStringLiteral("NO ENCONTRADO, CHEQUEAR!")) << code;
        test::click(w.get(), QStringLiteral("btActualizar"));
        // Saving without any edit still brings old values into line: the 0 of a3 and the null of
        // a4 both become 2.
        EXPECT_EQ(stored(code, "AUTORIZA"), shown ? QStringLiteral("1") : QStringLiteral("2")) << code;
        EXPECT_EQ(stored(code, "JURIDICO"), QStringLiteral("N")) << code;
    }
}

TEST_F(Clients, LegalCollectionBoxCarriesOverUntilAClientClearsIt)
{
    // The client is authorised (1) and in legal collection (S) at once, which the window does not
    // show together on the first lookup.
    storeClient("'j1', 'LEGAL', 'LEGAL SA', 0, 1, 'S', 0, NULL, NULL, 0");
    storeClient("'c02', 'ACME', 'ACME SA', 0, 1, 'N', 0, NULL, NULL, 0");
    window();
    lookUp(QStringLiteral("j1"));
    // This lookup turns the legal box on, and that clears and locks the authorisation although 1
    // is stored.
    EXPECT_TRUE(w->chkJuridico->isChecked());
    EXPECT_FALSE(w->mAutoriza->isChecked());
    EXPECT_FALSE(w->mAutoriza->isEnabled());
    // Looked up again with the box already checked: the authorisation shows as stored, still disabled.
    lookUp(QStringLiteral("j1"));
    EXPECT_TRUE(w->mAutoriza->isChecked());
    EXPECT_FALSE(w->mAutoriza->isEnabled());

    test::click(w.get(), QStringLiteral("btContinuar"));
    EXPECT_FALSE(w->btEliminar->isEnabled());
    EXPECT_FALSE(w->cNotas->isEnabled());
    EXPECT_TRUE(w->mNombre->text().isEmpty());
    // The code is not on file. Neither "Continuar" nor the lookup of a new code resets the legal
    // box, so it still shows the state left by j1.
    lookUp(QStringLiteral("n1"));
    EXPECT_TRUE(w->chkJuridico->isChecked());
    EXPECT_FALSE(w->mAutoriza->isEnabled());

    // A stored client with 'N' does clear the box, which unlocks the authorisation and lets its
    // stored 1 show.
    lookUp(QStringLiteral("c02"));
    EXPECT_FALSE(w->chkJuridico->isChecked());
    EXPECT_TRUE(w->mAutoriza->isEnabled());
    EXPECT_TRUE(w->mAutoriza->isChecked());
}

TEST_F(Clients, MissingCodeNameOrBusinessNameWritesNothing)
{
    // The case that saves has to stay last, because those before it require CLIENTES and the audit
    // to be empty.
    struct Case {
        const char *why;
        const char *code, *name, *razon;
        const char *focus;  // empty: saved
    } cases[] = {
        {"a blank code", "  ", "NOMBRE", "RAZON", "mCodigo"},
        {"no name", "c05", "", "RAZON", "mNombre"},
        {"no business name", "c05", "NOMBRE", "", "mRazon"},
        {"blanks are a name and a business name", "c05", "   ", "   ", ""},
    };
    window();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        lookUp(QString::fromLatin1(c.code));
        typeInto(w->mNombre, QString::fromLatin1(c.name));
        typeInto(w->mRazon, QString::fromLatin1(c.razon));
        test::click(w.get(), QStringLiteral("btActualizar"));
        if (*c.focus) {
            // The focus goes to the box that is missing its value, which is how the window says
            // what to fill in.
            EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focus));
            // A refused save leaves the typed texts in place for the clerk to complete.
            EXPECT_EQ(w->mNombre->text(), QString::fromLatin1(c.name));
            EXPECT_EQ(w->mRazon->text(), QString::fromLatin1(c.razon));
            EXPECT_TRUE(auditRows().isEmpty());
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), 0);
        } else {
            // Blanks are stored as they are. A code made of blanks, by contrast, counts as
            // missing.
            EXPECT_EQ(stored("c05", "NOMBRE"), QStringLiteral("   "));
            EXPECT_EQ(auditRows().size(), 1);
        }
    }
}

TEST_F(Clients, LeavingGeneralReplacesWhatWasTypedThereOnly)
{
    window();
    lookUp(QStringLiteral("c07"));
    typeInto(w->mNombre, QStringLiteral("ESCRITO"));
    // Leaving "General" looks c07 up again. It is a new code, so the typed name is replaced by an
    // empty one.
    showTab(1);
    EXPECT_TRUE(w->mNombre->text().isEmpty());
    typeInto(w->mLimite, QStringLiteral("75"));
    typeInto(w->cPagos, QStringLiteral("MARTA"));
    // Going back does not run the lookup over the credit data, so what was typed there stays.
    showTab(0);
    EXPECT_EQ(w->mLimite->text(), QStringLiteral("75.00"));
    EXPECT_EQ(w->cPagos->text(), QStringLiteral("MARTA"));
}

TEST_F(Clients, LastPurchaseIsTheNewestInvoiceOfAgency01)
{
    createAgency(QStringLiteral("02"));
    // Makes 02 the chosen agency and points the context at its table, so the expected date proves
    // that the window reads agency 01 regardless.
    ctx().AgencyNumber = QStringLiteral("02");
    ctx().AgencyMovHeaderTable = QStringLiteral("MOV02A");
    auto movement = [&](const char *table, const char *tx, int number, const char *client, QDate date) {
        db::Query q(db,
                    QStringLiteral("INSERT INTO ") + QString::fromLatin1(table)
                        + QStringLiteral("(TRANSACCION, NUMERO, FECHA, CLIENTE, MOVID) VALUES(:t, :n, :f, :c, :m)"));
        q.bind(QStringLiteral(":t"), tx)
            .bind(QStringLiteral(":n"), number)
            .bind(QStringLiteral(":f"), QDateTime(date, QTime(9, 15)));
        // The identifier is built from transaction and number, for example "FAC-1", so no two of
        // these movements share one.
        q.bind(QStringLiteral(":c"), client)
            .bind(QStringLiteral(":m"), QStringLiteral("%1-%2").arg(QString::fromLatin1(tx)).arg(number))
            .exec();
    };
    // Two invoices of c02 qualify, 5 January and 10 February, and the later one is shown. The
    // three movements after them are newer still, and each misses by one point: the transaction,
    // the client or the table.
    movement("MOV01A", "FAC", 1, "c02", QDate(2026, 1, 5));
    movement("MOV01A", "FAC", 2, "c02", QDate(2026, 2, 10));
    movement("MOV01A", "ENV", 3, "c02", QDate(2026, 3, 1));   // not an invoice
    movement("MOV01A", "FAC", 4, "c99", QDate(2026, 3, 10));  // another client
    movement("MOV02A", "FAC", 5, "c02", QDate(2026, 3, 12));  // the chosen agency's own table
    window();
    lookUp(QStringLiteral("c02"));  // no CLIENTES row: shown all the same
    EXPECT_EQ(w->lUC->text(), QStringLiteral("10-Feb-2026"));
    // A client without invoices shows "N/A" and not the date left by the previous lookup.
    lookUp(QStringLiteral("c98"));
    EXPECT_EQ(w->lUC->text(), QStringLiteral("N/A"));
}

TEST_F(Clients, SavingKeepsPaymentFormsNobodyChanged)
{
    storeClient("'c02', 'ACME', 'ACME SA', 0, 1, 'N', 0, 'v01', NULL, 0");
    storeForms("c02", {1, 3});
    window();
    lookUp(QStringLiteral("c02"));
    // Stops here on a different number of rows, because form() would give null for a row that does
    // not exist.
    ASSERT_EQ(w->lvData->topLevelItemCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(form(i)->text(0), QString::number(i + 1));
        // Forms 1 and 3 are stored, so rows 0 and 2 are checked.
        EXPECT_EQ(form(i)->checkState(0) == Qt::Checked, i == 0 || i == 2) << i;
    }
    test::click(w.get(), QStringLiteral("btActualizar"));
    EXPECT_EQ(storedForms("c02"), (QSet<int>{1, 3}));
    // The cleared list shows every form unchecked, and a save from it leaves the stored forms alone.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(form(i)->checkState(0), Qt::Unchecked);
    lookUp(QStringLiteral("c02"));
    // "Continuar" unchecks the whole list without the clerk having touched it. The two names typed
    // next are needed for the save to go through.
    test::click(w.get(), QStringLiteral("btContinuar"));
    typeInto(w->mNombre, QStringLiteral("ACME"));
    typeInto(w->mRazon, QStringLiteral("ACME SA"));
    test::click(w.get(), QStringLiteral("btActualizar"));
    // Had the save written the list as shown, both forms would be gone. Only boxes changed by hand
    // count.
    EXPECT_EQ(storedForms("c02"), (QSet<int>{1, 3}));

    // Changes made in the list are written, and only they.
    lookUp(QStringLiteral("c02"));
    // Unchecking form 1 and checking form 2 turns {1, 3} into {2, 3}; form 3 was not touched and
    // remains.
    form(0)->setCheckState(0, Qt::Unchecked);
    form(1)->setCheckState(0, Qt::Checked);
    test::click(w.get(), QStringLiteral("btActualizar"));
    EXPECT_EQ(storedForms("c02"), (QSet<int>{2, 3}));
    lookUp(QStringLiteral("c02"));
    // Unchecking by hand, unlike clearing the window, does remove the stored forms.
    for (int i = 0; i < 5; ++i) form(i)->setCheckState(0, Qt::Unchecked);
    test::click(w.get(), QStringLiteral("btActualizar"));
    EXPECT_TRUE(storedForms("c02").isEmpty());
}

TEST_F(Clients, AFailedSaveWritesNothingAtAll)
{
    storeClient("'c02', 'ACME', 'ACME SA', 0, 1, 'N', 0, 'v01', NULL, 0");
    storeForms("c02", {1});
    window();
    lookUp(QStringLiteral("c02"));
    typeInto(w->mNombre, QStringLiteral("ACME NUEVO"));
    // One form is taken away and another added, so an undo that covered only one of the two would
    // be noticed.
    form(0)->setCheckState(0, Qt::Unchecked);
    form(4)->setCheckState(0, Qt::Checked);
    // The audit row cannot be written: the update and the payment forms go back too.
    db.exec(QStringLiteral("DROP TABLE SQL_LOGS"));
    test::click(w.get(), QStringLiteral("btActualizar"));
    EXPECT_EQ(ui::Messages::shown().size(), 1);
    // value(0) gives an empty message when none was shown, so the test fails here and does not
    // crash.
    EXPECT_TRUE(ui::Messages::shown().value(0).text.startsWith(QStringLiteral("ERROR EN LA BASE DE DATOS")));
    EXPECT_EQ(stored("c02", "NOMBRE"), QStringLiteral("ACME"));
    // Form 1 is still there and form 5 is not: both changes were undone together with the name.
    EXPECT_EQ(storedForms("c02"), QSet<int>{1});
    EXPECT_EQ(w->mNombre->text(), QStringLiteral("ACME NUEVO"));  // nothing typed is lost
}

TEST_F(Clients, AFailedSaveNamesTheOperationAndKeepsTheDriverTextBehindTheDetails)
{
    storeClient("'c02', 'ACME', 'ACME SA', 0, 1, 'N', 0, 'v01', NULL, 0");
    window();
    lookUp(QStringLiteral("c02"));
    // Nothing was edited, but saving a stored client still writes an audit row, so the missing
    // table is enough to make it fail.
    db.exec(QStringLiteral("DROP TABLE SQL_LOGS"));
    test::click(w.get(), QStringLiteral("btActualizar"));
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    const ui::Message box = ui::Messages::shown().first();
    // The message has three layers: a general text, the operation that failed, and the driver's
    // own words kept under the details.
    EXPECT_EQ(box.text, QStringLiteral("ERROR EN LA BASE DE DATOS"));
    EXPECT_EQ(box.informative, QStringLiteral("NO SE PUDO GUARDAR EL CLIENTE"));
    EXPECT_TRUE(box.details.contains(QStringLiteral("SQL_LOGS"), Qt::CaseInsensitive)) << box.details.toStdString();
}

TEST_F(Clients, DeleteAsksAndClearsButKeepsTheClient)
{
    storeClient("'c02', 'ACME', 'ACME SA', 0, 1, 'N', 0, 'v01', NULL, 0");
    window();
    lookUp(QStringLiteral("c02"));
    // The answer has to be queued before the click, because the question is asked and answered
    // while the click is being handled.
    ui::Messages::answerNext(ui::Answer::Yes);
    test::click(w.get(), QStringLiteral("btEliminar"));
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown()[0].text, QStringLiteral("ESTA SEGURO DE ELIMINAR EL REGISTRO"));
    EXPECT_EQ(ui::Messages::shown()[0].title, QStringLiteral("ELIMINAR?"));
    EXPECT_EQ(ui::Messages::shown()[0].buttons, ui::Buttons::YesNo);
    // After "Yes" the boxes are emptied, but the code stays in its box and the row stays in the
    // table.
    EXPECT_TRUE(w->mNombre->text().isEmpty());
    EXPECT_EQ(w->mCodigo->text(), QStringLiteral("c02"));
    EXPECT_EQ(stored("c02", "NOMBRE"), QStringLiteral("ACME"));
}

TEST_F(Clients, SearchesPickClientsAndSellers)
{
    storeClient("'c02', 'ACME', 'ACME SA', 0, 1, 'N', 0, 'v01', NULL, 0");
    db.exec(QStringLiteral("INSERT INTO VENDEDORES(CODIGO, NOMBRE) VALUES('v02', 'MARIA GOMEZ')"));
    window();
    // Typed in the dialog: the criterion, Enter to search, Enter on the first row.
    auto pickFirst = [&](const QString &criterion) {
        // The search dialog is one shared instance, used for sellers and clients alike.
        search::frmBusquedas *d = search::frmBusquedas::instance();
        EXPECT_TRUE(d->isVisible());
        // The client window is locked while the dialog is open and released once a row has been
        // picked.
        EXPECT_FALSE(w->isEnabled());
        QTest::keyClicks(d->cConsulta, criterion);
        QTest::keyClick(d->cConsulta, Qt::Key_Return);
        QTest::keyClick(d->dgConsulta, Qt::Key_Return);
        EXPECT_FALSE(d->isVisible());
        EXPECT_TRUE(w->isEnabled());
    };
    showTab(1);
    w->mVendedor->setFocus();
    // F1 in a box and a double click on it both open the search; the test uses one for the seller
    // and the other for the client.
    QTest::keyClick(w->mVendedor, Qt::Key_F1);
    // The number tells the dialog what to search: 20 for sellers and 12 for clients.
    EXPECT_EQ(ctx().SearchKind, 20);
    pickFirst(QStringLiteral("MARIA"));
    EXPECT_EQ(w->mVendedor->text(), QStringLiteral("v02"));
    // The seller box has the focus again and shows whose code it holds.
    EXPECT_TRUE(tv::test::waitFor([&] { return w->lblVendedor->text() == QStringLiteral("MARIA GOMEZ"); }));

    showTab(0);
    QTest::mouseDClick(w->mCodigo, Qt::LeftButton);
    EXPECT_EQ(ctx().SearchKind, 12);
    pickFirst(QStringLiteral("ACME"));
    EXPECT_EQ(w->mCodigo->text(), QStringLiteral("c02"));
    // The picked code lands as typed with Enter: the client is looked up and
    // the focus stays in the code box.
    EXPECT_TRUE(tv::test::waitFor([&] { return w->mNombre->text() == QStringLiteral("ACME"); }));
    EXPECT_TRUE(w->mCodigo->hasFocus());
    EXPECT_TRUE(w->btEliminar->isEnabled());
    EXPECT_TRUE(search::MissingTargets(w.get()).isEmpty());
}

// A clerk's keyboard only: the code and Enter (the lookup keeps the focus),
// Tab past the search button, then text and Enter from field to field, Esc
// back one field, and Enter on "Actualizar" saves.
TEST_F(Clients, EnterWalksTheFieldsInOrderAndOnToActualizar)
{
    window();
    // Keys go to whichever box has the focus, so a wrong step in the order is not hidden by
    // addressing a box directly.
    auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    w->mCodigo->setFocus();
    QTest::keyClicks(w->mCodigo, QStringLiteral("k20"));
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), QStringLiteral("mCodigo"));
    press(Qt::Key_Tab);
    const struct {
        const char *box, *text;
    } typed[] = {{"mNombre", "FERRETERIA K"},
                 {"mRazon", "FERRETERIA K, S.A."},
                 {"mDireccion", "5a CALLE 3-10"},
                 {"mTelefono", "2222-3333"},
                 {"mFax", "2222-3334"},
                 {"mNit", "1234-5"},
                 {"mMail", "k@k.com"},
                 {"Giro", "FERRETERIA"}};
    for (const auto &t : typed) {
        // Must stop on a mismatch, or the text would be typed into the wrong box and the later
        // failures would mislead.
        ASSERT_EQ(focused(), QString::fromLatin1(t.box));
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(t.text));
        press(Qt::Key_Return);
        // Enter has moved on to mTelefono. Esc returns to mDireccion and a second Esc to mRazon;
        // two Enters then lead back to mTelefono, where the loop expects to go on.
        if (QLatin1String(t.box) == QLatin1String("mDireccion")) {
            press(Qt::Key_Escape);
            EXPECT_EQ(focused(), QStringLiteral("mDireccion"));
            press(Qt::Key_Escape);
            EXPECT_EQ(focused(), QStringLiteral("mRazon"));
            press(Qt::Key_Return);
            press(Qt::Key_Return);
        }
    }
    EXPECT_EQ(focused(), QStringLiteral("chkRetenedor"));
    // Space checks the withholding box, which is read back as RETENEDOR 1 below; Enter only moves
    // on from it.
    press(Qt::Key_Space);
    press(Qt::Key_Return);  // "Notas" is disabled for a new client
    EXPECT_EQ(focused(), QStringLiteral("btActualizar"));
    press(Qt::Key_Return);

    EXPECT_EQ(stored("k20", "NOMBRE"), QStringLiteral("FERRETERIA K"));
    EXPECT_EQ(stored("k20", "RAZON"), QStringLiteral("FERRETERIA K, S.A."));
    EXPECT_EQ(stored("k20", "DIRECCION"), QStringLiteral("5a CALLE 3-10"));
    EXPECT_EQ(stored("k20", "TELEFONO"), QStringLiteral("2222-3333"));
    EXPECT_EQ(stored("k20", "MAIL"), QStringLiteral("k@k.com"));
    EXPECT_EQ(stored("k20", "GIRO"), QStringLiteral("FERRETERIA"));
    EXPECT_EQ(stored("k20", "RETENEDOR"), QStringLiteral("1"));
    // After the save the focus is back on the code, ready for the next client without the mouse.
    EXPECT_EQ(focused(), QStringLiteral("mCodigo"));
    EXPECT_TRUE(ui::Messages::texts().isEmpty());
}

TEST_F(Clients, APersonCreatesFindsChangesAndAnnotatesAClientFromTheMenu)
{
    ctx().SessionUserCode = QStringLiteral("zumbek");  // a privileged user: every entry
    db.exec(QStringLiteral("INSERT INTO USUARIOS(CODIGO, NOMBRE) VALUES('zumbek', 'SOPORTE')"));
    // Has to come before the menu entry runs, since the window is then fetched by its registered
    // name.
    RegisterClientWindows();
    core::frmMenu &menu = core::MainMenuWindow();
    menu.show();
    menu.runEntry(QStringLiteral("MaeCxc(1)"));
    // This window comes from the registry and is not the fixture's w, so the fixture's typing
    // helpers are not used on it.
    auto *win = core::Window<frmClientes>(QStringLiteral("frmClientes"));
    ASSERT_TRUE(win);
    EXPECT_TRUE(win->isVisible());
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(win->windowTitle(), QStringLiteral("ABC de Clientes"));
    ASSERT_TRUE(tv::test::waitActive(win));

    auto type = [](QLineEdit *box, const QString &text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    };
    type(win->mCodigo, QStringLiteral("k10"));
    QTest::keyClick(win->mCodigo, Qt::Key_Return);
    type(win->mNombre, QStringLiteral("FERRETERIA K"));
    type(win->mRazon, QStringLiteral("FERRETERIA K, S.A."));
    win->btActualizar->click();
    // The code is looked up again before the second save, which makes that one an update. Together
    // the two saves leave the two audit rows counted below.
    type(win->mCodigo, QStringLiteral("k10"));
    QTest::keyClick(win->mCodigo, Qt::Key_Return);
    EXPECT_EQ(win->mRazon->text(), QStringLiteral("FERRETERIA K, S.A."));
    type(win->mNombre, QStringLiteral("FERRETERIA KAPPA"));
    win->btActualizar->click();
    EXPECT_EQ(FindClient(db, QStringLiteral("k10"))->nombre, QStringLiteral("FERRETERIA KAPPA"));
    EXPECT_EQ(auditRows().size(), 2);

    // The code is still in its box after the save, so Enter alone finds the client again and
    // enables the notes button.
    QTest::keyClick(win->mCodigo, Qt::Key_Return);
    win->cNotas->click();
    frmNotasCliente *notes = win->notesDialog();
    ASSERT_TRUE(notes && notes->isVisible());
    // The notes do not block the client window, unlike the search dialog.
    EXPECT_TRUE(win->isEnabled());
    notes->cNueva->click();
    QTest::keyClicks(notes->cMemo, QStringLiteral("llamar el lunes"));
    notes->cGrabar->click();
    // The note is typed in lower case and stored in capitals.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NOTA FROM NOTAS_CLIENTES WHERE CLIENTE = 'k10'")).toString(),
              QStringLiteral("LLAMAR EL LUNES"));

    QApplication::setOverrideCursor(Qt::WaitCursor);  // left busy by some earlier work
    test::click(win, QStringLiteral("btRegresar"));
    EXPECT_FALSE(win->isVisible());
    // Going back has to remove a busy cursor it did not set itself, or the menu would appear with
    // it.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The notes were left open on purpose: they have to disappear together with the client window.
    EXPECT_FALSE(win->notesDialog()->isVisible());
    EXPECT_TRUE(menu.isVisible());
    // The menu window is not owned by this test, so it is hidden again before the test ends.
    menu.hide();
}
