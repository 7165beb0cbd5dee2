#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The phone permissions the alerts depend on (every one the onboarding asks
// for among them), in the card's order, each with whether it is granted. A
// key the status map does not hold counts as not granted.
class PermissionStatusListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings model owns it")
    Q_PROPERTY(int grantedCount READ grantedCount NOTIFY changed)
    Q_PROPERTY(bool allGranted READ allGranted NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)

public:
    enum Roles {
        KeyRole = Qt::UserRole + 1,
        IconRole,
        TitleRole,
        GrantedRole,
        // Green when granted, amber when not.
        StateColorRole,
        // Only a missing permission can be asked for.
        TappableRole,
    };
    Q_ENUM(Roles)

    static constexpr QRgb kGrantedColor = 0xFF2E7D32;
    static constexpr QRgb kMissingColor = 0xFFF57F17;

    using QAbstractListModel::QAbstractListModel;

    // The keys in the card's (and the request walk's) order.
    static QStringList keys();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool isGranted(const QString &key) const { return m_granted.value(key, false); }
    int grantedCount() const;
    bool allGranted() const { return grantedCount() == keys().size(); }
    // "All permissions granted", else "2 of 6 permissions granted".
    QString summary() const;

    // Replaces the whole map (a check's answer); keys outside the card's are
    // kept but never counted.
    void replaceAll(const QHash<QString, bool> &granted);
    void set(const QString &key, bool granted);

signals:
    void changed();

private:
    QHash<QString, bool> m_granted;
};
