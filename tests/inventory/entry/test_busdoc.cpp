// The document picker: the request, the listed documents with the partner's
// NIT and name, the sort options, and what Aceptar and Cancelar hand back.
#include "inventory/entry/busdoc_window.h"
#include "tests/inventory/entry/fixture.h"

#include <QRadioButton>
#include <QTableView>

using namespace tv;
using namespace tv::test;
using namespace tv::inventory;
using core::ctx;

namespace {

// The request is one text: its first character marks the caller and the rest is the document type.
// 1002 thus reads as goods out and 002. The code is taken whole, whatever its length, with blanks
// removed, and it survives an unknown mark such as 9, where only the caller becomes None.
TEST(PickerRequestText, CallerMarkThenTheWholeCode)
{
    struct Case {
        const char *why;
        const char *text;
        PickerCaller caller;
        const char *code;
    };
    for (const Case c : {Case{"goods out", "1002", PickerCaller::GoodsOut, "002"},
                         Case{"goods in, five-character code", "2ABC12", PickerCaller::GoodsIn, "ABC12"},
                         Case{"code with blanks", "1014  ", PickerCaller::GoodsOut, "014"},
                         Case{"unknown caller", "9002", PickerCaller::None, "002"}}) {
        const PickerRequest r = ParsePickerRequest(QString::fromLatin1(c.text));
        EXPECT_EQ(r.caller, c.caller) << c.why;
        EXPECT_EQ(r.code, QString::fromLatin1(c.code)) << c.why;
    }
    // Building the text trims the code as well, on both sides, so mark and code stand directly
    // next to each other.
    EXPECT_EQ(PickerRequestText(PickerCaller::GoodsIn, QStringLiteral(" 010 ")), QStringLiteral("2010"));
}

// Fixture with three documents of type 001 that differ in number, client, date, NIT and seller, so
// that each sort option has a visible effect, and with rows that would show up if the picker read
// the wrong type or the wrong partner table.
class Picker : public EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        // The supplier has the same code as client c1. A picker that looked in the wrong table
        // would show ZAFIRO PROVEEDOR where FERRETERIA LUNA belongs, or the other way round.
        exec("INSERT INTO PROVEEDORES(CODIGO, NOMBRE, NIT) VALUES('c1', 'ZAFIRO PROVEEDOR', 'P-1')");
        header(QStringLiteral("001"), 10, QStringLiteral("c1"), {{QStringLiteral("VALOR"), QStringLiteral("1250")}});
        // The code ** stands for an occasional client: name and NIT come from the header itself
        // and not from the client table.
        header(QStringLiteral("001"), 9, QStringLiteral("**"),
               {{QStringLiteral("TCLIENTE"), QStringLiteral("ANA CASUAL")},
                {QStringLiteral("TNIT"), QStringLiteral("CF")},
                {QStringLiteral("VENDEDOR"), QStringLiteral("v02")}});
        header(QStringLiteral("001"), 11, QStringLiteral("c2"), {{QStringLiteral("FECHA"), QDate(2026, 3, 1)}});
        // The same number 10 under another type; it must not appear in the list for type 001.
        header(QStringLiteral("003"), 10, QStringLiteral("c1"));
    }
    /// F1 in the number box of the goods-out window: the picker it opens.
    frmBusDoc &pickFrom(frmAbo &w)
    {
        QTest::keyClick(w.mNumero, Qt::Key_F1);
        frmBusDoc *p = w.documentPicker();
        EXPECT_TRUE(p && p->isVisible());
        // The calling window stays disabled while the picker is open; each way of closing it must
        // enable the window again.
        EXPECT_FALSE(w.isEnabled());
        return *p;
    }
    // Reads the model from top to bottom as displayed text, so the result shows both the current
    // sort order and the formatting.
    static QStringList column(frmBusDoc &p, int c)
    {
        QStringList out;
        for (int r = 0; r < p.dgDatos->model()->rowCount(); ++r)
            out << p.dgDatos->model()->index(r, c).data().toString();
        return out;
    }
};

