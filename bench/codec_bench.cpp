/*
 * Times the method codec on one "update" call whose argument is a map of 25 text pairs. Both
 * benchmarks build the call once before their loop, so filling the map is not counted. One encodes
 * the call and decodes the frame again, the other only encodes it, so the gap between the two
 * figures is roughly the cost of decoding.
 */
#include <benchmark/benchmark.h>

#include "engine/method_codec.h"

using namespace engine;

namespace {

// A display map as the application sends it to the host on every change:
// about 25 keys with short texts.
EncodableMap typicalDisplayMap()
{
    // Flags, counts and times are written as text too, such as "false", "12" and "1765724400000".
    // Keep the keys distinct: emplace does not overwrite, so a repeated key would leave the map
    // smaller.
    const char *pairs[][2] = {
        {"next_prayer_name", "Asr"},          {"next_prayer_time_millis", "1765724400000"},
        {"sky_scene", "afternoon"},           {"current_prayer", "Dhuhr"},
        {"current_prayer_start_millis", "1765709100000"},
        {"hijri_date", "23 Jumada al-Akhirah 1448"},
        {"hijri_date_ar", "٢٣ جمادى الآخرة ١٤٤٨"},
        {"app_theme_mode", "system"},         {"desktop_theme_id", "emerald"},
        {"time_format_24h", "false"},         {"widget_scale", "100"},
        {"city", "Colombo"},                  {"country", "Sri Lanka"},
        {"fajr", "04:58"},                    {"sunrise", "06:15"},
        {"dhuhr", "12:08"},                   {"asr", "15:31"},
        {"maghrib", "17:59"},                 {"isha", "19:12"},
        {"fajr_done", "true"},                {"dhuhr_done", "false"},
        {"asr_done", "false"},                {"maghrib_done", "false"},
        {"isha_done", "false"},               {"streak_days", "12"},
    };
    EncodableMap map;
    for (const auto &pair : pairs)
        map.emplace(EncodableValue(pair[0]), EncodableValue(pair[1]));
    return map;
}

void BM_DisplayMapUpdateRoundTrip(benchmark::State &state)
{
    const MethodCall call{"update", EncodableValue(typicalDisplayMap())};
    for (auto _ : state) {
        // The frame is made anew in each round, so its allocation is part of the figure.
        auto frame = StandardMethodCodec::encodeMethodCall(call);
        MethodCall decoded = StandardMethodCodec::decodeMethodCall(frame);
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(BM_DisplayMapUpdateRoundTrip);

void BM_DisplayMapEncode(benchmark::State &state)
{
    const MethodCall call{"update", EncodableValue(typicalDisplayMap())};
    for (auto _ : state) {
        auto frame = StandardMethodCodec::encodeMethodCall(call);
        benchmark::DoNotOptimize(frame);
    }
}
BENCHMARK(BM_DisplayMapEncode);

} // namespace
