#pragma once
// A container session: agency 01 chosen with a cash rate of 1, clients with a
// seller (one without a seller row), container articles, the invoice types,
// the container windows registered and every print job captured.
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "dispatch/containers/register.h"
#include "dispatch/containers/returns_window.h"
#include "dispatch/containers/vales_window.h"
#include "dispatch/containers/voucherprint.h"
#include "platform/db/clock.h"
#include "platform/printing/printer.h"
#include "platform/printing/spooler.h"
#include "platform/ui/messages.h"
#include "search/frmbusquedas.h"
#include "tests/inventory/printing/fixture.h"  // Placed, ExpectPlaced
#include "tests/support/widgets.h"
#include "tests/support/worktest.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace tv::test {

class ContainerTest : public WorkTest {
protected:
    void SetUp() override
    {
        WorkTest::SetUp();
        Clock::freeze(QDateTime(QDate(2026, 3, 16), QTime(10, 30, 15)));
        ui::Messages::startRecording();
        ui::Messages::clear();
        print::ResetPrinter();
        print::Spooler::startCapture();
        print::Spooler::clear();
        addAgency(QStringLiteral("01"), QStringLiteral("CENTRAL"));
        core::ctx().AgencyMovHeaderTable = QStringLiteral("MOV01A");
        core::ctx().AgencyCashRate = Money(1);
        core::ctx().SessionUserCode = QStringLiteral("ana");
        exec("INSERT INTO VENDEDORES(CODIGO, NOMBRE) VALUES('V1', 'JUAN PEREZ')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, DIRECCION, VENDEDOR) VALUES('C1', 'TIENDA LUNA', 'CALLE 1', 'V1')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, DIRECCION, VENDEDOR) VALUES('C2', 'SIN VENDEDOR', 'CALLE 2', 'V9')");
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, PREVENDOL, ACTIVO) VALUES('E1', 'CAJA PLASTICA', 12.3456, 1)");
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, PREVENDOL, ACTIVO) VALUES('E2', 'BOTELLON', 1234.5, 1)");
        exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO_A) VALUES('001', 'FACTURA CONTADO', 'F')");
        exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO_A) VALUES('002', 'FACTURA CREDITO', 'F')");
        core::RegisterCoreWindows();
        search::RegisterSearchWindows();
        containers::RegisterContainerWindows();
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets()) w->hide();
        core::ForgetRegistrations();
        print::Spooler::stopCapture();
        print::ResetPrinter();
        ui::Messages::stopRecording();
        Clock::freeze({});
        WorkTest::TearDown();
    }

    void exec(const char *sql) { db.exec(QString::fromUtf8(sql)); }
    QVariant scalar(const char *sql) { return db.scalar(QString::fromUtf8(sql)); }
    Money money(const char *sql) { return Money::fromVariant(scalar(sql)); }
    static QStringList texts() { return ui::Messages::texts(); }

    template <class W>
    W &open(const char *name)
    {
        auto *w = core::Window<W>(QString::fromLatin1(name));
        w->show();
        w->activateWindow();
        EXPECT_TRUE(tv::test::waitActive(w));
        ui::Messages::clear();
        return *w;
    }
    containers::frmDes_Vales &issue() { return open<containers::frmDes_Vales>("frmDes_Vales"); }

    /// Moves the focus from `from` to `to`, as a click would (the box left runs its check).
    static void leave(QWidget *from, QWidget *to)
    {
        from->setFocus();
        QTest::keyClick(from, Qt::Key_End);  // the clerk is in the box (a box never touched is not checked)
        QApplication::processEvents();
        to->setFocus();
        QApplication::processEvents();
    }
    /// Types a line into the issue window and presses "+".
    static void addLine(containers::frmDes_Vales &w, const QString &code, const QString &quantity)
    {
        w.tCodigo->setText(code);
        w.tCantidad->setText(quantity);
        w.cAdd->click();
    }
    /// A voucher saved straight through the module: (code, quantity) lines at price 1.
    int voucher(const QString &client, const QList<std::pair<const char *, int>> &lines)
    {
        QList<containers::VoucherLine> ls;
        for (const auto &[code, q] : lines) ls.append({QString::fromLatin1(code), Money(q), Money(1), Money(q)});
        return containers::SaveContainerVoucher(db, client, ls, QStringLiteral("ana"));
    }

    static QList<print::SentJob> jobs() { return print::Spooler::captured(); }
    static print::Page lastPage(int page = 0)
    {
        const auto j = jobs();
        if (j.isEmpty() || int(j.last().document.pages.size()) <= page) {
            ADD_FAILURE() << "nothing printed";
            return {};
        }
        return j.last().document.pages[size_t(page)];
    }
};

/// The first text of the page that starts with `start`.
inline const print::TextItem *Starting(const print::Page &page, const QString &start)
{
    for (const print::TextItem *t : page.texts())
        if (t->text.startsWith(start)) return t;
    return nullptr;
}

}  // namespace tv::test
