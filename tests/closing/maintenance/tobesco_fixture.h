/*
 * Prepares the data the maintenance window tests share and gives them short ways to add rows and
 * read results. SetUp fills the database, loads agency 01 into the global context and registers
 * the windows; a test then adds its movements with line(), opens a window, clicks, and checks the
 * tables with money() and count(). The rows, the agency context and the checks all use the
 * inherited connection db.
 */
#pragma once
// Agencies 01 (CENTRAL) and 02 (NORTE) working in 01 with its open period
// 1/2026, articles A1 (cost 2.50) and A2 (no cost), and frmTobesco opened.
#include "closing/maintenance/actuclie_window.h"
#include "closing/maintenance/tobesco_window.h"
#include "core/agencychoice.h"
#include "tests/support/reportwindows.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace tv::test {

class TobescoTest : public ReportWindowTest {
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        addAgency(QStringLiteral("01"), QStringLiteral("CENTRAL"));
        addAgency(QStringLiteral("02"), QStringLiteral("NORTE"));
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, PRECOSTO, PRECOSDOL) VALUES('A1', 'TORNILLO', 2.5, 1)");
        // The null cost covers the article without a cost: the goods-out repair turns its lines'
        // COSTO from 1 to 0.
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, PRECOSTO, PRECOSDOL) VALUES('A2', 'TUERCA', NULL, 2)");
        // Runs after the agencies are inserted, since it loads agency 01 through db.
        core::LoadAgency(core::ctx(), db, QStringLiteral("01"));
        closing::RegisterMaintenanceWindows();
    }
    closing::frmTobesco &open() { return openRegistered<closing::frmTobesco>("frmTobesco"); }

    /// A movement line of `table`; the document id is the code, "-" and the number.
    void line(const char *table, const char *tran, int numero, const char *codigo, double cantidad, double precio,
              const QDateTime &fecha, const char *tipotran = "C", const char *mescon = "")
    {
        // A table name cannot be a bound parameter, so it is joined into the text. VALOR, TOTAL,
        // IVA and COSTO start at 1 as a marker: a repaired line of 3 A1 costs 7.50, and one still
        // at 1 was not touched.
        db::Query q(db, QStringLiteral("INSERT INTO ") + QString::fromLatin1(table)
                            + QStringLiteral("(MOVID, TRANSACCION, NUMERO, CODIGO, CANTIDAD, PRECIO, VALOR, TOTAL, "
                                             "IVA, COSTO, FECHA, TIPOTRAN, MESCON) VALUES(?, ?, ?, ?, ?, ?, 1, 1, 1, "
                                             "1, ?, ?, ?)"));
        // Values are bound in the order of the placeholders. An empty mescon becomes a null rather
        // than an empty string, giving a line without a month key.
        q.add(QString(QString::fromLatin1(tran) + u'-' + QString::number(numero)))
            .add(QString::fromLatin1(tran))
            .add(numero)
            .add(QString::fromLatin1(codigo))
            .add(cantidad)
            .add(precio)
            .add(fecha)
            .add(QString::fromLatin1(tipotran))
            .add(*mescon ? QVariant(QString::fromLatin1(mescon)) : QVariant(QMetaType(QMetaType::QString)))
            .exec();
    }
    // Midnight unless an hour is given, which matters for rows on the edge of a date range.
    static QDateTime at(int y, int m, int d, int h = 0) { return QDateTime(QDate(y, m, d), QTime(h, 0)); }

    Money money(const QString &sql) { return Money::fromVariant(db.scalar(sql)); }
    Money money(const char *sql) { return money(QString::fromUtf8(sql)); }
    int count(const char *sql) { return db.scalar(QString::fromUtf8(sql)).toInt(); }
};

}  // namespace tv::test
