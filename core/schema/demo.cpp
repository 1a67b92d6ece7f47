#include "core/schema/demo.h"

#include "core/passwords.h"
#include "core/schema/agency.h"
#include "core/schema/ddl.h"
#include "core/schema/schema.h"
#include "core/startup.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/settings/inifile.h"

#include <QDir>
#include <QFileInfo>

namespace tv::core {

using schema::insertIfMissing;

namespace {
const QString kDemoDatabase = QStringLiteral("Sistema_Kav");

void users(const db::Database &db)
{
    struct U { const char *code, *name, *password; int super; };
    const U list[] = {{"admin", "ADMINISTRADOR DEL SISTEMA", "admin", 1}, {"cajero", "CAJERO DE MOSTRADOR", "cajero", 0}};
    for (const U &u : list)
        insertIfMissing(db, QStringLiteral("USUARIOS"), {QStringLiteral("CODIGO")},
                        {{QStringLiteral("CODIGO"), QString::fromLatin1(u.code)},
                         {QStringLiteral("NOMBRE"), QString::fromLatin1(u.name)},
                         {QStringLiteral("PASSWORD"), HashPassword(QString::fromLatin1(u.password))},
                         {QStringLiteral("SUPER"), u.super}});
}

void agencies(const db::Database &db)
{
    const QDate today = Clock::today();
    struct A { const char *numero, *nombre; };
    const A list[] = {{"01", "AGENCIA CENTRAL"}, {"02", "AGENCIA NORTE"}};
    for (const A &a : list) {
        const QString numero = QString::fromLatin1(a.numero);
        db::Query seen(db, QStringLiteral("SELECT 1 FROM Agencias WHERE NUMERO = :n"));
        seen.bind(QStringLiteral(":n"), numero).exec();
        if (!seen.next()) {
            AgencyRow row;
            row.numero = numero;
            row.nombre = QString::fromLatin1(a.nombre);
            row.tables = DefaultAgencyTableNames(numero);
            row.tasa1 = Money::fromRaw(78000);      // 7.80 local per dollar
            row.tasa2 = Money::fromRaw(79000);
            row.tasaCambio = Money::fromRaw(78000);
            row.impuesto = Money::fromRaw(11200);   // 12 % tax
            row.mes = today.month();
            row.ano = today.year();
            row.sAjuste = QStringLiteral("020");
            row.eAjuste = QStringLiteral("021");
            InsertAgencyRow(db, row);
        }
        CreateAgencyTables(db, numero);
    }
}

// Accounting periods of the sibling: every month of last year and this year,
// the months before the current one of last year closed.
void accountingPeriods(const db::Database &db)
{
    const QDate today = Clock::today();
    insertIfMissing(db, QStringLiteral("VoduroravOru.sysdata"), {QStringLiteral("IdCliente")},
                    {{QStringLiteral("IdCliente"), 0}});
    for (int year = today.year() - 1; year <= today.year(); ++year) {
        for (int month = 1; month <= 12; ++month) {
            const QDate first(year, month, 1);
            const QDateTime from(first, QTime(0, 0));
            const QDateTime to(first.addMonths(1).addDays(-1), QTime(23, 59, 59));
            const bool closed = year < today.year() && month < today.month();
            insertIfMissing(db, QStringLiteral("VoduroravOru.ContaPeriodosDet"), {QStringLiteral("Periodo")},
                            {{QStringLiteral("Periodo"), year * 100 + month},
                             {QStringLiteral("Desde"), from},
                             {QStringLiteral("Hasta"), to},
                             {QStringLiteral("Estado"), closed ? QStringLiteral("C") : QStringLiteral("A")}});
        }
    }
}
} // namespace

void SeedSystemRow(const db::Database &db, const QString &company)
{
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSDATA")).toLongLong() > 0) return;
    db::Query q(db, QStringLiteral("INSERT INTO SYSDATA (VERSION, FECHA, NOMCORP, MONEDA_COSTO, COMPRAS_LOCALES, "
                                   "COMPRAS_EXTERIOR, TRASLADOS_SALIDA, TRASLADOS_ENTRADA) "
                                   "VALUES (:v, :f, :n, :m, :cl, :ce, :ts, :te)"));
    q.bind(QStringLiteral(":v"), QStringLiteral("3.1.0.0"))
        .bind(QStringLiteral(":f"), Clock::today())
        .bind(QStringLiteral(":n"), company)
        .bind(QStringLiteral(":m"), QStringLiteral("GTQ"))
        .bind(QStringLiteral(":cl"), QStringLiteral("010"))
        .bind(QStringLiteral(":ce"), QStringLiteral("011"))
        .bind(QStringLiteral(":ts"), QStringLiteral("030"))
        .bind(QStringLiteral(":te"), QStringLiteral("031"))
        .exec();
}

void FillDemoData(const db::Database &db)
{
    db::Transaction tx(db);
    SeedSystemRow(db, QStringLiteral("DISTRIBUIDORA DEMO, S.A."));
    users(db);
    agencies(db);
    accountingPeriods(db);
    tx.commit();
}

QString CreateDemoDatabase()
{
    auto &c = ctx();
    c.DataIniPath = DataIniPath();
    const QString ini = c.DataIniPath;
    QDir().mkpath(QFileInfo(ini).absolutePath());
    const db::ConnectionSettings s = ConnectionFor(QString(), kDemoDatabase);
    if (QFileInfo::exists(s.sqlitePath))
        return QStringLiteral("YA EXISTE LA BASE DE DATOS ") + QDir::toNativeSeparators(s.sqlitePath)
               + QStringLiteral("; NO SE MODIFICO.");
    WriteIniValue(ini, QStringLiteral("CONNECTION"), QStringLiteral("SERVER"), QString());
    WriteIniValue(ini, QStringLiteral("CONNECTION"), QStringLiteral("DATABASE"), kDemoDatabase);
    try {
        db::Database db = db::Database::open(s);
        applySchema(db);
        FillDemoData(db);
        db.close();
    } catch (const db::DbError &e) {
        return e.message() + QStringLiteral(" ") + e.detail();
    }
    return {};
}

} // namespace tv::core
