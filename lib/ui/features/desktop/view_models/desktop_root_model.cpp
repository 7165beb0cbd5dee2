/*
 * Reads the stored city and country through a reader function and turns them into the stage the
 * desktop root shows. The constructor starts check() without waiting for it, so the model begins
 * in Waiting and reports the outcome through stageChanged. Later changes also go through
 * setStage(), which stays silent when the stage is the same.
 */
#include "ui/features/desktop/view_models/desktop_root_model.h"

#include <QPointer>

#include "preferences/preferences.h"
#include "utils/guarded.h"

namespace {

std::pair<std::optional<QString>, std::optional<QString>> storedPlace()
{
    Preferences *preferences = Preferences::shared();
    // Without an open store both values are absent, which stageFor() turns into Onboarding.
    if (!preferences)
        return {};
    return {preferences->getString(QStringLiteral("user_city")), preferences->getString(QStringLiteral("user_country"))};
}

// Gives the direct read the coroutine form that PlaceReader asks for.
QCoro::Task<std::pair<std::optional<QString>, std::optional<QString>>> readStoredPlace() { co_return storedPlace(); }

bool isSet(const std::optional<QString> &value) { return value && !value->trimmed().isEmpty(); }

} // namespace

DesktopRootModel::DesktopRootModel(QObject *parent) : DesktopRootModel(readStoredPlace, parent) {}

DesktopRootModel::DesktopRootModel(PlaceReader readPlace, QObject *parent)
    : QObject(parent), m_readPlace(std::move(readPlace))
{
    spawnGuarded(QStringLiteral("Could not read the stored city"), check());
}

QCoro::Task<> DesktopRootModel::check()
{
    QPointer<DesktopRootModel> self(this);
    auto reading = m_readPlace();
    const auto [city, country] = co_await std::move(reading);
    // Only a model still waiting takes the result, so a slow read cannot undo finishOnboarding().
    if (!self || self->m_stage != Waiting)
        co_return;
    self->setStage(stageFor(city, country));
}

DesktopRootModel::Stage DesktopRootModel::stageFor(const std::optional<QString> &city,
                                                   const std::optional<QString> &country)
{
    return isSet(city) && isSet(country) ? Shell : Onboarding;
}

bool DesktopRootModel::opensTheShell()
{
    const auto [city, country] = storedPlace();
    return stageFor(city, country) == Shell;
}

void DesktopRootModel::finishOnboarding() { setStage(Shell); }

void DesktopRootModel::setStage(Stage stage)
{
    if (stage == m_stage)
        return;
    m_stage = stage;
    emit stageChanged();
}

#include "moc_desktop_root_model.cpp"
