// The document inquiry: a document with what it paid, what paid it and its
// payment means; refusals; a second inquiry starts from a clean display.
#include "receivables/documents/consultas_window.h"
#include "tests/receivables/documents/fixture.h"
#include "tests/support/widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <memory>

using namespace tv;
using namespace tv::receivables;
using ui::Messages;

namespace {
// Drives the inquiry window through its own widgets against a small seeded database: one charge,
// the payment applied to it and that payment's means. SetUp stores the rows before the window is
// built, and each test then goes through ask(), which picks the type, enters the number and
// presses the button. The answer is read back as plain text by labels() and cells(), while
// refusals come through shown(). TearDown destroys the window before the base fixture takes down
// its own state.
class Inquiry : public test::ReceivableTest {
protected:
    void SetUp() override
    {
        ReceivableTest::SetUp();
        type("ND", "NOTA DE DEBITO", "C", "M");
        type("RC", "RECIBO DE CAJA", "A", "M");
        // The amounts agree with the payment below: 1500 less the 40 paid leaves 1460.
        exec("INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, TIPO, VALOR, ABONO, SALDO, "
             "POSTFE_VAL, USUARIO, FECHA_INGRESO) VALUES('ND-5', 'ND', 5, 'c01', '2026-03-02', 'C', 1500, 40, 1460, "
             "10, 'ana', '2026-03-02 15:04:05')");
        // POSTFE_VAL is left out here, and the inquiry is expected to show 0.00 for it.
        exec("INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, TIPO, VALOR, ABONO, SALDO, "
             "USUARIO, FECHA_INGRESO) VALUES('RC-1', 'RC', 1, 'c01', '2026-03-09', 'A', 40, 40, 0, 'luis', "
             "'2026-03-09 09:30:00')");
        // This one row is read from both sides: for ND-5 it is what paid it, for RC-1 it is what
        // it paid.
        exec("INSERT INTO CXC_DET(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, CXC_TRANSACCION_ABO, NUMERO_ABO, "
             "VALOR) VALUES('RC-1', 'RC', 1, 'c01', '2026-03-09 09:30:00', 'ND', 5, 40)");
        exec("INSERT INTO CXC_PAGOS(MOV_ID, CXC_TRANSACCION, NUMERO, TIPO_PAGO, BANCO, NUMERO_EX, VALOR, TOTAL, "
             "NUMERO_DEPOSITO) VALUES('RC-1', 'RC', 1, 'CH', 'BANRURAL', '778', 40, 40, 12)");
        w = std::make_unique<frmCXC_Consultas>();
        w->show();
        w->activateWindow();
        EXPECT_TRUE(tv::test::waitActive(w.get()));
    }
    void TearDown() override
    {
        w.reset();
        ReceivableTest::TearDown();
    }
    void ask(const char *code, const QString &number)
    {
        // The items carry the code, padding and a description, so the code can match only the
        // start of the text.
        w->cbTran->setCurrentIndex(w->cbTran->findText(QString::fromLatin1(code), Qt::MatchStartsWith));
        typeInto(w->NUMERO, number);
        // Cleared after the typing and before the click, so shown() holds just what this inquiry
        // said.
        clearShown();
        w->cConsultar->click();
    }
    static QStringList cells(QTreeWidget *lv)
    {
        QStringList out;
        for (int i = 0; i < lv->topLevelItemCount(); ++i) {
            QStringList row;
            for (int c = 0; c < lv->columnCount(); ++c) row << lv->topLevelItem(i)->text(c);
            out << row.join(u'|');
        }
        return out;
    }
    QStringList labels() const
    {
        QStringList out;
        // The expected lists in the tests follow this order of labels.
        for (QLabel *l :
             {w->lFecha, w->lCliente, w->lValor, w->lAbonos, w->lSaldo, w->lPostFe, w->lUsuario, w->lFecha_Op})
            out << l->text();
        return out;
    }
    bool displayEmpty() const
    {
        return labels().join(QString()).isEmpty() && w->lvAbonados->topLevelItemCount() == 0
               && w->lvPagos->topLevelItemCount() == 0;
    }
    std::unique_ptr<frmCXC_Consultas> w;
};
}  // namespace

TEST_F(Inquiry, ShowsADocumentWithWhatItPaidAndWhatPaidIt)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Consulta de Documentos"));
    ASSERT_EQ(w->cbTran->count(), 2);
    EXPECT_EQ(w->cbTran->itemText(0), QStringLiteral("ND    - NOTA DE DEBITO"));  // by description

    // Leading zeros are accepted: 005 finds document 5.
    ask("ND", QStringLiteral("005"));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(labels(), (QStringList{"02-Mar-2026", "c01 - ACME", "1,500.00", "40.00", "1,460.00", "10.00", "ana",
                                     "02-Mar-2026  03:04:05 PM"}));
    EXPECT_EQ(cells(w->lvAbonados), QStringList{"RC-RECIBO DE CAJA|1|09-Mar-2026|40.00"});
    EXPECT_TRUE(cells(w->lvPagos).isEmpty()) << "a charge has no payment means";
    EXPECT_EQ(w->TabDoc->currentIndex(), 0);
    EXPECT_TRUE(w->NUMERO->hasFocus());

    // The payment: what it paid and its means; nothing of the charge remains.
    w->TabDoc->setCurrentIndex(2);
    // The third tab was in front, so index 0 afterwards shows that an inquiry returns to the first
    // one.
    ask("RC", QStringLiteral("1"));
    EXPECT_EQ(w->TabDoc->currentIndex(), 0);
    EXPECT_EQ(w->lUsuario->text(), QStringLiteral("luis"));
    EXPECT_EQ(w->lPostFe->text(), QStringLiteral("0.00"));
    EXPECT_EQ(cells(w->lvAbonados), QStringList{"ND-NOTA DE DEBITO|5|02-Mar-2026|40.00"});
    EXPECT_EQ(cells(w->lvPagos), QStringList{"CH|BANRURAL|778|40.00|12"});
}

TEST_F(Inquiry, RefusesWithoutANumberOrADocumentAndClearsTheDisplay)
{
    // Fills the display first; without it the checks for an empty display below would prove
    // nothing.
    ask("ND", QStringLiteral("5"));
    ASSERT_FALSE(displayEmpty());
    for (const char *typed : {"", "0", "000"}) {
        ask("ND", QString::fromLatin1(typed));
        EXPECT_EQ(shown(), QStringList{QStringLiteral("DEBE INGRESAR UN NUMERO VALIDO")}) << typed;
        EXPECT_TRUE(displayEmpty()) << typed;
    }
    // A well-formed number with no stored document passes the number check and gets the other
    // message.
    ask("ND", QStringLiteral("9"));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("EL DOCUMENTO NO EXISTE")});
    EXPECT_EQ(Messages::shown()[0].title, QStringLiteral("ERROR"));
    EXPECT_TRUE(displayEmpty());

    // The field keeps the digits and drops the letter, the dash and the point as they are typed.
    typeInto(w->NUMERO, QStringLiteral("1a-2.3"));
    EXPECT_EQ(w->NUMERO->text(), QStringLiteral("123"));
}
