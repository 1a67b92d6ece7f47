/*
 * Searches, reads, adds and changes the two fleet catalogues, whose tables are handled in
 * parallel. Inserts go through insertNew, which turns a code already in use into a false result
 * and lets other database errors through. Insert and update of a catalogue share one bind
 * function, so their statements must use the same placeholder names. Updates replace the whole row
 * except its code.
 */
#include "dispatch/fleet/fleet.h"
#include "platform/db/dialect.h"

#include "platform/db/rows.h"
#include "platform/db/textguard.h"
#include "search/like.h"

namespace tv::fleet {

namespace {
// These names serve the lookups and the search; the insert and update statements spell the tables
// out themselves, so a renamed table has to be changed in both places.
const QString kDrivers = QStringLiteral("PILOTOS");
const QString kVehicles = QStringLiteral("VEHICULOS");

bool stored(const db::Database &db, const QString &table, const QString &code)
{
    return db::SelectRow(db, table, code).next();
}

// Checks the code free and inserts in one transaction. Should another
// workstation insert the same code between the two, the insert fails on the
// key and, the code being stored now, the clerk is told so as for any other
// duplicate.
bool insertNew(const db::Database &db, const QString &table, const QString &code, const std::function<void()> &insert)
{
    try {
        // Returning false here leaves the transaction without a commit and with nothing inserted.
        db::Transaction t(db);
        if (stored(db, table, code)) return false;
        insert();
        t.commit();
        return true;
    } catch (const db::DbError &) {
        // The transaction object belongs to the try block and is already destroyed here, so this
        // check runs outside it. If the code is not stored, the failure had another cause and the
        // original error goes on to the caller.
        if (stored(db, table, code)) return false;
        throw;
    }
}

void bindVehicle(db::Query &q, const Vehicle &v)
{
    q.bindCode(QStringLiteral(":c"), v.codigo)
        .bind(QStringLiteral(":ma"), v.marca)
        .bind(QStringLiteral(":pl"), v.placa)
        .bind(QStringLiteral(":ch"), v.chasis)
        .bind(QStringLiteral(":mo"), v.motor);
    // An absent model year is bound as a typed Null, so a later change with the year left blank
    // also wipes the stored one.
    if (v.modelo) q.bind(QStringLiteral(":mod"), *v.modelo);
    else q.bindNull(QStringLiteral(":mod"), QMetaType(QMetaType::Int));
}

void bindDriver(db::Query &q, const Driver &d)
{
    q.bindCode(QStringLiteral(":c"), d.codigo)
        .bind(QStringLiteral(":n"), d.nombre)
        .bind(QStringLiteral(":d"), d.direccion)
        .bind(QStringLiteral(":t"), d.telefonos)
        .bind(QStringLiteral(":l"), d.licencia)
        .bind(QStringLiteral(":v"), db::checkedDate(d.vence));
}
}  // namespace

QList<QStringList> SearchFleet(const db::Database &db, FleetKind kind, const QString &typed)
{
    const db::Engine e = db.engine();
    const bool drivers = kind == FleetKind::Drivers;
    // This list drives the SELECT, the conditions and the cell order of the result. The list
    // window sets its headers by hand in the same order, so a change here needs one there.
    const QStringList columns =
        drivers ? QStringList{QStringLiteral("CODIGO"), QStringLiteral("NOMBRE")}
                : QStringList{QStringLiteral("CODIGO"), QStringLiteral("MARCA"), QStringLiteral("PLACA")};
    QStringList conditions;
    // The conditions share the placeholder :p, so the one bind below serves two columns for
    // drivers and three for vehicles.
    for (const QString &c : columns) conditions << search::likeCondition(e, c, QStringLiteral(":p"));
    db::Query q(db, QStringLiteral("SELECT ") + columns.join(u',') + QStringLiteral(" FROM ")
                        + (drivers ? kDrivers : kVehicles) + QStringLiteral(" WHERE ")
                        + conditions.join(QStringLiteral(" OR ")) + QStringLiteral(" ORDER BY ")
                        + (drivers ? db::spanish(QStringLiteral("NOMBRE")) + QStringLiteral(", CODIGO")
                                   : QStringLiteral("CODIGO")));
    q.bind(QStringLiteral(":p"), search::containsPattern(typed)).exec();
    QList<QStringList> rows;
    while (q.next()) {
        QStringList r;
        // Cells are read by position, which matches because the SELECT was joined from the same
        // list.
        for (int i = 0; i < columns.size(); ++i) r << q.text(i);
        rows << r;
    }
    return rows;
}

std::optional<Driver> FindDriver(const db::Database &db, const QString &code)
{
    db::Query q = db::SelectRow(db, kDrivers, code);
    if (!q.next()) return std::nullopt;
    // Filled by position in the order of Driver's fields; the first five are all text, so a swap
    // would compile unnoticed.
    return Driver{q.text(QStringLiteral("CODIGO")),    q.text(QStringLiteral("NOMBRE")),
                  q.text(QStringLiteral("DIRECCION")), q.text(QStringLiteral("TELEFONOS")),
                  q.text(QStringLiteral("LICENCIA")),  q.date(QStringLiteral("VENCE"))};
}

std::optional<Vehicle> FindVehicle(const db::Database &db, const QString &code)
{
    db::Query q = db::SelectRow(db, kVehicles, code);
    if (!q.next()) return std::nullopt;
    Vehicle v{q.text(QStringLiteral("CODIGO")), q.text(QStringLiteral("MARCA")),  std::nullopt,
              q.text(QStringLiteral("PLACA")),  q.text(QStringLiteral("CHASIS")), q.text(QStringLiteral("MOTOR"))};
    // A Null year stays an empty optional instead of turning into 0.
    if (!q.isNull(QStringLiteral("MODELO"))) v.modelo = int(q.integer(QStringLiteral("MODELO")));
    return v;
}

bool InsertDriver(const db::Database &db, const Driver &d)
{
    // The lambda captures by reference, which holds because insertNew runs it before returning,
    // and then just when the code was found free.
    return insertNew(db, kDrivers, d.codigo, [&] {
        db::Query q(db, QStringLiteral("INSERT INTO PILOTOS(CODIGO,NOMBRE,DIRECCION,TELEFONOS,LICENCIA,VENCE) "
                                       "VALUES(:c,:n,:d,:t,:l,:v)"));
        bindDriver(q, d);
        q.exec();
    });
}

bool InsertVehicle(const db::Database &db, const Vehicle &v)
{
    return insertNew(db, kVehicles, v.codigo, [&] {
        db::Query q(db, QStringLiteral("INSERT INTO VEHICULOS(CODIGO,MARCA,MODELO,PLACA,CHASIS,MOTOR) "
                                       "VALUES(:c,:ma,:mod,:pl,:ch,:mo)"));
        bindVehicle(q, v);
        q.exec();
    });
}

void UpdateDriver(const db::Database &db, const Driver &d)
{
    // The code appears in the WHERE clause alone, so it picks the record and is never rewritten.
    db::Query q(db, QStringLiteral("UPDATE PILOTOS SET NOMBRE=:n, DIRECCION=:d, TELEFONOS=:t, LICENCIA=:l, "
                                   "VENCE=:v WHERE CODIGO=:c"));
    bindDriver(q, d);
    q.exec();
}

void UpdateVehicle(const db::Database &db, const Vehicle &v)
{
    // No earlier values are compared: the last of two clerks to save the same vehicle wins.
    db::Query q(db, QStringLiteral("UPDATE VEHICULOS SET MARCA=:ma, MODELO=:mod, PLACA=:pl, CHASIS=:ch, MOTOR=:mo "
                                   "WHERE CODIGO=:c"));
    bindVehicle(q, v);
    q.exec();
}

}  // namespace tv::fleet
