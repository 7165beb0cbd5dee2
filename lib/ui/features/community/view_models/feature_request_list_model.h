#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

#include "data/repositories/social/community_repository.h"

// The request cards of the community board, in the order loaded, with the
// votes under way and the badge, pill and removal of each card.
class FeatureRequestListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        RequestIdRole = Qt::UserRole + 1,
        TitleRole,
        DescriptionRole,
        VoteCountRole,
        VoteLabelRole,
        HasVotedRole,
        IsVotingRole,
        ShowBadgeRole,
        BadgeLabelRole,
        BadgeColorRole,
        CanRemoveRole,
    };

    explicit FeatureRequestListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset(QList<FeatureRequest> requests);
    const QList<FeatureRequest> &requests() const { return m_requests; }
    // The first request with the id, or null.
    const FeatureRequest *find(const QString &id) const;
    // Changes each request with the id (there is one, unless the backend
    // sent a duplicate) and redraws it.
    void update(const QString &id, const std::function<void(FeatureRequest &)> &change);
    void removeAll(const QString &id);

    bool isVoting(const QString &id) const { return m_voting.contains(id); }
    void setVoting(const QString &id, bool voting);

    // Whose cards carry the bin: the signed-in user's id, none for a guest.
    void setOwnerId(std::optional<QString> ownerId);
    // The colour of a badge of an unknown status (the theme's secondary text).
    void setOtherStatusColor(const QColor &color);

    static QString badgeLabel(const QString &status);
    // Invalid for a status drawn in the theme's secondary text colour.
    static QColor badgeColor(const QString &status);

signals:
    void countChanged();

private:
    void redraw(const QString &id);

    QList<FeatureRequest> m_requests;
    QSet<QString> m_voting;
    std::optional<QString> m_ownerId;
    QColor m_otherStatusColor{0x75, 0x75, 0x75};
};
