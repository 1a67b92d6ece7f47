// The transaction-type window: the type's row, the agency's counter row and
// the workstation's printers per type.
#include "catalogs/partners/transacciones.h"
#include "platform/settings/inifile.h"
#include "tests/catalogs/partners/masterfixture.h"

#include <QComboBox>
#include <QFrame>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace tv;
using namespace tv::partners;
using tv::core::ctx;

namespace {
// A type is spread over three places: its row in TRANSACCIONES, a counter row in the table of the
// current agency, and a section of the printer ini file. The helpers read the last two separately,
// so a test can show which places a save or delete touched. Unless a test changes
// AgencyCorrelativeTable, the current table is CORRE01.
class TransTypes : public test::PartnerTest {
protected:
    QVariantMap counterRow(const char *table, const char *code) const
    {
        return row(QString::fromLatin1(table), QString::fromLatin1(code));
    }
    // The fallback text tells a missing key from one stored empty: a type saved without a printer
    // gives an empty text, a type whose save failed gives the fallback.
    static QString printer(const char *code, const char *key)
    {
        return ReadIni(PrinterIniPath(), QString::fromLatin1(code), QString::fromLatin1(key), QStringLiteral("<none>"));
    }
    // Rounds to four decimals, the scale of Money::fromRaw in these tests: 1.55 is fromRaw(15500).
    static Money money(const QVariant &v) { return Money::fromVariant(v).rounded(4); }
    /// Types the invoice type FAC as a clerk does, with slips of the keyboard
    /// the boxes clean up (not saved yet).
    void typeFac(frmTransacciones &w)
    {
        // The look-up comes first: for a stored code it fills the boxes and would overwrite what
        // was typed.
        lookUp(w, QStringLiteral("FAC"));
        retype(w.mNombre, QStringLiteral("Factura O'Hara"));
        retype(w.mIniciales, QStringLiteral("FC"));
        // 12.7 ends up as 13, rounded and not cut off; 1a5.0 loses its letter and becomes 15.
        retype(w.mLineas, QStringLiteral("12.7"));
        retype(w.mCorrelativo, QStringLiteral("1a5.0"));
        // Moves the focus out of the counter box, so that its clean-up on leaving has run before
        // anything is read or saved.
        w.mNombre->setFocus();
        // The C buttons are stored as 0; the A and V buttons, used in the update test, are stored
        // as 1.
        w.mTipoC->setChecked(true);
        w.mPrecioC->setChecked(true);
        // Here the point is dropped along with the letter, so 2.5x becomes 25 and not 2.5 or 3. tX
        // keeps its first point: 1.5.5 becomes 1.55.
        retype(w.cPedido, QStringLiteral("2.5x"));
        retype(w.tX, QStringLiteral("1.5.5"));
        retype(w.tY, QStringLiteral("2.25"));
        w.prnFacturas->setEditText(QStringLiteral("Epson LX-300"));
        w.prnPedidos->setEditText(QStringLiteral("No instalada"));
    }
};
}  // namespace

TEST_F(TransTypes, NewTypeWithNothingChosenStoresCreditAtSalePriceAndZeroCounters)
{
    auto &w = open<frmTransacciones>();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ABC de Transacciones"));
    EXPECT_EQ(w.SSTab1->tabText(0), QStringLiteral("Generales"));
    EXPECT_EQ(w.SSTab1->tabText(1), QStringLiteral("Avanzado"));
    QStringList listed;
    for (int i = 0; i < w.prnFacturas->count(); ++i) listed << w.prnFacturas->itemText(i);
    EXPECT_EQ(listed, QPrinterInfo::availablePrinterNames());
    // Both boxes are filled from the same list of installed printers; on a machine without one,
    // both are empty and the test still holds.
    EXPECT_EQ(w.prnPedidos->count(), listed.size());

    lookUp(w, QStringLiteral("T1"));
    test::click(&w, QStringLiteral("btActualizar"));

    const QVariantMap t = row(QStringLiteral("TRANSACCIONES"), QStringLiteral("T1"));
    ASSERT_FALSE(t.isEmpty());
    EXPECT_EQ(t.value("NOMBRE").toString(), QString());  // an empty description is saved
    // No button was checked, yet 1 and 1 are stored, the same values that the A and V buttons
    // give.
    EXPECT_EQ(t.value("TIPO").toInt(), 1);
    EXPECT_EQ(t.value("PRECIO").toInt(), 1);
    EXPECT_EQ(t.value("PEDIDO").toInt(), 0);
    const QVariantMap c = counterRow("CORRE01", "T1");
    EXPECT_EQ(c.value("CORRELATIVO").toInt(), 0);
    EXPECT_EQ(c.value("LINEAS").toInt(), 0);
    EXPECT_EQ(money(c.value("XINICIAL")), Money(0));
    EXPECT_EQ(money(c.value("YINICIAL")), Money(0));
    EXPECT_TRUE(counterRow("CORRE02", "T1").isEmpty());
    // Empty and not the fallback text: the save writes both keys even when no printer was chosen.
    EXPECT_EQ(printer("T1", "FACTURAS"), QString());
    EXPECT_EQ(printer("T1", "PEDIDOS"), QString());
    EXPECT_TRUE(ui::Messages::texts().isEmpty());
}

