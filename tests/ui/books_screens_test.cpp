#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "asset_bundle/asset_bundle.h"
#include "backend/backend_client.h"
#include "backend_fixture.h"
#include "phone_modals.h"
#include "data/services/book_service.h"
#include "data/services/messages/snack_bar_service.h"
#include "data/services/pdf_open_check.h"
#include "fake_time.h"
#include "https_fixture.h"
#include "library_screen_test.h"
#include "paths/app_directories.h"
#include "quick_view_harness.h"
#include "screens/tafsir_pdf_model.h"
#include "test_pdfs.h"
#include "ui/features/content/view_models/seerah_models.h"
#include "utils/timer_driver.h"

using namespace std::chrono_literals;

namespace {

// A content screen of the books shelf or the seerah, with the books read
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
        settle(100);
    }
    void click(const QString &name, int waitMs = 100)
    {
        QQuickItem *target = item(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        harness.click(target);
        QTest::qWait(waitMs);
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
        click(name, 0);
        EXPECT_TRUE(waitFor([this] { return nav().openModals() > 0 && phoneModalsAtRest(harness.window()); }));
    }
    // Taps the item and waits until the page it opens has come in.
    void clickForPage(const QString &name, const QString &route)
    {
        click(name, 0);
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
    QStringList documents() const { return QDir(folder.filePath("documents")).entryList(QDir::Files); }

    QString previousDocuments;
    QString previousSupport;
    BackendFixture backend;
    HttpsFixture files;
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
};

constexpr int kLoaded = 2;
constexpr int kFailed = 1;

} // namespace

TEST_F(BooksScreensTest, TheShelfOffersItsCategoriesAndTitlesItsVolumes)
{
    open(QStringLiteral("BooksLibraryScreen"));
    ASSERT_TRUE(waitFor([this] { return pageModel()->property("state").toInt() == kLoaded; }));
    QStringList chips;
    for (const QVariant &chip : pageModel()->property("chips").toList())
        chips << chip.toMap().value("label").toString();
    EXPECT_EQ(chips, (QStringList{"All", "Seerah", "Tafsir"}));

    // Read order: the empty category first, a null one last.
    const QStringList titles{"Lost volume", "Volume 3", "Tafsir Ibn Kathir", "Volume 2", "Loose volume"};
    for (int i = 0; i < titles.size(); ++i)
        EXPECT_EQ(text(QStringLiteral("bookCard%1Title").arg(i)), titles[i]);
    EXPECT_EQ(text(card("Tafsir Ibn Kathir") + "Size"), "12 MB");
    EXPECT_FALSE(shown(card("Volume 2") + "Size"));

    click("bookChip1");
    ASSERT_TRUE(waitFor([this] { return card("Tafsir Ibn Kathir").isEmpty(); }));
    EXPECT_EQ(card("Volume 3"), "bookCard0");
    EXPECT_TRUE(item("bookCard1") == nullptr);
}

TEST_F(BooksScreensTest, ADownloadRunsToReadAndACancelOrFailureResetsTheCard)
{
    open(QStringLiteral("BooksLibraryScreen"));
    ASSERT_TRUE(waitFor([this] { return !card("Tafsir Ibn Kathir").isEmpty(); }));
    const QString first = card("Tafsir Ibn Kathir");
    EXPECT_EQ(action(first), "Download");
    click(first + "Action");
    ASSERT_TRUE(waitFor([&] { return action(first) == "Read"; }));
    EXPECT_FALSE(shown(first + "Size"));
    EXPECT_TRUE(shown(first + "Delete"));
    EXPECT_TRUE(documents().contains("tafsir_1.pdf"));

    const QString held = card("Volume 2");
    click(held + "Action");
    ASSERT_TRUE(waitFor([&] { return text(held + "Progress") == "42%"; }));
    EXPECT_EQ(action(held), "Cancel");
    EXPECT_TRUE(shown(held + "Veil"));
    shots(QStringLiteral("books-shelf"));

    click(held + "Action");
    ASSERT_TRUE(waitFor([&] { return action(held) == "Download"; }));
    // A failure would be told right after: a short while proves none is.
    QTest::qWait(100);
    EXPECT_EQ(snack(), "") << "a cancellation is no failure";
    EXPECT_EQ(documents(), QStringList{"tafsir_1.pdf"});

    for (const QString &title : {QStringLiteral("Lost volume"), QStringLiteral("Loose volume")}) {
        SCOPED_TRACE(title.toStdString());
        SnackBarService::instance().clear();
        const QString failing = card(title);
        reveal("booksGrid", failing + "Action");
        click(failing + "Action");
        ASSERT_TRUE(waitFor([&] { return snack() == "Download failed."; }));
        EXPECT_EQ(SnackBarService::instance().color(), QColor(0xC62828));
        EXPECT_EQ(action(failing), "Download");
    }
}

