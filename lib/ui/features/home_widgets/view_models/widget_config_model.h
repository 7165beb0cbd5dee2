#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>

#include "domain/models/icon_data.h"
#include "ui/features/home_widgets/view_models/widget_config_option_list_model.h"
#include "ui/features/home_widgets/view_models/widget_config_section_list_model.h"
#include "ui/features/home_widgets/view_models/widget_config_values.h"

class Preferences;
class ThemeProvider;
class WidgetStorage;

// What the configuration screen calls outside itself; tests replace any of them.
struct WidgetConfigServices {
    // The preferences store, once it is open.
    std::function<QCoro::Task<Preferences *>()> preferences;
    std::function<std::shared_ptr<WidgetStorage>()> storage;
    std::function<qint64()> nowMs;
    std::function<void(const QString &message, const QColor &color, const IconData &icon)> toast;
    // Leaves the page.
    std::function<void()> close;

    static WidgetConfigServices defaults();
};

// The settings page of one home-screen or lock-screen widget, named by its
// configuration key: the sections it offers, the choices of each selector,
// the options as last read or edited, and the save that writes them where
// the native widget reads them. The stored options are read once, as the
// page opens, and applied together only if the page is still there. Saving
// is offered once that read has ended (applied or failed) and not while a
// save runs, so an early tap cannot store the initial values over the
// user's and two saves never interleave.
class WidgetConfigModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString configKey READ configKey WRITE setConfigKey NOTIFY configKeyChanged)
    Q_PROPERTY(QString title READ title NOTIFY configKeyChanged)
    Q_PROPERTY(QString headerIcon READ headerIcon NOTIFY configKeyChanged)
    Q_PROPERTY(bool isIos READ isIos NOTIFY configKeyChanged)
    Q_PROPERTY(bool isIosContent READ isIosContent NOTIFY configKeyChanged)
    Q_PROPERTY(WidgetConfigSectionListModel *sections READ sections CONSTANT)
    Q_PROPERTY(WidgetConfigOptionListModel *twoThemes READ twoThemes CONSTANT)
    Q_PROPERTY(WidgetConfigOptionListModel *fourThemes READ fourThemes CONSTANT)
    Q_PROPERTY(WidgetConfigOptionListModel *lockScreenThemes READ lockScreenThemes CONSTANT)
    Q_PROPERTY(WidgetConfigOptionListModel *colors READ colors CONSTANT)
    Q_PROPERTY(WidgetConfigOptionListModel *textColors READ textColors CONSTANT)
    Q_PROPERTY(WidgetConfigOptionListModel *layouts READ layouts CONSTANT)
    Q_PROPERTY(WidgetConfigOptionListModel *highlightStyles READ highlightStyles CONSTANT)
    Q_PROPERTY(WidgetConfigOptionListModel *displayModes READ displayModes CONSTANT)

    Q_PROPERTY(QString theme READ theme WRITE setTheme NOTIFY valuesChanged)
    Q_PROPERTY(QString color READ color WRITE setColor NOTIFY valuesChanged)
    Q_PROPERTY(QString layout READ layout WRITE setLayout NOTIFY valuesChanged)
    Q_PROPERTY(QString style READ style NOTIFY valuesChanged)
    Q_PROPERTY(QString displayMode READ displayMode WRITE setDisplayMode NOTIFY valuesChanged)
    Q_PROPERTY(bool showCountdown READ showCountdown WRITE setShowCountdown NOTIFY valuesChanged)
    Q_PROPERTY(QString highlightStyle READ highlightStyle WRITE setHighlightStyle NOTIFY valuesChanged)
    Q_PROPERTY(bool dimPastPrayers READ dimPastPrayers WRITE setDimPastPrayers NOTIFY valuesChanged)
    Q_PROPERTY(bool showHijriDate READ showHijriDate WRITE setShowHijriDate NOTIFY valuesChanged)
    Q_PROPERTY(bool showSunrise READ showSunrise WRITE setShowSunrise NOTIFY valuesChanged)
    Q_PROPERTY(bool showLargeCountdown READ showLargeCountdown WRITE setShowLargeCountdown NOTIFY valuesChanged)

    Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY stateChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY stateChanged)
    // The primary of the dark palette of the applied colour theme (not of
    // one only previewed), for the iOS accent selector and previews.
    Q_PROPERTY(QColor iosThemeColor READ iosThemeColor NOTIFY iosThemeColorChanged)

