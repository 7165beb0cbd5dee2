/*
 * Checks a store that keeps tagged values in named boxes inside one SQLite file, with adapters
 * supplying the encoding of custom records. Most tests put values through a store made by the
 * fixture, then compare what the open box answers with what a second store on the same folder, or
 * a direct SQL query, finds on disk. Adapters have to be registered before a box is opened,
 * because opening decodes the rows and sets aside those it cannot read. The record types at the
 * top serve as one sound codec, one refused at registration and one whose two halves disagree.
 */
#include "box_store/box_store.h"
#include "sqlite/sqlite_database.h"
#include "storage_test_support.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>

namespace {

// A record with a field of every kind and a free value, so records can nest
// inside records, lists and maps.
struct Marker {
    QString name;
    quint8 flags = 0;
    qint64 count = 0;
    double weight = 0;
    bool active = false;
    QVariant payload;
    // Tests compare whole records with this. The payload takes part as a QVariant, so a Marker
    // nested in it is compared by this same operator in turn.
    friend bool operator==(const Marker &, const Marker &) = default;
};

// The stores opened here have no adapter for this type, so putting one, alone or nested in a
// container or record, has to fail.
struct Unregistered {
    int x = 0;
    friend bool operator==(const Unregistered &, const Unregistered &) = default;
};

// Goes with an adapter that is registered without complaint and fails when a value is put.
struct Misread {
    qint64 value = 0;
    friend bool operator==(const Misread &, const Misread &) = default;
};

} // namespace

// The macro specializes a Qt template and so must stand at global scope, which is why the unnamed
// namespace closes before these lines and opens again after them. Without the declarations the
// types could not travel in a QVariant.
Q_DECLARE_METATYPE(Marker)
Q_DECLARE_METATYPE(Unregistered)
Q_DECLARE_METATYPE(Misread)

namespace {

// Tests depend on this number: the layout test expects the tag byte 0x27, which is 32 + 7, and the
// missing-adapter test looks for "type id 7" in the reason.
constexpr int kMarkerTypeId = 7;
// A double has 53 significant bits, so integers up to 9007199254740992 in magnitude convert
// exactly and the next one up does not. The store changes encoding at this point: 2^53 is written
// as a float64 under tag 01, 2^53 + 1 as an int64 under tag 11.
constexpr qint64 kMaxExactInt = qint64(1) << 53;

class MarkerAdapter : public TypedBoxAdapter<Marker> {
public:
    // The id can be chosen so that the registration test can offer the same value type a second
    // time under a free id.
    explicit MarkerAdapter(int typeId = kMarkerTypeId) : m_typeId(typeId) {}
    int typeId() const override { return m_typeId; }

protected:
    // The fields carry no tags or names, so these reads must follow the order and types of
    // writeRecord exactly; swapping two would decode the wrong bytes. Separate statements fix the
    // order, which function arguments would not.
    Marker readRecord(BoxReader &reader) const override
    {
        Marker marker;
        marker.name = reader.readString();
        marker.flags = reader.readByte();
        marker.count = reader.readInt();
        marker.weight = reader.readDouble();
        marker.active = reader.readBool();
        marker.payload = reader.readValue();
        return marker;
    }

