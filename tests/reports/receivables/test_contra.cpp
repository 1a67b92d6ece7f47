// The payment passwords: kavGetContra's two forms, the passwords report per
// client (banded) and its summary layout.
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/db/money.h"
#include "platform/reports/headingfit.h"
#include "platform/reports/preview.h"
#include "reports/receivables/contra.h"
#include "reports/receivables/contra2.h"
#include "reports/receivables/register.h"
#include "tests/support/reportwindows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

using namespace tv;
using namespace Qt::StringLiterals;
namespace rr = tv::receivables_reports;

// Prints a QString as quoted text in failure messages. Moving it into the unnamed namespace would
// hide it from GoogleTest's lookup.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Covers two reports fed by kavGetContra, which picks its form from the type of the parameters:
// ContraPasswords sums charges per password, ContraWithout lists charges that have none. For each
// form one test checks the rows alone and another goes through its window. A further test feeds
// hand-made rows to the layouts to check grouping and sums. SetUp books only master data, so each
// test adds its own charges with doc().
class Passwords : public test::ReportWindowTest {
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        exec("INSERT INTO MONEDAS(CODIGO, MONEDA) VALUES('Q', 'Quetzal')");
        exec("INSERT INTO MONEDAS(CODIGO, MONEDA) VALUES('USDOL', 'Dolares')");
        // FC, FD and FAC share TIPO2 'F' while ND has 'D'. The codes also differ in length, which
        // brings out the padding in the type list of the second window.
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA, TIPO2) "
             "VALUES('FC', 'FACTURA', 'C', 'Q', 'F')");
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA, TIPO2) "
             "VALUES('ND', 'NOTA DEBITO', 'C', 'Q', 'D')");
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA, TIPO2) "
             "VALUES('FD', 'FACTURA US', 'C', 'USDOL', 'F')");
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA, TIPO2) "
             "VALUES('FAC', 'FACTURA CAMBIARIA', 'C', 'Q', 'F')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, PAGOS, TELEFONO) VALUES('001', 'ALFA', 'LUISA', '2222-0001')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, PAGOS, TELEFONO) VALUES('002', 'BETA', 'PEDRO', '2222-0002')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE) VALUES('003', 'GAMMA')");
    }
    // A charge dated `fecha`; with `contra` its password paid on `pago`.
    void doc(const char *type, int n, const char *client, const QDate &fecha, int valor, int saldo, int contra = 0,
             const QDateTime &pago = {}, int postfechado = 0)
    {
        // VALOR and SALDO are set apart here, so a charge can be partly paid (200 and 150) or paid
        // off (500 and 0). A `contra` of 0 and an invalid `pago` are stored as NULL, which is what
        // marks a charge without a password. VENCE is 30 days after `fecha`.
        db.prepare(u"INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, VENCE, TIPO, VALOR, SALDO, "
                   "CONTRASENA, FECHA_PAGO, POSTFE_VAL) VALUES(?, ?, ?, ?, ?, ?, 'C', ?, ?, ?, ?, ?)"_s)
            .add(QString(QString::fromLatin1(type) + QString::number(n)))
            .add(QString::fromLatin1(type))
            .add(n)
            .add(QString::fromLatin1(client))
            .add(QDateTime(fecha, {9, 0}))
            .add(QDateTime(fecha.addDays(30), {}))
            .add(QVariant::fromValue(Money(valor)))
            .add(QVariant::fromValue(Money(saldo)))
            .add(contra ? QVariant(contra) : QVariant(QMetaType(QMetaType::Int)))
            .add(pago.isValid() ? QVariant(pago) : QVariant(QMetaType(QMetaType::QDateTime)))
            .add(QVariant::fromValue(Money(postfechado)))
            .exec();
    }
    // "column=value ..." of each row, amounts as plain numbers.
    static QStringList rowsOf(const reports::RowSet &rows, const QStringList &columns)
    {
        QStringList out;
        for (int r = 0; r < rows.rowCount(); ++r) {
            QStringList l;
            for (const QString &c : columns) {
                const QVariant v = rows.value(r, c);
                // Money is turned into a plain number, a date-time loses its year and hour, and
                // the rest goes in as text. A NULL gives an empty text, which leaves two blanks in
                // a row in the joined line.
                l << (v.userType() == qMetaTypeId<Money>()   ? QString::number(Money::fromVariant(v).toDouble())
                      : v.userType() == QMetaType::QDateTime ? v.toDate().toString(u"dd/MM"_s)
                                                             : v.toString());
            }
            out << l.join(u' ');
        }
        return out;
    }
};

