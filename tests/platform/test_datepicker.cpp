// The date picker of the windows, driven with real keys in a small window: a
// box before it, the picker in each of its two forms and a button after.
#include "platform/ui/datepicker.h"
#include "platform/ui/forms.h"
#include "platform/ui/messages.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tv;
using namespace Qt::StringLiterals;

namespace {
// The children get the form as parent, so they go with it. The layout order is also the Tab order
// the tests count on: mCodigo, fDel, fAl, btImprimir. The button gives the second picker a field
// to move on to.
class Criteria : public ui::Form {
public:
    Criteria() : ui::Form(u"frmPrueba"_s)
    {
        auto *lay = new QVBoxLayout(this);
        lay->addWidget(mCodigo = new QLineEdit(this));
        lay->addWidget(fDel = new ui::DatePicker(this));
        lay->addWidget(fAl = new ui::DatePicker(this, ui::DatePicker::Form::Short));
        lay->addWidget(btImprimir = new QPushButton(u"Imprimir"_s, this));
        // Both pickers start on 1 May 2026, the date a refused entry has to leave in place.
        fDel->setDate(QDate(2026, 5, 1));
        fAl->setDate(QDate(2026, 5, 1));
    }
    QLineEdit *mCodigo;
    ui::DatePicker *fDel, *fAl;
    QPushButton *btImprimir;
};

// GoogleTest builds a new fixture for each test, so every test gets its own window with the
// starting dates, whatever another test typed.
class DatePickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Recording starts before any key is sent, so that texts() holds each refusal a test
        // provokes.
        ui::Messages::startRecording();
        w.show();
        w.activateWindow();
        // A window that is not active has no focus widget to ask for. A fatal failure here keeps
        // the test body from running.
        ASSERT_TRUE(tv::test::waitActive(&w));
    }
    void TearDown() override { ui::Messages::stopRecording(); }
    // Enters the picker as Tab does and types `text` over what it shows.
    void type(ui::DatePicker *p, const QString &text)
    {
        // Focus given for the Tab reason selects the whole text, so the first key typed replaces
        // it. A picker that already has the focus gets no new focus event from this call.
        p->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(p, text);
    }
    Criteria w;
};
}  // namespace

// September reads the same in English, so December is the telling case: "Dic", not "Dec". The
// short form pads the day, 3 becoming "03".
TEST_F(DatePickerTest, ShowsSpanishMonthsInEitherForm)
{
    w.fDel->setDate(QDate(2025, 9, 1));
    EXPECT_EQ(w.fDel->text(), u"01-Sep-2025"_s);
    w.fDel->setDate(QDate(2026, 12, 31));
    EXPECT_EQ(w.fDel->text(), u"31-Dic-2026"_s);
    w.fAl->setDate(QDate(2026, 12, 3));
    EXPECT_EQ(w.fAl->text(), u"03/12/2026"_s);
}

// A date typed whole sticks, whatever part of it differs from the date shown.
TEST_F(DatePickerTest, TakesAWholeTypedDateInEveryForm)
{
    // Day comes before month in every row: "3/2/2026" is 3 February, and "03/12/26" is 3 December
    // 2026.
    const struct {
        const char *why, *typed;
        QDate date;
    } cases[] = {
        {"the shown form, month and year differ", "15-Nov-2027", {2027, 11, 15}},
        {"the month abbreviation in capitals", "12-DIC-2026", {2026, 12, 12}},
        {"the month abbreviation in small letters", "31-dic-2026", {2026, 12, 31}},
        {"the short form", "01/12/2026", {2026, 12, 1}},
        {"a two-digit year", "03/12/26", {2026, 12, 3}},
        {"a day and month of one digit", "3/2/2026", {2026, 2, 3}},
    };
    // Both pickers take every row, so each must also accept the form it does not show itself. A
    // row starts from the date the row before left, which makes day, month and year change in
    // various mixes.
    for (ui::DatePicker *p : {w.fDel, w.fAl})
        for (const auto &c : cases) {
            type(p, QString::fromLatin1(c.typed));
            QTest::keyClick(p, Qt::Key_Tab);
            EXPECT_EQ(p->date(), c.date) << c.why;
            EXPECT_NE(QApplication::focusWidget(), p) << c.why;
            // Nothing clears the record inside these loops, so one refusal fails the rows after it
            // too.
            EXPECT_TRUE(ui::Messages::texts().isEmpty()) << c.why;
        }
    // Enter takes the date and moves on as Tab does.
    type(w.fDel, u"30-nov-2026"_s);
    QTest::keyClick(w.fDel, Qt::Key_Return);
    EXPECT_EQ(w.fDel->date(), QDate(2026, 11, 30));
    EXPECT_EQ(w.fDel->text(), u"30-Nov-2026"_s);
    // The loop only asks that the focus left the picker; here it must land in the very next field.
    EXPECT_EQ(QApplication::focusWidget(), w.fAl);
}

