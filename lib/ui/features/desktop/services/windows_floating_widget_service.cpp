/*
 * Keeps the floating desktop widgets' settings in step between the preferences, memory and the
 * Windows host. The stored settings are sent to the host once by initialize, which the widget
 * setters await first, so their changes come after the restore. A setter calls the host, then
 * stores and signals the new state. Changes made on the widgets themselves arrive through the
 * method-call handler and are stored without being sent back. Scale and wall text tone are shared
 * by all widgets and travel over the tray channel instead.
 */
#include "ui/features/desktop/services/windows_floating_widget_service.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "data/services/host_channels/host_channels.h"
#include "engine/display_map_keys.h"
#include "engine/method_channel.h"
#include "preferences/preferences.h"
#include "utils/guarded.h"

namespace {

// The key texts name values already saved on users' machines, so changing one loses that setting.
const QString kScaleKey = QStringLiteral("windows_widget_scale");
const QString kWallTextDarkKey = QStringLiteral("windows_wall_text_dark");
constexpr int kDefaultScale = 100;

// The next-prayer widget was the only one once, and keeps its first keys for
// shown and kept on top.
QString visibleKey(WindowsDesktopWidget widget)
{
    // So the next-prayer widget reads "windows_floating_widget_visible", and the pill
    // "windows_widget_pill_visible".
    if (widget == WindowsDesktopWidget::nextPrayer)
        return QStringLiteral("windows_floating_widget_visible");
    return QStringLiteral("windows_widget_") + widgetId(widget) + QStringLiteral("_visible");
}

QString topmostKey(WindowsDesktopWidget widget)
{
    if (widget == WindowsDesktopWidget::nextPrayer)
        return QStringLiteral("windows_floating_widget_topmost");
    return QStringLiteral("windows_widget_") + widgetId(widget) + QStringLiteral("_topmost");
}

// The next-prayer widget has no special case here: its key is "windows_widget_next_prayer_locked".
QString lockedKey(WindowsDesktopWidget widget)
{
    return QStringLiteral("windows_widget_") + widgetId(widget) + QStringLiteral("_locked");
}

QString styleKey(WindowsDesktopWidget widget)
{
    return QStringLiteral("windows_widget_") + widgetId(widget) + QStringLiteral("_style");
}

// Gives every widget an entry, so the map is complete even before the restore.
WindowsFloatingWidgetService::States defaultStates()
{
    WindowsFloatingWidgetService::States states;
    for (const WindowsDesktopWidget widget : kWindowsDesktopWidgets)
        states[widget] = WindowsWidgetState{};
    return states;
}

// Null means either that the key is missing or that its value has another type; callers treat both
// alike.
template <typename T>
const T *findEntry(const engine::EncodableMap &map, const std::string &key)
{
    const engine::EncodableValue *value = engine::findInMap(map, key);
    return value ? value->getIf<T>() : nullptr;
}

// Queues the waiter on the application's event loop, so it does not run inside the initialize call
// that wakes it. Without an application object there is no loop, and it resumes at once.
void resumeLater(std::coroutine_handle<> waiter)
{
    if (auto *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [waiter]() { waiter.resume(); }, Qt::QueuedConnection);
    else
        waiter.resume();
}

} // namespace

// One restore and everyone who waits for it.
struct WindowsFloatingWidgetService::RestoreRun {
    // Set once the restore has ended, whether it succeeded or failed; later callers then go on
    // without suspending.
    bool finished = false;
    // Kept so that each caller who joined this run gets the same exception.
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;
};

// Suspends a caller until the run ends. The pointer is not owning: the awaiting initialize call
// holds a shared pointer to the run. The waiter reports no error itself, so the caller checks the
// run afterwards.
struct WindowsFloatingWidgetService::RestoreWaiter {
    RestoreRun *run;
    bool await_ready() const noexcept { return run->finished; }
    void await_suspend(std::coroutine_handle<> waiter) const { run->waiters.push_back(waiter); }
    void await_resume() const noexcept {}
};

// A null channels or preferences argument means the shared one, looked up at each use rather than
// kept.
WindowsFloatingWidgetService::WindowsFloatingWidgetService(HostChannels *channels, Preferences *preferences,
                                                           QObject *parent)
    : QObject(parent), m_channels(channels), m_preferences(preferences), m_states(defaultStates())
{
}

WindowsFloatingWidgetService::~WindowsFloatingWidgetService()
{
    // The shared holder may have gone first; then its channel went with it.
    HostChannels *host = m_channels ? m_channels : HostChannels::shared();
    // The handler captures this object, so it must be taken off the channel. Comparing with the
    // host it was set on avoids clearing a handler on another one.
    if (host && host == m_listeningOn)
        host->widget().setMethodCallHandler({});
}

