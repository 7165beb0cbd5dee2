#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "backend_fixture.h"
#include "backend_test_support.h"
#include "http/http_client.h"
#include "https_fixture.h"
#include "raw_http_fixture.h"

#include <zlib.h>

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
    // Without a length or chunks, only TLS's close message tells the end of
    // the answer from a connection cut on the way.
    const QByteArray half = text.left(text.size() / 2);
    const HttpsFixture::Answer closedProperly{200, "text/calendar", text, HttpsFixture::Framing::closeDelimited};
    HttpsFixture::Answer cutUnframed{200, "text/calendar", half, HttpsFixture::Framing::closeDelimited};
    cutUnframed.withoutTlsClose = true;
    HttpsFixture::Answer framedUnclosed{200, "text/calendar", text};
    framedUnclosed.withoutTlsClose = true;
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
        {"ended by the close, with TLS's close message", closedProperly, std::pair{200, text}},
        {"ended by the close, without TLS's close message", cutUnframed, std::nullopt},
        {"its length whole, without TLS's close message", framedUnclosed, std::pair{200, text}},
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

namespace {

// The text in gzip's format (or zlib's, for HTTP's deflate).
QByteArray compressed(const QByteArray &text, bool gzip)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&stream, uLong(text.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.constData()));
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

QByteArray calendarText()
{
    QByteArray text = "BEGIN:VCALENDAR\r\n";
    for (int i = 0; i < 200; ++i)
        text += "BEGIN:VEVENT\r\nUID:event-" + QByteArray::number(i) + "\r\nDTSTART:20260301T100000Z\r\n"
                "DURATION:PT1H\r\nEND:VEVENT\r\n";
    return text + "END:VCALENDAR\r\n";
}

struct RawCase {
    const char *name;
    QByteArray bytes;
    std::optional<QByteArray> body; // none: the transfer is broken
};

// Each answer as a server could send it, broken or whole.
std::vector<RawCase> rawCases()
{
    const QByteArray text = calendarText();
    const QByteArray gzip = compressed(text, true);
    const QByteArray halfGzip = gzip.left(gzip.size() / 2);
    const QByteArray deflate = compressed(text, false);
    const QByteArray length = "Content-Length: ";
    using F = RawHttpFixture;
    return {
        {"gzip cut halfway, its length matching",
         F::answer("Content-Encoding: gzip\r\n" + length + QByteArray::number(halfGzip.size()) + "\r\n", halfGzip),
         std::nullopt},
        {"gzip cut halfway in chunks that end properly",
         F::answer("Content-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n", F::chunked(halfGzip, 100)),
         std::nullopt},
        {"deflate cut halfway",
         F::answer("Content-Encoding: deflate\r\n" + length + QByteArray::number(deflate.size() / 2) + "\r\n",
                   deflate.left(deflate.size() / 2)),
         std::nullopt},
        {"a chunk size that is not a number",
         F::answer("Transfer-Encoding: chunked\r\n", "ZZZZ\r\n" + text + "\r\n0\r\n\r\n"), std::nullopt},
        {"a chunk longer than its size", F::answer("Transfer-Encoding: chunked\r\n", "4\r\nhello\r\n0\r\n\r\n"),
         std::nullopt},
        {"chunks cut before the last", F::answer("Transfer-Encoding: chunked\r\n", "5\r\nhello\r\n"), std::nullopt},
        {"two different lengths", F::answer(length + "5\r\n" + length + "11\r\n", "hello world"), std::nullopt},
        {"a length and chunks", F::answer(length + "5\r\nTransfer-Encoding: chunked\r\n", F::chunked("hello", 5)),
         std::nullopt},
        {"a body cut short of its length", F::answer(length + "100\r\n", "hello"), std::nullopt},
        {"gzip whole", F::answer("Content-Encoding: gzip\r\n" + length + QByteArray::number(gzip.size()) + "\r\n", gzip),
         text},
        {"gzip whole in chunks", F::answer("Content-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n", F::chunked(gzip, 100)),
         text},
        {"deflate whole", F::answer("Content-Encoding: deflate\r\n" + length + QByteArray::number(deflate.size()) + "\r\n",
                                    deflate),
         text},
        {"one length said twice", F::answer(length + "5\r\n" + length + "5\r\n", "hello"), QByteArray("hello")},
        // Over plain http nothing tells a body ended by the close from one
        // cut on the way.
        {"a body ended by the close", F::answer({}, "hello"), std::nullopt},
        {"gzip with an empty body", F::answer("Content-Encoding: gzip\r\n" + length + "0\r\n", {}), std::nullopt},
        {"deflate in chunks with none", F::answer("Content-Encoding: deflate\r\nTransfer-Encoding: chunked\r\n", "0\r\n\r\n"),
         std::nullopt},
        {"an empty body", F::answer(length + "0\r\n", {}), QByteArray()},
        {"chunks with an extension", F::answer("Transfer-Encoding: chunked\r\n", "5;name=value\r\nhello\r\n0\r\n\r\n"),
         QByteArray("hello")},
    };
}

HttpClient::Options loopbackOnly()
{
    HttpClient::Options options;
    options.allowLoopbackHttp = true;
    return options;
}

} // namespace

TEST(HttpClientTransfer, ABrokenFramingOrEncodingIsAnErrorNeverAShorterAnswer)
{
    RawHttpFixture server;
    HttpClient http(loopbackOnly());
    for (const RawCase &c : rawCases()) {
        SCOPED_TRACE(c.name);
        server.setAnswer(c.bytes);
        HttpRequest request;
        request.url = server.url();
        if (!c.body) {
            EXPECT_TRUE(failureOf<HttpError>(http.send(request)));
            continue;
        }
        const HttpResponse response = runTask(http.send(request));
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.body, *c.body);
    }
}

TEST(HttpClientTransfer, ABrokenDownloadLeavesNoFile)
{
    RawHttpFixture server;
    HttpClient http(loopbackOnly());
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("book.pdf"));
    for (const RawCase &c : rawCases()) {
        SCOPED_TRACE(c.name);
        server.setAnswer(c.bytes);
        if (!c.body) {
            EXPECT_TRUE(failureOf<HttpError>(http.download(server.url(), target, 1024 * 1024)));
            EXPECT_FALSE(QFile::exists(target));
            continue;
        }
        EXPECT_EQ(runTask(http.download(server.url(), target, 1024 * 1024)), c.body->size());
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), *c.body);
    }
}

TEST(HttpClientTransfer, ARedirectToAnAddressWithCredentialsIsRefusedSayingWhy)
{
    HttpsFixture server;
    HttpsFixture::Answer moved{302, "text/plain", {}};
    moved.location = "https://reader:secret@127.0.0.1:" + QByteArray::number(server.serverPort()) + "/book.pdf";
    server.setAnswer("/moved", moved);
    server.setAnswer("/book.pdf", {200, "application/pdf", "%PDF-1.4"});
    HttpClient::Options options;
    options.extraCaCertificates = {HttpsFixture::certificate()};
    options.followRedirects = true;
    HttpClient http(options);
    QTemporaryDir dir;
    const auto refused = failureOf<HttpError>(http.download(server.url("/moved"), dir.filePath("book.pdf"), 1024));
    ASSERT_TRUE(refused);
    EXPECT_STREQ(refused->what(), "refused to follow a redirect to an address that carries a user name or password");
    EXPECT_EQ(server.requests("/book.pdf"), 0);
    EXPECT_FALSE(QFile::exists(dir.filePath("book.pdf")));
}