    // Changing this order or a field's type changes the stored bytes, and with them the record
    // line of the layout test. The payload goes through writeValue, which adds a tag, because its
    // type is known only at run time.
    void writeRecord(BoxWriter &writer, const Marker &marker) const override
    {
        writer.writeString(marker.name);
        writer.writeByte(marker.flags);
        writer.writeInt(marker.count);
        writer.writeDouble(marker.weight);
        writer.writeBool(marker.active);
        writer.writeValue(marker.payload);
    }

private:
    int m_typeId;
};

// Offered to the store in the registration test alone, with ids that must be refused, so its codec
// does not get to run.
class UnregisteredAdapter : public TypedBoxAdapter<Unregistered> {
public:
    explicit UnregisteredAdapter(int typeId) : m_typeId(typeId) {}
    int typeId() const override { return m_typeId; }

protected:
    Unregistered readRecord(BoxReader &reader) const override { return {int(reader.readInt())}; }
    void writeRecord(BoxWriter &writer, const Unregistered &value) const override { writer.writeInt(value.x); }

private:
    int m_typeId;
};

// Writes an integer and reads a text back: the kind of adapter bug that must
// be caught before anything reaches the disk.
class MisreadAdapter : public TypedBoxAdapter<Misread> {
public:
    // Must differ from kMarkerTypeId, since the fixture registers both adapters in the same store.
    int typeId() const override { return 8; }

protected:
    // For the value 5 the writer produces the eight bytes 00 00 00 00 00 00 14 40. Read as a text,
    // the first four are a length of 0, so the result is an empty string, hence the number 0, with
    // four bytes left unread.
    Misread readRecord(BoxReader &reader) const override { return {reader.readString().toLongLong()}; }
    void writeRecord(BoxWriter &writer, const Misread &value) const override { writer.writeInt(value.value); }
};

// A test simulates a restart by letting one store go out of scope and opening another on the same
// folder. The file lives as long as the fixture object, and GoogleTest makes a new one for each
// test, so tests share no data.
class BoxStoreTest : public ::testing::Test {
protected:
    // Adapters go in here, before the caller can open a box. Passing false gives a store that
    // meets records it has no adapter for.
    std::unique_ptr<BoxStore> open(bool withAdapters = true) const
    {
        auto store = std::make_unique<BoxStore>(folder());
        if (withAdapters) {
            store->registerAdapter(std::make_unique<MarkerAdapter>());
            store->registerAdapter(std::make_unique<MisreadAdapter>());
        }
        return store;
    }

    // The bytes of one stored entry (text key), read straight from the file.
    QByteArray storedValue(const char *box, const char *key) const
    {
        SqliteDatabase db(databasePath());
        auto query = db.prepare("SELECT value FROM entries WHERE box = ?1 AND key = ?2");
        query.bindText(1, QString::fromUtf8(box)).bindText(2, QString::fromUtf8(key));
        // A missing row and a zero-length blob both come back as an empty array, so a test that
        // needs the row to exist has to check for that itself.
        return query.next() ? query.columnBlob(0) : QByteArray();
    }

    // A folder that does not exist yet: the store creates it.
    QString folder() const { return m_dir.filePath(QStringLiteral("data/boxes")); }
    QString databasePath() const { return folder() + QStringLiteral("/boxes.sqlite"); }

