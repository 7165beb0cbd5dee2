/*
 * Carries out what the reader's user picks for an ayah: copy, share, tafsir, note or bookmark.
 * showAyahActions() asks the study host for a choice and spawns handleAyahAction(), which branches
 * on the returned key. Bookmarking goes on from toggleBookmark() to saveToCollection() when the
 * ayah has no bookmark yet. The host shows the sheets and snacks, while the shared reader context
 * supplies the verse, surah name and services. Since the reader can go away during a wait, the
 * coroutines take a ReaderMount first and test it before using the context again.
 */
#include "ui/features/quran_reader/view_models/ayah_study/ayah_actions_model.h"

#include <QDebug>
#include <QPointer>
#include <QStringList>

#include <algorithm>
#include <exception>
#include <optional>

#include "data/repositories/bookmark_repository.h"
#include "data/services/phone/haptics.h"
#include "ui/core/bookmark_category_glyph.h"
#include "ui/features/quran_reader/view_models/ayah_study/ayah_note_sheet.h"
#include "ui/features/quran_reader/view_models/ayah_study/ayah_study_host.h"
#include "ui/features/quran_reader/view_models/translation_reader_context.h"
#include "utils/guarded.h"

// The keys are a contract with handleAyahAction(), which compares the same strings; a key it
// doesn't know does nothing.
const QList<AyahActionsModel::Action> AyahActionsModel::kActions = {
    {QStringLiteral("tafsir"), QStringLiteral("Read tafsir")},   {QStringLiteral("note"), QStringLiteral("Add a note")},
    {QStringLiteral("copy"), QStringLiteral("Copy ayah")},       {QStringLiteral("share"), QStringLiteral("Share ayah")},
    {QStringLiteral("bookmark"), QStringLiteral("Bookmark ayah")},
};
// Lookup, removal and adding all pass this type; if one differed, a saved ayah would not be found
// again.
const QString AyahActionsModel::kBookmarkType = QStringLiteral("quran_ayah");

AyahActionsModel::AyahActionsModel(TranslationReaderContext &context, std::function<void()> showTafsir,
                                   QObject *parent)
    : QObject(parent), m_context(context), m_showTafsir(std::move(showTafsir))
{
}

QVariantList AyahActionsModel::actionRows()
{
    QVariantList rows;
    for (const Action &action : kActions)
        rows.append(QVariantMap{{QStringLiteral("key"), action.key}, {QStringLiteral("label"), action.label}});
    return rows;
}

QString AyahActionsModel::reference(const QuranVerse &verse, const QString &surahName)
{
    // Surah name "Al-Baqarah" with key "2:255" gives "Al-Baqarah (2:255)".
    return surahName + QStringLiteral(" (") + verse.verseKey + QLatin1Char(')');
}

QString AyahActionsModel::ayahText(const QuranVerse &verse, const QString &surahName)
{
    // Entries that are not words are skipped, then the rest are joined with single spaces. Without
    // a translation its place stays empty, leaving four line breaks between the Arabic and the "-
    // " reference.
    QStringList arabic;
    for (const QuranWord &word : verse.words)
        if (word.isWord())
            arabic << word.textUthmani;
    return arabic.join(QLatin1Char(' ')) + QStringLiteral("\n\n") + verse.translation.value_or(QString()) +
           QStringLiteral("\n\n- ") + reference(verse, surahName);
}

QVariantList AyahActionsModel::collectionRows(const QList<BookmarkCategory> &categories)
{
    QVariantList rows;
    for (const BookmarkCategory &category : categories) {
        // Only the two seeded icons have their own picture here; every other is a folder.
        const QString glyph = category.iconCodePoint == 0xE5F9 || category.iconCodePoint == 0xE556
                                  ? bookmarkCategoryGlyph(category.iconCodePoint)
                                  : QStringLiteral("folder");
        rows.append(QVariantMap{{QStringLiteral("id"), category.id},
                                {QStringLiteral("name"), category.name},
                                {QStringLiteral("glyph"), glyph}});
    }
    return rows;
}

void AyahActionsModel::snack(const QString &text, bool onPrimary)
{
    const std::shared_ptr<AyahStudyHost> host = m_context.services.study;
    if (!host)
        return;
    // Confirmations take the look's primary colour; otherwise no colour is passed and the host
    // decides.
    host->showSnack(text, onPrimary ? std::optional<QColor>(host->look().primary) : std::nullopt);
}

QCoro::Task<> AyahActionsModel::showAyahActions()
{
    const std::shared_ptr<AyahStudyHost> host = m_context.services.study;
    if (!host)
        co_return;
    const ReaderMount mount(m_context);
    QCoro::Task<std::optional<QString>> choosing = host->chooseAyahAction(actionRows());
    const std::optional<QString> key = co_await std::move(choosing);
    // The mount comes first, as the context is read right after it. The verse is also taken now,
    // so the action applies to the ayah current when the menu is answered, not when it opened.
    if (!mount || !key || !m_context.state.hasVerse())
        co_return;
    // The menu does not wait for the action.
    spawnGuarded(QStringLiteral("quran ayah action"), handleAyahAction(*key, m_context.state.verse()));
}

