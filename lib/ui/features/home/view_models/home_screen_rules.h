#pragma once

#include <QColor>
#include <QDate>
#include <QString>

#include <chrono>
#include <optional>

#include "domain/models/icon_data.h"
#include "home_day.h"
#include "providers/app_mode_provider.h"

// The phone home's rules that do not need the screen: sizes, texts, the
// look of a timeline entry, swipes, toasts and the rest-period mode.
namespace HomeScreenRules {

inline const QColor kAmber{0xFFF57F17u};
inline const QColor kRed{0xFFC62828u};
inline const QColor kPaleBlue{0xFF9BC7F5u};
// Fling speed (logical pixels per second) a day change needs.
constexpr double kSwipeVelocity = 200;
// Today and at most seven days after it on the date strip.
constexpr int kStripFollowingDays = 8;
constexpr double kStripCellPitch = 60;

// The hero's height: immersive 44 % of the screen up to 400, calm 40 %
// within 330..380.
double heroHeight(bool immersive, double screenHeight);
// "1:05:09": hours unpadded, minutes and seconds two digits.
QString countdownText(std::chrono::milliseconds remaining);
// "Dhuhr iqamah in 75:05": the minutes are not wrapped at sixty.
QString iqamahText(const QString &label, std::chrono::seconds remaining);
QString statusPill(bool resting, bool nextIsSunrise);
QString untilText(const QString &nextDisplay);
// "Today", "Tomorrow", "Yesterday", else "Friday, 7 Mar".
QString dayTitle(QDate day, QDate today);

enum class EntryState { done, rest, missed, current, upcoming };
QString entryStateName(EntryState state);

// Where a shown day stands against today.
enum class DayKind { past, today, following };

// First rule that applies: done, rest (today resting, whichever day is
// shown), missed on a past day, today's by the current index, upcoming on a
// following day.
EntryState entryState(bool done, bool restingToday, DayKind kind, int slotIndex, int currentIndex,
                      bool currentWindowOpen);

// The offset a horizontal fling leads to, kept within the loaded days.
int swipedOffset(int offset, double velocity, int oldestOffset, int lastOffset);

struct ToastStyle {
    QColor color;
    IconData icon;
};
ToastStyle toastStyle(const MarkResult &result, const QColor &primary);

// The mode the rest-period state asks for, or nothing when the current one
// may stay (a mode other than cycle outside a rest period is the user's).
std::optional<AppMode> restModeChange(bool restingToday, AppMode mode);

} // namespace HomeScreenRules
