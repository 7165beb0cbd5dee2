#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ui/core/app_theme_colors.h"

// One colour theme of the catalogue: what the pickers show and its two palettes.
struct AppTheme {
    Q_GADGET
    QML_VALUE_TYPE(appTheme)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString description MEMBER description CONSTANT)
    Q_PROPERTY(QString arabicName MEMBER arabicName CONSTANT)
    Q_PROPERTY(AppThemeColors light MEMBER light CONSTANT)
    Q_PROPERTY(AppThemeColors dark MEMBER dark CONSTANT)

public:
    QString id;
    QString name;
    QString description;
    QString arabicName;
    AppThemeColors light;
    AppThemeColors dark;

    friend bool operator==(const AppTheme &, const AppTheme &) = default;
};
Q_DECLARE_METATYPE(AppTheme)

// The constant catalogue of the 13 themes, in the order of the pickers.
class AppThemes {
public:
    static const QList<AppTheme> &all();
    // The first theme with that id, else "emerald_teal" (the first one).
    static const AppTheme &getThemeById(const QString &id);
    static const AppTheme &defaultTheme() { return all().constFirst(); }
};
