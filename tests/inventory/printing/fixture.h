#pragma once
// Printing goods-out documents: the entry session of the entry tests with the
// layouts registered, print jobs captured as page models, and a small
// document as the layouts read it.
#include "core/helpers.h"
#include "inventory/printing/printedpage.h"
#include "inventory/printing/register.h"
#include "platform/printing/printer.h"
#include "platform/printing/printerdialog.h"
#include "platform/printing/spooler.h"
#include "tests/inventory/entry/fixture.h"

namespace tv::test {

class PrintingTest : public EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        inventory::RegisterGoodsOutLayouts();
        print::ResetPrinter();
        print::PrinterDialogs::clear();
        print::Spooler::startCapture();
    }
    void TearDown() override
    {
        print::Spooler::stopCapture();
        print::ResetPrinter();
        EntryTest::TearDown();
    }

    /// A stored line: quantity q at price p less discount `disc` (its VALOR),
    /// with discount percentage `pct`.
    static inventory::MovementLine lineOf(const char *code, Money q, Money p, Money disc = Money(), Money pct = Money())
    {
        inventory::MovementLine l;
        l.codigo = QString::fromLatin1(code);
        l.articulo = QStringLiteral("ARTICULO ") + l.codigo;
        l.cantidad = q;
        l.precio = p;
        l.descuento = disc;
        l.pordesc = pct;
        l.valor = q * p - disc;
        return l;
    }
    static Money m(const char *t) { return core::ParseAmount(t); }

    /// Credit document 120 of type 001 for FERRETERIA LUNA, 5 March 2004,
    /// with `lines` (nothing: no lines open) and totals summed from them.
    static inventory::PrintedDocument
    document(std::optional<QList<inventory::MovementLine>> lines = QList<inventory::MovementLine>{})
    {
        inventory::PrintedDocument d;
        d.transaccion = QStringLiteral("001");
        d.tipoNombre = QStringLiteral("FACTURA");
        d.numero = QStringLiteral("120");
        d.fecha = QDate(2004, 3, 5);
        d.cliente = QStringLiteral("c1");
        d.nombre = QStringLiteral("FERRETERIA LUNA");
        d.nit = QStringLiteral("123-4");
        d.direccion = QStringLiteral("CALLE 1");
        d.telefono = QStringLiteral("5550101");
        d.dias = QStringLiteral("30");
        d.orden = QStringLiteral("1");
        d.vendedor = QStringLiteral("v01");
        d.nombreVendedor = QStringLiteral("JUAN PEREZ");
        if (lines)
            for (const auto &l : *lines) d.total += l.valor, d.discount += l.descuento;
        d.subTotal = d.total + d.discount;
        d.lines = std::move(lines);
        return d;
    }

    /// The vertical print origin of type `code` in the agency's counter table.
    void origin(const QString &code, double y)
    {
        db::Query q(db, QStringLiteral("UPDATE CORRE01 SET YINICIAL = ? WHERE CODIGO = ?"));
        q.add(y).add(code).exec();
    }

    static QList<print::SentJob> jobs() { return print::Spooler::captured(); }
    /// The only page of the only job sent (fails the test otherwise).
    static print::Page onlyPage()
    {
        const auto j = jobs();
        EXPECT_EQ(j.size(), 1);
        if (j.isEmpty() || j.first().document.pages.empty()) return {};
        EXPECT_EQ(j.first().document.pageCount(), 1);
        return j.first().document.pages.front();
    }
};

/// Where a text of a page stands, for tables of expected positions.
struct Placed {
    const char *why;
    QString text;
    double x, y;
};

/// The y of every text of `page` equal to `text`, top to bottom as printed.
inline QList<double> RowsOf(const print::Page &page, const QString &text)
{
    QList<double> ys;
    for (const print::TextItem *t : page.texts())
        if (t->text == text) ys << t->y;
    return ys;
}

/// Checks that each text stands where the table says (the first text equal to it).
inline void ExpectPlaced(const print::Page &page, std::initializer_list<Placed> expected)
{
    for (const Placed &e : expected) {
        const print::TextItem *t = page.findText(e.text);
        ASSERT_TRUE(t) << e.why << ": \"" << e.text.toStdString() << "\" is not printed";
        EXPECT_NEAR(t->x, e.x, 1e-4) << e.why;
        EXPECT_NEAR(t->y, e.y, 1e-4) << e.why;
    }
}

}  // namespace tv::test
