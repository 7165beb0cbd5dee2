/*
 * Exercises a key-value store kept in a folder, together with its log of redraw requests, through
 * both the task-returning calls and the direct ones. Each test starts with an empty temporary
 * folder and one storage open on it. Lasting storage is checked by opening a second storage on the
 * same folder, and sharing by running a separate writer program against it while this process
 * writes too.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

#include "data/services/widgets/local_widget_storage.h"
#include "checkout_path.h"
#include "task_wait.h"

namespace {

class LocalWidgetStorageTest : public testing::Test {
protected:
    QTemporaryDir folder;
    // Declared after the folder because it is built from the folder's path; members are destroyed
    // in reverse, so the storage closes before its folder is deleted.
    LocalWidgetStorage storage{folder.path()};
};

} // namespace

TEST_F(LocalWidgetStorageTest, ValuesComeBackWithTheirTypeAfterAReopen)
{
    const QVariant values[] = {
        true,
        false,
        qint64(0),
        qint64(-1),
        qint64(1'700'000'000'000),
        qint64((1LL << 53) + 1), // beyond a double's exact integers
        std::numeric_limits<qint64>::min(),
        int(7), // a plain int is an integer too
        QString(""),
        QStringLiteral("الفجر ٥:١٢"),
    };
    for (int i = 0; i < int(std::size(values)); ++i)
        runTask(storage.saveWidgetData(QStringLiteral("k%1").arg(i), values[i]));

    // The first storage is still open, so its values have to be readable by a second one without
    // waiting for a close.
    LocalWidgetStorage reopened(folder.path());
    for (int i = 0; i < int(std::size(values)); ++i) {
        const QVariant read = runTask(reopened.getWidgetData(QStringLiteral("k%1").arg(i)));
        // Integers come back 64 bits wide whatever width went in: int(7) is read as a LongLong 7.
        // The type is compared on its own line because QVariant equality converts between numeric
        // types and would accept an int for a qint64.
        const bool isInteger = values[i].typeId() == QMetaType::Int || values[i].typeId() == QMetaType::LongLong;
        EXPECT_EQ(read.typeId(), isInteger ? QMetaType::LongLong : values[i].typeId()) << i;
        EXPECT_EQ(read, isInteger ? QVariant(values[i].toLongLong()) : values[i]) << i;
    }
    EXPECT_FALSE(runTask(reopened.getWidgetData("missing")).isValid());
}

TEST_F(LocalWidgetStorageTest, OtherValuesAreRefusedAndNothingIsStored)
{
    runTask(storage.saveWidgetData("kept", QStringLiteral("before")));
    // A double, two list types, an invalid variant and an unsigned 2^64 - 1, which does not fit in
    // a qint64.
    const QVariant refused[] = {
        QVariant(1.5),
        QVariant(QVariantList{1, 2}),
        QVariant(),
        QVariant(QStringList{"a"}),
        QVariant(std::numeric_limits<quint64>::max()),
    };
    for (const QVariant &value : refused) {
        // Tried on a key that holds a value and on one that does not: a refusal must neither
        // overwrite the first nor create the second.
        EXPECT_THROW(runTask(storage.saveWidgetData("kept", value)), WidgetValueRefused) << value.typeName();
        EXPECT_THROW(runTask(storage.saveWidgetData("new", value)), WidgetValueRefused) << value.typeName();
    }
    EXPECT_EQ(runTask(storage.getWidgetData("kept")), QVariant(QStringLiteral("before")));
    EXPECT_FALSE(runTask(storage.getWidgetData("new")).isValid());
}

TEST_F(LocalWidgetStorageTest, RedrawsAreLoggedInOrderKeepingTheNewest)
{
    runTask(storage.requestRedraw("PrayerTimeWidgetProvider"));
    runTask(storage.requestRedraw("PrayerStreakWidgetProvider"));
    ASSERT_EQ(storage.redraws().size(), 2);
    EXPECT_EQ(storage.redraws().at(0).provider, "PrayerTimeWidgetProvider");
    EXPECT_EQ(storage.redraws().at(1).provider, "PrayerStreakWidgetProvider");

    const QDateTime start = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);
    // Ten entries more than the limit go in on top of the two above, so twelve drop out: both
    // requests, then P0 to P9. P10 is left as the oldest.
    for (int i = 0; i < LocalWidgetStorage::kRedrawLogLimit + 10; ++i)
        storage.logRedraw(QStringLiteral("P%1").arg(i), start.addSecs(i));
    const QList<WidgetRedraw> log = storage.redraws();
    ASSERT_EQ(log.size(), LocalWidgetStorage::kRedrawLogLimit);
    EXPECT_EQ(log.first(), (WidgetRedraw{"P10", start.addSecs(10)}));
    EXPECT_EQ(log.last().provider, QStringLiteral("P%1").arg(LocalWidgetStorage::kRedrawLogLimit + 9));
}

TEST_F(LocalWidgetStorageTest, ClearingRemovesEveryValueForGoodAndKeepsTheRedrawLog)
{
    runTask(storage.saveWidgetData("user_name", QStringLiteral("Amina")));
    runTask(storage.saveWidgetData("streak_count", 12));
    runTask(storage.requestRedraw("PrayerTimeWidgetProvider"));
    runTask(storage.clearWidgetData());
    EXPECT_TRUE(storage.entries().isEmpty());
    // A storage opened afresh finds nothing either, so the values are gone from the folder and not
    // just from the first object.
    EXPECT_TRUE(LocalWidgetStorage(folder.path()).entries().isEmpty());
    EXPECT_EQ(storage.redraws().size(), 1);

    runTask(storage.saveWidgetData("user_name", QStringLiteral("Bilal")));
    EXPECT_EQ(runTask(storage.getWidgetData("user_name")), QVariant(QStringLiteral("Bilal")));
}

TEST_F(LocalWidgetStorageTest, ASecondProcessSharesTheFileWithoutLockErrorsAndTheLastWriteWins)
{
    constexpr int kKeys = 5;
    constexpr int kRounds = 200;
    QProcess writer;
    writer.start(checkoutPath(MIQVERA_WIDGET_STORAGE_WRITER),
                 {folder.path(), "other", QString::number(kKeys), QString::number(kRounds)});
    // Waits for the start alone, not the end, so that the other process can write while the loop
    // below runs.
    ASSERT_TRUE(writer.waitForStarted());
    // Both write the same keys at once: neither may meet a busy database.
    for (int round = 0; round < kRounds; ++round) {
        for (int key = 0; key < kKeys; ++key)
            ASSERT_NO_THROW(storage.write(QStringLiteral("key_%1").arg(key), QStringLiteral("this-%1").arg(round)));
    }
    ASSERT_TRUE(writer.waitForFinished(60000));
    EXPECT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();

    // The other process wrote last: its value is what this one reads.
    QProcess last;
    // One key for one round: the round number is 0, so "last-0" lands under key_0 and one redraw
    // is logged under the tag.
    last.start(checkoutPath(MIQVERA_WIDGET_STORAGE_WRITER), {folder.path(), "last", "1", "1"});
    ASSERT_TRUE(last.waitForFinished(60000));
    EXPECT_EQ(last.exitCode(), 0) << last.readAllStandardError().toStdString();
    EXPECT_EQ(storage.read("key_0"), QVariant(QStringLiteral("last-0")));
    EXPECT_EQ(storage.redraws().last().provider, "last");
}

TEST_F(LocalWidgetStorageTest, StampedValuesOfAnOlderStateNeverReplaceANewerOnes)
{
    // Both keys get the same text, so reading either one tells which batch was stored.
    const auto values = [](const char *text) {
        return QList<std::pair<QString, QVariant>>{{"flag", QString::fromUtf8(text)}, {"day", QString::fromUtf8(text)}};
    };
    EXPECT_TRUE(runTask(storage.saveWidgetDataUnlessNewer(values("first"), "as_of", 100)));
    // A stamp below the stored one turns the whole batch down and returns false. An equal stamp is
    // still written, as the second 100 below shows.
    EXPECT_FALSE(runTask(storage.saveWidgetDataUnlessNewer(values("older"), "as_of", 99)));
    EXPECT_EQ(storage.read("flag"), QVariant(QStringLiteral("first")));
    EXPECT_EQ(storage.read("as_of"), QVariant(qint64(100)));
    EXPECT_TRUE(runTask(storage.saveWidgetDataUnlessNewer(values("same"), "as_of", 100)));
    EXPECT_TRUE(runTask(storage.saveWidgetDataUnlessNewer(values("newer"), "as_of", 101)));
    EXPECT_EQ(storage.read("day"), QVariant(QStringLiteral("newer")));

    // A value refused half way leaves everything as it was.
    QList<std::pair<QString, QVariant>> broken = values("broken");
    // The refused pair comes last, after two good ones, and stamp 200 is newer than the stored
    // 101. Only the refusal can therefore keep the old values and the old stamp in place.
    broken.append({"bad", QVariant(1.5)});
    EXPECT_THROW(runTask(storage.saveWidgetDataUnlessNewer(broken, "as_of", 200)), WidgetValueRefused);
    EXPECT_EQ(storage.read("flag"), QVariant(QStringLiteral("newer")));
    EXPECT_EQ(storage.read("as_of"), QVariant(qint64(101)));
}

TEST_F(LocalWidgetStorageTest, StampedWritesOfTwoProcessesNeverMix)
{
    // Each writes rounds of five keys under stamps of its own parity; the
    // stored keys always belong to the stored stamp.
    constexpr int kKeys = 5;
    constexpr int kRounds = 200;
    QProcess writer;
    // A step of 2 gives the writer the stamps 1, 3 and so on up to 399, while the loop below uses
    // 0, 2 and so on up to 398.
    writer.start(checkoutPath(MIQVERA_WIDGET_STORAGE_WRITER),
                 {folder.path(), "odd", QString::number(kKeys), QString::number(kRounds), "2"});
    ASSERT_TRUE(writer.waitForStarted());
    for (int round = 0; round < kRounds; ++round) {
        const qint64 stamp = qint64(round) * 2;
        QList<std::pair<QString, QVariant>> values;
        for (int key = 0; key < kKeys; ++key)
            values.append({QStringLiteral("key_%1").arg(key), QStringLiteral("even-%1").arg(stamp)});
        // The returned bool is ignored on purpose: losing to a newer stamp of the other process is
        // a normal outcome here, an exception is not.
        ASSERT_NO_THROW(storage.writeUnlessNewer(values, "as_of", stamp));
    }
    ASSERT_TRUE(writer.waitForFinished(60000));
    EXPECT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();

    const qint64 stamp = storage.read("as_of").toLongLong();
    EXPECT_GE(stamp, (kRounds - 1) * 2);
    // The stamp's parity tells who wrote it, so 399 must go with "odd-399" in all five keys. A
    // single "even-" value among them would mean two batches had mixed.
    const QString expected = QStringLiteral("%1-%2").arg(stamp % 2 ? "odd" : "even").arg(stamp);
    for (int key = 0; key < kKeys; ++key)
        EXPECT_EQ(storage.read(QStringLiteral("key_%1").arg(key)), QVariant(expected)) << key;
}
