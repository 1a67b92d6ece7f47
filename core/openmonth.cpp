#include "core/openmonth.h"

#include "core/agencychoice.h"
#include "core/mainmenu.h"
#include "core/workcontext.h"
#include "platform/db/dialect.h"
#include "platform/db/textguard.h"

namespace tv::core {

namespace {
// The month of the agency's row `q` stands on; the rest of its rows read.
OpenMonth monthOf(db::Query &q, const QString &agency)
{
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

void refuseBefore(const OpenMonth &m, const QDate &date)
{
    if (m.firstDay.isValid() && date < m.firstDay) throw db::DbError(QString::fromLatin1(MonthClosedMessage));
}
}  // namespace

OpenMonth HoldOpenMonth(const db::Database &db, const QString &agency)
{
    // A month close under way at another workstation is waited for, and
    // the clerk told of a long wait.
    db::HeldRead r = db::readHoldingRows(db, QStringLiteral("SELECT Mes, Ano, MesCon FROM Agencias WHERE NUMERO = :n"),
                                         [&](db::Query &q) { q.bindCode(QStringLiteral(":n"), agency); });
    if (!r.found) throw db::DbError(QStringLiteral("NO EXISTE LA AGENCIA ") + agency.trimmed());
    return monthOf(r.query, agency);
}

OpenMonth HoldOpenMonth(const db::Database &db, const QString &agency, const QDate &date)
{
    db::checkedDate(date);
    const OpenMonth m = HoldOpenMonth(db, agency);
    refuseBefore(m, date);
    return m;
}

bool HoldOpenMonthWith(const db::Database &db, const QString &agency, const QDate &date, const QString &other,
                       const QString &condition, const std::function<void(db::Query &)> &bind)
{
    db::checkedDate(date);
    // Kept prepared: a posting of every line runs it.
    db::HeldRead r = db::readHoldingRows(db,
                                         QStringLiteral("SELECT a.Mes, a.Ano, a.MesCon FROM Agencias a, ") + other
                                             + QStringLiteral(" WHERE a.NUMERO = :agencia AND ") + condition,
                                         [&](db::Query &q) {
                                             q.bindCode(QStringLiteral(":agencia"), agency);
                                             bind(q);
                                         });
    if (!r.found) {
        // Which of the two is missing: the month is held and checked alone.
        HoldOpenMonth(db, agency, date);
        return false;
    }
    refuseBefore(monthOf(r.query, agency), date);
    return true;
}

}  // namespace tv::core
