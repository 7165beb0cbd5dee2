/*
 * Loads a topic's verses and surah names into cards, and plays one verse at a time as a stretch of
 * a chapter recording. Both jobs are coroutines that can outlive the object or be replaced while
 * they wait, so after waiting they check a guarded pointer and a counter before touching members.
 * One counter numbers the loads and another the clip starts and stops, so only the latest of each
 * may write its result. The key of the loading or playing verse lives in the card model, where the
 * buttons read it.
 */
#include "ui/features/quran_reference/view_models/quran_topic_verses_model.h"

#include <QPointer>

#include <chrono>
#include <exception>

#include "data/repositories/quran/quran_repository.h"
#include "data/services/messages/snack_bar_service.h"
#include "data/services/quran/audio/audio_backend.h"
#include "data/services/quran/audio/play_to_end.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/user_action.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

using namespace std::chrono_literals;

namespace quran_topic_verses_detail {

// The co_return is never reached, but it makes this a coroutine: the exception is held in the task
// and comes out where it is awaited, not from the call itself.
template <typename T>
QCoro::Task<T> noRepository()
{
    throw std::logic_error("no Quran repository is registered");
    co_return T();
}

QuranTopicVersesModel::Dependencies locatorDependencies()
{
    // Without a registration the load fails into "Try again" rather than
    // the screen failing while QML makes it.
    const std::shared_ptr<QuranRepository> repository =
        sl.isRegistered<QuranRepository>() ? sl.get<QuranRepository>() : nullptr;
    QuranTopicVersesModel::Dependencies dependencies;
    if (!repository) {
        dependencies.fetchVerses = [](QList<qint64>) { return noRepository<QList<QuranVerse>>(); };
        dependencies.fetchSurahs = []() { return noRepository<QList<Surah>>(); };
        dependencies.fetchTimings = [](qint64, int) { return noRepository<ChapterAudioFile>(); };
    } else {
        // Each function holds its own share of the repository, which therefore lives as long as
        // the dependencies do.
        dependencies.fetchVerses = [repository](QList<qint64> ids) {
            return repository->fetchVersesWithTranslationByIds(std::move(ids));
        };
        dependencies.fetchSurahs = [repository]() { return repository->fetchSurahList(); };
        dependencies.fetchTimings = [repository](qint64 reciterId, int chapter) {
            return repository->fetchAudioTimings(reciterId, chapter);
        };
    }
    // Without a registered backend the player stays null, and a tap on a card then does nothing.
    if (sl.isRegistered<AudioBackend>())
        dependencies.player = sl.get<AudioBackend>();
    dependencies.showMessage = [](const QString &message) {
        SnackBarService::instance().show(message, QColor(0x32, 0x32, 0x32), 4s);
    };
    return dependencies;
}

class ClipUnavailable : public std::runtime_error {
public:
    ClipUnavailable() : std::runtime_error("Ayah audio is unavailable.") {}
};

} // namespace quran_topic_verses_detail

using namespace quran_topic_verses_detail;

QuranTopicVersesModel::QuranTopicVersesModel(QObject *parent) : QuranTopicVersesModel(locatorDependencies(), parent) {}

QuranTopicVersesModel::QuranTopicVersesModel(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_dependencies(std::move(dependencies))
{
}

QuranTopicVersesModel::~QuranTopicVersesModel()
{
    // The guarded pointers turn null only later, in QObject's destructor, so raising the counter
    // first marks a waiting start as overtaken from here on.
    ++m_generation;
    if (m_dependencies.player && m_cards.audioState().any()) {
        std::shared_ptr<AudioBackend> player = m_dependencies.player;
        spawnGuarded(QStringLiteral("ayah clip stop"), player->stop());
    }
}

void QuranTopicVersesModel::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit changed();
}

void QuranTopicVersesModel::setVerseIds(const QList<qint64> &ids)
{
    if (ids == m_verseIds)
        return;
    // New ids do not start a load; they are used by the next start or retry, and the present cards
    // stay until then.
    m_verseIds = ids;
    emit changed();
}

