/*
 * Checks the JSON text form of OrderedVariantMap and the map itself. The tests write a map with
 * ordered_json::write, read it back with readObject and compare key order, values and the text
 * itself, because cached days are kept as such text. readObject gives an empty optional for broken
 * text, for a top level that is not an object and for nesting beyond its limit, so a test looks
 * inside only after it knows there is a result. The last test is mainly about the map: its order,
 * replacement and independent copies.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "utils/ordered_json.h"

TEST(OrderedJson, KeepsKeyOrderTypesAndTextThroughARoundTrip)
{
    // The month is a map inside this map, which itself goes into the day below, so the round trip
    // has to restore maps two levels down.
    const OrderedVariantMap hijri{{"day", "1"},
                                  {"month", QVariant::fromValue(OrderedVariantMap{{"number", 9}, {"en", "Ramadan"}})},
                                  {"year", "1446"}};
    // The keys are deliberately not alphabetical: a sorting container on the way, such as
    // QJsonObject, would put "alpha" before "zeta" and fail the keys check. 1 << 40 is
    // 1099511627776, too large for a 32-bit int. The space after \x07 is needed, because a hex
    // escape takes in every hex digit that follows and the A of "Arabic" is one.
    const OrderedVariantMap day{
        {"zeta", "first written"},
        {"alpha", QString::fromUtf8("quote \" backslash \\ tab \t newline \n bell \x07 Arabic رمضان İ")},
        {"whole", 42},
        {"large", qint64(1) << 40},
        {"fraction", 2.5},
        {"flag", true},
        {"nothing", QVariant::fromValue(nullptr)},
        {"list", QVariantList{1, "two", QVariant::fromValue(nullptr)}},
        {"hijri", QVariant::fromValue(hijri)},
    };
    const QString text = ordered_json::write(day);
    // Any JSON reader reads the same values.
    ASSERT_FALSE(QJsonDocument::fromJson(text.toUtf8()).isNull()) << text.toStdString();

    const auto back = ordered_json::readObject(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->keys(), day.keys());
    EXPECT_EQ(*back, day);
    EXPECT_EQ(ordered_json::write(*back), text);
}

TEST(OrderedJson, ReadsOnlyAnObjectAndRejectsBrokenText)
{
    // The array and the bare string are valid JSON but are refused, as only an object can become a
    // map. Most other refused rows break the grammar in one spot, such as a comma before the
    // brace, a leading zero or text after the end. Spaces around an object are fine.
    const struct {
        const char *text;
        bool object;
    } cases[] = {
        {R"({"a": 1, "b": [true, false, null], "c": {"d": "\u00e9\ud83d\ude00"}})", true},
        {R"(  {}  )", true},
        {R"([1, 2])", false},
        {R"("text")", false},
        {R"({"a": 1,})", false},
        {R"({"a": 01})", false},
        {R"({"a": "unterminated})", false},
        {R"({"a": 1} trailing)", false},
        {R"({a: 1})", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ordered_json::readObject(QString::fromUtf8(c.text)).has_value(), c.object) << c.text;

    // The raw literal leaves the escapes for the reader to decode. The pair d83d, de00 has to join
    // into one character: 0x10000 + (0x3d << 10) + 0x200 = 0x1f600.
    const auto escaped = ordered_json::readObject(QStringLiteral(R"({"c": "\u00e9\ud83d\ude00"})"));
    EXPECT_EQ(escaped->value("c").toString(), QString::fromUtf8("é😀"));
}

TEST(OrderedJson, ABackendRowReadsAsItsCachedCopyDoes)
{
    const QJsonObject row = QJsonDocument::fromJson(R"({"zone_id": 3, "fajr": "2025-03-01T04:58:00+05:30",
                                                        "sehr": null, "ratio": 0.5, "big": 10000000000})")
                                .object();
    const OrderedVariantMap direct = ordered_json::fromJsonObject(row);
    EXPECT_EQ(ordered_json::readObject(ordered_json::write(direct)), direct);
    // 3 fits an int, while 10000000000 is beyond 2147483647 and must become a 64-bit integer
    // rather than a double.
    EXPECT_EQ(direct.value("zone_id").metaType().id(), QMetaType::Int);
    EXPECT_EQ(direct.value("big").metaType().id(), QMetaType::LongLong);
}

// Nesting is bounded, so a damaged or hostile cached text cannot exhaust the
// stack: 64 levels read, deeper texts are refused whole.
TEST(OrderedJson, NestingDeeperThanSixtyFourLevelsIsRefused)
{
    // The enclosing object counts as a level too, so 63 arrays make 64 levels and are read, while
    // 64 arrays make 65 and are refused.
    const auto nested = [](int arrays, QChar open, QChar close) {
        return QStringLiteral("{\"a\":") + QString(arrays, open) + QString(arrays, close) + QLatin1Char('}');
    };
    // The innermost 1 is no level of its own: objects(2) gives {"k":{"k":1}}, two levels.
    const auto objects = [](int levels) {
        QString text;
        for (int i = 0; i < levels; ++i)
            text += QStringLiteral("{\"k\":");
        text += QStringLiteral("1");
        return text + QString(levels, QLatin1Char('}'));
    };
    const struct {
        const char *name;
        QString text;
        bool read;
    } cases[] = {
        {"63 arrays in the object", nested(63, '[', ']'), true},
        {"64 arrays in the object", nested(64, '[', ']'), false},
        {"64 objects", objects(64), true},
        {"65 objects", objects(65), false},
        {"38,000 open arrays, never closed", QStringLiteral("{\"a\":") + QString(38000, QLatin1Char('[')), false},
        {"a million open objects", QStringLiteral("{\"k\":").repeated(1000000), false},
    };
    // The last two texts are never closed and would be refused in any case; what counts is that
    // the reader returns at all instead of using up the stack.
    for (const auto &c : cases)
        EXPECT_EQ(ordered_json::readObject(c.text).has_value(), c.read) << c.name;
}

// Large maps look keys up through an index; order, replacement in place and
// equality behave as for the small maps of a day.
TEST(OrderedVariantMap, AWideMapKeepsItsOrderAndReplacesInPlace)
{
    OrderedVariantMap map;
    QStringList expectedKeys;
    // Keys run down from k999 to k0 while values run up from 0, so k999 holds 0, k500 holds 499
    // and k0 holds 999. Neither sorted keys nor a lost insertion order could pass the keys check.
    for (int i = 0; i < 1000; ++i) {
        const QString key = QStringLiteral("k%1").arg(999 - i);
        map.insert(key, i);
        expectedKeys << key;
    }
    // k999 is the first entry and k500 lies in the middle. Replacing them must neither add an
    // entry nor move the key to the end.
    map.insert(QStringLiteral("k999"), QStringLiteral("first, replaced"));
    map.insert(QStringLiteral("k500"), QStringLiteral("middle, replaced"));
    EXPECT_EQ(map.size(), 1000);
    EXPECT_EQ(map.keys(), expectedKeys);
    EXPECT_EQ(map.value(QStringLiteral("k999")), QStringLiteral("first, replaced"));
    EXPECT_EQ(map.value(QStringLiteral("k500")), QStringLiteral("middle, replaced"));
    EXPECT_EQ(map.value(QStringLiteral("k0")), 999);
    EXPECT_TRUE(map.contains(QStringLiteral("k1")));
    EXPECT_FALSE(map.contains(QStringLiteral("k1000")));
    EXPECT_FALSE(map.value(QStringLiteral("absent")).isValid());

    // A copy changed on its own leaves the original as it was.
    OrderedVariantMap copy = map;
    copy.insert(QStringLiteral("added"), true);
    copy.insert(QStringLiteral("k0"), 0);
    EXPECT_FALSE(map.contains(QStringLiteral("added")));
    EXPECT_EQ(map.value(QStringLiteral("k0")), 999);
    EXPECT_EQ(copy.value(QStringLiteral("k0")), 0);

    // Through a JSON text and back, with the last of two equal keys winning
    // in the first one's place.
    const auto back = ordered_json::readObject(ordered_json::write(map));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, map);
    const auto duplicate = ordered_json::readObject(QStringLiteral(R"({"a":1,"b":2,"a":3})"));
    ASSERT_TRUE(duplicate);
    EXPECT_EQ(duplicate->keys(), (QStringList{"a", "b"}));
    EXPECT_EQ(duplicate->value(QStringLiteral("a")), 3);
}
