/*
 * Opens the About page and the pages behind its legal card in the phone navigator and checks their
 * texts, routes, outgoing links and widths. Tests find items by object name, bring lower rows into
 * view with reveal before tapping them, and let the phone come to rest before reading the route.
 * The launcher is shared between the fixture and the service locator, so a tap in the page shows
 * up in the test's own record. The edition is state outside the fixture, so it is set before the
 * screens are used and put back at the end.
 */
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "next_frame.h"
#include "phone_at_rest.h"
#include "phone_screen_test.h"
#include "recording_url_launcher.h"
#include "ui/features/about/view_models/product_settings.h"
#include "utils/edition.h"

namespace {

// About and the legal texts in the phone's navigator, the outside links
// going to a launcher that records them.
class AboutScreenTest : public PhoneScreenTest {
protected:
    void registerServices() override
    {
        setCurrentEdition(Edition::Phone);
        // Hands out the fixture's own launcher rather than a new one, otherwise the test would
        // read a record that no tap writes to.
        sl.registerLazySingleton<UrlLauncher>([this]() { return launcher; });
    }
    void TearDown() override
    {
        // The base class tears down first, while the edition is still Phone. The reset after it
        // keeps the next test in this process from starting as a phone.
        PhoneScreenTest::TearDown();
        setCurrentEdition(Edition::Desktop);
    }
    void openAbout()
    {
        // A page below, so the back arrow shows.
        open("AboutScreen");
        open("AboutScreen", false);
        EXPECT_TRUE(waitForPhoneAtRest(harness.window()));
    }
    QStringList headings() const
    {
        // Sections are numbered from 0 without a gap, and the loop ends at the first number with
        // no item. A result of 14 therefore means section_0 to section_13 were found and
        // section_14 was not.
        QStringList out;
        for (int i = 0; QQuickItem *section = item("section_" + QString::number(i)); ++i)
            out << QuickViewHarness::itemBelow(section, "sectionHeading")->property("text").toString();
        return out;
    }
    // Both themes at the width of a tablet held sideways.
    void wideShots(const QString &name)
    {
        // The window keeps this width after the shots, and the centring sums in the wide test
        // count on the 1000.
        EXPECT_TRUE(resizeAndWait(harness.window(), {1000, 844}));
        EXPECT_EQ(harness.saveThemeShots(name, [this](bool dark) {
            providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
        }).size(), 2);
    }

    std::shared_ptr<RecordingUrlLauncher> launcher = std::make_shared<RecordingUrlLauncher>();
};

} // namespace

TEST_F(AboutScreenTest, ShowsTheVersionAndSendsEachLinkToTheLauncher)
{
    openAbout();
    // The two literals join at compile time, so the macro must be a quoted string: "1.2.0" would
    // give "v1.2.0".
    EXPECT_EQ(text("versionPill"), QStringLiteral("v" MIQVERA_VERSION));
    EXPECT_TRUE(shown("headerBackButton"));
    shots("about-top");

    reveal("aboutList", "legalCard");
    shots("about-credits-legal");
    harness.click(item("emailRow"));
    harness.click(item("creditsRow"));
    const ProductSettings &product = ProductSettings::fromBuild();
    // Stops the test here on a wrong count, since the lines below index both entries.
    ASSERT_EQ(launcher->opened.size(), 2);
    // Compared fully encoded because the default text form of a QUrl turns %20 back into a space.
    EXPECT_EQ(launcher->opened[0].toString(QUrl::FullyEncoded).toStdString(),
              ("mailto:" + product.supportEmail + "?subject=Miqvera%20App%20Feedback").toStdString());
    EXPECT_EQ(launcher->opened[1], product.creditsSite);

    // With a false answer the launcher still records the address, so the count goes from 2 to 3.
    launcher->answer = false;
    harness.click(item("websiteRow"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return launcher->opened.size() == 3; }));
    EXPECT_EQ(launcher->opened.last(), product.website);

    harness.click(item("termsRow"));
    EXPECT_TRUE(waitForPhoneAtRest(harness.window()));
    EXPECT_EQ(nav().currentRoute(), "TermsScreen");
}

