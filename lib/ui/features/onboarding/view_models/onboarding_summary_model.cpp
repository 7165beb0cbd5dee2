/*
 * Gathers what the earlier steps stored, shows it as a summary and finishes the onboarding. The
 * constructor starts load(), which reads the profile and preferences, fetches tomorrow's Fajr time
 * when a place is known, and then publishes everything with one changed(). greeting(), rows() and
 * fajrLine() only format those members. begin() stores the final flags and resets the navigator to
 * the splash screen, or reports the failure and allows another try.
 */
#include "ui/features/onboarding/view_models/onboarding_summary_model.h"

#include <QEasingCurve>
#include <QLocale>

#include <algorithm>

#include "data/repositories/prayer_times_repository.h"
#include "data/repositories/stored_place_calculation.h"
#include "data/services/user_profile_service.h"
#include "preferences/preferences.h"
#include "ui/core/user_action.h"
#include "utils/clock.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"
#include "data/stored_place_keys.h"

namespace {

const QString kMethod = QStringLiteral("prayer_calculation_method");
const QString kFirstLaunch = QStringLiteral("is_first_launch");

struct Interval {
    double start;
    double end;
};
// When each part of the screen fades in, as fractions of the whole reveal. The spans overlap, so a
// part starts before the one ahead of it has finished. The index is the part number given to
// revealOpacity(), and no span may be empty, since its length is a divisor there.
const Interval kIntervals[] = {{0, 0.4}, {0.25, 0.7}, {0.5, 1}, {0.6, 1}};

QVariantMap row(const char *icon, const char *label, const QString &value)
{
    return {{QStringLiteral("icon"), QString::fromUtf8(icon)},
            {QStringLiteral("label"), QString::fromUtf8(label)},
            {QStringLiteral("value"), value}};
}

} // namespace

OnboardingSummaryModel::OnboardingSummaryModel(QObject *parent)
    : OnboardingSummaryModel(OnboardingServices::defaults(),
                             [](QString city, QString country, QDate date) {
                                 return sl.get<PrayerTimesRepository>()->fetchDay(std::move(city), std::move(country),
                                                                                  date);
                             },
                             parent)
{
}

OnboardingSummaryModel::OnboardingSummaryModel(OnboardingServices services, FetchDay fetchDay, QObject *parent)
    : OnboardingScreenModel(std::move(services), parent), m_fetchDay(std::move(fetchDay))
{
    spawnGuarded(QStringLiteral("onboarding summary: load"), load());
}

QCoro::Task<> OnboardingSummaryModel::load()
{
    // The fetch can outlast the model. Until the check after it, results stay in locals and no
    // member is written.
    QPointer<OnboardingSummaryModel> self(this);
    const std::optional<QString> gender = m_services.profile->getGender();
    const bool cycleTracking = m_services.profile->isCycleTrackingEnabled();
    Preferences *store = m_services.preferences;
    const std::optional<QString> city = store ? store->getString(stored_place::kUserCity) : std::nullopt;
    const std::optional<QString> country = store ? store->getString(stored_place::kUserCountry) : std::nullopt;
    const std::optional<qint64> method = store ? store->getInt(kMethod) : std::nullopt;

    std::optional<QString> fajr;
    if (city && country && m_fetchDay) {
        try {
            // The calendar day after today: 24 hours on would be today or
            // the day after tomorrow on a day the clocks change.
            const QDate tomorrow = m_services.clock->now().date().addDays(1);
            QCoro::Task<PrayerDayMap> fetching = m_fetchDay(*city, *country, tomorrow);
            const PrayerDayMap day = co_await std::move(fetching);
            // A day without a "fajr" entry, or with text in another format, gives an invalid time
            // and so no Fajr card, just as a failed fetch does.
            const QDateTime at = QDateTime::fromString(day.value(QStringLiteral("fajr")).toString(),
                                                       QStringLiteral("yyyy-MM-dd'T'HH:mm"));
            // A no-break space: a narrow card must not leave "AM" alone on
            // the next line.
            if (at.isValid())
                fajr = QLocale::c().toString(at.time(), QStringLiteral("h:mm\u00A0AP"));
        } catch (...) {
            // No Fajr card, and nothing to tell: the rest of the summary stands.
        }
    }
    // self is tested first, because stillShown() may only be called on a living model.
    if (!self || !self->stillShown())
        co_return;
    m_city = city;
    m_country = country;
    // A stored method wins. Without one, the name comes from the country's method, except for Sri
    // Lanka, where m_methodName stays empty and rows() leaves the line out.
    if (method)
        m_methodName = PrayerTimesRepository::getCalculationMethodName(int(*method));
    else if (store && country && *country != QStringLiteral("Sri Lanka"))
        // No choice made: the days follow the country's own method.
        m_methodName = PrayerTimesRepository::getCalculationMethodName(StoredPlaceCalculation::methodOf(*store));
    // With no stored gender the comparison is false, so the greeting and rows are the brother's.
    m_isSister = gender == QStringLiteral("female");
    m_cycleTracking = cycleTracking;
    m_fajrTime = fajr;
    m_loading = false;
    emit changed();
}

