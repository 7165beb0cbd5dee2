/*
 * Checks a key-value settings store kept in one SQLite file, whose getters answer only for the
 * type that was set. Tests write through one store, check it, then open another on the same path
 * to see what reached the disk; some change the file directly between the two. A failed write is
 * reported by a false result, while a file that cannot be opened throws an error saying whether it
 * is damaged. The last test follows recovery in order: set the damaged file aside, open a fresh
 * store, carry the readable values over.
 */
#include "preferences/preferences.h"
#include "sqlite/damaged_database.h"
#include "sqlite/sqlite_database.h"
#include "storage_test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    // Each call builds a separate store on the same path, so a value found through a new one was
    // read from the file.
    std::unique_ptr<Preferences> open() const { return std::make_unique<Preferences>(path()); }
    // Inside a folder that does not exist yet: the store creates it.
    QString path() const { return m_dir.filePath(QStringLiteral("settings/preferences.sqlite")); }

    QTemporaryDir m_dir;
};

// What the five typed getters answer for a key, in the order bool, int,
// double, string, string list; an invalid QVariant where one answers nothing.
QVariantList getterAnswers(const Preferences &preferences, const QString &key)
{
    // The condition tests whether the optional holds something, not the value itself, so false and
    // 0 are wrapped as answers and do not turn into an invalid QVariant.
    auto wrap = [](const auto &answer) { return answer ? QVariant::fromValue(*answer) : QVariant(); };
    return {wrap(preferences.getBool(key)), wrap(preferences.getInt(key)), wrap(preferences.getDouble(key)),
            wrap(preferences.getString(key)), wrap(preferences.getStringList(key))};
}

// Puts the value in the one slot whose type matches and leaves the others invalid: qint64(1) gives
// {invalid, 1, invalid, invalid, invalid}. The order of types must match getterAnswers. An invalid
// input matches no type, which is the expectation for an absent key.
QVariantList expectedAnswers(const QVariant &raw)
{
    const int types[] = {QMetaType::Bool, QMetaType::LongLong, QMetaType::Double, QMetaType::QString,
                         QMetaType::QStringList};
    QVariantList answers;
    for (const int type : types)
        answers.append(raw.metaType().id() == type ? raw : QVariant());
    return answers;
}

bool sameAnswers(const QVariantList &a, const QVariantList &b)
{
    // The sizes are compared first because this form of std::equal reads as many elements from b
    // as a has. Elements go through sameStored, since NaN would fail a plain ==.
    return a.size() == b.size() && std::equal(a.cbegin(), a.cend(), b.cbegin(), sameStored);
}

} // namespace

