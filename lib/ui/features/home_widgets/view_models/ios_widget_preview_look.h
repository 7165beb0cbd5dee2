#pragma once

#include <QList>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "ui/core/app_text_style.h"

// One prayer of the fixed sample day as a preview row or rail stop draws it.
struct IosSamplePrayer {
    int index = 0;
    QString name;
    QString time;
    // The time without its AM/PM ("4:39").
    QString bareTime;
    bool highlighted = false;
    bool dimmed = false;
    bool checked = false;

    bool operator==(const IosSamplePrayer &) const = default;
};

// The drawing of an iOS widget sample: its size, what stands on it and how
// its texts are set, from the widget id and the options the gallery passes.
// Everything shown is constant sample data.
class IosWidgetPreviewLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString widgetId MEMBER m_widgetId NOTIFY lookChanged)
    Q_PROPERTY(QString displayMode MEMBER m_displayMode NOTIFY lookChanged)
    Q_PROPERTY(bool isLarge MEMBER m_isLarge NOTIFY lookChanged)
    Q_PROPERTY(bool showSunrise MEMBER m_showSunrise NOTIFY lookChanged)
    Q_PROPERTY(bool dimPastPrayers MEMBER m_dimPastPrayers NOTIFY lookChanged)
    Q_PROPERTY(bool showLargeCountdown MEMBER m_showLargeCountdown NOTIFY lookChanged)

    Q_PROPERTY(int content READ content NOTIFY lookChanged)
    Q_PROPERTY(int background READ background NOTIFY lookChanged)
    Q_PROPERTY(QSizeF size READ size NOTIFY lookChanged)
    Q_PROPERTY(int timer READ timer NOTIFY lookChanged)
    Q_PROPERTY(bool showsHero READ showsHero NOTIFY lookChanged)
    Q_PROPERTY(bool showsRailTimes READ showsRailTimes NOTIFY lookChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY lookChanged)
    Q_PROPERTY(QVariantList railStops READ railStops NOTIFY lookChanged)
    Q_PROPERTY(QVariantList scheduleRows READ scheduleRows NOTIFY lookChanged)
    Q_PROPERTY(bool shadowed READ shadowed NOTIFY lookChanged)
    Q_PROPERTY(qreal lineHeight READ lineHeight NOTIFY lookChanged)

public:
    enum Content { NoContent, Small, Medium, AllPrayers, Schedule };
    Q_ENUM(Content)
    enum Background { Sky, Glass, ContentSample };
    Q_ENUM(Background)
    // What the next-prayer timer shows: the time alone, the countdown over
    // "remaining", those two over the time, or the small widget's one row.
    enum Timer { TimeOnly, CountdownOnly, Stacked, Combined };
    Q_ENUM(Timer)

    static constexpr int kNextIndex = 3;

    explicit IosWidgetPreviewLook(QObject *parent = nullptr);

    static Content contentOf(const QString &id);
    static Background backgroundOf(const QString &id);
    static QSizeF sizeOf(const QString &id, bool isLarge);
    static Timer timerOf(const QString &id, const QString &displayMode);
    static QList<IosSamplePrayer> sampleDay();
    static QList<IosSamplePrayer> allPrayerRows(bool isLarge, bool showSunrise, bool dimPast);
    // The rail leaves Sunrise out.
    static QList<IosSamplePrayer> railStopsOf();
    static bool showsHeroOf(const QString &id, bool isLarge, bool showLargeCountdown);
    static QString familyOf(const QString &id, const QString &text);
    static qreal lineHeightOf(const QString &id);
    // The style of one text: the face its id and script choose, its line
    // height, and the size, weight and letter spacing given.
    static AppTextStyle styleOf(const QString &id, const QString &text, qreal size, int weight, qreal spacing);
    static bool shadowedOf(const QString &id);
    // Down to fit, never up.
    static qreal scaleFor(qreal available, qreal natural);

    int content() const { return contentOf(m_widgetId); }
    int background() const { return backgroundOf(m_widgetId); }
    QSizeF size() const { return sizeOf(m_widgetId, m_isLarge); }
    int timer() const { return timerOf(m_widgetId, m_displayMode); }
    bool showsHero() const { return showsHeroOf(m_widgetId, m_isLarge, m_showLargeCountdown); }
    bool showsRailTimes() const { return m_displayMode != QLatin1String("countdown_only"); }
    QVariantList rows() const;
    QVariantList railStops() const;
    QVariantList scheduleRows() const;
    bool shadowed() const { return shadowedOf(m_widgetId); }
    qreal lineHeight() const { return lineHeightOf(m_widgetId); }
    Q_INVOKABLE QString family(const QString &text) const { return familyOf(m_widgetId, text); }
    Q_INVOKABLE AppTextStyle style(const QString &text, qreal size, int weight = 400, qreal spacing = 0) const
    {
        return styleOf(m_widgetId, text, size, weight, spacing);
    }
    // A style in a face named outright (the content samples name theirs).
    Q_INVOKABLE static AppTextStyle styleIn(const QString &family, qreal size, int weight = 400, qreal spacing = 0)
    {
        return AppTextStyle::make(family, weight, size, 0, spacing);
    }
    // The names sample at index, taken round the three: arabic, name,
    // meaning and position ("1/99").
    Q_INVOKABLE static QVariantMap nameSample(int index);
    Q_INVOKABLE qreal scale(qreal available) const { return scaleFor(available, size().width()); }

signals:
    void lookChanged();

private:
    QString m_widgetId;
    QString m_displayMode;
    bool m_isLarge = true;
    bool m_showSunrise = true;
    bool m_dimPastPrayers = true;
    bool m_showLargeCountdown = true;
};
