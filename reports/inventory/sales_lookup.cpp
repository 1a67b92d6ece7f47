/*
 * Fills a name box from the catalogue row that matches a code box.
 */
#include "reports/inventory/sales_lookup.h"

#include "core/dberrorbox.h"
#include "core/workcontext.h"
#include "platform/db/database.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

void LookupCodeName(const QString &table, const QString &column, const QLineEdit *code, QLineEdit *name)
{
    // Stays empty if the read fails before the assignment in the lambda, so the setText at the end
    // clears any earlier name instead of leaving it beside a different code.
    QString found;
    core::RunShowingDbError(name->window(), u"NO SE PUDO LEER LOS DATOS DEL REPORTE"_s, [&] {
        db::Query q = core::mainDb().prepare(u"SELECT "_s + db::checkedIdentifier(column) + u" FROM "_s
                                             + db::checkedIdentifier(table) + u" WHERE CODIGO = :c"_s);
        q.bindCode(u":c"_s, code->text()).exec();
        found = q.next() ? q.text(0) : u"ERROR"_s;
    });
    name->setText(found);
}

}  // namespace tv::inventory_reports