TEST_F(BooksScreensTest, DeletingAsksFirstAndAChipChangeEndsARunningDownload)
{
    open(QStringLiteral("BooksLibraryScreen"));
    ASSERT_TRUE(waitFor([this] { return !card("Volume 3").isEmpty(); }));
    const QString seerah = card("Volume 3");
    click(seerah + "Action");
    ASSERT_TRUE(waitFor([&] { return action(seerah) == "Read"; }));

    clickForDialog(seerah + "Delete");
    ASSERT_NE(anywhere("bookDeleteDialog"), nullptr);
    nav().back();
    EXPECT_TRUE(waitFor([this] { return nav().openModals() == 0 && phoneModalsAtRest(harness.window()); }));
    EXPECT_EQ(action(seerah), "Read");
    EXPECT_TRUE(documents().contains("seerah_3.pdf"));
    clickForDialog(seerah + "Delete");
    clickAnywhere("bookDeleteConfirm");
    ASSERT_TRUE(waitFor([&] { return action(seerah) == "Download"; }));
    EXPECT_FALSE(documents().contains("seerah_3.pdf"));

    const QString held = card("Volume 2");
    click(held + "Action");
    ASSERT_TRUE(waitFor([&] { return text(held + "Progress") == "42%"; }));
    click("bookChip1");
    ASSERT_TRUE(waitFor([this] { return documents().isEmpty(); }));
    // The ended download would write its file or tell of a failure right
    // away: a short while proves it does neither.
    QTest::qWait(200);
    EXPECT_TRUE(documents().isEmpty());
    EXPECT_EQ(snack(), "");
}

TEST_F(BooksScreensTest, AFailedReadKeepsTheChipsBehindTheOfflinePanel)
{
    open(QStringLiteral("BooksLibraryScreen"));
    ASSERT_TRUE(waitFor([this] { return pageModel()->property("state").toInt() == kLoaded; }));
    backend.setUnreachable(true);
    QMetaObject::invokeMethod(pageModel(), "reload");
    ASSERT_TRUE(waitFor([this] { return pageModel()->property("state").toInt() == kFailed; }));
    EXPECT_TRUE(shown("booksFailed"));
    EXPECT_FALSE(shown("booksGrid"));
    EXPECT_EQ(pageModel()->property("chips").toList().size(), 3);
    EXPECT_EQ(item("booksFailed")->property("title").toString(), "Inna Lillahi!");
    shots(QStringLiteral("books-offline"));
    // On dark the headline's fixed ink would vanish into the page.
    providers.themeProvider()->setThemeMode(ThemeProvider::Dark);
    EXPECT_NE(item("booksFailed")->property("titleColor").value<QColor>(), QColor("#1A2C29"));
    providers.themeProvider()->setThemeMode(ThemeProvider::Light);
    EXPECT_EQ(item("booksFailed")->property("titleColor").value<QColor>(), QColor("#1A2C29"));

    backend.setUnreachable(false);
    QMetaObject::invokeMethod(item("booksFailed"), "retry");
    ASSERT_TRUE(waitFor([this] { return pageModel()->property("state").toInt() == kLoaded; }));
    EXPECT_TRUE(shown("booksGrid"));
}

