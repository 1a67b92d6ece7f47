/*
 * Looks up and changes single values in section-and-key text files, and works out where the
 * program's own settings files lie. Nothing is kept in memory between calls: a lookup or a change
 * reads the file again. Both go through the same line parsers, so they agree on what is a heading
 * or a key, and a change writes the whole file anew.
 */
#include "platform/settings/inifile.h"

#include "platform/text/controlchars.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace tv {

namespace {
constexpr int MaxValue = 254;

QStringList readLines(const QString &file, bool *exists = nullptr)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        if (exists) *exists = false;
        return {};
    }
    if (exists) *exists = true;
    const QString text = QString::fromLatin1(f.readAll());
    QStringList lines = text.split(u'\n');
    for (QString &l : lines)
        if (l.endsWith(u'\r')) l.chop(1);
    // A closing line break leaves an empty last piece: "A\r\nB\r\n" splits into A, B and an empty
    // text. Kept, it would grow the file by a blank line at each WriteIni.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

// "[name]" heading → name, else a null string.
QString sectionOf(const QString &line)
{
    const QString t = line.trimmed();
    if (t.startsWith(u'[')) {
        const int close = t.indexOf(u']');
        if (close > 0) return t.mid(1, close - 1).trimmed();
    }
    return {};
}

bool keyOf(const QString &line, QString &key, QString &value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';')) return false;
    const int eq = t.indexOf(u'=');
    if (eq <= 0) return false;
    key = t.left(eq).trimmed();
    value = t.mid(eq + 1).trimmed();
    // With fewer than two characters a lone quote would count as both ends. Blanks inside the
    // quotes survive, since trimming came first.
    if (value.size() >= 2
        && ((value.front() == u'"' && value.back() == u'"') || (value.front() == u'\'' && value.back() == u'\'')))
        value = value.mid(1, value.size() - 2);
    return true;
}

bool same(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
}  // namespace

QString ReadIni(const QString &file, const QString &section, const QString &key, const QString &defaultValue)
{
    const QStringList lines = readLines(file);
    bool inSection = false;
    for (const QString &line : lines) {
        const QString s = sectionOf(line);
        if (!s.isNull()) {
            inSection = same(s, section.trimmed());
            continue;
        }
        if (!inSection) continue;
        QString k, v;
        if (keyOf(line, k, v) && same(k, key.trimmed())) return text::withoutStrayControls(v).left(MaxValue);
    }
    return defaultValue.left(MaxValue);
}

void WriteIni(const QString &file, const QString &section, const QString &key, QString &value)
{
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');

    QStringList lines = readLines(file);
    const QString newLine = key.trimmed() + u'=' + value;
    int sectionStart = -1, lastInSection = -1, keyLine = -1;
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString s = sectionOf(lines[i]);
        if (!s.isNull()) {
            // Only the first heading of this name counts, so a new key lands where ReadIni, which
            // also searches repeated sections, meets it first.
            inSection = same(s, section.trimmed()) && sectionStart < 0;
            if (inSection) {
                sectionStart = i;
                lastInSection = i;
            }
            continue;
        }
        if (!inSection) continue;
        // Blank lines do not move the mark: with the heading at 0, a key at 1, a blank at 2 and
        // the next heading at 3, a new key goes in at 2, above the blank.
        if (!lines[i].trimmed().isEmpty()) lastInSection = i;
        QString k, v;
        if (keyOf(lines[i], k, v) && same(k, key.trimmed())) {
            keyLine = i;
            break;
        }
    }
    if (keyLine >= 0) {
        // The key keeps the spelling it already has in the file.
        lines[keyLine] = lines[keyLine].left(lines[keyLine].indexOf(u'=')).trimmed() + u'=' + value;
    } else if (sectionStart >= 0) {
        lines.insert(lastInSection + 1, newLine);
    } else {
        lines << u'[' + section.trimmed() + u']' << newLine;
    }
    // QSaveFile replaces the old file only at commit, so a write that fails midway leaves it
    // whole.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return;
    out.write(lines.join(QStringLiteral("\r\n")).toLatin1());
    out.write("\r\n");
    out.commit();
}

QString ProgramFolder()
{
    const QString home = qEnvironmentVariable("TRALVIO_HOME");
    if (!home.isEmpty()) return QDir(home).absolutePath();
    return QCoreApplication::applicationDirPath();
}

QString DataIniPath() { return QDir(ProgramFolder()).filePath(QStringLiteral("DATA.INI")); }

QString PrinterIniPath()
{
    const QString p =
        ReadIni(DataIniPath(), QStringLiteral("SISTEMA"), QStringLiteral("IMPRESORAS"), QStringLiteral("KORV.INI"));
    // The default above covers a missing key; this covers one present but empty. An absolute path
    // passes unchanged.
    return QDir(ProgramFolder()).absoluteFilePath(p.isEmpty() ? QStringLiteral("KORV.INI") : p);
}

}  // namespace tv