QCoro::Task<> AyahActionsModel::handleAyahAction(QString key, QuranVerse verse)
{
    const std::shared_ptr<AyahStudyHost> host = m_context.services.study;
    if (!host)
        co_return;
    const ReaderMount mount(m_context);
    if (key == QLatin1String("copy")) {
        try {
            QCoro::Task<> copying = host->copyText(ayahText(verse, m_context.state.surahName));
            co_await std::move(copying);
        } catch (const std::exception &error) {
            qWarning().noquote() << "⚠️ Quran ayah copy:" << error.what();
            // Leaves before the snack, so "Ayah copied" appears only after the copy went through.
            co_return;
        }
        if (mount)
            snack(QStringLiteral("Ayah copied"), true);
    } else if (key == QLatin1String("share")) {
        try {
            // The host gets two strings, the full text and the short reference. No snack follows,
            // whether sharing succeeds or fails.
            QCoro::Task<> sharing = host->shareText(ayahText(verse, m_context.state.surahName),
                                                    reference(verse, m_context.state.surahName));
            co_await std::move(sharing);
        } catch (const std::exception &error) {
            qWarning().noquote() << "⚠️ Quran ayah share:" << error.what();
        }
    } else if (key == QLatin1String("tafsir")) {
        if (m_showTafsir)
            m_showTafsir();
    } else if (key == QLatin1String("note")) {
        // Spawned rather than awaited, so this action ends while the note sheet is still open.
        spawnGuarded(QStringLiteral("quran note sheet"), showNoteSheet(verse));
    } else if (key == QLatin1String("bookmark")) {
        QCoro::Task<> toggling = toggleBookmark(verse);
        co_await std::move(toggling);
    }
}

QCoro::Task<> AyahActionsModel::toggleBookmark(QuranVerse verse)
{
    // Local shared pointers keep the repository and host alive across the waits below.
    const std::shared_ptr<BookmarkRepository> bookmarks = m_context.state.bookmarks;
    const std::shared_ptr<AyahStudyHost> host = m_context.services.study;
    // Comes before the checks, so the tap is felt even when there is nothing to bookmark with.
    if (m_context.services.haptics)
        m_context.services.haptics->lightImpact();
    if (!bookmarks || !host)
        co_return;
    const ReaderMount mount(m_context);
    const QString key = verse.verseKey;
    QList<BookmarkCategory> categories;
    try {
        // An existing bookmark is removed straight away, without the chooser. The rebuild and the
        // snack need the reader, but the removal itself stands even if the reader has gone
        // meanwhile.
        if (bookmarks->isBookmarked(key, kBookmarkType)) {
            QCoro::Task<> removing = bookmarks->removeBookmark(key, kBookmarkType);
            co_await std::move(removing);
            if (mount) {
                m_context.rebuild();
                snack(QStringLiteral("Bookmark removed"), false);
            }
            co_return;
        }
        categories = bookmarks->getCategories();
    } catch (const std::exception &error) {
        qWarning().noquote() << "⚠️ Quran ayah bookmark:" << error.what();
        co_return;
    }
    if (!mount)
        co_return;
    // The toggle ends with the chooser open; the choice is carried out on its own.
    spawnGuarded(QStringLiteral("quran ayah bookmark"), saveToCollection(verse, categories));
}

QCoro::Task<> AyahActionsModel::saveToCollection(QuranVerse verse, QList<BookmarkCategory> categories)
{
    const std::shared_ptr<BookmarkRepository> bookmarks = m_context.state.bookmarks;
    const std::shared_ptr<AyahStudyHost> host = m_context.services.study;
    const ReaderMount mount(m_context);
    QCoro::Task<std::optional<QString>> choosing = host->chooseCollection(collectionRows(categories));
    const std::optional<QString> chosen = co_await std::move(choosing);
    if (!chosen)
        co_return;
    // The answer is looked up in the same list the chooser was given; an id not in it saves
    // nothing. The iterator stays valid over the next wait because the list belongs to this
    // coroutine's frame.
    const auto category = std::find_if(categories.cbegin(), categories.cend(),
                                       [&chosen](const BookmarkCategory &entry) { return entry.id == *chosen; });
    if (category == categories.cend() || !mount)
        co_return;
    // Copied before the wait, so one surah name serves both arguments. For verse 255 of
    // "Al-Baqarah" the title becomes "Al-Baqarah - Ayah 255".
    const QString surahName = m_context.state.surahName;
    const QString name = category->name;
    try {
        QCoro::Task<> adding =
            bookmarks->addBookmark(category->id, surahName, verse.verseKey,
                                   surahName + QStringLiteral(" - Ayah ") + QString::number(verse.verseNumber),
                                   kBookmarkType);
        co_await std::move(adding);
    } catch (const std::exception &error) {
        qWarning().noquote() << "⚠️ Quran ayah bookmark:" << error.what();
        co_return;
    }
    // The bookmark is already stored here; a reader that has gone just misses the rebuild and the
    // message.
    if (!mount)
        co_return;
    m_context.rebuild();
    snack(QStringLiteral("Saved to ") + name, true);
}

QCoro::Task<> AyahActionsModel::showNoteSheet(QuranVerse verse)
{
    const std::shared_ptr<AyahStudyHost> host = m_context.services.study;
    // One note sheet at a time: while m_noteSheet is set, a second request ends here, before the
    // haptic tap.
    if (!host || m_noteSheet)
        co_return;
    if (m_context.services.haptics)
        m_context.services.haptics->lightImpact();
    const QPointer<AyahActionsModel> self(this);
    // The sheet is a child of this model and is deleted with it, hence the guarded pointers: after
    // the wait either object may be gone.
    QPointer<AyahNoteSheet> sheet = new AyahNoteSheet(m_context, verse.verseKey, this);
    // Set before the wait, since the test above depends on it while the sheet is showing.
    m_noteSheet = sheet;
    QCoro::Task<> showing = host->showNoteSheet(sheet);
    co_await std::move(showing);
    // Deletion is left to the event loop, so calls still running in the sheet can finish first.
    if (sheet)
        sheet->deleteLater();
    if (self)
        m_noteSheet = nullptr;
}

#include "moc_ayah_actions_model.cpp"
