/*
 * Plans the reminders that follow a prayer and carries out what the user chooses on them. Each
 * reminder carries a payload of prayer and day, which onResponse takes apart to mark the prayer or
 * to set a snooze. Snoozes are also kept as JSON in the preferences, because schedule plans them
 * again from there; cancelling a prayer has to remove both the notifications and the stored
 * snoozes. Notification ids are computed from prayer, day and kind, so planning and cancelling
 * must use the same inputs.
 */
#include "data/services/notifications/notification_follow_ups.h"

#include <QJsonDocument>

#include "data/repositories/prayer_window_repository.h"
#include "data/repositories/smart_reminder_repository.h"
#include "data/services/notifications/notification_ids.h"
#include "domain/use_cases/follow_up_message_builder.h"
#include "preferences/preferences.h"
#include "utils/app_formatters.h"
#include "utils/crash_reporter.h"
#include "utils/iso_date_time.h"
#include "utils/prayer_utils.h"

namespace {

QString followUpErrorText()
{
    return describeException(std::current_exception());
}

// Any other form gives an invalid date, so callers test isValid before they use the result.
QDate parseDay(const QString &text)
{
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

// Builds "followup:Asr:yyyy-MM-dd", for example. onResponse expects exactly three parts between
// colons and reads the last with parseDay, so neither the prayer nor the date may contain a colon.
QString followUpPayload(const QString &prayer, QDate day)
{
    return QStringLiteral("followup:") + prayer + QLatin1Char(':') + AppFormatters::date().format(day);
}

} // namespace

NotificationFollowUps::NotificationFollowUps(Plan plan) : m_plan(std::move(plan)) {}

// Exceptions are logged and not passed on, so a failure here does not stop the caller's other
// planning. Reminders planned before the failure stay planned.
QCoro::Task<> NotificationFollowUps::schedule(QDateTime now)
{
    try {
        // Without the repository the feature counts as switched off.
        if (!m_plan.smartReminders) {
            clearSnoozes();
            co_return;
        }
        QCoro::Task<bool> asked = m_plan.smartReminders->isEnabled();
        const bool enabled = co_await std::move(asked);
        if (!enabled) {
            // The stored snoozes go too, so switching the reminders on again does not bring back
            // old ones.
            clearSnoozes();
            co_return;
        }
        QCoro::Task<QList<PlannedFollowUp>> planning = m_plan.smartReminders->planFollowUps(now);
        const QList<PlannedFollowUp> planned = co_await std::move(planning);
        const NotificationAction prayed{QString::fromLatin1(kPrayedAction), QStringLiteral("I've prayed")};
        const NotificationAction snooze{QString::fromLatin1(kSnoozeAction), QStringLiteral("Remind me in 10 min")};
        for (const PlannedFollowUp &entry : planned) {
            const QString prayer = entry.alert.prayer;
            // Converted to local time first, since the weekday and the id both depend on the local
            // calendar day.
            const QDate day = entry.day.toLocalTime().date();
            // Only the wording changes on a Friday. The id and the payload keep "Dhuhr", so cancel
            // and onResponse still find the prayer.
            const QString name =
                prayer == QLatin1String("Dhuhr") && day.dayOfWeek() == Qt::Friday ? QStringLiteral("Jummah") : prayer;
            const FollowUpMessage message = FollowUpMessageBuilder::build(entry.alert, name);
            const bool soft = entry.alert.kind == FollowUpKind::softReminder;
            QList<NotificationAction> actions{prayed};
            // A soft reminder offers only the "prayed" button, and the category chosen below has
            // to match the buttons given here.
            if (!soft)
                actions.append(snooze);
            const QString category = QString::fromLatin1(soft ? kSoftFollowUpCategory : kFollowUpCategory);
            // The id is the prayer's base for that day plus the follow-up offset. cancel works out
            // the same sum, so a change here needs the same change there.
            QCoro::Task<> scheduled = m_plan.show(message.body,
                                                  notification_ids::prayerBase(prayer, day) + notification_ids::followUp,
                                                  followUpPayload(prayer, day), entry.alert.time.toLocalTime(),
                                                  message.title, actions, category);
            co_await std::move(scheduled);
        }
        // Snoozes are restored with the same `now` as the plan, so both judge what is still ahead
        // by one moment.
        QCoro::Task<> restore = restoreSnoozes(now);
        co_await std::move(restore);
        CrashReporter::log(QStringLiteral("📅 Scheduled %1 smart-reminder follow-ups").arg(planned.size()));
    } catch (...) {
        CrashReporter::log(QStringLiteral("⚠️ Smart-reminder scheduling failed: ") + followUpErrorText());
    }
}

// Plans the stored snoozes that are still ahead and leaves the others out of the list it writes
// back.
QCoro::Task<> NotificationFollowUps::restoreSnoozes(QDateTime now)
{
    const QJsonObject stored = readSnoozes(m_plan.preferences());
    QJsonObject kept;
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        const std::optional<QDateTime> at = iso_date_time::parse(entry.value(QStringLiteral("at")).toString());
        const QDate date = parseDay(entry.value(QStringLiteral("date")).toString());
        // A snooze due exactly now is dropped as well, as is one whose time or date cannot be
        // read.
        if (!at || !date.isValid() || *at <= now)
            continue;
        kept.insert(it.key(), entry);
        const QString prayer = entry.value(QStringLiteral("prayer")).toString();
        // The empty lists mean that a snoozed reminder has no buttons. Its payload begins with
        // "snoozed:", which onResponse does not act on. The stored title and body are used as they
        // are, so the text does not have to be built again.
        QCoro::Task<> restored = m_plan.show(
            entry.value(QStringLiteral("body")).toString(),
            notification_ids::prayerBase(prayer, date) + notification_ids::snoozed, QStringLiteral("snoozed:") + prayer,
            at->toLocalTime(), entry.value(QStringLiteral("title")).toString(), {}, {});
        co_await std::move(restored);
    }
    writeSnoozes(m_plan.preferences(), kept);
}

