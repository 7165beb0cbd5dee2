/*
 * Serves the method cards to a view by role, one row per card. The cards don't hold their own
 * selected or recommended state: two optional ids are compared with a card's id on reading, so
 * both marks survive a replacement of the cards.
 */
#include "ui/features/places/view_models/method_card_list_model.h"

int MethodCardListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a card has no rows beneath it.
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant MethodCardListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_cards.size())
        return {};
    const MethodCard &card = m_cards[index.row()];
    switch (role) {
    case MethodIdRole:
        return card.methodId;
    case NameRole:
        return card.name;
    case PrayersRole:
        return card.prayers;
    case SelectedRole:
        // An empty selection equals no id, which leaves each card unmarked.
        return m_selected == card.methodId;
    case RecommendedRole:
        return m_recommended == card.methodId;
    default:
        return {};
    }
}

QHash<int, QByteArray> MethodCardListModel::roleNames() const
{
    return {{MethodIdRole, "methodId"}, {NameRole, "name"}, {PrayersRole, "prayers"}, {SelectedRole, "selected"},
            {RecommendedRole, "recommended"}};
}

void MethodCardListModel::setCards(QList<MethodCard> cards)
{
    beginResetModel();
    m_cards = std::move(cards);
    endResetModel();
}

void MethodCardListModel::setSelected(std::optional<int> methodId)
{
    if (m_selected == methodId)
        return;
    m_selected = methodId;
    // The old and the new card both change, so the whole range is announced, for this role alone.
    if (!m_cards.isEmpty())
        emit dataChanged(index(0), index(int(m_cards.size()) - 1), {SelectedRole});
}

void MethodCardListModel::setRecommended(std::optional<int> methodId)
{
    if (m_recommended == methodId)
        return;
    m_recommended = methodId;
    if (!m_cards.isEmpty())
        emit dataChanged(index(0), index(int(m_cards.size()) - 1), {RecommendedRole});
}

#include "moc_method_card_list_model.cpp"
