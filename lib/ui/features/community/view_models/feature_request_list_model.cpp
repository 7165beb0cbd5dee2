/*
 * Keeps the loaded requests as rows and works out on demand what each card shows, such as its
 * badge and whether it can be removed. Votes under way are held as a set of ids beside the rows,
 * so replacing the rows does not lose them. Changes are addressed by id, not by row, and reach
 * every row with that id. Each mutator tells the view itself, so callers have nothing further to
 * emit.
 */
#include "ui/features/community/view_models/feature_request_list_model.h"

FeatureRequestListModel::FeatureRequestListModel(QObject *parent) : QAbstractListModel(parent) {}

int FeatureRequestListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_requests.size());
}

QString FeatureRequestListModel::badgeLabel(const QString &status)
{
    // An empty label means no badge at all. That is for the exact status "pending"; an unknown
    // status falls through to the end and does show a "Pending" badge.
    if (status == QLatin1String("pending"))
        return {};
    if (status == QLatin1String("in_progress"))
        return QStringLiteral("In Progress");
    if (status == QLatin1String("done") || status == QLatin1String("completed"))
        return QStringLiteral("Done");
    return QStringLiteral("Pending");
}

QColor FeatureRequestListModel::badgeColor(const QString &status)
{
    if (status == QLatin1String("in_progress"))
        return QColor(0xFF0277BDu);
    if (status == QLatin1String("done") || status == QLatin1String("completed"))
        return QColor(0xFF2E7D32u);
    // An invalid colour tells data() to use the fallback colour instead.
    return {};
}

QVariant FeatureRequestListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_requests.size())
        return {};
    const FeatureRequest &request = m_requests.at(index.row());
    switch (role) {
    case RequestIdRole:
        return request.id;
    case TitleRole:
        return request.title;
    case DescriptionRole:
        return request.description;
    case VoteCountRole:
        return request.voteCount;
    case VoteLabelRole:
        return QString::number(request.voteCount);
    case HasVotedRole:
        return request.hasVoted;
    case IsVotingRole:
        return m_voting.contains(request.id);
    case ShowBadgeRole:
        return !badgeLabel(request.status).isEmpty();
    case BadgeLabelRole:
        return badgeLabel(request.status);
    case BadgeColorRole: {
        const QColor color = badgeColor(request.status);
        return color.isValid() ? color : m_otherStatusColor;
    }
    case CanRemoveRole:
        // Both sides must be known: a guest has no id, and a request without a user id belongs to
        // nobody, so neither case offers removal.
        return m_ownerId.has_value() && !request.userId.isEmpty() && *m_ownerId == request.userId;
    default:
        return {};
    }
}

QHash<int, QByteArray> FeatureRequestListModel::roleNames() const
{
    return {
        {RequestIdRole, "requestId"},   {TitleRole, "title"},           {DescriptionRole, "description"},
        {VoteCountRole, "voteCount"},   {VoteLabelRole, "voteLabel"},   {HasVotedRole, "hasVoted"},
        {IsVotingRole, "isVoting"},     {ShowBadgeRole, "showBadge"},   {BadgeLabelRole, "badgeLabel"},
        {BadgeColorRole, "badgeColor"}, {CanRemoveRole, "canRemove"},
    };
}

void FeatureRequestListModel::reset(QList<FeatureRequest> requests)
{
    beginResetModel();
    m_requests = std::move(requests);
    endResetModel();
    // Emitted even when the new list has the same size, after the reset has ended, so listeners
    // read the new rows.
    emit countChanged();
}

const FeatureRequest *FeatureRequestListModel::find(const QString &id) const
{
    for (const FeatureRequest &request : m_requests) {
        // The pointer leads into the list itself, so it must not be kept across a reset or a
        // removal.
        if (request.id == id)
            return &request;
    }
    return nullptr;
}

void FeatureRequestListModel::redraw(const QString &id)
{
    for (int row = 0; row < m_requests.size(); ++row) {
        if (m_requests.at(row).id == id)
            emit dataChanged(index(row), index(row));
    }
}

void FeatureRequestListModel::update(const QString &id, const std::function<void(FeatureRequest &)> &change)
{
    for (FeatureRequest &request : m_requests) {
        // All matching rows are changed first and redrawn afterwards, so the view reads finished
        // values.
        if (request.id == id)
            change(request);
    }
    redraw(id);
}

void FeatureRequestListModel::removeAll(const QString &id)
{
    // Runs from the end so that a removal does not shift rows still to be visited: with matches at
    // 1 and 3, row 3 goes first and row 1 keeps its place.
    for (int row = static_cast<int>(m_requests.size()) - 1; row >= 0; --row) {
        if (m_requests.at(row).id != id)
            continue;
        // The view must be told before the row goes and again after it, with the list changed only
        // in between.
        beginRemoveRows({}, row, row);
        m_requests.removeAt(row);
        endRemoveRows();
    }
    emit countChanged();
}

void FeatureRequestListModel::setVoting(const QString &id, bool voting)
{
    if (voting)
        m_voting.insert(id);
    else
        m_voting.remove(id);
    // The set is changed before the redraw, because data() reads it to answer IsVotingRole.
    redraw(id);
}

void FeatureRequestListModel::setOwnerId(std::optional<QString> ownerId)
{
    if (ownerId == m_ownerId)
        return;
    m_ownerId = std::move(ownerId);
    // Ownership affects every card, so all rows are redrawn. An empty list is skipped, as its last
    // row would be -1.
    if (!m_requests.isEmpty())
        emit dataChanged(index(0), index(static_cast<int>(m_requests.size()) - 1));
}

void FeatureRequestListModel::setOtherStatusColor(const QColor &color)
{
    if (color == m_otherStatusColor)
        return;
    m_otherStatusColor = color;
    if (!m_requests.isEmpty())
        emit dataChanged(index(0), index(static_cast<int>(m_requests.size()) - 1));
}

#include "moc_feature_request_list_model.cpp"
