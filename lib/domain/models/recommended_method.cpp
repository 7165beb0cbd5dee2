/*
 * Answers which calculation method goes with a country by looking its name up in a fixed hash of
 * names to method ids. The name is trimmed first; an empty result gives nothing, and a name that
 * is not a key gives the worldwide method, so a misspelled name is answered just like an unlisted
 * country.
 */
#include "domain/models/recommended_method.h"

#include <QHash>

namespace {

// Method ids as the comparison numbers them.
constexpr int kKarachi = 1;
constexpr int kIsna = 2;
// Taken from the header's constant so that the fallback below and the public value cannot drift
// apart.
constexpr int kMwl = RecommendedMethod::kWorldwide;
constexpr int kUmmAlQura = 4;
constexpr int kEgyptian = 5;
constexpr int kTehran = 7;
constexpr int kGulf = 8;
constexpr int kKuwait = 9;
constexpr int kQatar = 10;
constexpr int kSingapore = 11;
constexpr int kFrance = 12;
constexpr int kTurkey = 13;
constexpr int kRussia = 14;

const QHash<QString, int> &table()
{
    // Keys match exactly, including case and inner spaces: "france" is not found. Kuwait and Qatar
    // have their own ids, apart from the kGulf group.
    static const QHash<QString, int> countries{
        {QStringLiteral("Afghanistan"), kKarachi},
        {QStringLiteral("Bangladesh"), kKarachi},
        {QStringLiteral("India"), kKarachi},
        {QStringLiteral("Pakistan"), kKarachi},
        {QStringLiteral("Canada"), kIsna},
        {QStringLiteral("United States"), kIsna},
        {QStringLiteral("Saudi Arabia"), kUmmAlQura},
        {QStringLiteral("Yemen"), kUmmAlQura},
        {QStringLiteral("Egypt"), kEgyptian},
        {QStringLiteral("Iraq"), kEgyptian},
        {QStringLiteral("Jordan"), kEgyptian},
        {QStringLiteral("Lebanon"), kEgyptian},
        {QStringLiteral("Libya"), kEgyptian},
        {QStringLiteral("Palestinian Territory Occupied"), kEgyptian},
        {QStringLiteral("Sudan"), kEgyptian},
        {QStringLiteral("Syria"), kEgyptian},
        {QStringLiteral("Iran"), kTehran},
        {QStringLiteral("Bahrain"), kGulf},
        {QStringLiteral("Oman"), kGulf},
        {QStringLiteral("United Arab Emirates"), kGulf},
        {QStringLiteral("Kuwait"), kKuwait},
        {QStringLiteral("Qatar"), kQatar},
        {QStringLiteral("Brunei"), kSingapore},
        {QStringLiteral("Indonesia"), kSingapore},
        {QStringLiteral("Malaysia"), kSingapore},
        {QStringLiteral("Singapore"), kSingapore},
        {QStringLiteral("France"), kFrance},
        {QStringLiteral("Turkey"), kTurkey},
        {QStringLiteral("Russia"), kRussia},
    };
    return countries;
}

} // namespace

std::optional<int> RecommendedMethod::forCountry(const QString &country)
{
    const QString name = country.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    // " Turkey " has been trimmed by now and gives 13; a name without an entry gives 3.
    return table().value(name, kMwl);
}
