// A stored goods document that a clerk has open in the goods window, and the
// windows of other workstations that write to it from outside: the void and
// the change of number wait for her (they are refused while she holds it),
// and when her workstation was seen gone and another one voided or
// renumbered her document meanwhile, her window writes nothing more under it.
#include "receivables/documents/alteraciones.h"
#include "sales/orders/voiding.h"
#include "tests/inventory/entry/fixture.h"

#include <QTest>

using namespace tv;
using namespace tv::test;
using namespace Qt::StringLiterals;

namespace {

const QString kVoidHeld = QString::fromLatin1(orders::kVoidHeldMessage);
const QString kOldHeld = u"EL DOCUMENTO ESTA ABIERTO EN OTRA ESTACION, NO PUEDE SER MODIFICADO"_s;
const QString kNewHeld = u"EL NUEVO NUMERO ESTA EN USO EN OTRA ESTACION, NO PUEDE SER UTILIZADO"_s;
const QString kOldHeldHere = u"EL DOCUMENTO ESTA ABIERTO EN ESTA ESTACION, CIERRELO PARA MODIFICARLO"_s;
const QString kNewHeldHere = u"EL NUEVO NUMERO ESTA EN USO EN ESTA ESTACION, CIERRE ESE DOCUMENTO PARA UTILIZARLO"_s;
const QString kNewExists = u"EL NUEVO NUMERO YA EXISTE, NO PUEDE SER UTILIZADO"_s;
const QString kRenumbered = u"EL NUMERO DEL DOCUMENTO FUE MODIFICADO EXITOSAMENTE"_s;

class OpenElsewhere : public EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        exec("INSERT INTO CORRIGE_CORRELATIVOS(TRANSACCION, DESCRIPCION) VALUES('001', 'FACTURA')");
        // Clerk S's saved document 50: two lines worth 10 each.
        header(u"001"_s, 50, u"c1"_s, {{u"VALOR"_s, QVariant::fromValue(Money(20))}, {u"TCLIENTE"_s, u"LUNA"_s}});
        line(u"001"_s, 50, u"A2"_s, Money(10));
        line(u"001"_s, 50, u"A3"_s, Money(10));
        other = db::Database::open(tdb->settings());
    }

    // The other workstation's writes (or, `here`, her own workstation's), as
    // its windows make them.
    orders::VoidCheck voidIt(qlonglong numero, bool here = false)
    {
        return orders::VoidInvoice(here ? core::mainDb() : other, u"MOV01A"_s, u"MOV01B"_s, u"001"_s, int(numero),
                                   {u"ana"_s, u"01"_s});
    }
    QString renumber(qlonglong from, qlonglong to, bool here = false)
    {
        return receivables::kavAlteraCorrelativos(here ? core::mainDb() : other, u"T"_s, from, to, u"001"_s, u"ana"_s);
    }

    /// Clerk C opens `number` in the goods window and walks to the grid.
    inventory::frmAbo &openAsClerk(const QString &number)
    {
        inventory::frmAbo &w = window(u"001"_s);
        typeNumber(w, number);
        EXPECT_TRUE(w.documentOpen());
        walkHeader(w, u"c1"_s, false);
        return w;
    }
    /// Ins in her grid and a line of A1 at `price` typed in the dialog.
    static void addLine(inventory::frmAbo &w, const char *price)
    {
        gridKey(w, Qt::Key_Insert);
        inventory::frmAbo2 *d = w.lineDialog();
        ASSERT_TRUE(d && d->isVisible());
        typeLine(*d, u"A1"_s, u"1"_s, QString::fromLatin1(price), u"0"_s);
    }
    qlonglong count(const QString &sql) { return db.scalar(sql).toLongLong(); }
    qlonglong lines(qlonglong numero)
    {
        return count(u"SELECT COUNT(*) FROM MOV01B WHERE TRANSACCION = '001' AND NUMERO = "_s
                     + QString::number(numero));
    }
    Money column(const char *name, qlonglong numero)
    {
        return Money::fromVariant(db.scalar(u"SELECT "_s + QString::fromLatin1(name)
                                            + u" FROM MOV01A WHERE TRANSACCION = '001' AND NUMERO = "_s
                                            + QString::number(numero)));
    }
    QString client(qlonglong numero)
    {
        return db
            .scalar(u"SELECT TCLIENTE FROM MOV01A WHERE TRANSACCION = '001' AND NUMERO = "_s + QString::number(numero))
            .toString();
    }
    /// Her document `numero` is whole: live, its header's amount its lines'.
    void expectWhole(qlonglong numero, qlonglong lineCount)
    {
        EXPECT_EQ(lines(numero), lineCount);
        EXPECT_NE(client(numero), u"ANULADO"_s);
        EXPECT_EQ(column("VALOR", numero),
                  Money::fromVariant(db.scalar(u"SELECT SUM(VALOR) FROM MOV01B WHERE TRANSACCION = '001' AND "
                                               "NUMERO = "_s
                                               + QString::number(numero))));
    }

    db::Database other;
};

