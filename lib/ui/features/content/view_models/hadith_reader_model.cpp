/*
 * Supplies the hadith part of a page reader built on ReaderModel. The collection and the optional
 * chapter decide what is fetched, what the header says and under which key the place is kept, so
 * both belong set before the reading starts. Fetched hadiths pass through entryOf, and bookmark
 * titles and shared text are made from the resulting entries alone, plus the collection's name.
 * The chapter is also stored as the one read last, for the chapters screen to offer.
 */
#include "ui/features/content/view_models/hadith_reader_model.h"

#include "data/repositories/activity_tracker_repository.h"
#include "data/services/sharing/share_signature.h"
#include "preferences/preferences.h"
#include "ui/core/navigation/phone_routes.h"
#include "utils/guarded.h"
#include "utils/guarded_start.h"
#include "utils/freed_memory.h"
#include "utils/service_locator.h"

namespace {

// Counted without waiting; a failed count leaves the reader as it is.
ReaderServices hadithReaderServices()
{
    // The repository is looked up each time a read is counted, not when the services are put
    // together.
    return ReaderServices::ofPhone([]() {
        spawnGuarded(QStringLiteral("hadith read count failed"),
                     []() { return sl.get<ActivityTrackerRepository>()->incrementHadithRead(); });
    });
}

} // namespace

HadithReaderModel::HadithReaderModel(QObject *parent) : HadithReaderModel(hadithReaderServices(), HadithReads(), parent) {}

HadithReaderModel::HadithReaderModel(ReaderServices services, HadithReads reads, QObject *parent)
    : ReaderModel(std::move(services), QStringLiteral("hadith_"), parent), m_reads(reads)
{
}

HadithReaderModel::~HadithReaderModel() { FreedMemory::returnSoon(); }

void HadithReaderModel::setCollection(const QString &collection)
{
    m_collection = collection;
    emit changed();
}

void HadithReaderModel::setChapter(const QString &chapter)
{
    // Chapters are known by their trimmed title: it is what is read, shown
    // and stored.
    m_chapter = chapter.trimmed();
    emit changed();
}

// Absent texts become empty strings, which bookmarkTitle and shareText test to leave a part out.
// The number stays optional, so a missing one is not mistaken for 0.
ReaderEntry HadithReaderModel::entryOf(const Hadith &hadith, const QString &collectionName)
{
    ReaderEntry entry;
    entry.id = hadith.id;
    entry.title = hadith.headingEnglish.value_or(QString());
    entry.arabic = hadith.arabicText.value_or(QString());
    entry.translation = hadith.englishText.value_or(QString());
    entry.grading = hadith.status.value_or(QString());
    entry.narrator = hadith.englishNarrator.value_or(QString());
    entry.chapter = hadith.chapterEnglish.value_or(QString());
    entry.source = hadith.collection.value_or(QString());
    entry.number = hadith.hadithNumber;
    // The reference uses the name passed in, not the hadith's own collection field, which goes to
    // source. With the name "Forty" and number 12 it reads "Forty, Hadith 12"; without a number it
    // is just "Forty".
    entry.reference = collectionName;
    if (hadith.hadithNumber)
        entry.reference += QStringLiteral(", Hadith ") + QString::number(*hadith.hadithNumber);
    return entry;
}

QString HadithReaderModel::lastChapterKey(const QString &collection)
{
    // HadithChaptersModel builds its key here too, so both screens share one stored value. A
    // changed prefix would leave titles already stored unread.
    return QStringLiteral("last_read_chapter_") + collection;
}

QString HadithReaderModel::headerTitle() const
{
    const QString name = HadithReads::displayName(m_collection);
    // The chapter is added only when the reader is limited to one; otherwise the collection's name
    // stands alone.
    return m_chapter.isEmpty() ? name : name + QStringLiteral(" · ") + m_chapter;
}

QString HadithReaderModel::bookmarkTitle(const ReaderEntry &entry) const
{
    if (!entry.arabic.isEmpty())
        return cutTitle(entry.arabic);
    if (!entry.translation.isEmpty())
        return cutTitle(entry.translation);
    return QStringLiteral("Hadith");
}