    // Removes the folder when the fixture is destroyed, which is after the stores local to a test
    // body are gone.
    QTemporaryDir m_dir;
};

// The prefix keeps integer 1 and text "1" apart in comparisons and failure messages: they become
// "int 1" and "text 1". An empty text key becomes "text " with its trailing space.
QStringList describe(const std::vector<BoxKey> &keys)
{
    QStringList texts;
    for (const BoxKey &key : keys)
        texts.append((key.isInt() ? QStringLiteral("int ") : QStringLiteral("text ")) + key.toString());
    return texts;
}

struct RoundTripCase {
    // Serves as the key the value is put under as well, so names must be unique or one case would
    // overwrite another and the length check would fail.
    const char *name;
    QVariant input;
    QVariant expected; // what a read gives back
};

std::vector<RoundTripCase> roundTripCases()
{
    // Flags at the top of the byte range and a negative count test the ends of the field
    // encodings; the payload is null, which ends the nesting.
    const Marker inner{QStringLiteral("inner"), 0xff, -1, 0.5, false, {}};
    const Marker outer{QStringLiteral("outer"), 1, 3, 2.25, true, QVariant::fromValue(inner)};
    const Marker holdingList{QStringLiteral("list"), 0, 0, 0, false,
                             QVariantList{QVariant::fromValue(inner), QStringLiteral("t")}};
    // The NUL in the middle shows that a text is stored by length: code that treated it as a C
    // string would lose "end".
    const QString anyText = QString::fromUtf8("ٱلسَّلَامُ عَلَيْكُمْ 🌙\n,\"\\") + QChar(0) + QStringLiteral("end");
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(1765724400123, Qt::UTC);
    // One millisecond more than a day before the epoch, so the stored count is negative and not a
    // whole number of seconds.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(-86400001, Qt::LocalTime);
    // The layout has room for a UTC or local mark but not for an offset, so the same instant is
    // expected back as local time.
    const QDateTime offset = QDateTime::fromMSecsSinceEpoch(1765724400000, Qt::OffsetFromUTC, 5 * 3600);
    const QVariantList nestedList{qint64(1), QStringLiteral("x"), QVariantList{true, QVariant()},
                                  QVariantMap{{QStringLiteral("k"), 2.5}}};
    // Includes an empty key, which must survive like the others.
    const QVariantMap nestedMap{{QString(), qint64(0)},
                                {QStringLiteral("list"), QVariantList{QStringLiteral("a")}},
                                {QStringLiteral("map"), QVariantMap{{QStringLiteral("deep"), false}}}};
    const QVariantList recordsInside{QVariant::fromValue(inner),
                                     QVariantMap{{QStringLiteral("m"), QVariant::fromValue(outer)}}};
    // Input and expected value differ where the store normalizes: integer types widen to qint64, a
    // hash becomes a map and a null string in a list becomes an empty one.
    return {
        {"null", QVariant(), QVariant()},
        {"true", true, true},
        {"false", false, false},
        {"int reads as qint64", 42, qint64(42)},
        {"uint", std::numeric_limits<uint>::max(), qint64(std::numeric_limits<uint>::max())},
        {"largest int exact as a double", -kMaxExactInt, -kMaxExactInt},
        {"int beyond", kMaxExactInt + 1, kMaxExactInt + 1},
        {"int64 min", std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::min()},
        {"int64 max", std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()},
        {"double", 3.25, 3.25},
        {"negative zero", -0.0, -0.0},
        {"infinity", -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()},
        {"nan", std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()},
        {"empty text", QString(""), QString("")},
        {"text with any characters", anyText, anyText},
        {"string list", QStringList{QStringLiteral("a"), QString(), QStringLiteral("b,c")},
         QStringList{QStringLiteral("a"), QString(""), QStringLiteral("b,c")}},
        {"utc date-time", utc, utc},
        {"local date-time", local, local},
        {"date-time at an offset reads as local", offset, offset.toLocalTime()},
        {"hash reads as map", QVariantHash{{QStringLiteral("h"), true}}, QVariantMap{{QStringLiteral("h"), true}}},
        {"nested list", nestedList, nestedList},
        {"empty containers", QVariantList{QVariantList{}, QVariantMap{}}, QVariantList{QVariantList{}, QVariantMap{}}},
        {"nested map", nestedMap, nestedMap},
        {"record", QVariant::fromValue(inner), QVariant::fromValue(inner)},
        {"record in a record", QVariant::fromValue(outer), QVariant::fromValue(outer)},
        {"record holding a list", QVariant::fromValue(holdingList), QVariant::fromValue(holdingList)},
        {"records in a list and a map", recordsInside, recordsInside},
    };
}

} // namespace

TEST_F(BoxStoreTest, EveryValueKindReadsBackAtOnceAndAfterReopening)
{
    const auto cases = roundTripCases();
    {
        auto store = open();
        Box &box = store->openBox(QStringLiteral("values"));
        for (const auto &c : cases) {
            // The reads that follow show the normalized form at once, so a value must not look one
            // way before a restart and another way after it.
            box.put(c.name, c.input);
            // Plain == would not do here: NaN is unequal to itself, -0.0 equals 0.0, and QVariant
            // converts between numeric types, so an int would pass for a qint64.
            EXPECT_TRUE(sameStored(box.get(c.name), c.expected))
                << c.name << " read " << ::testing::PrintToString(box.get(c.name));
        }
    }
    auto store = open();
    const Box &box = store->openBox(QStringLiteral("values"));
    // Guards the loop below against extra or lost entries, which comparing values by name would
    // not fully reveal.
    ASSERT_EQ(box.length(), int(cases.size()));
    for (const auto &c : cases)
        EXPECT_TRUE(sameStored(box.get(c.name), c.expected))
            << c.name << " read " << ::testing::PrintToString(box.get(c.name));
}

