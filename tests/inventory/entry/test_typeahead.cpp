// Lines typed ahead, as a barcode scanner or a quick clerk types them: every
// key reaches the window it was typed for (the line dialog opening, the
// document window shown again), and no line is stored without its article.
#include "inventory/entry/lines.h"
#include "platform/ui/typeahead.h"
#include "tests/inventory/entry/fixture.h"
#include "tests/support/widgets.h"

#include <QKeyEvent>

using namespace tv;
using namespace tv::test;
using namespace tv::inventory;
using core::ctx;

namespace {

class TypedAhead : public EntryTest {
protected:
    void SetUp() override
    {
        // As in the program, whose menu opens before any window that acts
        // at a key's release is made: the holding of keys typed ahead is
        // there first.
        (void)ui::KeysTarget();
        EntryTest::SetUp();
    }
    struct Stored {
        QString codigo;
        Money cantidad, valor;
        bool operator==(const Stored &) const = default;
    };
    QList<Stored> stored(const QString &type, qlonglong number)
    {
        QList<Stored> out;
        for (const MovementLine &l : DocumentLines(db, type, number))
            out.append({l.codigo.trimmed(), l.cantidad, l.valor});
        return out;
    }

    static QList<std::pair<int, QString>> typed(const QString &text)
    {
        QList<std::pair<int, QString>> keys;
        for (QChar c : text)
            keys.append({c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A + (c.unicode() - 'A'), c});
        return keys;
    }
    static std::pair<int, QString> enter() { return {Qt::Key_Return, QStringLiteral("\r")}; }

    // Each line of `lines` (code, quantity) added with Ins and walked with
    // Enter to its writing (the proposed price kept, no discount).
    static QList<std::pair<int, QString>> lineKeys(const QList<Stored> &lines)
    {
        QList<std::pair<int, QString>> keys;
        for (const Stored &l : lines) {
            keys.append({Qt::Key_Insert, QString()});
            keys += typed(l.codigo);
            keys.append(enter());
            keys += typed(l.cantidad.toString(0));
            keys += {enter(), enter(), enter()};
        }
        return keys;
    }

    // Goods-out document 120 of type 001 (sale priced), new, its header
    // walked to the grid.
    frmAbo &newDocument()
    {
        ctx().TransTypePriceKind = 1;
        frmAbo &w = window(QStringLiteral("001"));
        fillHeader(w, QStringLiteral("120"), QStringLiteral("c1"), false);
        return w;
    }

    // Waits until every key typed ahead has been handled and the document
    // window has the keyboard again.
    static bool settled(frmAbo &w)
    {
        return waitFor([&] {
            return !ui::HoldingKeys() && !(w.lineDialog() && w.lineDialog()->isVisible()) && w.isEnabled()
                   && w.isActiveWindow();
        });
    }
};

TEST_F(TypedAhead, ThirtyLinesTypedAheadAreStoredOnceEachAndTheOthersStayAsTheyWere)
{
    addGoodsInData();
    struct Case {
        const char *name;
        bool goodsIn;
    };
    for (const Case c : {Case{"goods out, a saved document", false}, Case{"goods in, a new document", true}}) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM MOV01B");
        frmAbo *w = nullptr;
        QString type;
        qlonglong number = 0;
        if (c.goodsIn) {
            type = QStringLiteral("010");
            frmCar &in = car(type);
            openGoodsIn(in, QStringLiteral("30"));
            // Two lines typed one by one first.
            for (const char *code : {"A1", "A2"}) {
                gridKey(in, Qt::Key_Insert);
                ASSERT_TRUE(in.lineDialog() && waitActive(in.lineDialog()));
                typeLine(*in.lineDialog(), QString::fromLatin1(code), QStringLiteral("9"), QStringLiteral("4"),
                         QString());
                ASSERT_TRUE(settled(in));
            }
            w = &in;
            number = 30;
        } else {
            type = QStringLiteral("003");
            ctx().TransTypePriceKind = 0;
            header(type, 77, QStringLiteral("c1"));
            line(type, 77, QStringLiteral("A1"), Money(10));
            line(type, 77, QStringLiteral("A2"), Money(20));
            w = &window(type);
            openNumber(*w, QStringLiteral("77"));
            ASSERT_FALSE(w->DocumentReadOnly);
            number = 77;
        }
        const QList<Stored> before = stored(type, number);
        ASSERT_EQ(before.size(), 2);
        w->dgDetalle->setFocus();
        ASSERT_TRUE(w->dgDetalle->hasFocus());

        QList<Stored> burst;
        for (int i = 1; i <= 30; ++i)
            burst.append({i % 3 ? QStringLiteral("A1") : QStringLiteral("A2"), Money(i), Money()});
        ui::Messages::clear();
        typeAhead(w->dgDetalle, lineKeys(burst));
        ASSERT_TRUE(settled(*w));

        const QList<Stored> after = stored(type, number);
        ASSERT_EQ(after.size(), 32);
        // The document's own lines are as they were, and each typed line is
        // stored once, in order, with its article and its quantity.
        EXPECT_EQ(after.mid(0, 2), before);
        for (int i = 0; i < burst.size(); ++i) {
            EXPECT_EQ(after[2 + i].codigo, burst[i].codigo) << i;
            EXPECT_EQ(after[2 + i].cantidad, burst[i].cantidad) << i;
        }
        EXPECT_TRUE(ui::Messages::texts().isEmpty()) << ui::Messages::texts().join(u'|').toStdString();
        w->close();
    }
}

