/*
 * Turns toast XML into freedesktop desktop notifications over D-Bus. A toast goes from showToast
 * through parseToastXml to show, which sends an asynchronous Notify call and remembers the id the
 * server answers with. That set of ids is the shared state: clicks are accepted only for ids in
 * it, and close, clearHistory and the server's closed signal take ids out again. initialize has to
 * run before showToast has any effect, and it also subscribes to the server's signals. When the
 * bus is not connected or the call fails, the toast is printed to the debug log instead.
 */
#include "data/services/windows_alerts/dbus_toast_sink.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>
#include <QXmlStreamReader>

#include "utils/debug_print.h"

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The action key a notification server reports for a click on the body.
const QString kDefaultAction = QStringLiteral("default");

// Notification bodies may be read as markup.
QString escapeMarkup(QString text)
{
    // The ampersand goes first: done last, it would turn the "&lt;" written for "<" into
    // "&amp;lt;".
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return text;
}

// Keeps a printed toast on a single log line; a "\r\n" pair becomes two spaces.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

} // namespace

DbusToastSink::DbusToastSink(QDBusConnection connection, QObject *parent)
    : QObject(parent), m_connection(std::move(connection))
{
}

QCoro::Task<bool> DbusToastSink::initialize(ToastSettings settings)
{
    m_appName = settings.displayName;
    // The flag keeps a repeated initialize from subscribing again, while a call made without a bus
    // leaves it unset, so that a later call can still subscribe.
    if (m_connection.isConnected() && !m_subscribed) {
        // Naming the service makes the bus deliver only its own signals.
        m_connection.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                             SLOT(onActionInvoked(uint, QString)));
        m_connection.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                             SLOT(onNotificationClosed(uint, uint)));
        m_subscribed = true;
    }
    m_initialized = true;
    co_return true;
}

std::optional<DbusToastSink::Content> DbusToastSink::parseToastXml(const QString &xml)
{
    Content content;
    // Counts the text elements that are not attributions, since title and body are told apart only
    // by their order.
    int plainTexts = 0;
    bool sawToast = false;
    QXmlStreamReader reader(xml);
    // A parse error also ends this loop, because atEnd turns true on one; the check after the loop
    // then discards whatever was collected.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = reader.name();
        // Both the name and the attributes are read before readElementText, which moves the reader
        // on to the element's end.
        const QXmlStreamAttributes attributes = reader.attributes();
        if (name == QLatin1String("toast")) {
            sawToast = true;
        } else if (name == QLatin1String("text")) {
            const bool attribution = attributes.value(QLatin1String("placement")) == QLatin1String("attribution");
            // IncludeChildElements keeps the text of nested elements; by default a child element
            // here would be a parse error. The first plain text raises plainTexts from 0 to 1 and
            // becomes the title, the second raises it to 2 and becomes the body, and a third is
            // read but dropped.
            const QString text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            if (attribution)
                content.attribution = text;
            else if (plainTexts++ == 0)
                content.title = text;
            else if (plainTexts == 2)
                content.body = text;
        } else if (name == QLatin1String("image")) {
            content.image = attributes.value(QLatin1String("src")).toString();
        } else if (name == QLatin1String("action")) {
            content.actions.append({attributes.value(QLatin1String("arguments")).toString(),
                                    attributes.value(QLatin1String("content")).toString()});
        } else if (name == QLatin1String("audio")) {
            content.silent = attributes.value(QLatin1String("silent")) == QLatin1String("true");
        }
    }
    if (reader.hasError() || !sawToast)
        return std::nullopt;
    return content;
}

void DbusToastSink::showToast(const QString &xml)
{
    if (!m_initialized)
        return;
    const std::optional<Content> content = parseToastXml(xml);
    if (!content) {
        debugPrint(QStringLiteral("❌ Toast not shown: its content could not be read"));
        return;
    }
    show(*content, {});
}

