#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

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
    // Sets and stores the format and tells the host.
    static QCoro::Task<> setUse24(bool use24);
    // "15:16" or "3:16 PM" in local time.
    static QString time(const QDateTime &dateTime);

signals:
    void use24Changed();

private:
    void apply(bool use24);
    static QCoro::Task<> send(bool use24);

    bool m_use24 = false;
};
