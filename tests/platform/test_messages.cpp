// Qt's own parts of the message boxes (the details button of the error box)
// speak Spanish once the program has loaded Qt's translation.
#include "platform/ui/messages.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <gtest/gtest.h>

using namespace tv;

TEST(Messages, TheErrorBoxDetailsButtonIsInSpanish)
{
    ASSERT_TRUE(ui::InstallSpanishTranslation()) << "qtbase_es.qm is not installed";
    QMessageBox box;
    box.setText(QStringLiteral("ERROR EN LA BASE DE DATOS"));
    box.setDetailedText(QStringLiteral("no such table: SQL_LOGS"));
    QStringList captions;
    for (const QAbstractButton *b : box.buttons()) captions << b->text();
    EXPECT_EQ(captions.filter(QStringLiteral("Mostrar")).size(), 1) << captions.join(u'|').toStdString();
}
