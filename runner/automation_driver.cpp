/*
 * Turns one-line text commands from standard input into synthetic input events, property reads and
 * property writes on a Qt Quick window, and prints an answer line for each. The session cuts the
 * byte stream into lines and passes them to the driver's handle, which requires a window, splits
 * off the first word and dispatches on it. Item paths are resolved anew for each command, so no
 * item pointer is kept from one command to the next. Mouse and key events go to the window itself,
 * which delivers them as it would real input, and share one growing timestamp.
 */
#include "automation_driver.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQuickItem>
#include <QSocketNotifier>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unistd.h>

#include "data/services/phone/app_lifecycle.h"
#include "data/services/sensors/heading_source.h"
#include "utils/service_locator.h"

namespace {

// An undefined value gives "ok []"; 12.5 gives "ok [12.5]". The array is needed because a
// QJsonDocument holds an array or an object at its top level, not a bare value.
QString okAnswer(const QJsonValue &value = QJsonValue(QJsonValue::Undefined))
{
    QJsonArray array;
    if (!value.isUndefined())
        array.append(value);
    return QStringLiteral("ok ") + QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QString errorAnswer(const QString &reason)
{
    // One line, whatever the reason holds.
    QString line = reason;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QStringLiteral("error ") + line;
}

// Every item below root with that objectName, depth first.
void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &found)
{
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (child->objectName() == name)
            found.append(child);
        // The search goes on below a match too, so a nested item of the same name comes after its
        // outer one.
        collect(child, name, found);
    }
}

// isVisible also takes the ancestors into account, so an item on a hidden page counts as hidden.
// With no visible match the first hidden one is returned, and value(0) gives null for an empty
// list.
QQuickItem *findBelow(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    collect(root, name, found);
    for (QQuickItem *item : std::as_const(found)) {
        if (item->isVisible())
            return item;
    }
    return found.value(0);
}

// The first word and the rest of the line after one space.
std::pair<QString, QString> splitWord(const QString &text)
{
    // Just the first space splits: "scroll list -40" gives "scroll" and "list -40", which scroll
    // splits again. A path with a space in it therefore works for find but not for scroll or get.
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    if (space < 0)
        return {text, QString()};
    return {text.left(space), text.mid(space + 1)};
}

} // namespace

// Each name is looked up below the one item chosen for the name before it, without going back:
// "a/b" fails when the chosen "a" holds no "b", even if another "a" does. An empty part, as in
// "a//b", finds nothing.
QQuickItem *AutomationDriver::findItem(const QString &path) const
{
    if (!m_window || path.isEmpty())
        return nullptr;
    QQuickItem *item = m_window->contentItem();
    for (const QString &name : path.split(QLatin1Char('/'))) {
        item = name.isEmpty() ? nullptr : findBelow(item, name);
        if (!item)
            return nullptr;
    }
    return item;
}

QString AutomationDriver::handle(const QString &line)
{
    // The pointer also becomes null when the window is destroyed. The command methods called below
    // use m_window relying on this check.
    if (!m_window)
        return errorAnswer(QStringLiteral("no window yet"));
    const auto [command, rest] = splitWord(line);
    if (command == QLatin1String("find")) {
        QQuickItem *item = findItem(rest);
        if (!item)
            return errorAnswer(QStringLiteral("no item ") + rest);
        // Scene coordinates, so scrolling and scaling of the parents are included. A hidden item
        // is still answered, with "visible" false.
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return okAnswer(QJsonObject{{QStringLiteral("visible"), item->isVisible()},
                                    {QStringLiteral("x"), box.x()},
                                    {QStringLiteral("y"), box.y()},
                                    {QStringLiteral("width"), box.width()},
                                    {QStringLiteral("height"), box.height()}});
    }
    if (command == QLatin1String("click"))
        return click(rest);
    if (command == QLatin1String("reveal"))
        return reveal(rest);
    if (command == QLatin1String("scroll"))
        return scroll(rest);
    if (command == QLatin1String("back")) {
        if (!m_window->activeFocusItem())
            return errorAnswer(QStringLiteral("nothing has the keyboard focus"));
        sendKey(Qt::Key_Back, QString());
        return okAnswer();
    }
    if (command == QLatin1String("type"))
        return type(rest);
    if (command == QLatin1String("key"))
        return key(rest);
    if (command == QLatin1String("get")) {
        const auto [path, property] = splitWord(rest);
        return get(path, property);
    }
    if (command == QLatin1String("lifecycle"))
        return lifecycle(rest);
    if (command == QLatin1String("sensor"))
        return sensor(rest);
    if (command == QLatin1String("screenshot")) {
        const QImage image = m_window->grabWindow();
        if (image.isNull() || rest.isEmpty() || !image.save(rest, "PNG"))
            return errorAnswer(QStringLiteral("could not write ") + rest);
        return okAnswer();
    }
    return errorAnswer(QStringLiteral("unknown command ") + command);
}

