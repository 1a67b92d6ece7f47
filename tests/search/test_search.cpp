// The search-and-pick dialog: the request protocol, every query family, the
// picks, the way control goes back to the asking window, and the two kinds
// that change data.
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/dbf/table.h"
#include "platform/settings/inifile.h"
#include "platform/ui/messages.h"
#include "search/like.h"
#include "search/searchkinds.h"
#include "tests/search/searchfixture.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace tv;
using namespace tv::test;
using core::ctx;
using search::frmBusquedas;

namespace {

// Adds shared rows on top of SearchTest, whose request, searchFor, shown and pickRow steps drive
// the dialog. The tests below expect exact row lists and row positions, so a row added here can
// shift results in several of them.
class Search : public SearchTest {
protected:
    void SetUp() override
    {
        SearchTest::SetUp();
        // The names are chosen for the pattern tests. One holds a percent sign, one an underscore,
        // one a backslash and one an Ñ. Code 1 stands beside 00001, so codes must come back
        // exactly as stored, without padding.
        for (const auto &[code, name] : QList<std::pair<const char *, const char *>>{{"00001", "ANA PEREZ"},
                                                                                     {"00002", "BANCO 100% SEGURO"},
                                                                                     {"00003", "JOSE_LUIS SA"},
                                                                                     {"00010", "MARIA LOPEZ"},
                                                                                     {"1", "CAÑAS DEL NORTE"},
                                                                                     {"00004", "RUTA C:\\VENTAS"}})
            insert(QStringLiteral("CLIENTES"),
                   {{"CODIGO", QString::fromUtf8(code)}, {"NOMBRE", QString::fromUtf8(name)}});
        insert(QStringLiteral("VENDEDORES"), {{"CODIGO", "V1"}, {"NOMBRE", "ROSA ALBA"}});
        insert(QStringLiteral("VENDEDORES"), {{"CODIGO", "V2"}, {"NOMBRE", "PEDRO ZUNIGA"}});
        insert(QStringLiteral("PROVEEDORES"), {{"CODIGO", "P1"}, {"NOMBRE", "ACEROS DEL SUR"}});
        insert(QStringLiteral("PROVEEDORES"), {{"CODIGO", "P2"}, {"NOMBRE", "PLASTICOS UNIDOS"}});
        insert(QStringLiteral("DEPARTAMENTOS"), {{"CODIGO", "D1"}, {"NOMBRE", "FERRETERIA"}});
        insert(QStringLiteral("TRANSACCIONES"), {{"CODIGO", "002"}, {"NOMBRE", "FACTURA"}});
        insert(QStringLiteral("USUARIOS"), {{"CODIGO", "ana"}, {"NOMBRE", "ANA CAJERA"}});
        // The four articles cover the values of ACTIVO that matter: 1, null and 0. A100 and A200
        // must count as active, A300 and A400 as inactive. Two inactive ones are needed so that
        // reactivating one can be shown to leave the other alone.
        insert(QStringLiteral("ARTICULOS"),
               {{"CODIGO", "A100"}, {"DESCRIPCION", "TORNILLO 1/4"}, {"MEDIDA", "UND"}, {"ACTIVO", 1}});
        insert(QStringLiteral("ARTICULOS"),
               {{"CODIGO", "A200"}, {"DESCRIPCION", "TUERCA"}, {"MEDIDA", "UND"}, {"ACTIVO", QVariant()}});
        insert(QStringLiteral("ARTICULOS"),
               {{"CODIGO", "A300"}, {"DESCRIPCION", "ARANDELA"}, {"MEDIDA", "CAJA"}, {"ACTIVO", 0}});
        insert(QStringLiteral("ARTICULOS"),
               {{"CODIGO", "A400"}, {"DESCRIPCION", "CLAVO"}, {"MEDIDA", "LB"}, {"ACTIVO", 0}});
    }

    // The receivable documents and cheques of two clients.
    void receivables()
    {
        // The currency belongs to the transaction type and not to the document. NDUSD is the one
        // type in USD, which lets a search limited to GTQ drop its document.
        insert(QStringLiteral("CXC_TRANSACCIONES"),
               {{"CODIGO", "FA"}, {"DESCRIPCION", "FACTURA CREDITO"}, {"MONEDA", "GTQ"}});
        insert(QStringLiteral("CXC_TRANSACCIONES"),
               {{"CODIGO", "NDUSD"}, {"DESCRIPCION", "NOTA DEBITO"}, {"MONEDA", "USD"}});
        insert(QStringLiteral("CXC_TRANSACCIONES"), {{"CODIGO", "RC"}, {"DESCRIPCION", "RECIBO"}, {"MONEDA", "GTQ"}});
        // Writes one receivable document. MOV_ID is built from type and number, so type RC with
        // number 4 gives RC-4, the key that the payment rows below repeat.
        const auto doc = [&](const char *tran, int number, const char *client, QDate date, const char *type,
                             double value, double paid, double balance, QVariant provision, QVariant state) {
            insert(QStringLiteral("CXC_ENC"),
                   {{"MOV_ID", QStringLiteral("%1-%2").arg(QString::fromLatin1(tran)).arg(number)},
                    {"CXC_TRANSACCION", tran},
                    {"NUMERO", number},
                    {"CLIENTE", client},
                    {"FECHA", date},
                    {"TIPO", type},
                    {"VALOR", QVariant::fromValue(Money::fromDouble(value))},
                    {"ABONO", QVariant::fromValue(Money::fromDouble(paid))},
                    {"SALDO", QVariant::fromValue(Money::fromDouble(balance))},
                    {"POSTFE_VAL", provision},
                    {"ESTADO", state}});
        };
        // The document that the picks bring back. Its figures agree with each other: 1234.50 less
        // 234.50 paid leaves a balance of 1000. It is the one document with a provision, 250.
        doc("FA", 7, "00001", QDate(2026, 2, 10), "C", 1234.5, 234.5, 1000, QVariant::fromValue(Money(250)),
            QVariant());
        // Dated before FA 7 but inserted after it, so a list that puts the oldest first cannot
        // pass by insertion order alone.
        doc("NDUSD", 3, "00001", QDate(2026, 1, 5), "C", 80, 0, 80, QVariant(), QVariant());
        doc("FA", 8, "00001", QDate(2026, 2, 11), "C", 50, 50, 0, QVariant(), QVariant());            // paid off
        doc("FA", 9, "00002", QDate(2026, 2, 12), "C", 70, 0, 70, QVariant(), QVariant());            // another client
        doc("FA", 10, "00001", QDate(2026, 2, 13), "C", 60, 0, 60, QVariant(), QStringLiteral("A"));  // voided
        // A receipt: TIPO is A where the charges have C. It belongs to client 00001 too, so a
        // search for open charges has to leave it out.
        doc("RC", 4, "00001", QDate(2026, 3, 1), "A", 300, 0, 0, QVariant(), QVariant());
        // The cheque of receipt RC-4, the one row that the cheque search is expected to find.
        insert(QStringLiteral("CXC_PAGOS"), {{"MOV_ID", "RC-4"},
                                             {"CXC_TRANSACCION", "RC"},
                                             {"NUMERO", 4},
                                             {"TIPO_PAGO", "CH"},
                                             {"BANCO", "BANCO INDUSTRIAL"},
                                             {"NUMERO_EX", "778899"},
                                             {"MONEDA", "GTQ"},
                                             {"VALOR", QVariant::fromValue(Money(300))}});
        // A second payment on the same receipt with TIPO_PAGO EF. It shares MOV_ID with the
        // cheque, so joining on the receipt alone would list two rows.
        insert(QStringLiteral("CXC_PAGOS"), {{"MOV_ID", "RC-4"},
                                             {"CXC_TRANSACCION", "RC"},
                                             {"NUMERO", 4},
                                             {"TIPO_PAGO", "EF"},
                                             {"BANCO", ""},
                                             {"NUMERO_EX", ""},
                                             {"MONEDA", "GTQ"},
                                             {"VALOR", QVariant::fromValue(Money(5))}});
    }
};

}  // namespace

