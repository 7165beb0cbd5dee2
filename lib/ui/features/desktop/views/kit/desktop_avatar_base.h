#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QSize>

#include <QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The rules of DesktopAvatar: the initial of the display name ("·" for an
// empty one), and the profile picture when its address is https and it
// loaded; while there is no picture the initial shows. Any other address
// makes no request at all.
class DesktopAvatarBase : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString displayName READ displayName WRITE setDisplayName NOTIFY changed)
    Q_PROPERTY(QString pictureUrl READ pictureUrl WRITE setPictureUrl NOTIFY changed)
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY changed)
    Q_PROPERTY(QString initial READ initial NOTIFY changed)
    // "image://avatar/<id>" once the picture loaded, else empty.
    Q_PROPERTY(QString pictureSource READ pictureSource NOTIFY changed)

public:
    explicit DesktopAvatarBase(QQuickItem *parent = nullptr);

    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString &name);
    QString pictureUrl() const { return m_pictureUrl; }
    void setPictureUrl(const QString &url);
    qreal size() const { return m_size; }
    void setSize(qreal size);
    QString initial() const { return initialOf(m_displayName); }
    QString pictureSource() const { return m_pictureSource; }

    // The first character in capitals, "·" when there is none.
    static QString initialOf(const QString &displayName);

signals:
    void changed();

protected:
    void componentComplete() override;

private:
    void reload();
    // Parameters by value: the item may be gone when the picture arrives.
    static QCoro::Task<> loadPicture(QPointer<DesktopAvatarBase> self, int generation, QString address, QSize pixels);

    QString m_displayName;
    QString m_pictureUrl;
    qreal m_size = 32;
    QString m_pictureSource;
    // A newer address or size makes an older load's answer stale.
    int m_generation = 0;
};
