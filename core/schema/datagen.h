#pragma once
// The large data set for benchmarks: many articles, clients, inventory
// documents and receivable documents on top of the demo installation, written
// in batches of one transaction each.
#include "platform/db/database.h"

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

/// Fills a database that holds the demo data (FillDemoData) with the large
/// data set. `progress` receives a short Spanish text and the share done (0..1).
/// Throws DbError on a database failure (the running batch is rolled back).
void GenerateLargeData(const db::Database &db, const DatagenSizes &sizes,
                       const std::function<void(const QString &, double)> &progress = {});

}  // namespace tv::core
