#include "platform/ui/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tv::ui {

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
    spanish = t;
    return true;
}

void InstallSpanishLocale(const QString &country)
{
    QLocale::Territory territory = QLocale::codeToTerritory(country.trimmed().toUpper());
    if (territory == QLocale::AnyTerritory) territory = QLocale::Guatemala;
    QLocale::setDefault(QLocale(QLocale::Spanish, territory));
}

}  // namespace tv::ui
