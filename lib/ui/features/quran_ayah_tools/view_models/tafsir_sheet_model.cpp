/*
 * Drives one tafsir sheet from the request its opener hands over. open(), stepping, retrying and
 * choosing a source all end in load(), which resets the shown text and starts fetchInto() for the
 * current ayah and source. The answer comes back later and is accepted if its generation is still
 * the newest. The remaining getters derive their values from the request, the index, the source
 * and the status, so a single changed() signal refreshes them together.
 */
#include "ui/features/quran_ayah_tools/view_models/tafsir_sheet_model.h"

#include <QDebug>
#include <QPointer>

#include "data/services/quran/quran_tafsir_service.h"
#include "ui/core/user_action.h"
#include "utils/crash_reporter.h"
#include "utils/guarded.h"

const QString TafsirSheetModel::kReaderFailure =
    QStringLiteral("Tafsir not available for this verse. Please check your internet connection.");
const QString TafsirSheetModel::kToolsFailure = QStringLiteral("Could not load tafsir. Check your connection.");
const QString TafsirSheetModel::kNoTranslation = QStringLiteral("Translation not available");

// The arguments are taken by value so that the coroutine owns them while suspended; the shared
// pointer keeps the service alive until its text arrives.
QCoro::Task<QString> fetchFromTafsirService(std::shared_ptr<QuranTafsirService> service, QString verseKey,
                                            QuranTafsirSource source)
{
    if (!service)
        throw std::runtime_error("no tafsir service");
    QCoro::Task<QString> fetching = service->fetch(verseKey, source);
    const QString text = co_await std::move(fetching);
    co_return text;
}

TafsirSheetModel::TafsirSheetModel(QObject *parent) : QObject(parent) {}

TafsirSheetModel::~TafsirSheetModel() = default;

void TafsirSheetModel::open(TafsirSheetRequest request)
{
    m_request = std::move(request);
    // Finds the opened ayah by key, taking the first match. With seven verses and an unknown key
    // the index becomes 0; with no verses it stays -1 and hasVerse() is false.
    m_index = -1;
    for (int i = 0; i < m_request.verses.size(); ++i) {
        if (m_request.verses[i].verseKey == m_request.verseKey) {
            m_index = i;
            break;
        }
    }
    if (m_index < 0 && !m_request.verses.isEmpty())
        m_index = 0;
    // Must follow the assignment of m_request, whose sources the lookup reads.
    m_source = sourceWithId(m_request.sourceId);
    load();
}

QVariant TafsirSheetModel::request() const { return QVariant::fromValue(m_request); }

void TafsirSheetModel::setRequest(const QVariant &request)
{
    // A value of another type leaves the sheet as it was.
    if (!request.canConvert<TafsirSheetRequest>())
        return;
    open(request.value<TafsirSheetRequest>());
}

QString TafsirSheetModel::verseKey() const { return hasVerse() ? m_request.verses[m_index].verseKey : QString(); }

QString TafsirSheetModel::arabicText() const
{
    return hasVerse() ? m_request.verses[m_index].tanzilHafsText() : QString();
}

bool TafsirSheetModel::hasTranslation() const
{
    return hasVerse() && !m_request.verses[m_index].translation.value_or(QString()).isEmpty();
}

QString TafsirSheetModel::translation() const
{
    // The dereference relies on hasTranslation(), which treats a missing and an empty translation
    // alike.
    return hasTranslation() ? *m_request.verses[m_index].translation : kNoTranslation;
}

QString TafsirSheetModel::tafsirText() const
{
    switch (m_status) {
    case Loaded:
        return m_text;
    case Failed:
        // The reader shows its sentence where the tafsir would be.
        return readerStyle() ? kReaderFailure : QString();
    case Loading:
        break;
    }
    return QString();
}

QString TafsirSheetModel::note() const
{
    if (!hasVerse() || !m_request.noteOf)
        return QString();
    return m_request.noteOf(verseKey()).value_or(QString());
}

QString TafsirSheetModel::positionLabel() const
{
    if (!hasVerse())
        return QString();
    if (readerStyle())
        return verseKey();
    // The index counts from zero: index 2 in a list of 7 reads "3 of 7".
    return QStringLiteral("%1 of %2").arg(m_index + 1).arg(m_request.verses.size());
}

