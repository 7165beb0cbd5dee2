/*
 * Turns one constant table of goals into the records the app stores, and works out how far each
 * goal has come. The table yields fresh records in its own order, and an index by id built from it
 * serves the two other entry points: computing progress and converting an entry of the old JSON
 * format. A record carries no rule, so the rule is looked up by id each time progress is asked
 * for. Nothing here reads or writes storage: the caller passes in the day's marks, the counters
 * and the reading figures, and stores the result itself.
 */
#include "data/repositories/streak/achievement_catalogue.h"

#include <QHash>

#include "domain/models/daily_prayers.h"
#include "domain/models/prayer_streak.h"
#include "utils/iso_date_time.h"

namespace achievement_catalogue {
namespace {

// How a goal's progress is computed.
enum class Rule {
    // Like the other rules of today's marks, this looks at the current day alone, so the goal has
    // to be reached within one day; the progress is 0 or 1 and never a partial count.
    AnyMarkedToday,  // 1 once a prayer of today is marked
    FiveMarkedToday, // 1 once five are marked
    Counter,         // a counter against the stored target
    // The target kept in the record plays no part in the unlock here, unlike with Counter, where a
    // record holding another target unlocks at that one.
    CounterFixed,    // a counter against the row's fixed threshold
    Streak,          // 1 once the prayer streak reaches the threshold
    AnyAyah,         // 1 once any verse was read
    Ayahs,           // distinct verses read against the stored target
    ReadingStreak,   // 1 once the Quran reading streak reaches the threshold
};

// The fields stand in the order the table's initialisers use. The last two have defaults so that a
// row can leave them out, but a streak row must pass nullptr for the counter to get to its
// threshold.
struct Row {
    // The record is stored and found again under this id. Renaming one makes the next load drop
    // the old record with its progress and start a new one at nothing.
    const char *id;
    const char *title;
    const char *description;
    const char *category;
    // Copied into the record when it is created. A record already stored keeps the target it has,
    // so a number changed here reaches new records only.
    int target;
    // Glyphs of the shipped Material Icons font; the rounded style of some
    // goals has no font of its own here and shows the regular glyph.
    qint64 icon;
    // Laid out as 0xAARRGGBB; the alpha byte must be there, as it is kept when the colour is
    // built.
    quint32 colour;
    Rule rule;
    const char *counter = nullptr; // for the counter rules
    int threshold = 0;             // for the fixed rules
};

// The standard palette's primary shades.
constexpr quint32 kOrange = 0xFFFF9800, kGreen = 0xFF4CAF50, kBlue = 0xFF2196F3, kIndigo = 0xFF3F51B5,
                  kAmber = 0xFFFFC107, kDeepOrange = 0xFFFF5722, kPurple = 0xFF9C27B0, kDeepPurple = 0xFF673AB7,
                  kPink = 0xFFE91E63, kPinkAccent = 0xFFFF4081, kTeal = 0xFF009688, kLightGreen = 0xFF8BC34A,
                  kBrown = 0xFF795548, kCyan = 0xFF00BCD4, kBlueGrey = 0xFF607D8B, kGold = 0xFFFFD700;

// The order here is the order of the fresh records. For the fixed counter rows the target and the
// threshold are written separately and must agree: coming_back has 10 twice, the first for the
// record and the second for the unlock. The streak rows have target 1, because their progress is a
// flag and not the number of days. A counter name has to match its statistics name exactly, or the
// goal reads 0 forever.
const Row kRows[] = {
    {"first_prayer", "First Steps", "Mark your very first prayer", "prayer", 1, 0xE430, kOrange, Rule::AnyMarkedToday},
    {"daily_complete", "Daily Devotion", "Complete all 5 daily prayers in a single day", "prayer", 1, 0xE86C, kGreen,
     Rule::FiveMarkedToday},
    {"perfect_week", "Perfect Week", "Complete all prayers for 7 days", "prayer", 7, 0xE935, kBlue, Rule::Counter,
     "perfectDays"},
    {"perfect_month", "Perfect Month", "Complete all prayers for 30 days", "prayer", 30, 0xEBCC, kIndigo,
     Rule::Counter, "perfectDays"},
    {"perfect_100", "Centurion", "100 perfect prayer days", "prayer", 100, 0xEA3F, kGold, Rule::Counter,
     "perfectDays"},
    {"early_bird", "Early Bird", "Pray Fajr 10 times", "prayer", 10, 0xE1C6, kAmber, Rule::Counter, "fajrCount"},
    {"fajr_warrior", "Fajr Warrior", "Pray Fajr 50 times", "prayer", 50, 0xEAA9, 0xFFE65100, Rule::Counter,
     "fajrCount"},
    {"fajr_legend", "Fajr Legend", "Pray Fajr 200 times", "prayer", 200, 0xE65F, 0xFFFF6F00, Rule::Counter,
     "fajrCount"},
    {"streak_3", "Getting Started", "Reach a 3-day prayer streak", "streak", 1, 0xEF55, 0xFFC62828, Rule::Streak,
     nullptr, 3},
    {"streak_7", "Week Warrior", "Reach a 7-day prayer streak", "streak", 1, 0xE80E, kDeepOrange, Rule::Streak,
     nullptr, 7},
    {"streak_14", "Fortnight Fighter", "Reach a 14-day prayer streak", "streak", 1, 0xEF55, kPurple, Rule::Streak,
     nullptr, 14},
    {"streak_30", "Month Master", "Reach a 30-day prayer streak", "streak", 1, 0xEA23, kAmber, Rule::Streak, nullptr,
     30},
    {"streak_60", "Two-Month Titan", "Reach a 60-day prayer streak", "streak", 1, 0xEA0B, 0xFFFF6D00, Rule::Streak,
     nullptr, 60},
    {"streak_100", "Century Champion", "Reach a 100-day prayer streak", "streak", 1, 0xEAD5, 0xFF00BFA5,
     Rule::Streak, nullptr, 100},
    {"streak_365", "Year of Devotion", "Reach a 365-day prayer streak", "streak", 1, 0xE7AF, kGold, Rule::Streak,
     nullptr, 365},
    {"hadith_reader", "Knowledge Seeker", "Read 10 hadiths", "learning", 10, 0xEA19, kIndigo, Rule::Counter,
     "hadithRead"},
    {"hadith_scholar", "Hadith Scholar", "Read 50 hadiths", "learning", 50, 0xE80C, kDeepPurple, Rule::Counter,
     "hadithRead"},
    {"hadith_hafiz", "Hadith Hafiz", "Read 200 hadiths", "learning", 200, 0xE666, 0xFF4A148C, Rule::Counter,
     "hadithRead"},
    {"dua_reader", "Dua Explorer", "Read 10 duas", "duas", 10, 0xE87E, kPink, Rule::Counter, "duaRead"},
    {"dua_devotee", "Dua Devotee", "Read 50 duas", "duas", 50, 0xE87D, kPinkAccent, Rule::Counter, "duaRead"},
    {"dua_master", "Dua Master", "Read 200 duas", "duas", 200, 0xEA70, 0xFFAD1457, Rule::Counter, "duaRead"},
    {"dua_legend", "Dua Legend", "Read 1,000 duas", "duas", 1000, 0xE545, 0xFF880E4F, Rule::Counter, "duaRead"},
    {"quran_first_ayah", "First Verse", "Read your first ayah of the Quran", "quran", 1, 0xE0E0, kTeal,
     Rule::AnyAyah},
    {"quran_ayahs_100", "Devoted Reader", "Read 100 ayahs of the Quran", "quran", 100, 0xE02F, kGreen, Rule::Ayahs},
    {"quran_ayahs_1000", "Quran Companion", "Read 1,000 ayahs of the Quran", "quran", 1000, 0xE431, kIndigo,
     Rule::Ayahs},
    {"quran_khatm", "Khatm", "Complete a full reading of the Quran (6,236 ayahs)", "quran", 6236, 0xE7AF, kGold,
     Rule::Ayahs},
    {"quran_streak_7", "Week of Reading", "Hit your daily Quran goal 7 days in a row", "quran", 1, 0xEB7B,
     kDeepOrange, Rule::ReadingStreak, nullptr, 7},
    {"quran_streak_30", "Month of Reading", "Hit your daily Quran goal 30 days in a row", "quran", 1, 0xEA3F, kAmber,
     Rule::ReadingStreak, nullptr, 30},
    {"quran_streak_60", "Two Months of Reading", "Hit your daily Quran goal 60 days in a row", "quran", 1, 0xEA35,
     kLightGreen, Rule::ReadingStreak, nullptr, 60},
    {"quran_streak_100", "Century of Recitation", "Hit your daily Quran goal 100 days in a row", "quran", 1, 0xEAD5,
     kBlue, Rule::ReadingStreak, nullptr, 100},
    {"quran_streak_365", "Year of the Quran", "Hit your daily Quran goal 365 days in a row", "quran", 1, 0xE65F,
     kDeepPurple, Rule::ReadingStreak, nullptr, 365},
    {"book_reader", "Bookworm", "Open your first book from the library", "books", 1, 0xEA19, kBrown, Rule::Counter,
     "booksOpened"},
    {"book_collector", "Book Collector", "Open 5 different books from the library", "books", 5, 0xE54B, kDeepOrange,
     Rule::Counter, "booksOpened"},
    {"book_scholar", "Well-Read", "Open 15 different books from the library", "books", 15, 0xE80C, 0xFF4E342E,
     Rule::Counter, "booksOpened"},
    {"tasbih_beginner", "Dhikr Beginner", "Complete 10 tasbih cycles", "tasbih", 10, 0xE837, kTeal, Rule::Counter,
     "tasbihCycles"},
    {"tasbih_devoted", "Dhikr Devoted", "Complete 50 tasbih cycles", "tasbih", 50, 0xEB3D, 0xFF00897B, Rule::Counter,
     "tasbihCycles"},
    {"tasbih_master", "Dhikr Master", "Complete 100 tasbih cycles", "tasbih", 100, 0xEA78, kCyan, Rule::Counter,
     "tasbihCycles"},
    {"tasbih_legend", "Dhikr Legend", "Complete 500 tasbih cycles", "tasbih", 500, 0xE3AC, 0xFF006064, Rule::Counter,
     "tasbihCycles"},
    {"qibla_explorer", "Direction Finder", "Use Qibla compass 20 times", "special", 20, 0xE87A, kBrown, Rule::Counter,
     "qiblaUsed"},
    {"qibla_navigator", "Qibla Navigator", "Use Qibla compass 100 times", "special", 100, 0xE55D, 0xFF5D4037,
     Rule::Counter, "qiblaUsed"},
    {"widget_user", "Widget Master", "Use widgets 10 times", "special", 10, 0xE1BD, kBlueGrey, Rule::Counter,
     "widgetUsed"},
    {"widget_power_user", "Widget Power User", "Use widgets 50 times", "special", 50, 0xE99B, 0xFF37474F,
     Rule::Counter, "widgetUsed"},
    {"first_launch", "Welcome!", "Open the app for the first time", "loyalty", 1, 0xE766, 0xFF43A047,
     Rule::CounterFixed, "appOpens", 1},
    {"coming_back", "Coming Back", "Open the app 10 times", "loyalty", 10, 0xE042, 0xFF1E88E5, Rule::CounterFixed,
     "appOpens", 10},
    {"regular", "Regular", "Open the app 50 times", "loyalty", 50, 0xE040, 0xFF5E35B1, Rule::CounterFixed,
     "appOpens", 50},
    {"dedicated", "Dedicated", "Open the app 100 times", "loyalty", 100, 0xE87D, 0xFFD81B60, Rule::CounterFixed,
     "appOpens", 100},
    {"loyal_user", "Loyal User", "Open the app 500 times", "loyalty", 500, 0xE89A, 0xFFF4511E, Rule::CounterFixed,
     "appOpens", 500},
    {"cant_stop", "Can't Stop!", "Open the app 1,000 times", "loyalty", 1000, 0xEB9B, 0xFFFF6F00, Rule::CounterFixed,
     "appOpens", 1000},
    {"week_old", "One Week In", "Have the app for 7 days", "loyalty", 7, 0xE614, 0xFF66BB6A, Rule::CounterFixed,
     "daysSinceInstall", 7},
    {"month_old", "One Month In", "Have the app for 30 days", "loyalty", 30, 0xE916, 0xFF42A5F5, Rule::CounterFixed,
     "daysSinceInstall", 30},
    {"quarter_old", "Quarter Milestone", "Have the app for 90 days", "loyalty", 90, 0xE8E5, 0xFFAB47BC,
     Rule::CounterFixed, "daysSinceInstall", 90},
    {"half_year", "Half-Year Companion", "Have the app for 180 days", "loyalty", 180, 0xEFD6, 0xFFEC407A,
     Rule::CounterFixed, "daysSinceInstall", 180},
    {"one_year", "One Year Strong", "Have the app for 365 days", "loyalty", 365, 0xE7E9, 0xFFE53935,
     Rule::CounterFixed, "daysSinceInstall", 365},
    {"two_years", "OG Member", "Have the app for 2 years", "loyalty", 730, 0xEF76, kGold, Rule::CounterFixed,
     "daysSinceInstall", 730},
};

// The number 58136 that older installations stored for the star glyph.
constexpr qint64 kLegacyStarCode = 58136;

// Leaves the progress, the unlocked flag and the unlock date untouched, so they hold what a newly
// built Achievement starts with.
Achievement toAchievement(const Row &row)
{
    Achievement a;
    a.id = QString::fromUtf8(row.id);
    a.title = QString::fromUtf8(row.title);
    a.description = QString::fromUtf8(row.description);
    a.icon = Achievement::materialIcon(row.icon);
    // fromRgba keeps the alpha byte of the number, where the QColor constructor taking a QRgb
    // would ignore it.
    a.color = QColor::fromRgba(row.colour);
    a.target = row.target;
    a.category = QString::fromUtf8(row.category);
    return a;
}

// Gives null for an id that is not in the table, which callers have to test for.
const Row *rowOf(const QString &id)
{
    // Built on the first call and kept for the life of the program. The pointers stay valid
    // because the table is a constant array that never moves. Ids must be unique: with two rows of
    // one id the later one would win here, while both would appear among the fresh records.
    static const QHash<QString, const Row *> byId = [] {
        QHash<QString, const Row *> map;
        for (const Row &row : kRows)
            map.insert(QString::fromUtf8(row.id), &row);
        return map;
    }();
    return byId.value(id, nullptr);
}

// The streak goals show 0 or 1, not the days so far: a streak of 12 against a threshold of 14
// gives 0 and locked, a streak of 14 gives 1 and unlocked.
Progress flagProgress(bool unlocks) { return Progress{unlocks ? 1 : 0, unlocks}; }

} // namespace

QList<Achievement> defaults()
{
    QList<Achievement> list;
    for (const Row &row : kRows)
        list.append(toAchievement(row));
    return list;
}

// Reads only the id and the target of the record. The result is worked out anew from the inputs,
// so it can be lower than the progress stored before; the caller decides what to do with it.
std::optional<Progress> progressOf(const Achievement &achievement, const Inputs &in)
{
    const Row *row = rowOf(achievement.id);
    if (!row)
        return std::nullopt;
    // Compares with the record's own target and does not cap the count: with target 7, a count of
    // 6 gives 6 and locked, 7 unlocks, and 9 gives 9 and unlocked.
    const auto counted = [&](int current) { return Progress{current, current >= achievement.target}; };
    switch (row->rule) {
    case Rule::AnyMarkedToday:
        return counted(daily_prayers::anyMarked(in.record.todayPrayers) ? 1 : 0);
    case Rule::FiveMarkedToday:
        // Four marked prayers give 0, not 4; the fifth turns it to 1, which meets the target of 1.
        return counted(daily_prayers::countMarked(in.record.todayPrayers) >= 5 ? 1 : 0);
    case Rule::Counter:
        // A counter missing from the statistics counts as 0, so a goal whose activity has not
        // happened yet simply shows no progress.
        return counted(in.stats.value(QString::fromUtf8(row->counter), 0));
    case Rule::CounterFixed: {
        const int value = in.stats.value(QString::fromUtf8(row->counter), 0);
        // The progress is the raw counter: 9 app opens against a threshold of 10 give 9 and
        // locked, the tenth unlocks.
        return Progress{value, value >= row->threshold};
    }
    case Rule::Streak:
        return flagProgress(in.record.currentStreak >= row->threshold);
    case Rule::AnyAyah:
        return counted(in.ayahsRead >= 1 ? 1 : 0);
    case Rule::Ayahs:
        return counted(in.ayahsRead);
    case Rule::ReadingStreak:
        return flagProgress(in.readingStreak >= row->threshold);
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return std::nullopt;
}

// Accepts entries with missing or wrongly typed fields: each such field falls back to the
// catalogue row, or to a default where there is no row, and nothing is rejected.
Achievement fromLegacy(const QJsonObject &object)
{
    // An id that is missing or not a string becomes "unknown", which has no row, so the entry is
    // built from its own fields alone.
    const QString id = object.value(QStringLiteral("id")).isString() ? object.value(QStringLiteral("id")).toString()
                                                                     : QStringLiteral("unknown");
    Achievement base;
    if (const Row *row = rowOf(id)) {
        base = toAchievement(*row);
    } else {
        base.id = id;
        base.title = object.value(QStringLiteral("title")).toString();
        base.description = object.value(QStringLiteral("description")).toString();
    }

    Achievement a = base;
    // A string in the entry wins over the catalogue, even an empty one; only a value of another
    // type or a missing one takes the fallback.
    const auto text = [&](const char *key, const QString &fallback) {
        const QJsonValue value = object.value(QLatin1String(key));
        return value.isString() ? value.toString() : fallback;
    };
    a.id = text("id", base.id);
    a.title = text("title", base.title);
    a.description = text("description", base.description);
    a.category = text("category", base.category);

    const QJsonValue icon = object.value(QStringLiteral("icon"));
    // Only two glyphs can come out. A missing or null icon and the old star number give the star,
    // and anything else gives the home glyph, also when the row names an icon of its own.
    a.icon = (icon.isUndefined() || icon.isNull() || (icon.isDouble() && icon.toDouble() == double(kLegacyStarCode)))
        ? Achievement::starIcon()
        : Achievement::homeIcon();

    const QJsonValue colour = object.value(QStringLiteral("color"));
    // Goes through qint64 because an opaque colour does not fit a signed 32-bit number: 4294940672
    // is 0xFFFF9800. A negative number wraps to the same bits, so -26624 gives that colour too.
    // Without a number the row's colour stays.
    if (colour.isDouble())
        a.color = QColor::fromRgba(quint32(qint64(colour.toDouble())));

    const auto number = [&](const char *key, int fallback) {
        const QJsonValue value = object.value(QLatin1String(key));
        // JSON numbers are doubles, and the fraction is cut off: 7.9 becomes 7.
        return value.isDouble() ? int(value.toDouble()) : fallback;
    };
    a.target = number("target", base.target);
    a.current = number("current", base.current);
    const QJsonValue unlocked = object.value(QStringLiteral("isUnlocked"));
    a.isUnlocked = unlocked.isBool() ? unlocked.toBool() : base.isUnlocked;
    const QJsonValue date = object.value(QStringLiteral("unlockedDate"));
    // An unlocked entry can end up without a date. It then counts as unlocked on no particular
    // day, so the reversal after an unmark leaves it alone.
    a.unlockedDate = date.isString() ? iso_date_time::parse(date.toString()) : std::nullopt;
    return a;
}

} // namespace achievement_catalogue
