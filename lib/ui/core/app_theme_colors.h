#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The palette of one colour theme in one brightness: fifteen roles and a
// two-stop gradient. Screens read it through the theme (Theme.colors in QML).
struct AppThemeColors {
    Q_GADGET
    QML_VALUE_TYPE(appThemeColors)
    Q_PROPERTY(QColor primary MEMBER primary CONSTANT)
    // Text and icons on a primary fill (white unless it would not read).
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary CONSTANT)
    Q_PROPERTY(QColor primaryLight MEMBER primaryLight CONSTANT)
    Q_PROPERTY(QColor primaryDark MEMBER primaryDark CONSTANT)
    Q_PROPERTY(QColor accent MEMBER accent CONSTANT)
    Q_PROPERTY(QColor accentSecondary MEMBER accentSecondary CONSTANT)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QColor backgroundSecondary MEMBER backgroundSecondary CONSTANT)
    Q_PROPERTY(QColor backgroundCard MEMBER backgroundCard CONSTANT)
    Q_PROPERTY(QColor textPrimary MEMBER textPrimary CONSTANT)
    Q_PROPERTY(QColor textSecondary MEMBER textSecondary CONSTANT)
    Q_PROPERTY(QColor textTertiary MEMBER textTertiary CONSTANT)
    Q_PROPERTY(QColor success MEMBER success CONSTANT)
    Q_PROPERTY(QColor warning MEMBER warning CONSTANT)
    Q_PROPERTY(QColor error MEMBER error CONSTANT)
    Q_PROPERTY(QColor info MEMBER info CONSTANT)
    Q_PROPERTY(QList<QColor> gradient MEMBER gradient CONSTANT)

public:
    // The status roles are the same in every theme and brightness, so a
    // warning reads as a warning whatever the user picked.
    static constexpr QRgb kSuccess = 0xFF2E7D32;
    static constexpr QRgb kWarning = 0xFFF57F17;
    static constexpr QRgb kError = 0xFFC62828;
    static constexpr QRgb kInfo = 0xFF0277BD;

    QColor primary;
    QColor onPrimary{0xFFFFFFFFu};
    QColor primaryLight;
    QColor primaryDark;
    QColor accent;
    QColor accentSecondary;
    QColor background;
    QColor backgroundSecondary;
    QColor backgroundCard;
    QColor textPrimary;
    QColor textSecondary;
    QColor textTertiary;
    QColor success{kSuccess};
    QColor warning{kWarning};
    QColor error{kError};
    QColor info{kInfo};
    QList<QColor> gradient;

    friend bool operator==(const AppThemeColors &, const AppThemeColors &) = default;
};
Q_DECLARE_METATYPE(AppThemeColors)