TEST_F(BooksScreensTest, AVolumeWithoutATitleOpensAsBook)
{
    open(QStringLiteral("BooksLibraryScreen"));
    ASSERT_TRUE(waitFor([this] { return !card("Volume 3").isEmpty(); }));
    const QString seerah = card("Volume 3");
    click(seerah + "Action");
    ASSERT_TRUE(waitFor([&] { return action(seerah) == "Read"; }));
    clickForPage(seerah + "Action", "TafsirPdfScreen");
    ASSERT_EQ(pageRoute(), "TafsirPdfScreen");
    EXPECT_EQ(text("tafsirTitle"), "Book");
    EXPECT_EQ(pageModel()->property("bookId").toString(), "seerah_3");
}

// ---- The reader ----

namespace {

class TafsirReaderTest : public BooksScreensTest {
protected:
    QString writePdf(const QString &name, int pages)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(makeTestPdf(pages));
        return path;
    }
    void openReader(const QString &path, const QString &bookId = QStringLiteral("tafsir_7"))
    {
        openWith(QStringLiteral("TafsirPdfScreen"),
                 {{"pdfPath", path}, {"title", "Tafsir Ibn Kathir"}, {"bookId", bookId}});
    }
    // Ready, with the pages in view drawn: a reader let go while Qt Quick's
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
    int viewerPage() const { return item("tafsirViewer")->property("currentPage").toInt(); }
};

} // namespace

TEST_F(TafsirReaderTest, TheSavedPageIsRestoredOnceWhenTheBookHasIt)
{
    const QString ten = writePdf("ten.pdf", 10);
    const struct {
        std::optional<int> saved;
        QString pill;
        int viewerAfter;
    } cases[] = {
        {std::nullopt, "Page 1 / 10", 0},
        {0, "Page 1 / 10", 0},
        {5, "Page 6 / 10", 5},
        {12, "Page 1 / 10", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.saved.value_or(-1));
        preferences.remove("bookmark_tafsir_7");
        if (c.saved)
            preferences.setInt("bookmark_tafsir_7", *c.saved);
        openReader(ten);
        ASSERT_TRUE(waitReady());
        time->advance(300ms);
        EXPECT_TRUE(waitFor([&] { return text("tafsirPill") == c.pill && viewerPage() == c.viewerAfter; }));
        EXPECT_EQ(text("tafsirPill"), c.pill);
        EXPECT_EQ(viewerPage(), c.viewerAfter);
        EXPECT_EQ(preferences.getInt("bookmark_tafsir_7"), c.saved) << "nothing is written until a page changes";
    }
    click("tafsirNext");
    EXPECT_EQ(text("tafsirPill"), "Page 2 / 10");
    EXPECT_EQ(preferences.getInt("bookmark_tafsir_7"), 1);
}

TEST_F(TafsirReaderTest, ThePageControlsGuardTheEndsAndTheDialogTakesOnlyAPageOfTheBook)
{
    openReader(writePdf("three.pdf", 3));
    ASSERT_TRUE(waitReady());
    EXPECT_FALSE(item("tafsirPrevious")->property("active").toBool());
    click("tafsirNext");
    EXPECT_EQ(text("tafsirPill"), "Page 2 / 3");
    EXPECT_EQ(text("tafsirPercent"), "66% read");
    EXPECT_TRUE(item("tafsirPrevious")->property("active").toBool());
    shots(QStringLiteral("tafsir-reader-page-2"));
    click("tafsirControlsToggle");
    EXPECT_FALSE(shown("tafsirPill"));
    EXPECT_FALSE(shown("tafsirProgressLine"));
    shots(QStringLiteral("tafsir-reader-without-controls"));
    click("tafsirControlsToggle");
    click("tafsirNext");
    EXPECT_EQ(text("tafsirPill"), "Page 3 / 3");
    EXPECT_FALSE(item("tafsirNext")->property("active").toBool());
    click("tafsirNext");
    EXPECT_EQ(text("tafsirPill"), "Page 3 / 3");

    clickForDialog("tafsirPill");
    QQuickItem *field = anywhere("tafsirGoToPageField");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->property("text").toString(), "3");
    shots(QStringLiteral("tafsir-reader-go-to-page"));
    for (const char *wrong : {"0", "-3", "abc", "4"}) {
        SCOPED_TRACE(wrong);
        SnackBarService::instance().clear();
        field->setProperty("text", QString::fromUtf8(wrong));
        clickAnywhere("tafsirGoToPageGo");
        EXPECT_TRUE(waitFor([this] { return !snack().isEmpty(); }));
        EXPECT_EQ(snack(), "Please enter a valid page number between 1 and 3");
        EXPECT_NE(anywhere("tafsirGoToPageDialog"), nullptr);
    }
    field->setProperty("text", " 1 ");
    clickAnywhere("tafsirGoToPageGo");
    EXPECT_TRUE(waitFor([] { return nav().openModals() == 0; }));
    EXPECT_EQ(text("tafsirPill"), "Page 1 / 3");
    EXPECT_EQ(preferences.getInt("bookmark_tafsir_7"), 0);
}