TEST_F(BoxStoreTest, EntriesAreStoredInTheFixedLayout)
{
    // Files already written depend on these bytes, so a failure here means that existing data
    // would be read differently. Numbers and lengths are little-endian: 1.0 is 0x3ff0000000000000
    // and is stored as 00 00 00 00 00 00 f0 3f. In the list case, 0a is the tag, 02000000 the
    // count, then 00 is null and 03 00 is false.
    const struct {
        const char *name;
        QVariant value;
        // The blanks are for the reader; fromHex skips them.
        const char *hex;
    } cases[] = {
        {"null", QVariant(), "00"},
        {"bool", true, "03 01"},
        {"int as a float64", 1, "01 000000000000f03f"},
        {"int at 2^53", kMaxExactInt, "01 0000000000004043"},
        {"int beyond 2^53", kMaxExactInt + 1, "11 0100000000002000"},
        {"int64 min", std::numeric_limits<qint64>::min(), "11 0000000000000080"},
        {"double", 0.5, "02 000000000000e03f"},
        {"text", QString::fromUtf8("é"), "04 02000000 c3a9"},
        {"string list", QStringList{QStringLiteral("a"), QString()}, "09 02000000 01000000 61 00000000"},
        {"list", QVariantList{QVariant(), false}, "0a 02000000 00 03 00"},
        {"map", QVariantMap{{QStringLiteral("k"), 2.0}}, "0b 01000000 04 01000000 6b 02 0000000000000040"},
        {"utc date-time", QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC), "12 0000000000408f40 01"},
        {"local date-time", QDateTime::fromMSecsSinceEpoch(1000, Qt::LocalTime), "12 0000000000408f40 00"},
        // Tag 32 + type id, then the adapter's untagged fields and its one tagged value.
        {"record", QVariant::fromValue(Marker{QStringLiteral("n"), 5, 2, 0.5, true, QVariant()}),
         "27 01000000 6e 05 0000000000000040 000000000000e03f 01 00"},
    };
    auto store = open();
    Box &box = store->openBox(QStringLiteral("layout"));
    // Has to come after the store is opened, since the store is what creates the folder and the
    // file.
    SqliteDatabase db(databasePath());
    for (const auto &c : cases) {
        // The row is checked while the store is still open, so this also shows that put writes
        // through and does not wait for the store to close.
        box.put(c.name, c.value);
        auto query = db.prepare("SELECT value FROM entries WHERE box = 'layout' AND key = ?1");
        query.bindText(1, QString::fromLatin1(c.name));
        ASSERT_TRUE(query.next()) << c.name;
        // Both sides are formatted by the same toHex call, so a mismatch prints as two comparable
        // rows of bytes.
        EXPECT_EQ(query.columnBlob(0).toHex(' '), QByteArray::fromHex(c.hex).toHex(' ')) << c.name;
    }
}

TEST_F(BoxStoreTest, KeysSortIntegersFirstAndSurviveReopening)
{
    // Integers sort by value, so 10 follows 1 and -3 comes first; texts follow, with the empty one
    // ahead of the rest.
    const QStringList sorted = {"int -3", "int 1", "int 10", "text ", "text 1", "text a", "text b"};
    // Each key is stored with its own description as the value, so this list checks both that
    // values() follows the order of keys() and that the pairs stay together.
    const QVariantList sortedValues(sorted.cbegin(), sorted.cend());
    {
        auto store = open();
        Box &box = store->openBox(QStringLiteral("keys"));
        // Integer 1 and text "1" are two keys.
        for (const BoxKey &key : {BoxKey("b"), BoxKey(10), BoxKey("1"), BoxKey(-3), BoxKey(""), BoxKey(1), BoxKey("a")})
            box.put(key, describe({key}).first());
        EXPECT_EQ(describe(box.keys()), sorted);
        EXPECT_EQ(box.values(), sortedValues);
    }
    auto store = open();
    const Box &box = store->openBox(QStringLiteral("keys"));
    EXPECT_EQ(describe(box.keys()), sorted);
    EXPECT_EQ(box.values(), sortedValues);
}

