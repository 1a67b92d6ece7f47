/*
 * Reads a table by running a Python script in a child process and turning the JSON it prints into
 * one variant map per record. ReadDbf does the run and reports trouble through EXPECT, so the
 * calling test goes on. LiveDbfRows filters that result on the `_deleted` mark the script adds to
 * each row.
 */
#include "tests/support/dbfreader.h"
#include "tests/support/widgets.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace tv::test {

namespace {

QString python()
{
    // Debian's python3-dbf lives with the system interpreter.
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

// A Python bool is also an int, so conv leaves bools out of the number case: True reaches the JSON
// as true, not as the text "True".
const char *kScript = R"(
import dbf, json, sys, datetime, decimal
def conv(v):
    if v is None or v is dbf.Null: return None
    if isinstance(v, datetime.datetime): return v.strftime('%Y-%m-%dT%H:%M:%S')
    if isinstance(v, datetime.date): return v.strftime('%Y-%m-%d')
    if isinstance(v, (decimal.Decimal, float, int)) and not isinstance(v, bool): return str(v)
    if isinstance(v, str): return v.rstrip()
    return v
t = dbf.Table(sys.argv[1])
t.open()
rows = []
for r in t:
    row = {n.lower(): conv(v) for n, v in zip(t.field_names, r)}
    row['_deleted'] = dbf.is_deleted(r)
    rows.append(row)
t.close()
print(json.dumps(rows))
)";

}  // namespace

bool haveDbfReader()
{
    // The import is tried on the first call only; later calls return that answer.
    static const bool ok = [] {
        QProcess p;
        p.start(python(), {QStringLiteral("-c"), QStringLiteral("import dbf")});
        return p.waitForFinished(tv::test::kProgramWaitMs) && p.exitStatus() == QProcess::NormalExit
               && p.exitCode() == 0;
    }();
    return ok;
}

QList<QVariantMap> ReadDbf(const QString &path)
{
    QProcess p;
    // The child runs in the table's folder and gets the bare file name: for "out/a.dbf" it opens
    // "a.dbf" inside "out".
    p.setWorkingDirectory(QFileInfo(path).absolutePath());
    p.start(python(), {QStringLiteral("-c"), QString::fromUtf8(kScript), QFileInfo(path).fileName()});
    EXPECT_TRUE(p.waitForFinished(tv::test::kProgramWaitMs));
    const QByteArray err = p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    QList<QVariantMap> out;
    // Output that is no JSON array gives an empty list.
    for (const QJsonValue &v : QJsonDocument::fromJson(p.readAllStandardOutput()).array())
        out.append(v.toObject().toVariantMap());
    return out;
}

QList<QVariantMap> LiveDbfRows(const QString &path)
{
    QList<QVariantMap> out;
    for (const QVariantMap &r : ReadDbf(path))
        if (!r.value(QStringLiteral("_deleted")).toBool()) out.append(r);
    return out;
}

}  // namespace tv::test
