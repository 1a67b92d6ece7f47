/*
 * Prepares the database and the registered windows for the transfer tests and drives those windows
 * as a user would. The stock and transfer helpers write the starting data; openList and openLines
 * then bring up a window, wait until it is active and empty the message log, so a test sees only
 * the messages of its own steps. The log, the work context and the window registry are shared by
 * the whole process, which is why set-up fills them and tear-down forgets the registrations. Data
 * must be stored before the window that is to show it is opened.
 */
#pragma once
// A transfer session on a fresh database: warehouses 01 CENTRAL, 02 NORTE and
// 03 SUR with their tables, the transfer transactions of SYSDATA, articles A1
// (kept within its stock), A2 (may go below zero), A3 (inactive) and A4 (an
// apostrophe in its description), and the transfer windows registered.
#include "catalogs/articles/conart_grid.h"
#include "core/mainmenu.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/reports/preview.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/entryfields.h"
#include "platform/ui/messages.h"
#include "purchasing/transfers/drtraslados.h"
#include "purchasing/transfers/register.h"
#include "purchasing/transfers/transfer_windows.h"
#include "purchasing/transfers/transfers.h"
#include "search/frmbusquedas.h"
#include "tests/support/widgets.h"
#include "tests/support/worktest.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace tv::test {

