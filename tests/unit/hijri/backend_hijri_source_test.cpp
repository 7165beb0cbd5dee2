/*
 * Reads Hijri dates through HijriCacheService with BackendClient pointed at a fixture that serves
 * seeded rows and logs requests. The shared preferences, the client and the cache are
 * process-wide, so they are set up before the first read and put back at the end.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "backend/backend_client.h"
#include "backend_fixture.h"
#include "data/services/hijri/hijri_cache_service.h"
#include "preferences/preferences.h"

namespace {

QJsonObject announced(const char *date, int day, const char *month, const char *arabic, int year)
{
    return QJsonObject{{"date", date}, {"hijri_day", day}, {"hijri_month_en", month}, {"hijri_month_ar", arabic},
                       {"hijri_year", year}};
}

} // namespace

TEST(BackendHijriSource, ReckonsAMonthFromTheAnnouncedRowsOfTheBackend)
{
    QTemporaryDir folder;
    Preferences preferences(folder.filePath("preferences.sqlite"));
    Preferences::setShared(&preferences);
    BackendFixture fixture;
    fixture.seed("sri_lanka_hijri", QJsonArray{announced("2025-02-28", 29, "Shaban", "شعبان", 1446),
                                               announced("2025-03-02", 1, "Ramadan", "رمضان", 1446),
                                               announced("2025-04-01", 2, "Shawwal", "شوال", 1446)});
    BackendClient::instance().initialize(fixture.url(), fixture.anonKey());
    HijriCacheService::resetForTests();
    HijriCacheService::setSriLankaSource(nullptr); // the backend

    // Sri Lanka began Ramadan a day after the converter (1 March 2025).
    const auto march = QCoro::waitFor(HijriCacheService::getHijriForMonth(QDate(2025, 3, 1), HijriCacheService::kSriLanka));
    // 1 March has no row; it falls between 29 Shaban on 28 February and 1 Ramadan on 2 March, so
    // it is the 30th.
    EXPECT_EQ(march.value(1), (HijriDateInfo{30, 8, 1446, "Sha'ban"}));
    EXPECT_EQ(march.value(2), (HijriDateInfo{1, 9, 1446, "Ramadan"}));
    // One day before the row for 2 Shawwal on 1 April, which ends Ramadan after 29 days.
    EXPECT_EQ(march.value(31), (HijriDateInfo{1, 10, 1446, "Shawwal"}));
    // One request for the rows within March and one for the nearest row on either side.
    EXPECT_EQ(fixture.requestsTo("/rest/v1/sri_lanka_hijri").size(), 3);
    EXPECT_EQ(preferences.getString("hijri_meta_2025-03"), "mixed");

    // A day with its own row is asked for by its date alone.
    HijriCacheService::resetForTests();
    const HijriDateInfo day = QCoro::waitFor(HijriCacheService::getHijriForDate(QDate(2025, 4, 1), HijriCacheService::kSriLanka));
    EXPECT_EQ(day, (HijriDateInfo{2, 10, 1446, "Shawwal"}));

    BackendClient::instance().resetForTests();
    HijriCacheService::resetForTests();
    Preferences::setShared(nullptr);
}