TEST_F(PreferencesTest, EachGetterAnswersOnlyForTheTypeThatWasSet)
{
    using Set = std::function<bool(Preferences &, const QString &)>;
    // Captured by reference in the table's lambdas, so these locals have to outlive the calls made
    // through it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const QString anyText = QString::fromUtf8("ٱلسَّلَامُ 🌙\n,'\"") + QChar(0) + QStringLiteral("end");
    const struct {
        const char *key;
        Set set;
        // What get() must return; its type also decides which typed getter may answer. In "type
        // changed" the second set wins, so the integer getter must fall silent. In "zero replaces
        // negative zero" the two compare equal, so skipping a write because the value looks
        // unchanged would keep the wrong sign.
        QVariant raw;
    } cases[] = {
        // A bool is not an integer, and an integer is neither a bool nor a double.
        {"true", [](auto &p, auto &k) { return p.setBool(k, true); }, QVariant(true)},
        {"false", [](auto &p, auto &k) { return p.setBool(k, false); }, QVariant(false)},
        {"one", [](auto &p, auto &k) { return p.setInt(k, 1); }, QVariant(qint64(1))},
        {"int min", [](auto &p, auto &k) { return p.setInt(k, std::numeric_limits<qint64>::min()); },
         QVariant(std::numeric_limits<qint64>::min())},
        {"one point zero", [](auto &p, auto &k) { return p.setDouble(k, 1.0); }, QVariant(1.0)},
        {"negative zero", [](auto &p, auto &k) { return p.setDouble(k, -0.0); }, QVariant(-0.0)},
        {"infinity", [&](auto &p, auto &k) { return p.setDouble(k, infinity); }, QVariant(infinity)},
        {"nan", [&](auto &p, auto &k) { return p.setDouble(k, nan); }, QVariant(nan)},
        {"smallest double", [](auto &p, auto &k) { return p.setDouble(k, std::numeric_limits<double>::denorm_min()); },
         QVariant(std::numeric_limits<double>::denorm_min())},
        {"text one", [](auto &p, auto &k) { return p.setString(k, QStringLiteral("1")); }, QVariant(QStringLiteral("1"))},
        {"empty text", [](auto &p, auto &k) { return p.setString(k, QString()); }, QVariant(QString(""))},
        {"any text", [&](auto &p, auto &k) { return p.setString(k, anyText); }, QVariant(anyText)},
        {"list", [](auto &p, auto &k) { return p.setStringList(k, {QStringLiteral("1")}); },
         QVariant(QStringList{QStringLiteral("1")})},
        {"type changed", [](auto &p, auto &k) { return p.setInt(k, 5) && p.setString(k, QStringLiteral("5")); },
         QVariant(QStringLiteral("5"))},
        {"zero replaces negative zero", [](auto &p, auto &k) { return p.setDouble(k, -0.0) && p.setDouble(k, 0.0); },
         QVariant(0.0)},
    };

    // Run on the store that did the writing and again on a newly opened one, so memory and file
    // are held to the same answers.
    auto check = [&](const Preferences &preferences, const char *when) {
        for (const auto &c : cases) {
            const QString key = QString::fromLatin1(c.key);
            EXPECT_TRUE(sameStored(preferences.get(key), c.raw)) << when << " " << c.key;
            EXPECT_TRUE(sameAnswers(getterAnswers(preferences, key), expectedAnswers(c.raw)))
                << when << " " << c.key << ": " << ::testing::PrintToString(getterAnswers(preferences, key));
        }
        EXPECT_TRUE(sameAnswers(getterAnswers(preferences, QStringLiteral("absent")), expectedAnswers({})));
        EXPECT_FALSE(preferences.containsKey(QStringLiteral("absent")));
        EXPECT_FALSE(preferences.get(QStringLiteral("absent")).isValid());
    };
    {
        auto preferences = open();
        for (const auto &c : cases)
            ASSERT_TRUE(c.set(*preferences, QString::fromLatin1(c.key))) << c.key;
        check(*preferences, "at once");
    }
    check(*open(), "after reopening");
}

TEST_F(PreferencesTest, StringListsRoundTripExactly)
{
    // The first three lists hold no, one and two empty strings and must stay distinct, which
    // joining with a separator would not manage. Others contain likely separators, quotes and a
    // NUL, and the last has one text of 100000 characters.
    const QList<QStringList> lists = {
        {},
        {QString()},
        {QString(), QString()},
        {QStringLiteral("a,b"), QStringLiteral("c\nd"), QStringLiteral("e;f|g"), QStringLiteral("\"quoted\""),
         QStringLiteral("back\\slash"), QStringLiteral("[\"json\"]")},
        {QString::fromUtf8("ٱلسَّلَامُ عَلَيْكُمْ"), QString::fromUtf8("🌙"), QChar(0) + QStringLiteral("after nul")},
        {QString(100000, QLatin1Char('x')), QString()},
    };
    auto check = [&](const Preferences &preferences, const char *when) {
        for (qsizetype i = 0; i < lists.size(); ++i) {
            const auto read = preferences.getStringList(QString::number(i));
            // A fatal assertion returns from this lambda alone, so the test goes on to the next
            // check; here it keeps the empty optional from being dereferenced.
            ASSERT_TRUE(read.has_value()) << when << " list " << i;
            EXPECT_EQ(read->size(), lists[i].size()) << when << " list " << i;
            EXPECT_EQ(*read, lists[i]) << when << " list " << i;
        }
    };
    {
        auto preferences = open();
        for (qsizetype i = 0; i < lists.size(); ++i)
            ASSERT_TRUE(preferences->setStringList(QString::number(i), lists[i]));
        check(*preferences, "at once");
    }
    check(*open(), "after reopening");
}

