#pragma once

#include <QColor>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Colours of the theme in force at an object, read once without following
// later changes: for C++ code that picks a colour when it acts (a toast's
// background, say). Views bind to Theme.colors instead.
class ThemeColors {
public:
    static QColor getPrimary(QObject *context);
    // The primary at 10 % opacity.
    static QColor getPrimaryWithOpacity(QObject *context);
    static QColor getBackground(QObject *context);
    static QColor getBackgroundCard(QObject *context);
    static QColor getTextPrimary(QObject *context);
    static QColor getTextSecondary(QObject *context);
    static QColor getTextTertiary(QObject *context);
    static QColor getError(QObject *context);
};

class AppColors : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The colour with its alpha set to the opacity (0 to 1).
    Q_INVOKABLE static QColor withOpacity(const QColor &color, double opacity);
    // Text on a fill of this colour that reads at 4.5:1 (white where it can).
    Q_INVOKABLE static QColor textOn(const QColor &fill);
    // The tint as text where it reads on the fill, else the ink textOn picks.
    Q_INVOKABLE static QColor textOrInkOn(const QColor &preferred, const QColor &fill);
    // A fixed tint as text on an opaque fill: moved toward black or white as
    // far as it must to read at 4.5:1, keeping its hue otherwise.
    Q_INVOKABLE static QColor readableTint(const QColor &tint, const QColor &fill);
    // A translucent colour over an opaque one, as drawn.
    Q_INVOKABLE static QColor over(const QColor &top, const QColor &below);
    // Words on a gradient from one colour to another: {text, softText, scrim}
    // (see ColorMath::textAcross).
    Q_INVOKABLE static QVariantMap textAcross(const QColor &from, const QColor &to, double softOpacity);
    // Words in `rect` on a top-left to bottom-right gradient box of `size`
    // (the kit's DiagonalGradientBox): the same look over the shades under
    // them, with `between` (a field's translucent fill) laid over each.
    Q_INVOKABLE static QVariantMap textOnDiagonal(const QVariantList &stops, const QSizeF &size, const QRectF &rect,
                                                  double softOpacity, const QColor &between = QColor(0, 0, 0, 0));

    static AppColors *create(QQmlEngine *, QJSEngine *);

private:
    AppColors() = default;
};
