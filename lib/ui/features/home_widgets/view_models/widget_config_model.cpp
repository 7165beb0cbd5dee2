/*
 * Runs the configuration page of one widget, from loading its stored options to saving them. QML
 * sets the key, and componentComplete then starts the load, which fills m_values through
 * setValues. Edits from selectors and switches pass through the same setValues, so the selectors
 * and the values shown stay in step. Load and save are coroutines that can outlast the page, so
 * they work on local copies and check a QPointer before touching the model again. The flags
 * m_started, m_loaded and m_saving decide when the key may change and when saving is possible.
 */
#include "ui/features/home_widgets/view_models/widget_config_model.h"

#include <stdexcept>

#include "data/services/messages/toast_service.h"
#include "data/services/widgets/widget_storage.h"
#include "preferences/preferences.h"
#include "providers/desktop_theme_provider.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/root_providers.h"
#include "ui/core/user_action.h"
#include "ui/features/home_widgets/view_models/ios_widget_appearance.h"
#include "ui/features/home_widgets/view_models/widget_config_family.h"
#include "ui/features/home_widgets/view_models/widget_config_sections.h"
#include "ui/features/home_widgets/view_models/widget_config_store.h"
#include "utils/clock.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

// Calls with arguments are started as named tasks before they are awaited:
// GCC 12 mishandles non-trivial temporaries inside a co_await expression.

namespace {

// Glyphs of the icon font.
const IconData kCheckCircleOutline{0xE92D, std::nullopt, std::nullopt};
const IconData kErrorOutline{0xE001, std::nullopt, std::nullopt};


} // namespace

// Each entry looks up its singleton when it is called, not when the struct is built, so creating
// the model does not need the store to be open yet.
WidgetConfigServices WidgetConfigServices::defaults()
{
    WidgetConfigServices services;
    services.preferences = []() -> QCoro::Task<Preferences *> {
        // A null store becomes an exception here, so that load and save both handle it in their
        // catch blocks and may dereference the pointer otherwise. The lambda captures nothing,
        // which matters for a coroutine: captures live in the lambda object and not in the
        // coroutine's frame.
        Preferences *preferences = Preferences::shared();
        if (!preferences)
            throw std::runtime_error("the preferences store is not open");
        co_return preferences;
    };
    services.storage = []() { return sl.get<WidgetStorage>(); };
    services.nowMs = []() { return SystemClock::instance().now().toMSecsSinceEpoch(); };
    services.toast = [](const QString &message, const QColor &color, const IconData &icon) {
        ToastService::instance().show(message, color, icon);
    };
    services.close = []() { PhoneNavigator::instance().pop(); };
    return services;
}

WidgetConfigModel::WidgetConfigModel(QObject *parent)
    : WidgetConfigModel(WidgetConfigServices::defaults(), RootProviders::currentTheme(), parent)
{
}

