/*
 * Reads the chapters of one hadith collection and gives QML a numbered, searchable list with the
 * chapter read last. The collection is set first; start then reads the stored title and starts
 * load, which takes m_state from Loading to Failed, Empty or Loaded. The folded titles stand in
 * the same order as m_chapters, and rows and noMatchText both filter through matchesAt by that
 * shared index. Opening a chapter stores its title, pushes the reader and waits for it to leave
 * before the stored title is read again.
 */
#include "ui/features/content/view_models/hadith_chapters_model.h"

#include <QPointer>

#include "preferences/preferences.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/newest_read.h"
#include "ui/core/user_action.h"
#include "ui/features/content/view_models/hadith_reader_model.h"
#include "ui/features/content/view_models/library_home_navigator.h"
#include "utils/debug_print.h"
#include "utils/freed_memory.h"
#include "utils/guarded.h"
#include "utils/search_fold.h"
#include "utils/service_locator.h"

HadithChaptersModel::HadithChaptersModel(QObject *parent)
    : HadithChaptersModel(HadithReads(), sl.get<LibraryHomeNavigator>(), parent)
{
}

HadithChaptersModel::HadithChaptersModel(HadithReads reads, std::shared_ptr<LibraryHomeNavigator> navigator,
                                         QObject *parent)
    : QObject(parent), m_reads(reads), m_navigator(std::move(navigator))
{
    connect(m_navigator.get(), &LibraryHomeNavigator::changed, this, &HadithChaptersModel::changed);
}

// The chapters are read from every row of the collection: those answers go
// back to the system with the screen.
HadithChaptersModel::~HadithChaptersModel() { FreedMemory::returnSoon(); }

// The index must be a valid place in m_foldedTitles, which holds one pair per chapter. Query and
// titles go through the same fold, so a plain contains is enough here.
bool HadithChaptersModel::matchesAt(qsizetype index) const
{
    // The folded text is tested, not m_query, so a query that folds to nothing matches every
    // chapter.
    if (m_foldedQuery.isEmpty())
        return true;
    const auto &[english, arabic] = m_foldedTitles.at(index);
    return english.contains(m_foldedQuery) || arabic.contains(m_foldedQuery);
}

void HadithChaptersModel::setCollection(const QString &collection)
{
    // Only stores the key and signals; chapters already loaded stay until start or reload is
    // called.
    m_collection = collection;
    emit changed();
}

void HadithChaptersModel::setQuery(const QString &text)
{
    // Compared untrimmed, so the field keeps what was typed: going from "faith" to "faith "
    // updates m_text, while the filter still uses "faith".
    if (text == m_text)
        return;
    m_text = text;
    m_query = text.trimmed();
    m_foldedQuery = search_fold::fold(m_query);
    emit changed();
}

QVariantList HadithChaptersModel::rows() const
{
    QVariantList list;
    for (qsizetype i = 0; i < m_chapters.size(); ++i) {
        const HadithChapter &chapter = m_chapters.at(i);
        if (!matchesAt(i))
            continue;
        // The number is the place in the whole list, so a filter leaves gaps: if only the third
        // and seventh chapters match, they keep the numbers 3 and 7.
        list.append(QVariantMap{{QStringLiteral("number"), int(i + 1)},
                                {QStringLiteral("title"), chapter.chapterEnglish},
                                {QStringLiteral("arabic"), chapter.chapterArabic.value_or(QString()).trimmed()},
                                {QStringLiteral("count"), chapter.count}});
    }
    return list;
}

QString HadithChaptersModel::continueTitle() const
{
    // The title is withheld during a search and until the chapters are loaded. m_lastRead itself
    // is kept, so it shows again once the query is cleared.
    return m_query.isEmpty() && m_state == Loaded ? m_lastRead : QString();
}

QString HadithChaptersModel::noMatchText() const
{
    // Without this, a list still loading or failed would be reported as having no match.
    if (m_state != Loaded || m_query.isEmpty())
        return {};
    for (qsizetype i = 0; i < m_chapters.size(); ++i) {
        if (matchesAt(i))
            return {};
    }
    return QStringLiteral("No chapter matches \"") + m_query + QLatin1Char('"');
}

