#include "ui/features/desktop/view_models/preferences_this_pc_group_model.h"

#include "app/root_providers.h"
#include "ui/features/desktop/view_models/today_view_model.h"

QString trayTooltipSelection(MenubarTitleFormat format)
{
    return menubarTitleFormatId(format == MenubarTitleFormat::time ? MenubarTitleFormat::time
                                                                   : MenubarTitleFormat::nameCountdown);
}

PreferencesThisPcGroupModel::PreferencesThisPcGroupModel(QObject *parent) : PreferencesThisPcGroupModel(Reload{}, parent)
{
}

PreferencesThisPcGroupModel::PreferencesThisPcGroupModel(Reload reload, QObject *parent)
    : QObject(parent), m_reload(std::move(reload))
{
    connect(&MenubarChannel::instance(), &MenubarChannel::formatChanged, this, &PreferencesThisPcGroupModel::changed);
}

QVariantList PreferencesThisPcGroupModel::trayOptions() const
{
    return {QVariantMap{{QStringLiteral("value"), menubarTitleFormatId(MenubarTitleFormat::nameCountdown)},
                        {QStringLiteral("label"), QStringLiteral("Asr \u00b7 11m")}},
            QVariantMap{{QStringLiteral("value"), menubarTitleFormatId(MenubarTitleFormat::time)},
                        {QStringLiteral("label"), QStringLiteral("Asr 3:16 PM")}}};
}

void PreferencesThisPcGroupModel::setTrayFormat(const QString &id)
{
    const MenubarTitleFormat format = menubarTitleFormatFromId(id);
    if (id != menubarTitleFormatId(format))
        return;
    MenubarChannel::setFormat(format);
    if (m_reload) {
        m_reload();
    } else if (RootProviders *root = RootProviders::current()) {
        root->todayViewModel()->load();
    }
}
