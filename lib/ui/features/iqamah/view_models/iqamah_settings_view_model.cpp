/*
 * Holds the working copy of the iqamah settings between loading and saving. Each edit builds a
 * changed config and hands it to _update(), which keeps it, marks it unsaved, passes it to the row
 * model and signals. Nothing reaches the repository until save(), a coroutine that may outlive
 * this object and so checks for it after waiting.
 */
#include "ui/features/iqamah/view_models/iqamah_settings_view_model.h"

#include <QPointer>

#include <algorithm>
#include <chrono>

#include "data/repositories/iqamah_repository.h"
#include "data/services/messages/snack_bar_service.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/user_action.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

using namespace std::chrono_literals;

IqamahSettingsViewModel::IqamahSettingsViewModel(QObject *parent)
    : IqamahSettingsViewModel(sl.get<IqamahRepository>(), parent)
{
}

// The config is read through m_repository and the rows are built from m_config, so the class must
// declare the three members in this order.
IqamahSettingsViewModel::IqamahSettingsViewModel(std::shared_ptr<IqamahRepository> repository, QObject *parent)
    : QObject(parent),
      m_repository(std::move(repository)),
      m_config(m_repository->getConfig()),
      m_offsets(new IqamahOffsetListModel(m_config, this))
{
}

IqamahSettingsViewModel::~IqamahSettingsViewModel() = default;

// The rows are updated before the signal, so a handler of changed() already finds them matching
// the config.
void IqamahSettingsViewModel::_update(const IqamahConfig &config)
{
    m_config = config;
    m_hasChanges = true;
    m_offsets->setConfig(m_config);
    emit changed();
}

void IqamahSettingsViewModel::setEnabled(bool enabled) { _update(m_config.copyWith({.enabled = enabled})); }

void IqamahSettingsViewModel::setNotificationEnabled(bool enabled)
{
    _update(m_config.copyWith({.notificationEnabled = enabled}));
}

void IqamahSettingsViewModel::setLiveActivityEnabled(bool enabled)
{
    _update(m_config.copyWith({.liveActivityEnabled = enabled}));
}

// An unknown name is ignored, so no stray entry gets into the config. The other prayers' switches
// are carried over in the copied map.
void IqamahSettingsViewModel::setPrayerEnabled(const QString &prayer, bool enabled)
{
    if (!IqamahConfig::prayers().contains(prayer))
        return;
    IqamahConfig::Switches switches = m_config.prayerEnabled();
    switches.insert(prayer, enabled);
    _update(m_config.copyWith({.prayerEnabled = switches}));
}

void IqamahSettingsViewModel::adjustOffset(const QString &prayer, int step)
{
    if (!IqamahConfig::prayers().contains(prayer))
        return;
    // Starts from the default if the prayer has no stored offset. A step of 5 from 118 stops at
    // 120, and -5 from 3 stops at 1.
    const int current = IqamahOffsetListModel::offsetOf(m_config, prayer);
    // In 64 bits, so no step from QML can overflow before the clamp.
    const qint64 moved = std::clamp<qint64>(qint64(current) + step, IqamahOffsetListModel::kMinOffset,
                                            IqamahOffsetListModel::kMaxOffset);
    IqamahConfig::Offsets offsets = m_config.offsets();
    offsets.insert(prayer, int(moved));
    _update(m_config.copyWith({.offsets = offsets}));
}

void IqamahSettingsViewModel::resetOffsetsToDefaults()
{
    _update(m_config.copyWith({.offsets = IqamahConfig::defaultOffsets()}));
}

QCoro::Task<> IqamahSettingsViewModel::save()
{
    QPointer<IqamahSettingsViewModel> self(this);
    // The repository outlives this screen's model if the screen closes mid-save.
    const std::shared_ptr<IqamahRepository> repository = m_repository;
    QCoro::Task<> saving = repository->saveConfig(m_config);
    co_await std::move(saving);
    // The object may have been destroyed during the wait, so no member is touched before this
    // test. If the save throws, these lines are skipped and the changes stay marked unsaved.
    if (!self)
        co_return;
    m_hasChanges = false;
    emit changed();
}

void IqamahSettingsViewModel::saveFromScreen()
{
    // A failed save is reported and otherwise leaves the screen as it is:
    // the Save buttons stay for another try.
    user_action::spawn(QStringLiteral("iqamah settings save failed"), _saveFromScreen());
}

// The message appears only after a save that didn't throw. save() also returns normally when the
// object is gone, hence a second check here.
QCoro::Task<> IqamahSettingsViewModel::_saveFromScreen()
{
    QPointer<IqamahSettingsViewModel> self(this);
    QCoro::Task<> saving = save();
    co_await std::move(saving);
    if (self)
        SnackBarService::instance().show(QStringLiteral("Iqamah settings saved"), QColor(0x32, 0x32, 0x32), 2s);
}

MIQVERA_PHONE_ROUTE(Page, "IqamahSettingsScreen", "qrc:/Miqvera/ui/features/iqamah/views/IqamahSettingsScreen.qml")

#include "moc_iqamah_settings_view_model.cpp"
