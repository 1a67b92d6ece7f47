/*
 * Turns rows of four agency tables into text files, driven by one static list that gives each file
 * its caption, table, name and column layout. ExportTexts walks that list: it reads a table's rows
 * in the date range into lines, builds the whole file in memory and passes it to writeFile.
 * valueText formats each column according to its kind. writeFile reports failure as a text, which
 * ExportTexts turns into a DbError that ends the run.
 */
#include "closing/maintenance/textexport.h"

#include "platform/dbf/codepage.h"
#include "platform/format/format.h"
#include "platform/settings/inifile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace tv::closing {

namespace {

// Chooses how valueText reads a column from the query: as text, as money or as a date with time.
enum class Kind { Text, Number, Date };

struct Column {
    const char16_t *name;
    Kind kind;
};
// One position of a line: one column, or two written one after the other.
struct Position {
    Column first;
    // A null name marks a position that holds one column; ExportTexts tests it before reading the
    // second.
    Column second{nullptr, Kind::Text};
};

// One export file: its caption on the label, its agency table, its name and its positions.
struct ExportFile {
    const char16_t *caption;
    // A pointer to member, not a table name: the list is static and shared by all calls, while the
    // name is looked up in the WorkContext given to each export.
    QString core::WorkContext::*table;
    const char16_t *name;
    QList<Position> positions;
};

constexpr Kind T = Kind::Text, N = Kind::Number, D = Kind::Date;

// The order of the entries is the order the files are written in, and the order of the positions
// is the order of the fields in a line. Changing either changes what a reader of the files finds.
// The list is built on the first call and kept from then on.
const QList<ExportFile> &exportFiles()
{
    static const QList<ExportFile> p = {
        {u"CABECERA DE MOVIMIENTOS",
         &core::WorkContext::AgencyMovHeaderTable,
         u"MovCab.txt",
         {{{u"MOVID", T}},    {{u"TRANSACCION", T}, {u"NUMERO", N}},
          {{u"FECHA", D}},    {{u"CLIENTE", T}},
          {{u"VALOR", N}},    {{u"IVA", N}},
          {{u"TOTAL", N}},    {{u"COSTO", N}},
          {{u"ORDEN", N}},    {{u"ENVIO", N}},
          {{u"VENDEDOR", T}}, {{u"CONTCRED", N}},
          {{u"ABONO", N}},    {{u"SALDO", N}},
          {{u"DIAS", N}},     {{u"FVENCIMIENTO", D}},
          {{u"TIPOTRAN", T}}, {{u"MESCON", T}},
          {{u"TCLIENTE", T}}, {{u"TDIR", T}},
          {{u"TTEL", T}},     {{u"TNIT", T}},
          {{u"COMISION", N}}, {{u"PAGO", N}},
          {{u"EMISOR", T}},   {{u"AUTORIZACION", T}},
          {{u"NUMPAGO", T}}}},
        {u"DETALLE DE MOVIMIENTOS",
         &core::WorkContext::AgencyMovLineTable,
         u"MovDet.txt",
         {{{u"MOVID", T}},
          {{u"TRANSACCION", T}, {u"NUMERO", N}},
          {{u"FECHA", D}},
          {{u"CLIENTE", T}},
          {{u"CODIGO", T}},
          {{u"ARTICULO", T}},
          {{u"CANTIDAD", N}},
          {{u"PRECIO", N}},
          {{u"DESCUENTO", N}},
          {{u"VALOR", N}},
          {{u"IVA", N}},
          {{u"TOTAL", N}},
          {{u"COSTO", N}},
          {{u"PORDESC", N}},
          {{u"MESCON", T}},
          {{u"TIPOTRAN", T}}}},
        {u"CABECERA DE RECIBOS",
         &core::WorkContext::AgencyReceiptHeaderTable,
         u"RecCab.txt",
         {{{u"NUMERO", N}}, {{u"FECHA", D}, {u"CLIENTE", T}}, {{u"TOTAL", N}}}},
        {u"DETALLE DE RECIBOS",
         &core::WorkContext::AgencyReceiptLineTable,
         u"RecDet.txt",
         {{{u"NUMERO", N}},
          {{u"FECHA", D}, {u"CLIENTE", T}},
          {{u"FACTURA", N}},
          {{u"SALDO", N}},
          {{u"ABONO", N}},
          {{u"NSALDO", N}}}},
    };
    return p;
}

// A value as the file carries it: null empty, text as stored, numbers in
// plain decimal form, dates in the short form with the time when not midnight.
QString valueText(const db::Query &q, const Column &c)
{
    const QString name = QString::fromUtf16(c.name);
    // A null still yields an empty field, so the fields after it keep their place between the
    // separators.
    if (q.isNull(name)) return {};
    switch (c.kind) {
    case Kind::Text: return q.text(name);
    case Kind::Number: return fmt::FormatValue(QVariant::fromValue(q.money(name)), {});
    case Kind::Date: return fmt::FormatValue(QVariant(q.dateTime(name)), {});
    }
    return {};
}

// Writes `bytes` as the file `path` in `folder` (created when missing).
// Returns why it could not, in Spanish, or an empty text.
QString writeFile(const QString &folder, const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and puts it in place of `path` only on commit(), so a
    // failed write leaves an earlier file of that name as it was.
    const QString shown = QDir::toNativeSeparators(folder);
    const QFileInfo where(folder);
    // Tested before mkpath, which would fail here too but could not tell the user that a file
    // stands in the folder's place.
    if (where.exists() && !where.isDir()) return u"La carpeta de envío %1 es un archivo, no una carpeta"_s.arg(shown);
    if (!QDir().mkpath(folder)) return u"No se pudo crear la carpeta de envío %1"_s.arg(shown);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return u"No se pudo crear el archivo en la carpeta %1 (sin permiso de escritura o disco lleno)"_s.arg(shown);
    // A short write skips commit(), and the QSaveFile then discards its temporary file when it is
    // destroyed.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return u"No se pudo terminar de escribir el archivo (disco lleno o retirado)"_s;
    return {};
}

}  // namespace

