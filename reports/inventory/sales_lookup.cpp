#include "reports/inventory/sales_lookup.h"

#include "core/workcontext.h"
#include "platform/db/database.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

void LookupCodeName(const QString &table, const QString &column, const QLineEdit *code, QLineEdit *name)
{
    QString found = u"ERROR"_s;
    try {
        db::Query q = core::mainDb().prepare(u"SELECT "_s + db::checkedIdentifier(column) + u" FROM "_s
                                             + db::checkedIdentifier(table) + u" WHERE CODIGO = :c"_s);
        q.bind(u":c"_s, code->text()).exec();
        if (q.next()) found = q.text(0);
    } catch (const db::DbError &) {
        // An unreadable catalogue leaves the name unknown, as a missing code.
    }
    name->setText(found);
}

}  // namespace tv::inventory_reports
