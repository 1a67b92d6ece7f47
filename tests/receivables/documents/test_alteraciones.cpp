// Renumbering: the window's refusals before any call, and what the procedure
// moves (header, lines, the charge made from the document, applications and
// origins) or refuses in the current agency.
#include "core/agencychoice.h"
#include "core/schema/agency.h"
#include "receivables/documents/alteraciones_window.h"
#include "tests/receivables/documents/fixture.h"
#include "tests/support/widgets.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <optional>

using namespace tv;
using namespace tv::receivables;
using tv::core::ctx;
using ui::Answer;
using ui::Messages;

namespace {
// Comes after the confirmation question, so the tests look for it as the second message.
const QString kOk = QStringLiteral("EL NUMERO DEL DOCUMENTO FUE MODIFICADO EXITOSAMENTE");

// The fixture builds agency 01 with two credit invoices and the receivable rows that refer to one
// of them. Tests drive the window and then read the tables back as text.
class Renumbering : public test::ReceivableTest {
protected:
    void SetUp() override
    {
        ReceivableTest::SetUp();
        core::AgencyRow row;
        row.numero = QStringLiteral("01");
        row.nombre = QStringLiteral("CENTRAL");
        // The table names follow from the agency number; the MOV01A, MOV01B and CORRE01 used below
        // belong to agency 01.
        row.tables = core::DefaultAgencyTableNames(row.numero);
        core::InsertAgencyRow(db, row);
        core::CreateAgencyTables(db, row.numero);
        // Makes 01 the current agency. Its row and tables have to exist before it is loaded.
        core::LoadAgency(ctx(), db, row.numero);
        exec("INSERT INTO CORRIGE_CORRELATIVOS(TRANSACCION, DESCRIPCION) VALUES('001', 'FACTURA CONTADO')");
        exec("INSERT INTO CORRIGE_CORRELATIVOS(TRANSACCION, DESCRIPCION) VALUES('002', 'FACTURA CREDITO')");
        // Only 002 gets a counter, at 200, so its new numbers must stay below 200. Transaction 001
        // is left without one for the refusal test.
        exec("INSERT INTO CORRE01(CODIGO, CORRELATIVO) VALUES('002', 200)");
        // 150 is the invoice to be moved. 120 is the neighbour that must stay put and also serves
        // as a number already in use.
        invoice(150);
        invoice(120);
        // The credit charge made from invoice 150, a payment applied to it,
        // and an application naming the invoice itself as origin.
        exec("INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, TIPO, VALOR, ABONO, SALDO, ORIGENTRAN, "
             "NUMEROTRAN) VALUES('019-150', '019', 150, 'c01', 'C', 100, 40, 60, '002', 150)");
        // A charge of the same type and client but without an origin: it must come through a
        // renumbering unchanged.
        exec("INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, TIPO, VALOR) "
             "VALUES('019-90', '019', 90, 'c01', 'C', 5)");
        exec("INSERT INTO CXC_DET(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, CXC_TRANSACCION_ABO, NUMERO_ABO, "
             "ORIGEN_TRANSACCION, ORIGEN_NUMERO, VALOR) VALUES('RC-1', 'RC', 1, 'c01', '019', 150, '019', 150, 40)");
        // This row is applied to ND 3, which has nothing to do with the invoice, so only its
        // origin may change and NUMERO_ABO must remain 3.
        exec("INSERT INTO CXC_DET(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, CXC_TRANSACCION_ABO, NUMERO_ABO, "
             "ORIGEN_TRANSACCION, ORIGEN_NUMERO, VALOR) VALUES('RC-2', 'RC', 2, 'c01', 'ND', 3, '002', 150, 1)");
    }
    void TearDown() override
    {
        // The window is released before the base fixture is taken down.
        w.reset();
        ReceivableTest::TearDown();
    }
    // Writes one header and two lines under the same MOVID, for example 002-150, so a renumbering
    // has to change the number and the id in both tables.
    void invoice(int numero)
    {
        const QString id = QStringLiteral("002-%1").arg(numero);
        db::Query h(db, QStringLiteral("INSERT INTO MOV01A(TRANSACCION, NUMERO, MOVID, CLIENTE, TIPOTRAN) "
                                       "VALUES('002', :n, :id, 'c01', 'A')"));
        h.bind(QStringLiteral(":n"), numero).bind(QStringLiteral(":id"), id).exec();
        // Two articles per invoice show that all the lines move, not just the first.
        for (const char *article : {"A1", "A2"}) {
            db::Query l(db, QStringLiteral("INSERT INTO MOV01B(MOVID, TRANSACCION, NUMERO, CODIGO, CANTIDAD) "
                                           "VALUES(:id, '002', :n, :c, 1)"));
            l.bind(QStringLiteral(":id"), id).bind(QStringLiteral(":n"), numero).bind(QStringLiteral(":c"), article);
            l.exec();
        }
    }
    frmAlteraciones &open()
    {
        w = std::make_unique<frmAlteraciones>();
        w->show();
        w->activateWindow();
        EXPECT_TRUE(tv::test::waitActive(w.get()));
        return *w;
    }
    /// "Proceder"; `answer` answers the question when one is expected.
    void proceed(const char *actual, const char *nuevo, std::optional<Answer> answer = Answer::Yes)
    {
        // Pass std::nullopt when the refusal comes before the question, since no answer is then
        // needed. Otherwise the answer is queued before the click, and old messages are dropped so
        // that shown() holds this attempt alone.
        typeInto(w->tActual, QString::fromLatin1(actual));
        typeInto(w->tNuevo, QString::fromLatin1(nuevo));
        clearShown();
        if (answer) Messages::answerNext(*answer);
        w->cAceptar->click();
    }
    // Each row becomes one text with its cells joined by a bar.
    QStringList rows(const char *sql)
    {
        db::Query q(db, QString::fromLatin1(sql));
        q.exec();
        QStringList out;
        while (q.next()) {
            QStringList cells;
            // NULL turns into an empty cell, so a charge without an origin reads "019-90|90|" with
            // nothing after the last bar.
            for (int i = 0; i < q.columnCount(); ++i)
                cells << (q.value(i).isNull() ? QString() : q.value(i).toString());
            out << cells.join(u'|');
        }
        return out;
    }
    std::unique_ptr<frmAlteraciones> w;
};
}  // namespace