TEST_F(Picker, ListsTheTypesDocumentsWithTheNitAndNameTypedForOccasionalClients)
{
    frmAbo &w = window(QStringLiteral("001"));
    frmBusDoc &p = pickFrom(w);
    // Caller mark 1 for goods out, followed by the type 001.
    EXPECT_EQ(ctx().DocumentPickerRequest, QStringLiteral("1001"));
    EXPECT_EQ(p.dgDatos->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Cliente"));
    click(&p, QStringLiteral("opNumero"));
    EXPECT_EQ(column(p, 0), QStringList({"9", "10", "11"}));  // numbers sort as numbers
    EXPECT_EQ(column(p, 2), QStringList({"CF", "123-4", "987-6"}));
    EXPECT_EQ(column(p, 3), QStringList({"ANA CASUAL", "FERRETERIA LUNA", "BAZAR SOL"}));
    EXPECT_EQ(column(p, 5).value(1), QStringLiteral("1,250.00"));

    struct Case {
        const char *option;
        QStringList numbers;
    };
    // The client option sorts by the name shown, not by the code: ANA CASUAL, BAZAR SOL,
    // FERRETERIA LUNA gives 9, 11, 10. The NIT sorts as text, so 123-4 and 987-6 come before CF.
    for (const Case &c : {Case{"opCliente", {"9", "11", "10"}}, Case{"opFecha", {"11", "9", "10"}},
                          Case{"opNit", {"10", "11", "9"}}, Case{"opVendedor", {"10", "11", "9"}}}) {
        click(&p, QString::fromLatin1(c.option));
        EXPECT_EQ(column(p, 0).first(), c.numbers.first()) << c.option;
        // For the seller option only the first row is compared; the order of the rows after it is
        // left open.
        if (QString::fromLatin1(c.option) != QStringLiteral("opVendedor")) {
            EXPECT_EQ(column(p, 0), c.numbers) << c.option;
        }
    }
}

TEST_F(Picker, AceptarOpensThePickedDocumentAtOnce)
{
    frmAbo &w = window(QStringLiteral("001"));
    frmBusDoc &p = pickFrom(w);
    click(&p, QStringLiteral("opNumero"));
    // Sorted by number, row 1 is document 10, between 9 and 11.
    p.dgDatos->setCurrentIndex(p.dgDatos->model()->index(1, 0));
    ui::Messages::clear();
    click(&p, QStringLiteral("btAceptar"));
    EXPECT_FALSE(p.isVisible());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.mNumero->text(), QStringLiteral("10"));
    // The pick opens the document without another Enter in the number box, which is why the
    // message and the client's name are there at once.
    EXPECT_EQ(texts(), QStringList({"Modificacion de Documento"}));
    EXPECT_EQ(w.tNombre->text(), QStringLiteral("FERRETERIA LUNA"));
    // The goods-out window has used up the returned result; a flag still set would count as a new
    // search result later on.
    EXPECT_FALSE(ctx().SearchReturnedFlag);
}

TEST_F(Picker, CancelarLeavesTheNumberAndTriggersNothing)
{
    frmAbo &w = window(QStringLiteral("001"));
    w.mNumero->setText(QStringLiteral("555"));
    frmBusDoc &p = pickFrom(w);
    ui::Messages::clear();
    click(&p, QStringLiteral("btCancelar"));
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.mNumero->text(), QStringLiteral("555"));
    EXPECT_FALSE(ctx().SearchReturnedFlag);
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_FALSE(w.documentOpen());
}

// Type 005 gets its numbers from its own sequence. The picked number 3 does not stay in the box:
// the window puts the next number there, 42 after the 41 it proposed on opening.
TEST_F(Picker, OrderNumberedTypeReplacesThePickedNumber)
{
    header(QStringLiteral("005"), 3, QStringLiteral("c1"));
    frmAbo &w = window(QStringLiteral("005"));
    EXPECT_EQ(w.mNumero->text(), QStringLiteral("41"));
    frmBusDoc &p = pickFrom(w);
    click(&p, QStringLiteral("btAceptar"));
    EXPECT_EQ(w.mNumero->text(), QStringLiteral("42"));
}

TEST_F(Picker, EmptyListReturnsNoNumber)
{
    frmAbo &w = window(QStringLiteral("014"));
    const QString proposed = w.mNumero->text();
    frmBusDoc &p = pickFrom(w);
    EXPECT_EQ(p.dgDatos->model()->rowCount(), 0);
    // With no row to take, Aceptar behaves like Cancelar: no result is flagged, the proposed
    // number stays and the window is enabled again.
    click(&p, QStringLiteral("btAceptar"));
    EXPECT_FALSE(ctx().SearchReturnedFlag);
    EXPECT_EQ(w.mNumero->text(), proposed);
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(Picker, GoodsInRequestShowsSuppliersAndEnablesTheGoodsInWindowAgain)
{
    header(QStringLiteral("010"), 4, QStringLiteral("c1"));
    header(QStringLiteral("010"), 5, QStringLiteral("**"),
           {{QStringLiteral("TCLIENTE"), QStringLiteral("AAA SUELTO")}});
    // A plain form named frmCar with a number box takes the place of the goods-in window, so the
    // test sees only what the picker itself does.
    ui::Form car(QStringLiteral("frmCar"));
    auto *box = new QLineEdit(&car);
    box->setObjectName(QStringLiteral("mNumero"));
    car.show();
    frmBusDoc p;
    QObject::connect(&p, &frmBusDoc::picked, box, &QLineEdit::setText);
    // The picker above was built before this request was set, so it has to read the request when
    // it is opened; setting it after OpenDialog() would be too late.
    ctx().DocumentPickerRequest = PickerRequestText(PickerCaller::GoodsIn, QStringLiteral("010"));
    ui::OpenDialog(&car, &p);
    EXPECT_FALSE(car.isEnabled());
    EXPECT_EQ(p.dgDatos->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Proveedor"));
    click(&p, QStringLiteral("opCliente"));
    // Here c1 is resolved as a supplier, hence ZAFIRO PROVEEDOR and the NIT P-1, while ** again
    // brings its own name.
    EXPECT_EQ(column(p, 3), QStringList({"AAA SUELTO", "ZAFIRO PROVEEDOR"}));
    EXPECT_EQ(column(p, 2).value(1), QStringLiteral("P-1"));
    click(&p, QStringLiteral("btAceptar"));
    EXPECT_TRUE(car.isEnabled());
    // The test selects no row itself; Aceptar hands back the first one in the current order,
    // document 5.
    EXPECT_EQ(box->text(), QStringLiteral("5"));
    // The flag is still set here because the plain form does not consume it, unlike the goods-out
    // window after a pick.
    EXPECT_TRUE(ctx().SearchReturnedFlag);
}

}  // namespace
