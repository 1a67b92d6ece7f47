#include "tests/support/widgets.h"

#include <QAbstractButton>
#include <QTest>

namespace tv::test {

void typeText(QWidget *w, const QString &text) { QTest::keyClicks(w, text); }

void pressKey(QWidget *w, int key, Qt::KeyboardModifiers mods) { QTest::keyClick(w, Qt::Key(key), mods); }

void click(QObject *parent, const QString &name)
{
    if (auto *b = control<QAbstractButton>(parent, name)) {
        EXPECT_TRUE(b->isEnabled()) << name.toStdString() << " is disabled";
        b->click();
    }
}

bool waitActive(QWidget *w) { return QTest::qWaitForWindowActive(w, kWaitMs); }

}  // namespace tv::test
