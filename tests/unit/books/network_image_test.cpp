/*
 * Loads pictures through NetworkImageLoader from a local HTTPS server and checks the status it
 * settles on, the file it points to and how often the server was asked. Before each test the
 * fixture moves the application support folder into a temporary directory and gives the image
 * cache HTTP options that include the server's certificate; afterwards it puts both settings back.
 * The tests go through load(), which sets an address and waits until the loader has settled.
 */
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "https_fixture.h"
#include "paths/app_directories.h"
#include "ui/core/network_image_loader.h"

namespace {

// The sides differ, so the size check in the first test would notice width and height being
// swapped.
QByteArray png()
{
    QImage image(8, 12, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

class NetworkImageTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The folder is set through a static call and outlives the fixture, so the old value is
        // kept for TearDown.
        previous = AppDirectories::applicationSupport();
        AppDirectories::setApplicationSupport(folder.path());
        HttpClient::Options options;
        options.extraCaCertificates = {HttpsFixture::certificate()};
        NetworkImageCache::setHttpOptions(options);
        server.setAnswer("/cover.png", {200, "image/png", png()});
        server.setAnswer("/cover.html", {200, "text/html", "<html>not a picture</html>"});
    }
    void TearDown() override
    {
        NetworkImageCache::setHttpOptions({});
        AppDirectories::setApplicationSupport(previous);
    }

    NetworkImageLoader::Status load(NetworkImageLoader &loader, const QString &url)
    {
        loader.setUrl(url);
        // Waiting this way keeps the event loop running for the request. After 10 seconds it gives
        // up, and the caller then also sees Loading.
        EXPECT_TRUE(QTest::qWaitFor([&] { return loader.status() != NetworkImageLoader::Loading; }, 10000));
        return loader.status();
    }

    QString previous;
    QTemporaryDir folder;
    HttpsFixture server;
};

} // namespace

TEST_F(NetworkImageTest, APictureIsFetchedOnceAndServedFromTheCache)
{
    NetworkImageLoader first;
    ASSERT_EQ(load(first, server.url("/cover.png").toString()), NetworkImageLoader::Ready);
    EXPECT_EQ(QImage(first.source().toLocalFile()).size(), QSize(8, 12));
    NetworkImageLoader second;
    ASSERT_EQ(load(second, server.url("/cover.png").toString()), NetworkImageLoader::Ready);
    EXPECT_EQ(second.source(), first.source());
    // The second loader shares nothing with the first in this test, so a count still at 1 means
    // its file came from the cache.
    EXPECT_EQ(server.requests("/cover.png"), 1);
}

TEST_F(NetworkImageTest, AnythingButAPictureOverHttpsFailsAndIsNotKept)
{
    const struct {
        QString url;
        NetworkImageLoader::Status status;
    } cases[] = {
        {"", NetworkImageLoader::None},
        {server.url("/cover.html").toString(), NetworkImageLoader::Failed},
        {server.url("/missing.png").toString(), NetworkImageLoader::Failed},
        {"http://example.org/cover.png", NetworkImageLoader::Failed},
        {"file:///etc/hostname", NetworkImageLoader::Failed},
        {"qrc:/Miqvera/logo.png", NetworkImageLoader::Failed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        NetworkImageLoader loader;
        EXPECT_EQ(load(loader, c.url), c.status);
        EXPECT_TRUE(loader.source().isEmpty());
    }
    // This covers the HTML page too, which did arrive with status 200 but was no picture.
    EXPECT_TRUE(QDir(NetworkImageCache::folder()).entryList(QDir::Files).isEmpty());
}
