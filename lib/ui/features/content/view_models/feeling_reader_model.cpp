/*
 * Feeds the shared ReaderModel with the du'a kept for one feeling and supplies the texts and
 * colour that go with it. The feeling's name drives it all: categoryName builds the repository's
 * category from it, fetchEntries maps what comes back through feelingEntryOf, and the tint and the
 * plea to reach out are chosen by it. It has to be set before the entries are fetched.
 */
#include "ui/features/content/view_models/feeling_reader_model.h"

#include "data/repositories/bookmark_repository.h"
#include "data/repositories/dua_repository.h"
#include "data/services/phone/haptics.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/features/content/view_models/feelings_model.h"
#include "ui/features/content/view_models/reader_host.h"
#include "utils/service_locator.h"

namespace {

// Title, Arabic and translation are plain strings in FeelingDua; the remaining texts are optional
// and become empty when missing.
ReaderEntry feelingEntryOf(const FeelingDua &dua)
{
    ReaderEntry entry;
    entry.id = dua.id;
    entry.title = dua.title;
    entry.arabic = dua.arabic;
    entry.transliteration = dua.transliteration.value_or(QString());
    entry.translation = dua.translation;
    entry.reference = dua.reference.value_or(QString());
    entry.hadithArabic = dua.hadithArabic.value_or(QString());
    entry.virtue = dua.virtue.value_or(QString());
    entry.explanation = dua.explanation.value_or(QString());
    return entry;
}

} // namespace

FeelingReaderModel::FeelingReaderModel(QObject *parent)
    : FeelingReaderModel(ReaderServices::ofPhone(), sl.get<DuaRepository>(), parent)
{
}

// The services are stripped of counting before the base receives them, so this holds for injected
// services as well as for the phone's. The repository must not be null, since fetchEntries
// dereferences it.
FeelingReaderModel::FeelingReaderModel(ReaderServices services, std::shared_ptr<DuaRepository> duas, QObject *parent)
    : ReaderModel(withoutCounting(std::move(services)), QStringLiteral("feeling_dua_"), parent), m_duas(std::move(duas))
{
}

// Feelings count no reads.
ReaderServices FeelingReaderModel::withoutCounting(ReaderServices services)
{
    services.countRead = nullptr;
    return services;
}

QString FeelingReaderModel::reachOutText() const
{
    // The picker's feelings of despair and self-harm; their du'a are those
    // for distress and grief, and no du'a stands in for a person nearby.
    static const QStringList despair{QStringLiteral("Suicidal"), QStringLiteral("Desperate"),
                                     QStringLiteral("Depressed")};
    // The match is exact and case-sensitive: "Depressed" brings the plea, "depressed" does not. A
    // feeling renamed in the picker has to be renamed in this list too, or its plea disappears.
    if (!despair.contains(m_feeling))
        return QString();
    return QStringLiteral("If you are thinking of harming yourself or ending your life, please reach out now to "
                          "someone you trust or to your local emergency services.");
}

QColor FeelingReaderModel::tint() const { return feelingFamilyTint(m_feeling); }

QString FeelingReaderModel::bookmarkTitle(const ReaderEntry &entry) const
{
    return cutTitle(entry.title.isEmpty() ? firstLine(entry.arabic) : entry.title);
}

QString FeelingReaderModel::shareText(const ReaderEntry &entry) const
{
    // With a title the text reads as the feeling's line, the title's line, a blank line and the
    // du'a. Without one the title's line is left out and the blank line stays, because each part
    // ends its own line and the return adds one more break.
    QString text = QStringLiteral("🤲 When You're Feeling ") + m_feeling + QLatin1Char('\n');
    if (!entry.title.isEmpty())
        text += QStringLiteral("📌 ") + entry.title + QLatin1Char('\n');
    return text + QLatin1Char('\n') + sharedTexts(entry);
}

QCoro::Task<QList<ReaderEntry>> FeelingReaderModel::fetchEntries()
{
    // The coroutine's own share keeps the repository alive across the wait, after which only
    // locals are used.
    const std::shared_ptr<DuaRepository> duas = m_duas;
    // Asks by the prefixed name, so "Urge to Sin" is looked up as "Feeling Urge to Sin"; the bare
    // name serves for the collection and the last-read key.
    QCoro::Task<QList<FeelingDua>> fetching = duas->fetchFeelingDuasByCategory(categoryName());
    const QList<FeelingDua> list = co_await std::move(fetching);
    QList<ReaderEntry> entries;
    entries.reserve(list.size());
    for (const FeelingDua &dua : list)
        entries.append(feelingEntryOf(dua));
    co_return entries;
}

MIQVERA_PHONE_ROUTE(Page, "FeelingDetailScreen", "qrc:/Miqvera/ui/features/content/views/FeelingDetailScreen.qml")

#include "moc_feeling_reader_model.cpp"
