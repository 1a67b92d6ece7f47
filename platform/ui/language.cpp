#include "platform/ui/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tv::ui {

namespace {
// The file dialog's type column names a folder (a drive, a shortcut) through
// Qt 6's icon provider, under a context the Spanish file predates; the file
// dialog's own entries for the same words answer for it.
class IconProviderTexts : public QTranslator {
public:
    IconProviderTexts(const QTranslator *qt, QObject *parent) : QTranslator(parent), qt_(qt) {}
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int n) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
        return qt_->translate("QFileDialog", sourceText, nullptr, n);
    }

private:
    const QTranslator *qt_;
};
}  // namespace

bool InstallQtSpanish()
{
    static QTranslator *spanish = nullptr;
    if (spanish) return true;
    auto *t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    QCoreApplication::installTranslator(new IconProviderTexts(t, QCoreApplication::instance()));
    spanish = t;
    return true;
}

void PrepareSpanishSystemLocale()
{
    // The variable that decides the time forms, as the C library ranks them.
    const QByteArray all = qgetenv("LC_ALL");
    const QByteArray time = !all.isEmpty() ? all : !qgetenv("LC_TIME").isEmpty() ? qgetenv("LC_TIME") : qgetenv("LANG");
    if (time.startsWith("es")) return;
    if (!all.isEmpty()) {
        // LC_ALL would rule over every category: it becomes the default instead.
        qputenv("LANG", all);
        qunsetenv("LC_ALL");
    }
    qputenv("LC_TIME", "es_GT.UTF-8");
}

void InstallSpanishLocale(const QString &country)
{
    QLocale::Territory territory = QLocale::codeToTerritory(country.trimmed().toUpper());
    if (territory == QLocale::AnyTerritory) territory = QLocale::Guatemala;
    QLocale::setDefault(QLocale(QLocale::Spanish, territory));
}

}  // namespace tv::ui
