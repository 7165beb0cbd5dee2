/*
 * Checks the parts of a sign-in that need no network: making the PKCE pair, taking the code out of
 * a return link, and turning a session into bytes and back. The functions under test share no
 * state; each case passes its input and compares the result. Refusal is an empty optional, both
 * for a link that is not the expected return and for stored bytes that cannot be used.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "backend/backend_session.h"

using namespace backend_session;

TEST(Pkce, ChallengeIsTheBase64UrlSha256OfTheVerifier)
{
    // The worked example of RFC 7636, appendix B.
    EXPECT_EQ(challengeOf("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"), "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");

    const Pkce first = makePkce();
    const Pkce second = makePkce();
    // 43 characters is the length of 32 bytes in base64url without padding: 256 bits at 6 bits
    // each need 42.7 characters, rounded up.
    static const QRegularExpression urlSafe(QStringLiteral("^[A-Za-z0-9_-]{43}$"));
    EXPECT_TRUE(urlSafe.match(QString::fromLatin1(first.verifier)).hasMatch()) << first.verifier.toStdString();
    EXPECT_EQ(first.challenge, challengeOf(first.verifier));
    // Each sign-in needs a fresh verifier; a constant one would still pass the checks above.
    EXPECT_NE(first.verifier, second.verifier);
}

TEST(ReturnLink, OnlyOneCodeOnTheConfiguredAddressIsTaken)
{
    const QUrl configured(QStringLiteral("miqvera://auth-callback"));
    const QString longCode(513, QLatin1Char('a'));
    struct Case {
        const char *name;
        QString link;
        // An empty optional means the link must be refused; otherwise this is the exact code
        // expected.
        std::optional<QString> code;
    };
    const Case cases[] = {
        {"the return", "miqvera://auth-callback?code=3f1c-9a_b.~", QStringLiteral("3f1c-9a_b.~")},
        {"other parameters beside the code", "miqvera://auth-callback?code=abc&state=x", QStringLiteral("abc")},
        {"a fragment is never read", "miqvera://auth-callback?code=abc#access_token=t", QStringLiteral("abc")},
        {"another scheme", "https://auth-callback?code=abc", std::nullopt},
        {"another host", "miqvera://auth-callbacks?code=abc", std::nullopt},
        {"another path", "miqvera://auth-callback/x?code=abc", std::nullopt},
        {"a port", "miqvera://auth-callback:80?code=abc", std::nullopt},
        {"a user", "miqvera://eve@auth-callback?code=abc", std::nullopt},
        {"tokens in a fragment only", "miqvera://auth-callback#access_token=t&refresh_token=r", std::nullopt},
        {"two codes", "miqvera://auth-callback?code=abc&code=def", std::nullopt},
        {"an empty code", "miqvera://auth-callback?code=", std::nullopt},
        {"a code that is not URL-safe", "miqvera://auth-callback?code=a%20b", std::nullopt},
        {"a code that is too long", "miqvera://auth-callback?code=" + longCode, std::nullopt},
        {"an error instead", "miqvera://auth-callback?error=access_denied", std::nullopt},
        {"not a URL", "--start-in-tray", std::nullopt},
        {"empty", "", std::nullopt},
        {"huge", "miqvera://auth-callback?code=abc&x=" + QString(5000, QLatin1Char('x')), std::nullopt},
    };
    // Each case changes one thing about an acceptable link, so the printed name tells which rule
    // broke. Scheme, host, path, port and user all have to match the configured address.
    for (const Case &c : cases)
        EXPECT_EQ(authorizationCode(c.link, configured), c.code) << c.name;
}

TEST(StoredSession, RoundTripsAndRefusesDamagedBytes)
{
    BackendSession session;
    session.accessToken = QStringLiteral("eyJhbGciOi.eyJzdWIiOi.sig-_");
    session.refreshToken = QStringLiteral("r3fr3sh");
    session.expiresAt = QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);
    session.user = BackendUser{QStringLiteral("user-amina"), QStringLiteral("amina@example.org"),
                               QJsonObject{{"full_name", "Amina"}}};
    // The optional is asserted before use, because reading through an empty one is undefined
    // behaviour.
    const auto back = decode(encode(session));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->accessToken, session.accessToken);
    EXPECT_EQ(back->refreshToken, session.refreshToken);
    EXPECT_EQ(back->expiresAt, session.expiresAt);
    EXPECT_EQ(back->user.id, session.user.id);
    EXPECT_EQ(back->user.userMetadata, session.user.userMetadata);

    // In turn: no bytes, cut-off JSON, an array where an object is expected, an empty user id, and
    // a refresh token with a line break. The break is written as the escapes \r\n, so the JSON
    // itself stays valid and the refusal must come from checking the decoded value.
    for (const QByteArray &damaged :
         {QByteArray(), QByteArray("{"), QByteArray("[]"), encode(session).replace("user-amina", ""),
          encode(session).replace("r3fr3sh", "r3f\\r\\n")})
        EXPECT_FALSE(decode(damaged)) << damaged.toStdString();
}
