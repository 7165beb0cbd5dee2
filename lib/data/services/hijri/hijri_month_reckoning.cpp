// Places every day of a Gregorian month in Sri Lanka's moon-sighting calendar
// from the announced days around it: days are counted within an anchor's
// month, the span between two anchors is split into months of 29 or 30 days
// that add up exactly, and where nothing better is known the Umm al-Qura
// converter supplies month lengths and, once both calendars agree on a month
// start, the date itself.

#include "data/services/hijri/hijri_month_reckoning.h"

#include <QMetaType>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "data/services/diagnostics/app_log.h"
#include "data/services/hijri/umm_al_qura_calendar.h"
#include "data/services/hijri/umm_al_qura_table.h"

namespace {

constexpr double kMeanMonthDays = 29.53;
// Counting stops after this many months away from an anchor and falls back
// to the converter's own date.
constexpr int kMaxMonthsCounted = 24;

int converterDay(const QDate &date) { return UmmAlQuraCalendar::fromGregorian(date).day; }

QDate monthStartOf(const HijriMonthReckoning::Anchor &anchor) { return anchor.date.addDays(1 - anchor.info.day); }

HijriDateInfo converterDateWithSriLankaName(const QDate &date) { return HijriMonthReckoning::_libraryInfo(date, true); }

// A whole number from first to last, both included. JSON numbers arrive as
// doubles: NaN, infinities and fractions are refused before any conversion to
// int, which would be undefined for them.
int requireInt(const QVariantMap &row, const char *key, int first, int last)
{
    const QVariant value = row.value(QString::fromLatin1(key));
    const int type = value.metaType().id();
    if (type != QMetaType::Int && type != QMetaType::LongLong && type != QMetaType::Double)
        throw std::invalid_argument(std::string("sri_lanka_hijri row: ") + key + " is not an integer");
    const double number = value.toDouble();
    if (!std::isfinite(number) || number != std::floor(number))
        throw std::invalid_argument(std::string("sri_lanka_hijri row: ") + key + " is not a whole number");
    if (number < first || number > last)
        throw std::invalid_argument(std::string("sri_lanka_hijri row: ") + key + " is out of range");
    return int(number);
}

QString requireText(const QVariantMap &row, const char *key)
{
    const QVariant value = row.value(QString::fromLatin1(key));
    if (value.metaType().id() != QMetaType::QString)
        throw std::invalid_argument(std::string("sri_lanka_hijri row: ") + key + " is not text");
    return value.toString();
}

} // namespace

QString HijriMonthReckoning::_sriLankaMonthName(int month, const QString &fallback)
{
    static const char *const kNames[] = {"Muharram",        "Safar",           "Rabi al-Awwal", "Rabi al-Thani",
                                         "Jumada al-Awwal", "Jumada al-Thani", "Rajab",         "Sha'ban",
                                         "Ramadan",         "Shawwal",         "Dhu al-Qa'dah", "Dhu al-Hijjah"};
    if (month < 1 || month > 12)
        return fallback;
    return QString::fromLatin1(kNames[month - 1]);
}

HijriDateInfo HijriMonthReckoning::_libraryInfo(const QDate &date, bool sriLankaNames)
{
    const UmmAlQuraDate hijri = UmmAlQuraCalendar::fromGregorian(date);
    const QString name = sriLankaNames ? _sriLankaMonthName(hijri.month) : UmmAlQuraCalendar::monthName(hijri.month);
    return HijriDateInfo{hijri.day, hijri.month, hijri.year, name};
}

HijriDateInfo HijriMonthReckoning::_rowToHijriDateInfo(const QVariantMap &row)
{
    const QString english = requireText(row, "hijri_month_en");
    std::optional<QString> arabic;
    const QVariant arabicValue = row.value(QStringLiteral("hijri_month_ar"));
    if (arabicValue.metaType().id() == QMetaType::QString)
        arabic = arabicValue.toString();
    else if (arabicValue.isValid() && !arabicValue.isNull())
        throw std::invalid_argument("sri_lanka_hijri row: hijri_month_ar is not text");
    const int month = HijriDateInfo::parseMonthNumber(english, arabic);
    if (month < 1 || month > 12)
        throw std::invalid_argument("sri_lanka_hijri row: hijri_month_en names no month");
    // Years the converter covers: a date the rest of the calendar cannot be
    // counted from is no anchor.
    const int day = requireInt(row, "hijri_day", 1, 30);
    const int year = requireInt(row, "hijri_year", ummAlQuraMonths().front().year, ummAlQuraMonths().back().year);
    return HijriDateInfo{day, month, year, _sriLankaMonthName(month, english)};
}

HijriMonthReckoning::Anchor HijriMonthReckoning::_anchorFromRow(const QVariantMap &row)
{
    const QDate date = QDate::fromString(requireText(row, "date").left(10), Qt::ISODate);
    if (!date.isValid())
        throw std::invalid_argument("sri_lanka_hijri row: date is not a date");
    return Anchor{date, _rowToHijriDateInfo(row)};
}

