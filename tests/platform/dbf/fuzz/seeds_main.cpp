// Writes the fuzz target's seed corpus: table sets made by the reader's own
// writer, one file each, into the folder given as the only argument.
#include "tests/platform/dbf/fuzz/tableset.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s CARPETA\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) return 1;
    QTemporaryDir work;
    const QList<QByteArray> seeds = tv::dbf::fuzz::SeedTableSets(work.path());
    for (int i = 0; i < seeds.size(); ++i) {
        QFile f(out.filePath(QStringLiteral("semilla_%1.bin").arg(i + 1)));
        if (!f.open(QIODevice::WriteOnly) || f.write(seeds[i]) != seeds[i].size()) return 1;
    }
    return 0;
}
