/*
 * Builds a row for each desktop widget and turns the controls' ids and values into calls on the
 * floating-widget service. Setters that take an id or a size check it, then wrap one service call
 * in a lambda and pass it to run(), which starts it as an action on the page. Nothing is updated
 * here after a call: the service's signals arrive as changed() and the properties are read again.
 * Service and page are both held by QPointer; without a service the rows use default states, and
 * without a page run() does nothing.
 */
#include "ui/features/desktop/view_models/preferences_widgets_group_model.h"

#include "ui/features/desktop/services/windows_floating_widget_service.h"

#include <functional>
#include <stdexcept>

namespace {

// The fixed texts of a row; its changing part comes from WindowsWidgetState.
struct WidgetTexts {
    const char *label;
    const char *description;
    const char *glyph;
};

// In the order of kWindowsDesktopWidgets.
const WidgetTexts kWidgetTexts[] = {
    {"Next prayer", "The next prayer, its countdown and the sky of the current time", "picture-in-picture"},
    {"Next prayer pill", "A slim countdown with a progress ring", "timer"},
    {"Sun ring", "The sun or moon travels round as the prayer time passes", "sun"},
    {"Hijri date", "Today\u2019s Hijri date, the moon and the next Islamic date", "moon"},
    {"Wallpaper text",
     "Large text straight on your wallpaper. Clicks pass through it: hold Alt to drag it or right-click it.",
     "text-aa"},
};

// The percent is both the value offered to the view and the scale passed to the service.
struct SizeOption {
    int percent;
    const char *label;
};

// The size options, the selected size and the check in setSize() all come from this table, so a
// new size is added here alone.
const SizeOption kSizes[] = {{100, "Small"}, {125, "Medium"}, {150, "Large"}};

// The coroutine keeps the guard and the call by value: the action that made
// it may be gone before the host answers.
QCoro::Task<bool> onService(QPointer<WindowsFloatingWidgetService> service,
                            std::function<QCoro::Task<>(WindowsFloatingWidgetService &)> call)
{
    // Tested when the operation runs, not when it is built, so a service destroyed in between
    // becomes an exception and not a call through a null pointer.
    if (!service)
        throw std::runtime_error("no floating-widget service");
    QCoro::Task<> calling = call(*service);
    co_await calling;
    co_return true;
}

QVariantMap option(const QVariant &value, const QString &label)
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}

} // namespace

PreferencesWidgetRow preferencesWidgetRow(WindowsDesktopWidget widget, const WindowsWidgetState &state)
{
    // The enum value is the index, so kWidgetTexts needs one entry per widget, in the same order
    // as the enum.
    const WidgetTexts &texts = kWidgetTexts[static_cast<int>(widget)];
    PreferencesWidgetRow row;
    row.id = widgetId(widget);
    row.label = QString::fromUtf8(texts.label);
    row.description = QString::fromUtf8(texts.description);
    row.glyph = QString::fromLatin1(texts.glyph);
    row.supportsStyle = supportsStyle(widget);
    row.visible = state.visible;
    row.alwaysOnTop = state.alwaysOnTop;
    row.locked = state.locked;
    row.style = styleId(state.style);
    return row;
}

std::optional<int> selectedWidgetSize(int scale)
{
    // Only an exact match selects an option: 125 returns 125, while 110 returns nothing.
    for (const SizeOption &size : kSizes) {
        if (size.percent == scale)
            return scale;
    }
    return std::nullopt;
}

PreferencesWidgetsGroupModel::PreferencesWidgetsGroupModel(QObject *parent)
    : PreferencesWidgetsGroupModel(&WindowsFloatingWidgetService::instance(), parent)
{
}

PreferencesWidgetsGroupModel::PreferencesWidgetsGroupModel(WindowsFloatingWidgetService *service, QObject *parent)
    : QObject(parent), m_service(service)
{
    // A null service is accepted. The object then has nothing to listen to, and its getters fall
    // back to defaults.
    if (!service)
        return;
    // All three signals end in the one changed(), so whichever fires makes the view read all the
    // notifying properties again.
    QObject::connect(service, &WindowsFloatingWidgetService::statesChanged, this,
                     &PreferencesWidgetsGroupModel::changed);
    QObject::connect(service, &WindowsFloatingWidgetService::scaleChanged, this,
                     &PreferencesWidgetsGroupModel::changed);
    QObject::connect(service, &WindowsFloatingWidgetService::wallTextDarkChanged, this,
                     &PreferencesWidgetsGroupModel::changed);
}

QList<PreferencesWidgetRow> PreferencesWidgetsGroupModel::rows() const
{
    QList<PreferencesWidgetRow> rows;
    for (const WindowsDesktopWidget widget : kWindowsDesktopWidgets)
        rows.append(preferencesWidgetRow(widget, m_service ? m_service->stateOf(widget) : WindowsWidgetState{}));
    return rows;
}

bool PreferencesWidgetsGroupModel::anyVisible() const
{
    if (!m_service)
        return false;
    for (const WindowsDesktopWidget widget : kWindowsDesktopWidgets) {
        if (m_service->stateOf(widget).visible)
            return true;
    }
    return false;
}

