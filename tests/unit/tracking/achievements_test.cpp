/*
 * Runs the streak repository's achievement handling against the fixture's boxes, preferences,
 * clock and reading progress. A hand-written copy of the catalogue is the expected result for a
 * new installation. The other tests change the "achievements" box, the counters or the old
 * preference, run a read, a mark or a check, and then compare the stored goals and the queue of
 * pending unlocks. The box is filled by the first getAchievements(), so tests that edit a stored
 * goal call it beforehand.
 */
#include "tracking_fixture.h"

#include "debug_print_capture.h"

namespace {

// One expected goal. The fields that start the same for each goal, no progress, no unlock and no
// date, are checked in the test instead of being repeated here.
struct CatalogueRow {
    const char *id;
    const char *title;
    const char *description;
    const char *category;
    int target;
    const char *icon; // the glyph's name in the Material Icons font
    // Alpha, red, green and blue from the top byte down, the layout QColor::rgba() returns. Each
    // row has alpha 0xFF, so a colour stored without its alpha byte would not match.
    quint32 colour;
};

// The glyphs the catalogue uses, by name, in the shipped font.
const QMap<QString, qint64> kGlyphs = {
    {"wb_sunny", 0xE430},           {"check_circle", 0xE86C},       {"calendar_today", 0xE935},
    {"calendar_month", 0xEBCC},     {"military_tech", 0xEA3F},      {"wb_twilight", 0xE1C6},
    {"shield_moon", 0xEAA9},        {"auto_awesome", 0xE65F},       {"local_fire_department", 0xEF55},
    {"whatshot", 0xE80E},           {"emoji_events", 0xEA23},       {"bolt", 0xEA0B},
    {"diamond", 0xEAD5},            {"workspace_premium", 0xE7AF},  {"menu_book", 0xEA19},
    {"school", 0xE80C},             {"auto_stories", 0xE666},       {"favorite_border", 0xE87E},
    {"favorite", 0xE87D},           {"volunteer_activism", 0xEA70}, {"local_florist", 0xE545},
    {"import_contacts", 0xE0E0},    {"library_books", 0xE02F},      {"collections_bookmark", 0xE431},
    {"event_repeat", 0xEB7B},       {"eco", 0xEA35},                {"local_library", 0xE54B},
    {"radio_button_checked", 0xE837}, {"all_inclusive", 0xEB3D},    {"self_improvement", 0xEA78},
    {"brightness_7", 0xE3AC},       {"explore", 0xE87A},            {"navigation", 0xE55D},
    {"widgets", 0xE1BD},            {"dashboard_customize", 0xE99B}, {"waving_hand", 0xE766},
    {"replay", 0xE042},             {"repeat", 0xE040},             {"loyalty", 0xE89A},
    {"rocket_launch", 0xEB9B},      {"event_available", 0xE614},    {"date_range", 0xE916},
    {"trending_up", 0xE8E5},        {"access_time_filled", 0xEFD6}, {"cake", 0xE7E9},
    {"verified", 0xEF76},
};

// The order of the rows matters: the first read is compared with them index by index, and later
// tests pick goals by position, 5 for early_bird and 9 for streak_7. There are 54 rows, a total
// that other tests repeat in their expected texts. The streak goals have target 1 although their
// texts name days, because their progress is only 0 or 1; the number of days is not in the row.
const CatalogueRow kCatalogue[] = {
    {"first_prayer", "First Steps", "Mark your very first prayer", "prayer", 1, "wb_sunny", 0xFFFF9800},
    {"daily_complete", "Daily Devotion", "Complete all 5 daily prayers in a single day", "prayer", 1, "check_circle", 0xFF4CAF50},
    {"perfect_week", "Perfect Week", "Complete all prayers for 7 days", "prayer", 7, "calendar_today", 0xFF2196F3},
    {"perfect_month", "Perfect Month", "Complete all prayers for 30 days", "prayer", 30, "calendar_month", 0xFF3F51B5},
    {"perfect_100", "Centurion", "100 perfect prayer days", "prayer", 100, "military_tech", 0xFFFFD700},
    {"early_bird", "Early Bird", "Pray Fajr 10 times", "prayer", 10, "wb_twilight", 0xFFFFC107},
    {"fajr_warrior", "Fajr Warrior", "Pray Fajr 50 times", "prayer", 50, "shield_moon", 0xFFE65100},
    {"fajr_legend", "Fajr Legend", "Pray Fajr 200 times", "prayer", 200, "auto_awesome", 0xFFFF6F00},
    {"streak_3", "Getting Started", "Reach a 3-day prayer streak", "streak", 1, "local_fire_department", 0xFFC62828},
    {"streak_7", "Week Warrior", "Reach a 7-day prayer streak", "streak", 1, "whatshot", 0xFFFF5722},
    {"streak_14", "Fortnight Fighter", "Reach a 14-day prayer streak", "streak", 1, "local_fire_department", 0xFF9C27B0},
    {"streak_30", "Month Master", "Reach a 30-day prayer streak", "streak", 1, "emoji_events", 0xFFFFC107},
    {"streak_60", "Two-Month Titan", "Reach a 60-day prayer streak", "streak", 1, "bolt", 0xFFFF6D00},
    {"streak_100", "Century Champion", "Reach a 100-day prayer streak", "streak", 1, "diamond", 0xFF00BFA5},
    {"streak_365", "Year of Devotion", "Reach a 365-day prayer streak", "streak", 1, "workspace_premium", 0xFFFFD700},
    {"hadith_reader", "Knowledge Seeker", "Read 10 hadiths", "learning", 10, "menu_book", 0xFF3F51B5},
    {"hadith_scholar", "Hadith Scholar", "Read 50 hadiths", "learning", 50, "school", 0xFF673AB7},
    {"hadith_hafiz", "Hadith Hafiz", "Read 200 hadiths", "learning", 200, "auto_stories", 0xFF4A148C},
    {"dua_reader", "Dua Explorer", "Read 10 duas", "duas", 10, "favorite_border", 0xFFE91E63},
    {"dua_devotee", "Dua Devotee", "Read 50 duas", "duas", 50, "favorite", 0xFFFF4081},
    {"dua_master", "Dua Master", "Read 200 duas", "duas", 200, "volunteer_activism", 0xFFAD1457},
    {"dua_legend", "Dua Legend", "Read 1,000 duas", "duas", 1000, "local_florist", 0xFF880E4F},
    {"quran_first_ayah", "First Verse", "Read your first ayah of the Quran", "quran", 1, "import_contacts", 0xFF009688},
    {"quran_ayahs_100", "Devoted Reader", "Read 100 ayahs of the Quran", "quran", 100, "library_books", 0xFF4CAF50},
    {"quran_ayahs_1000", "Quran Companion", "Read 1,000 ayahs of the Quran", "quran", 1000, "collections_bookmark", 0xFF3F51B5},
    {"quran_khatm", "Khatm", "Complete a full reading of the Quran (6,236 ayahs)", "quran", 6236, "workspace_premium", 0xFFFFD700},
    {"quran_streak_7", "Week of Reading", "Hit your daily Quran goal 7 days in a row", "quran", 1, "event_repeat", 0xFFFF5722},
    {"quran_streak_30", "Month of Reading", "Hit your daily Quran goal 30 days in a row", "quran", 1, "military_tech", 0xFFFFC107},
    {"quran_streak_60", "Two Months of Reading", "Hit your daily Quran goal 60 days in a row", "quran", 1, "eco", 0xFF8BC34A},
    {"quran_streak_100", "Century of Recitation", "Hit your daily Quran goal 100 days in a row", "quran", 1, "diamond", 0xFF2196F3},
    {"quran_streak_365", "Year of the Quran", "Hit your daily Quran goal 365 days in a row", "quran", 1, "auto_awesome", 0xFF673AB7},
    {"book_reader", "Bookworm", "Open your first book from the library", "books", 1, "menu_book", 0xFF795548},
    {"book_collector", "Book Collector", "Open 5 different books from the library", "books", 5, "local_library", 0xFFFF5722},
    {"book_scholar", "Well-Read", "Open 15 different books from the library", "books", 15, "school", 0xFF4E342E},
    {"tasbih_beginner", "Dhikr Beginner", "Complete 10 tasbih cycles", "tasbih", 10, "radio_button_checked", 0xFF009688},
    {"tasbih_devoted", "Dhikr Devoted", "Complete 50 tasbih cycles", "tasbih", 50, "all_inclusive", 0xFF00897B},
    {"tasbih_master", "Dhikr Master", "Complete 100 tasbih cycles", "tasbih", 100, "self_improvement", 0xFF00BCD4},
    {"tasbih_legend", "Dhikr Legend", "Complete 500 tasbih cycles", "tasbih", 500, "brightness_7", 0xFF006064},
    {"qibla_explorer", "Direction Finder", "Use Qibla compass 20 times", "special", 20, "explore", 0xFF795548},
    {"qibla_navigator", "Qibla Navigator", "Use Qibla compass 100 times", "special", 100, "navigation", 0xFF5D4037},
    {"widget_user", "Widget Master", "Use widgets 10 times", "special", 10, "widgets", 0xFF607D8B},
    {"widget_power_user", "Widget Power User", "Use widgets 50 times", "special", 50, "dashboard_customize", 0xFF37474F},
    {"first_launch", "Welcome!", "Open the app for the first time", "loyalty", 1, "waving_hand", 0xFF43A047},
    {"coming_back", "Coming Back", "Open the app 10 times", "loyalty", 10, "replay", 0xFF1E88E5},
    {"regular", "Regular", "Open the app 50 times", "loyalty", 50, "repeat", 0xFF5E35B1},
    {"dedicated", "Dedicated", "Open the app 100 times", "loyalty", 100, "favorite", 0xFFD81B60},
    {"loyal_user", "Loyal User", "Open the app 500 times", "loyalty", 500, "loyalty", 0xFFF4511E},
    {"cant_stop", "Can't Stop!", "Open the app 1,000 times", "loyalty", 1000, "rocket_launch", 0xFFFF6F00},
    {"week_old", "One Week In", "Have the app for 7 days", "loyalty", 7, "event_available", 0xFF66BB6A},
    {"month_old", "One Month In", "Have the app for 30 days", "loyalty", 30, "date_range", 0xFF42A5F5},
    {"quarter_old", "Quarter Milestone", "Have the app for 90 days", "loyalty", 90, "trending_up", 0xFFAB47BC},
    {"half_year", "Half-Year Companion", "Have the app for 180 days", "loyalty", 180, "access_time_filled", 0xFFEC407A},
    {"one_year", "One Year Strong", "Have the app for 365 days", "loyalty", 365, "cake", 0xFFE53935},
    {"two_years", "OG Member", "Have the app for 2 years", "loyalty", 730, "verified", 0xFFFFD700},
};

QStringList ids(const QList<Achievement> &list)
{
    QStringList result;
    for (const Achievement &a : list)
        result << a.id;
    return result;
}

} // namespace