TEST_F(TafsirReaderTest, AMissingFileShowsItsPathAndAnAssetOpensFromACopy)
{
    openReader(folder.filePath("nowhere/tafsir.pdf"));
    ASSERT_TRUE(waitFor([this] { return shown("tafsirError"); }));
    EXPECT_EQ(text("tafsirMissing"), "Missing: " + folder.filePath("nowhere/tafsir.pdf"));
    shots(QStringLiteral("tafsir-reader-error"));
    writePdf("nowhere.pdf", 1);
    QDir(folder.path()).mkpath("nowhere");
    QFile::rename(folder.filePath("nowhere.pdf"), folder.filePath("nowhere/tafsir.pdf"));
    click("tafsirRetry");
    EXPECT_TRUE(waitReady());

    QDir(folder.path()).mkpath("assets/assets/books");
    writePdf("assets/assets/books/intro.pdf", 2);
    AssetBundle assets(folder.filePath("assets"));
    AssetBundle *previous = AssetBundle::shared();
    AssetBundle::setShared(&assets);
    openReader(QStringLiteral("assets/books/intro.pdf"), QStringLiteral("intro/1"));
    EXPECT_TRUE(waitReady());
    EXPECT_EQ(pageModel()->property("localPath").toString(), QDir::tempPath() + "/intro%2F1.pdf");
    EXPECT_EQ(text("tafsirPill"), "Page 1 / 2");
    openReader(QStringLiteral("../ten.pdf"), QStringLiteral("outside"));
    EXPECT_TRUE(waitFor([this] { return shown("tafsirError"); }));
    AssetBundle::setShared(previous);
    QFile::remove(QDir::tempPath() + "/intro%2F1.pdf");
}

TEST_F(TafsirReaderTest, AnA4BookStaysFittedToTheWidthThroughTheRestoreAndEveryTurn)
{
    const QString path = folder.filePath("a4.pdf");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(makeTestPdf(4, QPageSize::A4));
    }
    preferences.setInt("bookmark_tafsir_7", 2);
    openReader(path);
    ASSERT_TRUE(waitReady());
    QQuickItem *viewer = item("tafsirViewer");
    const double fit = TafsirPdfModel::fitScale(viewer->width(), QPageSize(QPageSize::A4).sizePoints().width());
    ASSERT_LT(fit, 0.9) << "an A4 page is wider than the phone";
    const auto scale = [viewer] { return viewer->property("renderScale").toDouble(); };
    EXPECT_NEAR(scale(), fit, 1e-6) << "opened";
    time->advance(300ms);
    EXPECT_TRUE(waitFor([this] { return text("tafsirPill") == "Page 3 / 4"; }));
    EXPECT_NEAR(scale(), fit, 1e-6) << "restored";
    click("tafsirNext", 0);
    EXPECT_TRUE(waitFor([this] { return text("tafsirPill") == "Page 4 / 4"; }));
    EXPECT_NEAR(scale(), fit, 1e-6) << "next";
    click("tafsirPrevious", 0);
    EXPECT_TRUE(waitFor([this] { return text("tafsirPill") == "Page 3 / 4"; }));
    click("tafsirPrevious", 0);
    EXPECT_TRUE(waitFor([this] { return text("tafsirPill") == "Page 2 / 4"; }));
    EXPECT_NEAR(scale(), fit, 1e-6) << "previous";
    clickForDialog("tafsirPill");
    QQuickItem *field = anywhere("tafsirGoToPageField");
    ASSERT_NE(field, nullptr);
    field->setProperty("text", "4");
    clickAnywhere("tafsirGoToPageGo");
    EXPECT_TRUE(waitFor([this] { return text("tafsirPill") == "Page 4 / 4"; }));
    EXPECT_NEAR(scale(), fit, 1e-6) << "go to";
    shots(QStringLiteral("tafsir-reader-a4"));
}