QCoro::Task<> NotificationFollowUps::handleLaunchResponse()
{
    try {
        const NotificationLaunchDetails details = m_plan.client->launchDetails();
        // Stands in for a missing response so that the log line can be written; whether to act is
        // decided below from the original details.
        const NotificationResponse response = details.response.value_or(NotificationResponse{});
        CrashReporter::log(QStringLiteral("📅 Launch details: launchedByNotification=%1 action=%2 payload=%3")
                               .arg(details.launchedByNotification ? QStringLiteral("true") : QStringLiteral("false"),
                                    response.actionId, response.payload));
        if (details.launchedByNotification && details.response) {
            // A choice that started the application takes the same path as one made while it runs.
            QCoro::Task<> handled = onResponse(*details.response);
            co_await std::move(handled);
        }
    } catch (...) {
        CrashReporter::log(QStringLiteral("⚠️ Launch notification check failed: ") + followUpErrorText());
    }
}

// The response is taken by value because it is still needed after the waits below.
QCoro::Task<> NotificationFollowUps::onResponse(NotificationResponse response)
{
    CrashReporter::log(
        QStringLiteral("📅 Notification response: action=%1 payload=%2").arg(response.actionId, response.payload));
    // An empty action id is a click on the body, which asks for nothing here; payloads of other
    // kinds are ignored too.
    if (!response.payload.startsWith(QLatin1String("followup:")) || response.actionId.isEmpty())
        co_return;
    const QStringList parts = response.payload.split(QLatin1Char(':'));
    // "followup:Asr:yyyy-MM-dd" splits into exactly three parts; any other count is not a payload
    // built by followUpPayload.
    if (parts.size() != 3)
        co_return;
    const QDate date = parseDay(parts.at(2));
    if (!date.isValid())
        co_return;
    const QString prayer = parts.at(1);
    try {
        if (response.actionId == QLatin1String(kPrayedAction)) {
            // Marking and the widget sync are optional parts of the plan and are tested before
            // use; cancelPrayer is called without a test and must be set.
            if (m_plan.markPrayer) {
                QCoro::Task<> mark = m_plan.markPrayer(prayer);
                co_await std::move(mark);
            }
            // Comes after the marking: if that throws, the catch below is reached and the prayer's
            // reminders stay planned.
            QCoro::Task<> cancelled = m_plan.cancelPrayer(prayer, date.startOfDay());
            co_await std::move(cancelled);
            // Last, so the widget is synced once the prayer is marked and its reminders are
            // cancelled.
            if (m_plan.syncWidget) {
                QCoro::Task<> synced = m_plan.syncWidget();
                co_await std::move(synced);
            }
        } else if (response.actionId == QLatin1String(kSnoozeAction)) {
            QCoro::Task<> snoozeEntry = snooze(prayer, date);
            co_await std::move(snoozeEntry);
        }
    } catch (...) {
        CrashReporter::log(
            QStringLiteral("⚠️ Follow-up action %1 failed: %2").arg(response.actionId, followUpErrorText()));
    }
}

