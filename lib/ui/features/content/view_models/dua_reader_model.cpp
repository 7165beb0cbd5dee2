/*
 * Feeds the shared ReaderModel with the du'a of one category and gives it that category's header,
 * bookmark title and share text. The stored category name drives it all: fetchEntries asks the
 * repository for that name and duaEntryOf turns each result into a ReaderEntry. The category
 * therefore has to be set before the entries are fetched. The screen's constructor adds the
 * callback that counts reads, while the other one takes its services as given.
 */
#include "ui/features/content/view_models/dua_reader_model.h"

#include "data/repositories/activity_tracker_repository.h"
#include "data/repositories/bookmark_repository.h"
#include "data/repositories/dua_repository.h"
#include "data/services/phone/haptics.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/features/content/view_models/duas_screen_model.h"
#include "ui/features/content/view_models/reader_host.h"
#include "utils/guarded.h"
#include "utils/guarded_start.h"
#include "utils/service_locator.h"

namespace {

// Counted without waiting; a failed count leaves the reader as it is.
ReaderServices duaReaderServices()
{
    // The activity repository is looked up when a read is counted, not when the services are
    // built.
    return ReaderServices::ofPhone([]() {
        spawnGuarded(QStringLiteral("du'a read count failed"),
                     []() { return sl.get<ActivityTrackerRepository>()->incrementDuaRead(); });
    });
}

// A missing text becomes an empty string, so later steps such as bookmarkTitle need only one
// isEmpty test for both cases.
ReaderEntry duaEntryOf(const Dua &dua)
{
    ReaderEntry entry;
    entry.id = dua.id;
    entry.title = dua.title.value_or(QString());
    entry.arabic = dua.arabic.value_or(QString());
    entry.transliteration = dua.transliteration.value_or(QString());
    entry.translation = dua.translation.value_or(QString());
    entry.reference = dua.reference.value_or(QString());
    entry.hadithArabic = dua.hadithArabic.value_or(QString());
    entry.virtue = dua.virtue.value_or(QString());
    entry.explanation = dua.explanation.value_or(QString());
    return entry;
}

} // namespace

DuaReaderModel::DuaReaderModel(QObject *parent) : DuaReaderModel(duaReaderServices(), sl.get<DuaRepository>(), parent) {}

DuaReaderModel::DuaReaderModel(ReaderServices services, std::shared_ptr<DuaRepository> duas, QObject *parent)
    : ReaderModel(std::move(services), QStringLiteral("dua_"), parent), m_duas(std::move(duas))
{
}

// Strips the number for display only, so "3. Morning" is headed "Morning"; m_category keeps the
// full name because the fetch and the last-read key are built from it.
QString DuaReaderModel::headerTitle() const { return DuasScreenModel::displayName(m_category); }

QString DuaReaderModel::bookmarkTitle(const ReaderEntry &entry) const
{
    if (entry.arabic.isEmpty())
        return QStringLiteral("Dua");
    return cutTitle(firstLine(entry.arabic));
}

QString DuaReaderModel::shareText(const ReaderEntry &entry) const
{
    // Uses the stored name, so the number the header drops stays in the shared text.
    return QStringLiteral("🤲 ") + m_category + QStringLiteral("\n\n") + sharedTexts(entry);
}

QCoro::Task<QList<ReaderEntry>> DuaReaderModel::fetchEntries()
{
    // The coroutine holds its own share of the repository across the wait, and after the wait it
    // touches only locals, no members of the model.
    const std::shared_ptr<DuaRepository> duas = m_duas;
    QCoro::Task<QList<Dua>> fetching = duas->fetchDuasByCategory(m_category);
    const QList<Dua> list = co_await std::move(fetching);
    QList<ReaderEntry> entries;
    entries.reserve(list.size());
    for (const Dua &dua : list)
        entries.append(duaEntryOf(dua));
    co_return entries;
}

// DuasScreenModel::openCategory pushes this page by the same name, so the two strings have to
// change together.
MIQVERA_PHONE_ROUTE(Page, "DuaDetailScreen", "qrc:/Miqvera/ui/features/content/views/DuaDetailScreen.qml")
MIQVERA_PHONE_ROUTE(Sheet, "ReaderSaveToSheet", "qrc:/Miqvera/ui/features/content/views/ReaderSaveToSheet.qml")
MIQVERA_PHONE_ROUTE(Sheet, "ReaderSettingsSheet", "qrc:/Miqvera/ui/features/content/views/ReaderSettingsSheet.qml")
MIQVERA_PHONE_ROUTE(Dialog, "ReaderRemoveBookmarkDialog",
                    "qrc:/Miqvera/ui/features/content/views/ReaderRemoveBookmarkDialog.qml")

#include "moc_dua_reader_model.cpp"