TEST_F(BoxStoreTest, RemoveAndClearReachTheDiskAndSpareOtherBoxes)
{
    {
        auto store = open();
        Box &first = store->openBox(QStringLiteral("first"));
        Box &second = store->openBox(QStringLiteral("second"));
        // Opening an open box again gives the same object, not a second copy whose memory could
        // drift from the first.
        EXPECT_EQ(&store->openBox(QStringLiteral("first")), &first);
        // This reference was taken before the second box was opened, so opening a box must leave
        // earlier references valid.
        first.put(1, QStringLiteral("one"));
        first.put("two", 2);
        second.put(1, QStringLiteral("kept"));
        second.put("gone", true);
        second.remove("gone");
        // The second box holds key 1 too; its value is checked after reopening, so a delete that
        // ignored the box name would show up.
        first.remove(1);
        EXPECT_FALSE(first.containsKey(1));
        EXPECT_EQ(first.get(1, QStringLiteral("fallback")), QStringLiteral("fallback"));
        Box &third = store->openBox(QStringLiteral("third"));
        third.put("x", 1);
        third.put(2, 2);
        // Clears through the box looked up by name and then checks the earlier reference, which
        // must see the same, now empty, box.
        store->box(QStringLiteral("third")).clear();
        EXPECT_TRUE(third.isEmpty());
    }
    auto store = open();
    EXPECT_EQ(describe(store->openBox(QStringLiteral("first")).keys()), QStringList{"text two"});
    const Box &second = store->openBox(QStringLiteral("second"));
    EXPECT_EQ(describe(second.keys()), QStringList{"int 1"});
    EXPECT_EQ(second.get(1), QStringLiteral("kept"));
    EXPECT_TRUE(store->openBox(QStringLiteral("third")).isEmpty());
}

TEST_F(BoxStoreTest, AValueThatCannotBeStoredThrowsAndKeepsTheOldValue)
{
    // The loop wraps this empty list 200 times, giving 201 levels, which is past the depth the
    // store accepts.
    QVariant tooDeep = QVariantList{};
    for (int i = 0; i < 200; ++i)
        tooDeep = QVariantList{tooDeep};
    // The same unencodable record is tried alone, in a list and in a record, since the failure
    // must come out of nested writes too. The quint64 maximum, 18446744073709551615, is above the
    // qint64 maximum and would turn negative if it were simply cast.
    const struct {
        const char *name;
        QVariant value;
    } cases[] = {
        {"record without adapter", QVariant::fromValue(Unregistered{1})},
        {"inside a list", QVariantList{1, QVariant::fromValue(Unregistered{1})}},
        {"inside a record", QVariant::fromValue(Marker{{}, 0, 0, 0, false, QVariant::fromValue(Unregistered{1})})},
        {"type without encoding", QByteArray("raw")},
        {"unsigned above the int64 range", std::numeric_limits<quint64>::max()},
        {"nested too deeply", tooDeep},
        {"adapter that misreads its record", QVariant::fromValue(Misread{5})},
    };
    {
        auto store = open();
        Box &box = store->openBox(QStringLiteral("b"));
        box.put("k", QStringLiteral("old"));
        for (const auto &c : cases) {
            // Runs once over an existing key, where the old value must stay, and once on a fresh
            // key, where no entry may appear.
            EXPECT_THROW(box.put("k", c.value), BoxStoreError) << c.name;
            EXPECT_EQ(box.get("k"), QStringLiteral("old")) << c.name;
            EXPECT_THROW(box.put("new", c.value), BoxStoreError) << c.name;
            EXPECT_FALSE(box.containsKey("new")) << c.name;
        }
    }
    // A second store reads the file, so a rejected value that had reached the disk would be found
    // here.
    auto store = open();
    const Box &box = store->openBox(QStringLiteral("b"));
    EXPECT_EQ(describe(box.keys()), QStringList{"text k"});
    EXPECT_EQ(box.get("k"), QStringLiteral("old"));
}

