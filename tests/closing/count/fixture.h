/*
 * Prepares a database and the program's shared state for tests of the count windows, and lets them
 * work those windows as a user would. SetUp goes from the agency and article rows to the loaded
 * work context, the registered windows and the frozen clock; TearDown undoes the parts that
 * outlive a test. A test can store balances or count lines, pick a number with open(), enter lines
 * with addLine() and read the tables back with count() or money().
 */
#pragma once
// Agencies 01 and 02 on a fresh database, working in 01: articles A1 to A3
// (cost 2.5, 4, 6), adjustment types AS (shortages, next number 5) and AE
// (surpluses, next number 9), and the count windows registered.
#include "closing/count/count.h"
#include "closing/count/inventario_window.h"
#include "closing/count/register.h"
#include "core/agencychoice.h"
#include "core/mainmenu.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/messages.h"
#include "tests/support/widgets.h"
#include "tests/support/worktest.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace tv::test {

class CountTest : public WorkTest {
protected:
    void SetUp() override
    {
        WorkTest::SetUp();
        addAgency(QStringLiteral("01"), QStringLiteral("CENTRAL"));
        addAgency(QStringLiteral("02"), QStringLiteral("NORTE"));
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, PRECOSTO) VALUES('A1', 'TORNILLO', 2.5)");
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, PRECOSTO) VALUES('A2', 'TUERCA', 4)");
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, PRECOSTO) VALUES('A3', 'ARANDELA', 6)");
        // The agencies' open month is the frozen clock's: adjustments post today.
        exec("UPDATE Agencias SET sAjuste = 'AS', eAjuste = 'AE' WHERE NUMERO = '01'");
        // Both agencies get the month of the frozen clock, March 2021; move one and the other has
        // to follow. MesCon is the month and year run together without a leading zero.
        exec("UPDATE Agencias SET Mes = 3, Ano = 2021, MesCon = '32021'");
        exec("INSERT INTO CORRE01(CODIGO, CORRELATIVO) VALUES('AS', 5)");
        exec("INSERT INTO CORRE01(CODIGO, CORRELATIVO) VALUES('AE', 9)");
        // Loaded after the updates, so that the work context does not start from an agency row
        // without its adjustment types and month.
        core::LoadAgency(core::ctx(), db, QStringLiteral("01"));
        core::RegisterCoreWindows();
        closing::RegisterCountWindows();
        Clock::freeze(QDateTime(QDate(2021, 3, 15), QTime(11, 30)));
        ui::Messages::clear();
        ui::Messages::startRecording();
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets()) w->hide();
        core::ForgetRegistrations();
        // A null date replaces the frozen one, so the next test does not inherit March 2021.
        Clock::freeze(QDateTime());
        WorkTest::TearDown();
    }

    void exec(const QString &sql) { db.exec(sql); }
    void exec(const char *sql) { db.exec(QString::fromUtf8(sql)); }
    // Takes a whole SELECT, not a table name. A NULL result, as from SUM over no rows, reads as 0.
    int count(const QString &sql) { return db.scalar(sql).toInt(); }
    int count(const char *sql) { return count(QString::fromUtf8(sql)); }
    Money money(const char *sql) { return Money::fromVariant(db.scalar(QString::fromUtf8(sql))); }

    /// A book balance of `qty` for `code` in agency 01 (one goods-in line).
    void balance(const char *code, int qty)
    {
        // The movement and its number are fixed, so calls for several articles give lines of the
        // same movement, dated before the open month.
        db::Query(db, QStringLiteral("INSERT INTO MOV01B(MOVID, TRANSACCION, NUMERO, FECHA, CODIGO, CANTIDAD, "
                                     "TIPOTRAN) VALUES('010-1', '010', 1, :f, :c, :q, 'C')"))
            .bind(QStringLiteral(":f"), QDateTime(QDate(2021, 1, 5), QTime(9, 0)))
            .bind(QStringLiteral(":c"), QString::fromLatin1(code))
            .bind(QStringLiteral(":q"), qty)
            .exec();
    }
    /// A stored count line.
    void countLine(const char *agency, int numero, const char *code, double cantidad, double saldo, int ajustado = 0,
                   double costo = 1)
    {
        // The cost defaults to 1, not to the article's PRECOSTO: a line for A1 is stored with 1
        // although the article costs 2.5. The date is fixed at 1 March 2021, two weeks before the
        // frozen clock.
        db::Query(db, QStringLiteral("INSERT INTO INVENTARIOS(AGENCIA, NUMERO, FECHA, CODIGO, CANTIDAD, SALDO, COSTO, "
                                     "AJUSTADO) VALUES(:a, :n, :f, :c, :q, :s, :k, :j)"))
            .bind(QStringLiteral(":a"), QString::fromLatin1(agency))
            .bind(QStringLiteral(":n"), numero)
            .bind(QStringLiteral(":f"), QDate(2021, 3, 1))
            .bind(QStringLiteral(":c"), QString::fromLatin1(code))
            .bind(QStringLiteral(":q"), Money::fromDouble(cantidad))
            .bind(QStringLiteral(":s"), Money::fromDouble(saldo))
            .bind(QStringLiteral(":k"), Money::fromDouble(costo))
            .bind(QStringLiteral(":j"), ajustado)
            .exec();
    }

    closing::frmInventario &window()
    {
        auto *w = core::Window<closing::frmInventario>(QStringLiteral("frmInventario"));
        w->show();
        return *w;
    }
    /// Types `number` and Enter in the number box.
    void open(closing::frmInventario &w, const QString &number)
    {
        w.mNumero->setText(number);
        QTest::keyClick(w.mNumero, Qt::Key_Return);
    }
    closing::frmInve2 &insertKey(closing::frmInventario &w)
    {
        test::keyStroke(w.dgData, Qt::Key_Insert);
        closing::frmInve2 *d = w.lineDialog();
        EXPECT_TRUE(d && d->isVisible());
        return *d;
    }
    /// A new line through the dialog: code, Enter, quantity, Enter.
    void addLine(closing::frmInventario &w, const char *code, const char *quantity)
    {
        closing::frmInve2 &d = insertKey(w);
        d.mCodigo->setText(QString::fromLatin1(code));
        // The first Enter confirms the code before the quantity is set; the second one ends the
        // line.
        QTest::keyClick(d.mCodigo, Qt::Key_Return);
        d.mCantidad->setText(QString::fromLatin1(quantity));
        QTest::keyClick(d.mCantidad, Qt::Key_Return);
    }
};

}  // namespace tv::test
