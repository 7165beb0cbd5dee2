#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "data/services/widgets/widget_option.h"

// One card of the widget gallery: the widget's texts, its type's accent
// and chip, its icon and feature chips, and the button that opens its
// configuration (none when the label is empty).
struct WidgetCard {
    Q_GADGET
    QML_VALUE_TYPE(widgetCard)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString description MEMBER description CONSTANT)
    Q_PROPERTY(QString chip MEMBER chip CONSTANT)
    Q_PROPERTY(QColor accent MEMBER accent CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QStringList features MEMBER features CONSTANT)
    Q_PROPERTY(QString buttonLabel MEMBER buttonLabel CONSTANT)

public:
    QString id;
    QString name;
    QString description;
    QString chip;
    QColor accent;
    QString icon;
    QStringList features;
    QString buttonLabel;

    // themePrimary is the accent of the lock-screen widgets.
    static WidgetCard of(const WidgetOption &option, const QColor &themePrimary);

    bool operator==(const WidgetCard &) const = default;
};
