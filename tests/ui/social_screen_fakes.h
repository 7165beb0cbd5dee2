#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

#include "data/repositories/social/buddy_repository.h"
#include "data/services/sharing/share_sheet.h"
#include "ui/features/social/services/contact_picker.h"

// The stand-ins the buddy and family screens' tests share.

// The schedule upload that linking a buddy or joining a family starts,
// recorded instead of sent: for each upload, how many times the throttle had
// been cleared before it.
class RecordingUploads : public BuddyRepository {
public:
    using BuddyRepository::BuddyRepository;
    QCoro::Task<> clearScheduleSyncThrottle() override
    {
        ++throttleClears;
        co_return;
    }
    QCoro::Task<> syncPrayerSchedule() override
    {
        schedulesAfterClear << throttleClears;
        co_return;
    }
    int throttleClears = 0;
    QList<int> schedulesAfterClear;
};

class FakeContactPicker : public ContactPicker {
public:
    QCoro::Task<PermissionStatus> requestAccess() override { co_return status; }
    QCoro::Task<std::optional<QString>> pickPhone() override
    {
        ++picks;
        co_return picked;
    }
    PermissionStatus status = PermissionStatus::Denied;
    std::optional<QString> picked;
    int picks = 0;
};

class RecordingShareSheet : public ShareSheet {
public:
    void shareText(const QString &text, const std::optional<QRectF> &) override { shared << text; }
    QStringList shared;
};