bool HadithChaptersModel::canGoBack() const { return m_navigator->canPop(); }

void HadithChaptersModel::readLastChapter()
{
    const Preferences *store = Preferences::shared();
    // Trimmed as the chapters are listed, so the card opens what it names
    // even when an older version stored the title as the rows hold it.
    m_lastRead = store ? store->getString(HadithReaderModel::lastChapterKey(m_collection)).value_or(QString()).trimmed()
                       : QString();
    emit changed();
}

void HadithChaptersModel::start()
{
    // Both steps use m_collection, the first to build the preference key, so the collection must
    // be set by now. The stored title is read at once and is ready when the chapters arrive.
    readLastChapter();
    reload();
}

QCoro::Task<> HadithChaptersModel::load()
{
    // A screen that closes stops its read: no page is asked for after it.
    const HadithReads reads = m_reads.whileAlive(this);
    m_state = Loading;
    // Chapters and folded titles are cleared together, before the signal, because matchesAt uses
    // an index of one to look into the other.
    m_chapters.clear();
    m_foldedTitles.clear();
    emit changed();
    // Reloads can overlap; m_generation tells their reads apart, so an older answer does not
    // replace a newer one.
    QCoro::Task<bool> applying = applyNewest(this, m_generation, reads.chapters(m_collection),
                                             [this](std::optional<QList<HadithChapter>> found) {
                                                 m_chapters = found.value_or(QList<HadithChapter>());
                                                 m_foldedTitles.clear();
                                                 for (const HadithChapter &chapter : m_chapters)
                                                     m_foldedTitles.append(
                                                         {search_fold::fold(chapter.chapterEnglish),
                                                          search_fold::fold(chapter.chapterArabic.value_or(QString()))});
                                                 // No value means the read failed, while an empty
                                                 // list is a good read that found no chapters, so the
                                                 // two get different states. The state is set after
                                                 // the lists and before the signal, so QML sees them
                                                 // agree.
                                                 m_state = !found                  ? Failed
                                                           : m_chapters.isEmpty() ? Empty
                                                                                  : Loaded;
                                                 emit changed();
                                             });
    co_await std::move(applying);
}

void HadithChaptersModel::reload() { spawnGuarded(QStringLiteral("hadith chapters load failed"), load()); }

// The title is taken by value because the coroutine outlives the call: a reference to
// openChapter's argument could dangle after the first suspension.
QCoro::Task<> HadithChaptersModel::open(QString title)
{
    // The wait below lasts as long as the reader is open, and this model may be destroyed
    // meanwhile. Hence the guarded pointer, tested before any member is used again, and the local
    // copies of navigator and collection.
    QPointer<HadithChaptersModel> self(this);
    const std::shared_ptr<LibraryHomeNavigator> navigator = m_navigator;
    const QString collection = m_collection;
    navigator->lightTick();
    Preferences *store = Preferences::shared();
    // Stored before the push, under the key that readLastChapter reads when the reader has left.
    if (!store || !store->setString(HadithReaderModel::lastChapterKey(collection), title)) {
        debugPrint(QStringLiteral("⚠️ The chapter read last could not be stored; the reader stays closed"));
        co_return;
    }
    QCoro::Task<> reading = navigator->push(
        QStringLiteral("HadithDetailScreen"),
        QVariantMap{{QStringLiteral("collection"), collection}, {QStringLiteral("chapterEnglish"), title}});
    co_await std::move(reading);
    if (self)
        readLastChapter();
}

void HadithChaptersModel::openChapter(const QString &title)
{
    // m_lastRead is empty when nothing was stored, and openContinue passes it on as it is. To the
    // reader an empty chapter means the whole collection, so it is stopped here.
    if (!title.isEmpty())
        user_action::spawn(QStringLiteral("hadith reader failed"), open(title));
}

void HadithChaptersModel::back()
{
    m_navigator->lightTick();
    PhoneNavigator::instance().back();
}

// HadithsScreenModel::openCollection pushes this screen by the same name; the two strings must
// stay equal.
MIQVERA_PHONE_ROUTE(Page, "HadithChaptersScreen", "qrc:/Miqvera/ui/features/content/views/HadithChaptersScreen.qml")

#include "moc_hadith_chapters_model.cpp"
