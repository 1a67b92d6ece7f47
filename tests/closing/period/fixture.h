/*
 * Base for the closing tests: it seeds the agency, article and register data a close works from,
 * then loads the work context from the agency row. The open month thus lives in two places, the
 * row and the context, and period() sets both, while a test that writes the row by SQL leaves the
 * context behind. The helpers insert stock rows, lines and headers straight into the tables, so a
 * test decides each column itself, and read results back as Money, int or text.
 */
#pragma once
// Agency 01 on a fresh database with its month open (12/2020 unless a test
// changes it), cash rate 2, the transfer transactions 030/031 of SYSDATA,
// articles A1 to A4 and the closing windows registered.
#include "closing/period/period.h"
#include "closing/period/register.h"
#include "core/agencychoice.h"
#include "core/mainmenu.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/ui/messages.h"
#include "tests/support/widgets.h"
#include "tests/support/worktest.h"

#include <QApplication>
#include <QLabel>

namespace tv::test {

class PeriodTest : public WorkTest {
protected:
    void SetUp() override
    {
        WorkTest::SetUp();
        addAgency(QStringLiteral("01"), QStringLiteral("CENTRAL"));
        exec("DELETE FROM SYSDATA");
        exec("INSERT INTO SYSDATA(VERSION, NOMCORP, TRASLADOS_SALIDA, TRASLADOS_ENTRADA) "
             "VALUES('3.1.0.0', 'DISTRIBUIDORA TRALVIO', '030', '031')");
        for (const char *a : {"A1", "A2", "A3", "A4"})
            exec(QStringLiteral("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, PRECOSTO, PRECOSDOL) "
                                "VALUES('%1', 'ARTICULO %1', 3, 1.5)")
                     .arg(QLatin1String(a)));
        // Month and rate go to the row before LoadAgency, which carries both into the context.
        period(12, 2020);
        exec("UPDATE Agencias SET Tasa1 = 2 WHERE NUMERO = '01'");
        core::LoadAgency(core::ctx(), db, QStringLiteral("01"));
        core::RegisterCoreWindows();
        closing::RegisterClosingWindows();
        ui::Messages::clear();
    }
    void TearDown() override
    {
        // Windows left open are hidden before their registrations go, so none is still visible to
        // the next test.
        for (QWidget *w : QApplication::topLevelWidgets()) w->hide();
        core::ForgetRegistrations();
        WorkTest::TearDown();
    }

    void exec(const QString &sql) { db.exec(sql); }
    void exec(const char *sql) { db.exec(QString::fromUtf8(sql)); }
    QVariant scalar(const QString &sql) { return db.scalar(sql); }
    Money money(const QString &sql) { return Money::fromVariant(db.scalar(sql)); }
    int count(const QString &sql) { return db.scalar(sql).toInt(); }

    /// Opens month `mes` of `ano` on the agency row (and in the work context).
    void period(int mes, int ano)
    {
        // The key joins month and year without padding: 5/2020 gives 52020, 1/2021 gives 12021. A
        // leading zero would make a different key.
        db::Query q(db, QStringLiteral("UPDATE Agencias SET Mes = :m, Ano = :a, MesCon = :k WHERE NUMERO = '01'"));
        q.bind(QStringLiteral(":m"), mes)
            .bind(QStringLiteral(":a"), ano)
            .bind(QStringLiteral(":k"), QString::number(mes) + QString::number(ano))
            .exec();
        if (!core::ctx().AgencyNumber.isEmpty()) core::LoadAgency(core::ctx(), db, QStringLiteral("01"));
    }
    /// A stock row of agency 01 with its opening balance.
    void stockRow(const char *code, Money saldoAnterior, Money saldoAnteriorQ)
    {
        // With nothing moved yet the balance equals the opening one. Money(10), Money(25) means 10
        // units worth 25 in all, 2.50 each.
        db::Query q(db, QStringLiteral("INSERT INTO EART01(CODIGO, SALDOANTERIOR, SALDOANTERIORQ, SALDO, SALDOQ) "
                                       "VALUES(:c, :s, :q, :s2, :q2)"));
        q.bind(QStringLiteral(":c"), QString::fromLatin1(code))
            .bind(QStringLiteral(":s"), saldoAnterior)
            .bind(QStringLiteral(":q"), saldoAnteriorQ)
            .bind(QStringLiteral(":s2"), saldoAnterior)
            .bind(QStringLiteral(":q2"), saldoAnteriorQ)
            .exec();
    }
    /// A movement line; a null QVariant leaves the column null.
    struct Line {
        // Tests fill this with designated initializers, which must follow the order of the fields,
        // so moving one breaks their calls.
        const char *transaccion = "001";
        int numero = 1;
        QDate fecha = QDate();
        const char *codigo = "A1";
        // The close counts C as an entry and A as an exit, and leaves out other letters;
        // UpdateMovements counts X as an exit too.
        const char *tipotran = "C";
        QVariant mescon = QVariant();
        QVariant cantidad = 1;
        // The price is per unit but the cost is for the whole line: an entry of 10 at 3.5 adds 35,
        // an exit of 4 with cost 10 adds 10.
        QVariant precio = 0;
        QVariant costo = 0;
    };
    void line(const Line &l)
    {
        db::Query q(db, QStringLiteral("INSERT INTO MOV01B(MOVID, TRANSACCION, NUMERO, FECHA, CODIGO, CANTIDAD, "
                                       "PRECIO, COSTO, MESCON, TIPOTRAN) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        q.add(QString(QString::fromLatin1(l.transaccion) + u'-' + QString::number(l.numero)))
            .add(QString::fromLatin1(l.transaccion))
            .add(l.numero)
            .add(QDateTime(l.fecha, QTime(10, 0)))
            .add(QString::fromLatin1(l.codigo))
            .add(l.cantidad)
            .add(l.precio)
            .add(l.costo)
            .add(l.mescon)
            .add(QString::fromLatin1(l.tipotran))
            .exec();
    }
    /// A movement header with its period key (null: none).
    void header(const char *transaccion, int numero, const QVariant &mescon, const QDate &fecha = QDate(2020, 12, 1))
    {
        db::Query q(db, QStringLiteral("INSERT INTO MOV01A(MOVID, TRANSACCION, NUMERO, FECHA, MESCON) "
                                       "VALUES(?, ?, ?, ?, ?)"));
        q.add(QString(QString::fromLatin1(transaccion) + u'-' + QString::number(numero)))
            .add(QString::fromLatin1(transaccion))
            .add(numero)
            .add(QDateTime(fecha, QTime(9, 0)))
            .add(mescon)
            .exec();
    }
    Money stock(const char *code, const char *column)
    {
        // A column name cannot be a bound parameter, so it is put into the text; pass literals
        // only.
        return money(
            QStringLiteral("SELECT %1 FROM EART01 WHERE CODIGO = '%2'").arg(QLatin1String(column), QLatin1String(code)));
    }
    /// Every row of a table as text, in a fixed order, to compare before and after.
    QStringList rows(const QString &sql)
    {
        // The order is the query's own, so add ORDER BY when several rows can come back.
        db::Query q(db, sql);
        q.exec();
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < q.columnCount(); ++c) {
                const QVariant v = q.value(c);
                // Null stays distinct from zero, and the raw text after the slash tells codes such
                // as A1 and A2 apart.
                cells << (v.isNull() ? QStringLiteral("null")
                                     : Money::fromVariant(v).toString(4) + u'/' + v.toString());
            }
            out << cells.join(u'|');
        }
        return out;
    }
};

}  // namespace tv::test
