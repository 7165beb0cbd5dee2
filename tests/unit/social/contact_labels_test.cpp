/*
 * Checks the small helpers behind a contact's labels: nicknames and phones kept in the
 * preferences, typed phone numbers turned into international digits, and the ordered region codes
 * that guide that conversion. Only the label tests keep state, in a preference store that lasts
 * for one test. The other two run tables of cases through functions that take all their input as
 * arguments, where the order of the hints decides the result.
 */
#include <gtest/gtest.h>

#include "data/repositories/social/contact_label_store.h"
#include "data/repositories/social/phone_region_service.h"
#include "data/repositories/social/whatsapp_number.h"
#include "social_test_support.h"

namespace {

class ContactLabelTest : public testing::Test {
protected:
    Preferences &store() { return *scope.store; }
    // ContactLabelStore's functions are static and take no store, so they reach this one through
    // the shared preferences that the scope sets up. It has to live as long as the test.
    SharedPreferencesScope scope;
};

} // namespace

TEST_F(ContactLabelTest, BlanksRemoveAndValuesAreTrimmed)
{
    runTask(ContactLabelStore::setNickname(QStringLiteral("u1"), QStringLiteral("  Amina ")));
    EXPECT_EQ(store().getString(QStringLiteral("contact_nickname_u1")), QStringLiteral("Amina"));
    // Blank after trimming means remove: the key itself goes, so a later read gives nullopt and
    // not an empty nickname.
    runTask(ContactLabelStore::setNickname(QStringLiteral("u1"), QStringLiteral("   ")));
    EXPECT_FALSE(store().containsKey(QStringLiteral("contact_nickname_u1")));
    EXPECT_EQ(runTask(ContactLabelStore::getNickname(QStringLiteral("u1"))), std::nullopt);
}

TEST_F(ContactLabelTest, AnOlderKeyIsMovedOnceAndTheFirstOfTwoWins)
{
    store().setString(QStringLiteral("old_1"), QStringLiteral("+94 77 1"));
    store().setString(QStringLiteral("old_2"), QStringLiteral("+94 77 2"));
    // The order is the priority: the first older key that holds a value is used.
    const QStringList older{QStringLiteral("old_1"), QStringLiteral("old_2")};

    // Nothing is stored under the current key yet, so the value of old_1 is written there and
    // old_1 is removed. The loser, old_2, is neither read into the result nor deleted.
    EXPECT_EQ(runTask(ContactLabelStore::getPhone(QStringLiteral("u1"), older)), QStringLiteral("+94 77 1"));
    EXPECT_EQ(store().getString(QStringLiteral("contact_phone_u1")), QStringLiteral("+94 77 1"));
    EXPECT_FALSE(store().containsKey(QStringLiteral("old_1")));
    EXPECT_EQ(store().getString(QStringLiteral("old_2")), QStringLiteral("+94 77 2"));

    // Once moved, the current key answers even when the older one comes back.
    store().setString(QStringLiteral("old_1"), QStringLiteral("stale"));
    EXPECT_EQ(runTask(ContactLabelStore::getPhone(QStringLiteral("u1"), older)), QStringLiteral("+94 77 1"));
}

TEST_F(ContactLabelTest, AnOlderValueThatIsNotTextIsAnError)
{
    store().setInt(QStringLiteral("old_nick"), 7);
    // A number under an older key is reported, not treated as a missing nickname, which would hide
    // the bad value.
    EXPECT_THROW(runTask(ContactLabelStore::getNickname(QStringLiteral("u1"), {QStringLiteral("old_nick")})),
                 PreferenceTypeError);
}

TEST(WhatsAppNumberTest, DigitsForTypedNumbers)
{
    // Hints are region codes tried in order, and the first one in which the number is valid
    // decides. Without a match the result is nullopt, never a guess.
    struct Case {
        const char *typed;
        QStringList hints;
        std::optional<QString> digits;
    };
    // In LK "077 123 4567" loses its leading 0 and gains 94, giving 94771234567; "07911 123456"
    // fails there and becomes 447911123456 through GB. An unknown region such as XX is passed
    // over.
    const QList<Case> cases{
        // A leading plus is already international: no hint is consulted.
        {"+94 (77) 123-4567", {}, QStringLiteral("94771234567")},
        {" +94 (77) 123-4567 ", {QStringLiteral("GB")}, QStringLiteral("94771234567")},
        // Not valid in GB, valid in LK.
        {"077 123 4567", {QStringLiteral("GB"), QStringLiteral("LK")}, QStringLiteral("94771234567")},
        {"077 123 4567", {QStringLiteral("XX"), QStringLiteral("LK")}, QStringLiteral("94771234567")},
        {"07911 123456", {QStringLiteral("LK"), QStringLiteral("GB")}, QStringLiteral("447911123456")},
        {"077 123 4567", {QStringLiteral("GB")}, std::nullopt},
        {"077 123 4567", {}, std::nullopt},
        {"abc", {QStringLiteral("LK")}, std::nullopt},
        {"", {QStringLiteral("LK")}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + c.hints.join(QLatin1Char(',')).toStdString());
        EXPECT_EQ(WhatsAppNumber::digitsFor(QString::fromUtf8(c.typed), c.hints), c.digits);
    }
}

TEST(PhoneRegionTest, HintsFromTheCountryThenTheLanguages)
{
    const QList<CatalogCountry> countries{{QStringLiteral("Sri Lanka"), QStringLiteral("LK"), {}},
                                          {QStringLiteral("United Kingdom"), QStringLiteral("GB"), {QStringLiteral("UK")}}};
    struct Case {
        std::optional<QString> country;
        QStringList languages;
        QStringList hints;
    };
    // The country comes first, then the region of each language tag, with repeats dropped: Sri
    // Lanka gives LK, en-GB adds GB, and ta-LK adds nothing new. A tag without a region, such as
    // "en", gives no hint. Retired codes turn into their successors, BU to MM, DD to DE and FX to
    // FR, before repeats are dropped, so de-DD and de-DE yield one DE.
    const QList<Case> cases{
        {QStringLiteral("Sri Lanka"), {QStringLiteral("en-GB"), QStringLiteral("ta-LK")},
         {QStringLiteral("LK"), QStringLiteral("GB")}},
        // The country list also takes a code.
        {QStringLiteral("gb"), {QStringLiteral("en")}, {QStringLiteral("GB")}},
        // A country the list cannot resolve is skipped.
        {QStringLiteral("Atlantis"), {QStringLiteral("my_BU"), QStringLiteral("zh-Hant-TW")},
         {QStringLiteral("MM"), QStringLiteral("TW")}},
        {std::nullopt, {QStringLiteral("de-DD"), QStringLiteral("fr-FX"), QStringLiteral("de-DE")},
         {QStringLiteral("DE"), QStringLiteral("FR")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.languages.join(QLatin1Char(',')).toStdString());
        EXPECT_EQ(PhoneRegionService::hintsFrom(c.country, countries, c.languages), c.hints);
    }
}
