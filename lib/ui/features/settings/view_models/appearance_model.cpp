/*
 * Puts the look of the app before QML and turns each choice into a write. Theme, display mode and
 * font size are read from the theme provider on every call, and its changed signal is passed on as
 * the model's own, so no copy can go stale. The home presentation is the exception: it is read
 * from its store once, at construction, then kept in a field. A font size reaches the provider by
 * two ways, from the buttons through step() and from the slider through snapToStop().
 */
#include "ui/features/settings/view_models/appearance_model.h"

#include <cmath>

#include "providers/desktop_theme_provider.h"
#include "providers/home_variant.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/root_providers.h"
#include "ui/core/user_action.h"
#include "utils/guarded.h"

namespace {

// Steps of 0.05 do not add up exactly in binary; a value this close to a
// position is that position.
constexpr double kSnapTolerance = 1e-9;

} // namespace

const QList<double> &AppearanceModel::fontScaleStops()
{
    // Neighbours lie kStep apart, so a button press at one position lands on the next; change the
    // two together.
    static const QList<double> stops{0.8, 0.85, 0.9, 0.95, 1.0};
    return stops;
}

AppearanceModel::AppearanceModel(QObject *parent)
    : AppearanceModel(RootProviders::currentTheme(),
                      [](QString route, QVariantMap args) {
                          return PhoneNavigator::instance().push(std::move(route), std::move(args));
                      },
                      parent)
{
}

AppearanceModel::AppearanceModel(ThemeProvider *theme, SettingsServices::Open push, QObject *parent)
    : QObject(parent), m_theme(theme), m_push(std::move(push))
{
    if (m_theme)
        connect(m_theme, &ThemeProvider::changed, this, &AppearanceModel::changed);
    // A store that cannot be read leaves the switch on "Immersive".
    runGuarded(QStringLiteral("appearance: home presentation"),
               [this]() { m_presentation = HomeVariant::getPresentation(); });
}

QString AppearanceModel::themeName() const { return m_theme ? m_theme->activeTheme().name : QString(); }

QList<QColor> AppearanceModel::themeGradient() const { return m_theme ? m_theme->colors().gradient : QList<QColor>(); }

int AppearanceModel::themeMode() const { return m_theme ? int(m_theme->themeMode()) : int(ThemeProvider::System); }

QVariantList AppearanceModel::displayModes()
{
    const auto entry = [](ThemeProvider::ThemeMode mode, const char *label, const char *icon) {
        return QVariantMap{{QStringLiteral("mode"), int(mode)},
                           {QStringLiteral("label"), QString::fromUtf8(label)},
                           {QStringLiteral("icon"), QString::fromUtf8(icon)}};
    };
    return {entry(ThemeProvider::System, "System Default", "brightness_auto"),
            entry(ThemeProvider::Light, "Light Mode", "light_mode"),
            entry(ThemeProvider::Dark, "Dark Mode", "dark_mode")};
}

QString AppearanceModel::modeIcon() const
{
    // Asks whether it is dark now, not which mode is chosen, since "System Default" alone does not
    // tell which icon fits.
    return m_theme && m_theme->isDarkMode() ? QStringLiteral("dark_mode") : QStringLiteral("light_mode");
}

// Without a provider this is the minimum, so canDecrease() is false; step() has its own check for
// the other button.
double AppearanceModel::fontScale() const { return m_theme ? m_theme->fontScale() : ThemeProvider::kMinFontScale; }

QString AppearanceModel::fontScalePercentage() const { return m_theme ? m_theme->fontScalePercentage() : QString(); }

void AppearanceModel::setThemeMode(int mode)
{
    // A number outside the enum is dropped before the cast. The bounds hold only while System is
    // the lowest value and Dark the highest.
    if (m_theme && mode >= ThemeProvider::System && mode <= ThemeProvider::Dark)
        m_theme->setThemeMode(ThemeProvider::ThemeMode(mode));
}

double AppearanceModel::snapToStop(double value)
{
    // For 0.87 the distances to 0.85 and 0.9 are 0.02 and 0.03, so 0.85 wins. A value beyond the
    // ends takes the end: 0.5 gives 0.8 and 1.4 gives 1.0.
    const QList<double> &stops = fontScaleStops();
    double nearest = stops.constFirst();
    for (double stop : stops) {
        if (std::abs(stop - value) < std::abs(nearest - value))
            nearest = stop;
    }
    return nearest;
}

void AppearanceModel::step(double by)
{
    if (!m_theme)
        return;
    // A minus press at 0.9 gives 0.85 but for a rounding error, and becomes exactly the 0.85 of
    // the list. At 0.87 it gives 0.82, which is 0.02 from the nearest position and so stays 0.82.
    double next = m_theme->fontScale() + by;
    // A stored scale between two positions keeps its offset; only the
    // rounding of the sum is taken away, so a press never leaves the
    // minus button enabled at "80%".
    if (std::abs(snapToStop(next) - next) < kSnapTolerance)
        next = snapToStop(next);
    m_theme->setFontScale(next);
}

void AppearanceModel::decreaseFontScale()
{
    if (canDecrease())
        step(-kStep);
}

void AppearanceModel::increaseFontScale()
{
    if (canIncrease())
        step(kStep);
}

void AppearanceModel::setSliderValue(double value)
{
    // NaN and the infinities would make every comparison in snapToStop() fail and come out as 0.8,
    // so they are dropped here.
    if (m_theme && std::isfinite(value))
        m_theme->setFontScale(snapToStop(value));
}

void AppearanceModel::choosePresentation(const QString &value)
{
    if (value != QLatin1String("calm") && value != QLatin1String("immersive"))
        return;
    // A failing store throws before the field changes: the switch stays.
    user_action::run(QStringLiteral("appearance: home presentation"), [this, value]() {
        HomeVariant::setPresentation(value);
        m_presentation = value;
        emit changed();
    });
}

void AppearanceModel::openThemeSelector()
{
    // The tile follows the theme provider; the selector's answer adds nothing.
    user_action::spawn(QStringLiteral("appearance: theme selector"),
                 [](SettingsServices::Open push) -> QCoro::Task<> {
                     // The function comes in as a parameter, not a capture: parameters live in the
                     // coroutine's frame, while captures would go with the lambda object at the
                     // end of the statement.
                     co_await push(QStringLiteral("ThemeSelectorScreen"), {});
                 }(m_push));
}

MIQVERA_PHONE_ROUTE(Page, "AppearanceSettingsScreen",
                    "qrc:/Miqvera/ui/features/settings/views/AppearanceSettingsScreen.qml")

#include "moc_appearance_model.cpp"
