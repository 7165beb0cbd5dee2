#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include "providers/theme_provider.h"
#include "ui/features/settings/view_models/settings_services.h"

// The Appearance screen: the colour theme (chosen on the theme selector),
// the display mode, the text size in five steps and the home presentation.
// Every choice but the presentation lives in the theme provider; the
// presentation shows as chosen only once it has been stored.
class AppearanceModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The previewed theme's name while there is one, else the applied one's.
    Q_PROPERTY(QString themeName READ themeName NOTIFY changed)
    Q_PROPERTY(QList<QColor> themeGradient READ themeGradient NOTIFY changed)
    Q_PROPERTY(int themeMode READ themeMode NOTIFY changed)
    // {mode, label, icon} for system, light and dark.
    Q_PROPERTY(QVariantList displayModes READ displayModes CONSTANT)
    // The moon while the screens are dark, else the sun.
    Q_PROPERTY(QString modeIcon READ modeIcon NOTIFY changed)
    Q_PROPERTY(double fontScale READ fontScale NOTIFY changed)
    Q_PROPERTY(QString fontScalePercentage READ fontScalePercentage NOTIFY changed)
    Q_PROPERTY(bool canDecrease READ canDecrease NOTIFY changed)
    Q_PROPERTY(bool canIncrease READ canIncrease NOTIFY changed)
    // "calm" or "immersive".
    Q_PROPERTY(QString presentation READ presentation NOTIFY changed)

public:
    static constexpr double kStep = 0.05;
    // The five positions of the text size.
    static const QList<double> &fontScaleStops();

    // Over the root's theme provider and the phone's navigator.
    explicit AppearanceModel(QObject *parent = nullptr);
    AppearanceModel(ThemeProvider *theme, SettingsServices::Open push, QObject *parent = nullptr);

    QString themeName() const;
    QList<QColor> themeGradient() const;
    int themeMode() const;
    static QVariantList displayModes();
    QString modeIcon() const;
    double fontScale() const;
    QString fontScalePercentage() const;
    bool canDecrease() const { return fontScale() > ThemeProvider::kMinFontScale; }
    bool canIncrease() const { return fontScale() < ThemeProvider::kMaxFontScale; }
    QString presentation() const { return m_presentation; }

    Q_INVOKABLE void setThemeMode(int mode);
    Q_INVOKABLE void decreaseFontScale();
    Q_INVOKABLE void increaseFontScale();
    // The slider's value, taken to the nearest of the five positions.
    Q_INVOKABLE void setSliderValue(double value);
    // A tap on a segment: stored first, shown after.
    Q_INVOKABLE void choosePresentation(const QString &value);
    Q_INVOKABLE void openThemeSelector();

    // The nearest of the five positions.
    static double snapToStop(double value);

signals:
    void changed();

private:
    void step(double by);

    QPointer<ThemeProvider> m_theme;
    SettingsServices::Open m_push;
    QString m_presentation = QStringLiteral("immersive");
};