TEST_F(TafsirReaderTest, ADamagedFileSaysItCannotBeRead)
{
    const QString path = folder.filePath("damaged.pdf");
    QByteArray bytes = makeTestPdf(2);
    bytes.truncate(bytes.size() / 3);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes + QByteArray(512, '\x7f'));
    }
    openReader(path);
    ASSERT_TRUE(waitFor([this] { return shown("tafsirError"); }));
    EXPECT_EQ(text("tafsirMissing"), "This file cannot be read as a PDF. It may be damaged; download it again.");
    shots(QStringLiteral("tafsir-reader-unreadable"));
}

TEST_F(TafsirReaderTest, EveryOpeningIsRecordedAndEachBookKeptOnce)
{
    const QString path = writePdf("one.pdf", 1);
    openReader(path, "tafsir_9");
    openReader(path, "tafsir_9");
    ASSERT_TRUE(waitReady());
    EXPECT_TRUE(waitFor([this] { return preferences.getStringList("books_opened_ids").has_value(); }));
    EXPECT_EQ(preferences.getStringList("books_opened_ids"), QStringList{"tafsir_9"});
}

TEST_F(TafsirReaderTest, ADocumentThatDoesNotOpenInTimeCannotBeReadAndTheWindowAnswersMeanwhile)
{
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"a page tree that contains itself", makeSelfContainingPdf()},
        {"200,000 pages a hundred levels deep", makeDeepPageTreePdf(200000, 100)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath("hostile.pdf");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        int ticks = 0;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start(50);
        openReader(path);
        EXPECT_TRUE(QTest::qWaitFor([&ticks] { return ticks >= 10; }, 1000))
            << "the window stopped while the document was tried";
        EXPECT_TRUE(shown("tafsirLoading"));
        EXPECT_FALSE(pageModel()->property("error").toBool());
        time->advance(PdfOpenCheck::kLimit);
        EXPECT_TRUE(waitFor([this] { return shown("tafsirError"); }));
        EXPECT_EQ(text("tafsirMissing"), "This file cannot be read as a PDF. It may be damaged; download it again.");
    }
    openReader(writePdf("ordinary.pdf", 2));
    EXPECT_TRUE(waitReady());
    EXPECT_EQ(text("tafsirPill"), "Page 1 / 2");
}

// Qt Quick's page image leaves a page it takes from the image cache at
// status Null though it paints it; the view then hides the page's links and
// selection. A second image of a page already drawn at its size is such a page.
TEST_F(TafsirReaderTest, APageDrawnFromTheImageCacheIsReady)
{
    const QString pdf = writePdf("cached.pdf", 1);
    const QString qmlPath = folder.filePath("CachedPage.qml");
    QFile qml(qmlPath);
    ASSERT_TRUE(qml.open(QIODevice::WriteOnly));
    qml.write(R"(
import QtQuick
import QtQuick.Pdf
import Miqvera
Item {
    id: root
    property url pdf
    property bool settled: true
    PdfDocument { id: pdfDocument; source: root.pdf }
    Item {
        id: pages
        PdfPageImage { objectName: "first"; document: pdfDocument; asynchronous: true }
    }
    Component { id: again; PdfPageImage { objectName: "again"; document: pdfDocument; asynchronous: true } }
    function addAgain() { again.createObject(pages) }
    PdfPageReadiness { view: root.settled ? pages : null }
}
)");
    qml.close();
    const struct {
        const char *name;
        bool settled;
        int expectedStatus;
    } cases[] = {
        {"left as Qt Quick leaves it", false, 0},
        {"settled before the frame", true, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QuickViewHarness view;
        ASSERT_TRUE(view.load(QUrl::fromLocalFile(qmlPath), {{"pdf", QUrl::fromLocalFile(pdf)}, {"settled", c.settled}}))
            << view.errors().join('\n').toStdString();
        QQuickItem *first = view.find("first");
        ASSERT_TRUE(waitFor([first] { return first->property("status").toInt() == 1; }));
        QMetaObject::invokeMethod(view.rootItem(), "addAgain");
        QQuickItem *again = view.find("again");
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(waitFor([again] { return again->property("paintedWidth").toReal() > 0; }));
        EXPECT_TRUE(waitFor([&] { return again->property("status").toInt() == c.expectedStatus; }));
        EXPECT_EQ(again->property("status").toInt(), c.expectedStatus);
    }
}

// ---- The seerah ----

TEST_F(BooksScreensTest, TheTimelineShowsEveryEventOnOneRailUnderItsEras)
{
    open(QStringLiteral("SeerahOverviewScreen"));
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(item(QStringLiteral("seerahRow%1").arg(i)) != nullptr);
        EXPECT_EQ(item(QStringLiteral("seerahRail%1").arg(i))->isVisible(), i < 6);
        EXPECT_EQ(item(QStringLiteral("seerahEra%1").arg(i))->isVisible(), i == 0 || i == 3);
    }
    EXPECT_EQ(text("seerahTitle0"), "Birth in Makkah");
    EXPECT_EQ(text("seerahTitle3"), "The Hijrah to Madinah");
    shots(QStringLiteral("seerah-timeline"));
}

