/*
 * Follows a sign-in link from a raw Windows command line to a signed-in client. The first test
 * pins how a line is split and that quoting undoes it. The others send lines from the host end of
 * an in-process messenger link to an IncomingLinkChannel on the app end, which drops the program
 * name and passes on the remaining arguments. Answers and sign-in events are awaited by running
 * the event loop, and the last test adds a fixture backend, a recording launcher and a simulated
 * browser for the round trip.
 */
#include <QJsonArray>

#include "app/app_launcher.h"
#include "data/services/auth/auth_service.h"
#include "data/services/auth/incoming_link_channel.h"
#include "engine/binary_messenger.h"
#include "engine/method_channel.h"
#include "fake_connectivity_service.h"
#include "recording_url_launcher.h"
#include "sign_in_harness.h"
#include "utils/service_locator.h"

TEST(WindowsCommandLine, SplitsAsWindowsProgramsReadTheirOwn)
{
    struct Case {
        const char *name;
        QString line;
        QStringList arguments;
    };
    // The program name and the later arguments follow different rules. In the program name a
    // backslash before the closing quote is kept, so "C:\dir\" ends there. In later arguments two
    // backslashes and a quote give one backslash and close the quotes, while one backslash and a
    // quote give a literal quote. An empty line still yields one empty entry, the program's place.
    const Case cases[] = {
        {"quoted program and link", R"("C:\Program Files\Miqvera\Miqvera.exe" "miqvera://auth-callback?code=a&b=c")",
         {R"(C:\Program Files\Miqvera\Miqvera.exe)", "miqvera://auth-callback?code=a&b=c"}},
        {"bare words and blanks", "Miqvera.exe  --start-in-tray\tx ", {"Miqvera.exe", "--start-in-tray", "x"}},
        {"program takes no escapes", R"("C:\dir\" next)", {R"(C:\dir\)", "next"}},
        {"backslashes not before a quote stay", R"(p a\\b\c)", {"p", R"(a\\b\c)"}},
        {"2n backslashes and a quote", R"(p "a\\" b)", {"p", R"(a\)", "b"}},
        {"2n+1 backslashes and a quote", R"(p a\"b)", {"p", R"(a"b)"}},
        {"a doubled quote inside quotes", R"(p "a""b")", {"p", R"(a"b)"}},
        {"quotes join words", R"(p a" b "c)", {"p", "a b c"}},
        {"an empty quoted argument", R"(p "")", {"p", ""}},
        {"only the program", "Miqvera.exe", {"Miqvera.exe"}},
        {"nothing", "", {""}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(splitWindowsCommandLine(c.line), c.arguments) << c.name;

    // Quoting and then splitting has to give the argument back. The leading "prog " matters, since
    // the first word is read without escapes. The null string compares equal to the empty argument
    // that comes back.
    for (const QString &argument : {QStringLiteral("plain"), QStringLiteral("with space"), QStringLiteral(R"(a"b)"),
                                    QStringLiteral(R"(end\)"), QStringLiteral(R"(a\\"b\)"), QString()}) {
        const QStringList back = splitWindowsCommandLine("prog " + quoteWindowsArgument(argument));
        EXPECT_EQ(back, (QStringList{"prog", argument})) << argument.toStdString();
    }
}

namespace {

// The host's side of the app-links channel, as the Windows host or the
// runner drives it.
struct ForwardingHost {
    // Declared before hostChannel, which is built from its host side.
    engine::InProcessMessengerLink link{app::queuedOnEventLoop()};
    engine::MethodChannel hostChannel{link.hostSide(), IncomingLinkChannel::kChannel};

    std::optional<engine::MethodResponse> forward(const std::string &commandLine)
    {
        // Stays empty when no answer arrives in time. That is recorded as a non-fatal failure,
        // because fatal assertions need a function returning void, so callers test the optional
        // before reading it.
        std::optional<engine::MethodResponse> response;
        hostChannel.invokeMethod(IncomingLinkChannel::kForwardedCommandLine, engine::EncodableValue(commandLine),
                                 [&](const engine::MethodResponse &r) { response = r; });
        if (!QTest::qWaitFor([&] { return response.has_value(); }))
            ADD_FAILURE() << "no answer";
        return response;
    }
};

} // namespace

TEST(IncomingLinkChannel, PassesEachArgumentAfterTheProgramAndRefusesOtherInput)
{
    ForwardingHost host;
    QStringList links;
    IncomingLinkChannel channel(host.link.appSide(), [&](const QString &link) { links << link; });

    auto response = host.forward(R"("C:\Miqvera\Miqvera.exe" first "second one")");
    ASSERT_TRUE(response && !response->isError());
    EXPECT_EQ(links, (QStringList{"first", "second one"}));

    links.clear();
    // This line is a single word, so even if it were accepted it would yield no link; the error
    // answer is what shows the refusal.
    response = host.forward(std::string(40000, 'a'));
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->isError());
    std::optional<engine::MethodResponse> wrongType;
    // Sent directly, because forward() can only carry a string.
    host.hostChannel.invokeMethod(IncomingLinkChannel::kForwardedCommandLine, engine::EncodableValue(int32_t(7)),
                                  [&](const engine::MethodResponse &r) { wrongType = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return wrongType.has_value(); }));
    EXPECT_TRUE(wrongType->isError());
    EXPECT_TRUE(links.isEmpty());
}

TEST(SignInRoundTrip, TheBrowsersReturnAsAForwardedCommandLineSignsIn)
{
    SignInHarness harness;
    harness.fixture.seed(QStringLiteral("profiles"), QJsonArray{QJsonObject{{"id", "user-amina"}}});
    auto launcher = std::make_shared<RecordingUrlLauncher>();
    sl.reset();
    sl.registerLazySingleton<ConnectivityService>([]() { return std::make_shared<FakeConnectivityService>(); });
    sl.registerLazySingleton<UrlLauncher>([launcher]() { return launcher; });

    ForwardingHost host;
    IncomingLinkChannel channel(host.link.appSide()); // to the process's client
    // Attached before the flow starts, so that the count below covers every event of the sign-in.
    QSignalSpy events(&harness.client, &BackendClient::authStateChanged);

    ASSERT_TRUE(runTask(AuthService::signIn(SignInProvider::google)));
    // Signing in has only opened an address so far; the session comes later, when the link
    // returns.
    ASSERT_EQ(launcher->opened.size(), 1);
    const QString link = harness.visit(launcher->opened.at(0));
    ASSERT_TRUE(link.startsWith(QStringLiteral("miqvera://auth-callback?code="))) << link.toStdString();

    const auto response =
        host.forward((R"("C:\Program Files\Miqvera\Miqvera.exe" )" + quoteWindowsArgument(link)).toStdString());
    ASSERT_TRUE(response && !response->isError());
    // A successful answer to the command line does not yet mean a session, so the event is awaited
    // separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.count() > 0; }));
    ASSERT_EQ(events.count(), 1);
    EXPECT_EQ(events.at(0).at(0).value<BackendClient::AuthEvent>(), BackendClient::AuthEvent::signedIn);
    ASSERT_TRUE(harness.client.currentUser());
    EXPECT_EQ(harness.client.currentUser()->id, QStringLiteral("user-amina"));
    EXPECT_EQ(harness.client.currentUser()->userMetadata.value("full_name").toString(), QStringLiteral("Amina Perera"));

    // The rows are not looked at: this request is made so that lastBearer() has a table request to
    // read the new token from.
    runTask(harness.client.from(QStringLiteral("profiles")).select(QStringLiteral("id")).rows());
    EXPECT_EQ(harness.lastBearer(), "Bearer " + harness.fixture.issuedAccessTokens().constLast().toUtf8());
    sl.reset();
}
