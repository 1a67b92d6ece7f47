#pragma once
// The large data set for benchmarks: many articles, clients, inventory
// documents and receivable documents on top of the demo installation, written
// in batches of one transaction each. Nothing is dated after today, and the
// stock rows hold what a monthly close would leave: the balance carried over
// from the months before the agency's open month and that month's movement.
#include "platform/db/database.h"

#include <QStringList>
#include <functional>

namespace tv::core {

struct DatagenSizes {
    int articles = 100000;
    int clients = 20000;
    int movementLines = 1000000;       // spread over the agencies' documents
    int receivableDocuments = 200000;  // charges and the payments applied to them
    int batch = 20000;                 // rows per transaction
    quint32 seed = 20260316;
};

/// The command line of tralvio_datagen (the arguments after the program's
/// name): the sizes, or why the program stops before it writes anything.
struct DatagenArguments {
    DatagenSizes sizes;
    bool help = false;  ///< --help or -h: only the usage is shown
    QString error;      ///< an unknown option or a missing or bad number
};
DatagenArguments ParseDatagenArguments(const QStringList &args);
/// The usage text of tralvio_datagen.
QString DatagenUsage();

/// Fills a database that holds the demo data (FillDemoData) with the large
/// data set. `progress` receives a short Spanish text and the share done (0..1).
/// Throws DbError on a database failure (the running batch is rolled back).
void GenerateLargeData(const db::Database &db, const DatagenSizes &sizes,
                       const std::function<void(const QString &, double)> &progress = {});

}  // namespace tv::core
