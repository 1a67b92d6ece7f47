// Voided numbers: the types offered, the number's whole part, the row written
// and the refusals.
#include "core/security.h"
#include "platform/ui/entryfields.h"
#include "receivables/documents/anulados_window.h"
#include "tests/receivables/documents/fixture.h"
#include "tests/support/widgets.h"

#include <QComboBox>
#include <QPushButton>
#include <memory>
#include <optional>

using namespace tv;
using namespace tv::receivables;
using tv::core::ctx;
using ui::Messages;

namespace {
// The same text is used whether the number belongs to a real document or to one already voided.
const QString kTaken =
    QStringLiteral("EL NUMERO DE TRANSACCION QUE DESEA INGRESAR YA EXISTE, POR FAVOR INGRESE OTRO NUMERO");

// Three types cover the choice of what may be voided: one entered by users, an automatic receipt
// and an automatic type that is no receipt. Tests grant types to a user, save through the window
// and read CXC_ENC back.
class Voided : public test::ReceivableTest {
protected:
    void SetUp() override
    {
        ReceivableTest::SetUp();
        type("ND", "NOTA DE DEBITO", "C", "M");                  // entered by users
        type("RC", "RECIBO DE CAJA", "A", "A", 1, 2, "A");       // a receipt made by the system
        type("FAC", "FACTURA AUTOMATICA", "C", "A", 1, 1, "A");  // made by the system, no receipt
        // TIPO2 is what separates the two automatic types: R makes RC a receipt and so eligible,
        // while FAC with F is never offered.
        exec("UPDATE CXC_TRANSACCIONES SET TIPO2 = 'R' WHERE CODIGO = 'RC'");
        exec("UPDATE CXC_TRANSACCIONES SET TIPO2 = 'F' WHERE CODIGO = 'FAC'");
    }
    void TearDown() override
    {
        // The window is released before the base fixture is taken down.
        w.reset();
        ReceivableTest::TearDown();
    }
    // Pass false when the window is expected to close by itself, since waiting for it to become
    // active would then fail. Messages are cleared before the window is built, so those raised
    // while opening are kept.
    frmCXC_Anulados &open(bool wait = true)
    {
        clearShown();
        w = std::make_unique<frmCXC_Anulados>();
        w->show();
        if (!wait) return *w;
        w->activateWindow();
        EXPECT_TRUE(tv::test::waitActive(w.get()));
        return *w;
    }
    // Returns the list as displayed, in order; the code is padded to five characters before the
    // dash.
    QStringList offered() const
    {
        QStringList out;
        for (int i = 0; i < w->tTransac->count(); ++i) out << w->tTransac->itemText(i);
        return out;
    }
    /// "Grabar"; `another` answers "DESEA INGRESAR OTRO REGISTRO?" when it is expected.
    void save(const QString &number, std::optional<ui::Answer> another = ui::Answer::No)
    {
        // Without an answer nothing is queued, which is for saves that are refused before the
        // question about another record.
        typeInto(w->tNumero, number);
        clearShown();
        if (another) Messages::answerNext(*another);
        w->btActualizar->click();
    }
    std::unique_ptr<frmCXC_Anulados> w;
};
}  // namespace

TEST_F(Voided, TheMakerLoginGetsEveryUserTypeAndEveryReceipt)
{
    // No type has been granted to anyone in this test, so the list comes from the login alone. The
    // lower case shows that the code is matched regardless of case.
    ctx().SessionUserCode = core::MakerLoginCode().toLower();
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ingreso de Operaciones Anuladas"));
    EXPECT_EQ(offered(), (QStringList{QStringLiteral("ND   -NOTA DE DEBITO"), QStringLiteral("RC   -RECIBO DE CAJA")}));
    EXPECT_EQ(w->tFecha->date(), QDate(2026, 3, 16));
}

// A grant is necessary but not sufficient: FAC is granted and still left out, while ND is eligible
// but not granted.
TEST_F(Voided, OtherUsersGetTheirListedTypesOnlyOrCannotUseTheWindow)
{
    allow("RC", "ana");
    allow("FAC", "ana");
    open();
    EXPECT_EQ(offered(), QStringList{QStringLiteral("RC   -RECIBO DE CAJA")});

    // With the last grant gone the list would be empty, and the window must refuse to stay open.
    exec("DELETE FROM CXC_TRANSACCIONES_USUARIOS");
    w->close();
    open(false);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("NO TIENE ACCESO A NINGUNA TRANSACCION")});
    EXPECT_EQ(Messages::shown()[0].title, QStringLiteral("ERROR"));
    // The closing may come only after events are processed, so it is awaited instead of checked at
    // once.
    EXPECT_TRUE(tv::test::waitFor([this] { return !w->isVisible(); }));
}

