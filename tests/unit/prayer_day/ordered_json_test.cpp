#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "utils/ordered_json.h"

TEST(OrderedJson, KeepsKeyOrderTypesAndTextThroughARoundTrip)
{
    const OrderedVariantMap hijri{{"day", "1"},
                                  {"month", QVariant::fromValue(OrderedVariantMap{{"number", 9}, {"en", "Ramadan"}})},
                                  {"year", "1446"}};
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
    EXPECT_EQ(direct.value("zone_id").metaType().id(), QMetaType::Int);
    EXPECT_EQ(direct.value("big").metaType().id(), QMetaType::LongLong);
}
