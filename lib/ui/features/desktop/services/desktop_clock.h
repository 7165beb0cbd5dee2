#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

// The user's clock format: 24-hour or 12-hour times, here and on the host.
class DesktopClock : public QObject {
    Q_OBJECT
public:
    static inline const QString kPreferenceKey = QStringLiteral("time_format_24h");

    static DesktopClock &instance();

    static bool use24() { return instance().m_use24; }
    // Reads the stored format (12-hour when none is stored) and tells the
    // host. The host is told also when nothing is stored: left alone it would
    // follow the machine's locale while the application shows 12-hour times.
    static QCoro::Task<> load();
    // Sets the format at once, then stores it and tells the host. A failing
    // store reaches the caller with the new format already in use.
    static QCoro::Task<> set(bool use24);
    // The date patterns of the times below, in either format.
    static QStringList formats();
    // Local times in the current format, read at each call:
    // "15:16" or "3:16 PM".
    static QString time(const QDateTime &dateTime);
    // "15:16" or "3:16": the digits of time(), without the day half.
    static QString hm(const QDateTime &dateTime);
    // "PM" in 12-hour mode, empty in 24-hour mode: so hm() and meridiem()
    // can be styled apart and still read as time().
    static QString meridiem(const QDateTime &dateTime);

signals:
    void use24Changed();

private:
    void apply(bool use24);
    static QCoro::Task<> send(bool use24);

    bool m_use24 = false;
};
