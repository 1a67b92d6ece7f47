// Payment passwords: the charges a client can still give a password to, the
// running total of the ticks, the checks, and the stamp, which never covers
// fewer charges than were ticked.
#include "receivables/documents/contra_window.h"
#include "receivables/documents/entrylayout.h"
#include "search/frmbusquedas.h"
#include "tests/receivables/documents/fixture.h"
#include "tests/support/widgets.h"

#include <QPushButton>
#include <QTreeWidget>
#include <memory>

using namespace tv;
using namespace tv::receivables;
using ui::Messages;

namespace {
// Plays a clerk giving a payment password to a client's charges: the number and client are
// entered, rows are ticked and the save button is pressed. Each test stores its charges first and
// then calls open(), and the list is loaded when the client field is left. What the window offers
// is read by listed(), while stamped() reads the database directly, so a message of success is
// checked against the rows themselves. save() empties the recorded messages before the click, so
// shown() speaks of that save alone.
const QString kSaved = QStringLiteral("LOS CAMBIOS FUERON GUARDADOS EXITOSAMENTE");
const QString kOrder = QStringLiteral("LA FECHA DE COBRO DEBE SER MAYOR O IGUAL A LA DE EMISION");

// The window is built by open() and not by SetUp, which leaves each test free to store its charges
// beforehand. TearDown destroys it before the base fixture ends.
class Passwords : public test::ReceivableTest {
protected:
    void SetUp() override
    {
        ReceivableTest::SetUp();
        type("ND", "NOTA DE DEBITO", "C", "M");
        type("RC", "RECIBO", "A", "M");
    }
    void TearDown() override
    {
        w.reset();
        ReceivableTest::TearDown();
    }
    frmCXC_Contra &open()
    {
        w = std::make_unique<frmCXC_Contra>();
        w->show();
        w->activateWindow();
        EXPECT_TRUE(tv::test::waitActive(w.get()));
        // Drops whatever was recorded while opening, so a test starts with no messages.
        clearShown();
        return *w;
    }
    /// A document with its balance and password.
    void stored(int numero, const char *saldo, const char *tipo = "C", const char *client = "c01",
                QVariant password = {})
    {
        db::Query q(db,
                    QStringLiteral("INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, TIPO, VALOR, "
                                   "SALDO, CONTRASENA) VALUES(:id, :t, :n, :c, :f, :tipo, 100, :s, :p)"));
        // The document type follows the kind: "C" gives an ND and anything else an RC, so
        // stored(13, "30", "A") becomes RC-13.
        const QString type = QString::fromLatin1(tipo) == u"C" ? QStringLiteral("ND") : QStringLiteral("RC");
        q.bind(QStringLiteral(":id"), type + u'-' + QString::number(numero)).bind(QStringLiteral(":t"), type);
        q.bind(QStringLiteral(":n"), numero)
            .bind(QStringLiteral(":c"), client)
            .bind(QStringLiteral(":f"), QDate(2026, 3, 2));
        q.bind(QStringLiteral(":tipo"), tipo)
            .bind(QStringLiteral(":s"), Money::fromDouble(QString::fromLatin1(saldo).toDouble()));
        // An omitted password is stored as NULL and a given 0 as 0; the listing must take both as
        // having none.
        if (password.isValid()) q.bind(QStringLiteral(":p"), password.toInt());
        else q.bindNull(QStringLiteral(":p"), QMetaType(QMetaType::Int));
        q.exec();
    }
    void chooseClient(const char *client)
    {
        typeInto(w->tCliente, QString::fromLatin1(client));
        // Moving the focus away ends the entry in the client field, and the name and charges are
        // expected to be there afterwards.
        w->tNumero->setFocus();
    }
    QStringList listed() const
    {
        QStringList out;
        for (int i = 0; i < w->lvData->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = w->lvData->topLevelItem(i);
            // Takes four of the columns: the document, its type, its date and its balance.
            out << it->text(0) + u'|' + it->text(1) + u'|' + it->text(3) + u'|' + it->text(5);
        }
        return out;
    }
    void tick(int row, bool on = true)
    {
        // Changes the check state directly, as a click on the box would, and the total is expected
        // to follow at once.
        w->lvData->topLevelItem(row)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    /// "MOV_ID|CONTRASENA|FECHA_CONTRASENA|FECHA_PAGO" of the stamped documents.
    QStringList stamped()
    {
        db::Query q(db, QStringLiteral("SELECT MOV_ID, CONTRASENA, FECHA_CONTRASENA, FECHA_PAGO FROM CXC_ENC "
                                       "WHERE CONTRASENA > 0 ORDER BY NUMERO"));
        q.exec();
        QStringList out;
        // A date that is NULL prints as empty text, so a charge with a password but no dates reads
        // "ND-12|77||".
        while (q.next())
            out << q.text(QStringLiteral("MOV_ID")) + u'|' + q.text(QStringLiteral("CONTRASENA")) + u'|'
                       + q.date(QStringLiteral("FECHA_CONTRASENA")).toString(Qt::ISODate) + u'|'
                       + q.date(QStringLiteral("FECHA_PAGO")).toString(Qt::ISODate);
        return out;
    }
    void save()
    {
        clearShown();
        w->btActualizar->click();
    }
    std::unique_ptr<frmCXC_Contra> w;
};
}  // namespace

TEST_F(Passwords, TheClientsOpenChargesWithoutPasswordAreListedAndStamped)
{
    // Six documents of which two qualify: ND-9 and ND-10. Each of the others fails one condition
    // alone.
    stored(9, "40");
    stored(10, "60.5", "C", "c01", 0);  // password 0: none
    stored(11, "0");                    // nothing owed
    stored(12, "30", "C", "c01", 77);   // has one
    stored(13, "30", "A");              // a payment
    stored(14, "30", "C", "c02");       // another client's
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ingreso de Contraseñas de Pago"));
    EXPECT_EQ(w->tFecha->date(), QDate(2026, 3, 16));
    EXPECT_EQ(w->tCobro->date(), QDate(2026, 3, 16));
    EXPECT_EQ(w->tTotal->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(search::MissingTargets(w.get()).isEmpty());

    typeInto(w->tNumero, QStringLiteral("501"));
    chooseClient("c01");
    EXPECT_EQ(w->tNomclie->text(), QStringLiteral("ACME"));
    // MOV_ID as text: number 10 before 9.
    EXPECT_EQ(listed(),
              (QStringList{"ND-10|NOTA DE DEBITO|02-Mar-2026|60.50", "ND-9|NOTA DE DEBITO|02-Mar-2026|40.00"}));

    tick(0);
    tick(1);
    // 60.50 and 40.00 make 100.50; taking the second tick away must subtract its 40.00 again.
    EXPECT_EQ(w->tTotal->text(), QStringLiteral("100.50"));
    tick(1, false);
    EXPECT_EQ(w->tTotal->text(), QStringLiteral("60.50"));
    tick(1);
    w->tCobro->setDate(QDate(2026, 4, 30));
    save();
    EXPECT_EQ(shown(), QStringList{kSaved});
    EXPECT_EQ(Messages::shown()[0].title, QStringLiteral("CONTRASEÑAS"));
    // Ordered by the numeric NUMERO, so 9 comes before 10 here, unlike in the window's list. ND-12
    // keeps its earlier password 77.
    EXPECT_EQ(stamped(),
              (QStringList{"ND-9|501|2026-03-16|2026-04-30", "ND-10|501|2026-03-16|2026-04-30", "ND-12|77||"}));
    // Cleared for another password.
    EXPECT_TRUE(w->tNumero->text().isEmpty());
    EXPECT_TRUE(w->tCliente->text().isEmpty());
    EXPECT_EQ(w->lvData->topLevelItemCount(), 0);
    EXPECT_EQ(w->focusWidget(), w->tNumero);

    // The same number again, for another client's charge; the collection on the emission day.
    typeInto(w->tNumero, QStringLiteral("501"));
    chooseClient("c02");
    // ND-14 is the one charge stored for c02.
    EXPECT_EQ(listed().size(), 1);
    tick(0);
    save();
    EXPECT_EQ(shown(), QStringList{kSaved});
    // Four by now: ND-9, ND-10 and ND-14 with 501, and ND-12 with its own 77.
    EXPECT_EQ(stamped().size(), 4);

    // Nothing ticked (or no charges at all): cleared without a message.
    typeInto(w->tNumero, QStringLiteral("502"));
    // The client's single charge was stamped just above, so the list comes up empty.
    chooseClient("c02");
    EXPECT_EQ(listed(), QStringList{});
    save();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(w->tNumero->text().isEmpty());
}

TEST_F(Passwords, ChecksStopTheSaveAndADateOrderFailureLosesTheTicks)
{
    stored(1, "25");
    open();
    // Nothing has been entered, and one save reports both faults instead of stopping at the first.
    save();
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("INGRESE UN NUMERO CORRECTO"),
                                    QStringLiteral("CODIGO DE CLIENTE INVALIDO")}));

    typeInto(w->tNumero, QStringLiteral("7"));
    chooseClient("c01");
    tick(0);
    // One day before the emission date of 16 March, the nearest date that must be refused.
    w->tCobro->setDate(QDate(2026, 3, 15));
    save();
    EXPECT_EQ(shown(), QStringList{kOrder});
    EXPECT_EQ(w->lvData->topLevelItem(0)->checkState(0), Qt::Unchecked);  // listed afresh
    EXPECT_EQ(w->tTotal->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(stamped().isEmpty());

    w->tCobro->setDate(QDate(2026, 3, 16));
    // The refused save unticked the row, so it has to be ticked again before the second try.
    tick(0);
    save();
    EXPECT_EQ(shown(), QStringList{kSaved});
    EXPECT_EQ(stamped(), QStringList{"ND-1|7|2026-03-16|2026-03-16"});
}