// Sends without blocking. The callback gets 0 at once when there is no bus, and otherwise runs
// when the server's reply or an error arrives.
void DbusToastSink::show(const Content &content, std::function<void(uint)> shown)
{
    if (!m_connection.isConnected()) {
        print(content);
        if (shown)
            shown(0);
        return;
    }

    QString body = escapeMarkup(content.body);
    if (!content.attribution.isEmpty())
        body += QLatin1Char('\n') + escapeMarkup(content.attribution);
    QStringList actions;
    // Notify takes its actions as one flat list of key and label in turn, so the activation
    // argument serves as the key that comes back in ActionInvoked.
    for (const auto &[argument, label] : content.actions)
        actions << argument << label;
    actions << kDefaultAction << QString();
    QVariantMap hints;
    if (content.silent)
        hints.insert(QStringLiteral("suppress-sound"), true);
    if (!content.soundFile.isEmpty())
        hints.insert(QStringLiteral("sound-file"), content.soundFile);

    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // The order and the exact types matter, because D-Bus matches the call by signature. An id of
    // 0 asks for a new notification instead of replacing one, and -1 leaves the display time to
    // the server.
    call << m_appName << uint(0) << content.image << content.title << body << actions << hints << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call), this);
    // The lambda holds its own copy of the content, so the toast can still be printed if the reply
    // turns out to be an error. With this object as context, it does not run once the sink is
    // destroyed.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, content, shown = std::move(shown)](QDBusPendingCallWatcher *done) {
                done->deleteLater();
                const QDBusPendingReply<uint> reply = *done;
                if (reply.isError()) {
                    print(content);
                    if (shown)
                        shown(0);
                    return;
                }
                // Recorded before the callback runs, so that the callback can already pass the id
                // to close.
                m_shown.insert(reply.value());
                if (shown)
                    shown(reply.value());
            });
}

void DbusToastSink::close(uint id)
{
    // The id is forgotten even when the bus is gone. An id that is not in the set sends nothing,
    // so a second close is harmless.
    if (!m_shown.remove(id) || !m_connection.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
    call << id;
    // NoBlock sends the request without waiting for the server's answer.
    m_connection.call(call, QDBus::NoBlock);
}

void DbusToastSink::clearHistory()
{
    if (m_connection.isConnected()) {
        for (uint id : std::as_const(m_shown)) {
            QDBusMessage call =
                QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
            call << id;
            m_connection.call(call, QDBus::NoBlock);
        }
    }
    m_shown.clear();
}

void DbusToastSink::setActivationHandler(ActivationHandler handler) { m_handler = std::move(handler); }

QString DbusToastSink::destination() const
{
    // Asked of the bus each time: a notification server may come and go
    // with the desktop session, or be started on demand by the bus.
    const QDBusConnectionInterface *bus = m_connection.isConnected() ? m_connection.interface() : nullptr;
    // A service that is not running yet but can be started by the bus counts as present, since a
    // Notify call would start it.
    const bool served = bus && (bus->isServiceRegistered(kService).value() ||
                                bus->activatableServiceNames().value().contains(kService));
    if (served)
        return QStringLiteral("your desktop\u2019s notifications");
    return QStringLiteral("Miqvera\u2019s log, as this desktop has no notification service");
}

void DbusToastSink::onActionInvoked(uint id, const QString &actionKey)
{
    // Other applications' notifications are not ours to answer.
    if (!m_shown.contains(id))
        return;
    // Callers know a click on the body as the empty argument, so "default" is translated back
    // here; other keys pass through unchanged. The signal and the handler get the same value.
    const QString key = actionKey == kDefaultAction ? QString() : actionKey;
    emit actionInvoked(id, key);
    if (m_handler)
        m_handler(key);
}

void DbusToastSink::onNotificationClosed(uint id, uint)
{
    // Closing is not an activation; only our bookkeeping changes.
    m_shown.remove(id);
}

void DbusToastSink::print(const Content &content) const
{
    // Only title and body are printed; actions, image and attribution are left out.
    debugPrint(QStringLiteral("⚠️ No notification service; toast: ") + oneLine(content.title) + QStringLiteral(" — ") +
               oneLine(content.body));
}

std::shared_ptr<ToastSink> createPlatformToastSink() { return std::make_shared<DbusToastSink>(); }

#include "moc_dbus_toast_sink.cpp"
