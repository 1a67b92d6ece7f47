#pragma once
// Drivers (PILOTOS) and vehicles (VEHICULOS): the catalogues the route sheet
// names. Records are added and changed, never deleted.
#include "platform/db/database.h"

#include <QDate>
#include <QStringList>
#include <optional>

namespace tv::fleet {

/// Which catalogue the fleet window keeps (FleetCatalogKind).
enum class FleetKind { Drivers = 7, Vehicles = 8 };

struct Driver {
    QString codigo, nombre, direccion, telefonos, licencia;
    QDate vence;
};

struct Vehicle {
    QString codigo, marca;
    std::optional<int> modelo;  ///< model year; none is stored as Null
    QString placa, chasis, motor;
};

/// The rows the fleet window lists for the typed text, found anywhere in the
/// code or name (drivers, by name) or in the code, make or plate (vehicles, by
/// code), without regard to letter case; "%" and "_" act as wildcards. Each
/// row: code, name (drivers) or code, make, plate (vehicles).
QList<QStringList> SearchFleet(const db::Database &db, FleetKind kind, const QString &typed);

std::optional<Driver> FindDriver(const db::Database &db, const QString &code);
std::optional<Vehicle> FindVehicle(const db::Database &db, const QString &code);

/// Adds a record; false when its code is stored already (checked and written
/// in one transaction: a workstation that added the same code a moment
/// earlier wins, and this one is told the code exists).
bool InsertDriver(const db::Database &db, const Driver &d);
bool InsertVehicle(const db::Database &db, const Vehicle &v);

/// Changes the record of the code (which never changes); nothing when it is gone.
void UpdateDriver(const db::Database &db, const Driver &d);
void UpdateVehicle(const db::Database &db, const Vehicle &v);

}  // namespace tv::fleet