QMap<int, HijriDateInfo> HijriMonthReckoning::sriLankaMonthFromRows(int year, int month, const QList<QVariantMap> &rows)
{
    // Keyed by date, so a later row for the same day replaces an earlier one
    // and the anchors come out in date order.
    std::map<QDate, HijriDateInfo> byDate;
    for (const QVariantMap &row : rows) {
        try {
            const Anchor anchor = _anchorFromRow(row);
            byDate[anchor.date] = anchor.info;
        } catch (const std::invalid_argument &error) {
            // One bad row must neither stop the month nor be counted from.
            AppLog::d(QStringLiteral("⚠️ Skipped a malformed Hijri row: ") + QString::fromUtf8(error.what()));
        }
    }
    std::vector<Anchor> anchors;
    for (const auto &[date, info] : byDate)
        anchors.push_back(Anchor{date, info});

    QMap<int, HijriDateInfo> days;
    const QDate first(year, month, 1);
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        if (auto info = _deriveFromAnchors(QDate(year, month, day), anchors))
            days.insert(day, *info);
    }
    return days;
}

std::optional<HijriDateInfo> HijriMonthReckoning::_deriveFromAnchors(const QDate &date, const std::vector<Anchor> &anchors)
{
    const Anchor *previous = nullptr;
    const Anchor *next = nullptr;
    for (const Anchor &anchor : anchors) {
        if (anchor.date == date)
            return anchor.info;
        if (anchor.date < date && (!previous || anchor.date > previous->date))
            previous = &anchor;
        if (anchor.date > date && (!next || anchor.date < next->date))
            next = &anchor;
    }
    if (previous && next) {
        if (auto between = _countBetween(date, *previous, *next))
            return between;
        // The span cannot be split: lean on the nearer anchor (the earlier
        // one on a tie).
        if (date.daysTo(next->date) < previous->date.daysTo(date))
            return _countBackward(date, *next);
        return _countForward(date, *previous);
    }
    if (previous)
        return _countForward(date, *previous);
    if (next)
        return _countBackward(date, *next);
    return std::nullopt;
}

HijriDateInfo HijriMonthReckoning::_dayIn(const QDate &date, const QDate &monthStart, const HijriDateInfo &info)
{
    return HijriDateInfo{int(monthStart.daysTo(date)) + 1, info.month, info.year, info.monthName};
}

HijriDateInfo HijriMonthReckoning::_dayInLibraryMonth(const QDate &date, const QDate &monthStart)
{
    // The middle of the month is safely inside the converter's month of the
    // same number, whatever the two calendars' starts.
    const UmmAlQuraDate middle = UmmAlQuraCalendar::fromGregorian(monthStart.addDays(14));
    return HijriDateInfo{int(monthStart.daysTo(date)) + 1, middle.month, middle.year, _sriLankaMonthName(middle.month)};
}

int HijriMonthReckoning::_libraryMonthLength(const QDate &monthStart)
{
    return converterDay(monthStart.addDays(29)) > 15 ? 30 : 29;
}

HijriDateInfo HijriMonthReckoning::_countForward(const QDate &date, const Anchor &anchor)
{
    const QDate start = monthStartOf(anchor);
    const int length = std::max(anchor.info.day, _libraryMonthLength(start));
    QDate month = start.addDays(length);
    if (date < month)
        return _dayIn(date, start, anchor.info);
    for (int i = 0; i < kMaxMonthsCounted; ++i) {
        if (converterDay(month) == 1)
            break; // both calendars start this month together: the converter knows the rest
        const int monthLength = _libraryMonthLength(month);
        if (date < month.addDays(monthLength))
            return _dayInLibraryMonth(date, month);
        month = month.addDays(monthLength);
    }
    return converterDateWithSriLankaName(date);
}

HijriDateInfo HijriMonthReckoning::_countBackward(const QDate &date, const Anchor &anchor)
{
    const QDate start = monthStartOf(anchor);
    if (date >= start)
        return _dayIn(date, start, anchor.info);
    QDate month = start;
    for (int i = 0; i < kMaxMonthsCounted; ++i) {
        if (converterDay(month) == 1)
            break;
        const int previousLength = converterDay(month.addDays(-30)) > 15 ? 29 : 30;
        month = month.addDays(-previousLength);
        if (date >= month)
            return _dayInLibraryMonth(date, month);
    }
    return converterDateWithSriLankaName(date);
}

std::optional<HijriDateInfo> HijriMonthReckoning::_countBetween(const QDate &date, const Anchor &previous, const Anchor &next)
{
    const QDate previousStart = monthStartOf(previous);
    const QDate nextStart = monthStartOf(next);
    if (date >= nextStart)
        return _dayIn(date, nextStart, next.info);

    const int months = int(std::lround(double(previousStart.daysTo(nextStart)) / kMeanMonthDays));
    QDate month = previousStart;
    int atLeast = previous.info.day; // the first month must reach the anchor's day
    for (int i = months; i >= 1; --i) {
        const int daysLeft = int(month.daysTo(nextStart));
        const int monthsAfter = i - 1;
        const int lo = std::max({29, atLeast, daysLeft - 30 * monthsAfter});
        const int hi = std::min(30, daysLeft - 29 * monthsAfter);
        if (lo > hi)
            return std::nullopt; // the anchors cannot be joined by whole months
        const int length = std::clamp(_libraryMonthLength(month), lo, hi);
        if (date < month.addDays(length))
            return i == months ? _dayIn(date, month, previous.info) : _dayInLibraryMonth(date, month);
        month = month.addDays(length);
        atLeast = 0;
    }
    return std::nullopt;
}
