// Names as an office really keeps them (mixed case, accents, Ñ, one name
// twice) and a charge with no due date: listings in the Spanish order, equal
// names in the order of their codes, the name ranges of the aging and the
// catalogues, a typed name found in any case and empty dates first, the same
// on both engines whatever the server's collation (tools/same-pages.sh
// compares every report of a whole office the same way).
#include "catalogs/partners/catalogos.h"
#include "platform/db/dialect.h"
#include "platform/reports/rowset.h"
#include "reports/inventory/clientsbyseller.h"
#include "reports/inventory/sellerclients.h"
#include "reports/receivables/aging.h"
#include "search/searchkinds.h"
#include "search/searchqueries.h"
#include "tests/support/testdb.h"

#include <QDate>

#include <optional>

using namespace tv;
using namespace Qt::StringLiterals;
namespace rr = tv::receivables_reports;

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Client codes in the Spanish order of their names; equal names by code.
const QStringList kByName = {u"001"_s, u"005"_s, u"003"_s, u"009"_s, u"006"_s, u"007"_s,
                             u"004"_s, u"008"_s, u"011"_s, u"002"_s, u"010"_s};

class SpanishText : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db.exec(u"INSERT INTO MONEDAS(CODIGO, MONEDA) VALUES('Q', 'Quetzal')"_s);
        db.exec(
            u"INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA) VALUES('FC', 'FACTURA', 'C', 'Q')"_s);
        db.exec(u"INSERT INTO VENDEDORES(CODIGO, NOMBRE) VALUES('V1', 'Óscar')"_s);
        // The second OSCAR is kept before the first.
        const QList<QPair<QString, QString>> clients = {{u"001"_s, u"alvarez"_s}, {u"002"_s, u"ÓSCAR"_s},
                                                        {u"003"_s, u"ALVAREZ"_s}, {u"004"_s, u"ÑANDUTI"_s},
                                                        {u"005"_s, u"Alvarez"_s}, {u"006"_s, u"ÁLVAREZ"_s},
                                                        {u"007"_s, u"NUÑEZ"_s},   {u"011"_s, u"OSCAR"_s},
                                                        {u"009"_s, u"álvarez"_s}, {u"010"_s, u"zeta"_s},
                                                        {u"008"_s, u"OSCAR"_s}};
        int n = 0;
        for (const auto &[code, name] : clients) {
            db.prepare(u"INSERT INTO CLIENTES(CODIGO, NOMBRE, DIAS, LIMITE, VENDEDOR) VALUES(?, ?, 30, 1000, 'V1')"_s)
                .add(code)
                .add(name)
                .exec();
            charge(++n, code, QDate(2026, 3, 1));
        }
        charge(99, u"001"_s, QDate());  // no due date
    }
    void charge(int number, const QString &client, const QDate &due)
    {
        db.prepare(u"INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, VENCE, TIPO, VALOR, SALDO) "
                   "VALUES(?, 'FC', ?, ?, ?, ?, 'C', ?, ?)"_s)
            .add(QString(u"FC-"_s + QString::number(number)))
            .add(number)
            .add(client)
            .add(QDateTime({2026, 2, 1}, {0, 0}))
            .add(due.isValid() ? QVariant(due) : QVariant(QMetaType(QMetaType::QDate)))
            .add(QVariant::fromValue(Money(100 + number)))
            .add(QVariant::fromValue(Money(100 + number)))
            .exec();
    }
    // Runs the aging over names from `first` to `last`; the run's id.
    QString aging(const QString &first, const QString &last)
    {
        rr::AgingCriteria c;
        c.fecha = QDate(2026, 3, 31);
        c.moneda = u"Q"_s;
        c.opSelect = u"N"_s;
        c.clienteInicial = first;
        c.clienteFinal = last;
        const QString run = u"R"_s + QString::number(++runs_);
        rr::kavAntiguedad(db, c, run);
        return run;
    }
    static QStringList column(const reports::RowSet &rows, const QString &name)
    {
        QStringList out;
        for (int r = 0; r < rows.rowCount(); ++r) out << rows.value(r, name).toString().trimmed();
        return out;
    }
    static QStringList column(const search::ResultSet &rows, const QString &name)
    {
        QStringList out;
        for (int r = 0; r < rows.rowCount(); ++r) out << rows.value(r, name).toString().trimmed();
        return out;
    }
    // The client catalogue's codes over a range of names.
    QStringList catalogue(const QString &first, const QString &last)
    {
        const auto st = partners::CatalogStatementFor(5, partners::CatalogRange::Names, first, last);
        if (!st) return {u"-"_s};
        db::Query q(db, st->sql);
        for (const QVariant &v : st->values) q.add(v);
        q.exec();
        QStringList out;
        while (q.next()) out << q.trimmed(u"CODIGO"_s);
        return out;
    }
    search::ResultSet clientSearch(const QString &typed)
    {
        search::SearchInputs in;
        in.criterion = typed;
        return search::RunSearch(db, *search::findKind(2), in);
    }

private:
    int runs_ = 0;
};

