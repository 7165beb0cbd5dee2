/*
 * Reads hadith collections, chapters and single hadith from the backend in coroutines and turns
 * the JSON rows into model objects. The chapter and hadith reads build a query with a total order
 * and give it to pagedRows, which asks page by page, drops ids already seen and passes the rest to
 * a callback. When paging fails, hadiths falls back to one large query. A copy from whileAlive
 * carries a guarded pointer to its owner, which is tested around each page request. The fixed
 * collection keys sit in one process-wide settings object, consulted whenever collections are
 * ranked.
 */
#include "ui/features/content/services/hadith_reads.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "backend/backend_client.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"

namespace {

const QString kTable = QStringLiteral("hadiths_detailed");
const QString kCollectionsProcedure = QStringLiteral("get_distinct_collections_from_detailed");

// Built with the defaults at first use, whatever order the program's statics start in. current()
// hands out a reference to this same object, so setCurrent also changes what earlier callers of
// current() see.
HadithSettings &settings()
{
    static HadithSettings current;
    return current;
}

// Blank parts go before the caller counts the keys: " A, ,b" gives the two keys "A" and "b". Case
// is kept.
QStringList keysOf(const QString &text)
{
    QStringList keys;
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QString key = part.trimmed();
        if (!key.isEmpty())
            keys.append(key);
    }
    return keys;
}

QString idText(const QJsonObject &row)
{
    const QJsonValue id = row.value(QStringLiteral("id"));
    return id.isDouble() ? QString::number(id.toInteger()) : QStringLiteral("(none)");
}

} // namespace

HadithSettings HadithSettings::fromConfiguration(const std::optional<QString> &fixedCollections,
                                                 const std::optional<QString> &countKeys)
{
    HadithSettings result;
    if (fixedCollections) {
        const QStringList keys = keysOf(*fixedCollections);
        // Both keys change or neither does. They are lowered here because fixedRank lowers just
        // the key it is given, so a fixed key with a capital letter would match nothing.
        if (keys.size() == 2) {
            result.firstFixedKey = keys.at(0).toLower();
            result.secondFixedKey = keys.at(1).toLower();
        }
    }
    if (countKeys) {
        const QStringList keys = keysOf(*countKeys);
        // These keys keep their case and order; a text with six or eight of them is ignored as a
        // whole.
        if (keys.size() == kCountKeys)
            result.countKeys = keys;
    }
    return result;
}

const HadithSettings &HadithSettings::current() { return settings(); }

void HadithSettings::setCurrent(HadithSettings value) { settings() = std::move(value); }

// Limits out of range are raised, not refused: a maxPages of 0 or less becomes 1, and a negative
// budget becomes 0.
HadithReads::HadithReads(BackendClient *backend, int maxPages, qint64 answerBudgetBytes)
    : m_backend(backend), m_maxPages(std::max(1, maxPages)), m_answerBudget(std::max<qint64>(0, answerBudgetBytes))
{
}

// The flag tells a reader that never had an owner from one whose owner is gone, since m_owner is
// null in both cases. A null owner therefore gives a copy that is cancelled from the start.
HadithReads HadithReads::whileAlive(const QObject *owner) const
{
    HadithReads bound = *this;
    bound.m_bound = true;
    bound.m_owner = owner;
    return bound;
}

BackendClient &HadithReads::backend() const { return m_backend ? *m_backend : BackendClient::instance(); }

void HadithReads::throwIfCancelled() const
{
    if (m_bound && !m_owner)
        throw HadithReadCancelled();
}

QString HadithReads::displayName(const QString &key)
{
    if (key.isEmpty())
        return key;
    return key.at(0).toUpper() + key.mid(1);
}

int HadithReads::fixedRank(const QString &key)
{
    const QString lower = key.toLower();
    if (lower == settings().firstFixedKey)
        return 0;
    if (lower == settings().secondFixedKey)
        return 1;
    return 2;
}

