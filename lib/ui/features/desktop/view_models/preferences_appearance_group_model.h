#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "providers/theme_provider.h"

// One colour theme's tile: the theme's own palette in the page's brightness.
struct PreferencesColorThemeTile {
    Q_GADGET
    QML_VALUE_TYPE(preferencesColorThemeTile)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString description MEMBER description CONSTANT)
    Q_PROPERTY(bool selected MEMBER selected CONSTANT)
    Q_PROPERTY(QColor base MEMBER base CONSTANT)
    Q_PROPERTY(QColor panel MEMBER panel CONSTANT)
    Q_PROPERTY(QColor card MEMBER card CONSTANT)
    Q_PROPERTY(QColor positive MEMBER positive CONSTANT)
    Q_PROPERTY(QColor highlight MEMBER highlight CONSTANT)

public:
    QString id;
    QString name;
    QString description;
    bool selected = false;
    QColor base;
    QColor panel;
    QColor card;
    QColor positive;
    QColor highlight;

    friend bool operator==(const PreferencesColorThemeTile &, const PreferencesColorThemeTile &) = default;
};

// The text-size options, smallest first.
inline constexpr double kPreferencesTextSizes[] = {0.8, 0.85, 0.9, 0.95, 1.0};
// The option nearest to the scale; on a tie the smaller one.
double nearestTextSize(double scale);
// Every catalogue theme's tile for the brightness, the chosen one selected.
QList<PreferencesColorThemeTile> colorThemeTiles(bool dark, const QString &selectedId);

// The "Appearance" group: theme mode, colour theme and text size, read from
// the theme provider on every change and written straight to it. None of it
// waits for a service, so it stays enabled while the page is busy.
class PreferencesAppearanceGroupModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Null: the running root's provider.
    Q_PROPERTY(ThemeProvider *provider READ provider WRITE setProvider NOTIFY changed)
    // {mode, name, selected} for System, Light and Dark.
    Q_PROPERTY(QVariantList themeTiles READ themeTiles NOTIFY changed)
    Q_PROPERTY(QList<PreferencesColorThemeTile> colorThemeTiles READ colorTiles NOTIFY changed)
    // {value, label, size}: "A" at 11, 13, 15, 17 and 19 pixels.
    Q_PROPERTY(QVariantList textSizeOptions READ textSizeOptions CONSTANT)
    Q_PROPERTY(double selectedTextSize READ selectedTextSize NOTIFY changed)

public:
    explicit PreferencesAppearanceGroupModel(QObject *parent = nullptr);

    ThemeProvider *provider() const;
    void setProvider(ThemeProvider *provider);
    QVariantList themeTiles() const;
    QList<PreferencesColorThemeTile> colorTiles() const;
    QVariantList textSizeOptions() const;
    double selectedTextSize() const;

    Q_INVOKABLE void setThemeMode(int mode);
    Q_INVOKABLE void setColorTheme(const QString &id);
    Q_INVOKABLE void setTextSize(double scale);

signals:
    void changed();

private:
    QPointer<ThemeProvider> m_provider;
    QMetaObject::Connection m_following;
};