// Puts together a head with one line for each known detail, a blank line, the texts as paragraphs,
// the grading, and last the attribution and signature.
QString HadithReaderModel::shareText(const ReaderEntry &entry) const
{
    // The Arabic and the grading go with it whatever the reader hides.
    const QString name = HadithReads::displayName(m_collection);
    const QString number = entry.number ? QString::number(*entry.number) : QString();
    QString text;
    // The source only decides whether this line appears; what is written is the display name of
    // the reader's collection.
    if (!entry.source.isEmpty())
        text += QStringLiteral("📖 ") + name + QLatin1Char('\n');
    if (!entry.chapter.isEmpty())
        text += QStringLiteral("📑 Chapter: ") + entry.chapter + QLatin1Char('\n');
    if (entry.number)
        text += QStringLiteral("🔢 Hadith #") + number + QLatin1Char('\n');
    if (!entry.title.isEmpty())
        text += QStringLiteral("📌 ") + entry.title + QLatin1Char('\n');
    text += QLatin1Char('\n');
    // The order is fixed as narrator, translation, Arabic. Each part brings its own blank line, so
    // a missing one leaves no gap.
    for (const QString &part : {entry.narrator, entry.translation, entry.arabic}) {
        if (!part.isEmpty())
            text += part + QStringLiteral("\n\n");
    }
    if (!entry.grading.isEmpty())
        text += QStringLiteral("Status: ") + entry.grading + QLatin1Char('\n');
    text += QLatin1Char('\n');
    text += QStringLiteral("- ") + name + QStringLiteral(", Hadith ") + number + QStringLiteral("\n\n");
    return text + ShareSignature::text();
}

QString HadithReaderModel::lastReadKeyName() const
{
    // The whole collection and each chapter keep separate places, so reading one chapter does not
    // move the place in the full collection. For the key "abc" and the chapter "Faith" the name is
    // "last_read_abc_Faith".
    if (m_chapter.isEmpty())
        return QStringLiteral("last_read_") + m_collection;
    return QStringLiteral("last_read_") + m_collection + QLatin1Char('_') + m_chapter;
}

void HadithReaderModel::rememberChapter() const
{
    // Reading the whole collection writes nothing, so the chapter stored earlier stays the one
    // offered.
    if (!m_chapter.isEmpty())
        writePreference(lastChapterKey(m_collection), m_chapter);
}

// The chapter is stored here as well as on saved progress, so a reader opened by another way than
// the chapters screen is remembered too.
void HadithReaderModel::settingsRead(Preferences &) { rememberChapter(); }

void HadithReaderModel::progressSaved(int) { rememberChapter(); }

QCoro::Task<QList<ReaderEntry>> HadithReaderModel::fetchEntries()
{
    // A reader that closes stops its read: no page is asked for after it.
    const HadithReads reads = m_reads.whileAlive(this);
    // Taken before the wait, so every entry bears the name of the collection that was asked for,
    // even if m_collection changes meanwhile. After the wait no member is used.
    const QString name = HadithReads::displayName(m_collection);
    QCoro::Task<QList<Hadith>> reading = reads.hadiths(m_collection, m_chapter);
    const QList<Hadith> list = co_await std::move(reading);
    QList<ReaderEntry> entries;
    entries.reserve(list.size());
    for (const Hadith &hadith : list)
        entries.append(entryOf(hadith, name));
    co_return entries;
}

// Fetches a single hadith by its id and gives no value when it is not found. Unlike fetchEntries,
// it does not tie the read to this reader's life; the name is again taken before the wait.
QCoro::Task<std::optional<ReaderEntry>> HadithReaderModel::fetchMissing(qint64 id)
{
    const HadithReads reads = m_reads;
    const QString name = HadithReads::displayName(m_collection);
    QCoro::Task<std::optional<Hadith>> reading = reads.hadith(id, m_collection);
    const std::optional<Hadith> hadith = co_await std::move(reading);
    if (!hadith)
        co_return std::nullopt;
    co_return entryOf(*hadith, name);
}

MIQVERA_PHONE_ROUTE(Page, "HadithDetailScreen", "qrc:/Miqvera/ui/features/content/views/HadithDetailScreen.qml")

#include "moc_hadith_reader_model.cpp"
