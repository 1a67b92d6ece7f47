/*
 * Times 10,000 money products summed into a fresh total each iteration.
 */
#include "platform/db/money.h"

#include <benchmark/benchmark.h>

static void BM_MoneySum(benchmark::State &state)
{
    for (auto _ : state) {
        tv::Money total;
        for (int i = 0; i < 10000; ++i) total += tv::Money::fromRaw(i * 137) * tv::Money(3);
        // Without this use of the total, the compiler could drop the sum.
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_MoneySum);