// Five of the eight charges each fail one condition; the other three make up the two expected
// rows.
TEST_F(Passwords, TheFirstFormSumsTheOpenChargesPerClientAndPasswordPaidByTheDate)
{
    const QDate day(2026, 3, 16);
    doc("FC", 1, "001", {2026, 2, 1}, 100, 100, 11, {{2026, 3, 10}, {}});
    // A debit note under the same password: the sum goes over different charge types, and takes
    // the open 150, not the original 200.
    doc("ND", 2, "001", {2026, 2, 2}, 200, 150, 11, {{2026, 3, 10}, {}});
    doc("FC", 3, "001", {2026, 2, 3}, 300, 300, 12, {{2026, 3, 17}, {}});  // paid after the day
    doc("FC", 4, "001", {2026, 2, 4}, 400, 400);                           // no password
    doc("FC", 5, "001", {2026, 2, 5}, 500, 0, 13, {{2026, 3, 10}, {}});    // paid off
    // Paid at 23:00 on the closing day itself. It must still count, so the date limit has to cover
    // the whole day and not stop at midnight or at the time of the run.
    doc("FC", 6, "002", {2026, 2, 6}, 60, 60, 21, {{2026, 3, 16}, {23, 0}});
    doc("FD", 7, "002", {2026, 2, 7}, 70, 70, 22, {{2026, 3, 10}, {}});  // another currency
    doc("FC", 8, "003", {2026, 2, 8}, 80, 80, 31, {{2026, 3, 10}, {}});  // out of the range
    const QStringList columns{u"CLIENTE"_s,    u"PAGOS"_s,      u"TELEFONO"_s, u"CONTRASENA"_s,
                              u"FECHA_PAGO"_s, u"DOCUMENTOS"_s, u"VALOR"_s,    u"SALDO"_s};
    const reports::RowSet rows = rr::kavGetContra(db, rr::ContraPasswords{u"001"_s, u"002"_s, day, u"Q"_s});
    EXPECT_EQ(rows.columns(), columns + QStringList{u"REPORTDATE"_s});
    // Password 11 joins documents 1 and 2: two documents, 100 + 200 = 300 in value and 100 + 150 =
    // 250 open.
    EXPECT_EQ(rowsOf(rows, columns),
              (QStringList{u"001 LUISA 2222-0001 11 10/03 2 300 250"_s, u"002 PEDRO 2222-0002 21 16/03 1 60 60"_s}));
    // Holds a time of day, which the call's date doesn't have, so it is the moment of the run and
    // not the parameter.
    EXPECT_EQ(rows.value(0, u"REPORTDATE"_s).toDateTime(), QDateTime({2026, 3, 16}, {10, 30}));
}