// These checks happen in the window itself: bad numbers stop before the question, and answering No
// stops after it, with no table touched.
TEST_F(Renumbering, TheWindowRefusesBeforeAnyCall)
{
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Alteracione de Correlativos"));
    EXPECT_TRUE(w->opTransaccion->isChecked());
    EXPECT_FALSE(w->opCxC->isVisible());
    EXPECT_FALSE(w->cbCxc_Transacciones->isVisible());
    ASSERT_EQ(w->cbTransacciones->count(), 2);
    EXPECT_EQ(w->cbTransacciones->currentText(), QStringLiteral("001   - FACTURA CONTADO"));

    // Both numbers are wrong, yet only the current one is reported, so it is checked first.
    proceed("0", "0", std::nullopt);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("ERROR EN NUMERO ACTUAL")});
    EXPECT_EQ(Messages::shown()[0].icon, ui::Icon::Critical);
    // An empty box is treated like 0.
    proceed("", "5", std::nullopt);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("ERROR EN NUMERO ACTUAL")});
    proceed("150", "", std::nullopt);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("ERROR EN NUEVO NUMERO")});
    // The numbers are compared by value, so 0150 equals 150 and the window does not even ask.
    proceed("150", "0150", std::nullopt);
    EXPECT_TRUE(shown().isEmpty()) << "equal numbers: nothing";

    // The second entry is 002, the transaction of the fixture's invoices.
    w->cbTransacciones->setCurrentIndex(1);
    proceed("150", "140", Answer::No);
    EXPECT_EQ(shown(),
              QStringList{QStringLiteral("ana, Esta usted seguro de realizar las modificaciones solicitadas?")});
    EXPECT_EQ(Messages::shown()[0].title, QStringLiteral("PROCEDER?"));
    EXPECT_EQ(rows("SELECT NUMERO FROM MOV01A ORDER BY NUMERO"), (QStringList{"120", "150"})) << "No sends nothing";
    // The log is empty too, so a declined question leaves no entry.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SQL_LOGS")).toInt(), 0);
}

