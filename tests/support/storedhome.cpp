#include "tests/support/storedhome.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>
#include <zstd.h>

namespace tv::test {

namespace {
QByteArray storedScript(const QString &file)
{
    QFile f(QDir(QStringLiteral(TRALVIO_TEST_HOMES)).filePath(file));
    if (!f.open(QIODevice::ReadOnly)) throw db::DbError(QStringLiteral("NO EXISTE LA BASE GUARDADA ") + file);
    const QByteArray packed = f.readAll();
    // Streamed: a file compressed from a pipe does not record its size.
    QByteArray sql;
    ZSTD_DCtx *z = ZSTD_createDCtx();
    ZSTD_inBuffer in{packed.constData(), std::size_t(packed.size()), 0};
    std::size_t left = 0;
    QByteArray chunk(qsizetype(ZSTD_DStreamOutSize()), Qt::Uninitialized);
    for (;;) {
        ZSTD_outBuffer out{chunk.data(), std::size_t(chunk.size()), 0};
        left = ZSTD_decompressStream(z, &out, &in);
        if (ZSTD_isError(left)) break;
        sql.append(chunk.constData(), qsizetype(out.pos));
        // All read, and nothing more held back for want of room: done, or
        // cut short when a frame is left unfinished.
        if (in.pos == in.size && out.pos < out.size) break;
    }
    ZSTD_freeDCtx(z);
    if (ZSTD_isError(left) || left != 0) throw db::DbError(QStringLiteral("BASE GUARDADA DANADA ") + file);
    return sql;
}

// Runs a whole script on the SQLite file `path` through a connection of its own.
void runOnSqliteFile(const QString &path, const QByteArray &sql)
{
    sqlite3 *handle = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    char *error = nullptr;
    const int ran = opened == SQLITE_OK ? sqlite3_exec(handle, sql.constData(), nullptr, nullptr, &error) : opened;
    const QString said = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errmsg(handle));
    sqlite3_free(error);
    sqlite3_close(handle);
    if (ran != SQLITE_OK) throw db::DbError(QStringLiteral("NO SE PUDO CARGAR LA BASE GUARDADA"), said);
}
}  // namespace

void LoadStoredHome(const db::ConnectionSettings &settings, const QString &name)
{
    if (settings.engine == db::Engine::SQLite) {
        runOnSqliteFile(settings.sqlitePath, storedScript(name + QStringLiteral("-sqlite.sql.zst")));
        runOnSqliteFile(settings.siblingPath, storedScript(name + QStringLiteral("-sqlite-sibling.sql.zst")));
        return;
    }
    // The server runs the statements of one text in turn, in one transaction.
    db::Database::open(settings).exec(QString::fromUtf8(storedScript(name + QStringLiteral("-postgres.sql.zst"))));
}

}  // namespace tv::test
