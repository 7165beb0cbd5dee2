/*
 * Tests the About model over services that record what they are asked: addresses go to the
 * launcher, routes to pushed and messages to snacks. The version is held back until arrive() lets
 * it through, which lets a test look at the model before and after the answer. The services point
 * back into the fixture, so a test can change the date or the launcher's answer and the model
 * meets the change at its next call.
 */
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include <QCoroSignal>

#include "gate_signal.h"
#include "recording_url_launcher.h"
#include "ui/features/about/view_models/about_model.h"

namespace {

class AboutModelTest : public testing::Test {
protected:
    AboutServices services(QString version = "2.3.0")
    {
        AboutServices s;
        // Stops at co_await until versionArrives is raised, and only then hands back the version.
        s.version = [this, version]() -> QCoro::Task<QString> {
            auto arrived = qCoro(&versionArrives, &GateSignal::raised);
            co_await arrived;
            co_return version;
        };
        s.launcher = launcher;
        // Reads the member at the time of the call, so a date set after services() still counts.
        s.today = [this]() { return today; };
        s.push = [this](const QString &route) { pushed << route; };
        s.snackBar = [this](const QString &message) { snacks << message; };
        s.product.supportEmail = "help@example.org";
        s.product.website = QUrl("https://www.example.org");
        s.product.makersCodePage = QUrl("https://code.example.net/makers");
        s.product.creditsName = "Content Team";
        s.product.creditsSite = QUrl("https://content.example.com/");
        s.product.iconVendorName = "Icon Co";
        s.product.iconVendorSite = QUrl("https://icons.example.com");
        s.product.makers = {{"AA", "Ann Example", QUrl("https://pro.example.com/a")},
                            {"BB", "Ben Example", QUrl("https://pro.example.com/b")}};
        return s;
    }
    // A version still being asked for answers as the test ends, so the
    // model's wait for it ends too rather than being left for ever.
    void TearDown() override { arrive(); }
    void arrive()
    {
        // Raising alone may not be enough for the waiting coroutine to finish; the 20 milliseconds
        // let the event loop run it before the test reads the result.
        versionArrives.raise();
        QTest::qWait(20);
    }

    GateSignal versionArrives;
    std::shared_ptr<RecordingUrlLauncher> launcher = std::make_shared<RecordingUrlLauncher>();
    QDate today{2026, 12, 15};
    QStringList pushed;
    QStringList snacks;
};

} // namespace

TEST_F(AboutModelTest, TheVersionPillReadsOneUntilAVersionArrives)
{
    struct Case {
        QString version;
        QString shown;
    };
    // An arrived version gets a v in front, while an empty one leaves the first reading, v1.0, in
    // place.
    for (const Case &c : {Case{"2.3.0", "v2.3.0"}, Case{"", "v1.0"}}) {
        AboutModel model(services(c.version));
        EXPECT_EQ(model.versionText(), "v1.0");
        arrive();
        EXPECT_EQ(model.versionText(), c.shown);
    }
    // Leaving before the answer: the answer finds nothing to change.
    { AboutModel gone(services()); }
    arrive();
}

TEST_F(AboutModelTest, EveryLinkGoesThroughTheLauncherToItsConfiguredAddress)
{
    AboutModel model(services());
    // Eight names but seven addresses below: "elsewhere" is not a known link, opens nothing and
    // raises no message.
    for (const char *link : {"email", "website", "credits", "icons", "code", "maker0", "maker1", "elsewhere"})
        model.launch(link);
    EXPECT_EQ(launcher->opened,
              (QList<QUrl>{QUrl("mailto:help@example.org?subject=Miqvera%20App%20Feedback"),
                           QUrl("https://www.example.org"), QUrl("https://content.example.com/"),
                           QUrl("https://icons.example.com"), QUrl("https://code.example.net/makers"),
                           QUrl("https://pro.example.com/a"), QUrl("https://pro.example.com/b")}));
    // Compared as text too, to pin the spaces of the subject as %20 in what is handed over.
    EXPECT_EQ(launcher->opened.first().toString(QUrl::FullyEncoded), "mailto:help@example.org?subject=Miqvera%20App%20Feedback");
    EXPECT_EQ(model.websiteDomain(), "example.org");
    EXPECT_EQ(model.creditsDomain(), "content.example.com");
    EXPECT_TRUE(snacks.isEmpty());

    // The launcher now reports failure, which must reach the user as a message.
    launcher->answer = false;
    model.launch("website");
    EXPECT_EQ(snacks, QStringList{"Could not open link"});

    model.openPrivacyPolicy();
    model.openTerms();
    EXPECT_EQ(pushed, (QStringList{"PrivacyPolicyScreen", "TermsScreen"}));
}

TEST_F(AboutModelTest, TheRightsLineFollowsTheClocksYear)
{
    today = QDate(2027, 1, 1);
    EXPECT_EQ(AboutModel(services()).rightsLine(), "© 2027 Miqvera. Third-party parts under their own licences.");
}
