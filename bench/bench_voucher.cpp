// A container voucher of 10, 100 and 1000 lines saved and printed as its
// window does it, on the large data set: in one transaction the number drawn
// under the lock, the header and the lines inserted, then the voucher read
// back and its page laid out and ended into the capture, committed once the
// job was taken. Beside it the same work done directly: the same statements
// straight on the driver, each prepared once, and the same page composed
// straight on the page model.
#include "bench/largedata.h"
#include "bench/samework.h"
#include "core/format.h"
#include "dispatch/containers/voucherprint.h"
#include "dispatch/containers/vouchers.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/printing/printandstore.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

using namespace tv;
using core::mainDb;

// The input both sides of the comparison share, kept at its largest size; each benchmark size
// takes a slice from the front of the lines.
struct Voucher {
    QString client;
    QList<containers::VoucherLine> lines;  // 1000 of them
};

// Builds the voucher on the first call and keeps it in a static, so later sizes reuse the same
// client and lines. LargeDataSet() is still asked on every call. Returns null when the data set is
// missing, no client has a seller on file, or there are fewer than 1000 articles.
const Voucher *dataSet()
{
    struct Set {
        Voucher v;
        bool ok = false;
        Set()
        {
            if (!bench::LargeDataSet()) return;
            const db::Database &db = mainDb();
            // A client whose seller is on file: the printed voucher names both.
            v.client = db.scalar(QStringLiteral("SELECT MIN(C.CODIGO) FROM CLIENTES C JOIN VENDEDORES V ON "
                                                "V.CODIGO = C.VENDEDOR"))
                           .toString()
                           .trimmed();
            // Ordering by code keeps the chosen articles the same from run to run. Each line is
            // given its total rather than computing it: 4 at 25 makes 100, so ten lines add up to
            // 1000.
            db::Query a(db, QStringLiteral("SELECT CODIGO FROM ARTICULOS ORDER BY CODIGO LIMIT 1000"));
            a.exec();
            while (a.next()) v.lines.append({a.trimmed(QStringLiteral("CODIGO")), Money(4), Money(25), Money(100)});
            ok = !v.client.isEmpty() && v.lines.size() == 1000;
        }
    };
    static Set s;
    return s.ok && bench::LargeDataSet() ? &s.v : nullptr;
}