TEST_F(TrackingTest, AFreshInstallationStoresTheWholeCatalogue)
{
    // The box has no goals yet, so this read both creates the stored set and returns it in
    // catalogue order.
    const QList<Achievement> first = runTask(streaks->getAchievements());
    // Stops the test on a wrong size, since the loop below uses the same index for both lists and
    // would run past the end of the table.
    ASSERT_EQ(first.size(), int(std::size(kCatalogue)));
    for (int i = 0; i < first.size(); ++i) {
        const CatalogueRow &row = kCatalogue[i];
        const Achievement &a = first[i];
        SCOPED_TRACE(row.id);
        EXPECT_EQ(a.id, row.id);
        EXPECT_EQ(a.title, row.title);
        EXPECT_EQ(a.description, row.description);
        EXPECT_EQ(a.category, row.category);
        EXPECT_EQ(a.target, row.target);
        // QMap::value() gives 0 for a name it does not hold, so each icon named in a row needs an
        // entry in kGlyphs.
        EXPECT_EQ(a.icon, Achievement::materialIcon(kGlyphs.value(row.icon)));
        EXPECT_EQ(a.color.rgba(), row.colour);
        EXPECT_EQ(a.current, 0);
        EXPECT_FALSE(a.isUnlocked);
        EXPECT_EQ(a.unlockedDate, std::nullopt);
        EXPECT_EQ(achievement(a.id), a); // stored as returned
    }

    // Later reads come in key order; the stored set follows the catalogue.
    Box &box = boxes->box("achievements");
    // Makes the stored set differ from the catalogue in three ways: a goal is gone, an unknown one
    // is added and a known one has its title and progress changed. The next read has to treat each
    // case differently.
    box.remove("streak_7");
    Achievement retired{"retired_goal", "Old"};
    box.put("retired_goal", QVariant::fromValue(retired));
    Achievement renamed = achievement("regular");
    renamed.title = "Regular Visitor";
    renamed.current = 42;
    box.put("regular", QVariant::fromValue(renamed));

    const QList<Achievement> later = runTask(streaks->getAchievements());
    QStringList sorted = ids(first);
    // The sort compares character by character, not by number: streak_100 comes before streak_14,
    // and both before streak_3. The box returns its keys in the same order.
    sorted.sort();
    EXPECT_EQ(ids(later), sorted);
    EXPECT_FALSE(box.containsKey("retired_goal"));
    // The removed goal is back exactly as the catalogue defines it.
    EXPECT_EQ(achievement("streak_7"), first[9]);
    EXPECT_EQ(achievement("regular"), renamed); // a stored record keeps its own texts
}

