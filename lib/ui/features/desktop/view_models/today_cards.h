#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// One fact at the foot of the hero: "Sunrise 6:12 AM" with its glyph.
struct TodayFact {
    Q_GADGET
    QML_VALUE_TYPE(todayFact)
    Q_PROPERTY(QString glyph MEMBER glyph CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)

public:
    QString glyph;
    QString text;
    bool operator==(const TodayFact &) const = default;
};

// A value over its label ("6:12" over "Sunrise · AM").
struct TodayStat {
    Q_GADGET
    QML_VALUE_TYPE(todayStat)
    Q_PROPERTY(QString value MEMBER value CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)

public:
    QString value;
    QString label;
    bool operator==(const TodayStat &) const = default;
};

// One coming Hijri date: its title, "≈ Fri, 20 Mar 2026", "2 days".
struct TodayAlmanacRow {
    Q_GADGET
    QML_VALUE_TYPE(todayAlmanacRow)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString dateText MEMBER dateText CONSTANT)
    Q_PROPERTY(QString chipText MEMBER chipText CONSTANT)

public:
    QString title;
    QString dateText;
    QString chipText;
    bool operator==(const TodayAlmanacRow &) const = default;
};

// How a prayer card stands against now.
namespace TodayCardState {
Q_NAMESPACE
QML_ELEMENT
enum Value { Passed, Now, Next, Upcoming };
Q_ENUM_NS(Value)
} // namespace TodayCardState

// One of the five prayer cards, every text ready to show.
struct TodayPrayerCard {
    // The raw name ("Dhuhr" also on a Friday), for the sky swatch.
    QString name;
    // "Jummah" for Dhuhr on a Friday.
    QString displayName;
    QString arabicName;
    TodayCardState::Value state = TodayCardState::Upcoming;
    QString chipLabel;
    QString chipGlyph;
    bool chipDot = false;
    QString timeText;
    QString meridiem;
    QString accessibleLabel;
    bool operator==(const TodayPrayerCard &) const = default;
};

class TodayPrayerCardModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Roles {
        NameRole = Qt::UserRole + 1,
        DisplayNameRole,
        ArabicNameRole,
        StateRole,
        ChipLabelRole,
        ChipGlyphRole,
        ChipDotRole,
        TimeTextRole,
        MeridiemRole,
        AccessibleLabelRole,
    };
    Q_ENUM(Roles)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<TodayPrayerCard> &cards() const { return m_cards; }
    // Tells the view only about the rows that changed when the count stays.
    void setCards(QList<TodayPrayerCard> cards);

private:
    QList<TodayPrayerCard> m_cards;
};

// One information card under the prayers.
struct TodayInfoCard {
    enum Kind { Sunrise, Moon, Almanac };

    Kind kind = Sunrise;
    QString glyph;
    QString title;
    // Sunrise: sunrise, Maghrib and daylight.
    QList<TodayStat> stats;
    // Moon.
    int moonDay = 0;
    QString phaseName;
    QString moonDetail;
    // Almanac.
    QList<TodayAlmanacRow> entries;
    bool operator==(const TodayInfoCard &) const = default;
};

class TodayInfoCardModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Roles {
        KindRole = Qt::UserRole + 1,
        GlyphRole,
        TitleRole,
        StatsRole,
        MoonDayRole,
        PhaseNameRole,
        MoonDetailRole,
        EntriesRole,
    };
    Q_ENUM(Roles)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<TodayInfoCard> &cards() const { return m_cards; }
    void setCards(QList<TodayInfoCard> cards);

private:
    QList<TodayInfoCard> m_cards;
};

// Lists of gadgets as QML reads them.
template <typename T>
QVariantList toVariantList(const QList<T> &items)
{
    QVariantList list;
    list.reserve(items.size());
    for (const T &item : items)
        list.append(QVariant::fromValue(item));
    return list;
}
