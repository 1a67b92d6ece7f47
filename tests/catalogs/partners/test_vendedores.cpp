// The seller window: its fields, the commission box and where it differs
// from the supplier window.
#include "catalogs/partners/vendedores.h"
#include "tests/catalogs/partners/masterfixture.h"

#include <QFrame>
#include <QPushButton>

using namespace tv;
using namespace tv::partners;
using tv::core::ctx;

namespace {
class Sellers : public test::PartnerTest {
protected:
    // Read as Money and rounded to four decimals, so that a commission of 2.5 equals
    // fromRaw(25000).
    Money storedCommission(const char *code) const
    {
        return Money::fromVariant(row(QStringLiteral("VENDEDORES"), QString::fromLatin1(code)).value("COMISION"))
            .rounded(4);
    }
};
}  // namespace

TEST_F(Sellers, NewSellerRoundTripsWithItsCommission)
{
    auto &w = open<frmVendedores>();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ABC de Vendedores"));
    lookUp(w, QStringLiteral("v01"));
    retype(w.mNombre, QStringLiteral("Juan D'Leon"));
    retype(w.mDireccion, QStringLiteral("Zona 10"));
    retype(w.mTelefono, QStringLiteral("2333-4444 / 2333-5555"));
    retype(w.mCelular, QStringLiteral("5555-1234"));
    retype(w.mBeeper, QStringLiteral("123"));
    retype(w.mMail, QStringLiteral("juan@x.com"));
    retype(w.mComision, QStringLiteral("5"));
    w.mNombre->setFocus();  // leaving the box formats it
    EXPECT_EQ(w.mComision->text(), QStringLiteral("5.00"));
    test::click(&w, QStringLiteral("btActualizar"));

    const QVariantMap r = row(QStringLiteral("VENDEDORES"), QStringLiteral("v01"));
    EXPECT_EQ(r.value("NOMBRE").toString(), QStringLiteral("Juan D'Leon"));
    EXPECT_EQ(r.value("DIRECCION").toString(), QStringLiteral("Zona 10"));
    EXPECT_EQ(r.value("TELEFONO").toString(), QStringLiteral("2333-4444 / 2333-5555"));
    EXPECT_EQ(r.value("CELULAR").toString(), QStringLiteral("5555-1234"));
    EXPECT_EQ(r.value("BEEPER").toString(), QStringLiteral("123"));
    EXPECT_EQ(r.value("MAIL").toString(), QStringLiteral("juan@x.com"));
    EXPECT_EQ(storedCommission("v01"), Money(5));
    // The reset empties the box, so the 5.00 shown after the next look-up comes from the stored
    // row.
    EXPECT_TRUE(w.mComision->text().isEmpty());

    lookUp(w, QStringLiteral("v01"));
    EXPECT_EQ(w.mNombre->text(), QStringLiteral("Juan D'Leon"));
    EXPECT_EQ(w.mComision->text(), QStringLiteral("5.00"));
    EXPECT_FALSE(ctx().NewRecordFlag);
    retype(w.mComision, QStringLiteral("2.5"));
    test::click(&w, QStringLiteral("btActualizar"));
    EXPECT_EQ(storedCommission("v01"), Money::fromRaw(25000));
    EXPECT_EQ(count(QStringLiteral("VENDEDORES")), 1);
}

