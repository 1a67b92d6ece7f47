// Rejected cheques: the list of a client's cheque payments and the rejection
// recorded through the database, the older direct entry, and the report.
#include "core/workcontext.h"
#include "platform/settings/inifile.h"
#include "platform/ui/datepicker.h"
#include "receivables/cheques/rechazados_window.h"
#include "receivables/cheques/rechazadosre.h"
#include "receivables/cheques/rejected.h"
#include "search/frmbusquedas.h"
#include "tests/receivables/cheques/fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using namespace tv;
using namespace tv::cheques;
using namespace Qt::StringLiterals;
using tv::core::ctx;
using ui::Answer;
using ui::Messages;

namespace {

// Runs the rejected-cheque windows and the procedure call against a seeded database and checks
// both the messages shown and the rows written. SetUp makes CR the rejection type of QTZ with 40
// as its next number and adds two reasons; paidByCheque then stores the receipts that a test tries
// to reject. Replies are queued in Messages before the call that asks for them, and clearShown
// empties the messages so that shown() holds just those of the last action. The expected document
// numbers depend on the order of successful rejections within a test: the first is CR-40, the next
// CR-41.
class Rejected : public test::ChequeTest {
protected:
    void SetUp() override
    {
        ChequeTest::SetUp();
        // Kept because the deposit rows refer to the bank account by this id; paidByCheque must
        // not run before it is set.
        account = applying();
        type("RC", "RECIBO DE CAJA", "A", "M");
        // The last argument is the type's next number, so the first rejection becomes CR-40 and
        // leaves the counter at 41.
        type("CR", "CARGO POR CHEQUE RECHAZADO", "C", "A", 40);
        // The type is set for QTZ alone; the refusal of the dollar cheque rests on USD having
        // none.
        exec("UPDATE MONEDAS SET CH_RECHAZADOS = 'CR' WHERE CODIGO = 'QTZ'");
        exec("INSERT INTO CXC_MOTIVOS_RECHAZOS(IDMOTIVO_RECHAZO, DESCRIPCION) VALUES('01', 'FONDOS INSUFICIENTES')");
        exec("INSERT INTO CXC_MOTIVOS_RECHAZOS(IDMOTIVO_RECHAZO, DESCRIPCION) VALUES('02', 'FIRMA NO REGISTRADA')");
    }
    /// Receipt RC-`numero` of c01 paid with cheque `cheque` of BANCO AGRICOLA;
    /// deposited on slip 4711 when `deposited`. Returns the cheque line's IDTABLA.
    QString paidByCheque(int numero, const char *cheque, bool deposited, const char *moneda = "QTZ")
    {
        // The receipt starts with nothing applied: VALOR and SALDO are both 500. A test that needs
        // an application adds its own CXC_DET row.
        db::Query e(db, u"INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, TIPO, VALOR, ABONO, "
                        "SALDO) VALUES(:id, 'RC', :n, 'c01', :f, 'A', 500, 0, 500)"_s);
        e.bind(u":id"_s, u"RC-%1"_s.arg(numero)).bind(u":n"_s, numero).bind(u":f"_s, QDate(2026, 3, 5)).exec();
        // The currency goes into the payment line with rate 1, so TOTAL stays 500 for a dollar
        // cheque too.
        db::Query p(db, u"INSERT INTO CXC_PAGOS(MOV_ID, CXC_TRANSACCION, NUMERO, TIPO_PAGO, BANCO, NUMERO_EX, MONEDA, "
                        "TASA, VALOR, TOTAL) VALUES(:id, 'RC', :n, 'CH', 'BANCO AGRICOLA', :ch, :m, 1, 500, 500)"_s);
        p.bind(u":id"_s, u"RC-%1"_s.arg(numero))
            .bind(u":n"_s, numero)
            .bind(u":ch"_s, cheque)
            .bind(u":m"_s, moneda)
            .exec();
        // The deposit is tied to the receipt's type and number, not to the cheque number. Leaving
        // this row out is what makes a cheque count as not deposited.
        if (deposited) {
            db::Query d(db, u"INSERT INTO BANCOS_DEPOSITOS(IDBANCOCUENTA, NUMERO, CXC_TRANSACCION, CXC_NUMERO, "
                            "USUARIO, FECHA) VALUES(:c, '4711', 'RC', :n, 'ana', :f)"_s);
            d.bind(u":c"_s, account.toLongLong()).bind(u":n"_s, numero).bind(u":f"_s, QDate(2026, 3, 6)).exec();
        }
        // The highest id is that of the line just inserted, as long as ids ascend and nothing else
        // writes payments in between.
        return db.scalar(u"SELECT MAX(IDTABLA) FROM CXC_PAGOS"_s).toString();
    }
    // Messages raised while opening are dropped, so a test's first comparison holds only what its
    // own steps caused. It can be called again after the window was closed, as the column width
    // test does.
    frmCXC_Rechazados2 *openList()
    {
        auto *w = window<frmCXC_Rechazados2>("frmCXC_Rechazados2");
        w->show();
        activate(w);
        clearShown();
        return w;
    }
    QString account;
};

// Takes one cheque from an unknown client code to the stored rejection. The closed-month attempt
// comes first in the same detail window, so the zero count proves that it wrote nothing before the
// accepted date is sent.
TEST_F(Rejected, ARejectionThroughTheListAndItsDetail)
{
    paidByCheque(20, "777", true);
    auto *w = openList();
    w->Cliente->setText(u"zz"_s);
    // LoadList reads the client from the box; an unknown code gives the message and empties the
    // box.
    w->LoadList();
    EXPECT_EQ(shown(), QStringList{u"CLIENTE INVALIDO"_s});
    EXPECT_TRUE(w->Cliente->text().isEmpty());
    w->Cliente->setText(u"c01"_s);
    w->LoadList();
    EXPECT_EQ(w->Nombre->text(), u"ACME"_s);
    ASSERT_EQ(w->lvData->topLevelItemCount(), 1);
    EXPECT_EQ(w->lvData->topLevelItem(0)->text(6), u"777"_s);
    EXPECT_EQ(w->lvData->topLevelItem(0)->text(8), u"500.00"_s);

    // No line is selected by the test: the detail opens on the one line that was loaded.
    w->OpenDetail();
    auto *det = window<frmCxC_RechazadosDet>("frmCxC_RechazadosDet");
    ASSERT_TRUE(det->isVisible());
    // The list stays disabled while its detail is open and must be enabled again once the detail
    // closes.
    EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(det->Numero_Ex->text(), u"777"_s);
    // This is the bank of the deposit account, not BANCO AGRICOLA, on which the cheque is drawn
    // and which the stored rejection keeps.
    EXPECT_EQ(det->Banco_Dep->text(), u"BANCO INDUSTRIAL"_s);
    EXPECT_EQ(det->Cuenta->text(), u"001-1"_s);
    EXPECT_EQ(det->Boleta->text(), u"4711"_s);
    ASSERT_EQ(det->Motivo->count(), 2);
    EXPECT_EQ(det->Motivo->itemText(0), u"01 - FONDOS INSUFICIENTES"_s);
    // Index 1 is the second reason, so the stored row must carry '02' and not the first entry's
    // '01'.
    det->Motivo->setCurrentIndex(1);
    // A closed month: nothing is sent.
    det->Fecha->setDate(QDate(2026, 2, 20));
    clearShown();
    det->Grabar();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith(u"LA FECHA DEL DOCUMENTO A OPERAR SE ENCUENTRA EN UN MES CERRADO"_s));
    // The refusal leaves the detail open, so the date can be corrected and sent again without
    // choosing the cheque anew.
    EXPECT_TRUE(det->isVisible());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CXC_RECHAZADOS"_s), 0);