bool HadithReads::precedes(const HadithCollection &a, const HadithCollection &b)
{
    // Two keys that both match a fixed key apart from case go by name, so
    // the order stays strict.
    const int rankA = fixedRank(a.collection);
    const int rankB = fixedRank(b.collection);
    if (rankA != rankB)
        return rankA < rankB;
    return a.name < b.name;
}

QList<HadithChapter> HadithReads::groupChapters(const QJsonArray &rows, const QString &collection)
{
    QList<HadithChapter> chapters;
    // Holds positions in chapters rather than pointers, which would dangle when the list grows.
    // Titles " Faith ", "Prayer" and "Faith" give two chapters: Faith with a count of 2, then
    // Prayer with 1.
    QHash<QString, qsizetype> indexOf;
    for (const QJsonValue &value : rows) {
        const QJsonObject row = value.toObject();
        const QJsonValue english = row.value(QStringLiteral("chapter_english"));
        // A missing or null title just leaves the row out of the count, while a title of another
        // type fails the whole grouping.
        if (english.isNull() || english.isUndefined())
            continue;
        if (!english.isString())
            throw HadithTypeError(QStringLiteral("chapter_english"));
        const QString title = english.toString().trimmed();
        if (title.isEmpty())
            continue;
        const auto found = indexOf.constFind(title);
        if (found != indexOf.constEnd()) {
            ++chapters[*found].count;
            continue;
        }
        // The Arabic title comes from the first row of each English title; later rows have left
        // the loop by now, so theirs is neither read nor checked.
        const QJsonValue arabic = row.value(QStringLiteral("chapter_arabic"));
        std::optional<QString> arabicTitle;
        if (arabic.isString())
            arabicTitle = arabic.toString();
        else if (!arabic.isNull() && !arabic.isUndefined())
            throw HadithTypeError(QStringLiteral("chapter_arabic"));
        // The size before the append is the position the new chapter is about to take.
        indexOf.insert(title, chapters.size());
        chapters.append(HadithChapter{title, arabicTitle, collection, 1});
    }
    return chapters;
}

// Adds to skipped without resetting it, so one counter can run over several pages.
QList<Hadith> HadithReads::readRows(const QJsonArray &rows, int &skipped)
{
    QList<Hadith> hadiths;
    hadiths.reserve(rows.size());
    for (const QJsonValue &value : rows) {
        // A row from the network that does not read is one row lost, not the
        // collection.
        try {
            if (!value.isObject())
                throw std::invalid_argument("a hadith row is not an object");
            hadiths.append(Hadith::fromMap(value.toObject()));
        } catch (const std::exception &error) {
            // A value that is not an object becomes an empty one in toObject, so its id is logged
            // as "(none)".
            ++skipped;
            CrashReporter::log(QStringLiteral("Skipped hadith row ") + idText(value.toObject()) + QStringLiteral(": ")
                               + QString::fromStdString(error.what()));
        }
    }
    return hadiths;
}

QList<HadithCollection> HadithReads::readCollections(const QJsonArray &rows, int &skipped)
{
    QList<HadithCollection> list;
    for (const QJsonValue &row : rows) {
        const QJsonValue key = row.toObject().value(QStringLiteral("collection"));
        // One collection without a usable key is one tile lost, not the shelf.
        if (!key.isString() || key.toString().isEmpty()) {
            ++skipped;
            CrashReporter::log(QStringLiteral("Skipped hadith collection row without a text key"));
            continue;
        }
        list.append(collectionOf(key.toString()));
    }
    return list;
}

QCoro::Task<QList<HadithCollection>> HadithReads::collections() const
{
    BackendClient &client = backend();
    // The task is kept in a named local and then moved into co_await, the form used for the
    // awaited calls here.
    QCoro::Task<QJsonValue> calling = client.rpc(kCollectionsProcedure);
    const QJsonValue answer = co_await std::move(calling);
    if (!answer.isArray())
        throw std::runtime_error("the collection list is not a list");
    int skipped = 0;
    QList<HadithCollection> list = readCollections(answer.toArray(), skipped);
    if (skipped > 0)
        debugPrint(QStringLiteral("⚠️ Skipped %1 hadith collection rows without a key").arg(skipped));
    // Stable, so collections with the same rank and name stay in the order the server sent them.
    std::stable_sort(list.begin(), list.end(), &HadithReads::precedes);
    co_return list;
}

