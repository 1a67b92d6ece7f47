// Post-dated cheques: the list and its deletion, the registration, the
// provisions with the POSTFE_VAL mirror, and the report.
#include "core/workcontext.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/entryfields.h"
#include "receivables/cheques/postcon_window.h"
#include "receivables/cheques/postdet_window.h"
#include "receivables/cheques/postnew_window.h"
#include "receivables/cheques/postre.h"
#include "receivables/cheques/procedures.h"
#include "search/frmbusquedas.h"
#include "tests/receivables/cheques/fixture.h"
#include "tests/support/dates.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace tv;
using namespace tv::cheques;
using namespace Qt::StringLiterals;
using tv::core::ctx;
using ui::Messages;

namespace {

// The helpers bring each window to the state its caller would leave it in, then clear the
// messages, so that shown() holds just what the step under test says. The windows are shared by
// name: a test that fetches one again gets the object it used before, with whatever was left in
// it.
class PostDated : public test::ChequeTest {
protected:
    frmCXC_ChequesPostCon *openList()
    {
        auto *l = window<frmCXC_ChequesPostCon>("frmCXC_ChequesPostCon");
        l->show();
        activate(l);
        clearShown();
        return l;
    }
    /// The provisions window of cheque `numero`, as the list opens it.
    frmCXC_ChequesPostDet *openCheque(int numero)
    {
        auto *det = window<frmCXC_ChequesPostDet>("frmCXC_ChequesPostDet");
        // The flag and the cheque number are in place before show(), because the window loads the
        // cheque and its provisions while it opens.
        ctx().NewRecordFlag = true;
        det->tNumero->setText(QString::number(numero));
        det->show();
        clearShown();
        return det;
    }
    /// What a pick of the document search writes before it shows the provision window.
    frmCXC_ChequesPostEx *pick(const char *type, int numero, const char *moneda, const char *saldo,
                               const char *provision = "0.00")
    {
        // The provisions window is hidden as it would be during a pick; a successful entry or
        // Regresar brings it back. The boxes of the document are filled before show(), as the
        // window works from them: tSaldo is the open balance and tProvision what is already
        // provisioned, and their sum is the limit of the document.
        window<QWidget>("frmCXC_ChequesPostDet")->hide();
        auto *ex = window<frmCXC_ChequesPostEx>("frmCXC_ChequesPostEx");
        ex->tTransaccion->setText(QString::fromLatin1(type));
        ex->tNumero->setText(QString::number(numero));
        ex->tMoneda->setText(QString::fromLatin1(moneda));
        ex->tSaldo->setText(QString::fromLatin1(saldo));
        ex->tProvision->setText(QString::fromLatin1(provision));
        ex->show();
        clearShown();
        return ex;
    }
    static void enter(frmCXC_ChequesPostEx *ex, const char *amount, const char *rate = nullptr)
    {
        // A null rate leaves the box as the window set it, which is needed when both currencies
        // are the same and the box is disabled. After a refusal the window stays open, so enter()
        // can be called again on the same object.
        ex->cProvision->setText(QString::fromLatin1(amount));
        if (rate) ex->cTasa->setText(QString::fromLatin1(rate));
        ex->btActualizar->click();
    }
};

TEST_F(PostDated, DeletingAPendingChequeUndoesItsProvisionsAndLeavesAnAuditRow)
{
    // FC-1 starts with 20.00 already in POSTFE_VAL, an amount that does not come from cheque 7.
    charge("FC", 1, "400", "20");
    charge("FC", 2, "300");
    cheque(7, "150");
    provision(7, "FC", 1, "100");
    provision(7, "FC", 2, "50");
    auto *l = openList();
    ASSERT_EQ(l->list().rowCount(), 1);
    l->cEliminar->click();
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    // 20.00 + 100.00 - 100.00 = 20.00. Deleting subtracts the provisions of this cheque and does
    // not reset the mirror, which would lose the other 20.00.
    EXPECT_EQ(money(u"SELECT POSTFE_VAL FROM CXC_ENC WHERE NUMERO = 1"_s), u"20.00"_s);
    EXPECT_EQ(money(u"SELECT POSTFE_VAL FROM CXC_ENC WHERE NUMERO = 2"_s), u"0.00"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CXC_CHEQUESPOST_DET"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CXC_CHEQUESPOST_ENC"_s), 0);
    // The deleted cheque can no longer be looked up, so the audit row spells out its number, bank
    // and value, with the client in REF2 and the user beside it.
    db::Query log(db, u"SELECT REF1, REF2, USUARIO, ISQL FROM SQL_LOGS"_s);
    log.exec();
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.text(u"REF1"_s), u"CHEPOS"_s);
    EXPECT_EQ(log.text(u"REF2"_s), u"c01"_s);
    EXPECT_EQ(log.text(u"USUARIO"_s), u"ana"_s);
    EXPECT_EQ(log.text(u"ISQL"_s), u"EL USUARIO ELIMINO EL CHEQUE CH-7 DEL BANCO BANCO AGRICOLA Y VALOR 150"_s);
    EXPECT_FALSE(log.next());
    EXPECT_EQ(l->list().rowCount(), 0);  // queried again
    EXPECT_EQ(l->dgData->rowCount(), 0);
}

