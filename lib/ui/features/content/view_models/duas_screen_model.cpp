/*
 * Loads the du'a categories, orders them by the number in their names and turns them into cards
 * for the screen. A load runs from retry through load, which clears the list, fetches, sorts and
 * then sets the state, emitting changed at both ends. The static helpers derive order, display
 * name, Arabic word and colours from the name or position alone. A card's index is its position in
 * the sorted list, and openCategory reads the same list to find the name to open.
 */
#include "ui/features/content/view_models/duas_screen_model.h"

#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <utility>

#include "data/repositories/dua_repository.h"
#include "ui/core/newest_read.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/user_action.h"
#include "ui/features/content/view_models/library_home_navigator.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

namespace {

// Category keys and their words.
const std::pair<const char16_t *, const char16_t *> kKeyWords[] = {
    {u"duasfortheummah", u"أَدْعِيَة لِلْأُمَّة"},
    {u"morning", u"الصَّبَاح"},
    {u"evening", u"المَسَاء"},
    {u"beforesleep", u"قَبْلَ النَّوْم"},
    {u"tahajjud", u"التَّهَجُّد"},
    {u"salah", u"الصَّلَاة"},
    {u"aftersalah", u"بَعْدَ الصَّلَاة"},
    {u"ruqyahillness", u"الرُّقْيَة وَالمَرَض"},
    {u"praisesofallah", u"حَمْدُ اللَّه"},
    {u"salawat", u"الصَّلَوَات"},
    {u"quranicduas", u"أَدْعِيَة قُرْآنِيَّة"},
    {u"sunnahduas", u"أَدْعِيَة نَبَوِيَّة"},
    {u"istighfar", u"الِاسْتِغْفَار"},
    {u"dhikrforalltimes", u"ذِكْر لِكُلِّ وَقْت"},
    {u"namesofallah", u"أَسْمَاء اللَّه"},
    {u"greatestnames", u"الِاسْم الأَعْظَم"},
    {u"loverespect", u"الحُبّ وَالِاحْتِرَام"},
    {u"greatness", u"العَظَمَة"},
    {u"patiencegratitude", u"الصَّبْر وَالشُّكْر"},
    {u"trust", u"التَّوَكُّل"},
    {u"fear", u"الخَوْف"},
    {u"wakingup", u"الِاسْتِيقَاظ"},
    {u"exams", u"الِامْتِحَانَات"},
    {u"nightmares", u"الكَوَابِيس"},
    {u"clothes", u"المَلَابِس"},
    {u"lavatorywudu", u"الخَلَاء وَالوُضُوء"},
    {u"fooddrink", u"الطَّعَام وَالشَّرَاب"},
    {u"home", u"البَيْت"},
    {u"adhanmasjid", u"الأَذَان وَالمَسْجِد"},
    {u"istikharah", u"الِاسْتِخَارَة"},
    {u"gatherings", u"المَجَالِس"},
    {u"difficultieshappiness", u"الشِّدَّة وَالفَرَح"},
    {u"protectionofiman", u"حِفْظ الإِيمَان"},
    {u"hajjumrah", u"الحَجّ وَالعُمْرَة"},
    {u"travel", u"السَّفَر"},
    {u"moneyshopping", u"المَال وَالتَّسَوُّق"},
    {u"socialinteractions", u"التَّعَامُل الِاجْتِمَاعِيّ"},
    {u"marriagechildren", u"الزَّوَاج وَالأَوْلَاد"},
    {u"death", u"المَوْت"},
    {u"nature", u"الطَّبِيعَة"},
    {u"ramadan", u"رَمَضَان"},
};

// Keywords of whole names, tested in this order.
const std::pair<const char16_t *, const char16_t *> kKeywordChain[] = {
    {u"ummah", u"أُمَّة"},
    {u"morning", u"الصَّبَاح"},
    {u"evening", u"المَسَاء"},
    {u"sleep", u"النَّوْم"},
    {u"salah", u"الصَّلَاة"},
    {u"prayer", u"الصَّلَاة"},
    {u"quran", u"القُرْآن"},
    {u"sunnah", u"السُّنَّة"},
    {u"travel", u"السَّفَر"},
    {u"journey", u"السَّفَر"},
    {u"food", u"الطَّعَام"},
    {u"eating", u"الطَّعَام"},
    {u"home", u"البَيْت"},
    {u"house", u"البَيْت"},
};

// The last resort of watermark, so a category that neither table knows still gets a word.
const QString kDefaultWord = QStringLiteral("دُعَاء");

// Reads up to the terminating zero, so table entries need no stored length.
QString text(const char16_t *chars) { return QString::fromUtf16(chars); }

} // namespace

