/*
 * Words a follow-up according to its kind, with the times shown through clockText. The prayer's
 * name in the text is always the caller's displayName, not the name held in the alert.
 */
#include "domain/use_cases/follow_up_message_builder.h"

#include <QLocale>

QString FollowUpMessageBuilder::clockText(const QDateTime &time)
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The conversion must come before time(), which would otherwise return the clock reading of
    // the instant's own zone. With AP in the format the hours run from 1 to 12: 13:05 becomes
    // "1:05 PM" and 00:05 becomes "12:05 AM".
    return english.toString(time.toLocalTime().time(), QStringLiteral("h:mm AP"));
}

FollowUpMessage FollowUpMessageBuilder::build(const FollowUpAlert &alert, const QString &displayName)
{
    const QString &name = displayName;
    const QString end = clockText(alert.windowEnd);
    // Only the two free-gap kinds carry busyAt; without it a gap runs to the
    // end of the window.
    const QDateTime busyAt = alert.busyAt.value_or(alert.windowEnd);
    const QString busy = clockText(busyAt);

    switch (alert.kind) {
    case FollowUpKind::freeUntilBusy:
        return {QStringLiteral("Pray ") + name + QStringLiteral(" now"),
                QStringLiteral("You're free until ") + busy + QStringLiteral(", then busy. Now is your best time to pray ")
                    + name + QLatin1Char('.')};
    case FollowUpKind::nextFreeSlot:
        // A gap that reaches the end of the window has no busy time after it, so the text names
        // only the end. For a window ending at 17:00, a gap to 17:00 reads "ends at 5:00 PM",
        // while a gap to 16:30 names both 4:30 PM and 5:00 PM. A missing busyAt was replaced by
        // the window's end above and lands here too.
        if (busyAt >= alert.windowEnd) {
            return {QStringLiteral("A free slot for ") + name,
                    QStringLiteral("You're free now. ") + name + QStringLiteral(" ends at ") + end
                        + QStringLiteral(", so pray before then.")};
        }
        return {QStringLiteral("A free slot for ") + name,
                QStringLiteral("You're free now until ") + busy + QStringLiteral(". A good time to pray ") + name
                    + QStringLiteral(" before ") + end + QLatin1Char('.')};
    case FollowUpKind::noFreeSlot:
        return {name + QStringLiteral(" is closing"),
                QStringLiteral("Your calendar is full until ") + name + QStringLiteral(" ends at ") + end
                    + QStringLiteral(". Pray as soon as you can, even briefly.")};
    case FollowUpKind::softReminder:
        // The soft text sits after the switch, so a value outside the listed kinds also gets a
        // message.
        break;
    }
    return {QStringLiteral("Have you prayed ") + name + QLatin1Char('?'),
            name + QStringLiteral(" is still open until ") + end + QStringLiteral(". A good moment to pray.")};
}
