#include "data/services/notifications/notification_service.h"

#include <QJsonDocument>

#include "data/repositories/prayer_window_repository.h"
#include "data/repositories/smart_reminder_repository.h"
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

QDate parseDay(const QString &text)
{
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

} // namespace

QString NotificationService::_followUpPayload(const QString &prayer, QDate day)
{
    return QStringLiteral("followup:") + prayer + QLatin1Char(':') + AppFormatters::date().format(day);
}

QCoro::Task<> NotificationService::_scheduleFollowUps(QDateTime now)
{
    try {
        if (!m_deps.smartReminders) {
            _clearSnoozes();
            co_return;
        }
        QCoro::Task<bool> asked = m_deps.smartReminders->isEnabled();
        const bool enabled = co_await std::move(asked);
        if (!enabled) {
            _clearSnoozes();
            co_return;
        }
        QCoro::Task<QList<PlannedFollowUp>> planning = m_deps.smartReminders->planFollowUps(now);
        const QList<PlannedFollowUp> planned = co_await std::move(planning);
        const NotificationAction prayed{QString::fromLatin1(kPrayedAction), QStringLiteral("I've prayed")};
        const NotificationAction snooze{QString::fromLatin1(kSnoozeAction), QStringLiteral("Remind me in 10 min")};
        for (const PlannedFollowUp &entry : planned) {
            const QString prayer = entry.alert.prayer;
            const QDate day = entry.day.toLocalTime().date();
            const QString name =
                prayer == QLatin1String("Dhuhr") && day.dayOfWeek() == Qt::Friday ? QStringLiteral("Jummah") : prayer;
            const FollowUpMessage message = FollowUpMessageBuilder::build(entry.alert, name);
            const bool soft = entry.alert.kind == FollowUpKind::softReminder;
            QList<NotificationAction> actions{prayed};
            if (!soft)
                actions.append(snooze);
            const QString category = QString::fromLatin1(soft ? kSoftFollowUpCategory : kFollowUpCategory);
            QCoro::Task<> scheduled = _scheduleSingleNotification(
                message.body, QString::fromLatin1(kAlertsChannel), _getPrayerBaseId(prayer, day) + followUp,
                _followUpPayload(prayer, day), entry.alert.time.toLocalTime(), message.title, actions, category);
            co_await std::move(scheduled);
        }
        QCoro::Task<> restore = _restoreSnoozes(now);
        co_await std::move(restore);
        CrashReporter::log(QStringLiteral("📅 Scheduled %1 smart-reminder follow-ups").arg(planned.size()));
    } catch (...) {
        CrashReporter::log(QStringLiteral("⚠️ Smart-reminder scheduling failed: ") + followUpErrorText());
    }
}

QCoro::Task<> NotificationService::_restoreSnoozes(QDateTime now)
{
    const QJsonObject stored = _readSnoozes(preferences());
    QJsonObject kept;
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        const std::optional<QDateTime> at = iso_date_time::parse(entry.value(QStringLiteral("at")).toString());
        const QDate date = parseDay(entry.value(QStringLiteral("date")).toString());
        if (!at || !date.isValid() || *at <= now)
            continue;
        kept.insert(it.key(), entry);
        const QString prayer = entry.value(QStringLiteral("prayer")).toString();
        QCoro::Task<> restored = _scheduleSingleNotification(
            entry.value(QStringLiteral("body")).toString(), QString::fromLatin1(kAlertsChannel),
            _getPrayerBaseId(prayer, date) + snoozed, QStringLiteral("snoozed:") + prayer, at->toLocalTime(),
            entry.value(QStringLiteral("title")).toString());
        co_await std::move(restored);
    }
    _writeSnoozes(preferences(), kept);
}

QCoro::Task<> NotificationService::_handleLaunchResponse()
{
    try {
        const NotificationLaunchDetails details = m_deps.client->launchDetails();
        const NotificationResponse response = details.response.value_or(NotificationResponse{});
        CrashReporter::log(QStringLiteral("📅 Launch details: launchedByNotification=%1 action=%2 payload=%3")
                               .arg(details.launchedByNotification ? QStringLiteral("true") : QStringLiteral("false"),
                                    response.actionId, response.payload));
        if (details.launchedByNotification && details.response) {
            QCoro::Task<> handled = _onNotificationResponse(*details.response);
            co_await std::move(handled);
        }
    } catch (...) {
        CrashReporter::log(QStringLiteral("⚠️ Launch notification check failed: ") + followUpErrorText());
    }
}

