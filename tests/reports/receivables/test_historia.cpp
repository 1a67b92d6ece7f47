// The client credit history window: the documents a search lists, F8 and F9,
// and what "ACTUALIZAR" writes back.
#include "platform/ui/datepicker.h"
#include "reports/receivables/historia_window.h"
#include "search/frmconsultas.h"
#include "tests/reports/receivables/historia_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace tv;
using namespace Qt::StringLiterals;
using core::ctx;
using receivables_reports::frmHistoria;

namespace {

// Seeds documents that fall just inside and just outside one search, then drives the window as a
// user would: searched() fills in C1 and 1 to 10 March, key() marks a row, and the tests click
// bActua. balance() reads MOV01A directly, so what was really stored is checked apart from what
// the grid shows.
class Historia : public test::HistoryTest {
protected:
    void SetUp() override
    {
        HistoryTest::SetUp();
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE) VALUES('C1', 'BETA')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE) VALUES('C2', 'ALFA')");
        // Midnight of the first day here and 23:30 of the last day below must both be found, so
        // the search has to cover whole days. document() derives the saldo as valor less abono,
        // here 100 - 40 = 60.
        document("C1", "002", 1, 2, QDateTime(QDate(2026, 3, 1), QTime(0, 0)), 100, 40);
        document("C1", "003", 1, 2, QDateTime(QDate(2026, 3, 5), QTime(9, 0)), 70, 0);      // same number, other type
        document("C1", "002", 2, 2, QDateTime(QDate(2026, 3, 10), QTime(23, 30)), 50, 50);  // settled
        document("C1", "002", 3, 2, QDateTime(QDate(2026, 2, 28), QTime(23, 59)), 20, 0);   // the day before
        document("C1", "002", 4, 1, QDateTime(QDate(2026, 3, 5), QTime(0, 0)), 30, 30);     // cash
        document("C1", "002", 5, 2, QDateTime(QDate(2026, 3, 11), QTime(0, 0)), 20, 0);     // the day after
        document("C2", "002", 6, 2, QDateTime(QDate(2026, 3, 5), QTime(0, 0)), 20, 0);      // another client
    }
    void document(const char *client, const char *tran, int numero, int contcred, const QDateTime &fecha, int valor,
                  int abono)
    {
        movement({client, tran, numero, contcred, fecha, double(valor), double(abono), double(valor - abono)});
    }
    // Type and number are enough to find a document because the fixture never repeats that pair,
    // not even for C2; a new row reusing one would make the result ambiguous. EXPECT is used since
    // ASSERT cannot stand in a function that returns a value.
    std::pair<Money, Money> balance(const char *tran, int numero)
    {
        db::Query q = db.prepare(u"SELECT ABONO, SALDO FROM MOV01A WHERE TRANSACCION = ? AND NUMERO = ?"_s);
        q.add(QString::fromLatin1(tran)).add(numero).exec();
        EXPECT_TRUE(q.next());
        return {q.money(u"ABONO"_s), q.money(u"SALDO"_s)};
    }
    static std::pair<Money, Money> m(int abono, int saldo) { return {Money(abono), Money(saldo)}; }
    // Each cell of the row must already hold an item, because item() returns null for an empty
    // one; check rowCount() before asking for a row.
    static QStringList gridRow(const frmHistoria &w, int row)
    {
        QStringList out;
        for (int c = 0; c < w.dgDatos->columnCount(); ++c) out << w.dgDatos->item(row, c)->text();
        return out;
    }
    frmHistoria &searched()
    {
        auto &w = test::openRegistered<frmHistoria>("frmHistoria");
        w.mCliente->setText(u"C1"_s);
        w.mDel->setDate(QDate(2026, 3, 1));
        w.mAl->setDate(QDate(2026, 3, 10));
        w.bBuscar->click();
        return w;
    }
    // The keys act on the current row, so the cell is selected before the key goes to the table.
    static void key(frmHistoria &w, int row, Qt::Key k)
    {
        w.dgDatos->setCurrentCell(row, 0);
        QTest::keyClick(w.dgDatos, k);
    }
};

TEST_F(Historia, ListsTheClientsCreditDocumentsOfBothEndDaysByNumber)
{
    auto &w = searched();
    EXPECT_EQ(w.windowTitle(), u"Chequeo de Datos"_s);
    EXPECT_EQ(w.Label4->text(), u"(F8) Cancela Factura"_s);
    EXPECT_EQ(w.Label5->text(), u"(F9) Anula Abono"_s);
    QStringList headings;
    for (int c = 0; c < w.dgDatos->columnCount(); ++c) headings << w.dgDatos->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headings, (QStringList{u"Numero"_s, u"Fecha"_s, u"Valor"_s, u"Abono"_s, u"Saldo"_s}));
    // Of the seven documents, 3 and 5 miss the days, 4 is cash and 6 belongs to C2, which leaves
    // three. ASSERT stops here because gridRow() would dereference null items on a shorter grid.
    ASSERT_EQ(w.dgDatos->rowCount(), 3);
    EXPECT_EQ(gridRow(w, 0), (QStringList{u"1"_s, u"01-Mar-2026"_s, u"100.00"_s, u"40.00"_s, u"60.00"_s}));
    EXPECT_EQ(gridRow(w, 1), (QStringList{u"1"_s, u"05-Mar-2026"_s, u"70.00"_s, u"0.00"_s, u"70.00"_s}));
    EXPECT_EQ(gridRow(w, 2), (QStringList{u"2"_s, u"10-Mar-2026"_s, u"50.00"_s, u"50.00"_s, u"0.00"_s}));
    EXPECT_TRUE(w.dgDatos->item(0, 2)->textAlignment() & Qt::AlignRight);
}