TEST_F(TransTypes, NumberBoxesAreCleanedAsTheyAreTypedAndLeft)
{
    auto &w = open<frmTransacciones>();
    lookUp(w, QStringLiteral("FAC"));
    // An emptied counter box does not stay empty: leaving it puts a 0 there.
    retype(w.mCorrelativo, QString());
    w.mNombre->setFocus();
    EXPECT_EQ(w.mCorrelativo->text(), QStringLiteral("0"));
    typeFac(w);
    EXPECT_EQ(w.mLineas->text(), QStringLiteral("13"));
    EXPECT_EQ(w.mCorrelativo->text(), QStringLiteral("15"));
    EXPECT_EQ(w.cPedido->text(), QStringLiteral("25"));  // digits only
    EXPECT_EQ(w.tX->text(), QStringLiteral("1.55"));     // one point
}

TEST_F(TransTypes, NewTypeStoresItsRowItsCounterAndItsPrinters)
{
    auto &w = open<frmTransacciones>();
    typeFac(w);
    test::click(&w, QStringLiteral("btActualizar"));

    const QVariantMap t = row(QStringLiteral("TRANSACCIONES"), QStringLiteral("FAC"));
    // The apostrophe has to arrive as typed; pasted into a quoted SQL text it would end the text
    // early.
    EXPECT_EQ(t.value("NOMBRE").toString(), QStringLiteral("Factura O'Hara"));
    EXPECT_EQ(t.value("INICIALES").toString(), QStringLiteral("FC"));
    EXPECT_EQ(t.value("TIPO").toInt(), 0);
    EXPECT_EQ(t.value("PRECIO").toInt(), 0);
    EXPECT_EQ(t.value("PEDIDO").toInt(), 25);
    const QVariantMap c = counterRow("CORRE01", "FAC");
    EXPECT_EQ(c.value("CORRELATIVO").toInt(), 15);
    EXPECT_EQ(c.value("LINEAS").toInt(), 13);
    EXPECT_EQ(money(c.value("XINICIAL")), Money::fromRaw(15500));
    EXPECT_EQ(money(c.value("YINICIAL")), Money::fromRaw(22500));
    EXPECT_EQ(printer("FAC", "FACTURAS"), QStringLiteral("Epson LX-300"));
    EXPECT_EQ(printer("FAC", "PEDIDOS"), QStringLiteral("No instalada"));
    // The reset after the save empties the general fields and the printers.
    EXPECT_TRUE(w.mNombre->text().isEmpty());
    // Qt keeps one button of an exclusive group checked once it was chosen, so the reset needs
    // extra steps to leave both off.
    EXPECT_FALSE(w.mTipoC->isChecked() || w.mTipoA->isChecked());
    EXPECT_TRUE(w.prnFacturas->currentText().isEmpty());
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
}

