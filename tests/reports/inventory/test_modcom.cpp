// The invoice commission change: what an invoice shows, what Enter writes, and
// what the window does without an invoice.
#include "core/workcontext.h"
#include "reports/inventory/modcom_window.h"
#include "reports/inventory/sales_register.h"
#include "tests/reports/inventory/agency_fixture.h"
#include "tests/support/widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace tv;
using namespace Qt::StringLiterals;
using core::ctx;
namespace ir = tv::inventory_reports;

namespace {

// Keyboard-driven tests of the commission window over three invoice headers. Each test types an
// invoice number and presses Enter to load it, then presses Enter in the commission box to write
// it, and reads COMISION straight from MOV01A, so that screen and table are checked apart. Numbers
// 1 and 2 are of type 002, the type the window accepts; number 3 is of type 001 and has to be
// refused.
class ModCom : public test::AgencyReportTest {
protected:
    void SetUp() override
    {
        AgencyReportTest::SetUp();
        // The NULL commission is the point of this row: it has to show as 0 and be told apart from
        // a stored 0.
        exec("INSERT INTO MOV01A(TRANSACCION, NUMERO, VALOR, DESCUENTO, IVA, TOTAL, COMISION, MOVID) "
             "VALUES('002', 1, 100, 10, 12, 112, NULL, '002-1')");
        exec("INSERT INTO MOV01A(TRANSACCION, NUMERO, VALOR, DESCUENTO, IVA, TOTAL, COMISION, MOVID) "
             "VALUES('002', 2, 5000, 0, 600, 5600, 1234.5, '002-2')");
        exec("INSERT INTO MOV01A(TRANSACCION, NUMERO, VALOR, DESCUENTO, IVA, TOTAL, COMISION, MOVID) "
             "VALUES('001', 3, 1, 0, 0, 1, 7, '001-3')");
        // The window is opened by its registered name, so the registration has to come before the
        // first call of window().
        ir::RegisterSalesReportWindows();
    }
    ir::frmModCom &window() { return test::openRegistered<ir::frmModCom>("frmModCom"); }
    // A null string, the default, presses Enter on whatever the box holds. Typed text replaces the
    // old content because that is selected first.
    static void enter(QLineEdit *box, const QString &typed = {})
    {
        box->setFocus();
        if (!typed.isNull()) {
            box->selectAll();
            QTest::keyClicks(box, typed);
        }
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Looks up by number alone, which works because the fixture never repeats a number across
    // types. A missing row gives the text "none", so it cannot pass for a NULL commission.
    QVariant commission(int number)
    {
        db::Query q(db, u"SELECT COMISION FROM MOV01A WHERE NUMERO = :n"_s);
        q.bind(u":n"_s, number).exec();
        return q.next() ? q.value(u"COMISION"_s) : QVariant(u"none"_s);
    }
};

}  // namespace

TEST_F(ModCom, AnInvoiceShowsItsAmountsAndEnterWritesTheCommissionAsShown)
{
    auto &w = window();
    enter(w.mFac, u"1"_s);
    // The amount shown has the discount added back: VALOR 100 plus DESCUENTO 10 gives 110.00, and
    // 110 - 10 + 12 is the total of 112.
    EXPECT_EQ(w.lValor->text(), u"110.00"_s);
    EXPECT_EQ(w.lDesc->text(), u"10.00"_s);
    EXPECT_EQ(w.lIva->text(), u"12.00"_s);
    EXPECT_EQ(w.lTotal->text(), u"112.00"_s);
    EXPECT_EQ(w.mComision->text(), u"0"_s) << "a null commission shows 0";
    EXPECT_EQ(QApplication::focusWidget(), w.mComision);
    // Enter with nothing typed still writes: the 0 on screen replaces the NULL.
    enter(w.mComision);
    EXPECT_FALSE(commission(1).isNull());
    EXPECT_EQ(Money::fromVariant(commission(1)), Money(0));
    EXPECT_EQ(w.mFac->text(), u"1"_s);
    EXPECT_EQ(QApplication::focusWidget(), w.mFac);
    // A write clears the amounts but keeps the number, with the focus on it, ready for the next
    // invoice.
    for (QLabel *l : {w.lValor, w.lIva, w.lDesc, w.lTotal}) EXPECT_TRUE(l->text().isEmpty());
    EXPECT_TRUE(w.mComision->text().isEmpty());

    // Thousands commas are read, not refused; a typed amount keeps one point.
    enter(w.mFac, u"2"_s);
    EXPECT_EQ(w.mComision->text(), u"1,234.50"_s);
    enter(w.mComision);
    // Raw money counts ten-thousandths, so 1,234.50 is 12345000. A reader that stopped at the
    // comma would have stored 1.
    EXPECT_EQ(Money::fromVariant(commission(2)), Money::fromRaw(12345000));
    enter(w.mFac);
    EXPECT_EQ(w.mComision->text(), u"1,234.50"_s) << "Enter on the same number loads it again";
    // The second point and the letter are dropped on the way in: "5.5.2x" becomes 5.52, raw 55200.
    enter(w.mComision, u"5.5.2x"_s);
    EXPECT_EQ(Money::fromVariant(commission(2)), Money::fromRaw(55200));
    EXPECT_TRUE(ui::Messages::shown().isEmpty());
}

TEST_F(ModCom, WithoutAnInvoiceNothingIsWritten)
{
    auto &w = window();
    // Enter with no number, and Enter in the commission before any invoice.
    enter(w.mFac);
    enter(w.mComision, u"9"_s);
    EXPECT_TRUE(ui::Messages::shown().isEmpty());

    // Invoice 2 is loaded first so that the failed lookup below has something on screen that a
    // later Enter could wrongly write to.
    enter(w.mFac, u"2"_s);
    // Letters never reach the number; another type's number is not an invoice.
    enter(w.mFac, u"3a"_s);
    EXPECT_EQ(w.mFac->text(), u"3"_s);
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown()[0].text, u"Numero de Factura no encotrado"_s);
    EXPECT_EQ(ui::Messages::shown()[0].title, u"No Encontrado"_s);
    EXPECT_EQ(w.lTotal->text(), u"5,600.00"_s) << "the earlier invoice stays on screen";
    // What decides a write is loaded(), not the amounts still showing: the failed lookup dropped
    // invoice 2, so the 1 typed next reaches neither invoice 2 nor 3.
    EXPECT_FALSE(w.loaded());
    enter(w.mComision, u"1"_s);
    EXPECT_EQ(Money::fromVariant(commission(2)), Money::fromRaw(12345000));
    EXPECT_EQ(Money::fromVariant(commission(3)), Money(7));