TEST_F(BooksScreensTest, AnEventPageQuotesInPlaceAndLeadsOnWithoutDeepeningTheStack)
{
    SeerahEventDetailModel model;
    const auto kinds = [&](const QString &id) {
        model.setEventId(id);
        QStringList list;
        for (const QVariant &block : model.blocks())
            list << block.toMap().value("kind").toString();
        return list;
    };
    EXPECT_EQ(kinds("first_revelation"), (QStringList{"paragraph", "quote", "paragraph", "paragraph"}));
    EXPECT_EQ(model.quoteLine(), "\"Read, in the name of your Lord who created.\" — Surah Al-Alaq, 96:1");
    EXPECT_EQ(model.subtitle(), "Age 40");
    EXPECT_EQ(kinds("badr"), QStringList{"paragraph"});
    EXPECT_EQ(model.nextTitle(), "The Conquest of Makkah");
    model.setEventId("birth");
    EXPECT_EQ(model.subtitle(), "Meccan Period · 570–622 CE");
    model.setEventId("farewell");
    EXPECT_FALSE(model.hasNext());

    open(QStringLiteral("SeerahOverviewScreen"));
    clickForPage("seerahRow1", "SeerahEventDetailScreen");
    ASSERT_EQ(pageRoute(), "SeerahEventDetailScreen");
    EXPECT_EQ(item("seerahDetailHeader")->property("subtitle").toString(), "Age 40");
    EXPECT_TRUE(shown("seerahQuote1"));
    shots(QStringLiteral("seerah-first-revelation"));
    for (int step = 0; step < 5; ++step) {
        reveal("seerahDetailBody", "seerahNextCard");
        const QString before = item("seerahDetailHeader")->property("title").toString();
        click("seerahNextCard", 0);
        EXPECT_TRUE(waitFor([&] { return item("seerahDetailHeader")->property("title").toString() != before; }));
        settle();
    }
    EXPECT_EQ(item("seerahDetailHeader")->property("title").toString(), "The Farewell Sermon");
    EXPECT_FALSE(shown("seerahNextCard"));
    EXPECT_EQ(nav().depth(), 2);
    nav().back();
    settle();
    EXPECT_EQ(pageRoute(), "SeerahOverviewScreen");
}

// Every text whole and apart at each offered text size on a small and a common phone.
TEST_F(BooksScreensTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    sweep({
        {"BooksLibraryScreen", [this] {
             open(QStringLiteral("BooksLibraryScreen"));
             ASSERT_TRUE(waitFor([this] { return pageModel()->property("state").toInt() == kLoaded; }));
         }},
        {"SeerahOverviewScreen", [this] {
             open(QStringLiteral("SeerahOverviewScreen"));
             settle(300);
         }},
    });
}
