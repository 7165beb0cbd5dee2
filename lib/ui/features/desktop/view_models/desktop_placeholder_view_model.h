#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The first page of the desktop edition until its real screens arrive: the
// application's name and today's date.
class DesktopPlaceholderViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString appName READ appName CONSTANT)
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)

public:
    explicit DesktopPlaceholderViewModel(QObject *parent = nullptr);

    QString appName() const;
    QString dateText() const { return m_dateText; }

    void setToday(const QDate &today);

signals:
    void changed();

private:
    QDate m_today;
    QString m_dateText;
};
