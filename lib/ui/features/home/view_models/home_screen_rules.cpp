/*
 * Turns plain values into what the phone home shows: sizes, short texts, the state of a timeline
 * entry, the day a fling leads to, toast looks and a change of mode. The functions keep no state
 * and none calls another public one, so they can be called in whatever order suits. Where several
 * rules could fit, the first match wins, so the order of the checks is part of the result.
 */
#include "ui/features/home/view_models/home_screen_rules.h"

#include <QLocale>

#include <algorithm>

#include "utils/desktop_date_format.h"

namespace HomeScreenRules {

namespace {

QString twoDigits(qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

IconData materialIcon(qint64 codePoint) { return IconData{codePoint, std::nullopt, std::nullopt}; }

} // namespace

double heroHeight(bool immersive, double screenHeight)
{
    if (immersive)
        return std::min(0.44 * screenHeight, 400.0);
    // A screen of 800 gives 320, raised to 330; 900 gives 360 as it is; 1000 gives 400, lowered to
    // 380.
    return std::clamp(0.40 * screenHeight, 330.0, 380.0);
}

QString countdownText(std::chrono::milliseconds remaining)
{
    // Part seconds are cut off and a time already past counts as zero, so the text never goes
    // below "0:00:00". 3909 seconds read "1:05:09".
    const qint64 seconds = std::max<qint64>(0, std::chrono::duration_cast<std::chrono::seconds>(remaining).count());
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(twoDigits(seconds / 60 % 60))
        .arg(twoDigits(seconds % 60));
}

QString iqamahText(const QString &label, std::chrono::seconds remaining)
{
    const qint64 seconds = std::max<qint64>(0, remaining.count());
    return label + QStringLiteral(" iqamah in ") + QString::number(seconds / 60) + QLatin1Char(':') +
           twoDigits(seconds % 60);
}

QString statusPill(bool resting, bool nextIsSunrise)
{
    if (resting)
        return QStringLiteral("REST & REMEMBRANCE");
    return nextIsSunrise ? QStringLiteral("FAJR WINDOW") : QStringLiteral("NEXT PRAYER");
}

QString untilText(const QString &nextDisplay)
{
    return QStringLiteral("until ") +
           (nextDisplay == QLatin1String("Sunrise") ? QStringLiteral("sunrise") : nextDisplay);
}

QString dayTitle(QDate day, QDate today)
{
    const qint64 days = today.daysTo(day);
    if (days == 0)
        return QStringLiteral("Today");
    if (days == 1)
        return QStringLiteral("Tomorrow");
    if (days == -1)
        return QStringLiteral("Yesterday");
    return DesktopDateFormat::format(day, u"EEEE, d MMM");
}

QString entryStateName(EntryState state)
{
    switch (state) {
    case EntryState::done:
        return QStringLiteral("done");
    case EntryState::rest:
        return QStringLiteral("rest");
    case EntryState::missed:
        return QStringLiteral("missed");
    case EntryState::current:
        return QStringLiteral("current");
    case EntryState::upcoming:
        break;
    }
    return QStringLiteral("upcoming");
}

EntryState entryState(bool done, bool restingToday, DayKind kind, int slotIndex, int currentIndex,
                      bool currentWindowOpen)
{
    // A prayed entry stays done even in a rest period, because this check comes before the resting
    // one.
    if (done)
        return EntryState::done;
    if (restingToday)
        return EntryState::rest;
    switch (kind) {
    case DayKind::past:
        return EntryState::missed;
    case DayKind::today:
        // The current slot turns to missed once its window has closed. With a current index of -1,
        // slots from 0 on are upcoming.
        if (slotIndex == currentIndex)
            return currentWindowOpen ? EntryState::current : EntryState::missed;
        return slotIndex < currentIndex ? EntryState::missed : EntryState::upcoming;
    case DayKind::following:
        break;
    }
    return EntryState::upcoming;
}

int swipedOffset(int offset, double velocity, int oldestOffset, int lastOffset)
{
    // A leftward fling has negative velocity and leads to the later day. A speed of exactly 200
    // changes nothing, nor does a fling at either end.
    if (velocity < -kSwipeVelocity && offset < lastOffset)
        return offset + 1;
    if (velocity > kSwipeVelocity && offset > oldestOffset)
        return offset - 1;
    return offset;
}

ToastStyle toastStyle(const MarkResult &result, const QColor &primary)
{
    // error_outline, warning, check_circle
    if (!result.success)
        return {kRed, materialIcon(0xE001)};
    // Reached only by successful results, so a failure that also carries a warning stays red.
    if (result.warning)
        return {kAmber, materialIcon(0xE002)};
    return {primary, materialIcon(0xE86C)};
}

std::optional<AppMode> restModeChange(bool restingToday, AppMode mode)
{
    if (restingToday && mode != AppMode::cycle)
        return AppMode::cycle;
    // Leaving a rest period ends in standard, whichever mode came before cycle.
    if (!restingToday && mode == AppMode::cycle)
        return AppMode::standard;
    return std::nullopt;
}

} // namespace HomeScreenRules
