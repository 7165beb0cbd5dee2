#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include "domain/models/iqamah_config.h"

// The rows of the offsets card, one per prayer from Fajr to Isha: the
// prayer's switch, its minutes and which way its stepper may still move.
class IqamahOffsetListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    static constexpr int kMinOffset = 1;
    static constexpr int kMaxOffset = 120;

    enum Roles {
        PrayerRole = Qt::UserRole + 1,
        PrayerEnabledRole,
        MinutesRole,
        MinutesTextRole,
        CanDecreaseRole,
        CanIncreaseRole,
        ShowDividerRole,
    };
    Q_ENUM(Roles)

    explicit IqamahOffsetListModel(const IqamahConfig &config, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setConfig(const IqamahConfig &config);
    // The prayer's minutes, or its default when the record lacks it.
    static int offsetOf(const IqamahConfig &config, const QString &prayer);

private:
    IqamahConfig m_config;
};