// Tries both entries of the type list, then a print that fails, and checks after each whether the
// window can be used.
TEST_F(Passwords, OnlyTheSummaryPrintsWithTheCallsParametersAndTheWindowComesBackAtTheRunsEnd)
{
    doc("FC", 1, "001", {2026, 2, 1}, 100, 100, 11, {{2026, 3, 10}, {}});
    doc("FC", 2, "003", {2026, 2, 2}, 80, 30, 31, {{2026, 3, 12}, {}});
    rr::RegisterReceivableReportWindows();
    test::ExpectMenuOpens({{"rptCxC(7)", "frmCXC_ContraR"}});
    core::ctx().SessionUserCode = u"ana"_s;
    auto &w = test::openRegistered<rr::frmCXC_ContraR>("frmCXC_ContraR");
    EXPECT_EQ(w.windowTitle(), u"Rerpote de Contraseñas"_s);
    // The range defaults to the first and last client codes on file.
    EXPECT_EQ(w.cInicial->text(), u"001"_s);
    EXPECT_EQ(w.cFinal->text(), u"003"_s);
    EXPECT_EQ(w.fFinal->date(), QDate(2026, 3, 16));
    ASSERT_EQ(w.tTipo->count(), 2);
    EXPECT_EQ(w.tTipo->itemText(0), u"R - Resumido"_s);
    EXPECT_EQ(w.tTipo->itemText(1), u"D - Detallado"_s);
    EXPECT_EQ(w.tTipo->currentIndex(), 0);

    // The detailed form prints nothing and says nothing.
    w.tTipo->setCurrentIndex(1);
    w.btImprimir->click();
    EXPECT_FALSE(w.report());
    EXPECT_FALSE(w.lastCall());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(ui::Messages::texts().isEmpty());

    // Back to the summary, the entry that does print.
    w.tTipo->setCurrentIndex(0);
    w.btImprimir->click();
    QPointer<rr::drCxC_Contra> r = w.report();
    ASSERT_TRUE(r && r->preview());
    ASSERT_TRUE(w.lastCall());
    const rr::ContraPasswords &call = *w.lastCall();
    // ContraReporte gives the number of the form from the parameter type: 1 for ContraPasswords, 2
    // for ContraWithout.
    EXPECT_EQ(rr::ContraReporte(call), 1);
    EXPECT_EQ(call.clienteInicial, u"001"_s);
    EXPECT_EQ(call.clienteFinal, u"003"_s);
    EXPECT_EQ(call.fecha, QDate(2026, 3, 16));
    EXPECT_EQ(call.moneda, u"Q"_s) << "without the blanks of the list";
    EXPECT_FALSE(w.isEnabled()) << "until the run ends";
    // Carries the run to its end without an event loop. The window is enabled by that alone; the
    // preview has not been closed at this point.
    r->finishRun();
    EXPECT_TRUE(w.isEnabled());
    const auto &margins = r->layout().margins;
    EXPECT_EQ(QList<int>({margins.left, margins.top, margins.right, margins.bottom}), QList<int>({720, 720, 720, 720}));
    EXPECT_EQ(r->layout().orientation, QPageLayout::Portrait);
    EXPECT_TRUE(r->tools().isEmpty()) << "no export";
    const QStringList t = test::printedLines(r);
    // The totals are 100 + 80 = 180.00 and 100 + 30 = 130.00. The texts contain Ñ and ñ, so they
    // have to be read as UTF-8; Latin-1 would turn each into two wrong characters.
    for (const char *s :
         {"DISTRIBUIDORA TRALVIO", "Reporte de Contraseñas de Cobro", "DEL CLIENTE: 001  AL CLIENTE: 003",
          "AL: 16-Mar-2026", "MONEDA: Q    -Quetzal", "LUISA", "2222-0001", "CONTRASEÑA", "10-Mar-2026", "12-Mar-2026",
          "180.00", "130.00", "ana", "PAGINA:"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.join(u'|').toStdString();
    EXPECT_TRUE(reports::HeadingsCut(r->layout()).isEmpty())
        << reports::HeadingsCut(r->layout()).join(u", "_s).toStdString();

    // A failing statement leaves the window enabled.
    exec("DROP TABLE CXC_ENC");
    // The query now fails for lack of its table, which is why this step has to be the last of the
    // test.
    w.btImprimir->click();
    EXPECT_TRUE(w.isEnabled());
    // No message came up earlier in the test, so exactly one is expected, and at(0) below needs it
    // to be there.
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown().at(0).informative, u"NO SE PUDO GENERAR EL REPORTE"_s);
}

// Uses neither window nor query: the rows are made by hand so that one client can appear twice
// with another in between.
TEST_F(Passwords, SubtotalsRestartAtEachChangeOfClientAndTheSummaryLayoutTotalsTheRows)
{
    // Rows of one client apart from each other make two groups.
    reports::RowSet rows({u"CLIENTE"_s, u"PAGOS"_s, u"TELEFONO"_s, u"CONTRASENA"_s, u"FECHA_PAGO"_s, u"DOCUMENTOS"_s,
                          u"VALOR"_s, u"SALDO"_s, u"REPORTDATE"_s});
    // Values go in by position and have to follow the column list above. Contact, telephone and
    // dates are the same in each row, so only the client code can cause a new group.
    const auto add = [&](const char *client, int contra, int docs, int valor, int saldo) {
        rows.addRow({QString::fromLatin1(client), u"P"_s, u"T"_s, contra, QDateTime({2026, 3, 10}, {}), docs,
                     QVariant::fromValue(Money(valor)), QVariant::fromValue(Money(saldo)),
                     QDateTime({2026, 3, 16}, {10, 30})});
    };
    // The first group sums to 100 + 200 = 300.00 and 90 + 170 = 260.00. Row 13 starts afresh at
    // 1,000.00 and 500.00 instead of adding to it.
    add("001", 11, 2, 100, 90);
    add("001", 12, 1, 200, 170);
    add("002", 21, 3, 40, 30);
    add("001", 13, 4, 1000, 500);
    QWidget window;
    auto *r = new rr::drCxC_Contra(&window);
    // The report asks this function for its rows in place of the database, so it must be set
    // before Run. The lambda keeps its own copy of them.
    r->dcRepo.setSource([rows] { return rows; });
    r->Run();
    QStringList t = test::printedLines(r);
    // Two clients but three headings, because a group ends when the code changes and not when the
    // client is finished.
    EXPECT_EQ(t.count(u"CLIENTE:"_s), 3);
    // The grand totals go over all groups: 300 + 40 + 1000 = 1,340.00, 260 + 30 + 500 = 790.00,
    // and 2 + 1 + 3 + 4 = 10 documents.
    for (const char *s : {"300.00", "260.00", "1,000.00", "500.00", "1,340.00", "790.00", "10"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(s))) << s << "\n" << t.join(u'|').toStdString();
    EXPECT_EQ(t.count(u"40.00"_s), 2) << "the second client's row and its sum";
    r->finishRun();
    r->Unload();

    // Disabled by hand, as no report window does it in this test; closing the layout must enable
    // it again.
    window.setEnabled(false);
    auto *res = new rr::drCXC_ContraRes(&window);
    // Rows and heading have to be in place before Show. The same four rows are used, so the totals
    // must match those of the grouped layout.
    res->setRows(reports::flatData(rows));
    res->Controls(u"lNomCom"_s).caption = u"DISTRIBUIDORA TRALVIO"_s;
    res->Show();
    t = test::printedLines(res);
    for (const char *s : {"REPORTE DE CONTRASEÑAS", "CONTACTO", "FECHA PAGO", "DOCUMENTOS", "10-Mar-2026",
                          "TOTAL:", "1,340.00", "790.00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.join(u'|').toStdString();
    EXPECT_TRUE(reports::HeadingsCut(res->layout()).isEmpty())
        << reports::HeadingsCut(res->layout()).join(u", "_s).toStdString();
    test::closeReport(res);
    EXPECT_TRUE(window.isEnabled());
}

// Each of four charges fails one condition: it has a password, lies before the range, is paid off,
// or is of another type. FC against FAC also shows that the code is matched whole.
TEST_F(Passwords, TheSecondFormListsTheOpenChargesOfTheTypeWithoutAPassword)
{
    // The cheque amount stays in its own column: SALDO still reads 100 next to the 30.
    doc("FAC", 1, "001", {2026, 3, 2}, 100, 100, 0, {}, 30);
    doc("FAC", 2, "002", {2026, 3, 5}, 50, 50, 21, {{2026, 3, 20}, {}});  // has a password
    doc("FAC", 3, "003", {2026, 2, 28}, 60, 60);                          // before the range
    doc("FAC", 4, "001", {2026, 3, 10}, 80, 0);                           // paid off
    doc("FC", 5, "001", {2026, 3, 3}, 90, 90);                            // another type
    // Dated on the last day of the range, which is included. With no client row it is kept with an
    // empty name.
    doc("FAC", 6, "099", {2026, 3, 16}, 70, 70);                          // a client not in CLIENTES
    const QStringList columns{u"NUMERO"_s, u"FECHA"_s, u"VENCE"_s, u"CLIENTE"_s,
                              u"NOMBRE"_s, u"VALOR"_s, u"SALDO"_s, u"POSTFECHADOS"_s};
    const rr::ContraCall call = rr::ContraWithout{{2026, 3, 1}, {2026, 3, 16}, u"FAC"_s};
    // The same ContraReporte as for the passwords, now answering 2 because the call was built from
    // ContraWithout.
    EXPECT_EQ(rr::ContraReporte(call), 2);
    const reports::RowSet rows = rr::kavGetContra(db, call);
    EXPECT_EQ(rows.columns(), columns + QStringList{u"REPORTDATE"_s});
    // VENCE follows from doc(): 2 March plus 30 days is 1 April, and 16 March plus 30 is 15 April.
    EXPECT_EQ(rowsOf(rows, columns),
              (QStringList{u"1 02/03 01/04 001 ALFA 100 100 30"_s, u"6 16/03 15/04 099  70 70 0"_s}));
}

// Goes from the date defaults through the type list to the print, then prints a second time into
// the open preview.
TEST_F(Passwords, DocumentsWithoutPasswordSendTheTrimmedTypeAndTitleTheWholeItem)
{
    doc("FAC", 1, "001", {2026, 3, 2}, 100, 100, 0, {}, 30);
    // Dated on the first day of the range and partly paid, so that the value and balance totals
    // differ.
    doc("FAC", 6, "002", {2026, 3, 1}, 70, 40);
    rr::RegisterReceivableReportWindows();
    test::ExpectMenuOpens({{"rptCxC(20)", "frmCXC_ContraR2"}});
    core::ctx().SessionUserCode = u"ana"_s;
    // On the first of the month both pickers show the day.
    Clock::freeze(QDateTime({2026, 3, 1}, {9, 0}));
    auto &w = test::openRegistered<rr::frmCXC_ContraR2>("frmCXC_ContraR2");
    EXPECT_EQ(w.windowTitle(), u"Reporte de Documentos sin Contraseña"_s);
    EXPECT_EQ(w.fInicial->date(), QDate(2026, 3, 1));
    EXPECT_EQ(w.fFinal->date(), QDate(2026, 3, 1));
    // Three entries for four transaction types, as many as carry TIPO2 'F'. The code is padded to
    // six characters before the dash.
    ASSERT_EQ(w.cbTran->count(), 3);
    EXPECT_EQ(w.cbTran->itemText(0), u"FC    - FACTURA"_s);
    EXPECT_EQ(w.cbTran->currentIndex(), 0);
    // Closing and showing the same window again proves that the dates are set at each showing and
    // not just once. By the 16th the start goes back to the first of the month and the end is the
    // day itself.
    w.close();
    Clock::freeze(QDateTime({2026, 3, 16}, {10, 30}));
    w.show();
    EXPECT_EQ(w.fInicial->date(), QDate(2026, 3, 1));
    EXPECT_EQ(w.fFinal->date(), QDate(2026, 3, 16));

    // The second entry is FAC. The query gets the bare code, while the heading prints the whole
    // padded item.
    w.cbTran->setCurrentIndex(1);
    w.btImprimir->click();
    QPointer<rr::drCxC_Contra2> r = w.report();
    ASSERT_TRUE(r && r->preview());
    ASSERT_TRUE(w.lastCall());
    EXPECT_EQ(w.lastCall()->cxcTransaccion, u"FAC"_s);
    EXPECT_EQ(w.lastCall()->fechaInicial, QDate(2026, 3, 1));
    EXPECT_EQ(w.lastCall()->fechaFinal, QDate(2026, 3, 16));
    EXPECT_FALSE(w.isEnabled());
    r->finishRun();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(r->tools().isEmpty()) << "no export";
    EXPECT_EQ(r->layout().margins.left, 720);
    const QStringList t = test::printedLines(r);
    // Value is 100 + 70 = 170.00, balance 100 + 40 = 140.00, and the cheques 30.00. 01-Abr-2026
    // shows the Spanish month names.
    for (const char *s :
         {"DISTRIBUIDORA TRALVIO", "Documentos sin Contraseña", "TRANSACCION: FAC   - FACTURA CAMBIARIA",
          "DEL: 01-Mar-2026  AL: 16-Mar-2026", "NUMERO", "CLIENTE", "PROVISION", "02-Mar-2026", "01-Abr-2026", "ALFA",
          "BETA", "170.00", "140.00", "30.00", "ana", "PAGINA:"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.join(u'|').toStdString();
    EXPECT_TRUE(reports::HeadingsCut(r->layout()).isEmpty())
        << reports::HeadingsCut(r->layout()).join(u", "_s).toStdString();

    // Nothing in the range: the headings and zero totals, in the same preview.
    reports::PreviewWindow *preview = r->preview();
    w.fInicial->setDate({2026, 4, 1});
    w.fFinal->setDate({2026, 4, 30});
    w.btImprimir->click();
    // A second print while the preview is open must reuse the same report object, not make another
    // one.
    EXPECT_EQ(w.report(), r.data());
    EXPECT_EQ(r->preview(), preview);
    r->finishRun();
    const QStringList empty = test::printedLines(r);
    EXPECT_TRUE(empty.contains(u"PROVISION"_s));
    // One zero total each for value, balance and cheques.
    EXPECT_EQ(empty.count(u"0.00"_s), 3) << empty.join(u'|').toStdString();
}

}  // namespace
