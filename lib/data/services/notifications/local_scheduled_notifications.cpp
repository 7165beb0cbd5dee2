/*
 * Keeps scheduled notifications in a table and shows each through the desktop sink when its timer
 * goes off. Scheduling writes the row and then starts the timer; the timer carries only the id, so
 * firing reads the entry back, deletes its row and shows it. The table decides what is pending,
 * while one map ties entry ids to running timers and another ties the server's ids to the shown
 * entries. Cancelling therefore has to reach all three, and a new start rebuilds the timers from
 * the table.
 */
#include "data/services/notifications/local_scheduled_notifications.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <chrono>

#include "data/services/windows_alerts/dbus_toast_sink.h"
#include "sqlite/sqlite_database.h"
#include "utils/crash_reporter.h"

namespace {

// The table holds the client's own rows, but a damaged file must not crash
// the start: unreadable actions are dropped.
QList<NotificationAction> actionsFrom(const QString &text)
{
    QList<NotificationAction> actions;
    // Text that cannot be parsed, or that holds no array, gives an empty array here, so the entry
    // still loads, without buttons.
    const QJsonArray array = QJsonDocument::fromJson(text.toUtf8()).array();
    for (const QJsonValue &value : array) {
        const QJsonObject action = value.toObject();
        actions.append({action.value(QStringLiteral("id")).toString(), action.value(QStringLiteral("title")).toString()});
    }
    return actions;
}

// Writes what actionsFrom reads, so the two must use the same field names. An empty list becomes
// "[]", which satisfies the NOT NULL column.
QString actionsText(const QList<NotificationAction> &actions)
{
    QJsonArray array;
    for (const NotificationAction &action : actions)
        array.append(QJsonObject{{QStringLiteral("id"), action.id}, {QStringLiteral("title"), action.title}});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace

// The clock and the timer driver are kept as references and must stay alive as long as this
// client.
LocalScheduledNotifications::LocalScheduledNotifications(const QString &folder, std::shared_ptr<DbusToastSink> sink,
                                                         const Clock &clock, TimerDriver &timers)
    : m_db(std::make_unique<SqliteDatabase>(QDir(folder).filePath(QString::fromLatin1(kFileName)))),
      m_sink(std::move(sink)), m_clock(clock), m_timers(timers)
{
    // Rows of an earlier run survive, since the table is created only when absent. The primary key
    // on id is what lets schedule replace an entry.
    m_db->exec("CREATE TABLE IF NOT EXISTS pending_notifications (id INTEGER PRIMARY KEY NOT NULL, "
               "title TEXT NOT NULL, body TEXT NOT NULL, at_ms INTEGER NOT NULL, channel TEXT NOT NULL, "
               "payload TEXT NOT NULL, actions TEXT NOT NULL, category TEXT NOT NULL, sound TEXT NOT NULL)");
    connect(m_sink.get(), &DbusToastSink::actionInvoked, this, &LocalScheduledNotifications::onAction);

    const QDateTime now = m_clock.now();
    // pending() returns a finished list, so rows can be deleted while the loop goes on.
    for (const LocalNotification &entry : pending()) {
        // An entry due exactly now already counts as passed.
        if (entry.at <= now) {
            CrashReporter::log(QStringLiteral("🔕 Dropped notification %1 (%2): its moment passed while nothing ran")
                                   .arg(entry.id)
                                   .arg(entry.title));
            remove(entry.id);
            continue;
        }
        arm(entry);
    }
}

// The timers may outlive this client (both are process-wide and go at
// exit in no set order): each holds a guarded pointer instead of being
// cancelled here.
LocalScheduledNotifications::~LocalScheduledNotifications() = default;

void LocalScheduledNotifications::initialize(const QList<NotificationCategory> &)
{
    // Entries carry their own actions; the server needs no categories.
    QCoro::Task<bool> ready = m_sink->initialize({{}, QStringLiteral("Miqvera"), {}, {}});
    Q_UNUSED(ready);
}

// An entry's channel is only stored with its row; fire hands none to the sink, so there is nothing
// to create.
void LocalScheduledNotifications::createChannel(const NotificationChannel &) {}

// An entry with an id already in use takes over both the row and the timer of the earlier one.
void LocalScheduledNotifications::schedule(const LocalNotification &notification)
{
    m_db->prepare("INSERT OR REPLACE INTO pending_notifications "
                  "(id, title, body, at_ms, channel, payload, actions, category, sound) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bindInt(1, notification.id)
        .bindText(2, notification.title)
        .bindText(3, notification.body)
        .bindInt(4, notification.at.toMSecsSinceEpoch())
        .bindText(5, notification.channel)
        .bindText(6, notification.payload)
        .bindText(7, actionsText(notification.actions))
        .bindText(8, notification.category)
        .bindText(9, notification.sound)
        .run();
    // Comes after the write because fire shows only what it finds in the table.
    arm(notification);
}

void LocalScheduledNotifications::arm(const LocalNotification &notification)
{
    // An entry has one timer at most. If one moved from 12:00 to 13:00 kept its old timer, that
    // timer would find the new row by id and show it an hour early.
    if (const auto armed = m_armed.constFind(notification.id); armed != m_armed.constEnd())
        m_timers.cancel(*armed);
    // An entry 90 seconds ahead waits 90000 ms; a moment already past gives a negative number,
    // which is raised to 0 so that it fires without delay.
    const qint64 delay = std::max<qint64>(0, m_clock.now().msecsTo(notification.at));
    const int id = notification.id;
    m_armed.insert(id, m_timers.start(std::chrono::milliseconds(delay), [self = QPointer(this), id]() {
                       if (self)
                           self->fire(id);
                   }));
}

void LocalScheduledNotifications::fire(int id)
{
    // This timer is spent, so its id is dropped and a later cancel does not pass it to the driver.
    m_armed.remove(id);
    std::optional<LocalNotification> due;
    for (const LocalNotification &entry : pending()) {
        if (entry.id == id)
            due = entry;
    }
    // The row may have been deleted since the timer was started; then nothing is shown.
    if (!due)
        return;
    // Deleted before it is shown, so a restart right afterwards cannot bring the same entry up
    // again.
    remove(id);

    DbusToastSink::Content content;
    content.title = due->title;
    content.body = due->body;
    for (const NotificationAction &action : due->actions)
        content.actions.append({action.id, action.title});
    content.soundFile = due->sound;
    // The callback gets its own copy of the payload because `due` ends with this function. The
    // server's id arrives only through the callback, so the entry can be closed or answered only
    // from then on.
    m_sink->show(content, [this, id, payload = due->payload](uint shownId) {
        // Desktop notification servers never give out 0 as an id, so there is nothing to remember
        // for it.
        if (shownId != 0)
            m_shown.insert(shownId, {id, payload});
    });
}

// Deletes only the row; the timer and any shown notification are left to the caller.
void LocalScheduledNotifications::remove(int id)
{
    m_db->prepare("DELETE FROM pending_notifications WHERE id = ?").bindInt(1, id).run();
}

// Works in any state of the entry: waiting, shown, or unknown, in which case nothing changes.
void LocalScheduledNotifications::cancel(int id)
{
    if (const auto armed = m_armed.constFind(id); armed != m_armed.constEnd()) {
        m_timers.cancel(*armed);
        m_armed.erase(armed);
    }
    remove(id);
    // The map is keyed by the server's id, so all of it is searched; an entry id used again may
    // have several notifications on screen.
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (it->id == id) {
            m_sink->close(it.key());
            // erase returns the following element, so the loop must not advance again in this
            // branch.
            it = m_shown.erase(it);
        } else {
            ++it;
        }
    }
}

void LocalScheduledNotifications::cancelAll()
{
    for (const TimerDriver::TimerId timer : std::as_const(m_armed))
        m_timers.cancel(timer);
    m_armed.clear();
    m_db->exec("DELETE FROM pending_notifications");
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it)
        m_sink->close(it.key());
    m_shown.clear();
}

QList<LocalNotification> LocalScheduledNotifications::pending() const
{
    QList<LocalNotification> entries;
    // Entries due at the same moment come in id order, which keeps the result stable.
    SqliteStatement rows = m_db->prepare("SELECT id, title, body, at_ms, channel, payload, actions, category, sound "
                                         "FROM pending_notifications ORDER BY at_ms, id");
    while (rows.next()) {
        LocalNotification entry;
        entry.id = int(rows.columnInt(0));
        entry.title = rows.columnText(1);
        entry.body = rows.columnText(2);
        entry.at = QDateTime::fromMSecsSinceEpoch(rows.columnInt(3));
        entry.channel = rows.columnText(4);
        entry.payload = rows.columnText(5);
        entry.actions = actionsFrom(rows.columnText(6));
        entry.category = rows.columnText(7);
        entry.sound = rows.columnText(8);
        entries.append(entry);
    }
    return entries;
}

void LocalScheduledNotifications::onAction(uint shownId, const QString &actionKey)
{
    const auto shown = m_shown.constFind(shownId);
    // Ids that are not in the map, such as those of cancelled entries, are ignored.
    if (shown == m_shown.constEnd())
        return;
    // The entry stays in the map after a choice, so a later cancel still closes its notification.
    emit responded({shown->id, actionKey, shown->payload});
}

#include "moc_local_scheduled_notifications.cpp"