TEST_F(Historia, OnlyTheLastMarkOfEachRowIsWrittenKeyedByTypeAndNumber)
{
    auto &w = searched();
    key(w, 0, Qt::Key_F8);
    EXPECT_EQ(gridRow(w, 0).mid(2), (QStringList{u"100.00"_s, u"100.00"_s, u"0.00"_s}));
    key(w, 0, Qt::Key_F9);
    // F9 clears the whole abono: the row goes to 0 and 100, not back to the 40 and 60 that were
    // read.
    EXPECT_EQ(gridRow(w, 0).mid(2), (QStringList{u"100.00"_s, u"0.00"_s, u"100.00"_s}));
    key(w, 1, Qt::Key_F8);
    key(w, 2, Qt::Key_F8);  // already settled: the same values again
    EXPECT_EQ(balance("002", 1), m(40, 60)) << "nothing written before ACTUALIZAR";

    w.bActua->click();
    EXPECT_TRUE(ui::Messages::shown().isEmpty());
    EXPECT_EQ(balance("002", 1), m(0, 100));
    // Number 1 exists under both types with different marks, F9 on 002 and F8 on 003, so an update
    // keyed by number alone would give both rows the same outcome.
    EXPECT_EQ(balance("003", 1), m(70, 0));
    EXPECT_EQ(balance("002", 2), m(50, 0));
    EXPECT_EQ(balance("002", 3), m(0, 20));
    EXPECT_EQ(w.dgDatos->rowCount(), 0);
    EXPECT_TRUE(w.documents().isEmpty());
    EXPECT_EQ(w.focusWidget(), w.mCliente);

    // With the row set closed, ACTUALIZAR and the keys do nothing.
    w.bActua->click();
    QTest::keyClick(w.dgDatos, Qt::Key_F8);
    EXPECT_TRUE(ui::Messages::shown().isEmpty());
}

TEST_F(Historia, ANewSearchDropsTheMarks)
{
    auto &w = searched();
    key(w, 0, Qt::Key_F8);
    key(w, 1, Qt::Key_F8);
    w.bBuscar->click();
    EXPECT_EQ(gridRow(w, 0).mid(2), (QStringList{u"100.00"_s, u"40.00"_s, u"60.00"_s}));
    w.bActua->click();
    // The second search read 40 and 60 again and forgot both F8 marks, so updating now leaves the
    // table as it was seeded.
    EXPECT_EQ(balance("002", 1), m(40, 60));
    EXPECT_EQ(balance("003", 1), m(0, 70));
}

TEST_F(Historia, ADocumentChangedSinceTheSearchIsSkippedWithAMessage)
{
    auto &w = searched();
    key(w, 0, Qt::Key_F8);
    key(w, 1, Qt::Key_F8);
    // Another workstation applies a payment to the first meanwhile.
    exec("UPDATE MOV01A SET ABONO = 55, SALDO = 45 WHERE TRANSACCION = '002' AND NUMERO = 1");
    w.bActua->click();
    // The first row was read as 40 and 60 but the table now holds 55 and 45, so its mark is
    // refused. The conflict does not stop the rest: 003 number 1 is still settled at 70 and 0.
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown().first().text, u"EL DOCUMENTO 1 FUE MODIFICADO POR OTRO USUARIO"_s);
    EXPECT_EQ(balance("002", 1), m(55, 45));
    EXPECT_EQ(balance("003", 1), m(70, 0));
}

TEST_F(Historia, F1OffersTheClientsInTheOlderPickList)
{
    auto &w = test::openRegistered<frmHistoria>("frmHistoria");
    w.mCliente->setFocus();
    QTest::keyClick(w.mCliente, Qt::Key_F1);
    search::frmConsultas *list = search::frmConsultas::instance();
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(list->mTitulo->text(), u"Consulta de Clientes"_s);
    ASSERT_EQ(ctx().PickSourceRows.size(), 2);
    // C1 comes first although its name, BETA, sorts after ALFA, so the list does not follow the
    // names.
    EXPECT_EQ(ctx().PickSourceRows.first().Codigo, u"C1"_s);
    EXPECT_EQ(ctx().PickTargetTextBox, w.mCliente);
    list->close();
    EXPECT_TRUE(w.isEnabled());
}

}  // namespace