void BM_ContainerVoucher(benchmark::State &state)
{
    // Declared first so that it is destroyed last, after the queries and the other locals below.
    const bench::AsFound asFound;
    const Voucher *v = dataSet();
    if (!v) {
        state.SkipWithError("large data set not available");
        return;
    }
    // Started only once the data set is known to be there, so the early return above leaves no
    // capture running.
    print::Spooler::startCapture();
    const int count = int(state.range(0));
    // At most the 1000 lines of the data set: a larger count would be reported in the counter but
    // not posted.
    const QList<containers::VoucherLine> lines = v->lines.mid(0, count);
    const db::Database &db = mainDb();
    const bench::PostedRows posted(db, {{QStringLiteral("VALES_ENC")},
                                        {QStringLiteral("VALES_DET"), QStringLiteral("ID")}});
    QSqlDatabase h = db.handle();
    const bench::DriverValues dv;
    QSqlQuery next(h), head(h), line(h), header(h), printed(h);
    // An empty table gives 1, otherwise the highest number plus one, so 41 gives 42.
    next.prepare(QStringLiteral("SELECT COALESCE(MAX(NUMERO), 0) + 1 FROM VALES_ENC"));
    head.prepare(QStringLiteral("INSERT INTO VALES_ENC(NUMERO, FECHA_VALE, FECHA_ENTREGA, FECHA_DEVOLUCION, CLIENTE, "
                                "ESTADO, USUARIO) VALUES(?, ?, ?, ?, ?, 'I', ?)"));
    line.prepare(QStringLiteral("INSERT INTO VALES_DET(NUMERO, CODIGO, CANTIDAD, PRECIO, TOTAL, DEVUELTOS) "
                                "VALUES(?, ?, ?, ?, ?, 0)"));
    // Inner joins: a client without a seller on file yields no row, and the heading block below is
    // then left out. The page code reads these columns by position, so their order matters.
    header.prepare(QStringLiteral("SELECT VE.FECHA_ENTREGA, VE.FECHA_DEVOLUCION, VE.CLIENTE, C.NOMBRE AS TCLIENTE, "
                                  "C.DIRECCION, C.VENDEDOR, V.NOMBRE FROM VALES_ENC VE, CLIENTES C, VENDEDORES V "
                                  "WHERE VE.NUMERO = ? AND VE.CLIENTE = C.CODIGO AND C.VENDEDOR = V.CODIGO"));
    // Ordering by ID prints the lines in the order they were inserted; the page reads these
    // columns by position too.
    printed.prepare(QStringLiteral("SELECT A.CODIGO, B.DESCRIPCION, A.PRECIO, A.CANTIDAD, A.TOTAL FROM VALES_DET A, "
                                   "ARTICULOS B WHERE A.NUMERO = ? AND A.CODIGO = B.CODIGO ORDER BY A.ID"));
    bool failed = false;  // a baseline statement that did not run
    // Failures accumulate: a later statement that succeeds does not clear the flag.
    const auto run = [&](QSqlQuery &q, const QVariantList &values) { failed |= !bench::RunBound(q, values); };
    bool ok = true;
    bench::Compare(
        state,
        [&] {
            // Declared outside both callbacks because the first sets the number and the second
            // prints the voucher under it.
            int numero = 0;
            // The call stands before "&& ok" so that it runs in every iteration; the other way
            // round, one failure would short-circuit the rest and time no work.
            ok = print::PrintAndStore(
                     db,
                     [&] { numero = containers::SaveContainerVoucher(db, v->client, lines, QStringLiteral("bench")); },
                     [&] { return containers::PrintContainerVoucher(db, QString::number(numero), QString()); })
                 && ok;
            print::Spooler::clear();
        },
        [&] {
            // Opened before the number is read, since the number comes from the table's current
            // maximum and must still be free at the insert.
            bench::BeginDirectly(QStringLiteral("VALES_ENC"));
            run(next, {});
            next.next();
            const int numero = next.value(0).toInt();
            // One instant serves all three dates, so delivery equals the voucher date and the
            // return falls exactly 30 days later.
            const QDateTime now = Clock::now();
            run(head,
                {numero, dv.stamp(now), dv.stamp(now), dv.stamp(now.addDays(30)), v->client, QStringLiteral("bench")});
            for (const containers::VoucherLine &l : lines)
                run(line, {numero, l.codigo, dv.money(l.cantidad), dv.money(l.precio), dv.money(l.total)});
            run(header, {numero});
            const QList<QVariantList> top = bench::ReadRows(header);
            run(printed, {numero});
            const QList<QVariantList> rows = bench::ReadRows(printed);
            bench::DirectPages page(QString::fromLatin1(containers::VoucherJobTitle),
                                    {QStringLiteral("Draft 20cpi"), 8});
            page.text(1, 0.6, containers::VoucherCompanyLine());
            page.text(1, 0.9, QStringLiteral("      VALE DE ENVASES A CONSIGNACION"));
            page.text(1, 1.4,
                      QStringLiteral("     NUMERO: ") + QString::number(numero) + QStringLiteral(" DE FECHA: ")
                          + fmt::FormatDate(Clock::today()));
            if (!top.isEmpty()) {
                // By position in the header query: 0 delivery, 1 return, 2 and 3 the client's code
                // and name, 4 address, 5 and 6 the seller's code and name.
                const QVariantList &t = top.first();
                page.text(1, 2.3, QStringLiteral("FECHA ENTREGA        : ") + fmt::FormatDate(t[0].toDate()));
                page.text(12, 2.3,
                          QStringLiteral("VENDEDOR             : [") + t[5].toString() + QStringLiteral("] [")
                              + t[6].toString() + u']');
                page.text(1, 2.7, QStringLiteral("FECHA DEVOLUCION     : ") + fmt::FormatDate(t[1].toDate()));
                page.text(1, 3.1,
                          QStringLiteral("CLIENTE              : [") + t[2].toString() + QStringLiteral("] [")
                              + t[3].toString() + u']');
                page.text(1, 3.5, QStringLiteral("DIRECCION            : ") + t[4].toString());
            }
            // The same x positions are used for the cells of each row below; a column moved here
            // must move there as well.
            for (const auto &[x, title] :
                 {std::pair{1.0, "CANTIDAD"}, std::pair{4.3, "CODIGO"}, std::pair{7.0, "DESCRIPCION"},
                  std::pair{14.0, "PRECIO/U"}, std::pair{16.0, "VALOR"}})
                page.text(x, 4.5, QString::fromLatin1(title));
            page.text(1, 4.7, QString(134, u'-'));
            // The first row's position. Each row adds 0.38, so ten rows leave y at 8.8, and the
            // total, conditions and signature lines are placed relative to that.
            double y = 5;
            Money total;
            for (const QVariantList &r : rows) {
                const Money t = Money::fromVariant(r[4]);
                page.text(1, y, core::FormatAmount(Money::fromVariant(r[3])));
                page.text(4.3, y, r[0].toString());
                page.text(7, y, r[1].toString());
                // Padded on the left to 12 characters so that amounts line up on the right; a
                // longer text is kept whole.
                page.text(14, y, core::FormatAmount(Money::fromVariant(r[2])).rightJustified(12));
                page.text(16, y, core::FormatAmount(t).rightJustified(12));
                total += t;
                y += 0.38;
            }
            page.text(1, y, QString(134, u'-'));
            page.text(14, y + 0.4, QStringLiteral("TOTAL: "));
            page.text(16, y + 0.4, core::FormatAmount(total).rightJustified(12));
            for (int i = 1; i <= 4; ++i)
                page.text(1, y + 0.8 + 0.4 * i, QStringLiteral("CONDICION ") + QString::number(i));
            page.text(1, y + 3.3, QStringLiteral("NOMBRE DE PERSONA QUE RECIBE:") + QString(51, u'_'));
            page.text(1, y + 4.2, QStringLiteral("PUESTO:") + QString(51, u'_'));
            page.send();
            bench::CommitDirectly();
            print::Spooler::clear();
        });
    // Reached after the last iteration whether or not one failed, so the capture ends before any
    // error is reported.
    print::Spooler::stopCapture();
    if (!ok) state.SkipWithError("voucher not printed");
    if (failed) state.SkipWithError("a baseline statement failed");
    state.counters["lines"] = count;
}
// Each size arrives as range(0), the number of voucher lines.
BENCHMARK(BM_ContainerVoucher)->Apply(bench::PostingSizes);

}  // namespace