DuasScreenModel::DuasScreenModel(QObject *parent)
    : DuasScreenModel(sl.get<DuaRepository>(), sl.get<LibraryHomeNavigator>(), parent)
{
    // Only this constructor loads by itself; with the injected one the caller starts the load
    // through retry or load.
    retry();
}

DuasScreenModel::DuasScreenModel(std::shared_ptr<DuaRepository> repository,
                                 std::shared_ptr<LibraryHomeNavigator> navigator, QObject *parent)
    : QObject(parent), m_repository(std::move(repository)), m_navigator(std::move(navigator))
{
    // canGoBack is read live from the navigator, so its changes are passed on as this model's own
    // signal; otherwise the property would go stale in QML. The navigator must not be null, since
    // canGoBack dereferences it.
    connect(m_navigator.get(), &LibraryHomeNavigator::changed, this, &DuasScreenModel::changed);
}

DuasScreenModel::~DuasScreenModel() = default;

qint64 DuasScreenModel::orderNumber(const QString &name)
{
    // Matches ASCII digits only. "10. Travel" gives 10, and "Part 2 of 5" gives 2 because only the
    // first run counts.
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    const QRegularExpressionMatch match = digits.match(name);
    if (!match.hasMatch())
        return kUnnumbered;
    bool ok = false;
    const qint64 number = match.captured().toLongLong(&ok);
    // A run that overflows 64 bits fails to convert and goes to the very end, after the unnumbered
    // names at 9999.
    return ok ? number : std::numeric_limits<qint64>::max();
}

QList<DuaCategory> DuasScreenModel::sorted(QList<DuaCategory> categories)
{
    // Comparing numbers puts "2. Evening" before "10. Travel", which a text sort would reverse.
    // Stability keeps categories with equal numbers, and all unnumbered ones, in the repository's
    // order.
    std::stable_sort(categories.begin(), categories.end(), [](const DuaCategory &a, const DuaCategory &b) {
        return orderNumber(a.name) < orderNumber(b.name);
    });
    return categories;
}

QString DuasScreenModel::displayName(const QString &name)
{
    // At most one separator goes with the number: "3. Morning", "3) Morning" and "3 Morning" all
    // become "Morning". The anchor keeps digits further inside the name, so "Last 10 Nights" stays
    // whole.
    static const QRegularExpression prefix(QStringLiteral("^\\s*[0-9]+\\s*[.\\-)]?\\s*"));
    QString shown = name;
    return shown.remove(prefix);
}

QString DuasScreenModel::normalizeKey(const QString &displayName)
{
    QString key;
    // Dropping spaces and punctuation lets different spellings meet one table key: "Hajj & Umrah"
    // and "Hajj-Umrah" both become "hajjumrah". Letters outside a-z are dropped too, not
    // transliterated.
    for (const QChar c : displayName.toLower()) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            key += c;
    }
    return key;
}

QString DuasScreenModel::watermark(const QString &name)
{
    const QString key = normalizeKey(displayName(name));
    // The whole key must match here: "4. Before Sleep" becomes "beforesleep" and is found, while
    // "Before Sleeping" is not and falls through to the keywords, where "sleep" catches it.
    for (const auto &[tableKey, word] : kKeyWords) {
        if (key == text(tableKey))
            return text(word);
    }
    const QString lower = name.toLower();
    // The first keyword contained in the name wins, so the table's order decides: "Evening and
    // Morning" gets the word for morning, and "Prayer at Home" the one for prayer. Moving an entry
    // can change the word of such names.
    for (const auto &[keyword, word] : kKeywordChain) {
        if (lower.contains(text(keyword)))
            return text(word);
    }
    return kDefaultWord;
}

