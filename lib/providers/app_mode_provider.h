#pragma once

#include <QObject>

enum class AppMode { standard };

// The application's mode, loaded from the preferences.
class AppModeProvider : public QObject {
    Q_OBJECT
public:
    explicit AppModeProvider(AppMode mode, QObject *parent = nullptr) : QObject(parent), m_mode(mode) {}

    AppMode mode() const { return m_mode; }
    virtual void load() {}

private:
    AppMode m_mode;
};
