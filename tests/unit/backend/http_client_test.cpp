#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "backend_fixture.h"
#include "backend_test_support.h"
#include "http/http_client.h"
#include "https_fixture.h"

namespace {

class HttpClientTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QFile object(dir.filePath("object.bin"));
        ASSERT_TRUE(object.open(QIODevice::WriteOnly));
        object.write(QByteArray(300 * 1024, 'p'));
        object.close();
        fixture.addPublicObject("content-packs", "object.bin", dir.filePath("object.bin"));
    }

    QUrl objectUrl(const QString &name = "object.bin") const
    {
        return QUrl(fixture.url() + "/storage/v1/object/public/content-packs/" + name);
    }

    static HttpClient::Options loopback()
    {
        HttpClient::Options options;
        options.allowLoopbackHttp = true;
        return options;
    }

    QTemporaryDir dir;
    BackendFixture fixture;
};

} // namespace

TEST_F(HttpClientTest, ADownloadStreamsIntoTheFile)
{
    HttpClient http(loopback());
    const QString target = dir.filePath("copy.bin");
    EXPECT_EQ(runTask(http.download(objectUrl(), target, 1024 * 1024)), 300 * 1024);
    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray(300 * 1024, 'p'));
}

TEST_F(HttpClientTest, ADownloadOverItsCapOrWithAnErrorStatusLeavesNoFile)
{
    HttpClient http(loopback());
    const QString target = dir.filePath("copy.bin");
    const auto tooLarge = failureOf<HttpError>(http.download(objectUrl(), target, 100 * 1024));
    ASSERT_TRUE(tooLarge);
    EXPECT_TRUE(QString::fromUtf8(tooLarge->what()).contains("larger than"));
    EXPECT_FALSE(QFile::exists(target));

    const auto missing = failureOf<HttpStatusError>(http.download(objectUrl("missing.bin"), target, 1024 * 1024));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status(), 400);
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(HttpClientTest, PlainHttpIsRefusedUnlessLoopbackIsAllowedByTheSetting)
{
    HttpClient strict;
    EXPECT_TRUE(failureOf<HttpError>(strict.download(objectUrl(), dir.filePath("copy.bin"), 1024 * 1024)));
    HttpRequest request;
    request.url = objectUrl();
    EXPECT_TRUE(failureOf<HttpError>(strict.send(request)));
    EXPECT_TRUE(fixture.requests().isEmpty());

    EXPECT_TRUE(HttpClient::isPermitted(QUrl("https://cdn.example.org/a"), false));
    EXPECT_FALSE(HttpClient::isPermitted(QUrl("http://cdn.example.org/a"), true));
    EXPECT_FALSE(HttpClient::isPermitted(QUrl("http://10.0.0.1/a"), true));
    EXPECT_TRUE(HttpClient::isPermitted(QUrl("http://127.0.0.2:8/a"), true));
    EXPECT_FALSE(HttpClient::isPermitted(QUrl("https://user:secret@cdn.example.org/a"), false));
}

TEST_F(HttpClientTest, AnAnswerOverItsCapFails)
{
    HttpClient http(loopback());
    HttpRequest request;
    request.url = objectUrl();
    request.maxResponseBytes = 1024;
    EXPECT_TRUE(failureOf<HttpError>(http.send(request)));
    request.maxResponseBytes = 1024 * 1024;
    const HttpResponse response = runTask(http.send(request));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body.size(), 300 * 1024);
}

TEST(HttpClientTransfer, AnAnswerIsWholeOrItIsAFailure)
{
    HttpsFixture server;
    HttpClient::Options options;
    options.extraCaCertificates = {HttpsFixture::certificate()};
    HttpClient http(options);
    const QByteArray text = "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n";
    // qCompress is a 4-byte size followed by a zlib stream: HTTP's deflate.
    const QByteArray deflated = qCompress(text).mid(4);
    // A gzip header, then a deflate block of the reserved type: undecodable.
    const QByteArray brokenGzip = QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\x07", 11) + QByteArray(73, 'z');

    HttpsFixture::Answer cut{200, "text/calendar", QByteArray(84, 'c')};
    cut.declaredLength = 100000;
    HttpsFixture::Answer cutError = cut;
    cutError.status = 404;
    HttpsFixture::Answer gzip{200, "text/calendar", brokenGzip};
    gzip.contentEncoding = "gzip";
    HttpsFixture::Answer deflate{200, "text/calendar", deflated};
    deflate.contentEncoding = "deflate";
    const struct {
        const char *name;
        HttpsFixture::Answer answer;
        std::optional<std::pair<int, QByteArray>> expected; // none: the request fails
    } cases[] = {
        {"closed after 84 of 100,000 bytes", cut, std::nullopt},
        {"an error page closed early", cutError, std::nullopt},
        {"gzip that does not decompress", gzip, std::nullopt},
        {"deflate that does", deflate, std::pair{200, text}},
        {"a whole error page", {404, "text/plain", "not here"}, std::pair{404, QByteArray("not here")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.setAnswer("/feed", c.answer);
        HttpRequest request;
        request.url = server.url("/feed");
        if (!c.expected) {
            EXPECT_TRUE(failureOf<HttpError>(http.send(request)));
            continue;
        }
        const HttpResponse response = runTask(http.send(request));
        EXPECT_EQ(response.status, c.expected->first);
        EXPECT_EQ(response.body, c.expected->second);
    }
}
