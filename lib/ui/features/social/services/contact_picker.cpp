/*
 * Stands in for a contact picker by asking the permission facility for access and taking a number
 * from a dialog. The two steps are separate calls; pickPhone() does not check access itself, so
 * the caller must ask first.
 */
#include "ui/features/social/services/contact_picker.h"

#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"

LocalContactPicker::LocalContactPicker(std::shared_ptr<PermissionFacility> permissions)
    : m_permissions(std::move(permissions))
{
}

QCoro::Task<PermissionStatus> LocalContactPicker::requestAccess()
{
    QCoro::Task<PermissionStatus> asking = m_permissions->request(AppPermission::Contacts);
    co_return co_await std::move(asking);
}

QCoro::Task<std::optional<QString>> LocalContactPicker::pickPhone()
{
    QCoro::Task<PhoneNavigator::Result> showing = PhoneNavigator::instance().showDialog(QStringLiteral("ContactNumberDialog"));
    const PhoneNavigator::Result result = co_await std::move(showing);
    // Trimming serves only this test: blanks alone count as backing out, while " 077 " is returned
    // with its spaces.
    if (!result || result->toString().trimmed().isEmpty())
        co_return std::nullopt;
    co_return result->toString();
}

MIQVERA_PHONE_ROUTE(Dialog, "ContactNumberDialog", "qrc:/Miqvera/ui/features/social/views/ContactNumberDialog.qml")
