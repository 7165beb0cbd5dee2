/*
 * Carries out a reader's requests on the phone by handing them to the navigator, the snack bar,
 * the share service and the haptics. The screen set by setScreen() is held weakly and serves both
 * share() and back(), so it has to be set before either is used.
 */
#include "ui/features/content/view_models/reader_host.h"

#include <QColor>
#include <QQuickItem>

#include "data/services/messages/snack_bar_service.h"
#include "data/services/phone/haptics.h"
#include "data/services/sharing/image_share_service.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"

using namespace std::chrono_literals;

PhoneReaderHost::PhoneReaderHost(std::shared_ptr<Haptics> haptics) : m_haptics(std::move(haptics)) {}

void PhoneReaderHost::setScreen(QQuickItem *screen) { m_screen = screen; }

void PhoneReaderHost::openModal(const QString &route, const QVariantMap &args)
{
    // The registered kind decides how the route opens. A route that is not found is opened as a
    // sheet, like one of another kind.
    const std::optional<PhoneRoutes::Entry> entry = PhoneRoutes::find(route);
    if (entry && entry->kind == PhoneRoutes::Dialog)
        PhoneNavigator::instance().openDialog(route, args);
    else
        PhoneNavigator::instance().openSheet(route, args);
}

void PhoneReaderHost::closeModal(QObject *item)
{
    auto *quickItem = qobject_cast<QQuickItem *>(item);
    // The item may belong to a modal that has already closed, or be no visual item at all; both
    // cases do nothing.
    if (quickItem && PhoneNavigator::instance().isInOpenModal(quickItem))
        PhoneNavigator::instance().closeModalOf(quickItem);
}

void PhoneReaderHost::showSnack(const QString &text)
{
    SnackBarService::instance().show(text, QColor(0x32, 0x32, 0x32), 1500ms);
}

void PhoneReaderHost::share(const QString &text) { ImageShareService::shareAsText(m_screen, text); }

void PhoneReaderHost::lightTick() { m_haptics->lightImpact(); }

void PhoneReaderHost::back()
{
    // Pops only while the navigator still holds this reader's screen, so a late call after the
    // screen has left does not take another page away.
    if (m_screen && PhoneNavigator::instance().holds(m_screen))
        PhoneNavigator::instance().pop();
}