TEST_F(TrackingTest, FixedThresholdsDecideStreakLoyaltyAndAgeGoals)
{
    // The stored targets of these goals do not decide them.
    Box &box = boxes->box("achievements");
    runTask(streaks->getAchievements());
    for (const char *id : {"coming_back", "month_old"}) {
        // With a stored target of 3, both 9 opens and 29 days would be enough. The goals must stay
        // locked below, as the limits that count are still 10 opens and 30 days.
        Achievement a = achievement(id);
        a.target = 3;
        box.put(id, QVariant::fromValue(a));
    }
    Box &counters = boxes->box("activity_tracker");
    // One short of the ten opens that coming_back needs, but enough for first_launch.
    counters.put("app_open_count", 9);
    // 29 whole days before the fixture's clock: past the 7 days of week_old and one day short of
    // month_old.
    counters.put("app_install_date", time.now().addDays(-29).toMSecsSinceEpoch());

    PrayerStreak record = PrayerStreak::empty(time);
    // Exactly on the limit of streak_7, which shows that reaching the number is enough. The record
    // is handed to the check directly.
    record.currentStreak = 7;
    runTask(streaks->checkAchievementsPublic(record));

    struct Expect {
        const char *id;
        int current;
        bool unlocked;
    };
    // Streak goals store 1 once reached and 0 before, never the length of the streak. Loyalty
    // goals store the raw figure even beyond their target: first_launch holds 9 of 1 and week_old
    // holds 29 of 7. early_bird stays at 0, as no Fajr has been counted.
    for (const Expect &e : {Expect{"streak_3", 1, true}, Expect{"streak_7", 1, true}, Expect{"streak_14", 0, false},
                            Expect{"first_launch", 9, true}, Expect{"coming_back", 9, false},
                            Expect{"week_old", 29, true}, Expect{"month_old", 29, false},
                            Expect{"early_bird", 0, false}}) {
        SCOPED_TRACE(e.id);
        EXPECT_EQ(achievement(e.id).current, e.current);
        EXPECT_EQ(achievement(e.id).isUnlocked, e.unlocked);
        // The unlock time comes from the fixture's clock, so it can be compared exactly; a locked
        // goal has no date at all.
        EXPECT_EQ(achievement(e.id).unlockedDate, e.unlocked ? std::optional(time.now()) : std::nullopt);
    }
    EXPECT_EQ(achievement("streak_7").target, 1);
    // The queue is expected in id order. In the catalogue the two streak goals would come before
    // first_launch.
    EXPECT_EQ(pending(), (QStringList{"first_launch", "streak_3", "streak_7", "week_old"}));
}

