#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>

class QQuickItem;
class QSocketNotifier;

// A test-only remote control of the application window, for end-to-end
// tests that drive the real runner as a person would. Each command is one
// line; each answer is one line, "ok" with a JSON array of the result, or
// "error" with the reason:
//   find PATH             where the item is and whether it shows
//   click PATH            a left click at the item's centre
//   reveal PATH           the views around the item scrolled to show it
//   scroll PATH DY        the scrolling view at the item (or the innermost
//                         one around it) moved DY pixels down (up when
//                         negative), as far as it goes; its new offset
//   type TEXT             the text typed into the item with keyboard focus
//   key NAME              Return, Enter, Escape, Tab or Backspace pressed
//   back                  the system back (a phone's Back key) pressed
//   get PATH PROPERTY     a property of the item
//   screenshot FILE       the window saved as a PNG
//   lifecycle STATE       the app reported "resumed" or "paused"
//   sensor NAME DEGREES   the stand-in sensor of that objectName set: the
//                         compass ("headingSource") to a heading, the
//                         accelerometer ("tiltSource") to a tilt from upright
// PATH names items by objectName, from the window's root down, parts joined
// by '/': "prayerCard2/cardTime" is the first cardTime inside the first
// prayerCard2. A shown item is preferred over a hidden one of the same name.
class AutomationDriver {
public:
    void setWindow(QQuickWindow *window) { m_window = window; }
    QString handle(const QString &line);

    QQuickItem *findItem(const QString &path) const;

private:
    QString click(const QString &path);
    QString reveal(const QString &path);
    QString scroll(const QString &args);
    QString type(const QString &text);
    QString key(const QString &name);
    QString get(const QString &path, const QString &property) const;
    QString lifecycle(const QString &state);
    QString sensor(const QString &args);
    void sendKey(int key, const QString &text);

    QPointer<QQuickWindow> m_window;
    ulong m_timestamp = 1;
};

// Reads commands from standard input, a pipe from the test that started
// the runner, and writes each answer as one line on standard output after
// "@", so that the runner's other output cannot be taken for an answer.
class AutomationSession : public QObject {
    Q_OBJECT
public:
    // Longest command line read; a longer one is answered with an error.
    static constexpr qsizetype kMaxLineLength = 64 * 1024;

    explicit AutomationSession(AutomationDriver &driver, QObject *parent = nullptr);

private:
    void readAvailable();

    AutomationDriver &m_driver;
    QSocketNotifier *m_notifier;
    QByteArray m_buffer;
    bool m_discarding = false;
};