TEST_F(PostDated, AChequeNoLongerPendingIsNotDeletedAndOpensReadOnly)
{
    charge("FC", 1, "400");
    cheque(7, "150");
    provision(7, "FC", 1, "100");
    auto *l = openList();
    // Another workstation applies the cheque after the list was read.
    exec("UPDATE CXC_CHEQUESPOST_ENC SET ESTADO = 'D' WHERE NUMERO = 7");
    l->Eliminar();
    EXPECT_EQ(shown(), QStringList{u"NO SE PUEDE ELIMINAR UN CHEQUE YA DEPOSITADO"_s});
    // The refusal comes before the first write: provision and mirror are untouched and no audit
    // row appears.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CXC_CHEQUESPOST_DET"_s), 1);
    EXPECT_EQ(money(u"SELECT POSTFE_VAL FROM CXC_ENC WHERE NUMERO = 1"_s), u"100.00"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SQL_LOGS"_s), 0);

    // Listed in its state: refused at once, and opened read-only.
    l->tEstado->setCurrentIndex(2);
    l->Consultar();
    ASSERT_EQ(l->list().rowCount(), 1);
    clearShown();
    l->Eliminar();
    EXPECT_EQ(shown(), QStringList{u"NO SE PUEDE ELIMINAR UN CHEQUE YA DEPOSITADO"_s});
    l->Modificar();
    auto *det = window<frmCXC_ChequesPostDet>("frmCXC_ChequesPostDet");
    ASSERT_TRUE(det->isVisible());
    EXPECT_FALSE(l->isVisible());
    // The list passes on whether the cheque may be changed through this shared flag, and the
    // provisions window obeys it.
    EXPECT_FALSE(ctx().ChequeEditableFlag);
    EXPECT_EQ(det->dgData->rowCount(), 1);
    // 150.00 less the provision of 100.00.
    EXPECT_EQ(det->tSaldo->text(), u"50.00"_s);
    // On a pending cheque Insert would open the document search and Delete would remove the
    // provision. Here neither key may do anything.
    QTest::keyClick(det->dgData, Qt::Key_Insert);
    QTest::keyClick(det->dgData, Qt::Key_Delete);
    EXPECT_FALSE(search::frmBusquedas::instance()->isVisible());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CXC_CHEQUESPOST_DET"_s), 1);
    // Closing it brings the list back, queried again.
    det->close();
    EXPECT_TRUE(l->isVisible());
}

TEST_F(PostDated, AnEmptyListHasNoRecordToActOn)
{
    auto *l = openList();
    l->Modificar();
    l->Eliminar();
    // One message from each of the two calls; neither goes on without a row.
    EXPECT_EQ(shown(), (QStringList{u"DEBE SELECCIONAR UN REGISTRO"_s, u"DEBE SELECCIONAR UN REGISTRO"_s}));
    EXPECT_FALSE(l->cImprimir->isEnabled());
}

TEST_F(PostDated, TheListFollowsItsFilters)
{
    // Each cheque differs from the first in one respect: 2 is applied, 3 is in dollars, and 4 is
    // due on 20 March. The filters as they open leave only cheque 1.
    cheque(1, "100");
    cheque(2, "200", "D");
    cheque(3, "300", "P", "USD");
    cheque(4, "400", "P", "QTZ", QDate(2026, 3, 20));
    exec("INSERT INTO CLIENTES(CODIGO, NOMBRE) VALUES('c03', 'OTRO')");
    auto *l = openList();
    // Reads the row set behind the list and not the cells of the grid.
    const auto numbers = [&] {
        QStringList out;
        for (int r = 0; r < l->list().rowCount(); ++r) out << l->list().value(r, u"NUMERO"_s).toString();
        return out;
    };
    EXPECT_EQ(numbers(), QStringList{u"1"_s});
    l->tEstado->setCurrentIndex(2);
    l->tFechaFinal->setDate(QDate(2026, 3, 31));
    l->Consultar();
    // The wider state lets cheque 2 in and the later end date cheque 4. Cheque 3 stays out because
    // the currency filter still says quetzales.
    EXPECT_EQ(numbers(), (QStringList{u"1"_s, u"2"_s, u"4"_s}));
    l->cbBanco->setCurrentText(u"BANCO INDUSTRIAL"_s);
    l->Consultar();
    EXPECT_TRUE(numbers().isEmpty());
    l->cbBanco->setCurrentIndex(0);
    // An unknown client is cleared from the filter without a message.
    l->tCliente->setFocus();
    l->tCliente->setText(u"zz"_s);
    l->cConsultar->setFocus();
    EXPECT_TRUE(l->tCliente->text().isEmpty());
    EXPECT_TRUE(shown().isEmpty());
    l->tCliente->setFocus();
    l->tCliente->setText(u"c03"_s);
    l->cConsultar->setFocus();
    EXPECT_EQ(l->Nombre->text(), u"OTRO"_s);
    l->Consultar();
    // Client c03 exists but has no cheques, so the filter is accepted and the result is empty.
    EXPECT_TRUE(numbers().isEmpty());
}

// The checks do not stop at the first failure: client, reception day, deposit day, value and
// cheque number each give their message in one go. The message for a bad date is the same for both
// days, hence its two entries.
TEST_F(PostDated, RegistrationShowsEveryRefusalInOrderAndWritesNothing)
{
    auto *l = openList();
    l->cNuevo->click();
    auto *n = window<frmCXC_ChequesPostNew>("frmCXC_ChequesPostNew");
    ASSERT_TRUE(n->isVisible());
    EXPECT_FALSE(l->isVisible());
    EXPECT_EQ(n->tMoneda->itemText(0), u"QTZ   - QUETZALES"_s);
    n->tRecepcion->setText(u"31-02-2026"_s);
    n->tFecha->setText(u"xx"_s);
    // A cheque number made up of blanks counts as missing.
    n->tNumChe->setText(u"   "_s);
    clearShown();
    n->Grabar();
    EXPECT_EQ(shown(),
              (QStringList{u"INGRESE UN CLIENTE VALIDO"_s, u"INGRESE UNA FECHA VALIDA"_s, u"INGRESE UNA FECHA VALIDA"_s,
                           u"INGRESE UN VALOR VALIDO"_s, u"INGRESE UN NUMERO DE CHEQUE VALIDO"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CXC_CHEQUESPOST_ENC"_s), 0);
    // This query selects the counter itself, so count() returns its value and not a number of
    // rows. It is still 1, which means the refused attempt used up no number.
    EXPECT_EQ(count(u"SELECT CORRELATIVO FROM CORRELATIVOS WHERE TIPO = 'CPOS'"_s), 1);
    // Salida brings the list back.
    n->btRegresar->click();
    EXPECT_TRUE(l->isVisible());
}

TEST_F(PostDated, RegistrationStoresTheChequeAsTypedAndOpensItsProvisions)
{
    auto *l = openList();
    l->cNuevo->click();
    auto *n = window<frmCXC_ChequesPostNew>("frmCXC_ChequesPostNew");
    n->tCliente->setText(u"c01"_s);
    n->tBanco->setCurrentText(u"BANCO INDUSTRIAL"_s);
    n->tMoneda->setCurrentIndex(1);
    // The cheque number is text: the leading blank and the zeros must survive, where a conversion
    // to a number would leave 42.
    n->tNumChe->setText(u" 0042"_s);
    n->tRecepcion->setText(u"20-03-2026"_s);
    n->tFecha->setText(u"18-03-2026"_s);  // before the reception: accepted
    // The thousands comma is accepted and the missing decimal filled in, giving 1250.50 in the
    // table.
    n->tValor->setText(u"1,250.5"_s);
    clearShown();
    n->Grabar();
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    db::Query q(db, u"SELECT * FROM CXC_CHEQUESPOST_ENC"_s);
    q.exec();
    ASSERT_TRUE(q.next());
    // The first number drawn from the CPOS series.
    EXPECT_EQ(q.integer(u"NUMERO"_s), 1);
    EXPECT_EQ(q.text(u"CLIENTE"_s), u"c01"_s);
    EXPECT_EQ(q.text(u"BANCO"_s), u"BANCO INDUSTRIAL"_s);
    EXPECT_EQ(q.text(u"NUMERO_CH"_s), u" 0042"_s);
    EXPECT_EQ(q.money(u"VALOR"_s).toString(2), u"1250.50"_s);
    EXPECT_EQ(q.text(u"ESTADO"_s), u"P"_s);
    EXPECT_EQ(q.text(u"MONEDA"_s), u"USD"_s);
    EXPECT_EQ(q.text(u"USUARIO"_s), u"ana"_s);
    // Three separate days are kept: when the cheque is to be deposited, when it was received, and
    // the moment of entry, which comes from the work clock and not from the form.
    EXPECT_EQ(q.date(u"FECHA"_s), QDate(2026, 3, 18));
    EXPECT_EQ(q.date(u"FECHA_RECEPCION"_s), QDate(2026, 3, 20));
    EXPECT_EQ(q.dateTime(u"FECHA_OP"_s), QDateTime(QDate(2026, 3, 16), QTime(10, 30)));
    // Saving leads straight on to the provisions window; the form closes and the list stays hidden
    // behind it.
    EXPECT_FALSE(n->isVisible());
    EXPECT_FALSE(l->isVisible());
    auto *det = window<frmCXC_ChequesPostDet>("frmCXC_ChequesPostDet");
    ASSERT_TRUE(det->isVisible());
    EXPECT_EQ(det->tNumero->text(), u"1"_s);
    EXPECT_EQ(det->tCliente->text(), u"ACME"_s);
    EXPECT_EQ(det->tValor->text(), u"1,250.50"_s);
    // Nothing is provisioned yet, so the balance equals the value. The new cheque is pending and
    // therefore editable, and the new-record flag is down again once the window is open.
    EXPECT_EQ(det->tSaldo->text(), u"1,250.50"_s);
    EXPECT_TRUE(ctx().ChequeEditableFlag);
    EXPECT_FALSE(ctx().NewRecordFlag);
}

TEST_F(PostDated, ProvisionRatesAndTotals)
{
    // The amount is in the currency of the document and the total in that of the cheque. A null
    // rate means that both are the same and the window supplies the rate.
    struct Case {
        const char *why;
        const char *chequeCurrency;
        const char *documentType;
        const char *documentCurrency;
        const char *amount;
        const char *rate;
        const char *tasa;
        const char *total;
    };
    // With a cheque in quetzales, 100.00 x 7.5 = 750.00; with one in dollars, 750.00 / 7.5 =
    // 100.00. The last case shows that the rate is rounded before it is used: 10.00 x 7.1235 =
    // 71.235, stored as 71.24, while the unrounded 7.12348 would give 71.23.
    const Case cases[] = {
        {"one currency: rate 1", "QTZ", "FC", "QTZ", "100.00", nullptr, "1.0000", "100.00"},
        {"cheque in the cost currency multiplies", "QTZ", "FD", "USD", "100.00", "7.5", "7.5000", "750.00"},
        {"cheque in the other currency divides", "USD", "FC", "QTZ", "750.00", "7.5", "7.5000", "100.00"},
        {"a fifth decimal of the rate is rounded", "QTZ", "FD", "USD", "10.00", "7.12348", "7.1235", "71.24"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Each case gets its own document and cheque number, so provisions of an earlier case
        // can't affect its limits. The value of 5,000 keeps both limits out of reach.
        ++n;
        charge(c.documentType, n, "5000");
        cheque(n, "5000", "P", c.chequeCurrency);
        openCheque(n);
        auto *ex = pick(c.documentType, n, c.documentCurrency, "5,000.00");
        if (!c.rate) {
            EXPECT_EQ(ex->cTasa->text(), u"1.00000"_s);
            EXPECT_FALSE(ex->cTasa->isEnabled());
        }
        enter(ex, c.amount, c.rate);
        EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
        EXPECT_FALSE(ex->isVisible());
        const QString where = u" FROM CXC_CHEQUESPOST_DET WHERE NUMERO = "_s + QString::number(n);
        // money() gives two decimals, so the expected rate is cut to match, 7.1235 to 7.12. The
        // rounding at the fourth decimal shows in the total instead.
        EXPECT_EQ(money(u"SELECT TASA"_s + where),
                  QString::fromLatin1(c.tasa).left(QString::fromLatin1(c.tasa).size() - 2));
        EXPECT_EQ(money(u"SELECT TOTAL"_s + where), QString::fromLatin1(c.total));
        window<QWidget>("frmCXC_ChequesPostDet")->close();
    }
}

TEST_F(PostDated, ProvisionLimitsAndTheOneCurrencyRule)
{
    charge("FC", 1, "500");
    charge("FC", 2, "900");
    charge("FD", 3, "100");
    cheque(1, "300");
    openCheque(1);
    // The document limit: balance plus current provision.
    auto *ex = pick("FC", 1, "QTZ", "480.00", "20.00");
    enter(ex, "500.01");
    EXPECT_EQ(shown(), QStringList{u"NO SE PUEDE PROVISIONAR MAS QUE EL (SALDO + PROVISION ACTUAL)"_s});
    EXPECT_EQ(ex->cTotal->text(), u"500.01"_s);  // computed before the refusal
    // The cheque limit: its unprovisioned balance.
    clearShown();
    // Within the 500.00 of the document but one cent above the cheque.
    enter(ex, "300.01");
    EXPECT_EQ(shown(), QStringList{u"NO SE PUEDE PROVISIONAR MAS QUE EL SALDO DEL CHEQUE"_s});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CXC_CHEQUESPOST_DET"_s), 0);
    clearShown();
    // Zero is refused and the window stays open; the 200.00 that follows is stored, so the two
    // entries leave a single message.
    enter(ex, "0");
    enter(ex, "200.00");
    EXPECT_EQ(shown(), QStringList{u"DEBE DE PROVISIONAR UN VALOR MAYOR A CERO"_s});
    auto *det = window<frmCXC_ChequesPostDet>("frmCXC_ChequesPostDet");
    EXPECT_TRUE(det->isVisible());
    // 300.00 - 200.00. The provisions window is visible again and has worked out its balance anew.
    EXPECT_EQ(det->tSaldo->text(), u"100.00"_s);
    EXPECT_EQ(money(u"SELECT POSTFE_VAL FROM CXC_ENC WHERE NUMERO = 1"_s), u"200.00"_s);  // Null raised
    // Exactly the rest of the cheque is accepted.
    ex = pick("FC", 2, "QTZ", "900.00");
    enter(ex, "100.00");
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(det->tSaldo->text(), u"0.00"_s);
    // Another currency on the same cheque, whatever the amount.
    ex = pick("FD", 3, "USD", "100.00");
    enter(ex, "0.01", "7.5");
    EXPECT_EQ(shown(), QStringList{u"El sistema solo soporta abonos de varias a una moneda no de una a varias, no se "
                                   "puede agregar documento."_s});
    ex->btRegresar->click();
    EXPECT_TRUE(det->isVisible());

    // Del removes the current provision and lowers its mirror.
    ASSERT_EQ(det->dgData->rowCount(), 2);
    // Delete works on the current row, so it has to be set first. Row 0 is the 200.00 on FC-1;
    // removing it raises the cheque's balance from 0.00 to 200.00.
    det->dgData->setCurrentCell(0, 0);
    QTest::keyClick(det->dgData, Qt::Key_Delete);
    EXPECT_EQ(det->dgData->rowCount(), 1);
    EXPECT_EQ(money(u"SELECT POSTFE_VAL FROM CXC_ENC WHERE NUMERO = 1"_s), u"0.00"_s);
    EXPECT_EQ(det->tSaldo->text(), u"200.00"_s);
    // A cheque applied meanwhile keeps its provisions.
    exec("UPDATE CXC_CHEQUESPOST_ENC SET ESTADO = 'D'");
    QTest::keyClick(det->dgData, Qt::Key_Delete);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CXC_CHEQUESPOST_DET"_s), 1);
    EXPECT_EQ(money(u"SELECT POSTFE_VAL FROM CXC_ENC WHERE NUMERO = 2"_s), u"100.00"_s);
    EXPECT_FALSE(ctx().ChequeEditableFlag);
}

TEST_F(PostDated, ReportKindsAndTitles)
{
    cheque(1, "100");
    cheque(2, "200", "P", "QTZ", QDate(2026, 3, 20));
    cheque(3, "300", "D");
    ctx().CorporateName = u"DISTRIBUIDORA"_s;
    auto *w = window<frmCXC_ChequesPostRe>("frmCXC_ChequesPostRe");
    w->show();
    // Runs one kind of report from the window and returns its title. The captions are read before
    // Unload(), which ends the report. The window is disabled while the report is open and must be
    // enabled again after it.
    const auto run = [&](int kind) {
        w->cTipo->setCurrentIndex(kind);
        drCXC_ChequesPostRe *r = w->Imprimir();
        EXPECT_TRUE(r);
        EXPECT_FALSE(w->isEnabled());
        const QString title = r->Controls(u"lTitulo"_s).caption;
        EXPECT_EQ(r->Controls(u"lNomCorp"_s).caption, u"DISTRIBUIDORA"_s);
        QStringList values;
        const reports::Output &out = r->generate();
        (void)out;
        r->Unload();
        EXPECT_TRUE(w->isEnabled());
        return title;
    };
    // Among the three titles the start day appears only in the one for the reception range.
    w->fInicial->setDate(QDate(2026, 3, 1));
    EXPECT_EQ(run(0), u"PARA DEPOSITAR EL DIA: 16/03/2026,  MONEDA: QTZ  -QUETZALES"_s);
    EXPECT_EQ(run(1), u"VIGENTES, MONEDA: QTZ  -QUETZALES"_s);
    EXPECT_EQ(run(2), u"POR FECHA DE RECEPCION, DEL: 01/03/2026, AL: 16/03/2026,  MONEDA: QTZ  -QUETZALES"_s);

    // The rows each kind reads.
    const auto numbers = [&](const char *option, const QDate &from, const QDate &to) {
        PostFeArgs a;
        a.moneda = u"QTZ"_s;
        a.fechaInicial = from;
        a.fechaFinal = to;
        const reports::RowSet rows = kavGetPostFe(db, QString::fromLatin1(option), a);
        QStringList out;
        for (int r = 0; r < rows.rowCount(); ++r) out << Money::fromVariant(rows.value(r, u"VALOR"_s)).toString(0);
        return out;
    };
    EXPECT_EQ(numbers("H", {}, QDate(2026, 3, 16)), QStringList{u"100"_s});
    EXPECT_EQ(numbers("I", {}, {}), (QStringList{u"100"_s, u"200"_s}));
    // Option J goes by the day of reception, includes both ends of the range and takes applied
    // cheques too, hence the 300. The order follows the due day and not the number: cheque 2, due
    // on 20 March, comes last. A range starting one day later finds nothing.
    EXPECT_EQ(numbers("J", QDate(2026, 3, 10), QDate(2026, 3, 10)), (QStringList{u"100"_s, u"300"_s, u"200"_s}));
    EXPECT_TRUE(numbers("J", QDate(2026, 3, 11), QDate(2026, 3, 31)).isEmpty());
}

}  // namespace

// A deposit day or a receipt day that is no date (an impossible day arrives
// invalid, an empty box too) is refused before the cheque takes a number or a
// row.
TEST_F(PostDated, AChequeWhoseDepositOrReceiptDayIsNoDateIsRefusedAndTakesNoNumber)
{
    // Both values are taken before the attempts and compared after them, so the test does not
    // depend on what the fixture has seeded.
    const int series = db.scalar(u"SELECT CORRELATIVO FROM CORRELATIVOS WHERE TIPO = 'CPOS'"_s).toInt();
    const int stored = db.scalar(u"SELECT COUNT(*) FROM CXC_CHEQUESPOST_ENC"_s).toInt();
    for (const test::NoDate &d : test::DatesThatAreNoDate()) {
        // Each bad date is tried once as deposit day and once as receipt day, with a real date in
        // the other field, so that a refusal can be traced to the field under test.
        for (const bool receipt : {false, true}) {
            PostDatedCheque c;
            c.cliente = u"00123"_s;
            c.banco = u"BANCO UNO"_s;
            c.numeroCh = u"77"_s;
            c.fecha = receipt ? QDate(2026, 4, 1) : d.date;
            c.valor = Money(10);
            c.moneda = u"QTZ"_s;
            c.usuario = u"ana"_s;
            c.fechaRecepcion = receipt ? d.date : QDate(2026, 3, 16);
            // Starts out empty, so a registration that goes through without an error fails the
            // comparison below.
            QString said;
            try {
                // The procedure is called without the form, whose own date checks would otherwise
                // stop these values first. The rule therefore holds for other callers as well.
                RegisterPostDatedCheque(db, c);
            } catch (const db::DbError &e) {
                said = e.message();
            }
            EXPECT_EQ(said, u"LA FECHA NO ES VALIDA"_s) << d.why << (receipt ? " (receipt day)" : " (deposit day)");
        }
    }
    EXPECT_EQ(db.scalar(u"SELECT CORRELATIVO FROM CORRELATIVOS WHERE TIPO = 'CPOS'"_s).toInt(), series);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CXC_CHEQUESPOST_ENC"_s).toInt(), stored);
}