TEST_F(TransTypes, AStoredTypeIsShownAsItWasSaved)
{
    auto &w = open<frmTransacciones>();
    typeFac(w);
    test::click(&w, QStringLiteral("btActualizar"));
    // The reset after a save leaves the advanced boxes alone. They are emptied here so that the 25
    // and 1.55 below can come only from the stored rows.
    w.cPedido->clear();
    w.tX->clear();
    lookUp(w, QStringLiteral("FAC"));
    EXPECT_FALSE(ctx().NewRecordFlag);
    EXPECT_TRUE(w.btEliminar->isEnabled());
    EXPECT_EQ(w.mNombre->text(), QStringLiteral("Factura O'Hara"));
    EXPECT_EQ(w.mIniciales->text(), QStringLiteral("FC"));
    EXPECT_EQ(w.mLineas->text(), QStringLiteral("13"));
    EXPECT_EQ(w.mCorrelativo->text(), QStringLiteral("15"));
    EXPECT_TRUE(w.mTipoC->isChecked());
    EXPECT_TRUE(w.mPrecioC->isChecked());
    EXPECT_EQ(w.cPedido->text(), QStringLiteral("25"));
    EXPECT_EQ(w.tX->text(), QStringLiteral("1.55"));
    EXPECT_EQ(w.tY->text(), QStringLiteral("2.25"));
    EXPECT_EQ(w.prnFacturas->currentText(), QStringLiteral("Epson LX-300"));
    EXPECT_EQ(w.prnPedidos->currentText(), QStringLiteral("No instalada"));
    EXPECT_EQ(ctx().InvoicePrinterName, QStringLiteral("Epson LX-300"));
    EXPECT_EQ(ctx().OrderPrinterName, QStringLiteral("No instalada"));
}

TEST_F(TransTypes, UpdatingATypeChangesTheSameRowsAndAddsNone)
{
    auto &w = open<frmTransacciones>();
    typeFac(w);
    test::click(&w, QStringLiteral("btActualizar"));
    lookUp(w, QStringLiteral("FAC"));
    retype(w.mCorrelativo, QStringLiteral("100"));
    w.mTipoA->setChecked(true);
    w.mPrecioV->setChecked(true);
    w.prnFacturas->setEditText(QString());
    test::click(&w, QStringLiteral("btActualizar"));
    // One row in each table shows that the second save updated; an insert would have given two or
    // been refused.
    EXPECT_EQ(count(QStringLiteral("TRANSACCIONES")), 1);
    EXPECT_EQ(count(QStringLiteral("CORRE01")), 1);
    const QVariantMap t2 = row(QStringLiteral("TRANSACCIONES"), QStringLiteral("FAC"));
    EXPECT_EQ(t2.value("TIPO").toInt(), 1);
    EXPECT_EQ(t2.value("PRECIO").toInt(), 1);
    EXPECT_EQ(counterRow("CORRE01", "FAC").value("CORRELATIVO").toInt(), 100);
    EXPECT_EQ(printer("FAC", "FACTURAS"), QString());
}

TEST_F(TransTypes, LookingUpATypeGivesThisAgencyItsCounterRow)
{
    db.exec(QStringLiteral("INSERT INTO TRANSACCIONES (CODIGO, NOMBRE, TIPO, PRECIO, PEDIDO) "
                           "VALUES ('002', 'Salida', 1, 0, NULL)"));
    // Agency 02 already counts to 77 for this type while agency 01 has no row, so the look-up has
    // a row to create and one to leave alone.
    db.exec(QStringLiteral("INSERT INTO CORRE02 (CODIGO, CORRELATIVO, LINEAS) VALUES ('002', 77, 9)"));
    auto &w = open<frmTransacciones>();
    lookUp(w, QStringLiteral("002"));
    EXPECT_EQ(w.mNombre->text(), QStringLiteral("Salida"));
    EXPECT_TRUE(w.mTipoA->isChecked());
    EXPECT_TRUE(w.mPrecioC->isChecked());
    EXPECT_EQ(w.cPedido->text(), QStringLiteral("0"));
    for (QLineEdit *box : {w.mCorrelativo, w.mLineas, w.tX, w.tY}) EXPECT_EQ(box->text(), QStringLiteral("0"));
    // Without any save the row is there, and the other agency's is untouched.
    const QVariantMap c = counterRow("CORRE01", "002");
    ASSERT_FALSE(c.isEmpty());
    EXPECT_EQ(c.value("CORRELATIVO").toInt(), 0);
    EXPECT_EQ(c.value("LINEAS").toInt(), 0);
    EXPECT_EQ(counterRow("CORRE02", "002").value("CORRELATIVO").toInt(), 77);
    // A type without a printer section shows empty printer boxes.
    EXPECT_TRUE(w.prnFacturas->currentText().isEmpty());
    EXPECT_TRUE(w.prnPedidos->currentText().isEmpty());
}