QCoro::Task<> NotificationService::_onNotificationResponse(NotificationResponse response)
{
    CrashReporter::log(
        QStringLiteral("📅 Notification response: action=%1 payload=%2").arg(response.actionId, response.payload));
    if (!response.payload.startsWith(QLatin1String("followup:")) || response.actionId.isEmpty())
        co_return;
    const QStringList parts = response.payload.split(QLatin1Char(':'));
    if (parts.size() != 3)
        co_return;
    const QDate date = parseDay(parts.at(2));
    if (!date.isValid())
        co_return;
    const QString prayer = parts.at(1);
    try {
        if (response.actionId == QLatin1String(kPrayedAction)) {
            if (m_deps.markPrayer) {
                QCoro::Task<> mark = m_deps.markPrayer(prayer);
                co_await std::move(mark);
            }
            QCoro::Task<> cancelled = cancelPrayerNotifications(prayer, date.startOfDay());
            co_await std::move(cancelled);
            if (m_deps.syncWidget) {
                QCoro::Task<> synced = m_deps.syncWidget();
                co_await std::move(synced);
            }
        } else if (response.actionId == QLatin1String(kSnoozeAction)) {
            QCoro::Task<> snoozeEntry = _snoozeFollowUp(prayer, date);
            co_await std::move(snoozeEntry);
        }
    } catch (...) {
        CrashReporter::log(
            QStringLiteral("⚠️ Follow-up action %1 failed: %2").arg(response.actionId, followUpErrorText()));
    }
}

QCoro::Task<> NotificationService::_snoozeFollowUp(QString prayer, QDate date)
{
    const QDateTime current = now();
    std::optional<QDateTime> end;
    const QMap<QString, PrayerWindow> windows = m_deps.windows->getAllPrayerWindows();
    if (windows.contains(prayer))
        end = windows.value(prayer).end;
    if (prayer == QLatin1String("Isha")) {
        if (const std::optional<QDateTime> midnight =
                m_deps.windows->calculateIslamicMidnight({.referenceTime = current}))
            end = midnight;
    }
    const QDateTime at = current.addSecs(10 * 60);
    if (!end || at >= *end) {
        CrashReporter::log(QStringLiteral("📅 Snooze for %1 skipped: %2")
                               .arg(prayer, end ? QStringLiteral("window ends before the reminder")
                                                : QStringLiteral("no window found")));
        co_return;
    }
    const QString name = PrayerUtils::getPrayerDisplayName(prayer, date);
    const QString title = QStringLiteral("Have you prayed %1?").arg(name);
    const QString body =
        QStringLiteral("A reminder, as you asked. %1 ends at %2.").arg(name, FollowUpMessageBuilder::clockText(*end));
    QCoro::Task<> shown =
        _scheduleSingleNotification(body, QString::fromLatin1(kAlertsChannel), _getPrayerBaseId(prayer, date) + snoozed,
                                    QStringLiteral("snoozed:") + prayer, at, title);
    co_await std::move(shown);
    // Read, changed and written with no wait in between: two snoozes never
    // lose each other.
    QJsonObject snoozes = _readSnoozes(preferences());
    const QString day = AppFormatters::date().format(date);
    snoozes.insert(prayer + QLatin1Char(':') + day, QJsonObject{{QStringLiteral("prayer"), prayer},
                                                                {QStringLiteral("date"), day},
                                                                {QStringLiteral("at"), at.toString(Qt::ISODate)},
                                                                {QStringLiteral("title"), title},
                                                                {QStringLiteral("body"), body}});
    _writeSnoozes(preferences(), snoozes);
    CrashReporter::log(QStringLiteral("📅 Snooze for %1 set for %2").arg(prayer, at.toString(Qt::ISODate)));
}

QCoro::Task<> NotificationService::cancelFollowUps(QString prayer)
{
    const QDateTime current = now();
    for (const QDate day : {current.date(), current.date().addDays(-1)}) {
        const int base = _getPrayerBaseId(prayer, day);
        m_deps.client->cancel(base + followUp);
        m_deps.client->cancel(base + snoozed);
    }
    _forgetSnoozes(prayer);
    co_return;
}

QJsonObject NotificationService::_readSnoozes(const Preferences &preferences)
{
    const std::optional<QString> text = preferences.getString(QString::fromLatin1(kSnoozesKey));
    if (!text)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    return document.isObject() ? document.object() : QJsonObject();
}

void NotificationService::_writeSnoozes(Preferences &preferences, const QJsonObject &snoozes)
{
    if (snoozes.isEmpty())
        preferences.remove(QString::fromLatin1(kSnoozesKey));
    else
        preferences.setString(QString::fromLatin1(kSnoozesKey),
                              QString::fromUtf8(QJsonDocument(snoozes).toJson(QJsonDocument::Compact)));
}

void NotificationService::_forgetSnoozes(const QString &prayer)
{
    QJsonObject snoozes = _readSnoozes(preferences());
    for (auto it = snoozes.begin(); it != snoozes.end();) {
        if (it.value().toObject().value(QStringLiteral("prayer")).toString() == prayer)
            it = snoozes.erase(it);
        else
            ++it;
    }
    _writeSnoozes(preferences(), snoozes);
}

void NotificationService::_clearSnoozes()
{
    preferences().remove(QString::fromLatin1(kSnoozesKey));
}
