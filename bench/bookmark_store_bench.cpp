// The bookmark store as its readers use it: a Quran reader asks isBookmarked
// for every ayah row it builds (budget 20 µs a call), and the bookmarks
// screen lists the categories and counts each one's items (budget 2 ms for
// the whole page).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "box_store/box_store.h"
#include "data/repositories/bookmark_local_storage.h"
#include "data/repositories/bookmark_repository.h"
#include "domain/models/bookmark_adapters.h"

namespace {

constexpr int kItems = 1000;
constexpr int kCategories = 12;

// A store of 1,000 items in 12 categories (two default, ten the user's).
class BookmarkFixture {
public:
    BookmarkFixture()
    {
        // Both adapters are registered before the box is opened, so the box knows the two value
        // types by the time they are put into it.
        m_store = std::make_unique<BoxStore>(m_dir.path());
        m_store->registerAdapter(std::make_unique<BookmarkItemAdapter>());
        m_store->registerAdapter(std::make_unique<BookmarkCategoryAdapter>());
        Box &box = m_store->openBox(QStringLiteral("bookmarks"));
        BoxStore::setShared(m_store.get());
        const QDateTime start = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
        m_categories = {QStringLiteral("favorites"), QStringLiteral("read_later")};
        // The loop starts at 2 because the two default categories are already in the list. The
        // added ids run from category_1700000000002 to category_1700000000011.
        for (int i = 2; i < kCategories; ++i)
            m_categories << QStringLiteral("category_%1").arg(1'700'000'000'000 + i);
        for (int i = 0; i < kCategories; ++i) {
            const QString &id = m_categories[i];
            box.put(id, QVariant::fromValue(BookmarkCategory{id, QStringLiteral("Category %1").arg(i), 0xE2A3,
                                                             i < 2, start.addSecs(i)}));
        }
        // Since 1,000 = 12 × 83 + 4, the first four categories get 84 items and the other eight
        // 83. Odd items are ayahs and even ones duas, and 12 is even, so each category holds one
        // type only: item 5 is the ayah "6:5" in category 5.
        for (int i = 0; i < kItems; ++i) {
            const QString id = QStringLiteral("bookmark_%1").arg(1'700'000'100'000 + i);
            const QString type = i % 2 ? QStringLiteral("quran_ayah") : QStringLiteral("dua");
            box.put(id, QVariant::fromValue(BookmarkItem{id, type, QStringLiteral("%1:%2").arg(i % 114 + 1).arg(i),
                                                         m_categories[i % kCategories],
                                                         QStringLiteral("Al-Baqarah - Ayah %1").arg(i),
                                                         QStringLiteral("Al-Baqarah"), start.addSecs(100 + i)}));
        }
    }
    // Runs before the members are destroyed, so the shared pointer never names a store that is
    // gone. The store then goes before the folder that holds its files.
    ~BookmarkFixture() { BoxStore::setShared(nullptr); }

    // Member initialisers run before the constructor body, so the storage is made before this
    // fixture's store is shared. It can reach the box only in later calls.
    BookmarkRepository repository{std::make_shared<BookmarkLocalStorage>()};

private:
    QTemporaryDir m_dir;
    std::unique_ptr<BoxStore> m_store;
    QStringList m_categories;
};

void BM_IsBookmarkedMiss(benchmark::State &state)
{
    BookmarkFixture fixture;
    // Item 255 is stored as "28:255", because 255 % 114 + 1 = 28, so "2:255" matches no item and
    // the answer is always a miss.
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.repository.isBookmarked(QStringLiteral("2:255"), QStringLiteral("quran_ayah")));
}
BENCHMARK(BM_IsBookmarkedMiss)->Unit(benchmark::kMicrosecond);

void BM_CategoriesPage(benchmark::State &state)
{
    BookmarkFixture fixture;
    for (auto _ : state) {
        qsizetype items = 0;
        for (const BookmarkCategory &category : fixture.repository.getCategories())
            items += fixture.repository.getBookmarksForCategory(category.id).size();
        benchmark::DoNotOptimize(items);
    }
}
BENCHMARK(BM_CategoriesPage)->Unit(benchmark::kMicrosecond);

} // namespace
