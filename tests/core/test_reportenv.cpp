/*
 * Tests the set of named data commands that reports draw on, and one report fed by such a command
 * from start to end. The fixture points the program's connection at the test database and fills
 * clients and work rows. A test then gives a command its shape, runs it, and shows a report bound
 * to it by name; closing the preview closes the command again.
 */
#include "core/reportenv.h"
#include "core/workcontext.h"
#include "platform/reports/preview.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>

using namespace tv;
using namespace tv::core;
using namespace tv::reports;
using namespace tv::test;

// Lets the test framework print a QString as readable text when a comparison fails.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {
class ReportEnvTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base class goes first because it provides the db that is handed to the context
        // below.
        DbTest::SetUp();
        resetContext();
        ResetDataEnvironment();
        ctx().MainConnection = db;
        for (const auto &c : QList<QStringList>{{"00001", "UNO"}, {"00002", "DOS"}, {"00003", "TRES"}})
            db.prepare(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOMBRE) VALUES (?, ?)")).add(c[0]).add(c[1]).exec();
        // Two runs share the work table. R2 holds the only line of client 00002, so that client
        // must come out empty in a report on R1.
        const QList<QList<QVariant>> lines = {{"R1", "00001", 1, 100},
                                              {"R1", "00001", 2, -40},
                                              {"R1", "00003", 1, 5},
                                              {"R2", "00002", 1, 999}};
        for (const auto &l : lines)
            db.prepare(QStringLiteral("INSERT INTO WRKEDOCTA (IDREPORTE, CLIENTE, IDTABLA, CARGO) VALUES (?, ?, ?, ?)"))
                .add(l[0])
                .add(l[1])
                .add(l[2])
                .add(QVariant::fromValue(Money(l[3].toInt())))
                .exec();
    }
    void TearDown() override
    {
        // The environment is reset before the base class takes the database down, so that no
        // command is still open on it.
        ResetDataEnvironment();
        resetContext();
        DbTest::TearDown();
    }
};

class drEstado : public DataReport {
public:
    // The report knows its data only by this command name, so the command needs its shape before
    // the report is shown.
    drEstado() : DataReport(layout()) { BindToCommand(*this, QStringLiteral("EDOCTA_ENC")); }
    static Layout layout()
    {
        Layout l;
        l.add(groupHeader(QStringLiteral("EDOCTA_ENC_Header"), 300))
            .add(field(QStringLiteral("tNombre"), {0, 0, 3000, 300}, QStringLiteral("NOMBRE")));
        l.add(detail(QStringLiteral("EDOCTA_DET_Detail"), 300))
            .add(field(QStringLiteral("tCargo"), {0, 0, 3000, 300}, QStringLiteral("CARGO"),
                       QStringLiteral("#,##0.00")));
        l.add(groupFooter(QStringLiteral("EDOCTA_ENC_Footer"), 300))
            .add(
                field(QStringLiteral("fCargo"), {0, 0, 3000, 300}, QStringLiteral("CARGO"), QStringLiteral("#,##0.00")))
            .sum();
        return l;
    }

protected:
    // Without this the command would stay open after the preview is closed, and the last checks of
    // the shaped command test would fail.
    void Terminate() override { DEMain().close(QStringLiteral("EDOCTA_ENC")); }
};
}  // namespace

TEST_F(ReportEnvTest, ThirtyNamedCommands)
{
    const QStringList names = DEMain().commandNames();
    EXPECT_EQ(names.size(), 30);
    for (const char *n :
         {"MaeArt",  "MaeDep",  "MaeProv", "MaeCli",        "MaeTran",  "MaeVen",     "cTest",         "RecibosCab",
          "cSaldos", "cComix",  "Ant01a",  "Cxc_Enc",       "COT_ENC",  "EDOCTA_ENC", "EDOCTARES_ENC", "EDO_VALES_ENC",
          "CC_ENC",  "COB_ENC", "COMPRAS", "iCotizaciones", "iMovProd", "MaePrecios", "rEtiquetas",    "vFisico",
          "iFis01",  "iFis04",  "dRec",    "cProrra",       "cListPre", "cVenxVen"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(n))) << n;
    // The lookup ignores case but gives back the name as it was defined.
    EXPECT_EQ(DEMain().command(QStringLiteral("edocta_enc")).name, QStringLiteral("EDOCTA_ENC"));
    EXPECT_EQ(DEMain().command(QStringLiteral("COMPRAS")).shape.child[0].child[0].relate.size(), 2);
    EXPECT_THROW(DEMain().command(QStringLiteral("NoExiste")), std::out_of_range);

    // A default statement runs on the program's connection.
    EXPECT_EQ(DEMain().run(QStringLiteral("MaeDep"))->readAll().rowCount(), 0);
    // A database object that is missing fails when run, before any window acts.
    EXPECT_THROW(DEMain().run(QStringLiteral("iFis01")), db::DbError);
}

TEST_F(ReportEnvTest, ShapedCommandFeedsItsLayoutUntilItCloses)
{
    Shape s(QStringLiteral("EDOCTA_ENC"),
            SqlText("SELECT CODIGO, NOMBRE FROM CLIENTES WHERE CODIGO BETWEEN :a AND :b ORDER BY CODIGO")
                .bind(QStringLiteral(":a"), QStringLiteral("00001"))
                .bind(QStringLiteral(":b"), QStringLiteral("00003")));
    s.append(Shape(QStringLiteral("EDOCTA_DET"),
                   SqlText("SELECT * FROM WRKEDOCTA WHERE IDREPORTE = :r ORDER BY CLIENTE, IDTABLA")
                       .bind(QStringLiteral(":r"), QStringLiteral("R1"))),
             {{QStringLiteral("CODIGO"), QStringLiteral("CLIENTE")}});
    DEMain().setShape(QStringLiteral("EDOCTA_ENC"), s);
    const auto rows = DEMain().run(QStringLiteral("EDOCTA_ENC"));
    ASSERT_EQ(rows->rows.rowCount(), 3);
    // Client 00001 has two lines in run R1, matched by CODIGO to CLIENTE.
    EXPECT_EQ(rows->childRows[0].size(), size_t(2));
    EXPECT_TRUE(rows->childRows[1].empty()) << "the other run's rows stay out";

    // Turns null once the report is destroyed, which lets the last line check that closing the
    // preview also deletes the report.
    QPointer<drEstado> r = new drEstado;
    PreviewWindow *w = r->Show();
    QStringList texts = r->output()->page(0).textLines();
    // Each client gives its name, its lines and their sum: 100.00 and -40.00 make 60.00. DOS has
    // no lines, yet its header and a 0.00 footer are still printed.
    EXPECT_EQ(texts, (QStringList{"UNO", "100.00", "-40.00", "60.00", "DOS", "0.00", "TRES", "5.00", "5.00"}));
    EXPECT_TRUE(DEMain().isOpen(QStringLiteral("EDOCTA_ENC")));
    w->close();
    // No event loop runs here, so the deferred deletion has to be carried out by hand before the
    // checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(DEMain().isOpen(QStringLiteral("EDOCTA_ENC")));
    EXPECT_TRUE(r.isNull());
}