WindowsFloatingWidgetService &WindowsFloatingWidgetService::instance()
{
    static WindowsFloatingWidgetService service;
    return service;
}

HostChannels &WindowsFloatingWidgetService::channels() const
{
    HostChannels *host = m_channels ? m_channels : HostChannels::shared();
    if (!host)
        throw MissingPluginError("No host channels for the floating widgets");
    return *host;
}

Preferences &WindowsFloatingWidgetService::preferences() const
{
    Preferences *store = m_preferences ? m_preferences : Preferences::shared();
    if (!store)
        throw std::logic_error("the preferences store is not initialised");
    return *store;
}

WindowsWidgetState WindowsFloatingWidgetService::stateOf(WindowsDesktopWidget widget) const
{
    const auto found = m_states.find(widget);
    return found == m_states.end() ? WindowsWidgetState{} : found->second;
}

// The first caller performs the restore; those who come during it wait for the same run, and those
// who come later return at once. If it fails, the first caller and the waiting ones all get the
// exception, and the next call starts a new run.
QCoro::Task<> WindowsFloatingWidgetService::initialize()
{
    // A local copy keeps the run alive across the wait, even when a failure clears m_restore.
    std::shared_ptr<RestoreRun> run = m_restore;
    if (run) {
        if (!run->finished)
            co_await RestoreWaiter{run.get()};
        if (run->error)
            std::rethrow_exception(run->error);
        co_return;
    }

    run = std::make_shared<RestoreRun>();
    // Published before the first wait, so that a second caller finds this run and does not start
    // another.
    m_restore = run;
    try {
        QCoro::Task<> restoring = _restore();
        co_await restoring;
    } catch (...) {
        run->error = std::current_exception();
    }
    // Must be set before the run is dropped and the waiters wake, since it marks the stored error
    // as final.
    run->finished = true;
    // A failed restore is tried again by the next caller.
    if (run->error && m_restore == run)
        m_restore.reset();
    std::vector<std::coroutine_handle<>> waiters;
    // The list is emptied before anyone is resumed, so the loop works on handles that nothing else
    // can add to.
    waiters.swap(run->waiters);
    for (const std::coroutine_handle<> waiter : waiters)
        resumeLater(waiter);
    if (run->error)
        std::rethrow_exception(run->error);
}

WindowsWidgetState WindowsFloatingWidgetService::_readStored(WindowsDesktopWidget widget) const
{
    // A value of the wrong type reads as absent: it must not stop the
    // restore, or every setter after it, for good.
    const Preferences &store = preferences();
    WindowsWidgetState state;
    state.visible = store.getBool(visibleKey(widget)).value_or(false);
    state.alwaysOnTop = store.getBool(topmostKey(widget)).value_or(false);
    state.locked = store.getBool(lockedKey(widget)).value_or(false);
    // A missing or unknown style id ends up as sky.
    state.style = windowsWidgetStyleFromId(store.getString(styleKey(widget)).value_or(QString()));
    return state;
}

// Listens to the host first, then sends the shared look, then each widget's settings one call at a
// time. An exception ends the sequence at once and reaches initialize.
QCoro::Task<> WindowsFloatingWidgetService::_restore()
{
    HostChannels &host = channels();
    host.widget().setMethodCallHandler([this](const engine::MethodCall &call, engine::MethodResult result) {
        // The guard keeps a failure in handling a change from passing into the channel; the host
        // gets its success answer afterwards.
        runGuarded(QStringLiteral("Could not follow a floating widget change"), [&] { _handleHostCall(call); });
        result.success();
    });
    m_listeningOn = &host;

    const Preferences &store = preferences();
    const qint64 storedScale = store.getInt(kScaleKey).value_or(kDefaultScale);
    // The stored number has 64 bits and the scale is an int. Clamping first turns 3000000000 into
    // 2147483647, where a bare cast would wrap to a negative number.
    _setScale(static_cast<int>(std::clamp<qint64>(storedScale, INT_MIN, INT_MAX)));
    _setWallTextDark(store.getBool(kWallTextDarkKey).value_or(false));
    // Sent ahead of the widgets, so the scale and text tone are with the host before the first one
    // is shown.
    QCoro::Task<> look = _sendLook();
    co_await look;

    // Collected apart from m_states, which is replaced only after every widget has been sent. A
    // failure halfway leaves the states in memory as they were.
    States restored;
    for (const WindowsDesktopWidget widget : kWindowsDesktopWidgets) {
        const WindowsWidgetState state = _readStored(widget);
        restored[widget] = state;
        // Layer, lock and style first, so a widget appears with them set.
        QCoro::Task<> onTop = _callWidget(widget, QStringLiteral("setAlwaysOnTop"), QStringLiteral("enabled"),
                                          state.alwaysOnTop);
        co_await onTop;
        QCoro::Task<> locking = _callWidget(widget, QStringLiteral("setLocked"), QStringLiteral("enabled"),
                                            state.locked);
        co_await locking;
        // The wall text has no style to set, so the host is not asked.
        if (supportsStyle(widget)) {
            QCoro::Task<> styling = _callWidgetStyle(widget, state.style);
            co_await styling;
        }
        QCoro::Task<> showing = _callWidget(widget, QStringLiteral("setVisible"), QStringLiteral("enabled"),
                                            state.visible);
        co_await showing;
    }
    m_states = restored;
    emit statesChanged();
}

