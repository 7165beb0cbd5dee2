#pragma once

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <coroutine>
#include <exception>
#include <map>
#include <memory>
#include <vector>

#include "ui/features/desktop/services/windows_desktop_widget.h"

class HostChannels;
class Preferences;

namespace engine {
struct MethodCall;
class MethodResult;
} // namespace engine

// The floating desktop widgets' settings. The host keeps them only in memory,
// so the application stores them, sends them again after every start, and
// follows what the user changes from a widget's own menu. The size of all
// widgets and the wall text's colour go to the host as display data.
class WindowsFloatingWidgetService : public QObject {
    Q_OBJECT
    Q_PROPERTY(int scale READ scale NOTIFY scaleChanged)
    Q_PROPERTY(bool wallTextDark READ wallTextDark NOTIFY wallTextDarkChanged)
    Q_PROPERTY(int settingsRequests READ settingsRequests NOTIFY settingsRequestsChanged)
public:
    using States = std::map<WindowsDesktopWidget, WindowsWidgetState>;

    // Null: the process's shared holder and store, looked up at each use.
    explicit WindowsFloatingWidgetService(HostChannels *channels = nullptr, Preferences *preferences = nullptr,
                                          QObject *parent = nullptr);
    ~WindowsFloatingWidgetService() override;

    static WindowsFloatingWidgetService &instance();

    // Restores the stored settings into the host. Calls while a restore runs
    // share it; after a failed one the next call restores again.
    QCoro::Task<> initialize();

    // Every widget's settings; a change always comes with statesChanged.
    const States &states() const { return m_states; }
    WindowsWidgetState stateOf(WindowsDesktopWidget widget) const;
    // Size of all widgets in percent.
    int scale() const { return m_scale; }
    bool wallTextDark() const { return m_wallTextDark; }
    // Counts the widgets' "Widget settings…" requests.
    int settingsRequests() const { return m_settingsRequests; }

    // Each waits for the restore, asks the host, and stores the change only
    // when the host took it.
    QCoro::Task<> setVisible(WindowsDesktopWidget widget, bool visible);
    QCoro::Task<> setAlwaysOnTop(WindowsDesktopWidget widget, bool onTop);
    QCoro::Task<> setLocked(WindowsDesktopWidget widget, bool locked);
    // Nothing for a widget without styles.
    QCoro::Task<> setStyle(WindowsDesktopWidget widget, WindowsWidgetStyle style);
    // Stored, then sent with the look; a missing host is no failure.
    QCoro::Task<> setScale(int percent);
    QCoro::Task<> setWallTextDark(bool dark);
    // Every widget back to its default place; nothing is stored here.
    QCoro::Task<> resetPositions();

signals:
    void statesChanged();
    void scaleChanged();
    void wallTextDarkChanged();
    void settingsRequestsChanged();

private:
    struct RestoreRun;
    struct RestoreWaiter;

    HostChannels &channels() const;
    Preferences &preferences() const;
    QCoro::Task<> _restore();
    QCoro::Task<> _sendLook();
    QCoro::Task<> _callWidget(WindowsDesktopWidget widget, QString method, QString key, bool value);
    QCoro::Task<> _callWidgetStyle(WindowsDesktopWidget widget, WindowsWidgetStyle style);
    WindowsWidgetState _readStored(WindowsDesktopWidget widget) const;
    void _store(WindowsDesktopWidget widget, const WindowsWidgetState &state);
    void _handleHostCall(const engine::MethodCall &call);
    void _setScale(int percent);
    void _setWallTextDark(bool dark);

    HostChannels *m_channels;
    Preferences *m_preferences;
    // Where the restore set the handler of the host's events.
    HostChannels *m_listeningOn = nullptr;
    States m_states;
    int m_scale = 100;
    bool m_wallTextDark = false;
    int m_settingsRequests = 0;
    std::shared_ptr<RestoreRun> m_restore;
};