// Clerk C has saved document 50 open for a change. The void and the change of
// its number at another workstation, or in another window of her own, are
// refused, say where it is open, and write nothing; she then adds her line and
// saves her document whole.
TEST_F(OpenElsewhere, AVoidOrAChangeOfNumberIsRefusedWhileAClerkHasTheDocumentOpen)
{
    struct Case {
        const char *why;
        bool here;
        orders::VoidCheck check;
        QString refusal;
    };
    const Case cases[] = {
        {"at another workstation", false, orders::VoidCheck::HeldElsewhere, kOldHeld},
        {"in another window of her own workstation", true, orders::VoidCheck::HeldHere, kOldHeldHere},
    };
    inventory::frmAbo &w = openAsClerk(u"50"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(voidIt(50, c.here), c.check);
        EXPECT_EQ(renumber(50, 60, c.here), c.refusal);
        EXPECT_EQ(client(50), u"LUNA"_s);
        EXPECT_EQ(column("VALOR", 50), Money(20));
        EXPECT_EQ(lines(50), 2);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM MOV01A WHERE NUMERO = 60"_s), 0);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM REGISTROS_ANULADOS"_s), 0);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM SQL_LOGS"_s), 0);
    }

    ui::Messages::clear();
    addLine(w, "5");
    click(&w, u"btActualizar"_s);
    EXPECT_FALSE(w.documentOpen()) << texts().join(u'|').toStdString();
    expectWhole(50, 3);
    // Once she let it go, the other workstation voids it.
    EXPECT_EQ(voidIt(50), orders::VoidCheck::Voidable);
    EXPECT_EQ(lines(50), 0);
}

// The new number is refused while a clerk holds it as a new document (one
// line stored already), and while lines of a document left unsaved stand
// under it: no document ever gets another's lines.
TEST_F(OpenElsewhere, AChangeOfNumberNeverMovesADocumentOntoAnotherOnesLines)
{
    inventory::frmAbo &w = openAsClerk(u"62"_s);
    addLine(w, "7");
    ASSERT_EQ(lines(62), 1);
    EXPECT_EQ(renumber(50, 62), kNewHeld);
    EXPECT_EQ(renumber(50, 62, true), kNewHeldHere) << "her own workstation is told to close it";
    EXPECT_EQ(lines(50), 2);
    EXPECT_EQ(lines(62), 1);
    click(&w, u"btActualizar"_s);
    expectWhole(62, 1);
    expectWhole(50, 2);

    // Lines left under 64 by a clerk's Cancelar, no header and no hold.
    line(u"001"_s, 64, u"A1"_s, Money(3));
    EXPECT_EQ(renumber(50, 64), kNewExists);
    EXPECT_EQ(lines(50), 2);
    EXPECT_EQ(lines(64), 1);
    EXPECT_EQ(renumber(50, 66), kRenumbered);
    expectWhole(66, 2);
}

// Her workstation was seen gone (its hold lapsed) while she had document 50
// open, and the other workstation voided it, gave it number 60 or deleted it. Her next
// line and her save write nothing under 50; she is told, and the window goes
// back to the number.
TEST_F(OpenElsewhere, AWindowWhoseDocumentWasVoidedOrRenumberedMeanwhileWritesNothing)
{
    const QString taken = QString::fromLatin1(inventory::DocumentTakenMessage);
    enum class Path { Void, Renumber, Delete };
    struct Case {
        const char *why;
        Path path;
        bool save;
    };
    for (const Case c :
         {Case{"voided, then a line", Path::Void, false}, Case{"voided, then the save", Path::Void, true},
          Case{"renumbered, then a line", Path::Renumber, false},
          Case{"renumbered, then the save", Path::Renumber, true}, Case{"deleted, then a line", Path::Delete, false},
          Case{"deleted, then the save", Path::Delete, true}}) {
        SCOPED_TRACE(c.why);
        inventory::frmAbo &w = openAsClerk(u"50"_s);
        db.exec(u"DELETE FROM DOCUMENTOS_EN_USO"_s);
        if (c.path == Path::Void) {
            ASSERT_EQ(voidIt(50), orders::VoidCheck::Voidable);
        } else if (c.path == Path::Renumber) {
            ASSERT_EQ(renumber(50, 60), kRenumbered);
        } else {
            other.exec(u"DELETE FROM MOV01B WHERE NUMERO = 50"_s);
            other.exec(u"DELETE FROM MOV01A WHERE NUMERO = 50"_s);
        }
        ui::Messages::clear();
        if (c.save) click(&w, u"btActualizar"_s);
        else addLine(w, "5");
        EXPECT_EQ(texts().count(taken), 1) << texts().join(u'|').toStdString();
        EXPECT_FALSE(w.documentOpen()) << "back to the number";
        EXPECT_EQ(lines(50), 0);
        if (c.path == Path::Void) {
            EXPECT_EQ(client(50), u"ANULADO"_s);
            EXPECT_TRUE(column("VALOR", 50).isZero());
        } else {
            EXPECT_EQ(count(u"SELECT COUNT(*) FROM MOV01A WHERE NUMERO = 50"_s), 0);
            if (c.path == Path::Renumber) expectWhole(60, 2);
        }
        w.close();
        // The next case starts from S's document 50 again.
        db.exec(u"DELETE FROM MOV01B"_s);
        db.exec(u"DELETE FROM MOV01A"_s);
        db.exec(u"DELETE FROM REGISTROS_ANULADOS"_s);
        header(u"001"_s, 50, u"c1"_s, {{u"VALOR"_s, QVariant::fromValue(Money(20))}, {u"TCLIENTE"_s, u"LUNA"_s}});
        line(u"001"_s, 50, u"A2"_s, Money(10));
        line(u"001"_s, 50, u"A3"_s, Money(10));
    }
}

}  // namespace
