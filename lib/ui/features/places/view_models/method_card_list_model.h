#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One calculation method's card: its name and today's five prayer labels
// ("Fajr  5:07 AM").
struct MethodCard {
    int methodId = 0;
    QString name;
    QStringList prayers;

    friend bool operator==(const MethodCard &, const MethodCard &) = default;
};

// The comparison cards, in the order the comparison gave them, which one
// is selected and which one is recommended for the place.
class MethodCardListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Roles { MethodIdRole = Qt::UserRole + 1, NameRole, PrayersRole, SelectedRole, RecommendedRole };
    Q_ENUM(Roles)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<MethodCard> &cards() const { return m_cards; }
    void setCards(QList<MethodCard> cards);
    void setSelected(std::optional<int> methodId);
    // The method the place's country mostly follows, marked on its card.
    void setRecommended(std::optional<int> methodId);

private:
    QList<MethodCard> m_cards;
    std::optional<int> m_selected;
    std::optional<int> m_recommended;
};
