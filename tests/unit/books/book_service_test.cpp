/*
 * Drives a book download service against a local TLS server and checks what it reports, which
 * files it leaves and how it names them. The fixture points the application's documents folder at
 * a temporary one and loads the server with answers that differ in framing, speed, type and
 * completeness. Tests turn a download's coroutine into a string, so that success, cancellation and
 * failure compare alike, and then list the folder to see what stayed on disk. The last test needs
 * no server and swaps the folder by itself, checking how book keys become file names.
 */
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "data/services/book_service.h"
#include "https_fixture.h"
#include "raw_http_fixture.h"
#include "paths/app_directories.h"
#include "task_wait.h"
#include "test_pdfs.h"

namespace {

class BookServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Read before the override: the folder is a static setting that outlives the fixture, and
        // later tests would otherwise inherit a path to a deleted directory.
        previous = AppDirectories::documents();
        AppDirectories::setDocuments(folder.path());
        server.setAnswer("/book.pdf", {200, "application/pdf", pdf});
        server.setAnswer("/chunked.pdf", {200, "application/pdf", pdf, HttpsFixture::Framing::chunked});
        HttpsFixture::Answer trickle{200, "application/pdf", pdf};
        trickle.trickleMs = 5;
        server.setAnswer("/trickle.pdf", trickle);
        // A page with status 200 that is no PDF, so a good status alone must not turn a body into
        // a book.
        server.setAnswer("/page.html", {200, "text/html", "<html><body>Sign in</body></html>"});
        // Half the book, ended by a connection cut without TLS's close message.
        HttpsFixture::Answer cut{200, "application/pdf", pdf.left(pdf.size() / 2), HttpsFixture::Framing::closeDelimited};
        // With neither a length nor chunks, the connection's end is the one sign that the body is
        // over; the absent close message is what tells a cut from a complete book.
        cut.withoutTlsClose = true;
        server.setAnswer("/cut.pdf", cut);
    }
    void TearDown() override { AppDirectories::setDocuments(previous); }

    static BookService::Options options()
    {
        BookService::Options options;
        options.extraCaCertificates = {HttpsFixture::certificate()};
        options.connectTimeout = std::chrono::milliseconds(300);
        // Far above the 5 ms and 20 ms trickles used here, so a slow but moving transfer does not
        // count as stalled.
        options.receiveTimeout = std::chrono::milliseconds(5000);
        return options;
    }
    // The failure's text, or "cancelled", or "" for a success.
    static QCoro::Task<QString> outcomeOf(QCoro::Task<> task)
    {
        // Stays empty unless a handler below sets it, which is how success becomes "". Exceptions
        // of other types pass through to the test.
        QString result;
        try {
            co_await task;
        } catch (const BookDownloadCancelled &) {
            result = QStringLiteral("cancelled");
        } catch (const BookDownloadError &error) {
            result = QString::fromStdString(error.what());
        }
        co_return result;
    }
    static QString outcome(QCoro::Task<> task) { return runTask(outcomeOf(std::move(task))); }
    // QDir sorts by name by default, so the result can be compared with a fixed list. A partial
    // file beside the finished one would show up too.
    QStringList leftovers() const { return QDir(folder.path()).entryList(QDir::Files); }

    QString previous;
    QTemporaryDir folder;
    HttpsFixture server;
    // Constructed before SetUp redirects the documents folder, so the tests rely on the service
    // looking the folder up when it is used, not when it is built.
    BookService books{options()};
    const QByteArray pdf = makeTestPdf(3);
};

} // namespace

TEST_F(BookServiceTest, ADownloadReportsItsProgressOnlyWhenTheSizeIsKnown)
{
    QList<double> withLength;
    EXPECT_EQ(outcome(books.downloadBook("tafsir_1", [&](double p) { withLength << p; },
                                         server.url("/book.pdf").toString())),
              "");
    ASSERT_FALSE(withLength.isEmpty());
    EXPECT_DOUBLE_EQ(withLength.last(), 1.0);
    EXPECT_TRUE(runTask(books.isBookDownloaded("tafsir_1")));
    QFile file(runTask(books.getBookPath("tafsir_1")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), pdf);

    QList<double> chunked;
    EXPECT_EQ(outcome(books.downloadBook("tafsir_2", [&](double p) { chunked << p; },
                                         server.url("/chunked.pdf").toString())),
              "");
    // A chunked answer announces no total, so there is no fraction to report and the callback must
    // stay silent.
    EXPECT_TRUE(chunked.isEmpty());
    EXPECT_TRUE(runTask(books.isBookDownloaded("tafsir_2")));
    EXPECT_FALSE(books.isDownloading("tafsir_2"));
    EXPECT_EQ(leftovers(), (QStringList{"tafsir_1.pdf", "tafsir_2.pdf"}));
}

