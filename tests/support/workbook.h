#pragma once
// A workbook read back independently of our writer (Python's openpyxl).
#include "tests/support/widgets.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace tv::test {

/// Every non-empty cell of the first sheet of `file`, row after row, as text.
inline QStringList ReadWorkbookCells(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"),
                                                 QStringLiteral("import sys, openpyxl\n"
                                                                "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                                                "for row in ws.iter_rows():\n"
                                                                "    for c in row:\n"
                                                                "        if c.value is not None: print(c.value)\n"),
                                                 file});
    EXPECT_TRUE(p.waitForFinished(tv::test::kProgramWaitMs));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace tv::test