TEST_F(TrackingTest, AVerseReadOnTwoDaysCountsOnce)
{
    // Three entries over two days, but 2:255 appears on both, so the number of different verses is
    // 2. That is enough for the first-verse goal with target 1 and leaves the hundred-verse goal
    // at 2.
    quran->progress.days.insert("2025-03-10", QuranReadingDay{{"2:255", "1:1"}, 60, true});
    quran->progress.days.insert("2025-03-11", QuranReadingDay{{"2:255"}, 30, true});
    runTask(streaks->checkAchievementsPublic(PrayerStreak::empty(time)));
    EXPECT_EQ(achievement("quran_ayahs_100").current, 2);
    EXPECT_TRUE(achievement("quran_first_ayah").isUnlocked);
    EXPECT_FALSE(achievement("quran_streak_7").isUnlocked);
}

TEST_F(TrackingTest, UnlocksAreQueuedOnceEach)
{
    runTask(streaks->markPrayerCompleted("Fajr"));
    runTask(streaks->unmarkPrayerCompleted("Fajr"));
    // Taking back the only Fajr has to lock the goal again. If it stayed unlocked, the second mark
    // would not unlock anything and the queue check at the end would prove little.
    ASSERT_FALSE(achievement("first_prayer").isUnlocked);
    runTask(streaks->markPrayerCompleted("Fajr"));
    EXPECT_TRUE(achievement("first_prayer").isUnlocked);
    EXPECT_EQ(achievement("first_prayer").current, 1);
    // The goal was unlocked twice, yet its id stands in the queue once.
    EXPECT_EQ(pending(), QStringList{"first_prayer"});
}

