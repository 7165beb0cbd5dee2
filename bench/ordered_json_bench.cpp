#include <benchmark/benchmark.h>

#include "utils/ordered_json.h"

namespace {

// An object with n keys "k0".."k(n-1)", each holding its index.
QString WideObject(int keys)
{
    QString text = QStringLiteral("{");
    for (int i = 0; i < keys; ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        text += QStringLiteral("\"k%1\":%1").arg(i);
    }
    return text + QLatin1Char('}');
}

// Reading grows linearly with the keys: each new key is found absent through
// the index, not by comparing it with every key before it.
void BM_ReadWideObject(benchmark::State &state)
{
    const QString text = WideObject(int(state.range(0)));
    for (auto _ : state) {
        const auto map = ordered_json::readObject(text);
        benchmark::DoNotOptimize(map);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadWideObject)->RangeMultiplier(10)->Range(10, 100000)->Complexity()->Unit(benchmark::kMillisecond);

// A cached day as the day cache holds it: small maps stay on the plain scan.
void BM_ReadCachedDay(benchmark::State &state)
{
    const QString text = QStringLiteral(
        R"({"date":"2025-03-05","city":"Colombo","fajr":"2025-03-05T04:58","sunrise":"2025-03-05T06:17",)"
        R"("dhuhr":"2025-03-05T12:22","asr":"2025-03-05T15:43","maghrib":"2025-03-05T18:26",)"
        R"("isha":"2025-03-05T19:38","hijri":{"date":"05-09-1446","format":"DD-MM-YYYY","day":"5",)"
        R"("weekday":{"en":"Wednesday","ar":"الأربعاء"},"month":{"number":9,"en":"Ramadan","ar":"رمضان"},)"
        R"("year":"1446","designation":{"abbreviated":"AH","expanded":"Anno Hegirae"}}})");
    for (auto _ : state) {
        const auto map = ordered_json::readObject(text);
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK(BM_ReadCachedDay)->Unit(benchmark::kMicrosecond);

} // namespace