// Both values go out as text: scale 100 with light wall text is sent as "100" and "0". Without a
// host this returns quietly, unlike the widget calls, which throw through channels().
QCoro::Task<> WindowsFloatingWidgetService::_sendLook()
{
    HostChannels *host = m_channels ? m_channels : HostChannels::shared();
    if (!host)
        co_return;
    const engine::EncodableMap look{
        {std::string(display_map::kWidgetScale), QString::number(m_scale).toStdString()},
        {std::string(display_map::kWallTextDark), std::string(m_wallTextDark ? "1" : "0")},
    };
    QCoro::Task<bool> sending = sendToHost(host->tray(), "update", look);
    co_await sending;
}

QCoro::Task<> WindowsFloatingWidgetService::_callWidget(WindowsDesktopWidget widget, QString method, QString key,
                                                       bool value)
{
    // For example, showing the pill calls setVisible with id "pill" and enabled true. The map is a
    // local of the coroutine, so it stays alive until the host has answered.
    const engine::EncodableMap arguments{
        {std::string("id"), widgetId(widget).toStdString()},
        {key.toStdString(), value},
    };
    QCoro::Task<engine::EncodableValue> call = invokeHostMethod(channels().widget(), method.toStdString(), arguments);
    co_await call;
}

// Separate from _callWidget because the value is a style id and not a flag. Callers check
// supportsStyle beforehand.
QCoro::Task<> WindowsFloatingWidgetService::_callWidgetStyle(WindowsDesktopWidget widget, WindowsWidgetStyle style)
{
    const engine::EncodableMap arguments{
        {std::string("id"), widgetId(widget).toStdString()},
        {std::string("style"), styleId(style).toStdString()},
    };
    QCoro::Task<engine::EncodableValue> call = invokeHostMethod(channels().widget(), "setStyle", arguments);
    co_await call;
}

// The host is asked before anything is stored. If the restore or the host call throws, neither the
// preferences nor the state in memory change.
QCoro::Task<> WindowsFloatingWidgetService::setVisible(WindowsDesktopWidget widget, bool visible)
{
    QCoro::Task<> restored = initialize();
    co_await restored;
    QCoro::Task<> call = _callWidget(widget, QStringLiteral("setVisible"), QStringLiteral("enabled"), visible);
    co_await call;
    // The state is read after the wait, so a change to another field that arrived meanwhile is
    // kept.
    _store(widget, stateOf(widget).copyWith(visible));
}

QCoro::Task<> WindowsFloatingWidgetService::setAlwaysOnTop(WindowsDesktopWidget widget, bool onTop)
{
    QCoro::Task<> restored = initialize();
    co_await restored;
    QCoro::Task<> call = _callWidget(widget, QStringLiteral("setAlwaysOnTop"), QStringLiteral("enabled"), onTop);
    co_await call;
    // The empty first argument leaves visible as it is; only the layer changes.
    _store(widget, stateOf(widget).copyWith({}, onTop));
}

QCoro::Task<> WindowsFloatingWidgetService::setLocked(WindowsDesktopWidget widget, bool locked)
{
    QCoro::Task<> restored = initialize();
    co_await restored;
    QCoro::Task<> call = _callWidget(widget, QStringLiteral("setLocked"), QStringLiteral("enabled"), locked);
    co_await call;
    _store(widget, stateOf(widget).copyWith({}, {}, locked));
}