TEST_F(TransTypes, AdvancedValuesOutliveTheResetAndGoWithTheNextSave)
{
    auto &w = open<frmTransacciones>();
    lookUp(w, QStringLiteral("A1"));
    // These three boxes sit outside the reset: they keep 40, 3 and 4 after the save, after
    // Continuar and after the look-up of an unknown code, and the next new type is saved with
    // them.
    retype(w.cPedido, QStringLiteral("40"));
    retype(w.tX, QStringLiteral("3"));
    retype(w.tY, QStringLiteral("4"));
    test::click(&w, QStringLiteral("btActualizar"));
    test::click(&w, QStringLiteral("btContinuar"));
    lookUp(w, QStringLiteral("nada"));
    EXPECT_EQ(w.cPedido->text(), QStringLiteral("40"));
    EXPECT_EQ(w.tX->text(), QStringLiteral("3"));
    EXPECT_EQ(w.tY->text(), QStringLiteral("4"));

    lookUp(w, QStringLiteral("A2"));
    test::click(&w, QStringLiteral("btActualizar"));
    EXPECT_EQ(row(QStringLiteral("TRANSACCIONES"), QStringLiteral("A2")).value("PEDIDO").toInt(), 40);
    EXPECT_EQ(money(counterRow("CORRE01", "A2").value("XINICIAL")), Money(3));
    EXPECT_EQ(money(counterRow("CORRE01", "A2").value("YINICIAL")), Money(4));

    // Numbers that reach the boxes with thousands separators are parsed.
    lookUp(w, QStringLiteral("A3"));
    // setText goes past the filtering of typed keys, so the commas reach the save, which has to
    // read 1,200 as 1200 and 1,234.5 as 1234.5 instead of stopping at the comma.
    w.cPedido->setText(QStringLiteral("1,200"));
    w.tX->setText(QStringLiteral("1,234.5"));
    w.tY->clear();
    test::click(&w, QStringLiteral("btActualizar"));
    EXPECT_EQ(row(QStringLiteral("TRANSACCIONES"), QStringLiteral("A3")).value("PEDIDO").toInt(), 1200);
    EXPECT_EQ(money(counterRow("CORRE01", "A3").value("XINICIAL")), Money::fromRaw(12345000));
    EXPECT_EQ(money(counterRow("CORRE01", "A3").value("YINICIAL")), Money(0));
}