// Checks the two halves of text matching apart from the dialog: containsPattern turns typed text
// into a pattern, and likeMatch applies a pattern to a text.
TEST(SearchLike, OnlyPercentAndUnderscoreAreWildcards)
{
    // The text is put in upper case and wrapped in percent signs. The typed percent sign and
    // underscore pass through as wildcards, while the single backslash is doubled so that it
    // stands for itself.
    EXPECT_EQ(search::containsPattern(QStringLiteral("ab%c_d\\e")), QStringLiteral("%AB%C_D\\\\E%"));
    // Empty input gives two percent signs, which match any text, even an empty one. This is why
    // Enter on an empty criterion lists everything.
    EXPECT_EQ(search::containsPattern(QString()), QStringLiteral("%%"));
    EXPECT_EQ(search::containsPattern(QStringLiteral("cañón")), QStringLiteral("%CAÑÓN%"));
    struct Case {
        const char *text, *pattern;
        bool match;
    };
    // A pattern must cover the whole text, so A_ fails on ABC, which has one letter too many. A
    // backslash makes the next character literal: the escaped percent sign matches A%C but not
    // ABC. AAB against %AB needs a retry, because the first A is followed by another A and the
    // match has to start again at the second.
    for (const Case &c :
         {Case{"CAJA GENERAL", "%GEN%", true}, Case{"CAJA GENERAL", "%G_N%", true}, Case{"CAJA", "%X%", false},
          Case{"", "%%", true}, Case{"ABC", "A%C", true}, Case{"ABC", "A_", false}, Case{"A%C", "%A\\%C%", true},
          Case{"ABC", "%A\\%C%", false}, Case{"C:\\X", "%C:\\\\X%", true}, Case{"AAB", "%AB", true}})
        EXPECT_EQ(search::likeMatch(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.match)
            << c.text << " " << c.pattern;
}

// Pins the table of kinds, so that adding, dropping or moving an entry shows up here.
TEST(SearchKinds, OneRowPerKindWithItsWindowAndTitle)
{
    QList<int> numbers;
    for (const search::SearchKind &k : search::allKinds()) numbers << k.kind;
    QList<int> expected;
    for (int i = 1; i <= 87; ++i) expected << i;
    // The lists are compared in order, so the table must run from 1 to 87 with no gap, no repeat
    // and no entry out of place.
    EXPECT_EQ(numbers, expected);
    for (const search::SearchKind &k : search::allKinds()) {
        // These three kinds name no window. Kind 13 still has a title, which is why the title
        // check below exempts just 8 and 27.
        const bool unassigned = k.kind == 8 || k.kind == 13 || k.kind == 27;
        EXPECT_EQ(k.window.isEmpty(), unassigned) << k.kind;
        // Kinds 14, 26 and 39 have a window but no target list, because their picks do more than
        // copy columns into boxes. Kind 14 fills a second window, 26 opens the formula line and 39
        // changes the article.
        EXPECT_EQ(k.targets.isEmpty(), unassigned || k.kind == 14 || k.kind == 26 || k.kind == 39) << k.kind;
        EXPECT_EQ(search::titleOf(k).isEmpty(), k.kind == 8 || k.kind == 27) << k.kind;
    }
    EXPECT_EQ(search::titleOf(*search::findKind(17)), QStringLiteral("Consulta de Familias"));
    EXPECT_EQ(search::titleOf(*search::findKind(39)), QStringLiteral("Consulta de Articulos"));
    // The numbers just outside the table, 0 and 88, give a null pointer, so a caller must test the
    // result before using it.
    EXPECT_EQ(search::findKind(0), nullptr);
    EXPECT_EQ(search::findKind(88), nullptr);
}

// Follows one request from start to end: the asking window is disabled, searches replace each
// other in the grid, and the pick writes two boxes, hides the dialog and enables the window again.
TEST_F(Search, ClientSearchListsFiltersAndPicksByCodeAndName)
{
    StandInWindow w(QStringLiteral("frmDes_Consultas"), {QStringLiteral("tCliente"), QStringLiteral("tNombre")});
    w.show();
    request(&w, 66);
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Consulta de Clientes"));
    EXPECT_EQ(dlg->mTitulo->text(), QStringLiteral("Consulta de Clientes"));
    EXPECT_TRUE(dlg->cConsulta->isVisible());

    // Enter with an empty criterion lists every client, by name.
    searchFor(QString());
    EXPECT_EQ(shown(1), (QStringList{"ANA PEREZ", "BANCO 100% SEGURO", "CAÑAS DEL NORTE", "JOSE_LUIS SA", "MARIA LOPEZ",
                                     "RUTA C:\\VENTAS"}));
    EXPECT_EQ(dlg->dgConsulta->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("CODIGO"));
    // The expected widths come out at 1200 / 15 = 80 and 6000 / 15 = 400 pixels.
    EXPECT_EQ(dlg->dgConsulta->columnWidth(0), 1200 / 15);
    EXPECT_EQ(dlg->dgConsulta->columnWidth(1), 6000 / 15);

    // Code or name, any letter case; a second Enter replaces the rows.
    searchFor(QStringLiteral("lopez"));
    EXPECT_EQ(shown(1), QStringList{"MARIA LOPEZ"});
    searchFor(QStringLiteral("1"));
    // The rows are in name order, so code 1 (CAÑAS) comes before 00010 (MARIA). Client 00002 has
    // no 1 in its code and is found through the 100 in its name.
    EXPECT_EQ(shown(0), (QStringList{"00001", "00002", "1", "00010"}));
    // The typed "%" and "_" are wildcards; a backslash is only itself.
    searchFor(QStringLiteral("A_A"));
    // The underscore stands for exactly one character. It takes the N in ANA and the Ñ in CAÑAS,
    // so an accented letter must count as one character and not as two bytes.
    EXPECT_EQ(shown(1), (QStringList{"ANA PEREZ", "CAÑAS DEL NORTE"}));
    searchFor(QStringLiteral("A%Z"));
    EXPECT_EQ(shown(1), (QStringList{"ANA PEREZ", "MARIA LOPEZ"}));
    searchFor(QStringLiteral("C:\\V"));
    EXPECT_EQ(shown(1), QStringList{"RUTA C:\\VENTAS"});
    // Quotes and semicolons are plain text to search for. No client holds this text, so the list
    // is empty, and the next search still finds clients in the same table.
    searchFor(QStringLiteral("'; DROP TABLE CLIENTES; --"));
    EXPECT_TRUE(shown().isEmpty());

    // The Down arrow goes to the grid; Enter on a row picks code and name.
    searchFor(QStringLiteral("a"));
    keyStroke(dlg->cConsulta, Qt::Key_Down);
    EXPECT_TRUE(dlg->dgConsulta->hasFocus());
    // Cleared first, so that finding it set afterwards proves that this pick set it. The other
    // tests reset the flag for the same reason.
    ctx().SearchReturnedFlag = false;
    // Each client has an A in the name, so the list is complete and row 2, counted from zero, is
    // CAÑAS DEL NORTE with code 1.
    pickRow(2);
    EXPECT_EQ(w.text(QStringLiteral("tCliente")), QStringLiteral("1"));
    EXPECT_EQ(w.text(QStringLiteral("tNombre")), QStringLiteral("CAÑAS DEL NORTE"));
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(ctx().SearchReturnedFlag);
}

// Down held down in the criterion box moves to the grid once, at its last
// release: the repeats do not go on down the rows.
TEST_F(Search, DownHeldDownGoesToTheGridOnce)
{
    StandInWindow w(QStringLiteral("frmDes_Consultas"), {QStringLiteral("tCliente"), QStringLiteral("tNombre")});
    w.show();
    request(&w, 66);
    searchFor(QString());
    // Runs once for each way in which holdKey can deliver the repeated key presses.
    for (const test::Repeats how : {test::Repeats::Unmarked, test::Repeats::Mixed}) {
        SCOPED_TRACE(how == test::Repeats::Mixed ? "mixed" : "unmarked");
        // Both passes start from row 0 with the focus back in the criterion box. Without this the
        // second pass would begin in the grid, and a repeat that leaked through could not be told
        // from an old position.
        dlg->dgConsulta->setCurrentIndex(dlg->dgConsulta->model()->index(0, 0));
        dlg->cConsulta->setFocus();
        test::holdKey(dlg->cConsulta, Qt::Key_Down, 10, how);
        EXPECT_TRUE(dlg->dgConsulta->hasFocus());
        EXPECT_EQ(dlg->dgConsulta->currentIndex().row(), 0) << "the grid's first row still";
    }
}

TEST_F(Search, AccentedLettersMatchInEitherCase)
{
    // The stored name is in mixed case, unlike the fixture's rows, so folding the typed text alone
    // would not be enough for a match. The stored side has to be folded too, accented letters
    // included.
    insert(QStringLiteral("CLIENTES"), {{"CODIGO", "00020"}, {"NOMBRE", QStringLiteral("Peña y Núñez")}});
    StandInWindow w(QStringLiteral("frmDes_Consultas"), {QStringLiteral("tCliente"), QStringLiteral("tNombre")});
    w.show();
    request(&w, 66);
    for (const QString &typed :
         {QStringLiteral("PEÑA"), QStringLiteral("peña"), QStringLiteral("NÚÑEZ"), QStringLiteral("y núñ")}) {
        dlg->cConsulta->setText(typed);
        pressKey(dlg->cConsulta, Qt::Key_Return);
        EXPECT_EQ(shown(1), QStringList{QStringLiteral("Peña y Núñez")}) << typed.toStdString();
    }
}

// Runs one kind from many families through the same steps. A case gives the window, the text to
// type, the box for the code and, where the kind also writes a name, the box for that name.
TEST_F(Search, EveryCatalogueKindWritesIntoItsOwnWindow)
{
    struct Case {
        int kind;
        const char *window, *criterion, *box, *code, *nameBox, *name;
    };
    // Each criterion must match exactly one row of the fixture. Some match by name, such as cajera
    // for user ana, and kind 85 matches by code, with d1 typed in lower case for D1. New fixture
    // rows can break a case by adding a second match.
    const Case cases[] = {
        {1, "frmUsuarios", "cajera", "mCodigo", "ana", nullptr, nullptr},
        {3, "frmAbo", "rosa", "mVendedor", "V1", nullptr, nullptr},
        {17, "frmDepa", "ferre", "mCodigo", "D1", nullptr, nullptr},
        {19, "frmTransacciones", "fact", "mCodigo", "002", nullptr, nullptr},
        {40, "frmCompras_Enc", "plast", "tProveedor", "P2", nullptr, nullptr},
        {49, "frmVentas_CostoVenta", "tornillo", "tProductoInicial", "A100", "tProductoInicialN", "TORNILLO 1/4"},
        {59, "frmCXC_Rechazados2", "maria", "Cliente", "00010", "Nombre", "MARIA LOPEZ"},
        {72, "frComprasOrdenes", "aceros", "pFinal", "P1", "nFinal", "ACEROS DEL SUR"},
        {75, "frmCliexVen", "zun", "vFinal", "V2", "fNombre", "PEDRO ZUNIGA"},
        {85, "frmArticulos", "d1", "mDepartamento", "D1", nullptr, nullptr},
        {87, "frmCXC_Rechazados", "ana", "tCliente", "00001", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        QStringList controls{QString::fromLatin1(c.box)};
        // The suffix after the colon tells StandInWindow what sort of widget to build. Kind 59
        // writes the name to a label, the other cases to a plain box.
        if (c.nameBox)
            controls << QString::fromLatin1(c.nameBox) + (c.kind == 59 ? QStringLiteral(":label") : QString());
        // Built anew for each case and destroyed at the end of the pass, so no text from an
        // earlier kind can satisfy the checks below.
        StandInWindow w(QString::fromLatin1(c.window), controls);
        w.show();
        request(&w, c.kind);
        searchFor(QString::fromUtf8(c.criterion));
        // Stops the test unless there is exactly one row, since the double-click below is aimed at
        // row 0.
        ASSERT_EQ(dlg->result().rowCount(), 1) << c.kind;
        // A double-click picks like Enter.
        const QRect cell = dlg->dgConsulta->visualRect(dlg->dgConsulta->model()->index(0, 0));
        // The click goes to the viewport because visualRect gives viewport coordinates and the
        // view takes its mouse events there.
        QTest::mouseDClick(dlg->dgConsulta->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(w.text(QString::fromLatin1(c.box)), QString::fromLatin1(c.code)) << c.kind;
        if (c.nameBox) {
            EXPECT_EQ(w.text(QString::fromLatin1(c.nameBox)), QString::fromUtf8(c.name)) << c.kind;
        }
        EXPECT_TRUE(w.isEnabled()) << c.kind;
        EXPECT_FALSE(dlg->isVisible()) << c.kind;
    }
}

// Covers the ways out that write nothing: Esc in the criterion box, Esc in the grid, and Enter in
// a grid whose search found no rows. After each one the window is enabled and the returned flag is
// set.
TEST_F(Search, ClosingWithoutAPickAlwaysGivesControlBack)
{
    StandInWindow w(QStringLiteral("frmClientes"), {QStringLiteral("mCodigo"), QStringLiteral("mVendedor")});
    w.show();
    // A marker text. If it is still there after a close, nothing was written to the box, not even
    // an empty code.
    qobject_cast<QLineEdit *>(w[QStringLiteral("mCodigo")])->setText(QStringLiteral("keep"));

    // Before any search, Enter and a double-click in the grid do nothing, and
    // the Down arrow does not leave the criterion.
    request(&w, 12);
    dlg->cConsulta->setFocus();
    pressKey(dlg->dgConsulta, Qt::Key_Return);
    QTest::mouseDClick(dlg->dgConsulta->viewport(), Qt::LeftButton);
    EXPECT_TRUE(dlg->isVisible());
    ctx().SearchReturnedFlag = false;
    pressKey(dlg->cConsulta, Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(ctx().SearchReturnedFlag);
    EXPECT_EQ(w.text(QStringLiteral("mCodigo")), QStringLiteral("keep"));

    // Esc in the grid after a search.
    request(&w, 20);
    // The search does find a seller, so mVendedor staying empty below shows that Esc ignores the
    // current row.
    searchFor(QStringLiteral("rosa"));
    ctx().SearchReturnedFlag = false;
    pressKey(dlg->dgConsulta, Qt::Key_Escape);
    EXPECT_TRUE(ctx().SearchReturnedFlag);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(w.text(QStringLiteral("mVendedor")).isEmpty());

    // Enter in an empty grid after a search closes without writing.
    request(&w, 12);
    EXPECT_TRUE(dlg->cConsulta->text().isEmpty());  // each request starts from the design state
    searchFor(QStringLiteral("nadie"));
    ctx().SearchReturnedFlag = false;
    // The same key did nothing at the start of this test, when no search had run. Once a search
    // has run, Enter closes the dialog even with no row to pick.
    pressKey(dlg->dgConsulta, Qt::Key_Return);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(ctx().SearchReturnedFlag);
    EXPECT_EQ(w.text(QStringLiteral("mCodigo")), QStringLiteral("keep"));
    EXPECT_TRUE(w.isEnabled());
}

// A kind that cannot be searched must still open a dialog that can be closed, and closing it must
// give control back.
TEST_F(Search, KindsOutsideTheTableAndUnassignedKinds)
{
    StandInWindow w(QStringLiteral("frmAlguna"), {QStringLiteral("mCodigo")});
    w.show();
    request(&w, 0);
    // Kind 0 has no entry to take a title from, so the dialog keeps its design texts. The caption
    // and the heading differ there: one speaks of clients, the other of articles.
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Busqueda de Clientes"));
    EXPECT_EQ(dlg->mTitulo->text(), QStringLiteral("Consulta de Artículos"));
    searchFor(QStringLiteral("a"));
    // The criterion is accepted but no query runs, and the dialog stays open.
    EXPECT_FALSE(dlg->hasSearched());
    EXPECT_TRUE(dlg->isVisible());
    pressKey(dlg->cConsulta, Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(ctx().SearchReturnedFlag);
    EXPECT_TRUE(w.isEnabled());  // not left disabled by a kind nobody knows

    for (int kind : {8, 27}) {
        ctx().SearchReturnedFlag = false;
        // There is no asking window here, so opening and closing must both cope with a null one.
        request(nullptr, kind);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Busqueda de Clientes"));
        searchFor(QString());
        EXPECT_FALSE(dlg->hasSearched());
        pressKey(dlg->cConsulta, Qt::Key_Escape);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_TRUE(ctx().SearchReturnedFlag);
    }
    // Kind 13 lists clients and writes nowhere.
    request(nullptr, 13);
    searchFor(QStringLiteral("ana"));
    EXPECT_EQ(dlg->result().rowCount(), 1);
    pickRow(0);
    EXPECT_FALSE(dlg->isVisible());
}

// A second request on an open dialog changes the kind but does not reset the form. The next search
// and pick then follow the new kind.
TEST_F(Search, ARequestWhileOpenKeepsTheDialog)
{
    StandInWindow car(QStringLiteral("frmCar"), {QStringLiteral("mCliente"), QStringLiteral("mVendedor")});
    car.show();
    request(&car, 6);
    EXPECT_TRUE(car.isEnabled());  // the goods-in window stays enabled
    searchFor(QStringLiteral("aceros"));
    request(&car, 84);
    EXPECT_EQ(ctx().SearchKind, 84);
    EXPECT_EQ(dlg->cConsulta->text(), QStringLiteral("aceros"));  // not loaded again
    // Searched under kind 84, this finds seller V2. An empty mCliente at the end shows that the
    // pick did not go to the client box of the same window.
    searchFor(QStringLiteral("pedro"));
    pickRow(0);
    EXPECT_EQ(car.text(QStringLiteral("mVendedor")), QStringLiteral("V2"));
    EXPECT_TRUE(car.text(QStringLiteral("mCliente")).isEmpty());
}

// The article search of kind 28 shows just the active articles: A300 and A400, with ACTIVO 0, are
// missing from the full list.
TEST_F(Search, ArticlesActiveAndInactive)
{
    StandInWindow w(QStringLiteral("frmMovArt"), {QStringLiteral("mCodigo")});
    w.show();
    request(&w, 28);
    EXPECT_EQ(dlg->mTitulo->text(), QStringLiteral("Consulta de Articulos"));
    searchFor(QString());
    // An empty ACTIVO counts as active; ordered by description.
    EXPECT_EQ(shown(1), (QStringList{"TORNILLO 1/4", "TUERCA"}));
    EXPECT_EQ(shown(2), (QStringList{"UND", "UND"}));
    searchFor(QStringLiteral("1/4"));
    pickRow(0);
    EXPECT_EQ(w.text(QStringLiteral("mCodigo")), QStringLiteral("A100"));
}

// Kind 39 lists inactive articles and changes the picked one after a question. It also hides the
// asking window instead of disabling it, so each path has to show that window again.
TEST_F(Search, Kind39ReactivatesOnlyWhenConfirmed)
{
    StandInWindow menu(QStringLiteral("frmMenu"), {});
    menu.show();
    // Reads ACTIVO from the database and not from the grid, so the checks see what was really
    // stored. The value is returned raw, which keeps a null apart from 0.
    const auto active = [&](const char *code) {
        db::Query q(db, QStringLiteral("SELECT ACTIVO FROM ARTICULOS WHERE CODIGO = :c"));
        q.bind(QStringLiteral(":c"), QString::fromLatin1(code)).exec();
        return q.next() ? q.value(0) : QVariant();
    };

    request(&menu, 39);
    EXPECT_FALSE(menu.isVisible());
    searchFor(QString());
    EXPECT_EQ(shown(0), (QStringList{"A300", "A400"}));  // only the inactive ones
    // The answer is queued before the pick, because the pick itself raises the question.
    ui::Messages::answerNext(ui::Answer::No);
    pickRow(0);
    EXPECT_EQ(active("A300").toInt(), 0);
    EXPECT_TRUE(menu.isVisible());
    // An assertion that stops the test, since the lines below index the first message.
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown()[0].text, QStringLiteral("DESEA REACTIVAR ESTE CODIGO?"));
    EXPECT_EQ(ui::Messages::shown()[0].title, QStringLiteral("REACTIVAR"));
    EXPECT_EQ(ui::Messages::shown()[0].icon, ui::Icon::Question);

    // Empties the message record, so the second round is checked against its own two messages.
    ui::Messages::clear();
    request(&menu, 39);
    searchFor(QStringLiteral("clavo"));
    ui::Messages::answerNext(ui::Answer::Yes);
    pickRow(0);
    // Exactly the picked article changes. A300 stays at 0 and the null of A200 stays null, so the
    // update must be limited to one code.
    EXPECT_EQ(active("A400").toInt(), 1);
    EXPECT_EQ(active("A300").toInt(), 0);
    EXPECT_TRUE(active("A200").isNull());
    EXPECT_EQ(ui::Messages::texts(),
              (QStringList{"DESEA REACTIVAR ESTE CODIGO?",
                           "EL CODIGO A SIDO REACTIVADO, TOME NOTA QUE SE REACTIVA COMO NO VENDIBLE"}));
    EXPECT_EQ(ui::Messages::shown()[1].title, QStringLiteral("REACTIVACION"));
    EXPECT_TRUE(menu.isVisible());
}

// Kind 11 makes the picked article a child of the one shown in lCodigo. The refusals come first
// and must leave both the table and the list untouched; then one valid child is added.
TEST_F(Search, Kind11AddsAParentChildPairOrRefusesIt)
{
    // Makes A900 a parent and A200 its child, which sets up two of the three refusals.
    insert(
        QStringLiteral("PADRES_HIJOS"),
        {{"ORDEN", 1}, {"FACTOR", "P"}, {"PADRE", "A900"}, {"HIJO", "A200"}, {"TIPO", "VG"}, {"DESCRIPCION", "PADRE"}});
    insert(QStringLiteral("ARTICULOS"), {{"CODIGO", "A900"}, {"DESCRIPCION", "TUBO MADRE"}, {"ACTIVO", 1}});
    StandInWindow w(QStringLiteral("frmPadresHijos"), {QStringLiteral("lCodigo:label"), QStringLiteral("lHijo:list")});
    // The parent is read from this label, so it has to be set before the request.
    qobject_cast<QLabel *>(w[QStringLiteral("lCodigo")])->setText(QStringLiteral("A100"));
    auto *children = qobject_cast<QListWidget *>(w[QStringLiteral("lHijo")]);
    w.show();
    // Returns the pairs stored under A100, each as one line of text. Sorting by TIPO downwards
    // puts VG before CG, which fixes the order of the expected list.
    const auto pairs = [&] {
        db::Query q(db, QStringLiteral("SELECT PADRE, HIJO, TIPO, ORDEN, FACTOR, DESCRIPCION FROM PADRES_HIJOS "
                                       "WHERE PADRE = 'A100' ORDER BY TIPO DESC"));
        q.exec();
        QStringList out;
        while (q.next())
            out << QStringList{q.text("PADRE"), q.text("HIJO"),   q.text("TIPO"),
                               q.text("ORDEN"), q.text("FACTOR"), q.text("DESCRIPCION")}
                       .join(u'|');
        return out;
    };
    const QString refusal =
        QStringLiteral("EL CODIGO ES PADRE Y NO PUEDE SER HIJO O YA ES HIJO DE OTRO PADRE, REVISAR");

    // Already a child (A200), a parent (A900), or the parent itself (A100).
    for (const char *code : {"tuerca", "madre", "tornillo"}) {
        ui::Messages::clear();
        request(&w, 11);
        EXPECT_FALSE(w.isVisible());
        searchFor(QString::fromLatin1(code));
        ASSERT_EQ(dlg->result().rowCount(), 1) << code;
        pickRow(0);
        EXPECT_EQ(ui::Messages::texts(), QStringList{refusal}) << code;
        EXPECT_EQ(ui::Messages::shown().value(0).icon, ui::Icon::Information);
        EXPECT_TRUE(pairs().isEmpty()) << code;
        EXPECT_EQ(children->count(), 0);
        EXPECT_TRUE(w.isVisible());
    }

    // A500 is in no pair, neither as parent nor as child, so nothing stands in the way of adding
    // it under A100.
    insert(QStringLiteral("ARTICULOS"), {{"CODIGO", "A500"}, {"DESCRIPCION", "TUBO HIJO"}, {"ACTIVO", 1}});
    ui::Messages::clear();
    request(&w, 11);
    searchFor(QStringLiteral("hijo"));
    pickRow(0);
    EXPECT_TRUE(ui::Messages::texts().isEmpty());
    // One pick stores two rows, one of type VG and one of type CG, with the same order, factor and
    // description.
    EXPECT_EQ(pairs(), (QStringList{"A100|A500|VG|1|P|PADRE", "A100|A500|CG|1|P|PADRE"}));
    // The list gets a single entry for the child, although two rows were stored.
    ASSERT_EQ(children->count(), 1);
    EXPECT_EQ(children->item(0)->text(), QStringLiteral("A500"));
    EXPECT_TRUE(w.isVisible());
}

// Kind 14 takes its client from the asking window, searches without a criterion, and writes the
// pick to a second window. Esc and a pick leave the cheque window in different states.
TEST_F(Search, Kind14FillsTheProvisionWindowFromTheTimerSearch)
{
    receivables();
    StandInWindow cheque(QStringLiteral("frmCXC_ChequesPostDet"), {QStringLiteral("tCodigo:label")});
    // This label names the client whose documents are listed, so it must be filled before the
    // request.
    qobject_cast<QLabel *>(cheque[QStringLiteral("tCodigo")])->setText(QStringLiteral("00001"));
    QStringList labels;
    // The order here is also the order of the expected values at the end of the test, because the
    // labels are read back in this sequence.
    for (const char *n :
         {"tTransaccion", "tNomTran", "tMoneda", "tNumero", "tFecha", "tValor", "tAbono", "tSaldo", "tProvision"})
        labels << QString::fromLatin1(n) + QStringLiteral(":label");
    // Built but not shown. The pick has to find this window by itself and show it.
    StandInWindow provision(QStringLiteral("frmCXC_ChequesPostEx"), labels);
    cheque.show();

    // Esc: the cheque window is enabled again and stays visible.
    request(&cheque, 14);
    EXPECT_FALSE(dlg->cConsulta->isVisible());
    EXPECT_EQ(dlg->mTitulo->text(), QStringLiteral("Consulta de Saldos de Clientes"));
    // The search is started by a timer and not by Enter, so the rows can be checked only after
    // this wait.
    waitForTimerSearch();
    // Of the documents in the fixture, FA 8 has no balance, FA 9 belongs to another client, FA 10
    // has state A and RC 4 is not a charge. That leaves NDUSD 3 of January and FA 7 of February.
    EXPECT_EQ(shown(0), (QStringList{"NDUSD", "FA"}));  // open charges of the client, oldest first
    EXPECT_EQ(dlg->dgConsulta->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Tran."));
    EXPECT_EQ(dlg->dgConsulta->font().family(), QStringLiteral("Arial Narrow"));
    pressKey(dlg->dgConsulta, Qt::Key_Escape);
    EXPECT_TRUE(cheque.isEnabled());
    EXPECT_TRUE(cheque.isVisible());
    EXPECT_FALSE(provision.isVisible());

    request(&cheque, 14);
    waitForTimerSearch();
    // Dates use Spanish month names, so January shows as Ene, and amounts carry a thousands comma
    // and two decimals.
    EXPECT_EQ(shown(4), (QStringList{"05-Ene-2026", "10-Feb-2026"}));
    EXPECT_EQ(shown(5), (QStringList{"80.00", "1,234.50"}));
    // The role may hold a vertical flag as well, so only the right-align bit is compared.
    EXPECT_EQ(dlg->dgConsulta->model()->index(1, 5).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              int(Qt::AlignRight));
    pickRow(1);
    // A pick hides the cheque window but still enables it, so it is usable when shown again. Esc
    // above left it visible.
    EXPECT_FALSE(cheque.isVisible());
    EXPECT_TRUE(cheque.isEnabled());
    EXPECT_TRUE(provision.isVisible());
    QStringList got;
    // Strips the widget suffix, turning tNumero:label into tNumero, the name by which the window
    // knows the control.
    for (const QString &l : labels) got << provision.text(l.section(u':', 0, 0));
    EXPECT_EQ(got, (QStringList{"FA", "FACTURA CREDITO", "GTQ", "7", "10-Feb-2026", "1,234.50", "234.50", "1,000.00",
                                "250.00"}));
}

TEST_F(Search, Kind63WritesThePaddedTypeAndTheNumber)
{
    receivables();
    // Cuenta is not written by this kind. It is there for the last check of the test, which wants
    // every control that the table expects of this window.
    StandInWindow pay(QStringLiteral("frmCXC_Abo02"),
                      {QStringLiteral("tCliente"), QStringLiteral("tTransaccion:editcombo"),
                       QStringLiteral("tNumeroAbono"), QStringLiteral("Cuenta")});
    qobject_cast<QLineEdit *>(pay[QStringLiteral("tCliente")])->setText(QStringLiteral("00001"));
    pay.show();
    // The currency comes from the shared context, not from the window, and must be set before the
    // search runs. With GTQ the open NDUSD document drops out.
    ctx().ReceivableTxCurrency = QStringLiteral("GTQ");
    request(&pay, 63);
    waitForTimerSearch();
    EXPECT_EQ(shown(0), QStringList{"FA"});  // only the documents in the type's currency
    EXPECT_TRUE(dlg->dgConsulta->hasFocus());
    pickRow(0);
    // The type is padded to a fixed width before the dash: FA is followed by four spaces here.
    EXPECT_EQ(pay.text(QStringLiteral("tTransaccion")), QStringLiteral("FA    - FACTURA CREDITO"));
    EXPECT_EQ(pay.text(QStringLiteral("tNumeroAbono")), QStringLiteral("7"));
    EXPECT_TRUE(pay.isEnabled());
    EXPECT_TRUE(search::MissingTargets(&pay).isEmpty());
}

TEST_F(Search, Kind62WritesTheChequeAndLeavesTheWindowEnabled)
{
    receivables();
    StandInWindow rejected(QStringLiteral("frmCXC_Rechazados"),
                           {QStringLiteral("tCliente"), QStringLiteral("tBanco:combo"), QStringLiteral("tNumero_Ch"),
                            QStringLiteral("Cxc_Transaccion:label"), QStringLiteral("Numero:label")});
    auto *banks = qobject_cast<QComboBox *>(rejected[QStringLiteral("tBanco")]);
    // The bank to be picked is the second item. Qt makes the first one current when items are
    // added to an empty combo box, so seeing BANCO INDUSTRIAL later proves that the pick changed
    // it.
    banks->addItems({QStringLiteral("BANCO AGRICOLA"), QStringLiteral("BANCO INDUSTRIAL")});
    qobject_cast<QLineEdit *>(rejected[QStringLiteral("tCliente")])->setText(QStringLiteral("00001"));
    rejected.show();
    request(&rejected, 62);
    EXPECT_TRUE(rejected.isEnabled());
    EXPECT_EQ(dlg->mTitulo->text(), QStringLiteral("Consulta de Cheques"));
    waitForTimerSearch();
    // The receipt has two payments, but the one with TIPO_PAGO EF is not a cheque and must not
    // appear.
    ASSERT_EQ(dlg->result().rowCount(), 1);
    EXPECT_TRUE(dlg->dgConsulta->isColumnHidden(8));
    EXPECT_EQ(dlg->dgConsulta->model()->index(0, 2).data().toString(), QStringLiteral("300.00"));
    EXPECT_EQ(dlg->dgConsulta->columnWidth(3), 2700 / 15);
    pickRow(0);
    EXPECT_EQ(banks->currentText(), QStringLiteral("BANCO INDUSTRIAL"));
    EXPECT_EQ(rejected.text(QStringLiteral("tNumero_Ch")), QStringLiteral("778899"));
    // These two labels get the type and number of the receipt that the cheque came with, not of
    // the cheque itself, whose number goes to tNumero_Ch.
    EXPECT_EQ(rejected.text(QStringLiteral("Cxc_Transaccion")), QStringLiteral("RC"));
    EXPECT_EQ(rejected.text(QStringLiteral("Numero")), QStringLiteral("4"));
    EXPECT_TRUE(rejected.isEnabled());
}

// Kind 81 lists the accounts of all currencies, and kind 82 those of the currency passed as the
// tag. A pick writes the account to the box as text and its IDTABLA as a property.
TEST_F(Search, BankAccountsByCurrencyWriteTextAndTag)
{
    insert(QStringLiteral("BANCOS"), {{"CODIGO", "B1"}, {"BANCO", "BANCO INDUSTRIAL"}});
    insert(QStringLiteral("BANCOS_CUENTAS"),
           {{"IDTABLA", 11}, {"CUENTA", "001-0001"}, {"BANCO", "B1"}, {"MONEDA", "GTQ"}});
    insert(QStringLiteral("BANCOS_CUENTAS"),
           {{"IDTABLA", 12}, {"CUENTA", "002-USD"}, {"BANCO", "B1"}, {"MONEDA", "USD"}});
    // Its bank ZZ has no row in BANCOS. The account must still be listed, with an empty bank name,
    // so the lookup of the name may not drop it.
    insert(QStringLiteral("BANCOS_CUENTAS"),
           {{"IDTABLA", 13}, {"CUENTA", "009-SINBANCO"}, {"BANCO", "ZZ"}, {"MONEDA", "USD"}});

    StandInWindow pay(QStringLiteral("frmCXC_Abo02"), {QStringLiteral("Cuenta")});
    pay.show();
    request(&pay, 81, QStringLiteral("GTQ"));  // kind 81 ignores the tag
    EXPECT_EQ(dlg->mTitulo->text(), QStringLiteral("Consulta de Cuentas Bancarias"));
    waitForTimerSearch();
    EXPECT_EQ(shown(1), (QStringList{"001-0001", "002-USD", "009-SINBANCO"}));
    EXPECT_EQ(shown(2), (QStringList{"BANCO INDUSTRIAL", "BANCO INDUSTRIAL", ""}));
    EXPECT_TRUE(dlg->dgConsulta->isColumnHidden(0));
    pickRow(2);
    EXPECT_EQ(pay.text(QStringLiteral("Cuenta")), QStringLiteral("009-SINBANCO"));
    // The box shows 009-SINBANCO, while the property holds 13, the IDTABLA of that account.
    EXPECT_EQ(pay[QStringLiteral("Cuenta")]->property(search::TagProperty).toString(), QStringLiteral("13"));
    EXPECT_TRUE(pay.isEnabled());

    StandInWindow post(QStringLiteral("frmCXC_ChequesPost2"), {QStringLiteral("Cuenta")});
    post.show();
    // The trailing blanks are part of the test: the tag has to match the stored USD without them.
    request(&post, 82, QStringLiteral("USD  "));
    waitForTimerSearch();
    EXPECT_EQ(shown(1), (QStringList{"002-USD", "009-SINBANCO"}));
    pickRow(0);
    EXPECT_EQ(post[QStringLiteral("Cuenta")]->property(search::TagProperty).toString(), QStringLiteral("12"));
    EXPECT_TRUE(post.isEnabled());

    // No account is in EUR. Enter on the empty grid closes the dialog and leaves the 002-USD of
    // the earlier pick in the box.
    request(&post, 82, QStringLiteral("EUR"));
    waitForTimerSearch();
    EXPECT_EQ(dlg->result().rowCount(), 0);
    pressKey(dlg->dgConsulta, Qt::Key_Return);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(post.text(QStringLiteral("Cuenta")), QStringLiteral("002-USD"));
}

TEST_F(Search, VouchersByClientName)
{
    // Voucher 5 goes in first, so the order by number cannot come from insertion. Its transaction
    // code ends in a blank, and its order fields are null.
    insert(QStringLiteral("VALES_ENC"), {{"NUMERO", 5},
                                         {"FECHA_ENTREGA", QDate(2026, 3, 2)},
                                         {"FECHA_DEVOLUCION", QVariant()},
                                         {"CLIENTE", "00010"},
                                         {"TRANSACCION", "002 "},
                                         {"FACTURA", 77},
                                         {"SERIE_PEDIDO", QVariant()},
                                         {"NUMERO_PEDIDO", QVariant()}});
    insert(QStringLiteral("VALES_ENC"), {{"NUMERO", 2}, {"FECHA_ENTREGA", QDate(2026, 1, 9)}, {"CLIENTE", "00010"}});
    insert(QStringLiteral("VALES_ENC"), {{"NUMERO", 3}, {"FECHA_ENTREGA", QDate(2026, 1, 9)}, {"CLIENTE", "00001"}});
    // No client 99999 exists, so this voucher has no name to search by and is left out even when
    // the criterion is empty.
    insert(QStringLiteral("VALES_ENC"), {{"NUMERO", 4}, {"FECHA_ENTREGA", QDate(2026, 1, 9)}, {"CLIENTE", "99999"}});
    StandInWindow w(QStringLiteral("frmDes_ReImpVales"), {QStringLiteral("tNumero")});
    w.show();
    request(&w, 32);
    EXPECT_EQ(dlg->mTitulo->text(), QStringLiteral("Consulta de Vales por Cliente"));
    searchFor(QString());
    // Voucher 3 of ANA PEREZ comes before 2 and 5 of MARIA LOPEZ, so the client decides first and
    // the number only within a client.
    EXPECT_EQ(shown(0), (QStringList{"3", "2", "5"}));  // by client, then number; no voucher of an unknown client
    EXPECT_EQ(shown(1), (QStringList{"09-Ene-2026", "09-Ene-2026", "02-Mar-2026"}));
    // The last row is voucher 5. Its blank is trimmed before code and invoice are joined, giving
    // 002-77. With both order fields null the next column is empty, without a lone dash.
    EXPECT_EQ(shown(5).last(), QStringLiteral("002-77"));
    EXPECT_EQ(shown(6).last(), QString());
    searchFor(QStringLiteral("maria"));
    EXPECT_EQ(shown(0), (QStringList{"2", "5"}));
    pickRow(1);
    EXPECT_EQ(w.text(QStringLiteral("tNumero")), QStringLiteral("5"));
}

TEST_F(Search, PurchasesByInvoiceOrderOrSupplier)
{
    insert(QStringLiteral("COMPRAS_ENC"), {{"NUMERO", 1},
                                           {"FECHA", QDate(2026, 2, 1)},
                                           {"PROVEEDOR", "P1"},
                                           {"TIPO", "L"},
                                           {"FACTURA", "F-100"},
                                           {"ORDEN", "OC-7"},
                                           {"MONEDA", "GTQ"}});
    // This purchase has no order number. It must still be listed and still be found by its
    // supplier.
    insert(QStringLiteral("COMPRAS_ENC"), {{"NUMERO", 2},
                                           {"FECHA", QDate(2026, 2, 3)},
                                           {"PROVEEDOR", "P2"},
                                           {"TIPO", "E"},
                                           {"FACTURA", "X-9"},
                                           {"ORDEN", QVariant()},
                                           {"MONEDA", "USD"}});
    StandInWindow w(QStringLiteral("frmCompras_Costo"), {QStringLiteral("tNumero")});
    w.show();
    request(&w, 42);
    EXPECT_EQ(dlg->lCriterio->text(),
              QStringLiteral("El criterio de busqueda puede ser: Proveedor, Factura u Orden de Compra"));
    searchFor(QString());
    EXPECT_EQ(shown(0), (QStringList{"1", "2"}));
    // The stored type letters are shown as words: L as LOCAL and E as EXTERIOR.
    EXPECT_EQ(shown(3), (QStringList{"LOCAL", "EXTERIOR"}));
    EXPECT_EQ(dlg->dgConsulta->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Proveedor"));
    // One search for each field: f-1 finds invoice F-100, oc- finds order OC-7, and plast finds
    // the supplier of purchase 2. The loop ends on purchase 2, which the pick below relies on.
    for (const auto &[criterion, number] :
         QList<std::pair<const char *, const char *>>{{"f-1", "1"}, {"oc-", "1"}, {"plast", "2"}}) {
        searchFor(QString::fromLatin1(criterion));
        EXPECT_EQ(shown(0), QStringList{QString::fromLatin1(number)}) << criterion;
    }
    pickRow(0);
    EXPECT_EQ(w.text(QStringLiteral("tNumero")), QStringLiteral("2"));
}

// The ledger accounts live in a DBF file outside the database, in a folder named by the ini file.
// The test checks matching, distinct rows, deleted rows, and that searching and picking leave the
// file's bytes as they were.
TEST_F(Search, LedgerAccountsFromTheExternalTablesReadOnly)
{
    const QString folder = QDir(tdb->folder()).filePath(QStringLiteral("conta"));
    QDir().mkpath(folder);
    {
        // The table object lives in its own block, so the writer is gone before the digest is
        // taken and before the dialog reads the file.
        dbf::Table co01 = dbf::Table::create(QDir(folder).filePath(QStringLiteral("CO01.DBF")),
                                             {{QStringLiteral("codigo_cta"), dbf::Type::Character, 15},
                                              {QStringLiteral("nombre_cta"), dbf::Type::Character, 40}});
        // Account 1101 is stored twice on purpose, to show that the list merges equal rows.
        for (const auto &[code, name] : QList<std::pair<const char *, const char *>>{{"1101", "Caja General"},
                                                                                     {"1102", "Bancos"},
                                                                                     {"1101", "Caja General"},
                                                                                     {"2101", "Proveedores Locales"}})
            co01.append({{QStringLiteral("codigo_cta"), QString::fromLatin1(code)},
                         {QStringLiteral("nombre_cta"), QString::fromLatin1(name)}});
        co01.append({{QStringLiteral("codigo_cta"), QStringLiteral("9999")},
                     {QStringLiteral("nombre_cta"), QStringLiteral("Borrada caja")}});
        // Records count from zero, so 4 is the fifth one, 9999. Its name contains caja, so it
        // would turn up in the search below if the deletion mark were ignored.
        co01.markDeleted(4);
    }
    // Hashes the whole file, so a change to any byte shows, even one in the header that alters no
    // row.
    const auto digest = [&] {
        QFile f(QDir(folder).filePath(QStringLiteral("CO01.DBF")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
    };
    const QByteArray before = digest();
    // The dialog learns the folder from this setting, so it must be written before the request.
    WriteIniValue(DataIniPath(), QStringLiteral("CONTA_DB"), QStringLiteral("DB_PATH"), folder);

    StandInWindow w(QStringLiteral("frmCXC_TransaccionesData"),
                    {QStringLiteral("Cuenta"), QStringLiteral("DescripcionCuenta"), QStringLiteral("Iva"),
                     QStringLiteral("DescripcionIva")});
    w.show();
    request(&w, 80);
    EXPECT_EQ(dlg->mTitulo->text(), QStringLiteral("Consulta de Cuentas Contables"));
    EXPECT_TRUE(dlg->cConsulta->isVisible());
    searchFor(QStringLiteral("caja"));
    const QStringList lower = shown(1);
    searchFor(QStringLiteral("CAJA"));
    EXPECT_EQ(shown(1), lower);
    EXPECT_EQ(lower, QStringList{"Caja General"});  // distinct, deleted rows left out
    // The underscore works as a wildcard for these tables too: 11_2 matches 1102 but not 1101.
    searchFor(QStringLiteral("11_2"));
    EXPECT_EQ(shown(0), QStringList{"1102"});
    searchFor(QString());
    EXPECT_EQ(shown(0), (QStringList{"1101", "1102", "2101"}));
    pickRow(2);
    EXPECT_EQ(w.text(QStringLiteral("Cuenta")), QStringLiteral("2101"));
    EXPECT_EQ(w.text(QStringLiteral("DescripcionCuenta")), QStringLiteral("Proveedores Locales"));

    // Kind 83 searches the same accounts but writes to the other pair of boxes in this window.
    request(&w, 83);
    searchFor(QStringLiteral("banc"));
    pickRow(0);
    EXPECT_EQ(w.text(QStringLiteral("Iva")), QStringLiteral("1102"));
    EXPECT_EQ(w.text(QStringLiteral("DescripcionIva")), QStringLiteral("Bancos"));
    EXPECT_EQ(digest(), before);

    // A folder without the chart: a message, and the dialog stays usable.
    WriteIniValue(DataIniPath(), QStringLiteral("CONTA_DB"), QStringLiteral("DB_PATH"), QStringLiteral("/no/existe"));
    ui::Messages::clear();
    request(&w, 80);
    searchFor(QStringLiteral("caja"));
    // Stops the test if there is no message, since the next line reads the first one. Only the
    // start of its text is compared.
    ASSERT_EQ(ui::Messages::texts().size(), 1);
    EXPECT_TRUE(ui::Messages::texts()[0].startsWith(QStringLiteral("NO SE ENCONTRO LA TABLA DE CUENTAS CONTABLES")));
    // The failed lookup does not count as a search, and Esc must still enable the window again.
    EXPECT_FALSE(dlg->hasSearched());
    pressKey(dlg->cConsulta, Qt::Key_Escape);
    EXPECT_TRUE(w.isEnabled());
}

// Two kinds asked from one master window. Kind 25 appends substitutes to its list, and kind 26
// opens a second window for a formula line.
TEST_F(Search, SubstitutesAndFormulaLinesOfTheArticleMaster)
{
    StandInWindow master(QStringLiteral("fMaeInvArticulos"),
                         {QStringLiteral("lvReemplazos:tree"), QStringLiteral("tEnvase")});
    // Not shown here; the pick of kind 26 has to show it.
    StandInWindow line(QStringLiteral("fMaeInvArticulosEx1"),
                       {QStringLiteral("tbMain:tabs"), QStringLiteral("tCodigo"), QStringLiteral("tDescripcion"),
                        QStringLiteral("tCantidad")});
    master.show();
    auto *subs = qobject_cast<QTreeWidget *>(master[QStringLiteral("lvReemplazos")]);
    for (int i = 0; i < 2; ++i) {
        request(&master, 25);
        searchFor(QStringLiteral("tuerca"));
        pickRow(0);
    }
    // Each pick appends a line without looking for the code among the lines already there.
    ASSERT_EQ(subs->topLevelItemCount(), 2);  // the same article twice
    EXPECT_EQ(subs->topLevelItem(1)->text(0), QStringLiteral("A200"));
    EXPECT_EQ(subs->topLevelItem(1)->text(1), QStringLiteral("TUERCA"));

    request(&master, 26);
    searchFor(QStringLiteral("tornillo"));
    pickRow(0);
    EXPECT_TRUE(line.isVisible());
    EXPECT_EQ(line.windowTitle(), QStringLiteral("Ingreso de Formulas de Produccion"));
    auto *tabs = qobject_cast<QTabWidget *>(line[QStringLiteral("tbMain")]);
    // The line window is prepared for formulas: of the three tabs checked, only the third stays
    // visible, and the tab widget's property is set to N.
    EXPECT_FALSE(tabs->isTabVisible(0));
    EXPECT_FALSE(tabs->isTabVisible(1));
    EXPECT_TRUE(tabs->isTabVisible(2));
    EXPECT_EQ(tabs->property(search::TagProperty).toString(), QStringLiteral("N"));
    EXPECT_EQ(line.text(QStringLiteral("tCodigo")), QStringLiteral("A100"));
    EXPECT_EQ(line.text(QStringLiteral("tDescripcion")), QStringLiteral("TORNILLO 1/4"));
    EXPECT_TRUE(master.isEnabled());

    // A window that lacks names the table expects is told.
    StandInWindow incomplete(QStringLiteral("fMaeInvArticulos"), {QStringLiteral("tEnvase")});
    // The result gives the missing names in a fixed order and omits tEnvase, which this window
    // does have.
    EXPECT_EQ(search::MissingTargets(&incomplete), (QStringList{"tDepartamento", "tProveedor", "lvReemplazos"}));
}