QString AutomationDriver::click(const QString &path)
{
    QQuickItem *item = findItem(path);
    if (!item)
        return errorAnswer(QStringLiteral("no item ") + path);
    if (!item->isVisible())
        return errorAnswer(QStringLiteral("not shown: ") + path);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    // Visible does not mean on screen: an item scrolled out of view passes the check above and is
    // refused here, so a test has to reveal it first.
    if (!QRectF(QPointF(0, 0), m_window->size()).contains(centre))
        return errorAnswer(QStringLiteral("outside the window: ") + path);
    const QPointF global = m_window->mapToGlobal(centre);
    const QPointingDevice *mouse = QPointingDevice::primaryPointingDevice();
    // A user's pointer comes over the item, presses and lets go.
    const struct {
        QEvent::Type type;
        Qt::MouseButton button;
        // The buttons held after the event, which is why the release names the left button but
        // holds none.
        Qt::MouseButtons buttons;
    } steps[] = {{QEvent::MouseMove, Qt::NoButton, Qt::NoButton},
                 {QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton},
                 {QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton}};
    for (const auto &step : steps) {
        QMouseEvent event(step.type, centre, centre, global, step.button, step.buttons, Qt::NoModifier, mouse);
        // Shared with sendKey and starting from 1, so a first click is stamped 21, 41 and 61 and
        // later events never appear older than earlier ones.
        event.setTimestamp(m_timestamp += 20);
        QCoreApplication::sendEvent(m_window, &event);
    }
    return okAnswer();
}

QString AutomationDriver::reveal(const QString &path)
{
    QQuickItem *item = findItem(path);
    if (!item)
        return errorAnswer(QStringLiteral("no item ") + path);
    // Each scrolling view around the item, innermost first, brings the
    // item's middle as near its own middle as it can scroll.
    for (QQuickItem *view = item->parentItem(); view; view = view->parentItem()) {
        // Matched by class name because the C++ class is private to Qt Quick; ListView and
        // GridView derive from it. For the same reason its values are read and set as named
        // properties.
        if (!view->inherits("QQuickFlickable"))
            continue;
        auto *content = qvariant_cast<QQuickItem *>(view->property("contentItem"));
        if (!content)
            continue;
        // Mapped anew for each view, because scrolling an inner view has just moved the item
        // within the outer one.
        const QRectF box = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
        const qreal originY = view->property("originY").toReal();
        // The max keeps the upper bound from falling below originY when the content is shorter
        // than the view, as std::clamp requires. With originY 0, content 1000 and view 400 the
        // limit is 600, so an item centred at 900 wants 700 and gets 600; with content 300 it is
        // 0.
        const qreal most = std::max(originY, originY + view->property("contentHeight").toReal() - view->height());
        const qreal wanted = box.center().y() - view->height() / 2;
        view->setProperty("contentY", std::clamp(wanted, originY, most));
    }
    return okAnswer();
}

QString AutomationDriver::scroll(const QString &args)
{
    const auto [path, amount] = splitWord(args);
    bool ok = false;
    const double dy = amount.toDouble(&ok);
    if (!ok || !std::isfinite(dy))
        return errorAnswer(QStringLiteral("not a number ") + amount);
    QQuickItem *item = findItem(path);
    if (!item)
        return errorAnswer(QStringLiteral("no item ") + path);
    QQuickItem *view = item;
    // Starts at the item itself, so the path may name the scrolling view directly; reveal starts
    // at the parent.
    while (view && !view->inherits("QQuickFlickable"))
        view = view->parentItem();
    if (!view)
        return errorAnswer(QStringLiteral("nothing scrolls at ") + path);
    const qreal originY = view->property("originY").toReal();
    const qreal most = std::max(originY, originY + view->property("contentHeight").toReal() - view->height());
    // From 100 within 0 to 600, a DY of 800 ends at 600 and one of -300 at 0. The answer carries
    // this limited offset.
    const qreal contentY = std::clamp(view->property("contentY").toReal() + dy, originY, most);
    view->setProperty("contentY", contentY);
    return okAnswer(contentY);
}

void AutomationDriver::sendKey(int key, const QString &text)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier, text);
        event.setTimestamp(m_timestamp += 20);
        QCoreApplication::sendEvent(m_window, &event);
    }
}