QVariantList PreferencesWidgetsGroupModel::styleOptions() const
{
    // These values must stay the same as the ids setStyle() accepts; a style added only here would
    // be offered and then ignored.
    return {option(QStringLiteral("sky"), QStringLiteral("Sky")), option(QStringLiteral("glass"), QStringLiteral("Glass")),
            option(QStringLiteral("solid"), QStringLiteral("Solid"))};
}

QVariantList PreferencesWidgetsGroupModel::wallTextOptions() const
{
    // The values are real booleans, so they compare directly with wallTextDark and can be passed
    // to setWallTextDark() as they are.
    return {option(false, QStringLiteral("Light text")), option(true, QStringLiteral("Dark text"))};
}

QVariantList PreferencesWidgetsGroupModel::sizeOptions() const
{
    QVariantList options;
    for (const SizeOption &size : kSizes)
        options.append(option(size.percent, QString::fromLatin1(size.label)));
    return options;
}

QVariant PreferencesWidgetsGroupModel::selectedSizeValue() const
{
    const std::optional<int> size = m_service ? selectedWidgetSize(m_service->scale()) : std::nullopt;
    // An invalid QVariant reaches QML as undefined, so a stored scale of 110 leaves no size
    // selected.
    return size ? QVariant(*size) : QVariant();
}

bool PreferencesWidgetsGroupModel::wallTextDark() const { return m_service && m_service->wallTextDark(); }

void PreferencesWidgetsGroupModel::setPage(PreferencesModel *page)
{
    if (m_page == page)
        return;
    m_page = page;
    emit changed();
}

void PreferencesWidgetsGroupModel::run(ServiceCall call, const QString &failure)
{
    // Without a page there is no routine to run the call, so it is dropped before it reaches the
    // service.
    if (!m_page)
        return;
    PreferencesModel::Action action;
    // Callers pass the text without its full stop: "Could not lock the widget" becomes "Could not
    // lock the widget."
    action.failureText = failure + QStringLiteral(".");
    // Captures the service pointer and the call but not this, so the action can finish after this
    // object is gone. onService() receives its own copy of the call.
    action.operation = [service = m_service, call = std::move(call)]() { return onService(service, call); };
    m_page->start(std::move(action));
}

void PreferencesWidgetsGroupModel::setVisible(const QString &id, bool visible)
{
    const std::optional<WindowsDesktopWidget> widget = windowsDesktopWidgetFromId(id);
    if (!widget)
        return;
    run([widget = *widget, visible](WindowsFloatingWidgetService &s) { return s.setVisible(widget, visible); },
        QStringLiteral("Could not show the widget"));
}

void PreferencesWidgetsGroupModel::setStyle(const QString &id, const QString &style)
{
    const std::optional<WindowsDesktopWidget> widget = windowsDesktopWidgetFromId(id);
    // Tested as text before windowsWidgetStyleFromId() converts it, so an unknown style such as
    // "paper" never reaches the service.
    const bool known = style == QLatin1String("sky") || style == QLatin1String("glass") ||
                       style == QLatin1String("solid");
    if (!widget || !known)
        return;
    run([widget = *widget, chosen = windowsWidgetStyleFromId(style)](WindowsFloatingWidgetService &s) {
            return s.setStyle(widget, chosen);
        },
        QStringLiteral("Could not change the widget style"));
}

void PreferencesWidgetsGroupModel::toggleOnTop(const QString &id)
{
    const std::optional<WindowsDesktopWidget> widget = windowsDesktopWidgetFromId(id);
    // The service is needed here already, not just inside run(), because the new value is derived
    // from its current state.
    if (!widget || !m_service)
        return;
    // The target is worked out at the click and captured as a fixed value. A widget now on top
    // gives false, and the action sets false when it runs; it does not flip whatever state it
    // finds then.
    const bool onTop = !m_service->stateOf(*widget).alwaysOnTop;
    run([widget = *widget, onTop](WindowsFloatingWidgetService &s) { return s.setAlwaysOnTop(widget, onTop); },
        QStringLiteral("Could not change the widget layer"));
}

void PreferencesWidgetsGroupModel::toggleLocked(const QString &id)
{
    const std::optional<WindowsDesktopWidget> widget = windowsDesktopWidgetFromId(id);
    if (!widget || !m_service)
        return;
    // Fixed at the click, as in toggleOnTop(), so a change made from the widget's own menu in the
    // meantime does not reverse the request.
    const bool locked = !m_service->stateOf(*widget).locked;
    run([widget = *widget, locked](WindowsFloatingWidgetService &s) { return s.setLocked(widget, locked); },
        QStringLiteral("Could not lock the widget"));
}

void PreferencesWidgetsGroupModel::setWallTextDark(bool dark)
{
    run([dark](WindowsFloatingWidgetService &s) { return s.setWallTextDark(dark); },
        QStringLiteral("Could not change the text colour"));
}

void PreferencesWidgetsGroupModel::setSize(int percent)
{
    // The lookup serves as the range check: 125 passes, 110 is ignored.
    if (!selectedWidgetSize(percent))
        return;
    run([percent](WindowsFloatingWidgetService &s) { return s.setScale(percent); },
        QStringLiteral("Could not change the widget size"));
}

void PreferencesWidgetsGroupModel::resetPositions()
{
    run([](WindowsFloatingWidgetService &s) { return s.resetPositions(); },
        QStringLiteral("Could not reset the widgets"));
}

#include "moc_preferences_widgets_group_model.cpp"
