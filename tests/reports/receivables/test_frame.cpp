// The frame's procedure-fed binding and its common page footer: a layout fed
// the rows a routine returned keeps them, disables its window (unless told to
// leave it enabled) and enables it when it closes; a failing routine shows
// the error and shows nothing.
#include "core/workcontext.h"
#include "platform/reports/preview.h"
#include "platform/ui/forms.h"
#include "platform/ui/messages.h"
#include "reports/receivables/frame.h"
#include "tests/support/reportwindows.h"

#include <QApplication>
#include <QPointer>

using namespace tv;
using namespace Qt::StringLiterals;
namespace rr = tv::receivables_reports;

namespace {

// Checks the shared frame under the receivables reports with a tiny layout of its own instead of a
// real report. Rows come from a routine run by FetchRows, which hands back null after showing the
// error if the routine fails. Good rows are given to the report before it is shown, and the report
// then governs its window until the preview closes. A last test checks the SQL pieces that select
// the receivable documents and compare their currency.
class ReceivableFrame : public test::ReportWindowTest {
protected:
    static reports::Layout layout()
    {
        reports::Layout l;
        l.name = u"drPrueba"_s;
        l.title = u"Prueba"_s;
        reports::Section &d = l.add(reports::detail(u"DETALLE"_s, 250));
        d.add(reports::field(u"tValor"_s, {0, 0, 2000, 250}, u"VALOR"_s, u"#,##0.00"_s));
        rr::AddCommonPageFooter(l, u"PIEPAGINA"_s, 10800);
        return l;
    }
    // The column name must be the one the layout's field is bound to, or the value would not reach
    // the page. With the field's format 1234.5 prints as 1,234.50.
    static reports::RowSet rows()
    {
        reports::RowSet r(QStringList{u"VALOR"_s});
        r.addRow({1234.5});
        return r;
    }
};

TEST_F(ReceivableFrame, ProcedureFedLayoutKeepsItsRowsAndEnablesItsWindowAtClose)
{
    for (bool keepEnabled : {false, true}) {
        SCOPED_TRACE(keepEnabled ? "window left enabled" : "window disabled");
        ui::Form window(u"frmPrueba"_s);
        window.show();
        const auto data = rr::FetchRows(&window, u"NO SE PUDO GENERAR EL REPORTE"_s, rows);
        ASSERT_TRUE(data);
        // The pointer turns null by itself when the report is deleted, which is how the end of the
        // loop can tell that closing the preview destroyed it.
        QPointer<rr::ReceivableReport> r = new rr::ReceivableReport(layout(), &window);
        r->setRows(data);
        // The footer only supplies the label; the user's code has to be written by the caller
        // before the report is shown.
        r->Controls(u"lUsuario"_s).caption = core::ctx().SessionUserCode;
        rr::ShowReport(&window, r, keepEnabled);
        // The window is left enabled only when asked for. In both rounds it must be enabled after
        // the close.
        EXPECT_EQ(window.isEnabled(), keepEnabled);
        const QStringList t = test::printedLines(r);
        for (const char *s :
             {"1,234.50", "PAGINA", "1", "DE", "ana", "16/03/2026", "10:30:00", "Todos los derechos reservados"})
            EXPECT_TRUE(t.contains(QString::fromLatin1(s))) << s << "\n" << t.join(u'|').toStdString();
        r->preview()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(r.isNull());
        EXPECT_TRUE(window.isEnabled());
    }
    EXPECT_TRUE(ui::Messages::texts().isEmpty());
}

TEST_F(ReceivableFrame, AFailingRoutineShowsTheErrorAndGivesNoRows)
{
    ui::Form window(u"frmPrueba"_s);
    // The table doesn't exist, so the routine fails inside FetchRows, and the failure must not
    // reach the caller in any form but the null result.
    const auto data = rr::FetchRows(&window, u"NO SE PUDO GENERAR EL REPORTE"_s, [this] {
        return reports::runQuery(db, reports::SqlText(u"SELECT * FROM TABLA_QUE_NO_EXISTE"_s));
    });
    EXPECT_EQ(data, nullptr);
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown()[0].title, u"ERROR"_s);
    // No override may be left on the cursor after a failure, or the whole application would go on
    // showing it.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(window.isEnabled());
}

TEST_F(ReceivableFrame, DocumentsAreChargesAndCreditsNotVoidedInTheirTypesCurrency)
{
    exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA) VALUES('FC', 'FACTURA', 'C', 'Q    ')");
    exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA) VALUES('FD', 'DOLARES', 'C', 'USD')");
    // Charge, credit, voided, another kind, another currency, an unknown type.
    const char *docs[] = {"'M1', 'FC', 1, 'C', NULL", "'M2', 'FC', 2, 'A', 'P'",  "'M3', 'FC', 3, 'C', 'A'",
                          "'M4', 'FC', 4, 'X', NULL", "'M5', 'FD', 5, 'C', NULL", "'M6', 'ZZ', 6, 'C', NULL"};
    // Every document has the same balance of 10, so only the type, kind, state and currency can
    // decide which are found. M2 carries state P and still counts, as A is the state that
    // excludes.
    for (const char *d : docs)
        exec(("INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, TIPO, ESTADO, SALDO) VALUES(" + std::string(d)
              + ", 10)")
                 .c_str());
    db::Query q = db.prepare(u"SELECT E.NUMERO FROM "_s + rr::ReceivableDocuments() + u" WHERE "_s
                             + rr::CurrencyIs(u":m"_s) + u" ORDER BY E.NUMERO"_s);
    // The code is bound with two trailing blanks while the table holds four, so the match depends
    // on the padding being ignored.
    q.bindCode(u":m"_s, u"Q  "_s).exec();
    QList<int> found;
    while (q.next()) found << int(q.integer(u"NUMERO"_s));
    EXPECT_EQ(found, (QList<int>{1, 2}));
}

}  // namespace