    det->Fecha->setDate(QDate(2026, 3, 16));
    clearShown();
    det->Grabar();
    EXPECT_EQ(shown(), QStringList{u"CHEQUE RECHAZADO, SE GENERO EL DOCUMENTO CR-40"_s});
    EXPECT_FALSE(det->isVisible());
    EXPECT_TRUE(w->isEnabled());
    db::Query r(db, u"SELECT * FROM CXC_RECHAZADOS"_s);
    r.exec();
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.text(u"CLIENTE"_s), u"c01"_s);
    EXPECT_EQ(r.text(u"BANCO"_s), u"BANCO AGRICOLA"_s);
    EXPECT_EQ(r.text(u"NUMERO_CH"_s), u"777"_s);
    EXPECT_EQ(r.text(u"CXC_TRANSACCION_CR"_s), u"CR"_s);
    EXPECT_EQ(r.integer(u"CXC_NUMERO_CR"_s), 40);
    EXPECT_EQ(r.text(u"CXC_TRANSACCION_REC"_s), u"RC"_s);
    EXPECT_EQ(r.integer(u"CXC_NUMERO_REC"_s), 20);
    EXPECT_EQ(r.text(u"IDMOTIVO_RECHAZO"_s), u"02"_s);
    // The date comes from the detail window; the receipt is of 5 March and its deposit of 6 March.
    EXPECT_EQ(r.date(u"FECHA_CR"_s), QDate(2026, 3, 16));
    db::Query c(db, u"SELECT * FROM CXC_ENC WHERE MOV_ID = 'CR-40'"_s);
    c.exec();
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.text(u"TIPO"_s), u"C"_s);
    EXPECT_EQ(c.money(u"VALOR"_s).toString(2), u"500.00"_s);
    // The new charge is open for its whole amount: VALOR and SALDO are both the cheque's 500.
    EXPECT_EQ(c.money(u"SALDO"_s).toString(2), u"500.00"_s);
    // The receipt has no application to an invoice, which gives 1; the older entry's test covers
    // the 0.
    EXPECT_EQ(c.integer(u"CORTE_VENTA"_s), 1);
    EXPECT_EQ(c.text(u"DESCRIPCION"_s), u"GENERACION AUTOMATICA"_s);
    // The document took 40, so the counter now holds the number for the next one.
    EXPECT_EQ(count(u"SELECT CORRELATIVO FROM CXC_TRANSACCIONES WHERE CODIGO = 'CR'"_s), 41);
}