TEST_F(Sellers, CommissionIsParsedNotPastedIntoTheStatement)
{
    // typed is what the clerk enters, shown what the box holds once it is left, stored what the
    // save writes. The save works from the shown text: 12.345 becomes 12.35 on leaving, and 12.35
    // is stored.
    struct Case {
        const char *why;
        const char *typed;
        const char *shown;
        Money stored;
    } cases[] = {
        {"an empty box stays empty and stores 0", "", "", Money(0)},
        {"two decimals shown, the rounded value stored", "12.345", "12.35", Money::fromRaw(123500)},
        {"six digits with their thousands separator", "999999", "999,999.00", Money(999999)},
        {"four digits with their thousands separator", "1500", "1,500.00", Money(1500)},
        {"a lone point is zero", ".", "0.00", Money(0)},
    };
    auto &w = open<frmVendedores>();
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // A code of its own for each case, v1 to v5, so no case updates the seller of the one
        // before. The number follows the order of the table: v3 is the 999999 case used below.
        const QString code = QStringLiteral("v%1").arg(++n);
        lookUp(w, code);
        retype(w.mNombre, QStringLiteral("Vendedor"));
        retype(w.mComision, QString::fromLatin1(c.typed));
        w.mNombre->setFocus();
        EXPECT_EQ(w.mComision->text(), QString::fromLatin1(c.shown));
        test::click(&w, QStringLiteral("btActualizar"));
        EXPECT_EQ(storedCommission(code.toLatin1().constData()), c.stored);
        lookUp(w, code);
        // A stored zero comes back as 0.00, also for the box that was left empty: the empty text
        // is not kept apart from a typed zero.
        EXPECT_EQ(w.mComision->text(), c.stored.isZero() ? QStringLiteral("0.00") : QString::fromLatin1(c.shown));
    }
    // A commission saved again from its formatted text keeps its value.
    lookUp(w, QStringLiteral("v3"));
    // The box now holds 999,999.00, ten characters, though only six can be typed. The save must
    // neither cut it nor stop at the comma, or the commission would shrink to 999.
    test::click(&w, QStringLiteral("btActualizar"));
    EXPECT_EQ(storedCommission("v3"), Money(999999));
    EXPECT_TRUE(ui::Messages::texts().isEmpty());
}

TEST_F(Sellers, CommissionBoxTakesDigitsAndOnePointUpToSixCharacters)
{
    auto &w = open<frmVendedores>();
    // The letter, the second point and the comma are dropped without using up room, which leaves
    // 12.345, exactly six characters.
    retype(w.mComision, QStringLiteral("1a2.3.4,5"));
    EXPECT_EQ(w.mComision->text(), QStringLiteral("12.345"));
    // The seventh and eighth digits are not taken.
    retype(w.mComision, QStringLiteral("12345678"));
    EXPECT_EQ(w.mComision->text(), QStringLiteral("123456"));
}

TEST_F(Sellers, OnlyAnEmptyNameIsRefused)
{
    auto &w = open<frmVendedores>();
    lookUp(w, QStringLiteral("v02"));
    retype(w.mDireccion, QStringLiteral("Direccion"));
    test::click(&w, QStringLiteral("btActualizar"));
    // The refusal puts the focus in the empty name box and keeps the address, so the clerk only
    // has to add the name.
    EXPECT_TRUE(w.mNombre->hasFocus());
    EXPECT_EQ(w.mDireccion->text(), QStringLiteral("Direccion"));
    EXPECT_EQ(count(QStringLiteral("VENDEDORES")), 0);

    // Three blanks do count as a name; they are stored as typed, not trimmed.
    retype(w.mNombre, QStringLiteral("   "));
    test::click(&w, QStringLiteral("btActualizar"));
    EXPECT_EQ(row(QStringLiteral("VENDEDORES"), QStringLiteral("v02")).value("NOMBRE").toString(),
              QStringLiteral("   "));
}

TEST_F(Sellers, DeleteOnlyTakesTheSeller)
{
    db.exec(QStringLiteral("INSERT INTO VENDEDORES (CODIGO, NOMBRE, COMISION) VALUES ('v03', 'Vendedor', 3)"));
    // A client of this seller is no obstacle to the delete, and keeps the code v03 although no
    // seller has it any more.
    db.exec(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOMBRE, VENDEDOR) VALUES ('c1', 'Cliente', 'v03')"));
    auto &w = open<frmVendedores>();
    lookUp(w, QStringLiteral("v03"));
    test::click(&w, QStringLiteral("btEliminar"));
    test::click(&w, QStringLiteral("NoSeguro"));
    // Answering no empties the name but keeps the code and the delete button, so the delete below
    // works without a new look-up.
    EXPECT_TRUE(w.mNombre->text().isEmpty());
    EXPECT_EQ(w.mCodigo->text(), QStringLiteral("v03"));
    EXPECT_TRUE(w.btEliminar->isEnabled());
    EXPECT_FALSE(ctx().NewRecordFlag);
    EXPECT_EQ(count(QStringLiteral("VENDEDORES")), 1);

    test::click(&w, QStringLiteral("btEliminar"));
    test::click(&w, QStringLiteral("SiSeguro"));
    EXPECT_EQ(count(QStringLiteral("VENDEDORES")), 0);
    EXPECT_EQ(row(QStringLiteral("CLIENTES"), QStringLiteral("c1")).value("VENDEDOR").toString(),
              QStringLiteral("v03"));
}