TEST_F(Voided, WritesTheWholeNumberAsAVoidedRowAndOffersAnother)
{
    allow("ND", "ana");
    allow("RC", "ana");
    open();
    // ND comes first in the list, so index 1 is RC.
    w->tTransac->setCurrentIndex(1);
    w->tFecha->setDate(QDate(2026, 3, 2));
    // An apostrophe ends a quoted SQL text, so this reason also checks that such input is stored
    // unchanged.
    typeInto(w->tMotivo, QStringLiteral("FORMA DA'NADA"));
    // Leading zeros are dropped: 007 is stored as number 7 with the id RC-7.
    save(QStringLiteral("007"), ui::Answer::Yes);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("DESEA INGRESAR OTRO REGISTRO?")});
    EXPECT_EQ(Messages::shown()[0].title, QStringLiteral("INGRESAR OTRO?"));

    // No filter is needed because the table holds just this row, which the last q.next() confirms.
    db::Query q(db, QStringLiteral("SELECT * FROM CXC_ENC"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(QStringLiteral("MOV_ID")), QStringLiteral("RC-7"));
    EXPECT_EQ(q.text(QStringLiteral("CXC_TRANSACCION")), QStringLiteral("RC"));
    EXPECT_EQ(q.integer(QStringLiteral("NUMERO")), 7);
    // An empty QString compares equal to a null one, so the text alone could not tell the two
    // apart. Client and type must be stored as empty text, not as NULL.
    EXPECT_FALSE(q.isNull(QStringLiteral("CLIENTE")));
    EXPECT_EQ(q.text(QStringLiteral("CLIENTE")), QString());
    EXPECT_FALSE(q.isNull(QStringLiteral("TIPO")));
    EXPECT_EQ(q.text(QStringLiteral("TIPO")), QString());
    EXPECT_EQ(q.date(QStringLiteral("FECHA")), QDate(2026, 3, 2));
    EXPECT_EQ(q.text(QStringLiteral("DESCRIPCION")), QStringLiteral("ANULADO"));
    for (const char *amount : {"VALOR", "SALDO", "ABONO"})
        EXPECT_EQ(q.money(QString::fromLatin1(amount)), Money()) << amount;
    EXPECT_EQ(q.text(QStringLiteral("USUARIO")), QStringLiteral("ana"));
    EXPECT_EQ(q.text(QStringLiteral("ESTADO")), QStringLiteral("A"));
    EXPECT_EQ(q.text(QStringLiteral("MOTIVO")), QStringLiteral("FORMA DA'NADA"));
    EXPECT_FALSE(q.next());

    // Yes: a fresh form on the first type.
    EXPECT_TRUE(w->isVisible());
    // The choice falls back to the first type, so the next save below writes an ND and not another
    // RC.
    EXPECT_EQ(w->tTransac->currentIndex(), 0);
    EXPECT_TRUE(w->tNumero->text().isEmpty());
    EXPECT_TRUE(w->tMotivo->text().isEmpty());
    EXPECT_EQ(w->tFecha->date(), QDate(2026, 3, 16));

    // No closes the window.
    save(QStringLiteral("3"), ui::Answer::No);
    EXPECT_EQ(documents("ND"), QStringList{QStringLiteral("ND-3|3")});
    EXPECT_FALSE(w->isVisible());
}

// A refused save must leave the table as it was, and the window stays usable for the next attempt.
TEST_F(Voided, RefusesAZeroAUsedAVoidedNumberAndABadDate)
{
    allow("ND", "ana");
    document("ND", 5, "ND-5");
    open();
    struct Case {
        // shownAfter is the text left in the number box. The entry is rewritten as a plain number
        // even when it is refused: an empty box and 000 become 0, and 05 becomes 5, which then
        // matches the existing document.
        const char *why, *typed, *shownAfter, *message;
    } cases[] = {
        {"empty", "", "0", "INGRESE UN CORRELATIVO CORRECTO"},
        {"zero", "000", "0", "INGRESE UN CORRELATIVO CORRECTO"},
        {"a real document's number", "05", "5",
         "EL NUMERO DE TRANSACCION QUE DESEA INGRESAR YA EXISTE, POR FAVOR "
         "INGRESE OTRO NUMERO"},
    };
    for (const Case &c : cases) {
        save(QString::fromLatin1(c.typed), std::nullopt);
        EXPECT_EQ(shown(), QStringList{QString::fromLatin1(c.message)}) << c.why;
        EXPECT_EQ(w->tNumero->text(), QString::fromLatin1(c.shownAfter)) << c.why;
    }
    // Answering Yes keeps the window open, so the same number can be tried again right away.
    save(QStringLiteral("6"), ui::Answer::Yes);
    EXPECT_TRUE(w->isVisible());
    save(QStringLiteral("6"), std::nullopt);
    EXPECT_EQ(shown(), QStringList{kTaken}) << "already voided";
    EXPECT_EQ(documents("ND"), (QStringList{QStringLiteral("ND-5|5"), QStringLiteral("ND-6|6")}));

    // Set as text because 31 February cannot be expressed as a valid QDate. Number 8 is free, so
    // the date alone causes the refusal.
    w->tFecha->setText(QStringLiteral("31-02-2026"));
    save(QStringLiteral("8"), std::nullopt);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("INGRESE UNA FECHA VALIDA")});
    // The cursor goes back to the field that has to be corrected.
    EXPECT_TRUE(w->tFecha->hasFocus());
    EXPECT_EQ(documents("ND").size(), 2);
}
