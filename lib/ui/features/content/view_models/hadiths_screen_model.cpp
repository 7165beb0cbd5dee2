/*
 * Lists the hadith collections for QML in two sets of tiles, the fixed ones and the rest, each
 * with a formatted count where one is known. load fills m_collections and sets m_state, and both
 * sets are cut from that one list on each read. A refresh signal for hadiths runs the same load
 * again. Taps leave through the navigator with the collection's stored key, not its name.
 */
#include "ui/features/content/view_models/hadiths_screen_model.h"

#include "data/services/refresh_service.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/newest_read.h"
#include "ui/core/user_action.h"
#include "ui/features/content/view_models/library_home_navigator.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

// Only this constructor starts a read; with the other one the state stays as it was until reload
// is called or a refresh arrives.
HadithsScreenModel::HadithsScreenModel(QObject *parent)
    : HadithsScreenModel(HadithReads(), sl.get<LibraryHomeNavigator>(), parent)
{
    reload();
}

HadithsScreenModel::HadithsScreenModel(HadithReads reads, std::shared_ptr<LibraryHomeNavigator> navigator,
                                       QObject *parent)
    : QObject(parent), m_reads(reads), m_navigator(std::move(navigator))
{
    connect(m_navigator.get(), &LibraryHomeNavigator::changed, this, &HadithsScreenModel::changed);
    // A refresh goes through reload, so the tiles are cleared and the loading state shows again
    // while the new read runs.
    connect(RefreshService::instance().getRefreshStream(QStringLiteral("hadiths")), &RefreshStream::refreshed, this,
            &HadithsScreenModel::reload);
}

HadithsScreenModel::~HadithsScreenModel() = default;

QString HadithsScreenModel::normalizeKey(const QString &key)
{
    QString normal;
    for (const QChar c : key.toLower()) {
        // Only the letters a to z survive, so spelling variants meet in one key: "Abu-Dawud 2" and
        // "abu dawud" both give "abudawud". A key without such letters becomes empty.
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            normal += c;
    }
    return normal;
}

std::optional<int> HadithsScreenModel::countOf(const QString &key)
{
    const QStringList &keys = HadithSettings::current().countKeys;
    // The place in countKeys is the index into kCounts, so the two must keep the same order. Only
    // the asked key is normalized, so the entries of countKeys must already be in that form. The
    // check below covers an unknown key and a key list longer than the counts.
    const qsizetype at = keys.indexOf(normalizeKey(key));
    if (at < 0 || at >= qsizetype(std::size(kCounts)))
        return std::nullopt;
    return kCounts[at];
}

QString HadithsScreenModel::formatCount(qint64 count)
{
    // Grouped by hand: the locale's separator is not what the line shows.
    const QString digits = QString::number(count < 0 ? -count : count);
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: in "1234567" before the 2
        // and the 5. The test on i keeps "123" from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += digits.at(i);
    }
    return count < 0 ? QLatin1Char('-') + grouped : grouped;
}

QString HadithsScreenModel::countLine(const QString &key)
{
    const std::optional<int> count = countOf(key);
    // An unknown collection gets an empty line, not a count of zero.
    return count ? formatCount(*count) + QStringLiteral(" hadith") : QString();
}

QVariantList HadithsScreenModel::tiles(bool fixed) const
{
    QVariantList list;
    for (const HadithCollection &collection : m_collections) {
        // Ranks 0 and 1 count as fixed. The same test serves both lists, so a collection appears
        // in exactly one of them, in the order in which it was read.
        if ((HadithReads::fixedRank(collection.collection) < 2) != fixed)
            continue;
        list.append(QVariantMap{{QStringLiteral("collection"), collection.collection},
                                {QStringLiteral("name"), collection.name},
                                {QStringLiteral("countText"), countLine(collection.collection)}});
    }
    return list;
}

QVariantList HadithsScreenModel::fixedTiles() const { return tiles(true); }

QVariantList HadithsScreenModel::otherTiles() const { return tiles(false); }

bool HadithsScreenModel::canGoBack() const { return m_navigator->canPop(); }

QCoro::Task<> HadithsScreenModel::load()
{
    const HadithReads reads = m_reads;
    m_state = Loading;
    // Emptied before the signal, so the tiles of the former read are not shown under the loading
    // state.
    m_collections.clear();
    emit changed();
    // Only the newest read is shown.
    QCoro::Task<bool> applying = applyNewest(this, m_generation, reads.collections(),
                                             [this](std::optional<QList<HadithCollection>> found) {
                                                 m_collections = found.value_or(QList<HadithCollection>());
                                                 // A read without a value has failed; an empty list
                                                 // is a good read without collections.
                                                 m_state = !found                     ? Failed
                                                           : m_collections.isEmpty() ? Empty
                                                                                     : Loaded;
                                                 emit changed();
                                             });
    co_await std::move(applying);
}

// Called at construction, by refreshes and from outside, so loads may overlap; the coroutine is
// started here and not waited for.
void HadithsScreenModel::reload() { spawnGuarded(QStringLiteral("hadith collections load failed"), load()); }

void HadithsScreenModel::openCollection(const QString &collection)
{
    m_navigator->lightTick();
    // The key goes along under "collection", and the chapters screen needs it to read its list and
    // build its preference key.
    user_action::spawn(QStringLiteral("hadith chapters failed"),
                 m_navigator->push(QStringLiteral("HadithChaptersScreen"),
                                   QVariantMap{{QStringLiteral("collection"), collection}}));
}

void HadithsScreenModel::openSearch()
{
    m_navigator->lightTick();
    user_action::spawn(QStringLiteral("search failed"),
                 m_navigator->push(QStringLiteral("SearchResultsScreen"),
                                   QVariantMap{{QStringLiteral("initialQuery"), QString()}}));
}

void HadithsScreenModel::back()
{
    m_navigator->lightTick();
    PhoneNavigator::instance().back();
}

MIQVERA_PHONE_ROUTE(Page, "HadithsScreen", "qrc:/Miqvera/ui/features/content/views/HadithsScreen.qml")

#include "moc_hadiths_screen_model.cpp"