TEST_F(TransTypes, OnlyTheMakerLoginDeletesAndOnlyThisAgencysCounter)
{
    db.exec(QStringLiteral("INSERT INTO TRANSACCIONES (CODIGO, NOMBRE) VALUES ('D1', 'Devolucion')"));
    db.exec(QStringLiteral("INSERT INTO CORRE01 (CODIGO, CORRELATIVO) VALUES ('D1', 5)"));
    db.exec(QStringLiteral("INSERT INTO CORRE02 (CODIGO, CORRELATIVO) VALUES ('D1', 8)"));
    WriteIniValue(PrinterIniPath(), QStringLiteral("D1"), QStringLiteral("FACTURAS"), QStringLiteral("Epson"));
    auto &w = open<frmTransacciones>();

    lookUp(w, QStringLiteral("D1"));
    test::click(&w, QStringLiteral("btEliminar"));
    test::click(&w, QStringLiteral("SiSeguro"));
    // An ordinary login gets no message: the question closes, the rows stay and the name box is
    // emptied, but the code and the delete button remain.
    EXPECT_FALSE(w.ShapeSeguro->isVisible());
    EXPECT_EQ(count(QStringLiteral("TRANSACCIONES")), 1);
    EXPECT_EQ(counterRow("CORRE01", "D1").value("CORRELATIVO").toInt(), 5);
    EXPECT_TRUE(ui::Messages::texts().isEmpty());
    EXPECT_EQ(w.mCodigo->text(), QStringLiteral("D1"));
    EXPECT_TRUE(w.btEliminar->isEnabled());
    EXPECT_TRUE(w.mNombre->text().isEmpty());

    // This login is the one allowed to delete. The window is already open, so the right is not
    // fixed when it opens.
    ctx().SessionUserCode = QStringLiteral("zumbek");
    lookUp(w, QStringLiteral("D1"));
    test::click(&w, QStringLiteral("btEliminar"));
    test::click(&w, QStringLiteral("SiSeguro"));
    EXPECT_EQ(count(QStringLiteral("TRANSACCIONES")), 0);
    EXPECT_TRUE(counterRow("CORRE01", "D1").isEmpty());
    EXPECT_EQ(counterRow("CORRE02", "D1").value("CORRELATIVO").toInt(), 8);
    // The printer section is kept; only the database rows go.
    EXPECT_EQ(printer("D1", "FACTURAS"), QStringLiteral("Epson"));
    EXPECT_EQ(w.mCodigo->text(), QStringLiteral("D1"));
    // The flag still says existing record although the row is gone, so the save below cannot go by
    // the flag alone: a plain update would match no row.
    EXPECT_FALSE(ctx().NewRecordFlag);

    // Saving the code that is still on screen stores the type again with what
    // the window shows, instead of a counter row for a type that is gone.
    retype(w.mNombre, QStringLiteral("Devolucion nueva"));
    test::click(&w, QStringLiteral("btActualizar"));
    EXPECT_EQ(row(QStringLiteral("TRANSACCIONES"), QStringLiteral("D1")).value("NOMBRE").toString(),
              QStringLiteral("Devolucion nueva"));
    EXPECT_EQ(count(QStringLiteral("CORRE01")), 1);
}

TEST_F(TransTypes, ALeftOverCounterRowIsRewrittenForANewType)
{
    // Agency 02 still holds the counter row of a type deleted from agency 01.
    db.exec(QStringLiteral("INSERT INTO CORRE02 (CODIGO, CORRELATIVO, LINEAS) VALUES ('R1', 900, 4)"));
    // The counter table comes from the shared context, so changing it moves the window to agency
    // 02.
    ctx().AgencyCorrelativeTable = QStringLiteral("CORRE02");
    auto &w = open<frmTransacciones>();
    lookUp(w, QStringLiteral("R1"));
    // The type is new but its counter row is not: the save has to turn 900 into 1 in the existing
    // row, since an insert would fail or leave two rows for R1.
    retype(w.mCorrelativo, QStringLiteral("1"));
    test::click(&w, QStringLiteral("btActualizar"));
    EXPECT_TRUE(ui::Messages::texts().isEmpty());
    EXPECT_EQ(count(QStringLiteral("TRANSACCIONES")), 1);
    EXPECT_EQ(count(QStringLiteral("CORRE02")), 1);
    EXPECT_EQ(counterRow("CORRE02", "R1").value("CORRELATIVO").toInt(), 1);
}

TEST_F(TransTypes, BlankCodeOrAFailedSaveWritesNothing)
{
    auto &w = open<frmTransacciones>();
    lookUp(w, QStringLiteral("  "));
    retype(w.mNombre, QStringLiteral("Sin codigo"));
    test::click(&w, QStringLiteral("btActualizar"));
    EXPECT_TRUE(w.mCodigo->hasFocus());
    EXPECT_EQ(count(QStringLiteral("TRANSACCIONES")), 0);

    // An agency whose counter table is missing: the type is not half saved.
    ctx().AgencyCorrelativeTable = QStringLiteral("CORRE99");
    lookUp(w, QStringLiteral("X1"));
    retype(w.mNombre, QStringLiteral("Tipo"));
    w.prnFacturas->setEditText(QStringLiteral("Epson"));
    test::click(&w, QStringLiteral("btActualizar"));
    EXPECT_EQ(ui::Messages::texts().size(), 1);
    EXPECT_EQ(count(QStringLiteral("TRANSACCIONES")), 0);
    // The fallback text shows that not even an empty key was written, so the printers are stored
    // only once the database part has worked.
    EXPECT_EQ(printer("X1", "FACTURAS"), QStringLiteral("<none>"));
    // No reset after a failure: what was typed stays, so the save can be tried again.
    EXPECT_EQ(w.mNombre->text(), QStringLiteral("Tipo"));
}