TEST_F(BookServiceTest, ACancelDuringTheTransferIsACancellationAndLeavesNothing)
{
    bool started = false;
    QCoro::Task<> download = books.downloadBook("seerah_1", [&](double) { started = true; },
                                                server.url("/trickle.pdf").toString());
    QString result = "running";
    // The task moves into the coroutine's frame, while result stays a reference to the test's
    // local, which must outlive the run. Nothing is captured, because captures live in the lambda
    // object and not in the frame.
    auto watch = [](QCoro::Task<QString> task, QString &result) -> QCoro::Task<> { result = co_await task; };
    // The download runs beside the test until its first bytes have arrived.
    QCoro::Task<> watching = watch(outcomeOf(std::move(download)), result);
    // Waiting this way keeps the event loop turning, which lets the download advance while the
    // test is still in this function.
    ASSERT_TRUE(QTest::qWaitFor([&] { return started; }, 10000));
    EXPECT_TRUE(books.isDownloading("seerah_1"));
    books.cancelDownload("seerah_1");
    // Cancelling a key with no download has to be harmless.
    books.cancelDownload("no_such_key");
    // "running" differs from any expected outcome, the empty string of a success included, so a
    // change means the task has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return result != "running"; }, 10000));
    EXPECT_EQ(result, "cancelled");
    EXPECT_FALSE(books.isDownloading("seerah_1"));
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(BookServiceTest, EachFailureHasItsTextAndLeavesNoFile)
{
    // Listening and then closing yields a port number that was free a moment ago and now refuses
    // connections.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();
    // Accepts connections but never answers the TLS handshake.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));

    const struct {
        const char *url;
        QString text;
    } cases[] = {
        {"/missing.pdf", "Download failed."},
        {"/page.html", "Download failed."},
        {"", "Download failed."},
        {"http://example.org/book.pdf", "Download failed."},
        {"file:///etc/passwd", "Download failed."},
        {"closed", "No internet connection."},
        {"silent", "Connection timed out. Check internet."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        QString url = QString::fromUtf8(c.url);
        // A leading slash means a path on the fixture server; "closed" and "silent" stand for
        // ports known only at run time. The rest, the empty string among them, goes to the service
        // unchanged.
        if (url.startsWith('/'))
            url = server.url(url).toString();
        else if (url == "closed")
            url = QStringLiteral("https://127.0.0.1:%1/book.pdf").arg(closedPort);
        else if (url == "silent")
            url = QStringLiteral("https://127.0.0.1:%1/book.pdf").arg(silent.serverPort());
        EXPECT_EQ(outcome(books.downloadBook("tafsir_9", {}, url)), c.text);
        EXPECT_FALSE(books.isDownloading("tafsir_9"));
        EXPECT_TRUE(leftovers().isEmpty());
    }

    // A regular file stands where a parent directory is needed, so "file/books" cannot be created
    // and the failure comes from the disk, not the network.
    QFile blocker(folder.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AppDirectories::setDocuments(folder.filePath("file/books"));
    EXPECT_TRUE(outcome(books.downloadBook("tafsir_9", {}, server.url("/book.pdf").toString()))
                    .startsWith("Unexpected error: "));
}

TEST_F(BookServiceTest, OnlyTheCompleteFileCountsAndDeletingIsAlwaysSafe)
{
    // Built by hand to look like an interrupted download: the final name plus the suffix of a file
    // still in progress.
    QFile leftover(folder.filePath("tafsir_4.pdf" + BookService::kDownloadingSuffix));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("%PDF-1.4 half");
    leftover.close();
    EXPECT_FALSE(runTask(books.isBookDownloaded("tafsir_4")));
    // Deleting must take the partial file along too, as the empty listing below confirms.
    EXPECT_NO_THROW(runTask(books.deleteBook("tafsir_4")));
    EXPECT_NO_THROW(runTask(books.deleteBook("never_there")));
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(BookServiceTest, AFailedDownloadKeepsTheCopyDownloadedBefore)
{
    // Half the book over plain http, ended by the connection's end alone.
    RawHttpFixture plain;
    plain.setAnswer(RawHttpFixture::answer("Content-Type: application/pdf\r\n", pdf.left(pdf.size() / 2)));
    BookService::Options withLoopback = options();
    // Without this the plain http address could be refused for its scheme, with the same text, and
    // the cut body would go untested.
    withLoopback.allowLoopbackHttp = true;
    BookService service(withLoopback);
    ASSERT_EQ(outcome(service.downloadBook("tafsir_5", {}, server.url("/book.pdf").toString())), "");
    for (const QUrl &url : {server.url("/missing.pdf"), server.url("/page.html"), server.url("/cut.pdf"),
                            plain.url("/book.pdf")}) {
        SCOPED_TRACE(url.toString().toStdString());
        EXPECT_EQ(outcome(service.downloadBook("tafsir_5", {}, url.toString())), "Download failed.");
        // A failed retry must not touch the earlier copy, so new bytes may not replace it before
        // they are complete.
        EXPECT_TRUE(runTask(service.isBookDownloaded("tafsir_5")));
        QFile file(runTask(service.getBookPath("tafsir_5")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), pdf);
        EXPECT_EQ(leftovers(), QStringList{"tafsir_5.pdf"});
    }
}

TEST_F(BookServiceTest, ADownloadStillTricklingAtItsDeadlineFails)
{
    HttpsFixture::Answer slow{200, "application/pdf", pdf};
    slow.trickleMs = 20; // never a stall, and about half a minute for the book
    server.setAnswer("/slow.pdf", slow);
    BookService::Options limited = options();
    // The overall limit is what ends this transfer: bytes keep coming, so the 5000 ms receive
    // timeout does not fire.
    limited.deadline = std::chrono::milliseconds(2000);
    BookService service(limited);
    bool moving = false;
    EXPECT_EQ(outcome(service.downloadBook("tafsir_6", [&](double) { moving = true; }, server.url("/slow.pdf").toString())),
              "Download failed.");
    EXPECT_TRUE(moving) << "bytes were still arriving";
    EXPECT_FALSE(service.isDownloading("tafsir_6"));
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(BookServiceTest, AKeyTooLongForAFileNameStillDownloads)
{
    // 90 CJK characters: 270 bytes of UTF-8, more than a file name holds.
    const QString key = QStringLiteral("tafsir_") + QString(90, QChar(0x6587));
    ASSERT_EQ(outcome(books.downloadBook(key, {}, server.url("/book.pdf").toString())), "");
    EXPECT_TRUE(runTask(books.isBookDownloaded(key)));
    // One character more makes another key. Both are too long and get cut, yet the second must not
    // be taken for the first.
    EXPECT_FALSE(runTask(books.isBookDownloaded(key + QChar(0x6587))));
    ASSERT_EQ(leftovers().size(), 1);
    // Many file systems allow 255 bytes in a name, and the partial file needs room for its suffix
    // within them.
    EXPECT_LE(leftovers().first().toUtf8().size(), 255 - BookService::kDownloadingSuffix.toUtf8().size());
}

TEST(BookServiceNames, EachKeyHasAFileOfItsOwnInsideTheDocumentsFolder)
{
    // Unsafe characters become % and their hex code, so "/" gives %2F. The percent sign is escaped
    // as well, or the keys "a/b" and "a%2Fb" would share a file. A lone surrogate has no UTF-8
    // form and gets %u with its code unit. For a device name, escaping the first letter is enough:
    // "CON" becomes "%43ON".
    const struct {
        QString key;
        QString name;
    } cases[] = {
        {"A b_3", "A b_3.pdf"},
        {"a_b_3", "a_b_3.pdf"},
        {"a/b_3", "a%2Fb_3.pdf"},
        {"a\\b_3", "a%5Cb_3.pdf"},
        {"x:y_1", "x%3Ay_1.pdf"},
        {"50%_1", "50%25_1.pdf"},
        {"a~b_1", "a%7Eb_1.pdf"},
        {"../..\\x*?\"<>|_1", "..%2F..%5Cx%2A%3F%22%3C%3E%7C_1.pdf"},
        {QString("a") + QChar(0) + QChar(0x1f) + "_1", "a%00%1F_1.pdf"},
        {QString("a") + QChar(0xd800) + "_1", "a%ud800_1.pdf"},
        {QString::fromUtf8("\xe6\x96\x87_\xf0\x9f\x93\x96"), QString::fromUtf8("\xe6\x96\x87_\xf0\x9f\x93\x96.pdf")},
        // Windows' device names, with any extension after them.
        {"CON", "%43ON.pdf"},
        {"nul.x", "%6Eul.x.pdf"},
        {"Aux ", "%41ux .pdf"},
        {"com1", "%63om1.pdf"},
        {"LPT9", "%4CPT9.pdf"},
        {QString("COM") + QChar(0xb9), QString("%43OM") + QChar(0xb9) + ".pdf"},
        {"COM0", "COM0.pdf"},
        {"CONSOLE", "CONSOLE.pdf"},
        {"con_1", "con_1.pdf"},
    };
    QTemporaryDir folder;
    const QString previous = AppDirectories::documents();
    AppDirectories::setDocuments(folder.path());
    BookService books;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(BookService::getFileName(c.key), c.name);
        const QFileInfo path(runTask(books.getBookPath(c.key)));
        // The parent must be the documents folder itself, which shows that a key holding "../.."
        // cannot climb out.
        EXPECT_EQ(path.absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    }

    // Long keys: cut to fit, and still one name per key, even where they
    // differ only past the cut.
    QSet<QString> names;
    // The last key has 80 characters of three bytes and ten slashes that grow to three bytes each:
    // 240 + 30 = 270 bytes, too long only once escaped.
    for (const QString &key : {QString(500, 'k'), QString(500, 'k') + 'x', QString(90, QChar(0x6587)),
                               QString(91, QChar(0x6587)), QString(80, QChar(0x6587)) + QString(10, '/')}) {
        const QString name = BookService::getFileName(key);
        // The 4 is for ".pdf", which the limit does not include.
        EXPECT_LE(name.toUtf8().size(), BookService::kMaxNameBytes + 4) << key.toStdString();
        // The tilde marks a cut name. A key's own tilde is written %7E, so a short key cannot
        // produce the name of a cut one.
        EXPECT_TRUE(name.contains('~')) << key.toStdString();
        names.insert(name);
    }
    // The set drops duplicates, so five entries mean that no two keys collided.
    EXPECT_EQ(names.size(), 5);
    AppDirectories::setDocuments(previous);
}
