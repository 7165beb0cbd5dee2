/*
 * Checks that values written through the application's box adapters come back equal after the
 * store is closed and opened again, and that the bookmark repository seeds its defaults only into
 * an empty box. AppBoxes owns the store, registers the adapters and publishes the store as the
 * shared one. The bookmark storage is handed no store of its own and works on that shared one, so
 * an AppBoxes must exist before the repository is used.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>


#include "box_store/box_store.h"
#include "data/repositories/bookmark_local_storage.h"
#include "data/repositories/bookmark_repository.h"
#include "domain/models/bookmark.h"
#include "domain/models/box_adapters.h"
#include "fake_time.h"

namespace {

// A store with the application's adapters, reopened on demand like a restart.
class AppBoxes {
public:
    explicit AppBoxes(const QString &folder) : m_folder(folder) { reopen(); }
    // Runs before the members are destroyed, so the shared pointer is withdrawn while the store it
    // points to still exists.
    ~AppBoxes() { BoxStore::setShared(nullptr); }

    // The order is the point: withdraw the shared pointer, destroy the old store before a new one
    // opens the same folder, register the adapters before any box is opened, then publish.
    void reopen()
    {
        BoxStore::setShared(nullptr);
        m_store.reset();
        m_store = std::make_unique<BoxStore>(m_folder);
        registerBoxAdapters(*m_store);
        BoxStore::setShared(m_store.get());
    }
    // The reference belongs to the current store; after reopen, ask for the box again.
    Box &box(const QString &name) { return m_store->openBox(name); }

private:
    QString m_folder;
    std::unique_ptr<BoxStore> m_store;
};

} // namespace

TEST(BoxAdapters, ColoursAndIconsSurviveARestart)
{
    QTemporaryDir folder;
    AppBoxes boxes(folder.path());
    // Two entries have zero alpha. The one with channels 10, 20, 30 would fail if a transparent
    // colour were stored without its channels.
    const QList<QColor> colours = {QColor(0x12, 0x34, 0x56, 0x78), QColor(255, 255, 255, 255), QColor(10, 20, 30, 0),
                                   QColor(0, 0, 0, 0)};
    // The three icons cover the optional fields: both present, the package missing, and both
    // missing.
    const IconData withPackage{0xE5F9, QStringLiteral("MaterialIcons"), QStringLiteral("icons_pkg")};
    const IconData withoutPackage{0xE556, QStringLiteral("MaterialIcons"), std::nullopt};
    const IconData bare{0x2764, std::nullopt, std::nullopt};

    Box &box = boxes.box("achievements");
    for (int i = 0; i < colours.size(); ++i)
        box.put(QStringLiteral("colour_%1").arg(i), colours[i]);
    box.put("icon_1", QVariant::fromValue(withPackage));
    box.put("icon_2", QVariant::fromValue(withoutPackage));
    box.put("icon_3", QVariant::fromValue(bare));

    boxes.reopen();
    Box &reopened = boxes.box("achievements");
    for (int i = 0; i < colours.size(); ++i) {
        const QColor read = reopened.get(QStringLiteral("colour_%1").arg(i)).value<QColor>();
        EXPECT_EQ(read.rgba(), colours[i].rgba()) << i; // all four channels, transparent ones too
    }
    EXPECT_EQ(reopened.get("icon_1").value<IconData>(), withPackage);
    const IconData read = reopened.get("icon_2").value<IconData>();
    EXPECT_EQ(read, withoutPackage);
    EXPECT_FALSE(read.fontPackage.has_value()); // absent, not an empty package
    EXPECT_EQ(reopened.get("icon_3").value<IconData>(), bare);
}

TEST(BookmarkRepository, SeedsTheTwoDefaultsOnlyIntoAnEmptyBox)
{
    QTemporaryDir folder;
    AppBoxes boxes(folder.path());
    Box &bookmarks = boxes.box("bookmarks");
    FakeTime time;
    BookmarkRepository repository(std::make_shared<BookmarkLocalStorage>(), time);

    QCoro::waitFor(repository.seedDefaultsIfNeeded());
    ASSERT_EQ(bookmarks.length(), 2);
    const auto favorites = bookmarks.get("favorites").value<BookmarkCategory>();
    const auto readLater = bookmarks.get("read_later").value<BookmarkCategory>();
    // The creation time can be compared exactly because it comes from the fake clock, which is not
    // moved here.
    EXPECT_EQ(favorites, (BookmarkCategory{"favorites", "Favorites", 0xE5F9, true, time.now()}));
    EXPECT_EQ(readLater, (BookmarkCategory{"read_later", "Read Later", 0xE556, true, time.now()}));

    // Any entry suppresses the seed, even with the defaults gone.
    bookmarks.remove("favorites");
    bookmarks.remove("read_later");
    bookmarks.put("bookmark_1", QVariant::fromValue(BookmarkItem{"bookmark_1", "dua", "12", "category_9", "t", "c",
                                                                  time.now()}));
    QCoro::waitFor(repository.seedDefaultsIfNeeded());
    EXPECT_EQ(bookmarks.length(), 1);

    // A category would have shown up in the length above; this checks that the bookmark itself is
    // readable after a restart.
    boxes.reopen();
    EXPECT_EQ(boxes.box("bookmarks").get("bookmark_1").value<BookmarkItem>().contentId, "12");
}
