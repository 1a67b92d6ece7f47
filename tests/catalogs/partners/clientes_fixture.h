#pragma once
// A client window on a fresh database: one user, two sellers, invoice and
// non-invoice transaction types, agency 01's tables and a few stored clients.
#include "catalogs/partners/clientes.h"
#include "catalogs/partners/clientes_window.h"
#include "core/schema/agency.h"
#include "core/workcontext.h"
#include "platform/ui/messages.h"
#include "tests/support/widgets.h"
#include "tests/support/worktest.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <memory>

namespace tv::test {

class ClientTest : public WorkTest {
protected:
    void SetUp() override
    {
        WorkTest::SetUp();
        core::ctx().SessionUserCode = QStringLiteral("ana");
        db.exec(QStringLiteral("INSERT INTO USUARIOS(CODIGO, NOMBRE) VALUES('ana', 'ANA LOPEZ')"));
        db.exec(QStringLiteral("INSERT INTO VENDEDORES(CODIGO, NOMBRE) VALUES('v01', 'JUAN PEREZ')"));
        db.exec(QStringLiteral("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO_A) VALUES('FAC', 'FACTURA', 'F')"));
        db.exec(QStringLiteral("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO_A) VALUES('ENV', 'ENVIO', 'E')"));
        createAgency(QStringLiteral("01"));
    }
    /// An agency row with the customary table names, and its tables.
    void createAgency(const QString &numero) { addAgency(numero, QStringLiteral("AGENCIA ") + numero); }
    void TearDown() override
    {
        w.reset();
        WorkTest::TearDown();
    }

    /// Shows the client window, active, as the menu opens it.
    partners::frmClientes &window()
    {
        w = std::make_unique<partners::frmClientes>();
        w->show();
        w->activateWindow();
        EXPECT_TRUE(tv::test::waitActive(w.get()));
        return *w;
    }

    /// Types a code and presses Enter (the lookup).
    void lookUp(const QString &code)
    {
        w->mCodigo->setFocus();
        w->mCodigo->setText(code);
        QTest::keyClick(w->mCodigo, Qt::Key_Return);
    }

    /// Gives `box` the focus, replaces its text by typing, and leaves it.
    void typeInto(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    }

    /// Clicks the tab, as the user does.
    void showTab(int index)
    {
        QTabBar *bar = w->SSTab1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        EXPECT_EQ(w->SSTab1->currentIndex(), index);
    }

    void storeClient(const char *values)
    {
        db.exec(QStringLiteral("INSERT INTO CLIENTES(CODIGO, NOMBRE, RAZON, LIMITE, AUTORIZA, JURIDICO, DIAS, "
                               "VENDEDOR, DIA_PAGO, RETENEDOR) VALUES(")
                + QString::fromUtf8(values) + u')');
    }

    /// The audit rows of clients as "REF2|USUARIO|ISQL".
    QStringList auditRows()
    {
        db::Query q(db, QStringLiteral("SELECT REF2, USUARIO, ISQL FROM SQL_LOGS WHERE REF1 = 'CLIENTES' ORDER BY ID"));
        q.exec();
        QStringList out;
        while (q.next())
            out << q.text(QStringLiteral("REF2")) + u'|' + q.text(QStringLiteral("USUARIO")) + u'|'
                       + q.text(QStringLiteral("ISQL"));
        return out;
    }

    std::unique_ptr<partners::frmClientes> w;
};

}  // namespace tv::test