QString OnboardingSummaryModel::greeting() const
{
    return m_isSister ? QStringLiteral("Welcome, sister. Everything is ready.")
                      : QStringLiteral("Welcome, brother. Everything is ready.");
}

// The location row is present in every case; the other two depend on what load() found, so the
// list has one to three rows.
QVariantList OnboardingSummaryModel::rows() const
{
    QVariantList result;
    // Both halves are needed: a city without a country still reads "Not set".
    const QString place =
        m_city && m_country ? *m_city + QStringLiteral(", ") + *m_country : QStringLiteral("Not set");
    result.append(row("location_on_outlined", "Location", place));
    if (m_methodName)
        result.append(row("mosque_outlined", "Calculation method", *m_methodName));
    if (m_isSister)
        result.append(row("favorite_border", "Cycle tracking",
                          m_cycleTracking ? QStringLiteral("Enabled") : QStringLiteral("Disabled")));
    return result;
}

QString OnboardingSummaryModel::fajrLine() const
{
    // Empty without a time, which covers both the loading phase and a failed fetch.
    return m_fajrTime ? QStringLiteral("Tomorrow · ") + *m_fajrTime : QString();
}

double OnboardingSummaryModel::revealOpacity(int part, double t)
{
    // A part without an interval is fully visible from the start.
    if (part < 0 || part >= int(std::size(kIntervals)))
        return 1;
    const Interval interval = kIntervals[part];
    // Maps the overall progress onto this part's own 0 to 1. At t = 0.475, part 1 is at (0.475 -
    // 0.25) / 0.45 = 0.5, part 0 is past its end and clamped to 1, and part 2 hasn't begun and is
    // clamped to 0.
    const double local = std::clamp((t - interval.start) / (interval.end - interval.start), 0.0, 1.0);
    // Built once, on the first call, and reused for each later frame. The curve starts fast and
    // slows towards the end, the same shape as the CSS ease-out.
    static const QEasingCurve easeOut = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
        return curve;
    }();
    return easeOut.valueForProgress(local);
}

void OnboardingSummaryModel::begin()
{
    // m_starting stays true after a success, so further taps are ignored while the splash screen
    // takes over; only a failure clears it.
    if (m_starting)
        return;
    user_action::run(QStringLiteral("onboarding summary: begin"), [this]() { beginNow(); });
}

void OnboardingSummaryModel::beginNow()
{
    m_starting = true;
    emit changed();
    try {
        m_services.profile->setOnboardingStep(6);
        // A missing store and a refused write are turned into an exception, so they take the same
        // path as a throwing profile. The step stored just above isn't taken back; a retry simply
        // stores it again.
        if (!m_services.preferences || !m_services.preferences->setBool(kFirstLaunch, false))
            throw PreferencesError("could not store " + kFirstLaunch.toStdString());
    } catch (...) {
        // The spinner must not stay: the user can try again.
        const QString error = describeException(std::current_exception());
        debugPrint(QStringLiteral("❌ Could not finish setting up: ") + error);
        m_starting = false;
        emit changed();
        if (m_services.snack)
            m_services.snack(QStringLiteral("Could not finish setting up: ") + error, kErrorRed);
        return;
    }
    // Reached only when both values are stored. Reset isn't subject to goOn()'s top-page check,
    // but the screen must still be shown.
    goOn(QStringLiteral("SplashScreen"), {}, PageTransitions::FadeScale, OnboardingServices::Placement::Reset);
}

MIQVERA_PHONE_ROUTE(Page, "OnboardingSummaryScreenV2",
                    "qrc:/Miqvera/ui/features/onboarding/views/OnboardingSummaryScreen.qml")

#include "moc_onboarding_summary_model.cpp"
