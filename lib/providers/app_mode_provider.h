#pragma once

#include <QObject>
#include <QString>

#include <optional>

class Preferences;

// A coarse state of the user's day. Stored by name, so names never change.
enum class AppMode { standard, cycle, travel, focus, flight };

// The mode whose name is the stored text; standard for anything else.
AppMode appModeFromStorage(const std::optional<QString> &stored);
QString appModeName(AppMode mode);

// The user's current app mode, kept in the preference "app_mode" (which the
// smart reminders read back directly).
class AppModeProvider : public QObject {
    Q_OBJECT
public:
    // Null preferences means the process's store.
    explicit AppModeProvider(AppMode mode = AppMode::standard, Preferences *preferences = nullptr,
                             QObject *parent = nullptr);

    AppMode mode() const { return m_mode; }
    // Reads the stored mode and notifies.
    void load();
    // Saves and notifies only when the mode differs from the current one.
    // Throws when the mode cannot be saved; the current mode then stays and
    // nobody is notified.
    void setMode(AppMode mode);

signals:
    void changed();

private:
    Preferences &preferences() const;

    AppMode m_mode;
    Preferences *m_preferences;
};
