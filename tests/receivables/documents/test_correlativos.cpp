// The document numbers report: which numbers the procedure lists for each
// kind and filter, and the window's defaults as they reach the layout.
#include "platform/reports/preview.h"
#include "platform/ui/datepicker.h"
#include "receivables/documents/correlativosre_window.h"
#include "tests/receivables/documents/fixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <memory>

using namespace tv;
using namespace tv::receivables;
using tv::core::ctx;

namespace {
// Checks the numbers report at two levels: the rows its procedure returns, and the printed page
// the window makes from them. SetUp stores two series with gaps, a voided document and dates on
// both sides of the range from 1 to 16 March 2026. list() runs the procedure over that range and
// shortens each row to type, state and number, so a whole case fits in a list of strings. The
// window test presses the print button, lets the event loop finish the layout and reads the text
// of the first page.
class Numbers : public test::ReceivableTest {
protected:
    void SetUp() override
    {
        ReceivableTest::SetUp();
        // The two types differ in currency, which lets the currency filter tell the series apart.
        type("ND", "NOTA DE DEBITO", "C", "M", 1, 1, "M", "QTZ");
        type("RC", "RECIBO DE CAJA", "A", "M", 1, 1, "M", "USD");
        doc("ND", 1, "2026-03-02 08:00:00");
        doc("ND", 2, "2026-03-05 16:20:00");
        doc("ND", 3, "2026-02-20 09:00:00");  // before the range, inside the span
        // Late on the last day: a range cut at midnight of 16 March would lose this document, and
        // with it the end of the span.
        doc("ND", 6, "2026-03-16 23:00:00");
        doc("ND", 9, "2026-04-01 00:00:00");  // after the range
        // A voided document has no client, kind or value, yet its number is used: 4 must be listed
        // with state A and not as missing.
        exec("INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, TIPO, DESCRIPCION, VALOR, SALDO, "
             "ABONO, USUARIO, FECHA_INGRESO, ESTADO) VALUES('ND-4', 'ND', 4, '', '2026-03-03', '', 'ANULADO', 0, 0, "
             "0, 'ana', '2026-03-03 11:00:00', 'A')");
        // 100 and 102 leave 101 as the gap, and show that a series need not start at 1.
        doc("RC", 100, "2026-03-10 10:00:00");
        doc("RC", 102, "2026-03-11 10:00:00");
    }
    void TearDown() override
    {
        w.reset();
        ReceivableTest::TearDown();
    }
    void doc(const char *type, int numero, const char *when)
    {
        db::Query q(db, QStringLiteral("INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, TIPO, "
                                       "VALOR, USUARIO, FECHA_INGRESO) VALUES(:id, :t, :n, 'c01', :f, 'C', 1, "
                                       "'luis', :f2)"));
        // The time must be kept, since the documents near the ends of the range depend on it. The
        // same moment goes into FECHA and FECHA_INGRESO.
        const QDateTime at = QDateTime::fromString(QString::fromLatin1(when), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        q.bind(QStringLiteral(":id"), QString::fromLatin1(type) + u'-' + QString::number(numero))
            .bind(QStringLiteral(":t"), type)
            .bind(QStringLiteral(":n"), numero)
            .bind(QStringLiteral(":f"), at)
            .bind(QStringLiteral(":f2"), at)
            .exec();
    }
    /// The rows as "type estado numero".
    QStringList list(const char *tran, const char *currency, const char *kind)
    {
        const reports::RowSet r =
            kavListaCorrelativos(db, QDate(2026, 3, 1), QDate(2026, 3, 16), QString::fromLatin1(tran),
                                 QString::fromLatin1(currency), QString::fromLatin1(kind));
        QStringList out;
        // An ordinary document has an empty state, which would leave two spaces between type and
        // number; simplified() folds them, giving "ND 1".
        for (int i = 0; i < r.rowCount(); ++i)
            out << QString(r.value(i, QStringLiteral("CXC_TRANSACCION")).toString() + u' '
                           + r.value(i, QStringLiteral("ESTADO")).toString() + u' '
                           + r.value(i, QStringLiteral("NUMERO")).toString())
                       .simplified();
        return out;
    }
    std::unique_ptr<frmCXC_CorrelativosRe> w;
};
}  // namespace

TEST_F(Numbers, ListsMissingExistingOrAllNumbersOfTheSpan)
{
    // The span of ND runs from 1 to 6, the lowest and highest numbers dated inside the range.
    // Number 3 exists with an earlier date, so it is not missing; 5 is. 7 and 8 are not missing
    // either, because 9 lies after the range and does not stretch the span.
    struct Case {
        const char *why, *tran, *currency, *kind;
        QStringList rows;
    } cases[] = {
        {"missing numbers of every type", "***", "**", "A", {"ND F 5", "RC F 101"}},
        {"existing ones, the voided one marked, one dated before the range included",
         "***",
         "**",
         "B",
         {"ND 1", "ND 2", "ND 3", "ND A 4", "ND 6", "RC 100", "RC 102"}},
        {"the complete series of one type", "ND", "**", "C", {"ND 1", "ND 2", "ND 3", "ND A 4", "ND F 5", "ND 6"}},
        {"one currency", "***", "USD", "C", {"RC 100", "RC F 101", "RC 102"}},
        {"a type of another currency", "ND", "USD", "C", {}},
    };
    // The reason of the case is printed on a failure, as the rows alone do not tell which filter
    // was tried.
    for (const Case &c : cases) EXPECT_EQ(list(c.tran, c.currency, c.kind), c.rows) << c.why;

    // The complete series of ND again, this time for the columns that list() leaves out.
    const reports::RowSet r = kavListaCorrelativos(db, QDate(2026, 3, 1), QDate(2026, 3, 16), QStringLiteral("ND"),
                                                   QStringLiteral("**"), QStringLiteral("C"));
    EXPECT_EQ(r.columns(), (QStringList{"CXC_TRANSACCION", "TRANSACCION", "ESTADO", "NUMERO", "FECHA", "FECHA_INGRESO",
                                        "USUARIO", "REPORTDATE"}));
    // Row 0 is number 1, a stored document, so it has a user to show.
    EXPECT_EQ(r.value(0, QStringLiteral("TRANSACCION")).toString(), QStringLiteral("ND - NOTA DE DEBITO"));
    EXPECT_EQ(r.value(0, QStringLiteral("USUARIO")).toString(), QStringLiteral("luis"));
}

TEST_F(Numbers, TheDefaultsReachTheLayout)
{
    // Set before printing, as the name is expected at the head of the page.
    ctx().CorporateName = QStringLiteral("DISTRIBUIDORA DE PRUEBA, S.A.");
    w = std::make_unique<frmCXC_CorrelativosRe>();
    w->show();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Reporte de Correlativos"));
    EXPECT_EQ(w->fInicial->date(), QDate(2026, 3, 1));
    EXPECT_EQ(w->fFinal->date(), QDate(2026, 3, 16));
    EXPECT_EQ(w->cbTran->currentText(), QStringLiteral("***   - TODAS LAS TRANSACCIONES"));
    EXPECT_EQ(w->cbTran->itemText(1), QStringLiteral("ND    - NOTA DE DEBITO"));
    EXPECT_EQ(w->cbMoneda->currentText(), QStringLiteral("**    - TODAS LAS MONEDAS"));
    EXPECT_EQ(w->cbMoneda->count(), 3);
    EXPECT_EQ(w->cbTipo->currentText(), QStringLiteral("A - SOLO FALTANTES"));
    EXPECT_EQ(w->cbTipo->count(), 3);

    w->btImprimir->click();
    // A QPointer turns null if the report is deleted, so the checks below would fail instead of
    // touching a dead object.
    QPointer<drCXC_CorrelativosRe> r = w->report();
    ASSERT_TRUE(r);
    // The window stays disabled from the click until the layout has ended, which takes a turn of
    // the event loop.
    EXPECT_FALSE(w->isEnabled());
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->isEnabled()) << "the layout's end enables the window again";
    ASSERT_TRUE(r->preview());
    EXPECT_EQ(r->preview()->windowTitle(), QStringLiteral("Reporte de Correlativos de Documentos"));
    const QStringList t = r->output()->page(0).textLines();
    for (const char *text :
         {"DISTRIBUIDORA DE PRUEBA, S.A.", "Reporte de Correlativos de documentos", "***   - TODAS LAS TRANSACCIONES",
          "DEL: 01-Mar-2026  AL: 16-Mar-2026", "MONEDA: **    - TODAS LAS MONEDAS", "ND - NOTA DE DEBITO",
          "RC - RECIBO DE CAJA", "16-Mar-2026   10:30:00", "ana"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(text))) << text;
    // Only the missing numbers, each under its type.
    const int nd = int(t.indexOf(QStringLiteral("ND - NOTA DE DEBITO")));
    // After the type come four headings and then the first row: state F and number 5. Its dates
    // and user add no text, since no document stands behind a missing number.
    EXPECT_EQ(t.mid(nd + 1, 6), (QStringList{"NUMERO", "FECHA", "FECHA OPERACION", "USUARIO", "F", "5"}));
    // contains() compares whole strings, so the 6 inside "16-Mar-2026" does not count; only a
    // printed number 6 would.
    EXPECT_FALSE(t.contains(QStringLiteral("6")));
    // Closed here so that the preview does not stay open after the test.
    r->preview()->close();
}
