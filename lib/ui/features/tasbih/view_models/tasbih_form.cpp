/*
 * Runs one save from button to closed dialog for the forms that derive from it. A press goes
 * through save into saveNow, which validates, raises the saving flag, awaits the subclass's write
 * and then asks the presence callbacks whether a dialog is left to close. The form may be
 * destroyed during the write, so nothing after it touches a member without checking first.
 */
#include "ui/features/tasbih/view_models/tasbih_form.h"

#include <chrono>
#include <exception>

#include "data/repositories/tasbih_repository.h"
#include "data/services/messages/snack_bar_service.h"
#include "data/services/phone/haptics.h"
#include "providers/desktop_theme_provider.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/root_providers.h"
#include "ui/core/user_action.h"
#include "utils/crash_reporter.h"
#include "utils/guarded.h"

using namespace std::chrono_literals;

namespace {

QColor errorColor()
{
    if (RootProviders *providers = RootProviders::current())
        return providers->themeProvider()->colors().error;
    return AppThemeColors().error;
}

// Turns saveNow's bool into the plain task that save hands on, checking the form before it is
// used.
QCoro::Task<> tasbihSaveOf(QPointer<TasbihForm> form)
{
    if (form)
        co_await form->saveNow();
}

} // namespace

TasbihForm::TasbihForm(std::shared_ptr<TasbihRepository> repository, std::shared_ptr<Haptics> haptics,
                       const Clock &clock, bool isEdit, QObject *parent)
    : QObject(parent), m_repository(std::move(repository)), m_clock(clock), m_haptics(std::move(haptics)),
      m_isEdit(isEdit)
{
    // The dialog pointer clears itself when the item is destroyed, so a dead dialog counts as not
    // shown.
    m_presence.shown = [this]() { return m_dialog && PhoneNavigator::instance().isInOpenModal(m_dialog); };
    m_presence.close = [this]() { PhoneNavigator::instance().closeModalOf(m_dialog, QVariant(true)); };
}

void TasbihForm::setDialog(QQuickItem *dialog)
{
    if (m_dialog == dialog)
        return;
    m_dialog = dialog;
    emit dialogChanged();
}

void TasbihForm::assign(QString &field, const QString &value)
{
    if (field == value)
        return;
    field = value;
    emit changed();
}

void TasbihForm::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    emit changed();
}

void TasbihForm::save() { user_action::spawn(QStringLiteral("tasbih dialog save failed"), tasbihSaveOf(this)); }

QCoro::Task<bool> TasbihForm::saveNow()
{
    // A second press during a write ends here, so one form never has two writes running.
    if (m_saving || !validate())
        co_return false;
    // Taken before the write suspends: the tick and the error text must not depend on the form
    // afterwards.
    QPointer<TasbihForm> self(this);
    const std::shared_ptr<Haptics> haptics = m_haptics;
    const QString prefix = errorPrefix();
    setSaving(true);
    bool written = false;
    try {
        QCoro::Task<> writing = write();
        co_await std::move(writing);
        written = true;
        if (self && self->m_presence.shown()) {
            self->m_presence.close();
            haptics->lightImpact();
        }
    } catch (...) {
        const QString error = describeException(std::current_exception());
        if (self && self->m_presence.shown())
            SnackBarService::instance().show(prefix + error, errorColor(), 4s);
    }
    if (self)
        self->setSaving(false);
    co_return written;
}

QString TasbihForm::freshId(qint64 nowMs, const QStringList &taken)
{
    // With "1000" and "1001" taken, a clock at 1000 gives "1002".
    while (taken.contains(QString::number(nowMs)))
        ++nowMs;
    return QString::number(nowMs);
}

#include "moc_tasbih_form.cpp"