// Puts three cheques to the procedure directly, then one of them through the detail window. Of the
// four direct calls a single one may write, and the counts after them check this.
TEST_F(Rejected, TheProcedureRefusesWhatCannotBeRejected)
{
    const QString deposited = paidByCheque(20, "777", true);
    const QString notDeposited = paidByCheque(21, "888", false);
    // This cheque is deposited, so its currency is the one thing left to refuse it.
    const QString dollars = paidByCheque(22, "999", true, "USD");
    // Calls the procedure with operation B and returns ERRDESC from its first row. Success and
    // refusal both arrive as text in that column, so the callers must compare the wording to tell
    // them apart.
    const auto reject = [&](const QString &idc) {
        RechazadosArgs a;
        a.idc = idc.toLongLong();
        a.usuario = u"ana"_s;
        a.frechazo = QDate(2026, 3, 16);
        return kavGetRechazados(db, u"B"_s, a).value(0, u"ERRDESC"_s).toString();
    };
    EXPECT_EQ(reject(notDeposited), u"CHEQUE NO DEPOSITADO NO SE PUEDE RECHAZAR"_s);
    EXPECT_EQ(reject(dollars), u"NO EXISTE TRANSACCION DEFINIDA PARA CHEQUES RECHAZADOS CON ESTA MONEDA"_s);
    EXPECT_EQ(reject(deposited), u"CHEQUE RECHAZADO, SE GENERO EL DOCUMENTO CR-40"_s);
    // The same cheque a second time: the rejection stored by the call before is what refuses it.
    EXPECT_EQ(reject(deposited), u"ESTE DOCUMENTO YA FUE OPERADO CON ANTERIORIDAD"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CXC_RECHAZADOS"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CXC_ENC WHERE CXC_TRANSACCION = 'CR'"_s), 1);

    // The detail window shows a cheque not deposited and still asks the procedure.
    auto *w = openList();
    w->Cliente->setText(u"c01"_s);
    w->LoadList();
    // The list leaves out neither the cheque already rejected nor the one not deposited; refusing
    // is left to the later steps.
    ASSERT_EQ(w->lvData->topLevelItemCount(), 3);
    w->lvData->setCurrentItem(w->lvData->topLevelItem(1));
    w->OpenDetail();
    auto *det = window<frmCxC_RechazadosDet>("frmCxC_RechazadosDet");
    // Without a deposit the bank box carries the refusal text in place of a bank name.
    EXPECT_EQ(det->Banco_Dep->text(), u"CHEQUE NO DEPOSITADO NO SE PUEDE RECHAZAR"_s);
    clearShown();
    det->btActualizar->click();
    EXPECT_EQ(shown(), QStringList{u"CHEQUE NO DEPOSITADO NO SE PUEDE RECHAZAR"_s});
    // A refusal by the procedure closes the detail, whereas a closed month keeps it open.
    EXPECT_FALSE(det->isVisible());
}

