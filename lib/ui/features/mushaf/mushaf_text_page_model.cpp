/*
 * Turns a page number into coloured, measured lines for a view, and keeps them current as the
 * page's data, font, size and highlight change. start() shows the page at once when data and font
 * are in memory; otherwise load() runs the data fetch and the font load side by side and joins
 * them at a gate that a timer can also open. Whatever changes the words ends in changeLines(),
 * which rebuilds the lines, measures them and fills the two line models. Size changes mostly emit
 * layoutChanged alone, and the font size and slot height are worked out when read. The coroutines
 * can outlive the page, so they check a QPointer after waiting.
 */
#include "ui/features/mushaf/mushaf_text_page_model.h"

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <coroutine>

#include "data/repositories/quran/quran_repository.h"
#include "data/services/quran/quran_font_loader.h"
#include "ui/features/mushaf/mushaf_text_layout.h"
#include "utils/debug_print.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"
#include "utils/timer_driver.h"

using namespace mushaf_text_layout;

namespace {

// Written as alpha, red, green, blue, all at full alpha; lines() sets the alpha a word is shown
// with.
constexpr QRgb kInkDark = 0xFFF5F5F5;
constexpr QRgb kInkLight = 0xFF1A2C29;
constexpr QRgb kGoldDark = 0xFFE3C666;
constexpr QRgb kGoldLight = 0xFFAD7F17;
constexpr QRgb kRecitedDark = 0xFF4ADE80;
constexpr QRgb kRecitedLight = 0xFF15803D;

} // namespace

// Opens when the page's font load ends or 120 ms have passed, whichever is
// first; the load waits on it after the page data has come.
struct MushafTextPageModel::FontGate {
    // Once true it stays true, so a second release, from the timer or from the font, does nothing.
    bool open = false;
    std::coroutine_handle<> waiter;
    void release()
    {
        if (open)
            return;
        open = true;
        // The handle is taken out before it is resumed, so the coroutine cannot be resumed twice
        // through the gate. It runs on inside this call, before release() returns.
        if (auto handle = std::exchange(waiter, {}))
            handle.resume();
    }
};

namespace {

// Awaits the gate through a pointer: an awaiter may be copied on its way
// into the coroutine, and the copy must still reach the one gate.
struct GateWaiter {
    // Shared ownership keeps the gate alive while the coroutine is suspended on it.
    std::shared_ptr<MushafTextPageModel::FontGate> gate;
    bool await_ready() const noexcept { return gate->open; }
    // The gate has room for one handle, so one coroutine at a time may wait on it.
    void await_suspend(std::coroutine_handle<> handle) { gate->waiter = handle; }
    void await_resume() const noexcept {}
};

} // namespace

MushafTextPageModel::MushafTextPageModel(QObject *parent)
    : MushafTextPageModel(Services{sl.get<QuranRepository>(), sl.get<QuranFontLoader>(),
                                   sl.isRegistered<TimerDriver>() ? sl.get<TimerDriver>().get()
                                                                  : &QtTimerDriver::instance()},
                          parent)
{
}

MushafTextPageModel::MushafTextPageModel(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
}

MushafTextPageModel::~MushafTextPageModel() = default;

void MushafTextPageModel::setPage(int page)
{
    // A page view keeps the page it was made for.
    if (m_started || page == m_page)
        return;
    m_page = page;
    emit pageChanged();
}

void MushafTextPageModel::setActive(bool active)
{
    // Latched ahead of the equality check and not cleared when the page goes inactive: a page that
    // was current once keeps its font even after the reader has moved on.
    if (active)
        m_everActive = true;
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
}

// The return leaves the setter that uses the macro, so an unchanged value causes no signal and no
// rebuilding. The change argument is a function name or an emit with a signal name; the macro adds
// the call's parentheses.
#define MUSHAF_SETTER(name, member, change)                                                                           \
    if (member == name)                                                                                               \
        return;                                                                                                       \
    member = name;                                                                                                    \
    change();

void MushafTextPageModel::setHighlightedVerseKey(const QString &key)
{
    MUSHAF_SETTER(key, m_highlightedVerseKey, changeLines)
}
void MushafTextPageModel::setHighlightedWordPosition(int position)
{
    MUSHAF_SETTER(position, m_highlightedWordPosition, changeLines)
}
void MushafTextPageModel::setNaturalHeight(bool natural) { MUSHAF_SETTER(natural, m_naturalHeight, emit layoutChanged) }
void MushafTextPageModel::setVersePicking(bool picking) { MUSHAF_SETTER(picking, m_versePicking, changeLines) }
void MushafTextPageModel::setVerseTapEnabled(bool enabled)
{
    MUSHAF_SETTER(enabled, m_verseTapEnabled, changeLines)
}
void MushafTextPageModel::setDark(bool dark) { MUSHAF_SETTER(dark, m_dark, changeLines) }
void MushafTextPageModel::setPageHeight(double height) { MUSHAF_SETTER(height, m_height, emit layoutChanged) }