// A row that is not an object reads as an empty one and so fails here too. pagedRows depends on
// this check: without it, toInteger would give such rows the id 0 and all but the first would be
// dropped as repeats.
void HadithReads::requireIds(const QJsonArray &rows)
{
    for (const QJsonValue &row : rows) {
        if (!row.toObject().value(QStringLiteral("id")).isDouble())
            throw std::runtime_error("a hadith row without an id");
    }
}

QCoro::Task<> HadithReads::pagedRows(BackendQuery query, std::function<void(const QJsonArray &)> takePage) const
{
    // The reader may be a temporary, such as the result of whileAlive, that is gone before the
    // first page arrives. The coroutine frame keeps its own copy and uses that after each
    // suspension.
    const HadithReads self = *this;
    QSet<qint64> seen;
    qint64 budgetLeft = self.m_answerBudget;
    for (int page = 0;; ++page) {
        // Reaching the limit is no failure: the pages already handed on stand as the result.
        if (page == self.m_maxPages) {
            debugPrint(QStringLiteral("⚠️ Hadith read stopped at its limit of %1 pages").arg(self.m_maxPages));
            break;
        }
        self.throwIfCancelled();
        BackendQuery asking = query;
        // Both ends are inclusive: page 0 asks for rows 0 to 999, page 2 for 2000 to 2999. The
        // query is copied for each page, so ranges do not pile up on the shared one.
        asking.range(page * kPageSize, page * kPageSize + kPageSize - 1).maxAnswerBytes(budgetLeft);
        QCoro::Task<BackendRows> reading = asking.sizedRows();
        BackendRows answer = co_await std::move(reading);
        // Nothing of a closed screen's read is kept, nor asked for again.
        self.throwIfCancelled();
        budgetLeft -= answer.answerBytes;
        requireIds(answer.rows);
        // Counted before repeats are dropped, because the test for a last page is about what the
        // server sent. A full page with 10 repeats yields 990 fresh rows, yet paging must go on.
        const qsizetype received = answer.rows.size();
        QJsonArray fresh;
        // Moving the rows out lets the page's array be released after the loop, before takePage
        // builds anything from the fresh ones.
        for (const QJsonValue &row : std::exchange(answer.rows, {})) {
            const qint64 id = row.toObject().value(QStringLiteral("id")).toInteger();
            if (seen.contains(id))
                continue;
            seen.insert(id);
            fresh.append(row);
        }
        // Must be read before the exchange below empties fresh.
        const bool anyFresh = !fresh.isEmpty();
        takePage(std::exchange(fresh, {}));
        if (received < kPageSize)
            break;
        // A page that repeats one before it (a server that ignores the
        // offset) brings no row not seen.
        if (!anyFresh) {
            debugPrint(QStringLiteral("⚠️ Hadith read stopped: a page brought no new rows"));
            break;
        }
    }
}

QCoro::Task<QList<HadithChapter>> HadithReads::chapters(QString collection) const
{
    BackendClient &client = backend();
    // Offset pages only hold together over a total order. The id tells the
    // rows apart, so a page that only repeats rows already read ends paging.
    BackendQuery query = client.from(kTable)
                             .select(QStringLiteral("id, chapter_english, chapter_arabic"))
                             .eq(QStringLiteral("collection"), collection);
    query.order(QStringLiteral("id"));
    QJsonArray rows;
    // Capturing rows by reference holds because this frame stays suspended, with rows alive, until
    // the paging task ends. A failed page has no fallback here and fails the whole read.
    QCoro::Task<> reading = pagedRows(query, [&rows](const QJsonArray &page) {
        for (const QJsonValue &row : page)
            rows.append(row);
    });
    co_await std::move(reading);
    co_return groupChapters(rows, collection);
}