TEST_F(TrackingTest, AFailingCheckIsPrintedAndTheMarkCompletes)
{
    DebugPrintCapture printed;
    // Makes loading the reading progress throw, which the achievement check needs and the prayer
    // mark itself does not.
    quran->fail = true;
    runTask(streaks->markPrayerCompleted("Fajr"));
    // Both the history and the streak record hold the mark, so a failing check neither undoes nor
    // blocks what was recorded.
    EXPECT_EQ(history(today()), marks({"Fajr"}));
    EXPECT_EQ(storedRecord()->currentStreak, 1);
    // first() must not be called on an empty list, so the test stops here if nothing was printed.
    ASSERT_FALSE(printed.lines().isEmpty());
    // Equal numbers mean that no line without this prefix was printed.
    EXPECT_EQ(printed.count("⚠️ Achievement check failed (prayer still recorded): "), printed.lines().size());
    EXPECT_TRUE(printed.lines().first().contains("the reading progress cannot be loaded"));
}

TEST_F(TrackingTest, LegacyAchievementsMoveIntoTheBoxOnce)
{
    // The older form, a JSON list in the preferences. The first entry has little more than an id,
    // the second is unknown to the catalogue and has an icon number that matches no known glyph.
    preferences->setString("achievements_data",
                           R"([{"id": "early_bird", "current": 4.7},
                               {"id": "custom", "title": "Mine", "icon": 1234, "color": 4278190335,
                                "isUnlocked": true, "unlockedDate": "2024-01-02T03:04:05.000"}])");
    const QList<Achievement> read = runTask(streaks->getAchievements());
    // The 54 catalogue goals and the custom one, which survives the move itself.
    EXPECT_EQ(read.size(), 55);
    // Position 5 is early_bird. Fields missing from the old entry come from the catalogue, except
    // the icon, which becomes the star. The progress of 4.7 is cut to 4, not rounded to 5.
    Achievement earlyBird = StreakRepository::_getDefaultAchievements()[5];
    earlyBird.current = 4;
    earlyBird.icon = Achievement::starIcon();
    EXPECT_EQ(achievement("early_bird"), earlyBird);
    const Achievement custom = achievement("custom");
    EXPECT_EQ(custom.title, "Mine");
    EXPECT_EQ(custom.icon, Achievement::homeIcon());
    // 4278190335 in the JSON is this value in decimal: opaque blue.
    EXPECT_EQ(custom.color.rgba(), 0xFF0000FFu);
    EXPECT_TRUE(custom.isUnlocked);
    // The text has no time zone and is read as local time, the same as this constructor does.
    EXPECT_EQ(custom.unlockedDate, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(custom.category, "general");

    // Once the box holds them the preference is not read again, and goals
    // the catalogue does not know are dropped.
    preferences->setString("achievements_data", "[]");
    EXPECT_EQ(runTask(streaks->getAchievements()).size(), 54);
}
