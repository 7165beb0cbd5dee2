/*
 * Serves one row per prayer, in the order of IqamahConfig::prayers(), from its own copy of the
 * config. Each role is worked out on request, so setConfig() only swaps the copy and announces the
 * change.
 */
#include "ui/features/iqamah/view_models/iqamah_offset_list_model.h"

IqamahOffsetListModel::IqamahOffsetListModel(const IqamahConfig &config, QObject *parent)
    : QAbstractListModel(parent), m_config(config)
{
}

int IqamahOffsetListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(IqamahConfig::prayers().size());
}

int IqamahOffsetListModel::offsetOf(const IqamahConfig &config, const QString &prayer)
{
    return config.offsets().value(prayer, IqamahConfig::defaultOffsets().value(prayer));
}

QVariant IqamahOffsetListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QString &prayer = IqamahConfig::prayers().at(index.row());
    // A prayer with no stored switch counts as on.
    const bool on = m_config.prayerEnabled().value(prayer, true);
    const int minutes = offsetOf(m_config, prayer);
    switch (role) {
    case PrayerRole:
        return prayer;
    case PrayerEnabledRole:
        return on;
    case MinutesRole:
        return minutes;
    case MinutesTextRole:
        return QString::number(minutes) + QStringLiteral(" min");
    case CanDecreaseRole:
        // A prayer switched off can move neither way; one switched on at 120 can only go down.
        return on && minutes > kMinOffset;
    case CanIncreaseRole:
        return on && minutes < kMaxOffset;
    case ShowDividerRole:
        // The last row has nothing below it to be divided from.
        return index.row() < rowCount() - 1;
    default:
        return {};
    }
}

QHash<int, QByteArray> IqamahOffsetListModel::roleNames() const
{
    return {
        {PrayerRole, "prayer"},
        {PrayerEnabledRole, "prayerEnabled"},
        {MinutesRole, "minutes"},
        {MinutesTextRole, "minutesText"},
        {CanDecreaseRole, "canDecrease"},
        {CanIncreaseRole, "canIncrease"},
        {ShowDividerRole, "showDivider"},
    };
}

void IqamahOffsetListModel::setConfig(const IqamahConfig &config)
{
    if (config == m_config)
        return;
    m_config = config;
    // The rows themselves never change, so no reset is needed; naming no roles makes views refresh
    // them all.
    emit dataChanged(index(0), index(rowCount() - 1));
}

#include "moc_iqamah_offset_list_model.cpp"
