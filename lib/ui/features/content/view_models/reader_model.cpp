/*
 * Runs a reader: it loads the entries, keeps the position and display settings, and handles
 * bookmarks and sharing. start() sets the screen, reads the settings and then loads; the load
 * fills the list and may ask the view to move to an entry. From there pageShown() saves the
 * position, while the setters save the settings. Sheets, dialogs and messages go through the host,
 * and work that waits checks that the model still exists before touching it again.
 */
#include "ui/features/content/view_models/reader_model.h"

#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "data/repositories/bookmark_repository.h"
#include "data/services/sharing/share_signature.h"
#include "preferences/preferences.h"
#include "ui/core/bookmark_category_glyph.h"
#include "ui/core/newest_read.h"
#include "ui/core/user_action.h"
#include "ui/features/content/view_models/reader_host.h"
#include "utils/debug_print.h"
#include "utils/guarded.h"

// The list is a child of the model and calls describe() back for a row when that row is asked for.
ReaderModel::ReaderModel(ReaderServices services, QString settingsPrefix, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_settingsPrefix(std::move(settingsPrefix)),
      m_list(new ReaderEntryList([this](const ReaderEntry &entry) { return describe(entry); }, this))
{
}

ReaderModel::~ReaderModel() = default;

qreal ReaderModel::storedFontSize(std::optional<double> stored)
{
    // NaN has to be caught here, since std::clamp would hand it through unchanged.
    if (!stored || !std::isfinite(*stored))
        return kDefaultFontSize;
    return std::clamp(*stored, kMinFontSize, kMaxFontSize);
}

QString ReaderModel::formatArabic(const QString &arabic)
{
    // Empty lines are dropped, the rest joined by spaces, and runs of whitespace inside a line
    // reduced to one: "a", an empty line and "  b  c" become "a b c".
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QStringList lines;
    for (const QString &line : arabic.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines.append(trimmed);
    }
    return lines.join(QLatin1Char(' ')).replace(spaces, QStringLiteral(" ")).trimmed();
}

QString ReaderModel::cutTitle(const QString &text)
{
    if (text.size() <= kBookmarkTitleLength)
        return text;
    // The length counts UTF-16 units, so the cut could fall inside a surrogate pair. Such a
    // character is dropped whole, leaving the title one unit under the limit.
    qsizetype length = kBookmarkTitleLength;
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

// Text without a line break comes back whole.
QString ReaderModel::firstLine(const QString &text) { return text.section(QLatin1Char('\n'), 0, 0); }

QVariant ReaderModel::initialIdValue() const { return m_initialId ? QVariant(*m_initialId) : QVariant(); }

void ReaderModel::setInitialId(const QVariant &id)
{
    bool ok = false;
    const qint64 value = id.toLongLong(&ok);
    // The number 12 and the text "12" both give 12. An invalid, null or unconvertible value leaves
    // no id, and load() then turns to the saved position.
    m_initialId = id.isValid() && !id.isNull() && ok ? std::optional<qint64>(value) : std::nullopt;
}

QVariantMap ReaderModel::describe(const ReaderEntry &entry) const
{
    // Only the shown Arabic is flattened; the entry keeps its line breaks for sharedTexts(). The
    // id, chapter, source and number are not part of the map.
    return {
        {QStringLiteral("title"), entry.title},
        {QStringLiteral("arabic"), formatArabic(entry.arabic)},
        {QStringLiteral("transliteration"), entry.transliteration},
        {QStringLiteral("translation"), entry.translation},
        {QStringLiteral("showsTranslation"), alwaysShowsTranslation() || !entry.translation.isEmpty()},
        {QStringLiteral("reference"), entry.reference},
        {QStringLiteral("hadithArabic"), entry.hadithArabic},
        {QStringLiteral("virtue"), entry.virtue},
        {QStringLiteral("explanation"), entry.explanation},
        {QStringLiteral("grading"), entry.grading},
        {QStringLiteral("narrator"), entry.narrator},
    };
}

QString ReaderModel::positionText() const
{
    const int n = count();
    if (n == 0)
        return {};
    if (m_scrollMode)
        return QStringLiteral("%1 %2").arg(n).arg(entryNoun(n != 1));
    // The index counts from 0, so index 4 of 20 reads "5 of 20". The clamp keeps the number within
    // the list when the index does not fit it.
    return QStringLiteral("%1 %2 of %3").arg(entryNoun(false)).arg(std::clamp(m_currentIndex + 1, 1, n)).arg(n);
}

qreal ReaderModel::progress() const
{
    const int n = count();
    // Index 4 of 20 gives 0.25 and the last entry gives 1; an empty list gives 0 rather than a
    // division by zero.
    return n == 0 ? 0 : qreal(std::clamp(m_currentIndex + 1, 1, n)) / n;
}

void ReaderModel::writePreference(const QString &key, const QVariant &value) const
{
    // Nothing waits for a setting to be stored; a failed write changes
    // nothing on screen.
    Preferences *store = Preferences::shared();
    if (!store || key.isEmpty())
        return;
    bool written = false;
    // The variant's type picks the setter, so callers must pass the type that the reading side
    // asks for. Anything but a bool, double or string is stored as an integer.
    if (value.typeId() == QMetaType::Bool)
        written = store->setBool(key, value.toBool());
    else if (value.typeId() == QMetaType::Double)
        written = store->setDouble(key, value.toDouble());
    else if (value.typeId() == QMetaType::QString)
        written = store->setString(key, value.toString());
    else
        written = store->setInt(key, value.toLongLong());
    if (!written)
        debugPrint(QStringLiteral("Could not store ") + key);
}

void ReaderModel::start(QQuickItem *screen)
{
    m_services.host->setScreen(screen);
    // The settings come before the load, which uses the scroll mode and the last-read key to
    // decide where to open.
    readSettings();
    spawnGuarded(QStringLiteral("reader load failed"), load(true));
}

void ReaderModel::readSettings()
{
    if (Preferences *store = Preferences::shared()) {
        // Without a store this is not reached, so the key keeps its earlier value and the settings
        // keep theirs.
        m_lastReadKey = lastReadKeyName();
        m_fontSize = storedFontSize(store->getDouble(m_settingsPrefix + QStringLiteral("font_size")));
        m_showArabic = store->getBool(m_settingsPrefix + QStringLiteral("show_arabic")).value_or(true);
        m_scrollMode = store->getBool(m_settingsPrefix + QStringLiteral("reading_mode_scroll")).value_or(false);
        if (hasGrading())
            m_showGrading = store->getBool(m_settingsPrefix + QStringLiteral("show_status")).value_or(true);
        settingsRead(*store);
        emit changed();
    }
}

// Loads without restoring, so neither the initial id nor the saved position moves the view after a
// retry.
void ReaderModel::retry() { user_action::spawn(QStringLiteral("reader load failed"), load(false)); }

// Fetches the entries, then, when restore is set, picks the opening place: the initial id if there
// is one, otherwise the saved position. Since every path of the first case returns, an initial id
// that is not found does not fall back to the saved position.
QCoro::Task<> ReaderModel::load(bool restore)
{
    QPointer<ReaderModel> self(this);
    m_state = Loading;
    m_list->replace({});
    emit entriesChanged();
    emit changed();
    // A reader closed meanwhile, or a retry since, takes nothing from here;
    // a failure drops a pending restore, as the failed state offers the retry.
    QCoro::Task<bool> applying =
        applyNewest(this, m_generation, fetchEntries(), [this](std::optional<QList<ReaderEntry>> found) {
            m_list->replace(found.value_or(QList<ReaderEntry>()));
            // No value means the fetch failed; a value with no entries is a success that found
            // nothing.
            m_state = !found ? Failed : m_list->size() == 0 ? Empty : Loaded;
            emit entriesChanged();
            emit changed();
        });
    // Taken once applyNewest has been called, to be compared after the second wait below: a
    // different number then means this load is no longer the current one.
    const quint64 generation = m_generation;
    const bool applied = co_await std::move(applying);
    // applied is tested first, since false can mean that the model is gone and m_state must not be
    // read.
    if (!applied || m_state == Failed)
        co_return;
    if (!restore)
        co_return;
    if (m_initialId) {
        const QList<ReaderEntry> &list = m_list->entries();
        for (qsizetype i = 0; i < list.size(); ++i) {
            // Both sides are optionals and the initial id is set here, so an entry without an id
            // cannot match.
            if (list.at(i).id == m_initialId) {
                // The list opens at its top in scroll mode, unless the
                // reader opens its list at the entry asked for.
                if (i > 0 && (!m_scrollMode || scrollOpensAtInitial()))
                    emit restoreRequested(int(i), false);
                co_return;
            }
        }
        QCoro::Task<std::optional<ReaderEntry>> fetching = fetchMissing(*m_initialId);
        // A second wait, so the model's existence and the generation have to be checked again. The
        // existence test stands before the generation, which is a member.
        const std::optional<ReaderEntry> missing = co_await std::move(fetching);
        if (!missing || !self || generation != m_generation)
            co_return;
        // It leads the list, and the reader opens at it.
        m_list->prepend(*missing);
        m_currentIndex = 0;
        // The fetched list may have been empty; with this entry in it, Empty no longer holds.
        m_state = Loaded;
        emit entriesChanged();
        emit changed();
        if (!m_scrollMode)
            emit restoreRequested(0, false);
        co_return;
    }
    if (m_scrollMode || m_list->size() == 0)
        co_return;
    Preferences *store = Preferences::shared();
    const qint64 saved = store && !m_lastReadKey.isEmpty() ? store->getInt(m_lastReadKey).value_or(0) : 0;
    // The saved value is a row position, as pageShown() writes it. Row 0 needs no move, and a
    // position past the end, such as 12 in a list of 10, is ignored.
    if (saved > 0 && saved < m_list->size())
        emit restoreRequested(int(saved), true);
}

QCoro::Task<std::optional<ReaderEntry>> ReaderModel::fetchMissing(qint64) { co_return std::nullopt; }

void ReaderModel::pageShown(int index)
{
    // A repeated report of the current page stops here, so it is neither stored nor counted as
    // another read.
    if (index < 0 || index >= count() || index == m_currentIndex)
        return;
    m_currentIndex = index;
    emit changed();
    // Before the settings are read there is no key to save under.
    writePreference(m_lastReadKey, qint64(index));
    progressSaved(index);
    if (m_services.countRead)
        m_services.countRead();
}

// Changes the size on screen without storing it, so a pinch can call it for each movement and
// leave the single write to endPinch().
void ReaderModel::setSize(qreal size)
{
    if (size == m_fontSize)
        return;
    m_fontSize = size;
    emit changed();
}

void ReaderModel::setFontSize(qreal size)
{
    if (!std::isfinite(size))
        return;
    // Whole sizes only, unlike a pinch: 21.6 becomes 22 before the limits are applied.
    setSize(std::clamp<qreal>(std::round(size), kMinFontSize, kMaxFontSize));
    // The cast matters where Qt is built with qreal as float: writePreference() knows only Double
    // and would otherwise store the size as an integer.
    writePreference(m_settingsPrefix + QStringLiteral("font_size"), double(m_fontSize));
}

void ReaderModel::setShowArabic(bool show)
{
    if (show != m_showArabic) {
        m_showArabic = show;
        emit changed();
    }
    // Stored even when the screen does not change, so choosing what was only the default until now
    // puts it in the preferences. The two setters below do the same.
    writePreference(m_settingsPrefix + QStringLiteral("show_arabic"), show);
}

void ReaderModel::setScrollMode(bool scroll)
{
    if (scroll != m_scrollMode) {
        m_scrollMode = scroll;
        emit changed();
    }
    writePreference(m_settingsPrefix + QStringLiteral("reading_mode_scroll"), scroll);
}

void ReaderModel::setShowGrading(bool show)
{
    if (show != m_showGrading) {
        m_showGrading = show;
        emit changed();
    }
    writePreference(m_settingsPrefix + QStringLiteral("show_status"), show);
}

void ReaderModel::beginPinch() { m_pinchBase = m_fontSize; }

void ReaderModel::updatePinch(qreal scale, int pointCount)
{
    if (pointCount < 2 || !std::isfinite(scale))
        return;
    // The scale applies to the size at the start of the pinch, not to the last result, so updates
    // do not compound. From 20, scales of 1.1 and then 1.2 give 22 and 24, limits permitting.
    // Without a beginPinch() the current size serves as the base.
    setSize(std::clamp(m_pinchBase.value_or(m_fontSize) * scale, kMinFontSize, kMaxFontSize));
}

void ReaderModel::endPinch()
{
    m_pinchBase.reset();
    writePreference(m_settingsPrefix + QStringLiteral("font_size"), double(m_fontSize));
}

// The pointer leads into the list's own storage and holds only until the list is replaced or added
// to, so it must not be used after a wait. An index outside the list gives null.
const ReaderEntry *ReaderModel::entryAt(int index) const
{
    return index >= 0 && index < m_list->size() ? &m_list->entries().at(index) : nullptr;
}

QString ReaderModel::contentId(const ReaderEntry &entry) const
{
    return entry.id ? QString::number(*entry.id) : QString();
}

bool ReaderModel::isBookmarked(int index) const
{
    const ReaderEntry *entry = entryAt(index);
    // Asked by the cards' bindings: a store that cannot be read shows none.
    bool bookmarked = false;
    runGuarded(QStringLiteral("reader: bookmark state"), [&]() {
        // An index outside the list answers false without asking the store.
        bookmarked = entry && m_services.bookmarks->isBookmarked(contentId(*entry), bookmarkType());
    });
    return bookmarked;
}

bool ReaderModel::canBookmark(int index) const
{
    const ReaderEntry *entry = entryAt(index);
    // contentId() gives empty text for an entry without an id, so toggleBookmark() opens nothing
    // for one.
    return entry && entry->id.has_value();
}

void ReaderModel::toggleBookmark(int index)
{
    if (!canBookmark(index))
        return;
    // Nothing is stored yet. The modal receives the model and the index, which are what saveTo()
    // and removeBookmark() need.
    const QVariantMap args{{QStringLiteral("model"), QVariant::fromValue<QObject *>(this)},
                           {QStringLiteral("index"), index}};
    if (isBookmarked(index))
        m_services.host->openModal(QStringLiteral("ReaderRemoveBookmarkDialog"), args);
    else
        m_services.host->openModal(QStringLiteral("ReaderSaveToSheet"), args);
}

QVariantList ReaderModel::pickerRows() const
{
    QVariantList rows;
    // A failing read leaves the rows gathered so far, which is none when the categories themselves
    // cannot be read.
    runGuarded(QStringLiteral("reader: bookmark categories"), [&]() {
        for (const BookmarkCategory &category : m_services.bookmarks->getCategories()) {
            rows.append(QVariantMap{{QStringLiteral("id"), category.id},
                                    {QStringLiteral("name"), category.name},
                                    {QStringLiteral("glyph"), bookmarkCategoryGlyph(category.iconCodePoint)}});
        }
    });
    return rows;
}

QCoro::Task<> ReaderModel::saveBookmark(int index, QString categoryId, QObject *modal)
{
    const ReaderEntry *entry = entryAt(index);
    if (!entry)
        co_return;
    QString categoryName;
    // The name is looked up before the wait, while the model certainly exists. An unknown category
    // id leaves it empty.
    for (const BookmarkCategory &category : m_services.bookmarks->getCategories()) {
        if (category.id == categoryId)
            categoryName = category.name;
    }
    QPointer<ReaderModel> self(this);
    QPointer<QObject> sheet(modal);
    // The coroutine's own copy of the services: the host is still used below when the model may
    // already be gone.
    const ReaderServices services = m_services;
    // Everything needed from the entry is read here, before the wait, because the list may change
    // during it.
    QCoro::Task<> adding = services.bookmarks->addBookmark(categoryId, collectionName(), contentId(*entry),
                                                           bookmarkTitle(*entry), bookmarkType());
    co_await std::move(adding);
    services.host->lightTick();
    // The modal may have been closed by hand meanwhile. It is handled before the check on the
    // model, so it also closes when the model is gone.
    if (sheet)
        services.host->closeModal(sheet);
    if (!self)
        co_return;
    // The bookmark state lives in the store and not in the model, so the raised revision is what
    // marks the change here.
    ++m_bookmarkRevision;
    emit changed();
    services.host->showSnack(savedText(categoryName));
}

QCoro::Task<> ReaderModel::deleteBookmark(int index, QObject *modal)
{
    const ReaderEntry *entry = entryAt(index);
    if (!entry)
        co_return;
    // The same order as in saveBookmark(): weak pointers and the services copy first, then the
    // wait, the dialog, and the model last.
    QPointer<ReaderModel> self(this);
    QPointer<QObject> dialog(modal);
    const ReaderServices services = m_services;
    QCoro::Task<> removing = services.bookmarks->removeBookmark(contentId(*entry), bookmarkType());
    co_await std::move(removing);
    if (dialog)
        services.host->closeModal(dialog);
    if (!self)
        co_return;
    ++m_bookmarkRevision;
    emit changed();
    services.host->showSnack(QStringLiteral("Bookmark removed"));
}

// A failed write stops the flow where it is: the sheet or the dialog stays
// open and no snack bar says anything happened.
void ReaderModel::saveTo(int index, const QString &categoryId, QObject *modal)
{
    user_action::spawn(QStringLiteral("bookmark save failed"), saveBookmark(index, categoryId, modal));
}

void ReaderModel::removeBookmark(int index, QObject *modal)
{
    user_action::spawn(QStringLiteral("bookmark removal failed"), deleteBookmark(index, modal));
}

// Each text present is followed by a blank line; absent ones leave no label behind, except a
// translation that is always shown. The Arabic goes out as stored, not flattened as on the page.
QString ReaderModel::sharedTexts(const ReaderEntry &entry) const
{
    QString text;
    if (!entry.arabic.isEmpty())
        text += entry.arabic + QStringLiteral("\n\n");
    if (!entry.transliteration.isEmpty())
        text += QStringLiteral("Transliteration: ") + entry.transliteration + QStringLiteral("\n\n");
    if (alwaysShowsTranslation() || !entry.translation.isEmpty())
        text += QStringLiteral("Translation: ") + entry.translation + QStringLiteral("\n\n");
    if (!entry.reference.isEmpty())
        text += QStringLiteral("📚 ") + entry.reference + QLatin1Char('\n');
    // After a reference, which ends in one line break, this makes a single blank line before the
    // signature. An entry with no texts would start with this break; share() trims the ends of
    // what it sends.
    return text + QLatin1Char('\n') + ShareSignature::text();
}

void ReaderModel::share(int index)
{
    if (const ReaderEntry *entry = entryAt(index))
        m_services.host->share(shareText(*entry).trimmed());
}

void ReaderModel::shareCurrent()
{
    // The list is in memory once loaded; before that there is nothing to share.
    if (m_state == Loaded)
        share(m_currentIndex);
}

void ReaderModel::openSettings()
{
    m_services.host->openModal(QStringLiteral("ReaderSettingsSheet"),
                               QVariantMap{{QStringLiteral("model"), QVariant::fromValue<QObject *>(this)}});
}

void ReaderModel::back()
{
    // The tick is given first and does not depend on whether the host then finds a page to leave.
    m_services.host->lightTick();
    m_services.host->back();
}

#include "moc_reader_model.cpp"
