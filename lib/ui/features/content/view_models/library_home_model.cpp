/*
 * Supplies the library hub with its fixed section cards and the text of its continue card, and
 * starts its navigations. The cards come from one constant table, which also holds the route
 * behind each key, so a view passes back only the key. Each opening runs through open(), which
 * ticks, pushes the page and reads the last-read preferences again once that page has left. The
 * changed() signal covers both those values and the navigator's own changes.
 */
#include "ui/features/content/view_models/library_home_model.h"

#include <QPointer>

#include "ui/core/color_math.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/user_action.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"
#include "utils/shared_stores.h"

namespace {

// One row of the card table. The route stays inside this code: sections() leaves it out and
// openSection() looks it up by key.
struct Section {
    const char *key;
    const char *route;
    const char *title;
    const char *subtitle;
    const char *arabic;
    // Both colours carry their alpha in the top byte (0xFF in the table), so an opaque colour
    // cannot be mistaken for the 0 marker.
    QRgb from;
    QRgb to;
    bool wide;
};

// The Quran's colours follow the theme (quranGradient); 0 marks them here.
constexpr Section kSections[] = {
    {"quran", "QuranSurahListScreen", "Al-Qur'an", "114 Surahs · reading, audio & tafsir", "القرآن", 0, 0, true},
    {"hadith", "HadithsScreen", "Hadith", "Authentic collections", "حديث", 0xFF54A8FF, 0xFF2E6FD9, false},
    {"duas", "DuasScreen", "Duas", "Daily remembrance", "أذكار", 0xFFA66BFF, 0xFF7B3FE0, false},
    {"seerah", "SeerahOverviewScreen", "Seerah", "Life of the Prophet (peace be upon him)", "سيرة", 0xFFFF8A5B,
     0xFFE6572E, false},
    {"books", "BooksLibraryScreen", "Books", "Tafsir & downloadable library", "كتب", 0xFF2DE0D1, 0xFF15A69B, false},
};

const QString kSurahKey = QStringLiteral("last_read_surah");
const QString kChapterKey = QStringLiteral("last_read_chapter");

} // namespace

LibraryHomeModel::LibraryHomeModel(QObject *parent) : LibraryHomeModel(sl.get<LibraryHomeNavigator>(), parent) {}

LibraryHomeModel::LibraryHomeModel(std::shared_ptr<LibraryHomeNavigator> navigator, QObject *parent)
    : QObject(parent), m_navigator(std::move(navigator))
{
    // canGoBack() asks the navigator anew on each read, so the navigator's signal has to be passed
    // on or bindings would keep the old answer.
    connect(m_navigator.get(), &LibraryHomeNavigator::changed, this, &LibraryHomeModel::changed);
    // Guarded so that a failing read of the preferences does not stop the hub from being built.
    runGuarded(QStringLiteral("library last read"), [this]() { loadLastRead(); });
}

LibraryHomeModel::~LibraryHomeModel() = default;

QVariantList LibraryHomeModel::sections()
{
    QVariantList sections;
    for (const Section &section : kSections) {
        QVariantList colors;
        // Quran's entry keeps an empty colour list, which tells the view to use quranGradient()
        // instead.
        if (section.from != 0)
            colors = {QColor::fromRgba(section.from), QColor::fromRgba(section.to)};
        sections.append(QVariantMap{
            {QStringLiteral("key"), QString::fromUtf8(section.key)},
            {QStringLiteral("title"), QString::fromUtf8(section.title)},
            {QStringLiteral("subtitle"), QString::fromUtf8(section.subtitle)},
            {QStringLiteral("arabic"), QString::fromUtf8(section.arabic)},
            {QStringLiteral("colors"), colors},
            {QStringLiteral("wide"), section.wide},
        });
    }
    return sections;
}

QVariantList LibraryHomeModel::quranGradient(const QColor &primary)
{
    // Black and white take the primary's own alpha, so mixing changes the shade but not the
    // opacity. A channel of 200 becomes 170 in the first colour and about 210 in the second.
    return {ColorMath::lerp(primary, QColor(0, 0, 0, primary.alpha()), 0.15),
            ColorMath::lerp(primary, QColor(255, 255, 255, primary.alpha()), 0.18)};
}

QString LibraryHomeModel::continueTitle() const
{
    if (m_ayah >= 1)
        return m_surah + QStringLiteral(" · Ayah ") + QString::number(m_ayah);
    return m_surah;
}

bool LibraryHomeModel::canGoBack() const { return m_navigator->canPop(); }

void LibraryHomeModel::loadLastRead()
{
    Preferences &preferences = sharedPreferences();
    // A missing surah becomes empty text, which hides the card; a missing number becomes 0, which
    // continueTitle() leaves out.
    m_surah = preferences.getString(kSurahKey).value_or(QString());
    m_ayah = preferences.getInt(kChapterKey).value_or(0);
    emit changed();
}

// Route and arguments are taken by value because the coroutine is still running after its caller
// has returned.
QCoro::Task<> LibraryHomeModel::open(QString route, QVariantMap args)
{
    // The hub may be destroyed while the pushed page is open. The weak pointer detects that, and
    // the local shared pointer keeps the navigator alive until its push has finished.
    QPointer<LibraryHomeModel> self(this);
    const std::shared_ptr<LibraryHomeNavigator> navigator = m_navigator;
    navigator->lightTick();
    co_await navigator->push(std::move(route), std::move(args));
    if (self)
        self->loadLastRead();
}

void LibraryHomeModel::openSection(const QString &key)
{
    // A key that is not in the table opens nothing.
    for (const Section &section : kSections) {
        if (key == QLatin1String(section.key)) {
            user_action::spawn(QStringLiteral("library section"), open(QString::fromUtf8(section.route)));
            return;
        }
    }
}

void LibraryHomeModel::openBookmarks() { user_action::spawn(QStringLiteral("bookmarks"), open(QStringLiteral("BookmarksScreen"))); }

void LibraryHomeModel::openSearch()
{
    user_action::spawn(QStringLiteral("library search"),
                 open(QStringLiteral("SearchResultsScreen"), {{QStringLiteral("initialQuery"), QString()}}));
}

// Takes the same way as the Quran card, without passing on the stored surah or ayah.
void LibraryHomeModel::openContinueReading() { openSection(QStringLiteral("quran")); }

MIQVERA_PHONE_ROUTE(Page, "LibraryHomeScreen", "qrc:/Miqvera/ui/features/content/views/LibraryHomeScreen.qml")

#include "moc_library_home_model.cpp"
