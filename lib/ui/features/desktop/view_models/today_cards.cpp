/*
 * Serves two flat lists of ready-made cards to QML, one for prayers and one for information. New
 * cards come in through setCards, which hands them to the shared replaceRows; that compares old
 * with new and picks between a full reset and signals for single rows. The prayer model also names
 * the roles that changed, while the information model reports the whole row. Views then read the
 * values back through data, under the names roleNames gives.
 */
#include "today_cards.h"

#include <utility>

namespace {

// Replaces the rows: a reset when the count changes, else a change signal
// for each row that differs, told what it was (each minute only the chips
// move).
template <typename T>
void replaceRows(QList<T> &rows, QList<T> next, auto beginReset, auto endReset, auto changedRow)
{
    // The swap has to sit between the two calls, since views must not read rows while a reset is
    // open. The same path covers going from no cards to some and back.
    if (rows.size() != next.size()) {
        beginReset();
        rows = std::move(next);
        endReset();
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i] == next[i])
            continue;
        // The new value is in place before changedRow runs, because the callback compares the old
        // card with the one now stored. The moved-from entry in next is not read again.
        const T before = std::exchange(rows[i], std::move(next[i]));
        changedRow(int(i), before);
    }
}

// The roles whose values differ between two cards: a view then reads again
// only those, not every text of the card.
QList<int> rolesBetween(const TodayPrayerCard &a, const TodayPrayerCard &b)
{
    using Model = TodayPrayerCardModel;
    // Covers each of the ten fields that the card's equality compares, so a row found different
    // yields at least one role. That matters because Qt reads an empty role list as "everything
    // changed". A field added to the card needs a line here, or its change would go out without
    // its role. Example: if only chipLabel and chipDot differ, the list holds ChipLabelRole and
    // ChipDotRole.
    QList<int> roles;
    const auto differ = [&roles](bool differs, int role) {
        if (differs)
            roles.append(role);
    };
    differ(a.name != b.name, Model::NameRole);
    differ(a.displayName != b.displayName, Model::DisplayNameRole);
    differ(a.arabicName != b.arabicName, Model::ArabicNameRole);
    differ(a.state != b.state, Model::StateRole);
    differ(a.chipLabel != b.chipLabel, Model::ChipLabelRole);
    differ(a.chipGlyph != b.chipGlyph, Model::ChipGlyphRole);
    differ(a.chipDot != b.chipDot, Model::ChipDotRole);
    differ(a.timeText != b.timeText, Model::TimeTextRole);
    differ(a.meridiem != b.meridiem, Model::MeridiemRole);
    differ(a.accessibleLabel != b.accessibleLabel, Model::AccessibleLabelRole);
    return roles;
}

} // namespace

int TodayPrayerCardModel::rowCount(const QModelIndex &parent) const
{
    // A list has no children: a valid parent is one of its own rows and must report zero.
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant TodayPrayerCardModel::data(const QModelIndex &index, int role) const
{
    // The upper bound guards against an index kept from a longer list.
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
        // Passed as a plain number, which QML can compare with the TodayCardState values.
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
    // Delegates bind to these names, so renaming one breaks the QML that uses it. The state is
    // exposed as cardState, unlike the other roles, whose names follow their fields.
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
    // The reset calls are protected members of the Qt model, so they reach the free function
    // wrapped in lambdas made here.
    replaceRows(
        m_cards, std::move(cards), [this] { beginResetModel(); }, [this] { endResetModel(); },
        [this](int row, const TodayPrayerCard &before) {
            emit dataChanged(index(row), index(row), rolesBetween(before, m_cards[row]));
        });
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
        // The gadgets are wrapped one by one in a QVariantList, which QML can use as an array; a
        // card without stats gives an empty one.
        return toVariantList(card.stats);
    // Roles that belong to another kind of card are still answered, with the field's default: a
    // card whose moonDay was not set returns 0.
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
    // No roles are named, so views read the whole row again; unchanged rows still send nothing.
    replaceRows(
        m_cards, std::move(cards), [this] { beginResetModel(); }, [this] { endResetModel(); },
        [this](int row, const TodayInfoCard &) { emit dataChanged(index(row), index(row)); });
}

#include "moc_today_cards.cpp"