TEST_F(BoxStoreTest, AFailedWriteThrowsAndLeavesMemoryAsItWas)
{
    auto store = open();
    Box &box = store->openBox(QStringLiteral("b"));
    box.put("k", QStringLiteral("old"));
    // Dropping the table through a separate connection makes the open store's next statements
    // fail, while the box still has its entry in memory.
    SqliteDatabase(databasePath()).exec("DROP TABLE entries");

    // If one of these calls changed memory before its statement had succeeded, the final get would
    // no longer return "old".
    EXPECT_THROW(box.put("k", QStringLiteral("new")), BoxStoreError);
    EXPECT_THROW(box.remove("k"), BoxStoreError);
    EXPECT_THROW(box.clear(), BoxStoreError);
    EXPECT_EQ(box.get("k"), QStringLiteral("old"));
}

// One record that cannot be read costs only itself: the box opens with the
// others, the record stays in the file exactly as it was (a read never
// deletes the user's data), and it is listed with its key and the reason.
TEST_F(BoxStoreTest, ARecordWhoseAdapterIsMissingIsLeftInTheFileAndOutOfMemory)
{
    const Marker marker{QStringLiteral("m"), 0, 1, 1, true, {}};
    {
        auto store = open();
        Box &box = store->openBox(QStringLiteral("records"));
        box.put("plain", 1);
        box.put("marker", QVariant::fromValue(marker));
    }
    // Taken once the first store is closed, as the reference for what must still be in the row
    // after a store without the adapter has used the box.
    const QByteArray storedMarker = storedValue("records", "marker");
    {
        auto store = open(false);
        Box &box = store->openBox(QStringLiteral("records"));
        EXPECT_EQ(describe(box.keys()), QStringList{"text plain"});
        EXPECT_FALSE(box.containsKey("marker"));
        ASSERT_EQ(box.skippedEntries().size(), 1u);
        // The skipped entry names a text key in quotes, which sets it apart from an integer key.
        EXPECT_EQ(box.skippedEntries()[0].key, "\"marker\"");
        EXPECT_THAT(box.skippedEntries()[0].reason.toStdString(), ::testing::HasSubstr("type id 7"));
        // The rest of the box works as ever.
        box.put("more", true);
    }
    // The put of "more" went to the same box, so this also shows that writing one entry leaves the
    // others' rows alone.
    EXPECT_EQ(storedValue("records", "marker"), storedMarker);

    // With its adapter back, the record reads again.
    auto store = open();
    const Box &box = store->openBox(QStringLiteral("records"));
    EXPECT_TRUE(box.skippedEntries().empty());
    EXPECT_EQ(box.get("marker").value<Marker>(), marker);
    EXPECT_EQ(box.get("plain"), qint64(1));
    EXPECT_EQ(box.get("more"), true);
}

