/*
 * Pins the exact XML that WindowsPrayerNotificationService::toastXml builds from ToastXmlArgs, and
 * the logo lookup and file URI of WindowsToastBranding. The XML tests go from single parts, such
 * as the audio element and escaping, to whole documents compared character by character, so a
 * change in element order or attributes fails here. The branding tests work on path strings, on a
 * temporary folder and on the logo that the build places beside the executable.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "data/services/windows_alerts/windows_prayer_notification_service.h"
#include "data/services/windows_alerts/windows_toast_branding.h"

namespace {

using Service = WindowsPrayerNotificationService;

// Differs from plainReminder in setting prayerAlert, the flag that decides what shortAzan means
// for the audio element.
ToastXmlArgs prayerAlert(WindowsAlertSound sound)
{
    ToastXmlArgs args;
    args.title = QStringLiteral("Time for Asr");
    args.body = QStringLiteral("A moment to pause and pray.");
    args.prayerAlert = true;
    args.sound = sound;
    return args;
}

ToastXmlArgs plainReminder(WindowsAlertSound sound)
{
    ToastXmlArgs args;
    args.title = QStringLiteral("Asr ends in 30 minutes");
    args.body = QStringLiteral("Pray before the window closes.");
    args.sound = sound;
    return args;
}

// The name is printed when an expectation fails, to tell which row of the table was being checked.
struct AudioCase {
    const char *name;
    ToastXmlArgs args;
    bool silent;
};

// A toast is silenced in two situations: the chosen sound is silent, or it is a prayer alert with
// shortAzan. A plain reminder with shortAzan therefore still makes a sound.
TEST(ToastXmlTest, AudioElementFollowsTheSoundAndTheKindOfToast)
{
    const AudioCase cases[] = {
        {"prayer alert, short azan: the host plays, the toast is silent", prayerAlert(WindowsAlertSound::shortAzan), true},
        {"prayer alert, system sound: Windows' own sound", prayerAlert(WindowsAlertSound::system), false},
        {"prayer alert, silent", prayerAlert(WindowsAlertSound::silent), true},
        {"reminder, short azan: Windows' own sound", plainReminder(WindowsAlertSound::shortAzan), false},
        {"reminder, silent", plainReminder(WindowsAlertSound::silent), true},
    };
    for (const AudioCase &c : cases) {
        const QString xml = Service::toastXml(c.args);
        // Including the closing tag in the search also pins the position: the audio element has to
        // be the last child of the toast.
        EXPECT_EQ(xml.contains(QLatin1String("<audio silent=\"true\"/></toast>")), c.silent) << c.name;
        // Where a sound is wanted there must be no audio element of any kind, since its absence is
        // what leaves Windows' default sound in place.
        EXPECT_EQ(xml.count(QLatin1String("<audio")), c.silent ? 1 : 0) << c.name;
    }
}

// Fills the optional parts together to fix their order: logo, title, body, attribution, then the
// snooze button before the open button. The sound stays at its default and yields no audio
// element.
TEST(ToastXmlTest, SnoozableFollowUpIsTheWholeExpectedDocument)
{
    ToastXmlArgs args;
    args.title = QStringLiteral("Pray Asr now");
    args.body = QStringLiteral("You're free until 4:10 PM.");
    args.attribution = QStringLiteral("Smart reminder · based on your calendar");
    args.logoUri = QStringLiteral("file:///C:/Program%20Files/Miqvera/data/app_assets/assets/logo/toast_logo.png");
    args.openAction = true;
    args.reminderScenario = true;
    // The key comes back in the button's arguments behind the prefix followup_snooze:, so an
    // activation can be traced to its reminder.
    args.snoozeKey = QStringLiteral("followup_Asr_2025-03-14");

    EXPECT_EQ(Service::toastXml(args),
              QStringLiteral(
                  "<toast scenario=\"reminder\"><visual><binding template=\"ToastGeneric\">"
                  "<image placement=\"appLogoOverride\" hint-crop=\"circle\" "
                  "src=\"file:///C:/Program%20Files/Miqvera/data/app_assets/assets/logo/toast_logo.png\"/>"
                  "<text>Pray Asr now</text><text>You&apos;re free until 4:10 PM.</text>"
                  "<text placement=\"attribution\">Smart reminder · based on your calendar</text>"
                  "</binding></visual><actions>"
                  "<action content=\"Remind me in 10 min\" arguments=\"followup_snooze:followup_Asr_2025-03-14\" "
                  "activationType=\"foreground\"/>"
                  "<action content=\"Open Miqvera\" arguments=\"open\" activationType=\"foreground\"/>"
                  "</actions></toast>"));
}

// Unset parts are left out completely, with no empty image, attribution or actions element in
// their place.
TEST(ToastXmlTest, PlainReminderHasNoActionsNoScenarioAndNoImageWithoutLogo)
{
    ToastXmlArgs args = plainReminder(WindowsAlertSound::system);
    // A reminder scenario without any action is not asked for.
    args.reminderScenario = true;
    EXPECT_EQ(Service::toastXml(args),
              QStringLiteral("<toast><visual><binding template=\"ToastGeneric\"><text>Asr ends in 30 minutes</text>"
                             "<text>Pray before the window closes.</text></binding></visual></toast>"));
}

// The ampersand is the delicate one: replacing it after the others would turn &lt; into &amp;lt;.
// The second check goes through toastXml, so a title escaped twice on its way into the document
// would fail as well.
TEST(ToastXmlTest, EscapesAllFiveCharactersOnceEach)
{
    EXPECT_EQ(Service::_escapeXml(QStringLiteral("A & <b> \"q\" you're")),
              QStringLiteral("A &amp; &lt;b&gt; &quot;q&quot; you&apos;re"));
    ToastXmlArgs args = plainReminder(WindowsAlertSound::system);
    args.title = QStringLiteral("A & <b>");
    EXPECT_TRUE(Service::toastXml(args).contains(QLatin1String("<text>A &amp; &lt;b&gt;</text>")));
}

// Both kinds of path end up with three slashes after "file:", although the Unix path brings one of
// its own. The drive's colon stays. A raw # would start a fragment and a raw % an escape, so they
// become %23 and %25, a space becomes %20, and ä is encoded as its two UTF-8 bytes, %C3%A4.
TEST(ToastBrandingTest, LogoUriKeepsTheDriveTurnsBackslashesAndEncodesWhatAPathMayNotHold)
{
    EXPECT_EQ(WindowsToastBranding::logoUri(QStringLiteral("C:\\Program Files\\Miqvera\\logo #1%.png")),
              QStringLiteral("file:///C:/Program%20Files/Miqvera/logo%20%231%25.png"));
    EXPECT_EQ(WindowsToastBranding::logoUri(QStringLiteral("/opt/miqvera/data/ä.png")),
              QStringLiteral("file:///opt/miqvera/data/%C3%A4.png"));
}

TEST(ToastBrandingTest, LogoPathOnlyWhenTheFileIsInTheAssetFolder)
{
    QTemporaryDir executableDir;
    // The folder is still empty, so the lookup returns no path at all instead of one that leads
    // nowhere.
    EXPECT_FALSE(WindowsToastBranding::logoPathIn(executableDir.path()));

    const QString folder = executableDir.path() + QStringLiteral("/data/app_assets/assets/logo");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile logo(folder + QStringLiteral("/toast_logo.png"));
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
    // Nothing was written, so an empty file is enough: the lookup goes by presence and does not
    // check that the content is an image.
    logo.close();
    EXPECT_EQ(WindowsToastBranding::logoPathIn(executableDir.path()),
              QDir::toNativeSeparators(logo.fileName()));
}

TEST(ToastBrandingTest, TheBuildShipsTheLogoBesideTheExecutable)
{
    // The runner and the tests share the build's program folder; the logo is
    // the host icon's largest image.
    const std::optional<QString> path = WindowsToastBranding::logoPath();
    // Has to be fatal, because the next line dereferences the optional.
    ASSERT_TRUE(path.has_value());
    // An image that cannot be read has size 0 by 0, so this also shows that the shipped file
    // decodes.
    EXPECT_EQ(QImage(*path).size(), QSize(256, 256));
}

} // namespace