QString AutomationDriver::type(const QString &text)
{
    if (!m_window->activeFocusItem())
        return errorAnswer(QStringLiteral("nothing has the keyboard focus"));
    for (const QChar c : text) {
        // Qt's key codes for letters, digits and space equal their upper-case ASCII codes, so "a"
        // is sent as key 65 with the text "a". Other characters go as an unknown key and are
        // carried by their text alone.
        const char16_t u = c.toUpper().unicode();
        const int key = (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u' ' ? int(u) : int(Qt::Key_unknown);
        sendKey(key, QString(c));
    }
    return okAnswer();
}

QString AutomationDriver::key(const QString &name)
{
    static const QHash<QString, std::pair<int, QString>> keys{
        {QStringLiteral("Return"), {Qt::Key_Return, QStringLiteral("\r")}},
        {QStringLiteral("Enter"), {Qt::Key_Enter, QStringLiteral("\r")}},
        {QStringLiteral("Escape"), {Qt::Key_Escape, QStringLiteral("\x1b")}},
        {QStringLiteral("Tab"), {Qt::Key_Tab, QStringLiteral("\t")}},
        {QStringLiteral("Backspace"), {Qt::Key_Backspace, QStringLiteral("\b")}},
    };
    const auto found = keys.constFind(name);
    if (found == keys.cend())
        return errorAnswer(QStringLiteral("unknown key ") + name);
    if (!m_window->activeFocusItem())
        return errorAnswer(QStringLiteral("nothing has the keyboard focus"));
    sendKey(found->first, found->second);
    return okAnswer();
}

QString AutomationDriver::lifecycle(const QString &state)
{
    if (state != QLatin1String("resumed") && state != QLatin1String("paused"))
        return errorAnswer(QStringLiteral("unknown state ") + state);
    if (!sl.isRegistered<AppLifecycle>())
        return errorAnswer(QStringLiteral("the application has not started"));
    sl.get<AppLifecycle>()->report(state == QLatin1String("resumed") ? AppLifecycle::State::Resumed
                                                                      : AppLifecycle::State::Paused);
    return okAnswer();
}

QString AutomationDriver::sensor(const QString &args)
{
    const auto [name, value] = splitWord(args);
    bool ok = false;
    const double degrees = value.toDouble(&ok);
    if (!ok || !std::isfinite(degrees))
        return errorAnswer(QStringLiteral("not a number ") + value);
    QList<QObject *> sensors;
    if (sl.isRegistered<HeadingSource>())
        sensors << sl.get<HeadingSource>().get();
    if (sl.isRegistered<TiltSource>())
        sensors << sl.get<TiltSource>().get();
    for (QObject *source : sensors) {
        if (source->objectName() != name)
            continue;
        // A source of the right name that declares neither property cannot be set by hand, and
        // ends in the error below.
        for (const char *property : {"standInHeading", "standInTilt"}) {
            if (source->metaObject()->indexOfProperty(property) >= 0) {
                source->setProperty(property, degrees);
                return okAnswer();
            }
        }
    }
    return errorAnswer(QStringLiteral("no stand-in sensor ") + name);
}

QString AutomationDriver::get(const QString &path, const QString &property) const
{
    QQuickItem *item = findItem(path);
    if (!item)
        return errorAnswer(QStringLiteral("no item ") + path);
    const QByteArray name = property.toUtf8();
    // Reading an undeclared property would just give an invalid value, so the meta-object is asked
    // first to tell a missing property from an empty one.
    if (name.isEmpty() || item->metaObject()->indexOfProperty(name.constData()) < 0)
        return errorAnswer(QStringLiteral("no property ") + property + QStringLiteral(" on ") + path);
    return okAnswer(QJsonValue::fromVariant(item->property(name.constData())));
}

AutomationSession::AutomationSession(AutomationDriver &driver, QObject *parent)
    : QObject(parent), m_driver(driver), m_notifier(new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this))
{
    connect(m_notifier, &QSocketNotifier::activated, this, &AutomationSession::readAvailable);
}

void AutomationSession::readAvailable()
{
    char chunk[4096];
    const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof chunk);
    // Zero is the end of input and -1 a failed read. The notifier must be turned off because a
    // closed pipe stays readable and would keep firing.
    if (count <= 0) {
        // The test closed its end: no more commands.
        m_notifier->setEnabled(false);
        return;
    }
    m_buffer.append(chunk, count);
    qsizetype end;
    // One read may bring several lines or part of one: "ab\ncd" handles "ab" and keeps "cd" for
    // the next read.
    while ((end = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        // What arrives here while discarding is the tail of an overlong line. Clearing the flag
        // lets the next line be handled normally.
        const QString answer = std::exchange(m_discarding, false)
                                   ? errorAnswer(QStringLiteral("line too long"))
                                   : m_driver.handle(QString::fromUtf8(line).trimmed());
        std::printf("@%s\n", answer.toUtf8().constData());
        // Output to a pipe is buffered, so without the flush the test could wait for an answer
        // that was never sent.
        std::fflush(stdout);
    }
    // The loop has taken out all complete lines, so this measures a single unfinished one.
    if (m_buffer.size() > kMaxLineLength) {
        m_buffer.clear();
        m_discarding = true;
    }
}
