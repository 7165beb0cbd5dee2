#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

#include "data/services/geo/city_catalog.h"

// Which countries a number typed without its country code most likely
// belongs to: the country the user chose for prayer times, then the regions
// of the system's preferred languages. Upper-case ISO 3166 codes, no
// repeats, most likely first.
class PhoneRegionService {
public:
    // Over the city catalogue of the service locator, the preferences store
    // and QLocale::uiLanguages(). Never fails.
    static QCoro::Task<QStringList> regionHints();

    // The same over given sources: the stored country (a name or a code),
    // the country list, and BCP 47 language tags ("en-GB", "ta_LK").
    static QStringList hintsFrom(const std::optional<QString> &userCountry, const QList<CatalogCountry> &countries,
                                 const QStringList &languageTags);

    // The region subtag of a language tag in its current form (BU -> MM),
    // or empty.
    static QString regionOf(const QString &languageTag);
};