QList<QColor> DuasScreenModel::palette(int index)
{
    static const std::pair<QRgb, QRgb> colors[8] = {
        {0xFFA66BFF, 0xFF7B3FE0}, {0xFF54A8FF, 0xFF2E6FD9}, {0xFFFF8A5B, 0xFFE6572E}, {0xFF3ED598, 0xFF1EA672},
        {0xFFFF6F91, 0xFFE0466E}, {0xFFFFC247, 0xFFF29B1E}, {0xFF2DE0D1, 0xFF15A69B}, {0xFF7C8CFF, 0xFF4C5FDB},
    };
    // The remainder of a negative number is negative in C++, so 8 is added before the second
    // remainder: -1 gives -1, then 7, and 9 gives 1, then 9, then 1. The result always lies in 0
    // to 7.
    const auto &[start, end] = colors[((index % 8) + 8) % 8];
    return {QColor::fromRgba(start), QColor::fromRgba(end)};
}

QVariantList DuasScreenModel::cards() const
{
    QVariantList cards;
    for (qsizetype i = 0; i < m_categories.size(); ++i) {
        const QString &name = m_categories.at(i).name;
        // Colours follow the sorted position, not the category, so a category added earlier in the
        // order shifts the colours of those after it.
        const QList<QColor> colors = palette(int(i));
        cards.append(QVariantMap{{QStringLiteral("name"), name},
                                 {QStringLiteral("displayName"), displayName(name)},
                                 {QStringLiteral("watermark"), watermark(name)},
                                 {QStringLiteral("colors"), QVariantList{colors.at(0), colors.at(1)}}});
    }
    return cards;
}

bool DuasScreenModel::canGoBack() const { return m_navigator->canPop(); }

QCoro::Task<> DuasScreenModel::load()
{
    // Held by the coroutine itself, so the repository stays alive during the wait even if the
    // model is destroyed.
    const std::shared_ptr<DuaRepository> repository = m_repository;
    // The old cards go before changed is emitted, so listeners never see the loading state
    // together with the previous list.
    m_state = Loading;
    m_categories.clear();
    emit changed();
    // A retry started since then shows its own answer.
    QCoro::Task<bool> applying =
        applyNewest(this, m_generation, repository->fetchDuaCategories(), [this](std::optional<QList<DuaCategory>> found) {
            m_categories = found ? sorted(std::move(*found)) : QList<DuaCategory>();
            // Set after m_categories because it tests the new list. No value means the fetch
            // failed, while a fetched but empty list is Empty, so the screen can tell the two
            // apart.
            m_state = !found ? Failed : m_categories.isEmpty() ? Empty : Loaded;
            emit changed();
        });
    co_await std::move(applying);
}

void DuasScreenModel::retry() { user_action::spawn(QStringLiteral("du'a categories load failed"), load()); }

void DuasScreenModel::openCategory(int index)
{
    // load empties the list, so an index from a card shown before a retry can be out of range;
    // such a tap gives neither tick nor navigation.
    if (index < 0 || index >= m_categories.size())
        return;
    m_navigator->lightTick();
    // The name is passed as stored, number included, because DuaReaderModel fetches by that exact
    // name and strips the number itself for its header.
    user_action::spawn(QStringLiteral("du'a reader failed"),
                 m_navigator->push(QStringLiteral("DuaDetailScreen"),
                                   QVariantMap{{QStringLiteral("category"), m_categories.at(index).name}}));
}

void DuasScreenModel::openSearch()
{
    // Reads no category, so search opens in every state, also while loading or after a failure.
    m_navigator->lightTick();
    user_action::spawn(QStringLiteral("search failed"),
                 m_navigator->push(QStringLiteral("SearchResultsScreen"), QVariantMap{{QStringLiteral("initialQuery"), QString()}}));
}

MIQVERA_PHONE_ROUTE(Page, "DuasScreen", "qrc:/Miqvera/ui/features/content/views/DuasScreen.qml")

#include "moc_duas_screen_model.cpp"