// Follows one column's width through closing and reopening, then opens the list as a second user
// who has stored nothing.
TEST_F(Rejected, ColumnWidthsAreKeptPerUser)
{
    auto *w = openList();
    // The default is 1440 / 15 = 96 pixels.
    EXPECT_EQ(w->lvData->columnWidth(2), 1440 / 15);
    EXPECT_TRUE(w->lvData->isColumnHidden(0));
    w->lvData->setColumnWidth(2, 200);
    w->close();
    const QString ini = DataIniPath();
    // The section is the user code followed by -CR, the key is C and the column index, and the
    // value is the width times 15: 200 * 15 = 3000.
    EXPECT_EQ(ReadIni(ini, u"ana-CR"_s, u"C2"_s, {}), u"3000"_s);
    // The hidden column is stored with width 0.
    EXPECT_EQ(ReadIni(ini, u"ana-CR"_s, u"C0"_s, {}), u"0"_s);
    w = openList();
    EXPECT_EQ(w->lvData->columnWidth(2), 200);
    w->close();
    // The user must change while the window is closed, because the widths are taken when it opens.
    // With no section for luis the default of 96 pixels returns.
    ctx().SessionUserCode = u"luis"_s;
    w = openList();
    EXPECT_EQ(w->lvData->columnWidth(2), 1440 / 15);
}

// Passes several cheques through the older window in one database, so later steps build on earlier
// ones: 777 becomes CR-40, 778 becomes CR-41, and 779 is refused each time and stays available for
// the next attempt.
TEST_F(Rejected, TheOlderEntryRecordsTheRejectionItself)
{
    type("FV", "FACTURA", "C", "M");
    // With TIPO2 'F' on the type and a CXC_DET line for RC-21, receipt 21 has an invoice
    // application that receipt 20 lacks. The two CORTE_VENTA checks rest on that difference.
    exec("UPDATE CXC_TRANSACCIONES SET TIPO2 = 'F' WHERE CODIGO = 'FV'");
    paidByCheque(20, "777", true);
    paidByCheque(21, "778", true);
    exec("INSERT INTO CXC_DET(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, CXC_TRANSACCION_ABO, NUMERO_ABO, VALOR) "
         "VALUES('RC-21', 'RC', 21, 'c01', 'FV', 1, 100)");
    auto *w = window<frmCXC_Rechazados>("frmCXC_Rechazados");
    w->show();
    // Fills in client, bank and number again on each attempt, since a successful save empties the
    // boxes.
    const auto enter = [&](const char *cheque) {
        w->tCliente->setText(u"c01"_s);
        w->tBanco->setCurrentText(u"BANCO AGRICOLA"_s);
        w->tNumero_Ch->setText(QString::fromLatin1(cheque));
        clearShown();
    };
    enter("777");
    // Must be queued before Grabar, which asks its question before it returns. Yes keeps the
    // window open and emptied; No, further down, closes it.
    Messages::answerNext(Answer::Yes);
    w->Grabar();
    EXPECT_EQ(shown(), QStringList{u"REGISTRO INGRESADO EXITOSAMENTE, DESEA OPERAR OTRO?"_s});
    EXPECT_TRUE(w->tCliente->text().isEmpty());  // cleared for another
    EXPECT_EQ(count(u"SELECT CORTE_VENTA FROM CXC_ENC WHERE MOV_ID = 'CR-40'"_s), 1);
    // An invoice application of the receipt gives CORTE_VENTA 0.
    enter("778");
    Messages::answerNext(Answer::No);
    w->Grabar();
    EXPECT_EQ(count(u"SELECT CORTE_VENTA FROM CXC_ENC WHERE MOV_ID = 'CR-41'"_s), 0);
    EXPECT_FALSE(w->isVisible());

    // The No above closed the window, so it has to be shown again before more cheques are entered.
    w->show();
    enter("777");
    w->Grabar();
    EXPECT_EQ(shown(), QStringList{u"ESTE DOCUMENTO YA FUE OPERADO CON ANTERIORIDAD"_s});
    // No receipt here carries 999; the same message serves an unknown number and one not
    // deposited.
    enter("999");
    w->Grabar();
    EXPECT_EQ(shown(), QStringList{u"ERROR: NUMERO DE CHEQUE INVALIDO O NO DEPOSITADO"_s});

    // A typed-number type: the reply must be a number.
    paidByCheque(22, "779", true);
    // With 'M' the document number is asked for instead of taken from the counter, so the next
    // attempts queue a typed reply.
    exec("UPDATE CXC_TRANSACCIONES SET TIPOCORRELATIVO = 'M' WHERE CODIGO = 'CR'");
    enter("779");
    Messages::typeNext(u"abc"_s);
    w->Grabar();
    EXPECT_EQ(shown(), QStringList{u"DEBE DE INGRESAR UN VALOR NUMERICO"_s});
    enter("779");
    // 41 was used for cheque 778 above, so it is refused as taken.
    Messages::typeNext(u"41"_s);
    w->Grabar();
    EXPECT_EQ(shown(),
              QStringList{u"EL NUMERO DE TRANSACCION QUE DESEA INGRESAR YA EXISTE, POR FAVOR INGRESE OTRO NUMERO"_s});
    exec("UPDATE MONEDAS SET CH_RECHAZADOS = NULL");
    enter("779");
    w->Grabar();
    EXPECT_EQ(shown(), QStringList{u"NO EXISTE TRANSACCION DEFINIDA PARA CHEQUES RECHAZADOS CON ESTA MONEDA"_s});
    // Only 777 and 778 were recorded; the refused attempts left no row.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CXC_RECHAZADOS"_s), 2);
}