TEST_F(DatePickerTest, RefusesWhatIsNoDateAndKeepsTheFocus)
{
    // The rows alternate Tab and Enter, since both ways out have to refuse. With the day first,
    // "01/13/2026" asks for month 13, and "Dec" is the English spelling of "Dic".
    const struct {
        const char *why, *typed;
        Qt::Key leaving;
    } cases[] = {
        {"a day the month lacks", "31-Nov-2026", Qt::Key_Tab},
        {"the thirteenth month", "01/13/2026", Qt::Key_Return},
        {"no year", "15-Nov", Qt::Key_Tab},
        {"a month that is no Spanish month", "15-Dec-2026", Qt::Key_Return},
        {"nothing at all", "", Qt::Key_Tab},
    };
    for (const auto &c : cases) {
        type(w.fDel, QString::fromLatin1(c.typed));
        // keyClicks() sends no key for an empty text, so the old date would stay and be accepted.
        // Delete removes what is shown instead.
        if (!*c.typed) QTest::keyClick(w.fDel, Qt::Key_Delete);
        QTest::keyClick(w.fDel, c.leaving);
        EXPECT_EQ(QApplication::focusWidget(), w.fDel) << c.why;
        // Comparing whole lists also proves that the refusal was given once, not repeated.
        EXPECT_EQ(ui::Messages::texts(), QStringList{ui::DatePicker::defaultRefusal()}) << c.why;
        EXPECT_EQ(w.fDel->date(), QDate(2026, 5, 1)) << c.why;
        // Without this the next row would find two messages in the list.
        ui::Messages::clear();
    }
    // Mended, it leaves; a window's own text replaces the common one.
    QTest::keyClicks(w.fDel, u"02-May-2026"_s);
    // The picker kept the focus after the last refusal, so the mended date was typed without
    // entering it again.
    QTest::keyClick(w.fDel, Qt::Key_Tab);
    EXPECT_EQ(w.fDel->date(), QDate(2026, 5, 2));
    w.fAl->setRefusal(u"FECHA INVALIDA"_s);
    type(w.fAl, u"30/02/2026"_s);
    QTest::keyClick(w.fAl, Qt::Key_Tab);
    // The record was last cleared at the end of the loop, so this single text also shows that the
    // mended date raised no message.
    EXPECT_EQ(ui::Messages::texts(), QStringList{u"FECHA INVALIDA"_s});
    EXPECT_EQ(QApplication::focusWidget(), w.fAl);
}

TEST_F(DatePickerTest, TabLeavesAndArrowsStepThePartUnderTheCursor)
{
    w.fDel->setFocus(Qt::TabFocusReason);
    // The text is read from the line edit inside the picker, as only that knows the selection.
    EXPECT_EQ(w.fDel->findChild<QLineEdit *>()->selectedText(), u"01-May-2026"_s);
    // One Tab has to leave the picker altogether, not step from the day to the month.
    QTest::keyClick(w.fDel, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.fAl);
    // Shift+Tab reaches a Qt widget as Key_Backtab with the Shift modifier, so the test sends that
    // pair.
    QTest::keyClick(w.fAl, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.fDel);
    QTest::keyClick(w.fDel, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.mCodigo);

    w.fDel->setFocus(Qt::TabFocusReason);
    // Home drops the selection of the whole text and puts the cursor in the day, so that Up has
    // one part to step.
    QTest::keyClick(w.fDel, Qt::Key_Home);
    QTest::keyClick(w.fDel, Qt::Key_Up);  // the day
    EXPECT_EQ(w.fDel->date(), QDate(2026, 5, 2));
    QTest::keyClick(w.fDel, Qt::Key_Right);
    QTest::keyClick(w.fDel, Qt::Key_Right);  // past the day: the month
    QTest::keyClick(w.fDel, Qt::Key_Down);
    // Only the month steps: 2 May becomes 2 April, the day staying as it was.
    EXPECT_EQ(w.fDel->date(), QDate(2026, 4, 2));
    // A step leaves the changed part selected, already in its new spelling.
    EXPECT_EQ(w.fDel->findChild<QLineEdit *>()->selectedText(), u"Abr"_s);
    QTest::keyClick(w.fDel, Qt::Key_End);
    QTest::keyClick(w.fDel, Qt::Key_Up);  // the year
    // End put the cursor in the year, so Up turns 2026 into 2027 and leaves day and month alone.
    EXPECT_EQ(w.fDel->text(), u"02-Abr-2027"_s);
}
