/*
 * Builds an ordered list of region codes from the stored country and the system's language tags.
 * regionHints gathers the inputs, which may mean waiting for the city catalogue, and hintsFrom
 * does the rest without touching any store. The country goes first because callers try hints in
 * order. Codes pass through currentRegion, so a withdrawn code and its successor count as one.
 */
#include "data/repositories/social/phone_region_service.h"

#include <QLocale>
#include <QRegularExpression>

#include "preferences/preferences.h"
#include "utils/service_locator.h"

namespace {

// Region codes withdrawn from ISO 3166 that systems still report.
QString currentRegion(const QString &code)
{
    // The lookup is case-sensitive, so callers upper-case the code first. A code outside the table
    // comes back unchanged.
    static const QHash<QString, QString> replaced{
        {QStringLiteral("BU"), QStringLiteral("MM")}, {QStringLiteral("DD"), QStringLiteral("DE")},
        {QStringLiteral("FX"), QStringLiteral("FR")}, {QStringLiteral("TP"), QStringLiteral("TL")},
        {QStringLiteral("YD"), QStringLiteral("YE")}, {QStringLiteral("ZR"), QStringLiteral("CD")},
    };
    return replaced.value(code, code);
}

void add(QStringList &hints, const QString &code)
{
    // The first occurrence fixes the place in the list; a later repeat is dropped. The empty
    // result of regionOf for a tag without a region also ends here.
    const QString upper = code.trimmed().toUpper();
    if (!upper.isEmpty() && !hints.contains(upper))
        hints << upper;
}

std::optional<QString> codeOfCountry(const QString &country, const QList<CatalogCountry> &countries)
{
    // The first matching entry wins. A country that matches none gives nothing, and the hints then
    // come from the languages alone.
    const QString wanted = country.trimmed();
    for (const CatalogCountry &entry : countries) {
        // A country stored under a name it went by earlier still names its code.
        if (entry.name.compare(wanted, Qt::CaseInsensitive) == 0
            || entry.isoCode.compare(wanted, Qt::CaseInsensitive) == 0
            || entry.otherNames.contains(wanted, Qt::CaseInsensitive))
            return entry.isoCode;
    }
    return std::nullopt;
}

} // namespace

QString PhoneRegionService::regionOf(const QString &languageTag)
{
    // Both separators occur, as in "en-GB" and "ta_LK". In "zh-Hant-TW" the language is dropped,
    // "Hant" is skipped for its four letters and "TW" is the answer.
    QStringList parts = languageTag.split(QRegularExpression(QStringLiteral("[-_]")), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    parts.removeFirst(); // the language
    for (const QString &part : parts) {
        // A script is four letters and comes before the region; variants and
        // extensions come after it.
        if (part.size() == 4)
            continue;
        if (part.size() == 2 && part.at(0).isLetter() && part.at(1).isLetter())
            return currentRegion(part.toUpper());
        // Stopping here keeps later subtags from passing for regions: in "en-u-ca-gregory" the
        // single "u" ends the search before "ca" could be read as Canada. A numeric region such as
        // the one in "es-419" also ends it, with an empty result.
        break;
    }
    return {};
}

QStringList PhoneRegionService::hintsFrom(const std::optional<QString> &userCountry,
                                          const QList<CatalogCountry> &countries, const QStringList &languageTags)
{
    // A stored "Sri Lanka" with the tags "en-GB" and "ta_LK" gives LK, GB: the second LK is
    // already in the list.
    QStringList hints;
    if (userCountry) {
        if (const std::optional<QString> code = codeOfCountry(*userCountry, countries))
            add(hints, currentRegion(code->toUpper()));
    }
    for (const QString &tag : languageTags)
        add(hints, regionOf(tag));
    return hints;
}

QCoro::Task<QStringList> PhoneRegionService::regionHints()
{
    std::optional<QString> country;
    QList<CatalogCountry> countries;
    try {
        if (Preferences *store = Preferences::shared())
            country = store->getString(QStringLiteral("user_country"));
        // The catalogue is needed only to turn the stored country into a code, so it is not asked
        // for when none is stored.
        if (country) {
            auto catalog = sl.get<CityCatalog>();
            QCoro::Task<QList<CatalogCountry>> listed = catalog->countries();
            countries = co_await std::move(listed);
        }
    } catch (...) {
        // Without the country the languages still give hints.
        country.reset();
    }
    co_return hintsFrom(country, countries, QLocale::system().uiLanguages());
}