// F1 searches at its release in the client, cheque and seller boxes; held
// down, it asks once, whether the repeats come marked or as a release and a
// press at one time stamp.
TEST_F(Rejected, F1SearchesAtItsReleaseOnceWhenHeld)
{
    // The seller boxes of the report work with this table, as the report's own test shows.
    exec("INSERT INTO VoduroravOru.VENDEDORES(IDVENDEDOR, NOMBRE) VALUES('v1', 'PEDRO')");
    auto *list = window<frmCXC_Rechazados2>("frmCXC_Rechazados2");
    auto *older = window<frmCXC_Rechazados>("frmCXC_Rechazados");
    auto *report = window<frmCXC_RechazadosRe>("frmCXC_RechazadosRe");
    // Pairs each box with the search kind it must request. Two of the windows appear twice, which
    // is why the loop shows and closes the window on every pass.
    const struct {
        QWidget *window;
        QLineEdit *box;
        int kind;
    } boxes[] = {{list, list->Cliente, 59},
                 {older, older->tCliente, 87},
                 {older, older->tNumero_Ch, 62},
                 {report, report->tVendedorInicial, 60},
                 {report, report->tVendedorFinal, 61}};
    search::frmBusquedas *d = search::frmBusquedas::instance();
    for (const auto &c : boxes) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        c.window->show();
        activate(c.window);
        c.box->setFocus();
        // Reset before each search, or the value left by the previous one on the same box would
        // satisfy the check.
        ctx().SearchKind = 0;
        QTest::keyPress(c.box, Qt::Key_F1);
        EXPECT_FALSE(d->isVisible()) << "the press alone asks nothing";
        QTest::keyRelease(c.box, Qt::Key_F1);
        ASSERT_TRUE(test::waitFor([&] { return d->isVisible(); }));
        EXPECT_EQ(ctx().SearchKind, c.kind);
        // The search dialog is a single instance shared by the boxes, so it must be closed before
        // the next search can be judged.
        d->close();
        for (const test::Repeats how : {test::Repeats::Unmarked, test::Repeats::Mixed}) {
            SCOPED_TRACE(how == test::Repeats::Mixed ? "mixed" : "unmarked");
            activate(c.window);
            ctx().SearchKind = 0;
            test::holdKey(c.box, Qt::Key_F1, 10, how);
            ASSERT_TRUE(d->isVisible());
            EXPECT_EQ(ctx().SearchKind, c.kind);
            // Repeats arriving after the dialog opened could have typed into its text box.
            EXPECT_TRUE(d->cConsulta->text().isEmpty()) << "nothing of the repeats reached it";
            d->close();
            EXPECT_FALSE(d->isVisible()) << "one search, gone with its closing";
            EXPECT_TRUE(c.window->isEnabled());
        }
        c.window->close();
    }
}