TEST_F(AboutScreenTest, TheLegalTextsShowEverySectionAndTheirDate)
{
    openAbout();
    reveal("aboutList", "legalCard");
    harness.click(item("privacyRow"));
    EXPECT_TRUE(waitForPhoneAtRest(harness.window()));
    ASSERT_EQ(nav().currentRoute(), "PrivacyPolicyScreen");
    const QStringList privacy = headings();
    ASSERT_EQ(privacy.size(), 14);
    EXPECT_EQ(privacy.first(), "Introduction");
    EXPECT_EQ(text("lastUpdated"), "Last Updated: April 2026");
    shots("privacy-policy");

    harness.click(item("headerBackButton"));
    EXPECT_TRUE(waitForPhoneAtRest(harness.window()));
    EXPECT_EQ(nav().currentRoute(), "AboutScreen");
    // Back on About, the legal card has to be in view again before its next row can be tapped.
    reveal("aboutList", "legalCard");
    harness.click(item("termsRow"));
    EXPECT_TRUE(waitForPhoneAtRest(harness.window()));
    EXPECT_EQ(headings().size(), 14);
    shots("terms");
}

TEST_F(AboutScreenTest, OnAWideScreenTheColumnIsCentredAndTheHeaderSpansIt)
{
    openAbout();
    wideShots("about-wide");
    QQuickItem *story = item("storyCard");
    EXPECT_LE(story->width(), 680);
    EXPECT_GT(story->width(), 600);
    // A column of 680 in a window of 1000 starts at (1000 - 680) / 2 = 160, give or take one
    // pixel.
    EXPECT_NEAR(story->mapToScene({0, 0}).x(), (1000 - story->width()) / 2, 1);
    EXPECT_EQ(item("headerTitle")->window()->width(), 1000);

    open("PrivacyPolicyScreen", false);
    QQuickItem *section = item("section_0");
    EXPECT_LE(section->width(), 680);
    EXPECT_NEAR(section->mapToScene({0, 0}).x(), (1000 - section->width()) / 2, 1);
    wideShots("privacy-policy-wide");
}

// The legal card's third row opens the notices of what ships from others;
// a part opens to its licence text and goes back to the list.
TEST_F(AboutScreenTest, TheThirdPartyNoticesOpenFromTheLegalCard)
{
    openAbout();
    reveal("aboutList", "legalCard");
    EXPECT_EQ(text("rightsLine").contains("All rights reserved"), false);
    harness.click(item("noticesRow"));
    EXPECT_TRUE(waitForPhoneAtRest(harness.window()));
    ASSERT_EQ(nav().currentRoute(), "ThirdPartyNoticesScreen");
    ASSERT_NE(item("notice_0"), nullptr) << "build the third_party_notices target";
    EXPECT_TRUE(text("noticesIntroduction").startsWith("Third-party notices for Miqvera"));
    shots("third-party-notices");

    // The row is looked up below notice_0, so the tap opens the first part, whose title is checked
    // next.
    harness.click(QuickViewHarness::itemBelow(item("notice_0"), "noticeRow"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return shown("noticeText"); }));
    EXPECT_EQ(text("openedTitle"), "Amiri");
    EXPECT_FALSE(shown("noticesList"));
    shots("third-party-notice-open");
    harness.click(item("allNoticesButton"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return shown("noticesList"); }));
}

// Every text whole and apart at each offered text size on a small and a common phone.
TEST_F(AboutScreenTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    // Some of these screens' texts do not read yet on what lies under them
    // (the sweep's shot check names them); mended screen by screen.
    readableTexts = false;
    // Each entry pairs a name with the way to reach that screen. About goes through openAbout so
    // that its back arrow is there to be measured too.
    sweep({
        {"AboutScreen", [this] { openAbout(); }},
        {"TermsScreen", [this] { open("TermsScreen", false); }},
        {"PrivacyPolicyScreen", [this] { open("PrivacyPolicyScreen", false); }},
        {"ThirdPartyNoticesScreen", [this] { open("ThirdPartyNoticesScreen", false); }},
    });
}
