#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "account_deletion_check.h"
#include "backend/backend_client.h"
#include "data/repositories/social/buddy_repository.h"
#include "data/repositories/social/community_repository.h"
#include "data/repositories/social/family_repository.h"
#include "fake_time.h"
#include "preferences/preferences.h"
#include "task_wait.h"
#include "ui/features/content/services/hadith_reads.h"
#include "test_database.h"
#include "three_users_test.h"

// The application's own repositories against the backend's migrations: the
// fixture server answers the social, community and account tables and
// procedures from PostgreSQL under each caller's role and token, so what the
// client sends meets the real rules.

namespace {

class ApplicationRulesTest : public ThreeUsersTest {
protected:
    void signIn(const QString &userId, const QString &name = {})
    {
        QJsonObject metadata;
        if (!name.isEmpty())
            metadata.insert(QStringLiteral("full_name"), name);
        ThreeUsersTest::signIn(userId, metadata);
    }

    QTemporaryDir folder;
    Preferences preferences{folder.filePath(QStringLiteral("prefs.sqlite"))};
    FakeTime time{QDateTime(QDate(2026, 6, 20), QTime(16, 30))};
    BuddyRepository buddies{BuddySources{&client, &preferences, &time, {}, {}, [] () -> QCoro::Task<bool> {
                                             co_return false;
                                         }}};
    FamilyRepository families{FamilySources{&client, &time}};
    CommunityRepository community{CommunitySources{&client, &time}};
};

TEST_F(ApplicationRulesTest, BuddiesLinkByTheServersCodeAndSeeOnlyEachOther)
{
    signIn(kA, QStringLiteral("Aisha"));
    runTask(buddies.syncOwnDisplayName());
    const BuddyInvite invite = runTask(buddies.createInvite());
    EXPECT_EQ(invite.token.size(), 10);

    signIn(kB);
    EXPECT_EQ(refusalOf(buddies.acceptInvite(QStringLiteral("WRONGCODE1"))), "invite_invalid_or_expired");
    runTask(buddies.acceptInvite(invite.token));
    const QList<BuddyLink> links = runTask(buddies.getActiveLinks());
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0].buddyIdFor(kB), kA);
    EXPECT_EQ(runTask(buddies.getBuddyDisplayName(links[0])), std::optional<QString>(QStringLiteral("Aisha")));
    EXPECT_EQ(refusalOf(buddies.acceptInvite(invite.token)), "already_linked_to_this_buddy");

    signIn(kC);
    EXPECT_EQ(refusalOf(buddies.acceptInvite(invite.token)), "invite_invalid_or_expired");
    EXPECT_TRUE(runTask(buddies.getActiveLinks()).isEmpty());
    EXPECT_EQ(runTask(buddies.getBuddyDisplayName(links[0])), std::nullopt);

    // A marks a prayer; the buddy sees it, a stranger does not.
    signIn(kA);
    const QDateTime today = time.now();
    runTask(buddies.syncPrayerStatus(QStringLiteral("Asr"), today, today.addSecs(3600), today));
    signIn(kB);
    EXPECT_EQ(runTask(families.getTodayStatus({kA})).value(kA).value(QStringLiteral("Asr")), true);
    signIn(kC);
    EXPECT_TRUE(runTask(families.getTodayStatus({kA})).isEmpty());

    // B ends the link; A cannot bring it back.
    signIn(kB);
    runTask(buddies.revokeLink(links[0].id));
    signIn(kA);
    EXPECT_TRUE(runTask(buddies.getActiveLinks()).isEmpty());
    EXPECT_EQ(value("select count(*) from buddy_links where status = 'revoked' and revoked_at is not null"), "1");
}