// Sets a reminder ten minutes ahead, provided it still falls inside the prayer's window, then
// stores it for restoreSnoozes.
QCoro::Task<> NotificationFollowUps::snooze(QString prayer, QDate date)
{
    const QDateTime current = m_plan.now();
    std::optional<QDateTime> end;
    const QMap<QString, PrayerWindow> windows = m_plan.windows->getAllPrayerWindows();
    // Tested first because value() would return a default window for an unknown prayer; `end`
    // stays empty instead and the snooze is skipped.
    if (windows.contains(prayer))
        end = windows.value(prayer).end;
    // For Isha the calculated midnight replaces the end of the window; if it cannot be calculated,
    // the window's own end stands.
    if (prayer == QLatin1String("Isha")) {
        if (const std::optional<QDateTime> midnight =
                m_plan.windows->calculateIslamicMidnight({.referenceTime = current}))
            end = midnight;
    }
    const QDateTime at = current.addSecs(10 * 60);
    // The reminder must come strictly before the end. With a window ending at 15:45, a snooze at
    // 15:34 is set for 15:44, but one at 15:35 would land on 15:45 and is skipped.
    if (!end || at >= *end) {
        CrashReporter::log(QStringLiteral("📅 Snooze for %1 skipped: %2")
                               .arg(prayer, end ? QStringLiteral("window ends before the reminder")
                                                : QStringLiteral("no window found")));
        co_return;
    }
    // Used in the texts only; ids, payload and stored entry keep the plain prayer name.
    const QString name = PrayerUtils::getPrayerDisplayName(prayer, date);
    const QString title = QStringLiteral("Have you prayed %1?").arg(name);
    const QString body =
        QStringLiteral("A reminder, as you asked. %1 ends at %2.").arg(name, FollowUpMessageBuilder::clockText(*end));
    // Planned before it is stored, so if this throws nothing is written and onResponse logs the
    // failure.
    QCoro::Task<> shown = m_plan.show(body, notification_ids::prayerBase(prayer, date) + notification_ids::snoozed,
                                      QStringLiteral("snoozed:") + prayer, at, title, {}, {});
    co_await std::move(shown);
    // Read, changed and written with no wait in between: two snoozes never
    // lose each other.
    QJsonObject snoozes = readSnoozes(m_plan.preferences());
    const QString day = AppFormatters::date().format(date);
    // The key joins prayer and day, as the notification id does, so a second snooze of the same
    // prayer replaces the first in the list. The field names are those restoreSnoozes reads.
    snoozes.insert(prayer + QLatin1Char(':') + day, QJsonObject{{QStringLiteral("prayer"), prayer},
                                                                {QStringLiteral("date"), day},
                                                                {QStringLiteral("at"), at.toString(Qt::ISODate)},
                                                                {QStringLiteral("title"), title},
                                                                {QStringLiteral("body"), body}});
    writeSnoozes(m_plan.preferences(), snoozes);
    CrashReporter::log(QStringLiteral("📅 Snooze for %1 set for %2").arg(prayer, at.toString(Qt::ISODate)));
}

void NotificationFollowUps::cancel(const QString &prayer)
{
    const QDateTime current = m_plan.now();
    // Yesterday is included because after midnight a reminder for last evening's prayer still has
    // yesterday's date in its id.
    for (const QDate day : {current.date(), current.date().addDays(-1)}) {
        const int base = notification_ids::prayerBase(prayer, day);
        m_plan.client->cancel(base + notification_ids::followUp);
        m_plan.client->cancel(base + notification_ids::snoozed);
    }
    // Without this, the next schedule would plan a cancelled snooze again from the stored list.
    forgetSnoozes(prayer);
}

// A missing value, unreadable text and JSON that is not an object all give an empty object, so
// callers need no error path.
QJsonObject NotificationFollowUps::readSnoozes(const Preferences &preferences)
{
    const std::optional<QString> text = preferences.getString(QString::fromLatin1(kSnoozesKey));
    if (!text)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    return document.isObject() ? document.object() : QJsonObject();
}

// An empty list removes the key instead of storing "{}".
void NotificationFollowUps::writeSnoozes(Preferences &preferences, const QJsonObject &snoozes)
{
    if (snoozes.isEmpty())
        preferences.remove(QString::fromLatin1(kSnoozesKey));
    else
        preferences.setString(QString::fromLatin1(kSnoozesKey),
                              QString::fromUtf8(QJsonDocument(snoozes).toJson(QJsonDocument::Compact)));
}

// Drops the prayer's snoozes for every stored day, comparing the field inside the entry and not
// the key.
void NotificationFollowUps::forgetSnoozes(const QString &prayer)
{
    QJsonObject snoozes = readSnoozes(m_plan.preferences());
    // The loop has no step of its own because erase already returns the next element.
    for (auto it = snoozes.begin(); it != snoozes.end();) {
        if (it.value().toObject().value(QStringLiteral("prayer")).toString() == prayer)
            it = snoozes.erase(it);
        else
            ++it;
    }
    writeSnoozes(m_plan.preferences(), snoozes);
}

// Touches only the stored list; notifications already planned are not cancelled here.
void NotificationFollowUps::clearSnoozes() { m_plan.preferences().remove(QString::fromLatin1(kSnoozesKey)); }
