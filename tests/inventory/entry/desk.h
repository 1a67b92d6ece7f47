#pragma once
// One workstation entering goods documents through the functions its window
// calls, in the window's order, on a connection of its own: the tests' second
// clerk beside the window on the test's connection. And the check every
// such test ends with: no document holds another's lines.
#include "core/agencychoice.h"
#include "core/counters.h"
#include "core/workcontext.h"
#include "inventory/entry/abo.h"
#include "inventory/entry/car.h"
#include "tests/support/helperprocess.h"

#include <gtest/gtest.h>
#include <optional>

namespace tv::test {

using namespace tv::inventory;
using namespace Qt::StringLiterals;
using core::ctx;

inline const QDate kDay(2026, 3, 16);

// One workstation entering a new document through the functions its window
// calls, in the window's order: the proposal (or a typed number, held when
// it is opened), lines (each in its own transaction, the first taking the
// number), the header.
struct Desk {
    db::Database db;
    bool goodsIn = false;
    QString type;
    QString article;  // every line of this desk's documents carries it
    qlonglong numero = 0;
    Numbering numbering = Numbering::Counter;

    void propose()
    {
        numero = core::NextCorrelative(db, 1, type);
        numbering = Numbering::Counter;
    }
    /// A number typed and opened: held from now on (DbError
    /// core::DocumentHeldMessage when another live workstation holds it).
    void open(qlonglong typed)
    {
        HoldAgencyDocument(db, type, typed);
        numero = typed;
        numbering = DocumentLines(db, type, typed).isEmpty() ? Numbering::Typed : Numbering::Taken;
    }
    void addLine(Money valor)
    {
        qlonglong taken = numero;
        ChangeDocumentLines(db, kDay, [&] {
            taken = TakeDocumentNumber(db, type, numero, numbering);
            storeLine(taken, valor);
        });
        numero = taken;
        numbering = Numbering::Taken;
    }
    /// A line written as the window writes it, under the number it opened
    /// and holds (`held`, from OpenTypedNumber): DocumentTaken, with nothing
    /// written, once that hold was broken.
    void addLine(Money valor, OpenDocumentNumber &held)
    {
        ChangeDocumentLines(db, kDay, [&] { InsertMovementLine(db, line(NumberForWrite(db, type, held), valor)); });
    }
    /// One line of this desk's article worth `valor` stored under `taken`,
    /// in the caller's transaction.
    void storeLine(qlonglong taken, Money valor) const { InsertMovementLine(db, line(taken, valor)); }
    /// In the caller's transaction, left open: number `typed` held, a line
    /// worth `valor` stored under it and the hold let go, as a clerk's
    /// Cancelar leaves a typed document with its line.
    void leaveLineUnsaved(qlonglong typed, Money valor) const
    {
        const qlonglong hold = HoldAgencyDocument(db, type, typed);
        storeLine(typed, valor);
        ReleaseAgencyDocument(db, type, typed, hold);
    }
    MovementLine line(qlonglong taken, Money valor) const
    {
        MovementLine l;
        l.movid = DocumentId(type, taken);
        l.transaccion = type;
        l.numero = taken;
        l.cliente = goodsIn ? u"p1"_s : u"c1"_s;
        l.codigo = article;
        l.articulo = article;
        l.cantidad = Money(1);
        l.precio = valor;
        l.valor = valor;
        l.total = valor;
        l.tipotran = QString::fromLatin1(goodsIn ? GoodsIn : GoodsOut);
        return l;
    }
    /// Saves the header; the document's hold is let go, as the window
    /// lets it go when it clears.
    qlonglong save()
    {
        const qlonglong saved = saveHeader();
        ReleaseAgencyDocument(db, type, saved);
        return saved;
    }
    qlonglong saveHeader()
    {
        const LineSums sums = SumDocumentLines(db, type, numero);
        if (goodsIn) {
            GoodsInHeader h;
            h.transaccion = type;
            h.numero = numero;
            h.cliente = u"p1"_s;
            h.mescon = PeriodKey(kDay);
            h.fecha = kDay;
            h.sums = sums;
            h.iva = GoodsInTax(sums, ctx().AgencyTaxFactor);
            return SaveGoodsInHeader(db, h, true, numbering);
        }
        MovementHeader h;
        h.transaccion = type;
        h.numero = numero;
        h.fecha = kDay;
        h.cliente = u"c1"_s;
        h.vendedor = u"v01"_s;
        h.contcred = 2;
        h.mescon = PeriodKey(kDay);
        h.tipotran = QString::fromLatin1(GoodsOut);
        h.movid = DocumentId(type, numero);
        h.pedido = QString::number(numero);
        ApplyLineSums(h, sums, ctx().AgencyTaxFactor);
        return SaveGoodsOutHeader(db, h, true, numbering);
    }
};

// In a second program (tests/support/helperprocess.h): its connection to the
// test's database, agency 01 loaded as the program's work context; nothing
// when this program is not such a helper (the case then skips).
inline std::optional<db::Database> HelperWorkstation()
{
    const auto settings = HelperSettings();
    if (!settings) return std::nullopt;
    const db::Database db = db::Database::open(*settings);
    core::resetContext();
    ctx().MainConnection = db;
    core::LoadAgency(ctx(), db, u"01"_s);
    ctx().AgencyTaxFactor = Money(112) / Money(100);
    return db;
}

// Every header of `type`: its VALOR is its lines' sum and its lines are one
// desk's (one article); no line of the type is without its header, or, with
// `leftUnsaved`, the lines of a number without its header (a document left
// unsaved) are one desk's too. Gives the numbers of the headers.
inline QList<qlonglong> CheckDocuments(const db::Database &db, const QString &type, bool leftUnsaved = false)
{
    QList<qlonglong> numbers;
    db::Query h(db, u"SELECT NUMERO, VALOR FROM MOV01A WHERE TRANSACCION = ? ORDER BY NUMERO"_s);
    h.add(type).exec();
    QList<std::pair<qlonglong, Money>> headers;
    while (h.next()) headers.append({h.integer(u"NUMERO"_s), h.money(u"VALOR"_s)});
    for (const auto &[n, valor] : headers) {
        numbers << n;
        db::Query l(db, u"SELECT COUNT(DISTINCT CODIGO) AS DESKS FROM MOV01B WHERE TRANSACCION = ? AND NUMERO = ?"_s);
        l.add(type).add(n).exec();
        EXPECT_TRUE(l.next());
        EXPECT_EQ(l.integer(u"DESKS"_s), 1) << "document " << n << " holds another desk's lines";
        EXPECT_EQ(SumDocumentLines(db, type, n).valor, valor) << "document " << n;
    }
    db::Query orphan(db, u"SELECT b.NUMERO, COUNT(DISTINCT b.CODIGO) AS DESKS FROM MOV01B b WHERE b.TRANSACCION = ? "
                         "AND NOT EXISTS (SELECT 1 FROM MOV01A a WHERE a.TRANSACCION = b.TRANSACCION AND a.NUMERO = "
                         "b.NUMERO) GROUP BY b.NUMERO"_s);
    orphan.add(type).exec();
    while (orphan.next()) {
        EXPECT_TRUE(leftUnsaved) << "lines without their header under " << orphan.integer(u"NUMERO"_s);
        EXPECT_EQ(orphan.integer(u"DESKS"_s), 1)
            << "document " << orphan.integer(u"NUMERO"_s) << " left unsaved holds another desk's lines";
    }
    return numbers;
}

}  // namespace tv::test
