/*
 * Reads and raises the agency's document counters, reads the print settings kept in the same
 * table, and checks a date against the accounting periods. The functions that take a number leave
 * the atomic raise to db::takeCounter and turn its negative result into 0, so callers test for 0.
 * They work on the connection passed in, while the print settings and the period check with its
 * messages use mainDb().
 */
#include "core/counters.h"

#include "core/workcontext.h"
#include "platform/db/dialect.h"
#include "platform/ui/messages.h"

namespace tv::core {

namespace {
const QString kCodigo = QStringLiteral("CODIGO");
const QString kCorrelativo = QStringLiteral("CORRELATIVO");

// A table name cannot be a bound value, so it passes checkedIdentifier before it is joined into a
// statement.
QString counterTable() { return db::checkedIdentifier(ctx().AgencyCorrelativeTable); }

// Only trailing blanks go: " FA  " becomes " FA".
QString rightTrimmed(const QString &code)
{
    QString c = code;
    while (!c.isEmpty() && c.back().isSpace()) c.chop(1);
    return c;
}
}  // namespace

int NextCorrelative(const db::Database &db, int mode, const QString &code)
{
    if (mode == 1) {
        db::Query q(db,
                    QStringLiteral("SELECT CORRELATIVO FROM ") + counterTable() + QStringLiteral(" WHERE CODIGO = :c"));
        q.bindCode(QStringLiteral(":c"), code).exec();
        return q.next() ? int(q.integer(kCorrelativo)) : 0;
    }
    // One statement raises it: no window between a read and the write.
    db::takeCounter(db, counterTable(), kCodigo, rightTrimmed(code), kCorrelativo);
    return 0;
}

int TakeCorrelative(const db::Database &db, const QString &code)
{
    const qlonglong taken = db::takeCounter(db, counterTable(), kCodigo, rightTrimmed(code), kCorrelativo);
    return taken < 0 ? 0 : int(taken);
}

bool RaiseCorrelative(const db::Database &db, const QString &code, qlonglong next, const QString &unless,
                      const std::function<void(db::Query &)> &bind)
{
    // Run by every take that passed numbers in use: kept prepared.
    db::Query q =
        db.prepareCached(QStringLiteral("UPDATE ") + counterTable()
                         + QStringLiteral(" SET CORRELATIVO = :n WHERE CODIGO = :c AND COALESCE(CORRELATIVO, 0) < :m")
                         + (unless.isEmpty() ? QString() : QStringLiteral(" AND NOT ") + unless));
    // With next = 20, a counter at 15 or null is set to 20, while one at 20 or above matches no
    // row and the result is false. NOT is put straight before `unless`, so a condition with AND or
    // OR must bring its own parentheses, and its placeholders must not be named :n, :c or :m.
    q.bind(QStringLiteral(":n"), next).bind(QStringLiteral(":c"), rightTrimmed(code)).bind(QStringLiteral(":m"), next);
    if (bind) bind(q);
    return q.exec().rowsAffected() > 0;
}

int kavCorrelativos(const db::Database &db, const QString &series)
{
    const qlonglong taken =
        db::takeCounter(db, QStringLiteral("CORRELATIVOS"), QStringLiteral("TIPO"), rightTrimmed(series), kCorrelativo);
    return taken < 0 ? 0 : int(taken);
}

double TransTypePrintSetting(int mode, const QString &code)
{
    static const char *columns[] = {"LINEAS", "IMPRESION", "YINICIAL"};
    // Must come before the array is indexed: modes 1 to 3 map to entries 0 to 2, so mode 2 reads
    // IMPRESION.
    if (mode < 1 || mode > 3) return 0;
    const QString column = QString::fromLatin1(columns[mode - 1]);
    db::Query q(mainDb(), QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + counterTable()
                              + QStringLiteral(" WHERE CODIGO = :c"));
    q.bindCode(QStringLiteral(":c"), code).exec();
    return q.next() ? q.number(column) : 0;
}

std::optional<QString> AccountingPeriodState(const db::Database &db, const QDate &date)
{
    // The date is bound and compared by calendar day with the period's bounds,
    // whatever time of day they were stored with.
    const db::Engine e = db.engine();
    // BETWEEN includes both ends, so a document dated on the last day of a period still belongs to
    // it.
    db::Query q(db, QStringLiteral("SELECT Estado FROM VoduroravOru.ContaPeriodosDet WHERE ")
                        + db::dateOnlyExpr(e, QStringLiteral(":d")) + QStringLiteral(" BETWEEN ")
                        + db::dateOnlyExpr(e, QStringLiteral("Desde")) + QStringLiteral(" AND ")
                        + db::dateOnlyExpr(e, QStringLiteral("Hasta")));
    q.bind(QStringLiteral(":d"), date).exec();
    if (!q.next()) return std::nullopt;
    return q.text(QStringLiteral("Estado"));
}

bool CheckAccountingPeriod(const QDate &date, QWidget *parent)
{
    const auto state = AccountingPeriodState(mainDb(), date);
    if (!state) {
        ui::MsgBox(parent,
                   QStringLiteral("NO EXISTE UN PERIDO CONTABLE PARA LA FECHA INGRESADA, CONSULTE CON CONABILIDAD"));
        return false;
    }
    // Only the state "C" blocks the date; any other state found lets it pass.
    if (*state == QStringLiteral("C")) {
        ui::MsgBox(parent,
                   QStringLiteral("LA FECHA DEL DOCUMENTO A OPERAR SE ENCUENTRA EN UN MES CERRADO, CONSULTE CON "
                                  "CONTABILIDAD"),
                   ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("ERROR"));
        return false;
    }
    return true;
}

}  // namespace tv::core