TEST_F(ApplicationRulesTest, FamiliesKeepTheirRulesOnTheServer)
{
    signIn(kA);
    const QString id = runTask(families.createFamily(QStringLiteral("  The Khans ")));
    EXPECT_EQ(refusalOf(families.createFamily(QStringLiteral("Another"))), "already_family_admin");
    const FamilyInvite invite = runTask(families.createInvite(id));
    ASSERT_EQ(runTask(families.getMyFamilies()).size(), 1);
    EXPECT_EQ(runTask(families.getMyFamilies())[0].name, "The Khans");

    signIn(kB);
    EXPECT_EQ(runTask(families.acceptInvite(invite.token)), id);
    EXPECT_EQ(runTask(families.getFamilyMembers(id)).size(), 2);
    EXPECT_EQ(refusalOf(families.removeMember(id, kA)), "not_family_admin");
    EXPECT_EQ(refusalOf(families.createInvite(id)), "not_family_admin");
    EXPECT_EQ(refusalOf(families.renameFamily(id, QStringLiteral("Mine"))), "not_family_admin");
    EXPECT_EQ(refusalOf(families.deleteFamily(id)), "not_family_admin");
    EXPECT_EQ(runTask(families.getFamily(id))->name, "The Khans");

    signIn(kC);
    EXPECT_EQ(runTask(families.getFamily(id)), std::nullopt);
    EXPECT_EQ(refusalOf(families.leaveFamily(id)), "not_family_member");

    signIn(kA);
    EXPECT_EQ(refusalOf(families.leaveFamily(id)), "cannot_leave_as_last_admin");
    runTask(families.promoteMember(id, kB));
    runTask(families.leaveFamily(id));
    EXPECT_TRUE(runTask(families.getMyFamilies()).isEmpty());

    signIn(kB);
    runTask(families.renameFamily(id, QStringLiteral("  Ours ")));
    EXPECT_EQ(runTask(families.getFamily(id))->name, "Ours");
}

TEST_F(ApplicationRulesTest, TheBoardCountsVotesAndLimitsFeedbackOnTheServer)
{
    signOut();
    runTask(community.submitFeatureRequest(QStringLiteral("  Qibla on the lock screen "), QStringLiteral(" ")));
    QList<FeatureRequest> requests = runTask(community.getFeatureRequests());
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].title, "Qibla on the lock screen");
    EXPECT_EQ(requests[0].status, "pending");
    const VoteResult guestVote = runTask(community.toggleVote(requests[0].id));
    EXPECT_TRUE(guestVote.voted);
    EXPECT_EQ(guestVote.voteCount, 1);
    EXPECT_TRUE(runTask(community.getFeatureRequests())[0].hasVoted);
    for (int i = 0; i < 3; ++i)
        runTask(community.submitFeedback(QStringLiteral("Shukran"), 5));
    EXPECT_FALSE(refusalOf(community.submitFeedback(QStringLiteral("more"), 5)).isEmpty());
    EXPECT_EQ(runTask(community.checkFeedbackLimit()),
              std::optional<QString>(QStringLiteral("You've shared a lot of feedback - thank you! Sign in to keep sharing.")));

    signIn(kA);
    EXPECT_FALSE(runTask(community.getFeatureRequests())[0].hasVoted);
    EXPECT_EQ(runTask(community.toggleVote(requests[0].id)).voteCount, 2);
    EXPECT_EQ(refusalOf(community.deleteFeatureRequest(requests[0].id)), "feature_request_not_removed");
    EXPECT_EQ(runTask(community.getFeatureRequests()).size(), 1);
    EXPECT_EQ(runTask(community.checkFeedbackLimit()), std::nullopt);
    runTask(community.submitFeedback(QString(), 4));
    EXPECT_EQ(runTask(community.checkFeedbackLimit()),
              std::optional<QString>(QStringLiteral("You've already shared feedback this week. Come back in a few days!")));
    EXPECT_FALSE(refusalOf(community.submitFeedback(QStringLiteral("again"), 4)).isEmpty());

    // B's up-vote leaves A a notice, which the application asks the
    // project's function to send; only A reads it.
    runTask(community.submitFeatureRequest(QStringLiteral("Hijri widget"), QString()));
    QString mine;
    for (const FeatureRequest &request : runTask(community.getFeatureRequests()))
        mine = request.title == "Hijri widget" ? request.id : mine;
    const auto calls = [this] { return fixture.functionCalls(QStringLiteral("notify-feature-upvote")); };
    const qsizetype before = calls().size();
    signIn(kB);
    EXPECT_TRUE(runTask(community.toggleVote(mine)).voted);
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls().size() > before; }));
    EXPECT_EQ(calls().constLast().body.toObject().value("request_id").toString(), mine);
    const auto notices = [this] {
        return runTask(client.from(QStringLiteral("feature_upvote_notices")).select(QStringLiteral("feature_request_id")).rows());
    };
    EXPECT_TRUE(notices().isEmpty());
    signIn(kA);
    ASSERT_EQ(notices().size(), 1);
    EXPECT_EQ(notices()[0].toObject().value("feature_request_id").toString(), mine);
}

