#include "today_cards.h"

namespace {

// Replaces the rows: a reset when the count changes, else a change signal
// for each row that differs (every second only the chips move).
template <typename T>
void replaceRows(QList<T> &rows, QList<T> next, auto beginReset, auto endReset, auto changedRow)
{
    if (rows.size() != next.size()) {
        beginReset();
        rows = std::move(next);
        endReset();
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i] == next[i])
            continue;
        rows[i] = std::move(next[i]);
        changedRow(int(i));
    }
}

} // namespace

int TodayPrayerCardModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant TodayPrayerCardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_cards.size())
        return {};
    const TodayPrayerCard &card = m_cards[index.row()];
    switch (role) {
    case NameRole:
        return card.name;
    case DisplayNameRole:
        return card.displayName;
    case ArabicNameRole:
        return card.arabicName;
    case StateRole:
        return int(card.state);
    case ChipLabelRole:
        return card.chipLabel;
    case ChipGlyphRole:
        return card.chipGlyph;
    case ChipDotRole:
        return card.chipDot;
    case TimeTextRole:
        return card.timeText;
    case MeridiemRole:
        return card.meridiem;
    case AccessibleLabelRole:
        return card.accessibleLabel;
    default:
        return {};
    }
}

QHash<int, QByteArray> TodayPrayerCardModel::roleNames() const
{
    return {
        {NameRole, "name"},
        {DisplayNameRole, "displayName"},
        {ArabicNameRole, "arabicName"},
        {StateRole, "cardState"},
        {ChipLabelRole, "chipLabel"},
        {ChipGlyphRole, "chipGlyph"},
        {ChipDotRole, "chipDot"},
        {TimeTextRole, "timeText"},
        {MeridiemRole, "meridiem"},
        {AccessibleLabelRole, "accessibleLabel"},
    };
}

void TodayPrayerCardModel::setCards(QList<TodayPrayerCard> cards)
{
    replaceRows(
        m_cards, std::move(cards), [this] { beginResetModel(); }, [this] { endResetModel(); },
        [this](int row) { emit dataChanged(index(row), index(row)); });
}

int TodayInfoCardModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant TodayInfoCardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_cards.size())
        return {};
    const TodayInfoCard &card = m_cards[index.row()];
    switch (role) {
    case KindRole:
        return int(card.kind);
    case GlyphRole:
        return card.glyph;
    case TitleRole:
        return card.title;
    case StatsRole:
        return toVariantList(card.stats);
    case MoonDayRole:
        return card.moonDay;
    case PhaseNameRole:
        return card.phaseName;
    case MoonDetailRole:
        return card.moonDetail;
    case EntriesRole:
        return toVariantList(card.entries);
    default:
        return {};
    }
}

QHash<int, QByteArray> TodayInfoCardModel::roleNames() const
{
    return {
        {KindRole, "kind"},
        {GlyphRole, "glyph"},
        {TitleRole, "title"},
        {StatsRole, "stats"},
        {MoonDayRole, "moonDay"},
        {PhaseNameRole, "phaseName"},
        {MoonDetailRole, "moonDetail"},
        {EntriesRole, "entries"},
    };
}

void TodayInfoCardModel::setCards(QList<TodayInfoCard> cards)
{
    replaceRows(
        m_cards, std::move(cards), [this] { beginResetModel(); }, [this] { endResetModel(); },
        [this](int row) { emit dataChanged(index(row), index(row)); });
}

#include "moc_today_cards.cpp"