    // Esc in the number closes the window.
    w.mFac->setFocus();
    QTest::keyClick(w.mFac, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ModCom, ACommissionChangedMeanwhileAtAnotherWorkstationIsKept)
{
    // The check for a change has to cover a commission that was NULL when read, where a plain SQL
    // equality would match no row.
    auto &w = window();
    // Read while null and while set; the other workstation writes before Enter.
    const struct {
        int number;
        const char *theirs;
    } cases[] = {{1, "UPDATE MOV01A SET COMISION = 3 WHERE NUMERO = 1"},
                 {2, "UPDATE MOV01A SET COMISION = 4 WHERE NUMERO = 2"}};
    for (const auto &c : cases) {
        // Messages pile up, so the list is emptied to let each pass expect exactly one.
        ui::Messages::clear();
        enter(w.mFac, QString::number(c.number));
        ASSERT_TRUE(w.loaded());
        exec(c.theirs);
        enter(w.mComision, u"9"_s);
        // The expected value follows from the updates above: 1 + 2 = 3 and 2 + 2 = 4.
        EXPECT_EQ(Money::fromVariant(commission(c.number)), Money(c.number + 2)) << "their change is kept";
        ASSERT_EQ(ui::Messages::shown().size(), 1);
        EXPECT_EQ(ui::Messages::shown()[0].text,
                  u"EL DOCUMENTO "_s + QString::number(c.number) + u" FUE MODIFICADO POR OTRO USUARIO"_s);
        EXPECT_FALSE(w.loaded());
        EXPECT_TRUE(w.mComision->text().isEmpty());
        // Looked up again, the stored commission is shown and can be written.
        enter(w.mFac);
        // The second lookup took their value as the new starting point, so this time the 9 is
        // written.
        enter(w.mComision, u"9"_s);
        EXPECT_EQ(Money::fromVariant(commission(c.number)), Money(9));
    }
    // Deleted meanwhile: nothing written, and said so.
    ui::Messages::clear();
    enter(w.mFac, u"2"_s);
    // A vanished row has to give the not-found text, not the one about another user's change.
    exec("DELETE FROM MOV01A WHERE NUMERO = 2");
    enter(w.mComision, u"5"_s);
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown()[0].text, u"Numero de Factura no encotrado"_s);
}