WidgetConfigModel::WidgetConfigModel(WidgetConfigServices services, ThemeProvider *theme, QObject *parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_theme(theme),
      m_sections(new WidgetConfigSectionListModel({}, this)),
      m_twoThemes(options(WidgetConfigTables::twoThemes(), &WidgetConfigModel::setTheme)),
      m_fourThemes(options(WidgetConfigTables::fourThemes(), &WidgetConfigModel::setTheme)),
      m_lockScreenThemes(options(WidgetConfigTables::lockScreenThemes(), &WidgetConfigModel::setTheme)),
      m_colors(options(WidgetConfigTables::colors(), &WidgetConfigModel::setColor)),
      m_textColors(options(WidgetConfigTables::textColors(), &WidgetConfigModel::setColor)),
      m_layouts(options(WidgetConfigTables::layouts(), &WidgetConfigModel::setLayout)),
      m_highlightStyles(options(WidgetConfigTables::highlightStyles(), &WidgetConfigModel::setHighlightStyle)),
      m_displayModes(options(WidgetConfigTables::displayModes(false), &WidgetConfigModel::setDisplayMode))
{
    // The provider may be null, and iosThemeColor then falls back to the default theme.
    if (m_theme)
        connect(m_theme, &ThemeProvider::changed, this, &WidgetConfigModel::iosThemeColorChanged);
    // Runs last because it fills the section list and the selectors, which must all exist by then.
    // It puts the page into a consistent state before QML supplies a key.
    setConfigKey(QString());
}

// Creates a selector owned by this model and routes its choice to one setter. Several selectors
// may share a setter: the three theme lists all write theme, and both colour lists write color.
// The setter ends in setValues, which sets the current choice back on the selectors.
WidgetConfigOptionListModel *WidgetConfigModel::options(const QList<WidgetConfigOption> &table,
                                                        void (WidgetConfigModel::*set)(const QString &))
{
    auto *model = new WidgetConfigOptionListModel(table, this);
    connect(model, &WidgetConfigOptionListModel::chosen, this, set);
    return model;
}

void WidgetConfigModel::setConfigKey(const QString &key)
{
    // The load reads under this key and a save writes under it. A change in between would store
    // one widget's options as another's.
    if (m_started)
        return;
    m_configKey = key;
    m_sections->setSections(WidgetConfigSections::forKey(key));
    // The list of display modes depends on the platform, so it is replaced before setValues marks
    // the current choice in it.
    m_displayModes->setOptions(WidgetConfigTables::displayModes(WidgetConfigFamily::isIos(key)));
    setValues(m_values);
    emit configKeyChanged();
}

QString WidgetConfigModel::title() const
{
    return WidgetConfigSections::typeName(m_configKey) + QStringLiteral(" Widget");
}

QString WidgetConfigModel::headerIcon() const { return WidgetConfigSections::typeIcon(m_configKey); }

bool WidgetConfigModel::isIos() const { return WidgetConfigFamily::isIos(m_configKey); }

bool WidgetConfigModel::isIosContent() const { return IosWidgetAppearance::isContentId(m_configKey); }

QColor WidgetConfigModel::iosThemeColor() const
{
    // m_theme is a QPointer, so a provider destroyed before this model also reads as null and
    // leads to the default theme.
    const AppTheme &applied = m_theme ? m_theme->currentTheme() : AppThemes::defaultTheme();
    return applied.dark.primary;
}

// The single place that writes m_values. Every selector is updated, including those the current
// widget does not show, and valuesChanged comes last so that listeners find all of them in
// agreement.
void WidgetConfigModel::setValues(const WidgetConfigValues &values)
{
    m_values = values;
    m_twoThemes->setCurrent(values.theme);
    m_fourThemes->setCurrent(values.theme);
    m_lockScreenThemes->setCurrent(values.theme);
    m_colors->setCurrent(values.color);
    m_textColors->setCurrent(values.color);
    m_layouts->setCurrent(values.layout);
    m_highlightStyles->setCurrent(values.highlightStyle);
    m_displayModes->setCurrent(values.displayMode);
    emit valuesChanged();
}

// The member pointer names the option to change. The edit is made on a copy and handed to
// setValues, since writing m_values directly would leave the selectors and bindings behind.
void WidgetConfigModel::setText(QString WidgetConfigValues::*field, const QString &value)
{
    WidgetConfigValues values = m_values;
    values.*field = value;
    setValues(values);
}

void WidgetConfigModel::setFlag(bool WidgetConfigValues::*field, bool value)
{
    WidgetConfigValues values = m_values;
    values.*field = value;
    setValues(values);
}

void WidgetConfigModel::setTheme(const QString &value) { setText(&WidgetConfigValues::theme, value); }
void WidgetConfigModel::setColor(const QString &value) { setText(&WidgetConfigValues::color, value); }
void WidgetConfigModel::setLayout(const QString &value) { setText(&WidgetConfigValues::layout, value); }
void WidgetConfigModel::setDisplayMode(const QString &value) { setText(&WidgetConfigValues::displayMode, value); }
void WidgetConfigModel::setHighlightStyle(const QString &value)
{
    setText(&WidgetConfigValues::highlightStyle, value);
}
void WidgetConfigModel::setShowCountdown(bool value) { setFlag(&WidgetConfigValues::showCountdown, value); }
void WidgetConfigModel::setDimPastPrayers(bool value) { setFlag(&WidgetConfigValues::dimPastPrayers, value); }
void WidgetConfigModel::setShowHijriDate(bool value) { setFlag(&WidgetConfigValues::showHijriDate, value); }
void WidgetConfigModel::setShowSunrise(bool value) { setFlag(&WidgetConfigValues::showSunrise, value); }
void WidgetConfigModel::setShowLargeCountdown(bool value)
{
    setFlag(&WidgetConfigValues::showLargeCountdown, value);
}

// Lets one QML handler serve every switch by passing the option's name. The names must match those
// the sections supply; an unknown one changes nothing.
void WidgetConfigModel::setSwitch(const QString &field, bool value)
{
    static const QHash<QString, bool WidgetConfigValues::*> fields{
        {QStringLiteral("showCountdown"), &WidgetConfigValues::showCountdown},
        {QStringLiteral("dimPastPrayers"), &WidgetConfigValues::dimPastPrayers},
        {QStringLiteral("showHijriDate"), &WidgetConfigValues::showHijriDate},
        {QStringLiteral("showSunrise"), &WidgetConfigValues::showSunrise},
        {QStringLiteral("showLargeCountdown"), &WidgetConfigValues::showLargeCountdown},
    };
    const auto found = fields.constFind(field);
    if (found != fields.cend())
        setFlag(*found, value);
}

void WidgetConfigModel::start()
{
    if (m_started)
        return;
    // Set before the load begins, so the key can no longer change and a second start does not read
    // again.
    m_started = true;
    spawnGuarded(QStringLiteral("widget configuration load"), loadCurrentConfiguration());
}

QCoro::Task<> WidgetConfigModel::loadCurrentConfiguration()
{
    // The page can be closed while the store opens, which destroys this object. From the first
    // co_await on, members may be used only after self has been checked.
    QPointer<WidgetConfigModel> self(this);
    const QString key = m_configKey;
    // The services outlive this page while the read waits.
    const WidgetConfigServices services = m_services;
    try {
        QCoro::Task<Preferences *> opening = services.preferences();
        Preferences *preferences = co_await std::move(opening);
        // A page closed meanwhile takes nothing more.
        if (!self)
            co_return;
        setValues(WidgetConfigStore::load(key, *preferences));
    } catch (...) {
        // Logged before the check of self because it touches no member, so a failure is recorded
        // even when the page is gone.
        debugPrint(QStringLiteral("Error loading configuration: ") + describeException(std::current_exception()));
        if (!self)
            co_return;
    }
    // Also after a failed read: the values shown are then the ones to save.
    m_loaded = true;
    // canSave depends on m_loaded, so this is what enables the save button.
    emit stateChanged();
}

void WidgetConfigModel::save()
{
    // Returns without waiting for the write; the coroutine reports its own outcome.
    user_action::spawn(QStringLiteral("widget configuration save"), saveConfiguration());
}

QCoro::Task<> WidgetConfigModel::saveConfiguration()
{
    // Covers both a tap before the load has ended and a second tap during a save; either ends here
    // without a message.
    if (!canSave())
        co_return;
    QPointer<WidgetConfigModel> self(this);
    // One save writes one set of options, whatever is edited meanwhile.
    const WidgetConfigValues values = m_values;
    const QString key = m_configKey;
    const WidgetConfigServices services = m_services;
    // Set before the first co_await, so a second tap while this save waits is turned away by
    // canSave.
    m_saving = true;
    emit stateChanged();
    try {
        QCoro::Task<Preferences *> opening = services.preferences();
        Preferences *preferences = co_await std::move(opening);
        // The key, values and services are locals of this coroutine and stay alive until the write
        // ends, even if the model is destroyed. The storage lookup sits inside the try, so an
        // exception from it is reported like a failed write.
        QCoro::Task<> writing = WidgetConfigStore::save(key, values, WidgetConfigStore::writerFor(*preferences),
                                                        services.storage(), services.nowMs);
        co_await std::move(writing);
    } catch (...) {
        debugPrint(QStringLiteral("Error saving configuration: ") + describeException(std::current_exception()));
        if (!self)
            co_return;
        // Cleared before the signal so that listeners see canSave true again. The page stays open
        // with the edits in place, and the user can retry.
        m_saving = false;
        emit stateChanged();
        services.toast(QStringLiteral("Error saving configuration"), QColor::fromRgba(kErrorColor), kErrorOutline);
        co_return;
    }
    // The options are already written at this point. If the page is gone, neither the toast nor
    // close may follow: close pops the navigator and could take away a different page.
    if (!self)
        co_return;
    m_saving = false;
    emit stateChanged();
    // Uses the local services, so no member is needed after stateChanged has run its listeners.
    // Closing comes last because it may destroy this model.
    services.toast(QStringLiteral("Widget configuration saved!"), QColor::fromRgba(kSavedColor), kCheckCircleOutline);
    services.close();
}

// Does not ask canSave, so the page can be left even while the load is still running.
void WidgetConfigModel::done() { m_services.close(); }

MIQVERA_PHONE_ROUTE(Page, "WidgetConfigurationScreen",
                    "qrc:/Miqvera/ui/features/home_widgets/views/WidgetConfigurationScreen.qml")

#include "moc_widget_config_model.cpp"