#undef MUSHAF_SETTER

void MushafTextPageModel::setPageWidth(double width)
{
    if (width == m_width)
        return;
    // Read before the new width is stored. Going from 0 to 400 has to build the lines, because
    // lines() gives none without a width; going from 400 to 500 leaves the words as they are and
    // moves just the metrics.
    const bool hadRoom = m_width > 0;
    m_width = width;
    emit layoutChanged();
    if ((width > 0) != hadRoom)
        changeLines();
}

// Emits nothing itself; a caller that puts data on show follows it with emitLoadChanged(). The
// slot count is kept here so that slotHeight() need not plan the page again at each read.
void MushafTextPageModel::setPageData(std::optional<QuranPage> data)
{
    m_pageData = std::move(data);
    m_slotCount = m_pageData ? int(linePlan(m_page, m_pageData->wordsByLine(), m_pageData->surahStartLines())
                                       .lineSlots.size())
                             : 15;
}

void MushafTextPageModel::emitLoadChanged()
{
    emit stateChanged();
    emit layoutChanged();
    changeLines();
}

void MushafTextPageModel::changeLines()
{
    const QList<MushafLine> all = lines();
    QList<MushafLine> words;
    QList<MushafLine> ornaments;
    for (const MushafLine &line : all) {
        if (line.kind == SlotKind::words)
            words.append(line);
        else if (line.kind != SlotKind::empty)
            ornaments.append(line);
    }
    // Counts the empty slots too, because each line's slotIndex is a place among all of them.
    m_lineCount = int(all.size());
    // Measuring goes first, so the new size is announced before the views receive the new words.
    // Banners and the basmala have no part in the width.
    measureLines(words);
    m_wordLines.setLines(words);
    m_ornaments.setLines(ornaments);
    emit linesChanged();
}

// The page's widest line in ems and the face its lines are drawn in, from
// the words as they are drawn; a change of either moves its size and slots.
void MushafTextPageModel::measureLines(const QList<MushafLine> &lines)
{
    double widest = 0;
    QString family;
    for (const MushafLine &line : lines) {
        double width = 0;
        QString plain;
        for (const MushafWordCell &word : line.words) {
            width += textWidthEm(word.family, word.text);
            // A word outside the Quran face decides the line family, wherever it stands; if there
            // is none, the first word's family holds. Quran face, page font, Quran face gives the
            // page font.
            plain += word.text;
            // The page's own font where it has one: its lines are that tall.
            if (family.isEmpty() || word.family != fallbackFamily())
                family = word.family;
        }
        // A line drawn as one text is measured as one: its width is the
        // text's, not the sum of its words', and its last space takes no room.
        if (!line.joinedText.isEmpty()) {
            while (plain.endsWith(QLatin1Char(' ')))
                plain.chop(1);
            // Joined lines consist of words in the Quran face, so the whole string can be measured
            // in that one face.
            width = textWidthEm(fallbackFamily(), plain);
        }
        widest = std::max(widest, width);
    }
    // A recolouring leaves widths and family alone, so moving the highlight from word to word
    // stops here without a new layout.
    if (widest == m_widestEm && family == m_lineFamily)
        return;
    m_widestEm = widest;
    m_lineFamily = family;
    emit layoutChanged();
}

QString MushafTextPageModel::errorText() const
{
    // A page that is neither loading nor shown has failed, so it gets a text even when no error
    // was stored.
    if (m_loading || shown())
        return QString();
    return m_error.isEmpty() ? QStringLiteral("Could not load page %1").arg(m_page) : m_error;
}

QColor MushafTextPageModel::ink() const { return QColor::fromRgba(m_dark ? kInkDark : kInkLight); }
QColor MushafTextPageModel::gold() const { return QColor::fromRgba(m_dark ? kGoldDark : kGoldLight); }
QColor MushafTextPageModel::recited() const { return QColor::fromRgba(m_dark ? kRecitedDark : kRecitedLight); }
QString MushafTextPageModel::fallbackFamily() const { return m_services.fonts->fallbackFamily(); }

double MushafTextPageModel::fontSize() const { return pageFontSize(m_page, m_width, m_widestEm); }