TEST_F(BoxStoreTest, ACorruptedRecordIsSkippedLeftAsItIsAndNeverCrashes)
{
    // The payload nests a list, a text, a map and a number, so the cuts and flips below reach
    // lengths, counts and inner tags as well as plain fields. By the layout checked above the
    // record takes 58 bytes: 27 for the tag and fixed fields, 31 for the payload.
    const Marker marker{QStringLiteral("name"), 3, 12345, 1.5, true,
                        QVariantList{QStringLiteral("x"), QVariantMap{{QStringLiteral("k"), qint64(-7)}}}};
    {
        auto store = open();
        Box &box = store->openBox(QStringLiteral("b"));
        box.put("k", QVariant::fromValue(marker));
        box.put("good", QStringLiteral("kept"));
    }
    const QByteArray valid = storedValue("b", "k");
    ASSERT_FALSE(valid.isEmpty());

    // Opens the box with the record's bytes replaced; the reason it was
    // skipped, or nothing when it read.
    auto openWith = [&](const QByteArray &blob) -> std::optional<QString> {
        {
            // The inner scope closes this connection before the store opens the file.
            SqliteDatabase db(databasePath());
            db.prepare("UPDATE entries SET value = ?1 WHERE key = 'k'").bindBlob(1, blob).run();
        }
        auto store = open();
        const Box &box = store->openBox(QStringLiteral("b"));
        EXPECT_EQ(box.get("good"), QStringLiteral("kept")) << "the other record opens";
        EXPECT_EQ(storedValue("b", "k"), blob) << "the row is left as it is";
        if (box.skippedEntries().empty())
            return std::nullopt;
        EXPECT_EQ(box.skippedEntries().size(), 1u);
        EXPECT_EQ(box.skippedEntries()[0].key, "\"k\"");
        EXPECT_FALSE(box.containsKey("k"));
        return box.skippedEntries()[0].reason;
    };

    // Covers each proper prefix, from no bytes at all to one short of the whole. Lengths and
    // counts stand ahead of their content, so the decoder can tell that something is missing
    // wherever the cut falls.
    for (qsizetype size = 0; size < valid.size(); ++size) {
        const std::optional<QString> reason = openWith(valid.left(size));
        ASSERT_TRUE(reason) << "read a value cut to " << size << " bytes";
        EXPECT_THAT(reason->toStdString(), ::testing::HasSubstr("Not enough bytes available.")) << size;
    }
    // Decoding must use up the whole blob; a complete value followed by one more byte counts as
    // damage.
    EXPECT_TRUE(openWith(valid + '\0')) << "a byte after the value";

    // Any single damaged byte either still decodes or is skipped.
    for (qsizetype at = 0; at < valid.size(); ++at) {
        // Flips the lowest bit, the highest bit or the whole byte: three openings for each of the
        // 58 positions, 174 in all.
        for (const char mask : {char(0x01), char(0x80), char(0xff)}) {
            QByteArray damaged = valid;
            damaged[at] = char(damaged[at] ^ mask);
            // The result is ignored because both outcomes are allowed: a changed bit in the weight
            // merely gives another number. The checks inside openWith still apply to each variant.
            openWith(damaged);
        }
    }
    // With the original bytes back the record reads again, so the earlier failures left nothing
    // behind that blocks it.
    EXPECT_FALSE(openWith(valid));
}

// A row whose key column does not hold a key of its kind is skipped the same
// way, and the reason names what is wrong with it.
TEST_F(BoxStoreTest, AKeyOfTheWrongTypeIsSkippedNamingWhatItHolds)
{
    // The temporary store creates the table and is gone at the end of the statement, before rows
    // are written by hand.
    open()->openBox(QStringLiteral("b")).put("good", 1);
    const struct {
        // Pasted into the INSERT as it stands, so a case can choose the SQL type of the key. Kind
        // 0 marks an integer key and kind 1 a text key.
        const char *kindAndKey; // as SQL values
        const char *key;        // as the skipped entry names it; empty: not checked
        const char *reason;
    } cases[] = {
        {"0, 'seven'", "\"seven\"", "an integer key stored as a text"},
        {"0, 2.5", "2.5", "an integer key stored as a real number"},
        {"1, 12", "12", "a text key stored as an integer"},
        {"1, x'00ff'", "", "a text key stored as a blob"},
        {"9, 'odd'", "\"odd\"", "a key of unknown kind 9"},
    };
    for (const auto &c : cases) {
        {
            SqliteDatabase db(databasePath());
            // Removes the row of the case before, so each pass meets exactly one bad row. IS NOT
            // would match a NULL key as well, which <> would not.
            db.exec("DELETE FROM entries WHERE key IS NOT 'good'");
            // The value is a valid integer 1: only the key is wrong.
            const std::string insert = std::string("INSERT INTO entries (box, kind, key, value) VALUES ('b', ") +
                                       c.kindAndKey + ", x'0100000000000000f03f')";
            db.exec(insert.c_str());
        }
        auto store = open();
        const Box &box = store->openBox(QStringLiteral("b"));
        EXPECT_EQ(describe(box.keys()), QStringList{"text good"}) << c.kindAndKey;
        ASSERT_EQ(box.skippedEntries().size(), 1u) << c.kindAndKey;
        if (*c.key) {
            EXPECT_EQ(box.skippedEntries()[0].key, c.key) << c.kindAndKey;
        }
        EXPECT_EQ(box.skippedEntries()[0].reason, c.reason) << c.kindAndKey;
    }
}

