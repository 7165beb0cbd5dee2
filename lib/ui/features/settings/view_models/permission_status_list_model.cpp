/*
 * Serves a fixed table of permissions as a list and joins each row, by its key, to a map of what
 * is granted, the one thing here that varies. replaceAll() and set() change that map and send two
 * signals: dataChanged makes views read the rows again, changed does the same for the count and
 * the summary. Rows are not added, removed or moved, so no model reset is needed.
 */
#include "ui/features/settings/view_models/permission_status_list_model.h"

namespace {

struct Entry {
    const char *key;
    const char *icon;
    const char *title;
};

// The order here is the row order and also the order in which SettingsModel::requestAllMissing()
// asks. A new key needs its own branch in SettingsModel::ask(), or its request answers false.
constexpr Entry kEntries[] = {
    {"location", "location_on", "Location"},
    {"notification", "notifications", "Notifications"},
    {"alarm", "alarm", "Exact Alarms"},
    {"battery_optimization", "battery_saver", "Battery"},
    {"background_autostart", "play_circle_outline", "Autostart"},
    // The onboarding asks for it too: counted here, the two screens agree.
    {"background_refresh", "refresh", "Background Refresh"},
};

constexpr int kCount = int(std::size(kEntries));

} // namespace

QStringList PermissionStatusListModel::keys()
{
    QStringList keys;
    for (const Entry &entry : kEntries)
        keys << QString::fromUtf8(entry.key);
    return keys;
}

// A valid parent is one of the rows, and in a flat list a row has no children.
int PermissionStatusListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : kCount; }

QVariant PermissionStatusListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= kCount)
        return {};
    const Entry &entry = kEntries[index.row()];
    const bool granted = isGranted(QString::fromUtf8(entry.key));
    switch (role) {
    case KeyRole:
        return QString::fromUtf8(entry.key);
    case IconRole:
        return QString::fromUtf8(entry.icon);
    case TitleRole:
        return QString::fromUtf8(entry.title);
    case GrantedRole:
        return granted;
    case StateColorRole:
        return QColor::fromRgba(granted ? kGrantedColor : kMissingColor);
    case TappableRole:
        return !granted;
    default:
        return {};
    }
}

QHash<int, QByteArray> PermissionStatusListModel::roleNames() const
{
    return {{KeyRole, "key"},           {IconRole, "icon"},           {TitleRole, "title"},
            {GrantedRole, "granted"},   {StateColorRole, "stateColor"}, {TappableRole, "tappable"}};
}

int PermissionStatusListModel::grantedCount() const
{
    int count = 0;
    for (const Entry &entry : kEntries)
        count += isGranted(QString::fromUtf8(entry.key)) ? 1 : 0;
    return count;
}

QString PermissionStatusListModel::summary() const
{
    if (allGranted())
        return QStringLiteral("All permissions granted");
    return QStringLiteral("%1 of %2 permissions granted").arg(grantedCount()).arg(kCount);
}

void PermissionStatusListModel::replaceAll(const QHash<QString, bool> &granted)
{
    m_granted = granted;
    // All rows are announced, since a key absent from the new map has just turned to not granted.
    emit dataChanged(index(0), index(kCount - 1));
    emit changed();
}

void PermissionStatusListModel::set(const QString &key, bool granted)
{
    m_granted.insert(key, granted);
    const int row = int(keys().indexOf(key));
    // A key outside the table is kept in the map but has no row: indexOf() gives -1 and only
    // changed is sent.
    if (row >= 0)
        emit dataChanged(index(row), index(row));
    emit changed();
}

#include "moc_permission_status_list_model.cpp"
