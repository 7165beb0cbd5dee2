#pragma once

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "http/http_client.h"
#include "ui/features/desktop/services/maker_site.h"
#include "maker_site_fixture.h"
#include "preferences/preferences.h"

// A fresh preferences store and the maker's site on a loopback server, with a
// client that may speak plain http to it.
class MakerSiteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        preferences = std::make_unique<Preferences>(folder.filePath(QStringLiteral("prefs.sqlite")));
        Preferences::setShared(preferences.get());
    }
    void TearDown() override { Preferences::setShared(nullptr); }

    MakerSite site() const { return MakerSite(server.baseUrl()); }
    static std::shared_ptr<HttpClient> loopbackClient()
    {
        HttpClient::Options options;
        options.allowLoopbackHttp = true;
        return std::make_shared<HttpClient>(options);
    }

    QTemporaryDir folder;
    std::unique_ptr<Preferences> preferences;
    MakerSiteFixture server;
};