class TransferTest : public WorkTest {
protected:
    void SetUp() override
    {
        WorkTest::SetUp();
        core::ctx().SessionUserCode = QStringLiteral("ana");
        core::ctx().CorporateName = QStringLiteral("DISTRIBUIDORA TRALVIO");
        addAgency(QStringLiteral("01"), QStringLiteral("CENTRAL"));
        addAgency(QStringLiteral("02"), QStringLiteral("NORTE"));
        addAgency(QStringLiteral("03"), QStringLiteral("SUR"));
        // Clears the table so that the row inserted next is the only one the transfer code can
        // read.
        exec("DELETE FROM SYSDATA");
        exec("INSERT INTO SYSDATA(VERSION, NOMCORP, TRASLADOS_SALIDA, TRASLADOS_ENTRADA) "
             "VALUES('3.1.0.0', 'DISTRIBUIDORA TRALVIO', '030', '031')");
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, MEDIDA, ACTIVO, NEGATIVOS) "
             "VALUES('A1', 'TORNILLO', 'UNIDAD', 1, 0)");
        // ACTIVO is left NULL on purpose: the tests expect such an article to be accepted, and
        // only A3 with 0 to be refused.
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, MEDIDA, ACTIVO, NEGATIVOS) "
             "VALUES('A2', 'TUERCA', 'CAJA', NULL, 1)");
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, MEDIDA, ACTIVO, NEGATIVOS) "
             "VALUES('A3', 'CLAVO', 'LIBRA', 0, 0)");
        // NEGATIVOS is NULL here, and the tests expect A4 to be held to its stock just as with 0.
        // The doubled quote is SQL's way to write one apostrophe.
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, MEDIDA, ACTIVO, NEGATIVOS) "
             "VALUES('A4', 'TUBO 1/2'' PVC', 'UNIDAD', 1, NULL)");
        core::RegisterCoreWindows();
        search::RegisterSearchWindows();
        transfers::RegisterTransferWindows();
        // Last, so that nothing reported during set-up counts in a test.
        ui::Messages::clear();
    }
    void TearDown() override
    {
        // Windows are hidden first, while the registry and the database are still there, so none
        // stays visible for the next test. The base class is torn down at the end, the reverse of
        // the set-up.
        for (QWidget *w : QApplication::topLevelWidgets()) w->hide();
        core::ForgetRegistrations();
        WorkTest::TearDown();
    }

    void exec(const QString &sql) { db.exec(sql); }
    void exec(const char *sql) { db.exec(QString::fromUtf8(sql)); }
    QVariant scalar(const char *sql) { return db.scalar(QString::fromUtf8(sql)); }
    int count(const char *sql) { return scalar(sql).toInt(); }
    /// A goods-in line of `qty` of `code` in warehouse `bodega`, which its balance view counts.
    void stock(const char *bodega, const char *code, const char *qty)
    {
        // The warehouse is part of the table name, so "01" writes to MOV01B. The values are placed
        // straight into the SQL text: `qty` must be a plain number and `code` may not contain an
        // apostrophe. Type 'C' tells these lines from the 'A' lines the tests count after posting.
        exec(QStringLiteral("INSERT INTO MOV%1B(MOVID, TRANSACCION, NUMERO, CODIGO, CANTIDAD, TIPOTRAN) "
                            "VALUES('900-1', '900', 1, '%2', %3, 'C')")
                 .arg(QString::fromLatin1(bodega), QString::fromLatin1(code), QString::fromLatin1(qty)));
    }
    /// A pending transfer saved through the module, with lines of (code, quantity).
    qint32 transfer(const char *from, const char *to, const QList<std::pair<const char *, const char *>> &lines = {})
    {
        const qint32 n =
            transfers::CreateTransfer(db, QString::fromLatin1(from), QString::fromLatin1(to), QStringLiteral("ana"));
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
        // so can't be used in a function that returns one.
        for (const auto &[code, qty] : lines)
            EXPECT_TRUE(transfers::AddTransferLine(db, n, QString::fromLatin1(code), Money::fromVariant(qty)));
        return n;
    }

    static QStringList texts() { return ui::Messages::texts(); }
    static void clearShown() { ui::Messages::clear(); }

    template <class W>
    static W &window(const char *name)
    {
        return *core::Window<W>(QString::fromLatin1(name));
    }
    static transfers::frmTra_TrasladosCon &list()
    {
        return window<transfers::frmTra_TrasladosCon>("frmTra_TrasladosCon");
    }
    static transfers::frmTra_TrasladosNew &newWindow()
    {
        return window<transfers::frmTra_TrasladosNew>("frmTra_TrasladosNew");
    }
    static transfers::frmTra_TrasladosDet &lines()
    {
        return window<transfers::frmTra_TrasladosDet>("frmTra_TrasladosDet");
    }

    /// The list opened, as the menu opens it.
    transfers::frmTra_TrasladosCon &openList()
    {
        auto &w = list();
        w.show();
        w.activateWindow();
        // In Qt a widget has the keyboard focus only inside the active window, so the focus checks
        // and key strokes of the tests depend on this wait.
        EXPECT_TRUE(tv::test::waitActive(&w));
        clearShown();
        return w;
    }
    /// The lines window on transfer `n`, opened from the list's Modificar.
    transfers::frmTra_TrasladosDet &openLines(qint32 n)
    {
        auto &l = openList();
        // Entry 0 is "P - Pendiente". The query runs again because the list may have been loaded
        // before `n` was stored. The transfer must be pending and within the dates and warehouses
        // chosen in the list, otherwise the loop below selects no row.
        l.tEstado->setCurrentIndex(0);
        l.Consultar();
        for (int r = 0; r < l.rows().rowCount(); ++r)
            if (l.rows().value(r, QStringLiteral("NUMERO")).toInt() == n)
                l.dgData->setCurrentIndex(l.grid().index(r, 0));
        l.cModificar->click();
        auto &w = lines();
        EXPECT_TRUE(w.isVisible());
        w.activateWindow();
        EXPECT_TRUE(tv::test::waitActive(&w));
        clearShown();
        return w;
    }
    /// Types a code and Enter, a quantity, and "+" in the lines window.
    static void addLine(transfers::frmTra_TrasladosDet &w, const QString &code, const QString &qty)
    {
        w.tCodigo->setFocus();
        w.tCodigo->setText(code);
        // Enter runs the article check, which has to pass before the quantity is added. The
        // quantity is then set directly, without passing through the box's key filter.
        QTest::keyClick(w.tCodigo, Qt::Key_Return);
        w.tCantidad->setText(qty);
        w.cAdd->click();
    }
    static QStringList printed(const transfers::drTra_Traslados *r)
    {
        QStringList out;
        // Without a report or its output the list is empty, so a test fails on the missing text
        // and does not crash.
        if (!r || !r->output()) return out;
        for (const auto &page : r->output()->document().pages) out << page.textLines();
        return out;
    }
};

}  // namespace tv::test
