// The older pick list: rows handed over by the asking window, listed by code
// or by name, a double-click writes the code into the asking window's box.
#include "core/workcontext.h"
#include "search/frmconsultas.h"
#include "tests/support/widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace tv;
using namespace tv::test;
using core::ctx;
using search::frmConsultas;

namespace {

// Needs no database: the rows are handed straight to the list. The list is a shared instance whose
// mode outlives a closing, so each test presses the button for the order it needs.
class PickList : public ::testing::Test {
protected:
    // Owns both text boxes, so the two pointers below hold for as long as the fixture does.
    ui::Form caller{QStringLiteral("frmAntik")};
    QLineEdit *mCodigo = nullptr;
    QLineEdit *other = nullptr;

    void SetUp() override
    {
        core::resetContext();
        auto *layout = new QVBoxLayout(&caller);
        mCodigo = new QLineEdit(&caller);
        mCodigo->setObjectName(QStringLiteral("mCodigo"));
        other = new QLineEdit(&caller);
        layout->addWidget(mCodigo);
        layout->addWidget(other);
        caller.show();
        // Focus starts on the other box, so finding it later on mCodigo shows that the list put it
        // there.
        other->setFocus();
    }
    void TearDown() override
    {
        if (frmConsultas::instance()->isVisible()) frmConsultas::instance()->hide();
        core::resetContext();
    }
    // Takes the rows by value and moves that copy on, so a test can open the list again with the
    // same `rows`.
    frmConsultas *open(QList<core::PickRow> rows)
    {
        frmConsultas *list =
            search::OpenPickList(&caller, mCodigo, std::move(rows), QStringLiteral("Consulta de Clientes"));
        EXPECT_TRUE(tv::test::waitActive(list));
        return list;
    }
    static QStringList entries(frmConsultas *list)
    {
        QStringList out;
        for (int i = 0; i < list->Combo1->list->count(); ++i) out << list->Combo1->list->item(i)->text();
        return out;
    }
    // Double-clicks the entry of that text.
    static void doubleClick(frmConsultas *list, const QString &text)
    {
        // With two equal entries the upper one is taken: "BETO" always means the first BETO
        // listed.
        const auto found = list->Combo1->list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        list->Combo1->list->setCurrentItem(found.first());
        const QRect r = list->Combo1->list->visualItemRect(found.first());
        // visualItemRect() is in viewport coordinates, so the click must go to the viewport and
        // not to the list widget.
        QTest::mouseDClick(list->Combo1->list->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Neither in code nor in name order, with a short code, a lower-case name and one name under
    // two codes; the expected lists below depend on each of these.
    const QList<core::PickRow> rows = {{QStringLiteral("00020"), QStringLiteral("ZACARIAS")},
                                       {QStringLiteral("7"), QStringLiteral("ana lopez")},
                                       {QStringLiteral("00003"), QStringLiteral("BETO")},
                                       {QStringLiteral("00009"), QStringLiteral("BETO")}};
};

}  // namespace

TEST_F(PickList, ByCodeWritesTheCodeAlone)
{
    frmConsultas *list = open(rows);
    EXPECT_FALSE(caller.isEnabled());
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Consultas"));
    EXPECT_EQ(list->mTitulo->text(), QStringLiteral("Consulta de Clientes"));
    // Opening lists nothing; the entries appear once an order is chosen with a button.
    EXPECT_TRUE(entries(list).isEmpty());
    EXPECT_FALSE(ctx().SearchReturnedFlag);

    click(list, QStringLiteral("Command1"));
    EXPECT_EQ(frmConsultas::mode(), frmConsultas::ListMode::ByCode);
    // Sorted by text, so in code order; a short code is padded to five.
    EXPECT_EQ(entries(list), (QStringList{"00003 - BETO", "00009 - BETO", "00020 - ZACARIAS", "7     - ana lopez"}));
    // "7" is padded with four spaces and followed by " - ". The box must receive "7" without the
    // padding.
    doubleClick(list, QStringLiteral("7     - ana lopez"));
    EXPECT_EQ(mCodigo->text(), QStringLiteral("7"));
    EXPECT_TRUE(ctx().SearchReturnedFlag);
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(caller.isEnabled());
    // Focus may arrive only after events are processed, so it is waited for.
    EXPECT_TRUE(tv::test::waitFor([this] { return mCodigo->hasFocus(); }));

    // The mode stays for the next opening: text typed before any button is read by code.
    list = open(rows);
    EXPECT_TRUE(entries(list).isEmpty());
    // No row is called "loquesea", yet the code is taken: in this mode only the part before the
    // dash counts.
    list->Combo1->edit->setText(QStringLiteral("00009 - loquesea"));
    QTest::mouseDClick(list->Combo1->edit, Qt::LeftButton);
    EXPECT_EQ(mCodigo->text(), QStringLiteral("00009"));
}

TEST_F(PickList, ByNameTakesTheFirstRowOfThatName)
{
    frmConsultas *list = open(rows);
    click(list, QStringLiteral("Command2"));
    // Upper and lower case sort together; by plain character codes "ana lopez" would come last.
    EXPECT_EQ(entries(list), (QStringList{"ana lopez", "BETO", "BETO", "ZACARIAS"}));
    doubleClick(list, QStringLiteral("BETO"));
    // The entry shows only the name, so it cannot tell 00003 from 00009; the row handed over first
    // wins.
    EXPECT_EQ(mCodigo->text(), QStringLiteral("00003"));
    EXPECT_TRUE(ctx().SearchReturnedFlag);

    // A name no row has empties the box and leaves the flag clear.
    list = open(rows);
    click(list, QStringLiteral("Command2"));
    // The box still holds 00003 and the flag is still set from the first pick, so the checks below
    // show that this second round changed both.
    list->Combo1->edit->setText(QStringLiteral("NADIE"));
    QTest::mouseDClick(list->Combo1->edit, Qt::LeftButton);
    EXPECT_EQ(mCodigo->text(), QString());
    EXPECT_FALSE(ctx().SearchReturnedFlag);
    EXPECT_TRUE(caller.isEnabled());
}

TEST_F(PickList, ClosingWithoutAPickAndAnEmptySource)
{
    // A value set beforehand shows whether closing the list touches the box.
    mCodigo->setText(QStringLiteral("00020"));
    frmConsultas *list = open(rows);
    list->close();
    EXPECT_TRUE(caller.isEnabled());
    EXPECT_TRUE(tv::test::waitFor([this] { return mCodigo->hasFocus(); }));
    EXPECT_EQ(mCodigo->text(), QStringLiteral("00020"));
    EXPECT_FALSE(ctx().SearchReturnedFlag);

    // Nothing to choose from: the list closes by itself within half a second.
    list = open({});
    EXPECT_TRUE(tv::test::waitFor([list] { return !list->isVisible(); }));
    EXPECT_TRUE(caller.isEnabled());
    // An empty source leaves the box as it was, whereas an unknown name empties it.
    EXPECT_EQ(mCodigo->text(), QStringLiteral("00020"));
    EXPECT_FALSE(ctx().SearchReturnedFlag);
}
