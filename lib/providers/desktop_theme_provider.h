#pragma once

#include <QObject>

// The colour theme and theme mode of the desktop edition; it loads the
// user's choice from the preferences itself.
class DesktopThemeProvider : public QObject {
    Q_OBJECT
public:
    explicit DesktopThemeProvider(QObject *parent = nullptr) : QObject(parent) {}
};