double MushafTextPageModel::slotHeight() const
{
    // Until words have been measured there is no line family, and the Quran face stands in for it.
    const double lineHeight =
        lineHeightAt(m_lineFamily.isEmpty() ? fallbackFamily() : m_lineFamily, int(fontSize()));
    return m_naturalHeight ? lineHeight : pagerSlotHeight(m_page, m_slotCount, m_height, lineHeight);
}

bool MushafTextPageModel::centred() const { return isOpeningPage(m_page); }

// Builds everything anew from the page data and the current settings and keeps no result. Colour,
// opacity and font family are settled here for each word, so a change to any of them needs
// changeLines() to reach the views.
QList<MushafLine> MushafTextPageModel::lines() const
{
    QList<MushafLine> out;
    if (!shown() || m_width <= 0)
        return out;
    const QMap<qint64, QList<QuranWord>> lines = m_pageData->wordsByLine();
    const LinePlan plan = linePlan(m_page, lines, m_pageData->surahStartLines());
    const QString family = m_services.fonts->getFontFamilyForPage(m_page);
    const QString fallback = fallbackFamily();
    const double opacity = tappable() ? 0.8 : 1.0;
    const auto colorOf = [&](ColorRole role) {
        QColor color = role == ColorRole::gold ? gold() : role == ColorRole::recited ? recited() : ink();
        color.setAlphaF(float(opacity));
        return color;
    };
    for (const Slot &slot : plan.lineSlots) {
        MushafLine line{int(out.size()), slot.kind, slot.surah, m_surahNames.value(slot.surah), {}, {}};
        if (slot.kind == SlotKind::words) {
            bool joinable = !tappable();
            for (const QuranWord &word : lines.value(slot.line)) {
                const WordLook look = wordLook(word, m_fontReady, m_highlightedVerseKey, m_highlightedWordPosition);
                line.words.append(MushafWordCell{look.text, look.glyphForm ? family : fallback, look.role,
                                                 colorOf(look.role), opacity, word.verseKey});
                // A single word in glyph form keeps the whole line as separate words.
                joinable = joinable && !look.glyphForm;
            }
            if (joinable)
                line.joinedText = joinedLineText(line.words);
        }
        out.append(line);
    }
    return out;
}

// Escaping keeps characters such as an ampersand in a word from being read as markup. The colour
// is written without alpha, for example #e3c666 for the dark gold; lines() joins words only at
// full opacity, so nothing is lost. Both values go into one arg call, so a percent sign in a word
// is not taken for a placeholder.
QString MushafTextPageModel::joinedLineText(const QList<MushafWordCell> &words)
{
    QString text;
    for (const MushafWordCell &word : words) {
        const QString escaped = word.text.toHtmlEscaped();
        if (word.role == ColorRole::ink)
            text += escaped;
        else
            text += QStringLiteral("<font color=\"%1\">%2</font>").arg(word.color.name(QColor::HexRgb), escaped);
    }
    return text;
}

void MushafTextPageModel::tapWord(const QString &verseKey)
{
    if (tappable())
        emit verseTapped(verseKey);
}

// The banners' names, from the pack's surah list (kept in memory once read,
// so a page after the first has them in its first frame).
QCoro::Task<> MushafTextPageModel::loadSurahNames()
{
    // The page may be gone when the list arrives, so after the wait its members are reached
    // through this pointer, once it is checked.
    QPointer<MushafTextPageModel> self(this);
    QList<Surah> surahs;
    try {
        QCoro::Task<QList<Surah>> fetching = m_services.repository->fetchSurahList();
        surahs = co_await fetching;
    } catch (const std::exception &) {
        // The banners keep the surah's number.
        co_return;
    }
    if (!self)
        co_return;
    for (const Surah &surah : surahs)
        self->m_surahNames.insert(surah.number, surah.arabicName);
    // Only a page already shown with a banner is set again; one still
    // loading takes the names with its lines.
    if (!self->shown())
        co_return;
    const QList<std::pair<int, qint64>> starts = self->m_pageData->surahStartLines();
    // Surah 1 takes no banner, so a page where no other surah starts has no use for the names.
    if (std::any_of(starts.begin(), starts.end(), [](const auto &start) { return start.first != 1; }))
        self->changeLines();
}

