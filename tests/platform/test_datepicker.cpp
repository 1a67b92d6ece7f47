#include "platform/ui/datepicker.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace tv;

TEST(DatePicker, ShowsSpanishMonthsAndTakesTypedDates)
{
    ui::DatePicker p;
    p.setDate(QDate(2025, 9, 1));
    EXPECT_EQ(p.text(), QStringLiteral("01-Sep-2025"));
    p.setDate(QDate(2026, 12, 31));
    EXPECT_EQ(p.text(), QStringLiteral("31-Dic-2026"));

    p.show();
    auto *edit = p.findChild<QLineEdit *>();
    ASSERT_TRUE(edit);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("05-abr-2026"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(p.date(), QDate(2026, 4, 5));
    EXPECT_EQ(p.text(), QStringLiteral("05-Abr-2026"));
}