TEST_F(PreferencesTest, RemoveAndClearReachTheDisk)
{
    {
        auto preferences = open();
        preferences->setInt(QStringLiteral("a"), 1);
        preferences->setString(QStringLiteral("b"), QStringLiteral("two"));
        preferences->setBool(QStringLiteral("c"), true);
        EXPECT_TRUE(preferences->remove(QStringLiteral("a")));
        // Removing a key that is not there counts as success; false is kept for a write that
        // failed.
        EXPECT_TRUE(preferences->remove(QStringLiteral("never set")));
        EXPECT_FALSE(preferences->getInt(QStringLiteral("a")));
        EXPECT_EQ(preferences->keys(), (QStringList{"b", "c"}));
    }
    {
        auto preferences = open();
        EXPECT_EQ(preferences->keys(), (QStringList{"b", "c"}));
        EXPECT_TRUE(preferences->clear());
        EXPECT_TRUE(preferences->keys().isEmpty());
        // Shows that a cleared store still takes values, and the reopening below finds this one
        // alone.
        preferences->setBool(QStringLiteral("after"), false);
    }
    EXPECT_EQ(open()->keys(), QStringList{"after"});
}

TEST_F(PreferencesTest, AFailedWriteReturnsFalseAndKeepsTheOldValue)
{
    auto preferences = open();
    ASSERT_TRUE(preferences->setInt(QStringLiteral("k"), 1));
    // Takes the table away from under the open store, so its statements fail while its values are
    // still in memory.
    SqliteDatabase(path()).exec("DROP TABLE preferences");

    EXPECT_FALSE(preferences->setInt(QStringLiteral("k"), 2));
    EXPECT_FALSE(preferences->setString(QStringLiteral("new"), QStringLiteral("x")));
    EXPECT_FALSE(preferences->remove(QStringLiteral("k")));
    EXPECT_FALSE(preferences->clear());
    // Neither the failed set, remove nor clear may have touched memory, and the key "new" must not
    // be listed.
    EXPECT_EQ(preferences->getInt(QStringLiteral("k")), 1);
    EXPECT_EQ(preferences->keys(), QStringList{"k"});
}

TEST_F(PreferencesTest, AnUnreadableStoredValueCostsOnlyThatKey)
{
    // Creates the table that the hand-written rows below need, and closes the store at the end of
    // the statement.
    open()->setString(QStringLiteral("good"), QStringLiteral("kept"));
    {
        SqliteDatabase db(path());
        // No value type has the number 99, so the row cannot be decoded. The list inserted next
        // announces 05000000, a length of 5, but only the three bytes 616263 follow.
        db.exec("INSERT INTO preferences (key, type, value) VALUES ('unknown type', 99, 1)");
        // A list whose only text announces more bytes than follow.
        db.exec("INSERT INTO preferences (key, type, value) VALUES ('cut list', 5, x'05000000616263')");
    }
    auto preferences = open();
    EXPECT_EQ(preferences->keys(), QStringList{"good"});
    EXPECT_EQ(preferences->getString(QStringLiteral("good")), QStringLiteral("kept"));
    // The unreadable row still occupies its key in the file although keys() leaves it out, so the
    // write has to replace that row.
    EXPECT_TRUE(preferences->setStringList(QStringLiteral("cut list"), {QStringLiteral("fixed")}));
    EXPECT_EQ(open()->getStringList(QStringLiteral("cut list")), QStringList{"fixed"});
}