// Moves invoice 150 to 140 and follows the change through every table that refers to it, with
// unrelated rows as a control.
TEST_F(Renumbering, MovesTheDocumentAndWhatNamesIt)
{
    open();
    w->cbTransacciones->setCurrentIndex(1);
    proceed("150", "140");
    // One message is the question, the other the result.
    ASSERT_EQ(shown().size(), 2);
    EXPECT_EQ(shown()[1], kOk);
    EXPECT_EQ(rows("SELECT NUMERO, MOVID FROM MOV01A ORDER BY NUMERO"), (QStringList{"120|002-120", "140|002-140"}));
    EXPECT_EQ(rows("SELECT NUMERO, MOVID FROM MOV01B ORDER BY NUMERO, CODIGO"),
              (QStringList{"120|002-120", "120|002-120", "140|002-140", "140|002-140"}));
    // The charge made from the invoice takes the new number in its id, its own number and its
    // origin. Charge 90 is untouched.
    EXPECT_EQ(rows("SELECT MOV_ID, NUMERO, NUMEROTRAN FROM CXC_ENC WHERE CXC_TRANSACCION = '019' ORDER BY NUMERO"),
              (QStringList{"019-90|90|", "019-140|140|140"}));
    // RC-1 pointed to the charge both as target and as origin, so both numbers become 140. RC-2
    // changes only in its origin.
    EXPECT_EQ(rows("SELECT MOV_ID, NUMERO_ABO, ORIGEN_NUMERO FROM CXC_DET ORDER BY MOV_ID"),
              (QStringList{"RC-1|140|140", "RC-2|3|140"}));
    // The log records the old id, 002-150, so the previous number can still be found after the
    // move.
    EXPECT_EQ(rows("SELECT REF1, REF2, USUARIO FROM SQL_LOGS"), QStringList{"CORRELATIVOS|002-150|ana"});
    // The fields keep their values for the next document.
    EXPECT_EQ(w->tActual->text(), QStringLiteral("150"));
    EXPECT_EQ(w->tNuevo->text(), QStringLiteral("140"));
}

// Every attempt passes the window's checks and is confirmed with Yes, so the refusals come from
// the procedure and must leave all rows as they were.
TEST_F(Renumbering, RefusesANumberInUseOrNotBelowTheCounter)
{
    // Number 130 is free among the invoices but taken among the 019 charges. Moving invoice 150
    // there would make its charge collide, which has its own message.
    exec("INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, TIPO, VALOR) "
         "VALUES('019-130', '019', 130, 'c02', 'C', 7)");
    open();
    w->cbTransacciones->setCurrentIndex(1);
    struct Case {
        // Each case fails for one reason only. For the missing document, 145 is free and below
        // 200, so nothing but the absence of 151 can cause the refusal. The limit is strict: 200
        // itself is refused.
        const char *why, *actual, *nuevo, *message;
    } cases[] = {
        {"used by another document", "150", "120", "EL NUEVO NUMERO YA EXISTE, NO PUEDE SER UTILIZADO"},
        {"the counter itself", "150", "200", "EL NUEVO NUMERO DEBE SER MENOR AL CORRELATIVO ACTUAL DE LA TRANSACCION"},
        {"above the counter", "150", "250", "EL NUEVO NUMERO DEBE SER MENOR AL CORRELATIVO ACTUAL DE LA TRANSACCION"},
        {"the charge's new number is taken", "150", "130",
         "EL NUEVO NUMERO YA EXISTE EN CUENTAS POR COBRAR, NO PUEDE SER UTILIZADO"},
        {"no such document", "151", "145", "EL DOCUMENTO A MODIFICAR NO EXISTE"},
    };
    for (const Case &c : cases) {
        proceed(c.actual, c.nuevo);
        ASSERT_EQ(shown().size(), 2) << c.why;
        EXPECT_EQ(shown()[1], QString::fromLatin1(c.message)) << c.why;
    }
    // Checked once after all five attempts, so a change made by any of them would show here.
    EXPECT_EQ(rows("SELECT NUMERO FROM MOV01A ORDER BY NUMERO"), (QStringList{"120", "150"}));
    EXPECT_EQ(rows("SELECT NUMERO FROM CXC_ENC WHERE CXC_TRANSACCION = '019' ORDER BY NUMERO"),
              (QStringList{"90", "130", "150"}));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SQL_LOGS")).toInt(), 0);

    // A transaction without a counter in the agency is refused as well.
    w->cbTransacciones->setCurrentIndex(0);
    // The document exists and 8 is unused, which leaves the missing counter as the only obstacle.
    exec("INSERT INTO MOV01A(TRANSACCION, NUMERO, MOVID) VALUES('001', 9, '001-9')");
    proceed("9", "8");
    ASSERT_EQ(shown().size(), 2);
    EXPECT_EQ(shown()[1], QStringLiteral("LA TRANSACCION NO TIENE CORRELATIVO EN LA AGENCIA"));
}