QCoro::Task<QList<Hadith>> HadithReads::hadiths(QString collection, QString chapter) const
{
    const HadithReads self = *this;
    BackendClient &client = backend();
    BackendQuery query = client.from(kTable).select().eq(QStringLiteral("collection"), collection);
    // The chapters are listed by trimmed title, and rows may store theirs
    // with white space around it: the server narrows to the rows that hold
    // the title, and only those whose trimmed title is the same are kept.
    const QString title = chapter.trimmed();
    if (!title.isEmpty())
        query.anyOf({BackendFilter::ilike(QStringLiteral("chapter_english"),
                                          QLatin1Char('*') + title + QLatin1Char('*'))});
    // Offset pages only hold together over a total order: the id breaks ties.
    query.order(QStringLiteral("hadith_number"), SortOrder::Ascending, NullsOrder::Last).order(QStringLiteral("id"));

    // Each page becomes hadith as it comes: the read never holds the rows
    // of all its pages beside the hadith they make.
    QList<Hadith> list;
    int skipped = 0;
    // A flag is needed because C++ does not allow co_await inside a catch handler; the fallback
    // has to run after the block.
    bool paged = true;
    try {
        QCoro::Task<> reading = self.pagedRows(query, [&list, &skipped](const QJsonArray &page) {
            list.append(readRows(page, skipped));
        });
        co_await std::move(reading);
    } catch (const HadithReadCancelled &) {
        // Cancellation must not reach the handler below, which would start the fallback query for
        // a screen that has closed.
        throw;
    } catch (...) {
        debugPrint(QStringLiteral("⚠️ Hadith pages failed, reading at once: ")
                   + describeException(std::current_exception()));
        paged = false;
    }
    if (!paged) {
        // The single query replaces what the pages gathered; its failure is
        // the read's, so a cut list never passes for the whole collection.
        list = {};
        // The fallback reads the rows from the start, so counts from the failed pages would be
        // added twice.
        skipped = 0;
        self.throwIfCancelled();
        BackendQuery whole = query;
        whole.limit(kFallbackLimit).maxAnswerBytes(self.m_answerBudget);
        QCoro::Task<QJsonArray> reading = whole.rows();
        const QJsonArray rows = co_await std::move(reading);
        requireIds(rows);
        list = readRows(rows, skipped);
    }
    if (!title.isEmpty()) {
        // The server's match is wider than wanted: for "Faith" it also brings "Faith and Deeds"
        // and "FAITH". This comparison is exact and case-sensitive, and drops both.
        list.removeIf([&title](const Hadith &hadith) {
            return !hadith.chapterEnglish || hadith.chapterEnglish->trimmed() != title;
        });
    }
    if (skipped > 0)
        debugPrint(QStringLiteral("⚠️ Skipped %1 unreadable hadith rows of %2").arg(skipped).arg(collection));
    co_return list;
}

QCoro::Task<std::optional<Hadith>> HadithReads::hadith(qint64 id, QString collection) const
{
    try {
        BackendClient &client = backend();
        QCoro::Task<std::optional<QJsonObject>> reading = client.from(kTable)
                                                              .select()
                                                              .eq(QStringLiteral("id"), id)
                                                              .eq(QStringLiteral("collection"), collection)
                                                              .maybeSingle();
        // No matching row is an ordinary empty answer and leaves no debug line; errors, including
        // a row that fromMap rejects, are printed and then give the same empty result.
        const std::optional<QJsonObject> row = co_await std::move(reading);
        if (!row)
            co_return std::nullopt;
        co_return Hadith::fromMap(*row);
    } catch (...) {
        debugPrint(QStringLiteral("⚠️ Hadith %1 not read: ").arg(id) + describeException(std::current_exception()));
    }
    co_return std::nullopt;
}
