#pragma once

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "backend/backend_client.h"
#include "backend_fixture.h"
#include "data/services/book_service.h"
#include "data/services/messages/snack_bar_service.h"
#include "fake_time.h"
#include "https_fixture.h"
#include "library_screen_test.h"
#include "paths/app_directories.h"
#include "phone_at_rest.h"
#include "phone_modals.h"
#include "quick_view_harness.h"
#include "test_pdfs.h"
#include "utils/timer_driver.h"

// A content screen of the books shelf, the reader or the seerah, with the books read
// from the backend fixture, the volumes from the https fixture into a
// documents folder of the test's own, and the reader's delay on a fake clock.
class BooksScreensTest : public LibraryScreenTest {
protected:
    void registerServices() override
    {
        previousDocuments = AppDirectories::documents();
        previousSupport = AppDirectories::applicationSupport();
        AppDirectories::setDocuments(folder.filePath("documents"));
        AppDirectories::setApplicationSupport(folder.filePath("support"));
        files.setAnswer("/tafsir1.pdf", {200, "application/pdf", makeTestPdf(3)});
        HttpsFixture::Answer held{200, "application/pdf", makeTestPdf(3)};
        held.holdAfter = held.body.size() * 42 / 100 + 1;
        files.setAnswer("/tafsir2.pdf", held);
        files.setAnswer("/seerah3.pdf", {200, "application/pdf", makeTestPdf(1)});
        backend.defineTable("books");
        backend.seed("books", rows());
        BackendClient::instance().initialize(backend.url(), backend.anonKey());
        registerLibraryServices();
        sl.registerLazySingleton<BookService::Options>([]() {
            auto options = std::make_shared<BookService::Options>();
            options->extraCaCertificates = {HttpsFixture::certificate()};
            return options;
        });
        sl.registerLazySingleton<TimerDriver>([this]() { return time; });
    }
    void TearDown() override
    {
        LibraryScreenTest::TearDown();
        BackendClient::instance().resetForTests();
        SnackBarService::instance().clear();
        AppDirectories::setDocuments(previousDocuments);
        AppDirectories::setApplicationSupport(previousSupport);
    }

    QJsonArray rows() const
    {
        const auto url = [this](const char *path) { return files.url(QString::fromUtf8(path)).toString(); };
        return QJsonArray{
            QJsonObject{{"id", 1}, {"category", "tafsir"}, {"volume_number", 1}, {"title", "Tafsir Ibn Kathir"},
                        {"cover_url", ""}, {"file_url", url("/tafsir1.pdf")}, {"file_size_label", "12 MB"}},
            QJsonObject{{"id", 2}, {"category", "tafsir"}, {"volume_number", 2}, {"title", QJsonValue()},
                        {"cover_url", "https://127.0.0.1:1/broken.png"}, {"file_url", url("/tafsir2.pdf")}},
            QJsonObject{{"id", 3}, {"category", "seerah"}, {"volume_number", 3}, {"title", QJsonValue()},
                        {"cover_url", QJsonValue()}, {"file_url", url("/seerah3.pdf")}, {"file_size_label", "3 MB"}},
            QJsonObject{{"id", 4}, {"category", QJsonValue()}, {"volume_number", 4}, {"title", "Loose volume"}},
            QJsonObject{{"id", 5}, {"category", ""}, {"volume_number", 5}, {"title", "Lost volume"},
                        {"file_url", url("/gone.pdf")}},
        };
    }

    QObject *pageModel() const { return nav().currentPage()->property("model").value<QObject *>(); }
    QString pageRoute() const { return nav().currentRoute(); }
    void openWith(const QString &route, const QVariantMap &args)
    {
        pending.push_back(std::make_unique<QCoro::Task<PhoneNavigator::Result>>(
            nav().resetTo(route, args, PageTransitions::Instant)));
        settle();
        EXPECT_TRUE(waitForPhoneAtRest(harness.window()));
    }
    // Taps the item; unless told not to, waits until what the tap set going
    // (a page, a dialog, a list laid out again) has come to rest.
    void click(const QString &name, bool toRest = true)
    {
        QQuickItem *target = item(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        harness.click(target);
        if (toRest) {
            EXPECT_TRUE(waitForPhoneAtRest(harness.window())) << name.toStdString();
        }
    }
    QQuickItem *anywhere(const QString &name) const
    {
        return QuickViewHarness::itemBelow(harness.window()->contentItem(), name);
    }
    // Taps a dialog's button and waits until the dialog has gone or, when it
    // stays, is at rest.
    void clickAnywhere(const QString &name)
    {
        QQuickItem *target = anywhere(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        harness.click(target);
        EXPECT_TRUE(waitFor([this] { return phoneModalsAtRest(harness.window()); }));
    }
    // Taps the item and waits until the dialog it opens has come all the way in.
    void clickForDialog(const QString &name)
    {
        click(name, false);
        EXPECT_TRUE(waitFor([this] { return nav().openModals() > 0 && phoneModalsAtRest(harness.window()); }));
    }
    // Taps the item and waits until the page it opens has come in.
    void clickForPage(const QString &name, const QString &route)
    {
        click(name, false);
        EXPECT_TRUE(waitFor([&] { return pageRoute() == route; }));
        settle();
    }
    bool waitFor(const std::function<bool()> &condition) const { return QTest::qWaitFor(condition, 10000); }
    // The card whose title reads title, as "bookCardN".
    QString card(const QString &title) const
    {
        for (int i = 0; i < 8; ++i) {
            const QString name = QStringLiteral("bookCard%1").arg(i);
            if (QQuickItem *found = item(name + "Title"); found && found->property("text").toString() == title)
                return name;
        }
        return {};
    }
    QString action(const QString &card) const { return text(card + "Action"); }
    QString snack() const
    {
        return SnackBarService::instance().isVisible() ? SnackBarService::instance().message() : QString();
    }
    // The reader ready, with the pages in view drawn: a reader let go while Qt Quick's
    // image thread still draws one of its pages is not one a user leaves.
    bool waitReady() const
    {
        return waitFor([this] { return pageModel()->property("ready").toBool() && pagesDrawn(); });
    }
    bool pagesDrawn() const
    {
        enum { Ready = 1, Loading = 2 };
        int ready = 0;
        bool loading = false;
        const std::function<void(QQuickItem *)> visit = [&](QQuickItem *at) {
            if (at->inherits("QQuickImageBase")) {
                const int status = at->property("status").toInt();
                ready += status == Ready;
                loading = loading || status == Loading;
            }
            for (QQuickItem *child : at->childItems())
                visit(child);
        };
        visit(item("tafsirViewer"));
        return ready > 0 && !loading;
    }
    QStringList documents() const { return QDir(folder.filePath("documents")).entryList(QDir::Files); }

    QString previousDocuments;
    QString previousSupport;
    BackendFixture backend;
    HttpsFixture files;
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
};
