// The credit pre-authorisation window, opened by its name (no menu item
// opens it).
#include "tests/sales/orders/fixture.h"
#include "tests/support/widgets.h"

#include "platform/db/clock.h"
#include "sales/orders/preautorizaciones_window.h"

#include <QPushButton>

using namespace tv;
using namespace Qt::StringLiterals;
using tv::core::ctx;

namespace {

class PreAuthorisation : public test::OrderTest {
protected:
    orders::frmPreAutorizaciones &open()
    {
        auto *w = core::Window<orders::frmPreAutorizaciones>(u"frmPreAutorizaciones"_s);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(tv::test::waitActive(w));
        return *w;
    }
    // The row is returned as a map keyed by upper-cased column names, so a lookup does not depend
    // on the case the driver reports. A missing client gives an empty map, whose values all read
    // as invalid variants.
    QVariantMap client(const QString &code)
    {
        db::Query q(db, u"SELECT PREAUT, USUARIO, FECHA_AUT FROM CLIENTES WHERE CODIGO = :c"_s);
        q.bindCode(u":c"_s, code).exec();
        QVariantMap m;
        if (q.next())
            for (int i = 0; i < q.columnCount(); ++i) m[q.columnName(i).toUpper()] = q.value(i);
        return m;
    }
};

TEST_F(PreAuthorisation, RecordsTheAmountWithTheUserAndTheTime)
{
    orders::frmPreAutorizaciones &w = open();
    EXPECT_TRUE(search::MissingTargets(&w).isEmpty());
    EXPECT_EQ(w.windowTitle(), u"Preautorizacion de Creditos"_s);
    typeAndLeave(w.tCliente, u"00123"_s);
    EXPECT_EQ(w.tNombre->text(), u"TIENDA LA ESPERANZA"_s);
    EXPECT_FALSE(w.tNombre->isEnabled());
    // The first point stays while the second and the x are dropped, leaving 1500.5, which is
    // formatted as 1,500.50 when the box is left.
    typeAndLeave(w.tMonto, u"1500.5.x"_s);  // a second point and letters are dropped
    EXPECT_EQ(w.tMonto->text(), u"1,500.50"_s);
    w.tMonto->setFocus();
    w.tMonto->setText(u"1,500.5"_s);  // thousands commas read as typed elsewhere
    test::pressKey(w.tMonto, Qt::Key_Tab);
    EXPECT_EQ(w.tMonto->text(), u"1,500.50"_s);

    test::click(&w, u"cAceptar"_s);
    EXPECT_EQ(ui::Messages::texts(), QStringList{u"PREAUTORIZACION INGRESADA EXITOSAMENTE"_s});
    EXPECT_EQ(ui::Messages::shown().value(0).title, u"OK"_s);
    QVariantMap c = client(u"00123"_s);
    // Raw money counts ten-thousandths: 1500.50 x 10000 = 15005000.
    EXPECT_EQ(Money::fromVariant(c.value(u"PREAUT"_s)), Money::fromRaw(15005000));
    EXPECT_EQ(c.value(u"USUARIO"_s).toString(), u"rezozer"_s);
    // The comparison is exact, so it holds only while the clock stands still between the click and
    // this line.
    EXPECT_EQ(db::parseDateTime(c.value(u"FECHA_AUT"_s)), Clock::now());
    EXPECT_TRUE(w.tCliente->text().isEmpty() && w.tNombre->text().isEmpty() && w.tMonto->text().isEmpty());

    // An empty amount records 0.
    typeAndLeave(w.tCliente, u"00123"_s);
    // The row still holds 1500.50 from the step above, so reading zero afterwards shows that the
    // old amount was overwritten and not kept.
    test::click(&w, u"cAceptar"_s);
    EXPECT_TRUE(Money::fromVariant(client(u"00123"_s).value(u"PREAUT"_s)).isZero());

    w.close();
    EXPECT_TRUE(core::MainMenuWindow().isVisible());
}

TEST_F(PreAuthorisation, WithoutAClientNothingIsRecorded)
{
    orders::frmPreAutorizaciones &w = open();
    typeAndLeave(w.tCliente, u"00123"_s);
    // The valid code comes first so that a name is on display; the unknown code then has to remove
    // it, or the old name would stand beside the wrong code.
    typeAndLeave(w.tCliente, u"99"_s);
    EXPECT_TRUE(w.tNombre->text().isEmpty());
    test::click(&w, u"cAceptar"_s);
    // The client deleted between the lookup and "Aceptar" is refused the same way.
    typeAndLeave(w.tCliente, u"00123"_s);
    // The window still shows the client that was found, so this refusal has to come from "Aceptar"
    // meeting the missing row, not from an empty name box.
    db.exec(u"DELETE FROM CLIENTES"_s);
    test::click(&w, u"cAceptar"_s);
    EXPECT_EQ(ui::Messages::texts(),
              (QStringList{u"SELECCIONE UN CLIENTE VALIDO"_s, u"SELECCIONE UN CLIENTE VALIDO"_s}));
    EXPECT_EQ(ui::Messages::shown().value(0).title, u"ERROR"_s);
}

TEST_F(PreAuthorisation, F1OpensTheClientSearchWhosePickFillsCodeAndName)
{
    orders::frmPreAutorizaciones &w = open();
    w.tCliente->setFocus();
    test::keyStroke(w.tCliente, Qt::Key_F1);
    auto *s = search::frmBusquedas::instance();
    ASSERT_TRUE(s->isVisible());
    EXPECT_EQ(ctx().SearchKind, 67);
    // The order window is disabled for as long as the search is open, and the pick enables it
    // again.
    EXPECT_FALSE(w.isEnabled());
    s->cConsulta->setText(u"ESPERANZA"_s);
    s->search();
    s->pick();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.tCliente->text(), u"00123"_s);
    // The code is expected as soon as the pick returns, but the name is polled for, since it may
    // be filled in later.
    EXPECT_TRUE(tv::test::waitFor([&] { return w.tNombre->text() == u"TIENDA LA ESPERANZA"_s; }));
}

}  // namespace