QString ExportFolder()
{
    const QString dataIni = DataIniPath();
    const QString set = ReadIni(dataIni, u"SISTEMA"_s, u"CARPETA_ENVIO"_s, QString()).trimmed();
    if (set.isEmpty()) return QFileInfo(dataIni).dir().absoluteFilePath(u"Envio"_s);
    // absoluteFilePath returns an absolute setting unchanged; only a relative one is joined to the
    // program's folder.
    return QDir(ProgramFolder()).absoluteFilePath(set);
}

QStringList ExportTexts(const db::Database &db, const core::WorkContext &c, const QDate &from, const QDate &to,
                        const QString &folder, const ToolDisplay &display)
{
    QStringList written;
    for (const ExportFile &e : exportFiles()) {
        display.show(QString::fromUtf16(e.caption));
        // A table name cannot be a bound parameter, so it is checked as an identifier before it is
        // joined into the SQL.
        const QString table = db::checkedIdentifier(c.*e.table);
        QStringList lines;
        {
            db::Query q(db, u"SELECT * FROM "_s + table + u" WHERE FECHA >= :a AND FECHA <= :b"_s);
            q.bind(u":a"_s, QDateTime(from, QTime(0, 0))).bind(u":b"_s, QDateTime(to, QTime(0, 0))).exec();
            while (q.next()) {
                QStringList fields;
                // Two columns of one position are joined with nothing between them: TRANSACCION
                // "FA" and NUMERO 125 give the single field FA125. The quotes added below enclose
                // the whole line, not each field.
                for (const Position &p : e.positions)
                    fields << valueText(q, p.first) + (p.second.name ? valueText(q, p.second) : QString());
                lines << u'"' + fields.join(u'|') + u'"';
            }
        }
        if (lines.isEmpty()) continue;
        const int rows = int(lines.size());
        // The maximum is one more than the rows, so the bar is not full while the file is still to
        // be written: with 3 rows it ends the loop at 3 of 4.
        display.progress(0, rows + 1);
        const QString path = QDir(folder).absoluteFilePath(QString::fromUtf16(e.name));
        QByteArray out = dbf::toCp1252(u'"' + c.AgencyNumber.trimmed() + u'"') + "\r\n";
        for (int i = 0; i < rows; ++i) {
            out += dbf::toCp1252(lines[i]) + "\r\n";
            display.progress(i + 1, rows + 1);
        }
        const QString reason = writeFile(folder, path, out);
        // The throw leaves the loop, so the files after this one are not attempted. `reason`
        // travels as the error's second text, behind the message that names the file.
        if (!reason.isEmpty())
            throw db::DbError(u"NO SE PUDO ESCRIBIR EL ARCHIVO "_s + QDir::toNativeSeparators(path), reason);
        written << path;
    }
    display.progress(0, 1);
    return written;
}

}  // namespace tv::closing
