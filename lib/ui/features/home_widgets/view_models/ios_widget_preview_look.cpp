/*
 * Answers the questions a QML sample drawing asks about an iOS widget: which layout, background,
 * size, timer form, fonts and rows to use. The static functions depend on their arguments alone,
 * and the instance getters feed them the bound properties. Sample prayers start in sampleDay, are
 * filtered and dimmed in allPrayerRows or cut down in railStopsOf, and leave through toVariants as
 * maps. An id that no test recognises still gets a usable answer, such as Sky and the wide size.
 */
#include "ui/features/home_widgets/view_models/ios_widget_preview_look.h"

#include <QVariantMap>

#include <algorithm>

#include "ui/features/home_widgets/view_models/ios_widget_appearance.h"

namespace {

// IosSamplePrayer is a plain struct without Qt meta-information, so QML reads each prayer as a map
// instead. The key strings are the contract with the views: a renamed key reads there as undefined
// rather than failing to build.
QVariantList toVariants(const QList<IosSamplePrayer> &prayers)
{
    QVariantList list;
    for (const IosSamplePrayer &p : prayers) {
        list << QVariantMap{{QStringLiteral("index"), p.index},         {QStringLiteral("name"), p.name},
                            {QStringLiteral("time"), p.time},           {QStringLiteral("bareTime"), p.bareTime},
                            {QStringLiteral("highlighted"), p.highlighted}, {QStringLiteral("dimmed"), p.dimmed},
                            {QStringLiteral("checked"), p.checked}};
    }
    return list;
}

} // namespace

IosWidgetPreviewLook::IosWidgetPreviewLook(QObject *parent) : QObject(parent) {}

IosWidgetPreviewLook::Content IosWidgetPreviewLook::contentOf(const QString &id)
{
    if (id == QLatin1String("ios_next_prayer"))
        return Small;
    if (id == QLatin1String("ios_next_prayer_medium"))
        return Medium;
    if (id == QLatin1String("ios_all_prayers"))
        return AllPrayers;
    if (id == QLatin1String("ios_prayer_schedule"))
        return Schedule;
    return NoContent;
}

IosWidgetPreviewLook::Background IosWidgetPreviewLook::backgroundOf(const QString &id)
{
    // Content ids are tested first, so they win over the other two backgrounds; an unknown id ends
    // as Sky.
    if (IosWidgetAppearance::isContentId(id))
        return ContentSample;
    return id == QLatin1String("ios_prayer_schedule") ? Glass : Sky;
}

QSizeF IosWidgetPreviewLook::sizeOf(const QString &id, bool isLarge)
{
    // These ids are square in either state of isLarge.
    if (id == QLatin1String("ios_next_prayer") || id == QLatin1String("ios_prayer_schedule")
        || id == QLatin1String("ios_hijri_date") || id == QLatin1String("ios_names_of_allah"))
        return {170, 170};
    // Only these two grow taller, from 170 to 376; for any other wide widget isLarge changes
    // nothing.
    if (isLarge && (id == QLatin1String("ios_all_prayers") || id == QLatin1String("ios_daily_dua")))
        return {360, 376};
    return {360, 170};
}

// A recognised display mode wins over the id. Any other mode, an empty one included, leaves the
// choice to the id, so the small widget gets Combined and the rest Stacked.
IosWidgetPreviewLook::Timer IosWidgetPreviewLook::timerOf(const QString &id, const QString &displayMode)
{
    if (displayMode == QLatin1String("time"))
        return TimeOnly;
    if (displayMode == QLatin1String("countdown_only"))
        return CountdownOnly;
    return id == QLatin1String("ios_next_prayer") ? Combined : Stacked;
}

// The order is fixed: index equals the position in the table, and kNextIndex, allPrayerRows and
// railStopsOf all count on it. With kNextIndex at 3, Asr is highlighted, and Fajr at 0 is the one
// checked.
QList<IosSamplePrayer> IosWidgetPreviewLook::sampleDay()
{
    static const char *const day[][2] = {{"Fajr", "4:39 AM"}, {"Sunrise", "5:58 AM"}, {"Dhuhr", "12:09 PM"},
                                         {"Asr", "3:24 PM"},  {"Maghrib", "6:21 PM"}, {"Isha", "7:33 PM"}};
    QList<IosSamplePrayer> prayers;
    for (int i = 0; i < 6; ++i) {
        IosSamplePrayer p;
        p.index = i;
        p.name = QLatin1String(day[i][0]);
        p.time = QLatin1String(day[i][1]);
        // Takes what stands before the first space: "12:09 PM" gives "12:09".
        p.bareTime = p.time.section(QLatin1Char(' '), 0, 0);
        p.highlighted = i == kNextIndex;
        p.checked = i == 0;
        prayers << p;
    }
    return prayers;
}