void MushafTextPageModel::start()
{
    if (m_started)
        return;
    m_started = true;
    // Started before the page data is set, so names that are at hand immediately go into the first
    // lines.
    spawnGuarded(QStringLiteral("Mushaf surah names"), loadSurahNames());
    // What counts is being active at the start or later; a page that was active and left again
    // before it started may still switch fonts.
    m_everActive = m_active;
    setPageData(m_services.repository->cachedPage(m_page));
    m_fontReady = m_services.fonts->isPageFontLoaded(m_page);
    // A slot count of 0 means the plan found no words, and such a page goes through load(), which
    // turns that into an error.
    if (m_pageData && !m_pageData->verses.isEmpty() && m_fontReady && m_slotCount > 0) {
        m_loading = false;
        emitLoadChanged();
        return;
    }
    // Drops cached data that cannot be shown yet and brings the slot count back to 15 while
    // loading.
    setPageData(std::nullopt);
    load();
}

void MushafTextPageModel::retry()
{
    // Both fields are reset before load(), since its coroutines run at once up to their first real
    // wait and may finish there; setting m_loading afterwards would leave such a page loading for
    // good. The emit takes the old lines down, because shown() is now false.
    m_error.clear();
    m_loading = true;
    emitLoadChanged();
    load();
}

QCoro::Task<> MushafTextPageModel::prepareFont(std::shared_ptr<FontGate> gate)
{
    QPointer<MushafTextPageModel> self(this);
    const std::shared_ptr<QuranFontLoader> fonts = m_services.fonts;
    const int page = m_page;
    try {
        QCoro::Task<void> loading = fonts->loadFontForPage(page);
        co_await loading;
    } catch (const std::exception &) {
        // The page stays in the Quran face.
    }
    // Reached after a failed font load as well, so the page need not sit out the timer. It can
    // resume the waiting load right here, which may show the page or lead to its removal, so
    // everything below is checked afresh.
    gate->release();
    // While the page is still loading, the load itself will look for the font. With data after 50
    // ms and the font after 200 ms, the page shows in the Quran face at 120 ms; at 200 ms it
    // switches if it has never been active, and stays as it is otherwise.
    if (!self || self->m_loading || self->m_everActive || !fonts->isPageFontLoaded(page) || self->m_fontReady)
        co_return;
    self->m_fontReady = true;
    self->emitLoadChanged();
}

void MushafTextPageModel::load()
{
    // Each load has a gate of its own, so a timer left over from an earlier attempt cannot cut
    // short the wait of a retry.
    auto gate = std::make_shared<FontGate>();
    spawnGuarded(QStringLiteral("Mushaf page font"), prepareFont(gate));
    // The callback holds the gate and not the page, so it may fire after the page is gone.
    m_services.timers->start(std::chrono::milliseconds(kFontWaitMs), [gate]() { gate->release(); });

    // The lambda captures nothing and takes all it needs as parameters: those are copied into the
    // coroutine's frame, while captures would die with the lambda when load() returns.
    auto run = [](QPointer<MushafTextPageModel> self, std::shared_ptr<QuranRepository> repository,
                  std::shared_ptr<QuranFontLoader> fonts, std::shared_ptr<FontGate> gate, int page) -> QCoro::Task<> {
        std::optional<QuranPage> fetched;
        QString failure;
        try {
            QCoro::Task<QuranPage> fetching = repository->fetchPage(page);
            const QuranPage data = co_await fetching;
            if (data.verses.isEmpty())
                throw std::runtime_error("Empty Quran page");
            // Verses without words leave no lines to set the page in.
            if (linePlan(page, data.wordsByLine(), data.surahStartLines()).isEmpty())
                throw std::runtime_error("the page has no words");
            fetched = data;
        } catch (const std::exception &error) {
            debugPrint(QStringLiteral("Mushaf page %1 load error: ").arg(page) + QString::fromUtf8(error.what()));
            failure = QStringLiteral("Could not load this page. Please retry.");
        }
        GateWaiter waiter{gate};
        // A failure waits here too. If the data took longer than the font or the timer, the gate
        // is already open and there is no pause.
        co_await waiter;
        if (!self)
            co_return;
        if (fetched) {
            self->setPageData(fetched);
            // Asks the loader rather than how the gate was opened, since the timer may have opened
            // it with the font still missing, or the font may have come after that.
            self->m_fontReady = fonts->isPageFontLoaded(page);
        } else {
            self->m_error = failure;
        }
        // Cleared last, so the single announcement that follows shows data, font and error
        // together.
        self->m_loading = false;
        self->emitLoadChanged();
    };
    spawnGuarded(QStringLiteral("Mushaf page"),
                 run(QPointer<MushafTextPageModel>(this), m_services.repository, m_services.fonts, gate, m_page));
}

#include "moc_mushaf_text_page_model.cpp"
