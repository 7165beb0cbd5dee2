#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

#include "data/services/widgets/widget_option.h"
#include "ui/features/home_widgets/view_models/widget_card.h"

class ThemeProvider;

// What the gallery calls outside itself; tests replace any of them.
struct WidgetGalleryServices {
    // The widget catalogue; may throw.
    std::function<QList<WidgetOption>()> loadWidgets;
    // Opens a page by its route.
    std::function<void(const QString &route, const QVariantMap &args)> open;

    static WidgetGalleryServices defaults();
};

// The gallery of home-screen widgets: the catalogue as cards in two runs
// (the plain prayer-time widgets under their heading, then the designed
// ones and the rest), the counts of its header, and the way to each
// widget's configuration. The catalogue is read once, as the page opens.
class WidgetGalleryModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(int widgetCount READ widgetCount NOTIFY changed)
    Q_PROPERTY(int categoryCount READ categoryCount NOTIFY changed)
    // The run under "Prayer Times", and the cards after it.
    Q_PROPERTY(QList<WidgetCard> prayerTimesCards READ prayerTimesCards NOTIFY changed)
    Q_PROPERTY(QList<WidgetCard> otherCards READ otherCards NOTIFY changed)

public:
    explicit WidgetGalleryModel(QObject *parent = nullptr);
    WidgetGalleryModel(WidgetGalleryServices services, ThemeProvider *theme, QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    int widgetCount() const { return int(m_widgets.size()); }
    // Two once a content widget is offered, else the prayer widgets alone.
    int categoryCount() const;
    QList<WidgetCard> prayerTimesCards() const;
    QList<WidgetCard> otherCards() const;

    void start();
    void classBegin() override {}
    void componentComplete() override { start(); }

    // The card's button: the widget's configuration page.
    Q_INVOKABLE void configure(const QString &widgetId);

signals:
    void changed();

private:
    QList<WidgetCard> cardsWhere(const std::function<bool(const QString &id)> &inRun) const;

    WidgetGalleryServices m_services;
    QPointer<ThemeProvider> m_theme;
    QList<WidgetOption> m_widgets;
    bool m_loading = true;
    bool m_started = false;
};
