#include "core/openmonth.h"

#include "core/agencychoice.h"
#include "core/mainmenu.h"
#include "core/workcontext.h"
#include "platform/db/dialect.h"
#include "platform/db/textguard.h"

namespace tv::core {

OpenMonth HoldOpenMonth(const db::Database &db, const QString &agency)
{
    db::Query q = db.prepareCached(QStringLiteral("SELECT Mes, Ano, MesCon FROM Agencias WHERE NUMERO = :n")
                                   + db::sharedRowHold(db));
    q.bindCode(QStringLiteral(":n"), agency).exec();
    if (!q.next()) throw db::DbError(QStringLiteral("NO EXISTE LA AGENCIA ") + agency.trimmed());
    OpenMonth m;
    m.mes = int(q.integer(QStringLiteral("Mes")));
    m.ano = int(q.integer(QStringLiteral("Ano")));
    m.mesCon = q.trimmed(QStringLiteral("MesCon"));
    m.firstDay = QDate(m.ano, m.mes, 1);
    while (q.next()) {
    }
    // The workstation shows the month that is open, whatever it read before.
    WorkContext &c = ctx();
    if (db::storedCode(c.AgencyNumber) == db::storedCode(agency) && c.OpenPeriodKey.trimmed() != m.mesCon) {
        SetOpenPeriod(c, m.mesCon, m.mes, m.ano);
        SetMenuPeriodText(c.OpenPeriodText);
    }
    return m;
}

OpenMonth HoldOpenMonth(const db::Database &db, const QString &agency, const QDate &date)
{
    db::checkedDate(date);
    const OpenMonth m = HoldOpenMonth(db, agency);
    if (m.firstDay.isValid() && date < m.firstDay) throw db::DbError(QString::fromLatin1(MonthClosedMessage));
    return m;
}

}  // namespace tv::core