QVariantList QuranTopicVersesModel::verseIdList() const
{
    QVariantList ids;
    for (const qint64 id : m_verseIds)
        ids << id;
    return ids;
}

void QuranTopicVersesModel::setVerseIdList(const QVariantList &ids)
{
    QList<qint64> numbers;
    for (const QVariant &id : ids) {
        bool ok = false;
        const qint64 number = id.toLongLong(&ok);
        // The conversion accepts 2.5 and rounds it, so comparing with the value as a double is
        // what drops fractions.
        if (ok && id.toDouble() == double(number))
            numbers << number;
    }
    setVerseIds(numbers);
}

QString QuranTopicVersesModel::headerText() const
{
    // The count comes from the last load that succeeded, not from the ids that were set, and is 0
    // before that.
    return m_title + QStringLiteral(" · %1 ayat").arg(m_verseCount);
}

void QuranTopicVersesModel::start()
{
    if (m_started)
        return;
    m_started = true;
    spawnGuarded(QStringLiteral("quran topic verses"), load());
}

void QuranTopicVersesModel::retry()
{
    // Marks the model as started, so a later start() does not load a second time.
    m_started = true;
    user_action::spawn(QStringLiteral("quran topic verses"), load());
}

QCoro::Task<> QuranTopicVersesModel::load()
{
    QPointer<QuranTopicVersesModel> self(this);
    // When loads overlap, only the one that still holds the newest number may publish its result
    // or its failure.
    const int load = ++m_loads;
    m_status = Loading;
    emit changed();

    // Both asked at once; either failing fails the load.
    QCoro::Task<QList<QuranVerse>> asking = m_dependencies.fetchVerses(m_verseIds);
    QCoro::Task<QList<Surah>> naming = m_dependencies.fetchSurahs();
    std::optional<QList<QuranVerse>> verses;
    std::optional<QList<Surah>> surahs;
    // Each task is awaited in its own try, so the second is waited for even when the first fails.
    // The first error is the one kept.
    std::exception_ptr error;
    try {
        verses = co_await asking;
    } catch (...) {
        error = std::current_exception();
    }
    try {
        surahs = co_await naming;
    } catch (...) {
        if (!error)
            error = std::current_exception();
    }
    // The pointer has to be tested first, because m_loads cannot be read once the object is gone.
    if (!self || load != m_loads)
        co_return;
    if (error) {
        debugPrint(QStringLiteral("❌ Topic ayahs: ") + describeException(error));
        // Cards and count from an earlier successful load are left as they were.
        m_status = Failed;
        emit changed();
        co_return;
    }
    QHash<int, QString> names;
    for (const Surah &surah : std::as_const(*surahs))
        names.insert(surah.number, surah.name);
    QList<QuranTopicAyahCard> cards;
    for (const QuranVerse &verse : std::as_const(*verses))
        cards << QuranTopicAyahCard::of(verse, names);
    // The count is read before the cards are moved away.
    m_verseCount = cards.size();
    m_cards.setCards(std::move(cards));
    m_status = Loaded;
    emit changed();
}

void QuranTopicVersesModel::toggleVerseAudio(int row)
{
    if (row < 0 || row >= m_cards.cards().size())
        return;
    // The task gets its own copy of the card, so a load that replaces the cards while it waits
    // cannot pull the data from under it.
    user_action::spawn(QStringLiteral("ayah clip"), toggleVerseAudioTask(m_cards.cards()[row]));
}

void QuranTopicVersesModel::setClipState(std::optional<QString> loading, std::optional<QString> playing)
{
    // Both sides are replaced at once, so naming a playing verse also ends its loading state.
    m_cards.setAudioState({std::move(loading), std::move(playing)});
}