QCoro::Task<> WindowsFloatingWidgetService::setStyle(WindowsDesktopWidget widget, WindowsWidgetStyle style)
{
    // Checked before the restore, so a style for the wall text starts nothing, sends nothing and
    // stores nothing.
    if (!supportsStyle(widget))
        co_return;
    QCoro::Task<> restored = initialize();
    co_await restored;
    QCoro::Task<> call = _callWidgetStyle(widget, style);
    co_await call;
    _store(widget, stateOf(widget).copyWith({}, {}, {}, style));
}

// Here the order differs from the widget setters: memory and preferences change first, and the
// host is told last.
QCoro::Task<> WindowsFloatingWidgetService::setScale(int percent)
{
    _setScale(percent);
    preferences().setInt(kScaleKey, percent);
    QCoro::Task<> look = _sendLook();
    co_await look;
}

QCoro::Task<> WindowsFloatingWidgetService::setWallTextDark(bool dark)
{
    _setWallTextDark(dark);
    preferences().setBool(kWallTextDarkKey, dark);
    QCoro::Task<> look = _sendLook();
    co_await look;
}

// Asks widget after widget and stops at the first failure. Positions are not among the stored
// settings, so no state changes and nothing is signalled.
QCoro::Task<> WindowsFloatingWidgetService::resetPositions()
{
    QCoro::Task<> restored = initialize();
    co_await restored;
    for (const WindowsDesktopWidget widget : kWindowsDesktopWidgets) {
        const engine::EncodableMap arguments{{std::string("id"), widgetId(widget).toStdString()}};
        QCoro::Task<engine::EncodableValue> call = invokeHostMethod(channels().widget(), "resetPosition", arguments);
        co_await call;
    }
}

// The common end of the setters and of host changes. All four fields are written even if only one
// changed, and the signal comes last, so listeners already read the new state.
void WindowsFloatingWidgetService::_store(WindowsDesktopWidget widget, const WindowsWidgetState &state)
{
    Preferences &store = preferences();
    store.setBool(visibleKey(widget), state.visible);
    store.setBool(topmostKey(widget), state.alwaysOnTop);
    store.setBool(lockedKey(widget), state.locked);
    store.setString(styleKey(widget), styleId(state.style));
    States changed = m_states;
    changed[widget] = state;
    m_states = std::move(changed);
    emit statesChanged();
}

void WindowsFloatingWidgetService::_handleHostCall(const engine::MethodCall &call)
{
    // Static, because the reference below may point to it when the call carries no map.
    static const engine::EncodableMap none;
    const auto *map = call.arguments.getIf<engine::EncodableMap>();
    const engine::EncodableMap &arguments = map ? *map : none;
    const auto *id = findEntry<std::string>(arguments, "id");
    // A missing or unknown id counts as the next-prayer widget.
    const WindowsDesktopWidget widget =
        (id ? windowsDesktopWidgetFromId(QString::fromStdString(*id)) : std::nullopt)
            .value_or(WindowsDesktopWidget::nextPrayer);
    const WindowsWidgetState state = stateOf(widget);

    // The widget is already hidden on the host's side, so the new state is only stored; calling
    // the host again would echo its own change.
    if (call.method == "hidden") {
        _store(widget, state.copyWith(false));
    } else if (call.method == "changed") {
        const auto *key = findEntry<std::string>(arguments, "key");
        if (!key)
            return;
        // The value is tried as a flag and as text, and at most one pointer is set. A key whose
        // value has the wrong type matches no branch and is ignored.
        const auto *flag = findEntry<bool>(arguments, "value");
        const auto *text = findEntry<std::string>(arguments, "value");
        if (*key == "alwaysOnTop" && flag)
            _store(widget, state.copyWith({}, *flag));
        else if (*key == "locked" && flag)
            _store(widget, state.copyWith({}, {}, *flag));
        else if (*key == "style" && text)
            _store(widget, state.copyWith({}, {}, {}, windowsWidgetStyleFromId(QString::fromStdString(*text))));
    } else if (call.method == "openSettings") {
        // A counter rather than a flag, so a second request is a change too.
        ++m_settingsRequests;
        emit settingsRequestsChanged();
    }
}

void WindowsFloatingWidgetService::_setScale(int percent)
{
    // An equal value gives no signal, so restoring the scale already in memory stays silent.
    if (m_scale == percent)
        return;
    m_scale = percent;
    emit scaleChanged();
}

void WindowsFloatingWidgetService::_setWallTextDark(bool dark)
{
    if (m_wallTextDark == dark)
        return;
    m_wallTextDark = dark;
    emit wallTextDarkChanged();
}

#include "moc_windows_floating_widget_service.cpp"
