// The rows of MENU (the grantable tree) and sysMENU (the entries subject to
// rights), made from the main menu's own entry table so the two never drift.
#include "core/menutree.h"
#include "core/schema/parts.h"

#include <QSet>

namespace tv::core::schema {

namespace {
// Entries every user keeps: the tools menu itself, a new session, leaving the
// program and changing one's own password.
const QSet<QString> kAlwaysAvailable = {QStringLiteral("MenuHerramientas(1)"), QStringLiteral("mnOtros(1)"),
                                        QStringLiteral("mnOtros(4)"), QStringLiteral("mnOtros(6)")};
// The menu that is never shown: subject to rights, but nothing to grant.
const QString kHiddenMenu = QStringLiteral("MenuClientes(0)");

bool isEmpty(const db::Database &db, const QString &table)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM ") + table + QStringLiteral(" LIMIT 1")).isValid();
}

// A database whose tables were already filled keeps its own rows.
void seedMenuEntries(const db::Database &db)
{
    const bool seedMenu = isEmpty(db, QStringLiteral("MENU"));
    const bool seedSys = isEmpty(db, QStringLiteral("sysMENU"));
    // MENU.ID: three digits a level, the entry's position under its parent.
    int position[3] = {0, 0, 0};
    int sysId = 0;
    bool inHidden = false;
    db::Query menu(db, QStringLiteral("INSERT INTO MENU (ID, DESCRIPCION, Menu, Indice) VALUES (:id, :d, :m, :i)"));
    db::Query sys(db, QStringLiteral("INSERT INTO sysMENU (ID, Menu, Indice) VALUES (:id, :m, :i)"));
    for (const MenuTreeEntry &e : MainMenuTree()) {
        ++position[e.level];
        for (int l = e.level + 1; l < 3; ++l) position[l] = 0;
        if (e.level == 0) inHidden = e.name() == kHiddenMenu;
        if (e.kind == MenuKind::Separator || kAlwaysAvailable.contains(e.name())) continue;
        const QString array = QString::fromLatin1(e.array);
        ++sysId;
        if (seedSys) sys.bind(QStringLiteral(":id"), sysId).bind(QStringLiteral(":m"), array).bind(QStringLiteral(":i"), e.index).exec();
        if (inHidden || !seedMenu) continue;
        QString id;
        for (int l = 0; l <= e.level; ++l) id += QStringLiteral("%1").arg(position[l], 3, 10, QLatin1Char('0'));
        menu.bind(QStringLiteral(":id"), id)
            .bind(QStringLiteral(":d"), e.text())
            .bind(QStringLiteral(":m"), array)
            .bind(QStringLiteral(":i"), e.index)
            .exec();
    }
}
} // namespace

void addMenuSeedMigrations(Migrations &out)
{
    out.push_back({190, QStringLiteral("entradas del menu principal y sus permisos"), seedMenuEntries});
}

} // namespace tv::core::schema
