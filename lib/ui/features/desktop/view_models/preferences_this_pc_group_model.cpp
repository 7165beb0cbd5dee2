/*
 * Drives launch at login and the tray tooltip format for one settings group. The launch switch
 * builds an action whose operation awaits the injected setter, and the page shows the new value
 * through the store step. The tray format bypasses the page: it goes straight to MenubarChannel,
 * whose formatChanged signal comes back as changed() so that the selection is read again.
 */
#include "ui/features/desktop/view_models/preferences_this_pc_group_model.h"

#include "ui/features/desktop/services/preferences_group_services.h"
#include "ui/features/desktop/services/windows_launch_at_login_service.h"

namespace {

QCoro::Task<> setHostLaunchAtLogin(bool on)
{
    QCoro::Task<> setting = WindowsLaunchAtLoginService::instance().setEnabled(on);
    co_await setting;
}

// The setter is held by value: the action that made this may be gone before
// the host answers.
QCoro::Task<bool> applyLaunchAtLogin(PreferencesThisPcGroupModel::LaunchSetter setter, bool on)
{
    QCoro::Task<> setting = setter(on);
    co_await setting;
    // Reached only when the setter finished without throwing, which is what counts as success
    // here.
    co_return true;
}

} // namespace

QString trayTooltipSelection(MenubarTitleFormat format)
{
    return menubarTitleFormatId(format == MenubarTitleFormat::time ? MenubarTitleFormat::time
                                                                   : MenubarTitleFormat::nameCountdown);
}

PreferencesThisPcGroupModel::PreferencesThisPcGroupModel(QObject *parent)
    : PreferencesThisPcGroupModel(Services{setHostLaunchAtLogin, PreferencesToday::process()}, parent)
{
}

PreferencesThisPcGroupModel::PreferencesThisPcGroupModel(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
    connect(&MenubarChannel::instance(), &MenubarChannel::formatChanged, this, &PreferencesThisPcGroupModel::changed);
}

void PreferencesThisPcGroupModel::setPage(PreferencesModel *page)
{
    if (m_page == page)
        return;
    m_page = page;
    emit changed();
}

QVariantList PreferencesThisPcGroupModel::trayOptions() const
{
    return {QVariantMap{{QStringLiteral("value"), menubarTitleFormatId(MenubarTitleFormat::nameCountdown)},
                        {QStringLiteral("label"), QStringLiteral("Asr \u00b7 11m")}},
            QVariantMap{{QStringLiteral("value"), menubarTitleFormatId(MenubarTitleFormat::time)},
                        {QStringLiteral("label"), QStringLiteral("Asr 3:16 PM")}}};
}

void PreferencesThisPcGroupModel::toggleLaunchAtLogin(bool on)
{
    // Calling an empty std::function would throw, so a group built without a setter ignores the
    // switch.
    if (!m_page || !m_services.setLaunchAtLogin)
        return;
    QPointer<PreferencesModel> page = m_page;
    PreferencesModel::Action action;
    action.failureText = QStringLiteral("Could not change the Windows sign-in setting.");
    action.clearsMessage = true;
    action.operation = [setter = m_services.setLaunchAtLogin, on]() { return applyLaunchAtLogin(setter, on); };
    action.store = [page, on]() {
        // The page may close before the host answers; the host's setting has then changed and
        // there is nothing to update.
        if (page)
            page->setLaunchAtLogin(on);
    };
    m_page->start(std::move(action));
}

void PreferencesThisPcGroupModel::setTrayFormat(const QString &id)
{
    // The control offers these two only.
    const MenubarTitleFormat format = menubarTitleFormatFromId(id);
    if (format != MenubarTitleFormat::nameCountdown && format != MenubarTitleFormat::time)
        return;
    // Converting back catches an unknown id that the parser maps to an offered format: if "foo"
    // came out as time, "time" differs from "foo" and the call is ignored.
    if (id != menubarTitleFormatId(format))
        return;
    MenubarChannel::setFormat(format);
    // Loaded after the format is set, so the reload already finds the new one.
    if (m_services.today)
        m_services.today->load();
}

#include "moc_preferences_this_pc_group_model.cpp"