QList<IosSamplePrayer> IosWidgetPreviewLook::allPrayerRows(bool isLarge, bool showSunrise, bool dimPast)
{
    QList<IosSamplePrayer> rows;
    // Iterates by value because dimmed is set on the copy before it is stored.
    for (IosSamplePrayer p : sampleDay()) {
        // Index 1 is Sunrise. It stays only on a large widget with the switch on, giving six rows,
        // otherwise five. The rows left keep their day index (0, 2, 3, 4, 5), so index is not the
        // row number.
        if (p.index == 1 && !(isLarge && showSunrise))
            continue;
        // With dimPast on, indexes below 3 are dimmed: Fajr, Sunrise if present, and Dhuhr.
        p.dimmed = dimPast && p.index < kNextIndex;
        rows << p;
    }
    return rows;
}

QList<IosSamplePrayer> IosWidgetPreviewLook::railStopsOf()
{
    QList<IosSamplePrayer> stops = sampleDay();
    // Removes by position, so this must change if the order of sampleDay does.
    stops.removeAt(1);
    return stops;
}

bool IosWidgetPreviewLook::showsHeroOf(const QString &id, bool isLarge, bool showLargeCountdown)
{
    return id == QLatin1String("ios_all_prayers") && isLarge && showLargeCountdown;
}

// The prefix test covers the medium widget as well as the small one. A single character in U+0600
// to U+06FF moves the whole text to the Arabic face, while empty text gets WidgetPoppins.
QString IosWidgetPreviewLook::familyOf(const QString &id, const QString &text)
{
    if (!id.startsWith(QLatin1String("ios_next_prayer")))
        return QStringLiteral(".SF Pro Text");
    const bool arabic = std::any_of(text.cbegin(), text.cend(),
                                    [](QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; });
    return arabic ? QStringLiteral("WidgetReemKufi") : QStringLiteral("WidgetPoppins");
}

qreal IosWidgetPreviewLook::lineHeightOf(const QString &id)
{
    return id.startsWith(QLatin1String("ios_next_prayer")) ? 0 : 1.15;
}

AppTextStyle IosWidgetPreviewLook::styleOf(const QString &id, const QString &text, qreal size, int weight,
                                           qreal spacing)
{
    return AppTextStyle::make(familyOf(id, text), weight, size, lineHeightOf(id), spacing);
}

bool IosWidgetPreviewLook::shadowedOf(const QString &id) { return id != QLatin1String("ios_prayer_schedule"); }

// A sample 360 wide in 180 gives 0.5, and one 170 wide in 400 is capped at 1. A width of zero or
// less on either side gives 1, which avoids dividing by zero and a sample shrunk to nothing.
qreal IosWidgetPreviewLook::scaleFor(qreal available, qreal natural)
{
    if (natural <= 0 || available <= 0)
        return 1;
    return std::min<qreal>(1, available / natural);
}

QVariantList IosWidgetPreviewLook::rows() const
{
    return toVariants(allPrayerRows(m_isLarge, m_showSunrise, m_dimPastPrayers));
}

QVariantList IosWidgetPreviewLook::railStops() const { return toVariants(railStopsOf()); }

// Takes the sample day whole: all six prayers, undimmed, whatever the Sunrise and dimming switches
// say.
QVariantList IosWidgetPreviewLook::scheduleRows() const { return toVariants(sampleDay()); }

QVariantMap IosWidgetPreviewLook::nameSample(int index)
{
    static const char *const names[][3] = {{"الرَّحْمَنُ", "Ar-Rahman", "The Most Gracious"},
                                           {"الرَّحِيمُ", "Ar-Raheem", "The Most Merciful"},
                                           {"الْمَلِكُ", "Al-Malik", "The King"}};
    // The remainder of a negative number is negative in C++, so 3 is added before the second
    // remainder: -1 gives -1, then 2, the last name. An index of 7 gives 1.
    const int at = (index % 3 + 3) % 3;
    return {{QStringLiteral("arabic"), QString::fromUtf8(names[at][0])},
            {QStringLiteral("name"), QString::fromUtf8(names[at][1])},
            {QStringLiteral("meaning"), QString::fromUtf8(names[at][2])},
            {QStringLiteral("position"), QStringLiteral("%1/99").arg(at + 1)}};
}

#include "moc_ios_widget_preview_look.cpp"