// Checks the seller range, the titles and the row counts of the report. The data is laid out so
// that the filter alone decides the counts: both clients have seller v1 and only c02 is marked
// JURIDICO.
TEST_F(Rejected, TheReport)
{
    exec("INSERT INTO VENDEDORES(CODIGO, NOMBRE) VALUES('v1', 'PEDRO')");
    exec("INSERT INTO VoduroravOru.VENDEDORES(IDVENDEDOR, NOMBRE) VALUES('v1', 'PEDRO')");
    // v9 exists in this table but not in the plain VENDEDORES. The range therefore ends at v9,
    // while the lookup of its name gives ERROR.
    exec("INSERT INTO VoduroravOru.VENDEDORES(IDVENDEDOR, NOMBRE) VALUES('v9', 'NADIE')");
    exec("UPDATE CLIENTES SET VENDEDOR = 'v1'");
    exec("UPDATE CLIENTES SET JURIDICO = 'S' WHERE CODIGO = 'c02'");
    exec("INSERT INTO CXC_RECHAZADOS(CLIENTE, BANCO, NUMERO_CH, VALOR, MONEDA, CXC_TRANSACCION_CR, CXC_NUMERO_CR) "
         "VALUES('c01', 'BANCO AGRICOLA', '1', 10, 'QTZ', 'CR', 1)");
    exec("INSERT INTO CXC_RECHAZADOS(CLIENTE, BANCO, NUMERO_CH, VALOR, MONEDA, CXC_TRANSACCION_CR, CXC_NUMERO_CR) "
         "VALUES('c02', 'BANCO AGRICOLA', '2', 20, 'QTZ', 'CR', 2)");
    ctx().CorporateName = u"DISTRIBUIDORA"_s;
    auto *w = window<frmCXC_RechazadosRe>("frmCXC_RechazadosRe");
    w->show();
    EXPECT_EQ(w->tVendedorInicial->text(), u"v1"_s);
    EXPECT_EQ(w->tVendedorFinal->text(), u"v9"_s);
    EXPECT_EQ(w->tVendedorInicialN->text(), u"PEDRO"_s);
    EXPECT_EQ(w->tVendedorFinalN->text(), u"ERROR"_s);
    EXPECT_TRUE(w->Tipo[0]->isChecked());
    // Chooses an option, prints and returns the title. The captions are read before Unload, and
    // Unload is also what enables the window again.
    const auto clients = [&](int tipo) {
        w->Tipo[tipo]->click();
        drCXC_RechazadosRe *r = w->Imprimir();
        EXPECT_TRUE(r);
        EXPECT_FALSE(w->isEnabled());
        const QString title = r->Controls(u"Titulo"_s).caption;
        EXPECT_EQ(r->Controls(u"lTitulo"_s).caption, u"MONEDA: QTZ  -QUETZALES"_s);
        r->Unload();
        EXPECT_TRUE(w->isEnabled());
        return title;
    };
    EXPECT_EQ(clients(2), u"REPORTE DE CHEQUES RECHAZADOS - Solo Clientes Juridico"_s);
    EXPECT_EQ(clients(0), u"REPORTE DE CHEQUES RECHAZADOS - Incluye clientes en Juridico"_s);
    RechazadosArgs a;
    a.moneda = u"QTZ"_s;
    a.vendedorInicial = u"v1"_s;
    a.vendedorFinal = u"v9"_s;
    // 01 returns both rejections; 02 and 03 each keep one of the two.
    for (const auto &[tipo, expected] : {std::pair{"01", 2}, {"02", 1}, {"03", 1}}) {
        a.tipo = QString::fromLatin1(tipo);
        EXPECT_EQ(kavGetRechazados(db, u"0"_s, a).rowCount(), expected) << tipo;
    }
    w->Reporte->setCurrentIndex(1);
    // With the second report chosen Imprimir returns null and leaves the window enabled, so a
    // caller must test the pointer before using it.
    EXPECT_EQ(w->Imprimir(), nullptr);
    EXPECT_TRUE(w->isEnabled());
}

}  // namespace