TEST_F(SpanishText, ListingsByNameComeInTheSpanishOrder)
{
    const QString run = aging(u"A"_s, u"Z"_s);
    const reports::RowSet clients = reports::runQuery(db, rr::AgingShape(run).query);
    EXPECT_EQ(column(clients, u"CLIENTE"_s), kByName);
    EXPECT_EQ(column(reports::runQuery(db, rr::DocumentsShape(run).query), u"CLIENTE"_s), kByName);
    EXPECT_EQ(column(clientSearch(QString()), u"CODIGO"_s), kByName);
    EXPECT_EQ(column(inventory_reports::ClientsBySeller(db, u"V1"_s, u"V1"_s), u"CODIGO"_s), kByName);
    EXPECT_EQ(column(inventory_reports::SellerClientRows(db, u"V1"_s), u"CODIGO"_s), kByName);
    EXPECT_EQ(catalogue(u"A"_s, u"zeta"_s), kByName);
}

// The aging's ranges take the initials the clerk types, each filed under its
// letter; the catalogue's take whole names, however their letters are
// written, and tell a reversed range by character codes.
TEST_F(SpanishText, NameRangesTakeEveryClientTheyName)
{
    const QStringList kUpToZ = kByName.mid(0, kByName.size() - 1);  // zeta sorts after "Z"
    const QStringList kAlvarez = {u"001"_s, u"005"_s, u"003"_s, u"009"_s, u"006"_s};
    const QStringList kOscar = {u"008"_s, u"011"_s, u"002"_s};
    const QStringList kReversed = {u"-"_s};
    const struct {
        QString first, last;
        std::optional<QStringList> aging, catalogue;
    } cases[] = {
        {u"A"_s, u"Z"_s, kByName, kUpToZ},
        {u"a"_s, u"á"_s, kAlvarez, QStringList{}},
        {u"N"_s, u"N"_s, QStringList{u"007"_s}, QStringList{}},
        {u"Ñ"_s, u"ñ"_s, QStringList{u"004"_s}, QStringList{}},
        {u"N"_s, u"O"_s, QStringList{u"007"_s, u"004"_s} + kOscar, QStringList{u"007"_s, u"004"_s}},
        {u"Ó"_s, u"Z"_s, kOscar + QStringList{u"010"_s}, kReversed},
        {u"O"_s, u"Z"_s, std::nullopt, kOscar},
        {u"B"_s, u"M"_s, QStringList{}, QStringList{}},
        {u"a"_s, u"z"_s, kByName, kUpToZ},
        {u"A"_s, u"zeta"_s, std::nullopt, kByName},
        {u"ALVAREZ"_s, u"alvarez"_s, std::nullopt, kAlvarez},
        {u"alvarez"_s, u"ALVAREZ"_s, std::nullopt, kReversed},
        {u"OSCAR"_s, u"OSCAR"_s, std::nullopt, kOscar},
        {u"O"_s, u"óscar"_s, std::nullopt, kOscar},
        {u"zeta"_s, u"A"_s, std::nullopt, kReversed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString(c.first + u".."_s + c.last).toStdString());
        if (c.catalogue) {
            EXPECT_EQ(catalogue(c.first, c.last), *c.catalogue);
        }
        if (!c.aging) continue;
        const QString run = aging(c.first, c.last);
        EXPECT_EQ(column(reports::runQuery(db, rr::AgingShape(run).query), u"CLIENTE"_s), *c.aging);
    }
    // A..Z holds every client's balance.
    const QString all = aging(u"A"_s, u"Z"_s);
    EXPECT_EQ(db.scalar(u"SELECT SUM(SALDO) FROM WRKANTIKDET WHERE IDREPORTE = '"_s + all + u"'"_s).toDouble(),
              db.scalar(u"SELECT SUM(SALDO) FROM CXC_ENC"_s).toDouble());
}

TEST_F(SpanishText, TypedNamesAreFoundInAnyCase)
{
    const struct {
        QString typed;
        QStringList clients;
    } cases[] = {
        {u"álvarez"_s, {u"009"_s, u"006"_s}},
        {u"ALVAREZ"_s, {u"001"_s, u"005"_s, u"003"_s}},
        {u"ñandu"_s, {u"004"_s}},
        {u"óscar"_s, {u"002"_s}},
        {u"uñ"_s, {u"007"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(column(clientSearch(c.typed), u"CODIGO"_s), c.clients);
    }
}

TEST_F(SpanishText, EmptyDueDatesComeFirst)
{
    const QString run = aging(u"A"_s, u"A"_s);
    const auto data = reports::heldData(*reports::runShape(db, rr::AgingShape(run)));
    ASSERT_TRUE(data->child);
    const reports::RowSet &lines = data->child->rows;
    QStringList first;
    for (int r = 0; r < lines.rowCount(); ++r)
        if (lines.value(r, u"CLIENTE"_s).toString().trimmed() == u"001"_s)
            first << QString::number(lines.value(r, u"NUMERO"_s).toInt());
    EXPECT_EQ(first, (QStringList{u"99"_s, u"1"_s}));
}

}  // namespace