TEST_F(ApplicationRulesTest, AnAccountsDeletionLeavesNoRowOfIt)
{
    signIn(kB);
    const BuddyInvite invite = runTask(buddies.createInvite());
    signIn(kA, QStringLiteral("Aisha"));
    runTask(buddies.syncOwnDisplayName());
    runTask(buddies.acceptInvite(invite.token));
    const QString family = runTask(families.createFamily(QStringLiteral("Khans")));
    const FamilyInvite familyInvite = runTask(families.createInvite(family));
    signIn(kC);
    runTask(families.acceptInvite(familyInvite.token));
    signIn(kA);
    runTask(community.submitFeatureRequest(QStringLiteral("Hijri widget"), QString()));
    runTask(community.submitFeedback(QStringLiteral("Good"), 5));

    expectDeletionLeavesNoRow(testDatabase(), client, kA, [this]() { runTask(buddies.deleteAllMyData()); });
    // The family passes to its remaining member.
    signIn(kC);
    ASSERT_EQ(runTask(families.getFamilyMembers(family)).size(), 1);
    EXPECT_EQ(runTask(families.getFamilyMembers(family))[0].role, FamilyRole::admin);
}

TEST_F(ApplicationRulesTest, TheHadithShelfIsReadFromTheDatabaseByGuestsAndUsersAlike)
{
    // 1,500 hadith in two chapters (one of them stored with a space before
    // its title), one without a number, and a second collection.
    testDatabase().must(R"sql(
        insert into hadiths_detailed (id, collection, hadith_number, chapter_english, chapter_arabic, english_text, status)
          select i, 'sahih muslim', nullif(i, 7), case when i % 3 = 0 then ' Faith' else 'Prayer' end,
                 case when i % 3 = 0 then 'باب الإيمان' else 'باب الصلاة' end, 'Text ' || i, 'Sahih'
          from generate_series(1, 1500) i;
        insert into hadiths_detailed (id, collection, hadith_number) values (5001, 'riyad salihin', 1);
    )sql");
    HadithReads reads{&client};
    for (const QString &caller : {QString(), kA}) {
        SCOPED_TRACE(caller.toStdString());
        caller.isEmpty() ? signOut() : signIn(caller);
        QStringList keys;
        for (const HadithCollection &collection : runTask(reads.collections()))
            keys << collection.collection;
        EXPECT_EQ(keys, (QStringList{"sahih muslim", "riyad salihin"}));

        const QList<HadithChapter> chapters = runTask(reads.chapters(QStringLiteral("sahih muslim")));
        ASSERT_EQ(chapters.size(), 2);
        EXPECT_EQ(chapters[0].chapterEnglish, "Prayer");
        EXPECT_EQ(chapters[0].count, 1000);
        EXPECT_EQ(chapters[1].chapterEnglish, "Faith");
        EXPECT_EQ(chapters[1].chapterArabic, std::optional<QString>(QStringLiteral("باب الإيمان")));
        EXPECT_EQ(chapters[1].count, 500);

        // Numbered first, in order, over two pages; the unnumbered one last.
        const QList<Hadith> prayer = runTask(reads.hadiths(QStringLiteral("sahih muslim"), QStringLiteral("Prayer")));
        ASSERT_EQ(prayer.size(), 1000);
        EXPECT_EQ(prayer.first().hadithNumber, std::optional<qint64>(1));
        EXPECT_EQ(prayer[998].hadithNumber, std::optional<qint64>(1499));
        EXPECT_EQ(prayer.last().id, std::optional<qint64>(7));
        EXPECT_EQ(prayer.last().hadithNumber, std::nullopt);
        EXPECT_EQ(runTask(reads.hadiths(QStringLiteral("sahih muslim"), QStringLiteral("Faith"))).size(), 500);

        const std::optional<Hadith> one = runTask(reads.hadith(42, QStringLiteral("sahih muslim")));
        ASSERT_TRUE(one);
        EXPECT_EQ(one->englishText, std::optional<QString>(QStringLiteral("Text 42")));
        EXPECT_EQ(runTask(reads.hadith(42, QStringLiteral("riyad salihin"))), std::nullopt);
        // Nobody but the project's owner writes the shelf.
        EXPECT_FALSE(refusalOf(client.from(QStringLiteral("hadiths_detailed"))
                                   .update(QJsonObject{{"english_text", "Made up"}})
                                   .eq(QStringLiteral("id"), 42)
                                   .execute())
                         .isEmpty());
    }
    EXPECT_EQ(value("select count(*) from hadiths_detailed where english_text = 'Made up'"), "0");
}

} // namespace