TEST_F(TypedAhead, TheDocumentWindowUnderTheLineDialogTakesNoKeyAndNoClick)
{
    // The slow way of the same fault: Enter on a line, a click on the
    // document window, Ins, a quantity and a price.
    frmAbo &w = newDocument();
    gridKey(w, Qt::Key_Insert);
    frmAbo2 *d = w.lineDialog();
    ASSERT_TRUE(d && waitActive(d));
    typeLine(*d, QStringLiteral("A1"), QStringLiteral("2"), QStringLiteral("10"), QString());
    ASSERT_TRUE(settled(w));
    const QList<Stored> one = stored(QStringLiteral("001"), 120);
    ASSERT_EQ(one.size(), 1);

    gridKey(w, Qt::Key_Return);
    ASSERT_TRUE(d->isVisible() && waitActive(d));
    EXPECT_FALSE(w.isEnabled());
    // The click brings the dialog forward and acts on nothing in the grid.
    QTest::mouseClick(w.dgDetalle->viewport(), Qt::LeftButton);
    EXPECT_TRUE(d->isVisible());
    // Ins and Enter struck in the document window go to the dialog, which
    // stays on its line with its code locked.
    keyStroke(&w, Qt::Key_Insert);
    keyStroke(&w, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !ui::HoldingKeys(); }));
    EXPECT_FALSE(d->mCodigo->isEnabled());
    EXPECT_EQ(d->mCodigo->text(), QStringLiteral("A1"));
    // Quantity 5 and price 7 change the line it was opened on, and only it.
    d->mCantidad->setText(QStringLiteral("5"));
    QTest::keyClick(d->mCantidad, Qt::Key_Return);
    d->mPrecio->setText(QStringLiteral("7"));
    QTest::keyClick(d->mPrecio, Qt::Key_Return);
    QTest::keyClick(d->mDescuento, Qt::Key_Return);
    ASSERT_TRUE(settled(w));
    const QList<Stored> after = stored(QStringLiteral("001"), 120);
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0].codigo, QStringLiteral("A1"));
    EXPECT_EQ(after[0].cantidad, Money(5));
    EXPECT_EQ(after[0].valor, Money(35));
}

TEST_F(TypedAhead, NoLineIsStoredWithoutItsArticle)
{
    frmAbo &w = newDocument();
    gridKey(w, Qt::Key_Insert);
    frmAbo2 *d = w.lineDialog();
    ASSERT_TRUE(d && waitActive(d));
    // Through the dialog: a code never looked up (empty, typed without Enter,
    // changed after its lookup) is refused, and the code box takes the focus.
    for (const char *code : {"", "A1", "A2"}) {
        SCOPED_TRACE(code);
        ui::Messages::clear();
        if (QByteArray(code) == "A2") {
            d->mCodigo->setText(QStringLiteral("A1"));
            QTest::keyClick(d->mCodigo, Qt::Key_Return);
        }
        d->mCodigo->setText(QString::fromLatin1(code));
        d->mCantidad->setText(QStringLiteral("5"));
        d->mPrecio->setText(QStringLiteral("7"));
        d->mDescuento->setFocus();
        QTest::keyClick(d->mDescuento, Qt::Key_Return);
        EXPECT_EQ(ui::Messages::texts(), QStringList{QString::fromLatin1(NoArticleMessage)});
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->mCodigo->hasFocus());
        EXPECT_TRUE(stored(QStringLiteral("001"), 120).isEmpty());
    }
    d->close();

    // Below the dialog: the line writes themselves refuse a line without a
    // code and store nothing; the free line ("**") is stored.
    MovementLine l;
    l.transaccion = QStringLiteral("001");
    l.numero = 121;
    l.movid = DocumentId(l.transaccion, l.numero);
    l.tipotran = QStringLiteral("A");
    l.cantidad = Money(1);
    for (const char *code : {"", "   "}) {
        l.codigo = QString::fromLatin1(code);
        try {
            InsertMovementLine(db, l);
            ADD_FAILURE() << "stored without a code";
        } catch (const db::DbError &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromLatin1(NoArticleMessage));
        }
        EXPECT_THROW(UpdateMovementLines(db, l.transaccion, 121, l.codigo, Money(1), Money(1), Money(), LineAmounts()),
                     db::DbError);
    }
    l.codigo = QStringLiteral("**");
    InsertMovementLine(db, l);
    EXPECT_EQ(stored(QStringLiteral("001"), 121).size(), 1);
}

}  // namespace