TEST(PreferencesOpening, AFileThatCannotBeUsedThrows)
{
    QTemporaryDir dir;
    const QString plainFile = dir.filePath(QStringLiteral("plain_file"));
    QFile file(plainFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("this is not a database\n").repeated(200));
    file.close();

    // Only a file that is there but is no store counts as damaged: the rest
    // cannot be helped by putting the file aside.
    const struct {
        QString path;
        // True for the garbage file alone. The empty path, the path beneath a plain file and the
        // path of a directory fail without a broken store being there.
        bool damaged;
    } cases[] = {{QString(), false},
                 {plainFile, true},
                 {plainFile + QStringLiteral("/preferences.sqlite"), false},
                 {dir.path(), false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // A try block in place of EXPECT_THROW, because the caught error is inspected; the failure
        // inside it is reached only if the constructor returns.
        try {
            Preferences preferences(c.path);
            ADD_FAILURE() << "opened";
        } catch (const PreferencesError &error) {
            EXPECT_EQ(error.damaged(), c.damaged) << error.what();
        }
    }
}

// A page lost in the middle of the store costs only the values on it: those
// before it are read in key order, those after it in reverse order.
TEST_F(PreferencesTest, ValuesOnBothSidesOfADamagedPageAreCarriedOver)
{
    constexpr int kValues = 400;
    {
        auto preferences = open();
        // Zero padding makes key order equal number order, so key_001 lies near the start of the
        // table and key_399 near the end. The letter follows from the number: 1 gives 'b', and 399
        // % 26 = 9 gives 'j'.
        for (int n = 0; n < kValues; ++n)
            preferences->setString(QStringLiteral("key_%1").arg(n, 3, 10, QLatin1Char('0')), QString(60, QLatin1Char('a' + n % 26)));
    }
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Makes sure that the overwritten range, bytes 16384 to 20479, lies inside the file with
        // more pages after it.
        ASSERT_GT(file.size(), 6 * 4096) << "the values span several pages";
        file.seek(4 * 4096); // a leaf page: not the schema, not the table's root
        file.write(QByteArray(4096, '\xff'));
    }
    // Damage in the middle is noticed on opening, so the caller learns of it before using a store
    // with values missing.
    EXPECT_THROW(open(), PreferencesError);
    // The time is passed in, which makes the new name predictable. The damaged file is moved away,
    // leaving its path free for a fresh store.
    const QString kept = damaged_database::setAside(path(), QDateTime(QDate(2026, 3, 1), QTime(6, 30)));
    EXPECT_EQ(kept, path() + QStringLiteral(".damaged-20260301-063000"));
    EXPECT_FALSE(QFile::exists(path()));

    auto fresh = open();
    // Set before the carry-over so that this key exists on both sides and the conflict is tested.
    fresh->setString(QStringLiteral("key_000"), QStringLiteral("set since"));
    const int carried = fresh->carryOver(kept);
    // Of 400 values, 399 could be carried, as key_000 is already held. More than 200 must arrive,
    // and fewer than 399, since the overwritten page took some with it.
    EXPECT_GT(carried, kValues / 2);
    EXPECT_LT(carried, kValues - 1) << "the damaged page's values are lost";
    EXPECT_EQ(fresh->getString(QStringLiteral("key_000")), QStringLiteral("set since")) << "what the fresh store holds wins";
    // One key from before the damaged page and one from after it, so reading has to work from both
    // ends.
    EXPECT_EQ(fresh->getString(QStringLiteral("key_001")), QString(60, QLatin1Char('b')));
    EXPECT_EQ(fresh->getString(QStringLiteral("key_399")), QString(60, QLatin1Char('a' + 399 % 26)));
    // The carried values plus key_000, counted by another store reading the file.
    EXPECT_EQ(open()->keys().size(), carried + 1) << "carried values are written through";
}
