#pragma once
// The large data set, opened once per process with agency 01 chosen, for the
// benchmarks that post documents into it. TRALVIO_BENCH_HOME names a home
// already holding it (its DATA.INI may name a PostgreSQL server); without it
// an embedded one is made.
#include "bench/benchhome.h"

namespace tv::bench {

/// The benchmarks' home: the one TRALVIO_BENCH_HOME names (opened once per
/// process), or else a new embedded one filled with a data set of `sizes`.
/// Null when it cannot be opened. Home::use() makes it the program's.
inline const Home *OpenBenchHome(const core::DatagenSizes &sizes)
{
    const QByteArray given = qgetenv("TRALVIO_BENCH_HOME");
    return given.isEmpty() ? internal::openHome({}, &sizes) : HomeIn(given);
}

/// The large data set without receivable documents, opened once per process
/// and made the program's home at every call (the benchmark's AsFound puts
/// back what was there). False when it cannot be opened.
inline bool LargeDataSet()
{
    static const Home *home = [] {
        core::DatagenSizes sizes;
        sizes.receivableDocuments = 0;
        return OpenBenchHome(sizes);
    }();
    return home && home->use();
}

}  // namespace tv::bench
