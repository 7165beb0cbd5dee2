#pragma once

#include <QStringList>

#include <functional>
#include <memory>

#include "ui/features/desktop/services/desktop_profile.h"

// The desktop profile's account as the test sets it, logging what the
// backend was asked. Installed for the process while it lives.
class FakeProfileSource : public DesktopProfileSource {
public:
    std::optional<DesktopAccountUser> user;
    std::optional<QString> profilesName; // the "profiles" row's display_name
    std::function<QCoro::Task<>()> beforeProfilesAnswer; // holds the answer back when set
    QStringList asked;

    std::optional<DesktopAccountUser> signedInUser() const override { return user; }
    QCoro::Task<std::optional<DesktopAccountUser>> fetchUser() override
    {
        asked << QStringLiteral("user");
        const std::optional<DesktopAccountUser> answer = user; // co_return would empty the member
        co_return answer;
    }
    QCoro::Task<std::optional<QString>> profileDisplayName(QString userId) override
    {
        asked << QStringLiteral("profiles ") + userId;
        if (beforeProfilesAnswer) {
            auto holding = beforeProfilesAnswer();
            co_await std::move(holding);
        }
        const std::optional<QString> name = profilesName;
        co_return name;
    }

    // Makes a source the process's profile source until the guard goes.
    struct Installed {
        std::shared_ptr<FakeProfileSource> source = std::make_shared<FakeProfileSource>();
        Installed()
        {
            DesktopProfile::clearCache();
            DesktopProfile::setSource(source);
        }
        ~Installed()
        {
            DesktopProfile::setSource(nullptr);
            DesktopProfile::clearCache();
        }
        FakeProfileSource *operator->() const { return source.get(); }
    };
};