// Works in two ways: a tap on the verse that is loading or playing stops it, and any other tap
// stops the current clip, finds the verse's stretch in the chapter's timings, loads it and plays
// it to the end. A start gives up silently as soon as a later tap has raised the counter.
QCoro::Task<> QuranTopicVersesModel::toggleVerseAudioTask(QuranTopicAyahCard card)
{
    QPointer<QuranTopicVersesModel> self(this);
    const std::shared_ptr<AudioBackend> player = m_dependencies.player;
    if (!player)
        co_return;
    if (m_cards.audioState().holds(card.verseKey)) {
        // Raised before the stop, so a start still waiting for its timings or its clip sees that
        // it was overtaken and does not begin to play.
        ++m_generation;
        try {
            QCoro::Task<> stopping = player->stop();
            co_await stopping;
        } catch (const std::exception &error) {
            // A failed stop is only logged; the button is still set back below.
            debugPrint(QStringLiteral("⚠️ Ayah clip stop: ") + QString::fromUtf8(error.what()));
        }
        if (self)
            setClipState(std::nullopt, std::nullopt);
        co_return;
    }

    const int start = ++m_generation;
    // Tested after the waits below, since during each of them the user may tap again or close the
    // screen.
    const auto overtaken = [&self, start]() { return !self || self->m_generation != start; };
    try {
        QCoro::Task<> stopping = player->stop();
        co_await stopping;
    } catch (const std::exception &error) {
        debugPrint(QStringLiteral("⚠️ Ayah clip stop: ") + QString::fromUtf8(error.what()));
    }
    if (overtaken())
        co_return;
    setClipState(card.verseKey, std::nullopt);

    // The request this start waits on, so that only it is dropped on failure.
    std::shared_ptr<SharedRequest<ChapterAudioFile>> request = m_timings.value(card.chapter);
    if (!request) {
        request = SharedRequest<ChapterAudioFile>::start(m_dependencies.fetchTimings(kReciterId, card.chapter));
        // Stored before it is awaited, so a tap on 2:5 while 2:3 still waits joins the same
        // request for chapter 2.
        m_timings.insert(card.chapter, request);
    }
    bool failed = false;
    try {
        auto waiting = request->wait();
        const ChapterAudioFile timings = co_await waiting;
        if (overtaken())
            co_return;
        // Points into the local timings, which stay alive across the waits that follow.
        const VerseTimings *stretch = nullptr;
        for (const VerseTimings &timing : timings.verseTimings)
            if (timing.verseKey == card.verseKey) {
                stretch = &timing;
                break;
            }
        // No address, no entry for the verse, or a stretch that is empty or reversed, such as 5000
        // to 5000, all take the same failure path as a network error.
        if (timings.audioUrl.isEmpty() || !stretch || stretch->timestampFrom >= stretch->timestampTo)
            throw ClipUnavailable();
        QCoro::Task<> loading = player->setClip(QUrl(timings.audioUrl), stretch->timestampFrom, stretch->timestampTo);
        co_await loading;
        if (overtaken())
            co_return;
        // Set before the wait for the end, so the button offers to stop while the clip plays.
        setClipState(std::nullopt, card.verseKey);
        QCoro::Task<> playing = playToEnd(player);
        co_await playing;
        // If a later tap took over meanwhile, the state belongs to it and must not be cleared
        // here.
        if (!overtaken())
            setClipState(std::nullopt, std::nullopt);
    } catch (const std::exception &error) {
        debugPrint(QStringLiteral("❌ Ayah clip %1: ").arg(card.verseKey) + QString::fromUtf8(error.what()));
        failed = true;
    }
    if (!failed)
        co_return;
    // Whatever went wrong, the next tap asks for the chapter's timings again.
    if (self && m_timings.value(card.chapter) == request)
        m_timings.remove(card.chapter);
    // The failure of an overtaken start shows no message and leaves the newer state alone.
    if (overtaken())
        co_return;
    setClipState(std::nullopt, std::nullopt);
    if (m_dependencies.showMessage)
        m_dependencies.showMessage(QString::fromLatin1(kClipFailed));
}

MIQVERA_PHONE_ROUTE(Page, "QuranTopicVersesScreen",
                    "qrc:/Miqvera/ui/features/quran_reference/views/QuranTopicVersesScreen.qml")

#include "moc_quran_topic_verses_model.cpp"