TEST_F(BoxStoreTest, RegisteringATakenTypeIdOrValueTypeThrows)
{
    auto store = open();
    // The refusals below are judged against this state: 7 is taken and 9 is free.
    EXPECT_TRUE(store->isAdapterRegistered(kMarkerTypeId));
    EXPECT_FALSE(store->isAdapterRegistered(9));

    const struct {
        const char *name;
        // A factory, because registering takes ownership through a unique_ptr, which cannot be
        // copied out of the table. The ids probe the tag byte, which is 32 plus the id: 223 gives
        // 255, the last that fits, and 224 would give 256.
        std::function<std::unique_ptr<BoxTypeAdapter>()> make;
    } cases[] = {
        {"taken type id", [] { return std::make_unique<UnregisteredAdapter>(kMarkerTypeId); }},
        {"taken value type", [] { return std::make_unique<MarkerAdapter>(9); }},
        {"negative type id", [] { return std::make_unique<UnregisteredAdapter>(-1); }},
        {"type id beyond the tag byte", [] { return std::make_unique<UnregisteredAdapter>(224); }},
        {"no adapter", [] { return std::unique_ptr<BoxTypeAdapter>(); }},
    };
    for (const auto &c : cases)
        EXPECT_THROW(store->registerAdapter(c.make()), BoxStoreError) << c.name;
    // The Marker adapter offered under 9 was refused for its value type, and the refusal must not
    // leave the id taken.
    EXPECT_FALSE(store->isAdapterRegistered(9));

    // The first registration still holds.
    const Marker marker{QStringLiteral("m"), 0, 2, 0, false, {}};
    store->openBox(QStringLiteral("b")).put("m", QVariant::fromValue(marker));
    // Read by a second store while the first is still open, so the record comes from the file and
    // not from the first store's memory.
    EXPECT_EQ(open()->openBox(QStringLiteral("b")).get("m").value<Marker>(), marker);
}

TEST(BoxStoreOpening, AFolderThatCannotBeUsedThrows)
{
    QTemporaryDir dir;
    // An ordinary file stands where a folder is needed. Used directly it is not a folder, and with
    // "/inside" added the folder cannot be created beneath it.
    const QString plainFile = dir.filePath(QStringLiteral("plain_file"));
    QFile file(plainFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    const QString notADatabase = dir.filePath(QStringLiteral("not_a_database"));
    ASSERT_TRUE(QDir().mkpath(notADatabase));
    QFile garbage(notADatabase + QStringLiteral("/boxes.sqlite"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // 23 bytes repeated 200 times give 4600 bytes of text. The file must not be empty, because
    // SQLite takes an empty file for a new database.
    garbage.write(QByteArray("this is not a database\n").repeated(200));
    // Closing flushes the buffered text, so the store finds the full content when it opens the
    // file.
    garbage.close();

    for (const QString &folder : {QString(), plainFile, plainFile + QStringLiteral("/inside"), notADatabase})
        EXPECT_THROW(BoxStore store(folder), BoxStoreError) << folder.toStdString();
}