QVariantMap TafsirSheetModel::pickerArgs() const
{
    QVariantList rows;
    // Selection is compared with m_source, not the request's sourceId, so a reopened picker marks
    // the source chosen last.
    for (const QuranTafsirSource &source : m_request.sources)
        rows.append(QVariantMap{{QStringLiteral("id"), source.id},
                                {QStringLiteral("title"), source.title},
                                {QStringLiteral("language"), source.language},
                                {QStringLiteral("selected"), source.id == m_source.id}});
    return {{QStringLiteral("title"), readerStyle() ? QStringLiteral("Select Tafsir") : QString()},
            {QStringLiteral("readerStyle"), readerStyle()},
            {QStringLiteral("rows"), rows}};
}

void TafsirSheetModel::previous()
{
    if (!canPrevious())
        return;
    --m_index;
    load();
}

void TafsirSheetModel::next()
{
    if (!canNext())
        return;
    ++m_index;
    load();
}

void TafsirSheetModel::retry()
{
    if (hasVerse())
        load();
}

void TafsirSheetModel::chooseSource() { user_action::spawn(QStringLiteral("tafsir source picker"), pickSource()); }

QCoro::Task<> TafsirSheetModel::pickSource()
{
    if (!m_request.pickSource || !hasVerse())
        co_return;
    const QPointer<TafsirSheetModel> self(this);
    // The callable is copied into this coroutine's frame, so it outlives the wait even if the
    // model goes away or another request replaces m_request.
    const auto picker = m_request.pickSource;
    QCoro::Task<std::optional<qint64>> picking = picker(pickerArgs());
    const std::optional<qint64> chosen = co_await std::move(picking);
    // The model may be destroyed while the picker is open, so this test has to come before members
    // are touched.
    if (!self || !chosen)
        co_return;
    const QuranTafsirSource source = sourceWithId(*chosen);
    m_source = source;
    if (m_request.sourceChosen)
        m_request.sourceChosen(source);
    // Tested again because sourceChosen runs the opener's code, which may close the sheet.
    if (self)
        load();
}

void TafsirSheetModel::load()
{
    // Each load takes a new number. If request 4 is pending and next() starts request 5, the
    // answer to 4 finds 4 != 5 and is dropped.
    const int generation = ++m_generation;
    m_status = Loading;
    // Cleared and announced before the fetch, so the previous ayah's tafsir never stands under the
    // new ayah.
    m_text.clear();
    emit changed();
    if (!hasVerse())
        return;
    spawnGuarded(QStringLiteral("tafsir sheet"), fetchInto(generation, verseKey(), m_source));
}

QCoro::Task<> TafsirSheetModel::fetchInto(int generation, QString verseKey, QuranTafsirSource source)
{
    const QPointer<TafsirSheetModel> self(this);
    QString text;
    bool failed = false;
    try {
        // Thrown inside the try so that a missing fetch ends in the same failed state as a failed
        // request.
        if (!m_request.fetch)
            throw std::runtime_error("nothing to fetch tafsir with");
        QCoro::Task<QString> fetching = m_request.fetch(verseKey, source);
        text = co_await std::move(fetching);
    } catch (...) {
        qDebug().noquote() << "⚠️ Tafsir of" << verseKey << "not loaded:" << describeException(std::current_exception());
        // The failure is merely noted here; the status waits for the check below, since an
        // outdated failure must not overwrite a newer request's state.
        failed = true;
    }
    // The sheet has closed, or moved on to another ayah or source.
    if (!self || generation != m_generation)
        co_return;
    // A text that cleaned down to nothing is shown like a failure.
    m_status = failed || text.isEmpty() ? Failed : Loaded;
    m_text = m_status == Loaded ? text : QString();
    emit changed();
}

QuranTafsirSource TafsirSheetModel::sourceWithId(qint64 id) const
{
    for (const QuranTafsirSource &source : m_request.sources) {
        if (source.id == id)
            return source;
    }
    // An unknown id falls back to the first source, and an empty list to a bare source with the
    // default id, so a caller gets a source to fetch with in either case.
    if (!m_request.sources.isEmpty())
        return m_request.sources.first();
    QuranTafsirSource fallback;
    fallback.id = QuranTafsirSource::kDefaultId;
    return fallback;
}

#include "moc_tafsir_sheet_model.cpp"