public:
    static constexpr QRgb kSavedColor = 0xFF2E7D32;
    static constexpr QRgb kErrorColor = 0xFFC62828;

    // Over the application's store, widget storage, theme and navigator.
    explicit WidgetConfigModel(QObject *parent = nullptr);
    WidgetConfigModel(WidgetConfigServices services, ThemeProvider *theme, QObject *parent = nullptr);

    QString configKey() const { return m_configKey; }
    // Fixed once the page has opened; a later key is ignored.
    void setConfigKey(const QString &key);
    QString title() const;
    QString headerIcon() const;
    bool isIos() const;
    bool isIosContent() const;
    WidgetConfigSectionListModel *sections() const { return m_sections; }
    WidgetConfigOptionListModel *twoThemes() const { return m_twoThemes; }
    WidgetConfigOptionListModel *fourThemes() const { return m_fourThemes; }
    WidgetConfigOptionListModel *lockScreenThemes() const { return m_lockScreenThemes; }
    WidgetConfigOptionListModel *colors() const { return m_colors; }
    WidgetConfigOptionListModel *textColors() const { return m_textColors; }
    WidgetConfigOptionListModel *layouts() const { return m_layouts; }
    WidgetConfigOptionListModel *highlightStyles() const { return m_highlightStyles; }
    WidgetConfigOptionListModel *displayModes() const { return m_displayModes; }

    const WidgetConfigValues &values() const { return m_values; }
    QString theme() const { return m_values.theme; }
    void setTheme(const QString &value);
    QString color() const { return m_values.color; }
    void setColor(const QString &value);
    QString layout() const { return m_values.layout; }
    void setLayout(const QString &value);
    QString style() const { return m_values.style; }
    QString displayMode() const { return m_values.displayMode; }
    void setDisplayMode(const QString &value);
    bool showCountdown() const { return m_values.showCountdown; }
    void setShowCountdown(bool value);
    QString highlightStyle() const { return m_values.highlightStyle; }
    void setHighlightStyle(const QString &value);
    bool dimPastPrayers() const { return m_values.dimPastPrayers; }
    void setDimPastPrayers(bool value);
    bool showHijriDate() const { return m_values.showHijriDate; }
    void setShowHijriDate(bool value);
    bool showSunrise() const { return m_values.showSunrise; }
    void setShowSunrise(bool value);
    bool showLargeCountdown() const { return m_values.showLargeCountdown; }
    void setShowLargeCountdown(bool value);
    // A switch of a section, by the option it flips.
    Q_INVOKABLE void setSwitch(const QString &field, bool value);

    bool loaded() const { return m_loaded; }
    bool saving() const { return m_saving; }
    bool canSave() const { return m_loaded && !m_saving; }
    QColor iosThemeColor() const;

    // Reads the stored options; QML starts it once the key is set.
    void start();
    void classBegin() override {}
    void componentComplete() override { start(); }

    // "Save Configuration": writes every option, then confirms and closes,
    // or tells of the failure and stays. Ignored while it cannot save.
    Q_INVOKABLE void save();
    QCoro::Task<> saveConfiguration();
    // "Done" of the fixed-design widgets: closes without writing.
    Q_INVOKABLE void done();

signals:
    void configKeyChanged();
    void valuesChanged();
    void stateChanged();
    void iosThemeColorChanged();

private:
    QCoro::Task<> loadCurrentConfiguration();
    void setValues(const WidgetConfigValues &values);
    void setText(QString WidgetConfigValues::*field, const QString &value);
    void setFlag(bool WidgetConfigValues::*field, bool value);
    WidgetConfigOptionListModel *options(const QList<WidgetConfigOption> &table,
                                         void (WidgetConfigModel::*set)(const QString &));

    WidgetConfigServices m_services;
    QPointer<ThemeProvider> m_theme;
    QString m_configKey;
    bool m_started = false;
    bool m_loaded = false;
    bool m_saving = false;
    WidgetConfigValues m_values;
    WidgetConfigSectionListModel *m_sections;
    WidgetConfigOptionListModel *m_twoThemes;
    WidgetConfigOptionListModel *m_fourThemes;
    WidgetConfigOptionListModel *m_lockScreenThemes;
    WidgetConfigOptionListModel *m_colors;
    WidgetConfigOptionListModel *m_textColors;
    WidgetConfigOptionListModel *m_layouts;
    WidgetConfigOptionListModel *m_highlightStyles;
    WidgetConfigOptionListModel *m_displayModes;
};
