#pragma once
// The fixture of the stock report tests: agencies 01 and 02 with their
// tables, agency 01 chosen, the inventory report windows registered, and
// movement lines written in a line.
#include "core/agencychoice.h"
#include "reports/inventory/register.h"
#include "tests/support/reportwindows.h"

namespace tv::test {

class StockReportTest : public ReportWindowTest {
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        addAgency(QStringLiteral("01"), QStringLiteral("CENTRAL"));
        addAgency(QStringLiteral("02"), QStringLiteral("OCCIDENTE"));
        core::LoadAgency(core::ctx(), db, QStringLiteral("01"));
        inventory_reports::RegisterInventoryReportWindows();
    }
    /// A movement line of `table`: `cantidad` of `codigo`, in ("C") or out
    /// ("A"), of document `tran`-`numero`, with the closed month `mescon`.
    struct Line {
        const char *codigo;
        const char *tran;
        int numero;
        const char *tipo;
        int cantidad;
        QDateTime fecha;
        const char *table = "MOV01B";
        const char *mescon = nullptr;
    };
    void line(const Line &l)
    {
        db.prepare(QStringLiteral("INSERT INTO ") + QString::fromLatin1(l.table)
                   + QStringLiteral("(MOVID, TRANSACCION, NUMERO, FECHA, CODIGO, CANTIDAD, TIPOTRAN, MESCON, PRECIO, "
                                    "COSTO) VALUES(?, ?, ?, ?, ?, ?, ?, ?, 1, 1)"))
            .add(QString(QString::fromLatin1(l.tran) + QString::number(l.numero)))
            .add(QString::fromLatin1(l.tran))
            .add(l.numero)
            .add(l.fecha)
            .add(QString::fromLatin1(l.codigo))
            .add(QVariant::fromValue(Money(l.cantidad)))
            .add(QString::fromLatin1(l.tipo))
            .add(l.mescon ? QVariant(QString::fromLatin1(l.mescon)) : QVariant())
            .exec();
    }
};

}  // namespace tv::test
