/*
 * Drives a five-page intro in which the page view, not the model, owns the turning. next() only
 * asks for a turn through turnTo(); the view then reports where it settled through setPage(),
 * which updates m_page and with it the label and sky. On the last page next() does what skip()
 * does: it stores the onboarding step and opens the permission screen. The feature texts come from
 * a constant table that groups() turns into maps for QML.
 */
#include "ui/features/onboarding/view_models/onboarding_intro_model.h"

#include <algorithm>

#include "data/services/user_profile_service.h"
#include "utils/guarded.h"

namespace {

struct FeatureRow {
    const char *icon;
    const char *title;
    const char *subtitle;
};

// One feature page: its heading and exactly five rows. A group given fewer would still yield five
// entries, the missing ones with empty texts.
struct FeatureGroup {
    const char *title;
    const char *subtitle;
    FeatureRow rows[5];
};

// The order here is the page order: the first group belongs to page 1, as page 0 is the welcome.
// Four groups and the welcome make up kPages, and skyProgress() divides by 4 as well, so adding or
// removing a group means changing all three together.
const FeatureGroup kGroups[] = {
    {"Prayer Life",
     "Stay on top of every salah",
     {{"access_time_filled", "Accurate Prayer Times", "GPS-based, multiple calculation methods"},
      {"notifications_active_rounded", "Azan Notifications", "Custom Azan sound with per-prayer control"},
      {"explore_rounded", "Qibla Compass", "Tilt-responsive direction finder"},
      {"calendar_month_rounded", "Hijri Calendar", "Islamic dates & event alerts"},
      {"flight_takeoff_rounded", "Travel Mode", "Auto-adjusts times when you travel"}}},
    {"Knowledge & Dhikr",
     "Grow your connection every day",
     {{"menu_book_rounded", "Duas Collection", "Curated duas for every occasion"},
      {"emoji_emotions_rounded", "Feelings-Based Duas", "Select how you feel, find the right dua"},
      {"auto_stories_rounded", "Hadith Library", "Authentic hadiths with chapters & search"},
      {"book_rounded", "Tafsir & Seerah", "Quran interpretation & Prophet's biography"},
      {"touch_app_rounded", "Tasbih Counter", "Digital counter with custom adhkar"}}},
    {"Widgets & Tools",
     "Prayer times at a glance, everywhere",
     {{"now_widgets_rounded", "Home Screen Widgets", "Prayer times & streaks on your home screen"},
      {"lock_clock_rounded", "Lock Screen Widgets", "Glass-themed widgets with custom colours"},
      {"local_fire_department", "Prayer Streaks", "Build consistency & track your progress"},
      {"analytics_rounded", "Progress Analytics", "30-day heatmaps & weekly breakdowns"},
      {"location_on_rounded", "Nearby Masjids", "Find mosques near you instantly"}}},
    {"Made for You",
     "Personalise your experience",
     {{"palette_rounded", "Beautiful Themes", "Multiple colour schemes to choose from"},
      {"dark_mode_rounded", "Dark Mode", "Easy on the eyes, day or night"},
      {"favorite_rounded", "Cycle Tracking", "Streak freezing for sisters (optional)"},
      {"settings_rounded", "Calculation Methods", "Multiple prayer calculation options"},
      {"text_fields_rounded", "Font Sizing", "Adjust text to your preference"}}},
};

} // namespace

OnboardingIntroModel::OnboardingIntroModel(QObject *parent)
    : OnboardingIntroModel(OnboardingServices::defaults(), parent)
{
}

OnboardingIntroModel::OnboardingIntroModel(OnboardingServices services, QObject *parent)
    : OnboardingScreenModel(std::move(services), parent)
{
}

void OnboardingIntroModel::setPage(int page)
{
    // Keeps m_page within 0 to 4, which the label and next() rely on: -1 becomes 0 and 7 becomes
    // 4.
    page = std::clamp(page, 0, kPages - 1);
    // Reporting the current page again emits nothing, so bindings aren't evaluated for no change.
    if (m_page == page)
        return;
    m_page = page;
    emit changed();
}

QString OnboardingIntroModel::buttonLabel() const
{
    if (m_page == 0)
        return QStringLiteral("Begin the journey");
    return m_page == kPages - 1 ? QStringLiteral("Set up my prayers") : QStringLiteral("Continue");
}

void OnboardingIntroModel::setScreenHeight(double height)
{
    // An exact comparison is enough, as it only filters out repeats of the same value. The compact
    // layout starts strictly below kCompactBelow: 699 is compact, 700 is not.
    if (m_screenHeight == height)
        return;
    m_screenHeight = height;
    emit changed();
}

// Builds a new list on each call from constant data, which is why the property can be CONSTANT.
QVariantList OnboardingIntroModel::groups()
{
    QVariantList result;
    for (const FeatureGroup &group : kGroups) {
        QVariantList rows;
        for (const FeatureRow &row : group.rows)
            rows.append(QVariantMap{{QStringLiteral("icon"), QString::fromUtf8(row.icon)},
                                    {QStringLiteral("title"), QString::fromUtf8(row.title)},
                                    {QStringLiteral("subtitle"), QString::fromUtf8(row.subtitle)}});
        result.append(QVariantMap{{QStringLiteral("title"), QString::fromUtf8(group.title)},
                                  {QStringLiteral("subtitle"), QString::fromUtf8(group.subtitle)},
                                  {QStringLiteral("rows"), rows}});
    }
    return result;
}

void OnboardingIntroModel::next()
{
    if (m_page >= kPages - 1) {
        toPermissions();
        return;
    }
    // m_page is left alone until the view calls setPage(). A second tap during the turn therefore
    // asks for the same page again and doesn't skip one.
    emit turnTo(m_page + 1);
}

void OnboardingIntroModel::skip() { toPermissions(); }

void OnboardingIntroModel::toPermissions()
{
    runGuarded(QStringLiteral("onboarding intro: leaving"), [this]() {
        // The step is stored before leaving; if storing throws, the permission screen isn't
        // opened.
        m_services.profile->setOnboardingStep(2);
        goOn(QStringLiteral("PermissionScreen"), {}, PageTransitions::JourneyStep);
    });
}

MIQVERA_PHONE_ROUTE(Page, "OnboardingIntroScreen", "qrc:/Miqvera/ui/features/onboarding/views/OnboardingIntroScreen.qml")

#include "moc_onboarding_intro_model.cpp"
