// A home of the release before plain numbering (stored under tests/homes as
// that release made it, with objects of an office's own) opened by this
// version: the upgrade drops what that release made for its runs of numbers
// in use, each by its exact name, and nothing else; a step that fails says
// which and why, and leaves the home as it was.
#include "core/agencychoice.h"
#include "core/schema/schema.h"
#include "core/workcontext.h"
#include "inventory/entry/documentnumber.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/ui/messages.h"
#include "tests/support/storedhome.h"
#include "tests/support/testdb.h"

#include <QSet>

using namespace tv;
using namespace tv::test;
using namespace Qt::StringLiterals;

namespace {

class Upgrade : public ::testing::Test {
protected:
    std::unique_ptr<TestDatabase> tdb;
    db::Database db;

    void SetUp() override
    {
        Clock::freeze(QDateTime(QDate(2026, 3, 16), QTime(10, 30)));
        ui::Messages::startRecording();
        tdb = std::make_unique<TestDatabase>(false);
        LoadStoredHome(tdb->settings(), u"previous-release"_s);
        db = tdb->db();
    }
    void TearDown() override
    {
        core::resetContext();
        db = db::Database();
        tdb.reset();
        ui::Messages::stopRecording();
        Clock::freeze({});
    }
    /// Every table, view, trigger (with its table) and function of the
    /// home's main schema, as "kind NAME ON TABLE" in capitals.
    QSet<QString> objects() const
    {
        db::Query q(db, db.isSQLite()
                            ? u"SELECT type, upper(name), upper(tbl_name) FROM sqlite_master WHERE type IN ('table', "
                              "'view', 'trigger')"_s
                            : u"SELECT 'trigger', upper(g.tgname), upper(c.relname) FROM pg_trigger g JOIN pg_class c "
                              "ON c.oid = g.tgrelid JOIN pg_namespace s ON s.oid = c.relnamespace WHERE NOT "
                              "g.tgisinternal AND s.nspname = current_schema() UNION ALL SELECT CASE c.relkind WHEN "
                              "'v' THEN 'view' ELSE 'table' END, upper(c.relname), upper(c.relname) FROM pg_class c "
                              "JOIN pg_namespace s ON s.oid = c.relnamespace WHERE s.nspname = current_schema() AND "
                              "c.relkind IN ('r', 'v') UNION ALL SELECT 'function', upper(p.proname), '' FROM pg_proc "
                              "p JOIN pg_namespace s ON s.oid = p.pronamespace WHERE s.nspname = current_schema()"_s);
        q.exec();
        QSet<QString> out;
        while (q.next())
            out << q.value(0).toString() + u' ' + q.value(1).toString() + u" ON "_s + q.value(2).toString();
        return out;
    }
    qlonglong count(const QString &sql) const { return db.scalar(sql).toLongLong(); }
};

// What the release made for its runs: TRAMOS_EN_USO, and on the holds and
// on both agencies' movement headers and lines its triggers (SQLite: per
// row for a delete and a key's change; PostgreSQL: a delete's per
// statement, a key's change per row and a TRUNCATE's, each with its
// function). The upgrade drops exactly those: the office's own objects stay,
// those named like them or calling a function named like theirs included,
// and work as before; and the numbers the old run stood over are given.
TEST_F(Upgrade, FromThePreviousReleaseDropsExactlyWhatItMadeForItsRuns)
{
    QSet<QString> made = {u"table TRAMOS_EN_USO ON TRAMOS_EN_USO"_s};
    const QStringList forms =
        db.isSQLite() ? QStringList{u"_AD"_s, u"_AU"_s} : QStringList{u"_AD"_s, u"_AU"_s, u"_AT"_s};
    for (const QString &t : {u"DOCUMENTOS_EN_USO"_s, u"MOV01A"_s, u"MOV01B"_s, u"MOV02A"_s, u"MOV02B"_s})
        for (const QString &form : forms) {
            made << u"trigger %1_TRAMOS%2 ON %1"_s.arg(t, form);
            if (!db.isSQLite()) made << u"function %1_TRAMOS%2_FN ON "_s.arg(t, form);
        }
    QStringList own = {u"table TRAMOS_PRECIOS ON TRAMOS_PRECIOS"_s,
                       u"table TRAMOS_BITACORA ON TRAMOS_BITACORA"_s,
                       u"view TRAMOS_VIGENTES ON TRAMOS_VIGENTES"_s,
                       u"trigger VENTAS_TRAMOS_LOG ON TRAMOS_PRECIOS"_s,
                       u"trigger TRAMOS_PRECIOS_TRAMOS_AD ON TRAMOS_PRECIOS"_s,
                       u"trigger MOV01B_TRAMOS_LOG ON MOV01B"_s};
    if (!db.isSQLite())
        own << u"function REGISTRA_TRAMO ON "_s << u"function TRAMOS_PRECIOS_TRAMOS_AD_FN ON "_s
            << u"function CALC_TRAMOS_FN ON "_s << u"trigger MOV01A_AUDITORIA ON MOV01A"_s;
    const QSet<QString> before = objects();
    ASSERT_TRUE(before.contains(made)) << "the stored home holds what the release made";
    ASSERT_TRUE(before.contains(QSet<QString>(own.cbegin(), own.cend())));
    ASSERT_EQ(count(u"SELECT COUNT(*) FROM SCHEMA_MIGRATIONS WHERE VERSION IN (126, 9006)"_s), 2);
    ASSERT_EQ(count(u"SELECT COUNT(*) FROM SCHEMA_MIGRATIONS WHERE VERSION = 127"_s), 0);

    ASSERT_GT(core::UpgradeSchema(db), 0);
    const QSet<QString> after = objects();
    EXPECT_TRUE(before.contains(after)) << "nothing made";
    EXPECT_EQ(QSet<QString>(before).subtract(after), made) << "exactly what the release made is gone";
    EXPECT_EQ(core::UpgradeSchema(db), 0) << "taken once";

    // The office's triggers still fire.
    db.exec(u"DELETE FROM TRAMOS_PRECIOS WHERE DESDE = 1"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TRAMOS_BITACORA WHERE NOTA = 'BORRADO'"_s), 1);
    if (!db.isSQLite()) {
        db.exec(u"UPDATE MOV01A SET NUMERO = NUMERO WHERE TRANSACCION = '001'"_s);
        EXPECT_GT(count(u"SELECT COUNT(*) FROM TRAMOS_BITACORA WHERE NOTA = 'CABECERA'"_s), 0);
    }

    // The old run stood over the four numbers after the counter's, which
    // is stored: they are proposed and taken again.
    core::resetContext();
    core::ctx().MainConnection = db;
    core::ctx().SessionUserCode = u"ana"_s;
    core::LoadAgency(core::ctx(), db, u"01"_s);
    const qlonglong counter = count(u"SELECT CORRELATIVO FROM CORRE01 WHERE CODIGO = '001'"_s);
    EXPECT_EQ(inventory::ProposeDocumentNumber(db, u"001"_s), counter + 1);
    EXPECT_EQ(inventory::TakeFreeNumber(db, u"001"_s), counter + 1);
    EXPECT_EQ(inventory::TakeFreeNumber(db, u"001"_s), counter + 2);
}

// A view of the office's own over TRAMOS_EN_USO: the table cannot go
// without it, and the view is never dropped with it. The upgrade is refused
// naming the step and the engine's own first error, the home exactly as it
// was; once the office drops its view, the same step goes through.
TEST_F(Upgrade, AStepThatFailsNamesItselfAndItsErrorAndLeavesTheHomeAsItWas)
{
    db.exec(u"CREATE VIEW TRAMOS_ABIERTOS AS SELECT TRANSACCION, DESDE, HASTA FROM TRAMOS_EN_USO"_s);
    const QSet<QString> before = objects();
    // Steps numbered before the failing one go through first; from it on nothing is recorded.
    const QString steps = u"SELECT COUNT(*) FROM SCHEMA_MIGRATIONS WHERE VERSION >= 127"_s,
                  runs = u"SELECT COUNT(*) FROM TRAMOS_EN_USO"_s;
    const qlonglong stepsBefore = count(steps), runsBefore = count(runs);
    QString message, detail;
    try {
        core::UpgradeSchema(db);
    } catch (const db::DbError &e) {
        message = e.message();
        detail = e.detail();
    }
    EXPECT_TRUE(message.contains(u"PASO 127 (SIN TRAMOS DE NUMEROS EN USO)"_s)) << message.toStdString();
    EXPECT_TRUE(detail.contains(u"TRAMOS_EN_USO"_s, Qt::CaseInsensitive)) << detail.toStdString();
    EXPECT_FALSE(detail.contains(u"aborted"_s)) << detail.toStdString();
    EXPECT_EQ(objects(), before);
    EXPECT_EQ(count(steps), stepsBefore);
    EXPECT_EQ(count(runs), runsBefore);

    db.exec(u"DROP VIEW TRAMOS_ABIERTOS"_s);
    EXPECT_GT(core::UpgradeSchema(db), 0);
    EXPECT_FALSE(db::tableExists(db, u"TRAMOS_EN_USO"_s));
}

}  // namespace
