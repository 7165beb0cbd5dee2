/*
 * Turns a typed number into calling code plus national number. Text with a leading plus is
 * answered from its own digits; anything else is parsed by libphonenumber under one hint region
 * after another until one gives a valid number. The order of the hints therefore decides between
 * countries where the same digits would be valid.
 */
#include "data/repositories/social/whatsapp_number.h"

#include <phonenumbers/logger.h>
#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

#include <mutex>
#include <set>
#include <string>

namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

const PhoneNumberUtil &phoneNumbers()
{
    // GetInstance gives one object for the whole process, so the flag makes sure its logger is
    // replaced once, even when threads arrive together.
    static std::once_flag quiet;
    PhoneNumberUtil *util = PhoneNumberUtil::GetInstance();
    // The parser would otherwise print every rejected number.
    std::call_once(quiet, [util]() { util->SetLogger(new i18n::phonenumbers::NullLogger()); });
    return *util;
}

const std::set<std::string> &knownRegions()
{
    static const std::set<std::string> regions = []() {
        std::set<std::string> all;
        phoneNumbers().GetSupportedRegions(&all);
        return all;
    }();
    return regions;
}

} // namespace

std::optional<QString> WhatsAppNumber::digitsFor(const QString &typed, const QStringList &regionHints)
{
    const QString trimmed = typed.trimmed();
    QString digits;
    for (const QChar c : trimmed) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    if (digits.isEmpty())
        return std::nullopt;
    if (trimmed.startsWith(QLatin1Char('+')))
        return digits;

    try {
        const PhoneNumberUtil &util = phoneNumbers();
        const std::string number = trimmed.toStdString();
        for (const QString &hint : regionHints) {
            const std::string region = hint.toStdString();
            // The match is exact, so hints must be upper-case codes; one the library does not
            // support is passed over.
            if (!knownRegions().contains(region))
                continue;
            PhoneNumber parsed;
            if (util.Parse(number, region, &parsed) != PhoneNumberUtil::NO_PARSING_ERROR)
                continue;
            // The number's real region can differ from the hint, since US and CA share calling
            // code 1. Validity is therefore tested against the region found, not the one tried.
            std::string settled;
            util.GetRegionCodeForNumber(parsed, &settled);
            if (!util.IsValidNumberForRegion(parsed, settled))
                continue;
            // Taken as text because leading zeros can belong to the number: Rome's 06 keeps its
            // zero, while Britain's 020 loses it. With the hint GB, "020 7946 0958" gives 44 and
            // 2079460958, joined as 442079460958.
            std::string national;
            util.GetNationalSignificantNumber(parsed, &national);
            return QString::number(parsed.country_code()) + QString::fromStdString(national);
        }
    } catch (...) {
        // A parser failure reads as a number it could not place.
    }
    return std::nullopt;
}