TEST_F(Passwords, ChargesStampedMeanwhileStopTheWholeStamp)
{
    stored(1, "25");
    stored(2, "35");
    open();
    typeInto(w->tNumero, QStringLiteral("8"));
    chooseClient("c01");
    tick(0);
    tick(1);
    // Done after the list was loaded: the window still shows ND-2 as open and ticked, and only the
    // save can find out.
    exec("UPDATE CXC_ENC SET CONTRASENA = 99 WHERE MOV_ID = 'ND-2'");  // another clerk's
    save();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith(QStringLiteral("ALGUNOS DOCUMENTOS")));
    // ND-1 was still free but is not stamped either: one charge lost stops both.
    EXPECT_EQ(stamped(), QStringList{"ND-2|99||"});
    EXPECT_EQ(listed(), QStringList{"ND-1|NOTA DE DEBITO|02-Mar-2026|25.00"});
    EXPECT_EQ(w->tNumero->text(), QStringLiteral("8"));  // kept for a second try

    // The fresh list holds ND-1 alone, and the number 8 is still in its field, so a tick is enough
    // to finish.
    tick(0);
    save();
    EXPECT_EQ(shown(), QStringList{kSaved});
    EXPECT_EQ(stamped(), (QStringList{"ND-1|8|2026-03-16|2026-03-16", "ND-2|99||"}));
}
