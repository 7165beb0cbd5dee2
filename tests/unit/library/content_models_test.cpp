/*
 * Tests the logic behind the content screens: markup parsing for expandable text, the ordering and
 * loading of dua categories, and the filter and colours of the feelings list. Pure functions are
 * checked against tables of inputs and results. The loading tests run the load() coroutine to its
 * end with runTask, over a fixture pack or a fixed list of categories, and then inspect the state,
 * the cards and the routes that a recording navigator collected.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "data/repositories/dua_repository.h"
#include "dua_pack_fixture.h"
#include "qt_printers.h"
#include "task_wait.h"
#include "ui/core/widgets/expandable_content_section.h"
#include "ui/features/content/view_models/duas_screen_model.h"
#include "ui/features/content/view_models/feelings_model.h"
#include "ui/features/content/view_models/library_home_navigator.h"

namespace {

using Spans = QList<ContentSpan>;

ContentSpan base(const QString &text) { return {text, false}; }
ContentSpan bold(const QString &text) { return {text, true}; }

TEST(ExpandableContentTest, SpansFollowTheThreeMarkups)
{
    const QString para = QStringLiteral("\n\n");
    // A dash becomes a bullet only when a space follows, whereas "•" needs none; both give the
    // bullet and two spaces. A line opening with a fence is dropped when another line follows, but
    // "```word" stays. Bold marks that are empty or unclosed remain as typed. Paragraphs are
    // trimmed and joined by one "\n\n" span, and text of nothing but whitespace is returned
    // untouched.
    const QList<std::pair<QString, Spans>> cases{
        {"- x", {base("•  x")}},
        {"•x", {base("•  x")}},
        {"•   x", {base("•  x")}},
        {"   - x", {base("•  x")}},
        {"-x", {base("-x")}},
        {"```\nword", {base("word")}},
        {"``` ```\nword", {base("word")}},
        {"```word", {base("```word")}},
        {"**one** and **two**", {bold("one"), base(" and "), bold("two")}},
        {"a ****", {base("a ****")}},
        {"**open only", {base("**open only")}},
        {"قال **الحمد لله**", {base("قال "), bold("الحمد لله")}},
        {"first\n\n  second  \r\n\nthird", {base("first"), base(para), base("second"), base(para), base("third")}},
        {" \n\n  ", {base(" \n\n  ")}},
        {"", {base("")}},
    };
    for (const auto &[content, spans] : cases) {
        SCOPED_TRACE(content.toStdString());
        EXPECT_EQ(ExpandableContent::buildSpans(content), spans);
    }
}

TEST(ExpandableContentTest, TextsReachTheBodyEscapedAndTheToggleNeedsMoreThan220Units)
{
    // Text is escaped before the bold tags are added, so a typed <b> shows as characters inside a
    // real one. A single newline already separates paragraphs: it becomes the "\n\n" span and so
    // two <br> tags.
    EXPECT_EQ(ExpandableContent::toHtml(ExpandableContent::buildSpans("<i>x</i> & **<b>**\nnext")),
              "&lt;i&gt;x&lt;/i&gt; &amp; <b>&lt;b&gt;</b><br><br>next");
    ExpandableContent content;
    // 220 is the last length without a toggle and 221 the first with one. QString counts UTF-16
    // units, so a character outside the basic plane counts twice.
    content.setContent(QString(220, QLatin1Char('a')));
    EXPECT_FALSE(content.hasToggle());
    content.setContent(QString(221, QLatin1Char('a')));
    EXPECT_TRUE(content.hasToggle());
}

// Sorting compares numbers, not text, so 2 comes before 10. The number may stand anywhere in the
// name, as in "Top 40 Duas". A name without one goes to the end, and a number too large to read
// goes even after that, which is why "Long" follows "Ramadan".
TEST(DuasScreenModelTest, CategoriesAreOrderedByTheirFirstNumber)
{
    const auto names = [](const QList<DuaCategory> &categories) {
        QStringList list;
        for (const DuaCategory &category : categories)
            list << DuasScreenModel::displayName(category.name);
        return list;
    };
    EXPECT_EQ(names(DuasScreenModel::sorted({{"10. Travel"}, {"2. Evening"}, {"Ramadan"}, {"1. Morning"}})),
              QStringList({"Morning", "Evening", "Travel", "Ramadan"}));
    // A number too long to read sorts last instead of failing the load.
    EXPECT_EQ(names(DuasScreenModel::sorted({{"99999999999999999999 Long"}, {"Ramadan"}, {"Top 40 Duas"}})),
              QStringList({"Top 40 Duas", "Ramadan", "Long"}));
}

TEST(DuasScreenModelTest, DisplayNamesAndWatermarks)
{
    // Only a number at the start is removed, along with the spaces and the ".", "-" or ")" after
    // it. "Ramadan 2" therefore stays whole, and a bare "7" leaves an empty name.
    const QList<std::pair<QString, QString>> names{
        {"12-Evening", "Evening"}, {"3) Travel", "Travel"}, {"Ramadan 2", "Ramadan 2"}, {"7", ""}, {" 1 . Morning", "Morning"}};
    for (const auto &[name, shown] : names)
        EXPECT_EQ(DuasScreenModel::displayName(name), shown) << name.toStdString();

    EXPECT_EQ(DuasScreenModel::normalizeKey("Before Sleep"), "beforesleep");
    // The order number does not get in the way: "12. Ramadan" still finds its word. Names that
    // match nothing, such as "7", share the general word that "Dua for Parents" also gets.
    const QList<std::pair<QString, QString>> words{
        {"Before Sleep", "قَبْلَ النَّوْم"},
        {"Morning Adhkar", "الصَّبَاح"},     // from the keyword chain
        {"Dua for Parents", "دُعَاء"},
        {"7", "دُعَاء"},
        {"12. Ramadan", "رَمَضَان"},
        {"In the House", "البَيْت"},
    };
    for (const auto &[name, word] : words)
        EXPECT_EQ(DuasScreenModel::watermark(name), word) << name.toStdString();
    // The colours repeat after eight entries, so index 8 wraps to 0 and a long list cannot run
    // past the table.
    EXPECT_EQ(DuasScreenModel::palette(8), DuasScreenModel::palette(0));
    EXPECT_EQ(DuasScreenModel::palette(0), (QList<QColor>{QColor(0xA6, 0x6B, 0xFF), QColor(0x7B, 0x3F, 0xE0)}));
}

// Records each route with its arguments and completes at once, so opening a card in a test
// involves no real screen. The fixture and the model share the object, which lets a test read it
// after the model has acted.
class RecordingNavigator : public LibraryHomeNavigator {
public:
    QCoro::Task<> push(QString route, QVariantMap args) override
    {
        pushed.append({route, args});
        co_return;
    }
    bool canPop() const override { return false; }
    void lightTick() override { ++ticks; }

    QList<std::pair<QString, QVariantMap>> pushed;
    int ticks = 0;
};

class DuasScreenModelLoadTest : public testing::Test {
protected:
    QTemporaryDir folder;
    std::shared_ptr<RecordingNavigator> navigator = std::make_shared<RecordingNavigator>();
};

TEST_F(DuasScreenModelLoadTest, ShowsTheFixtureFeaturedFirstAndOpensACardsReader)
{
    DuaFixturePack pack(folder.path());
    DuasScreenModel model(std::make_shared<DuaRepository>(pack.service()), navigator);
    runTask(model.load());
    ASSERT_EQ(model.state(), DuasScreenModel::Loaded);
    const QVariantList cards = model.cards();
    ASSERT_EQ(cards.size(), dua_fixture::duaCategoriesWithDuas().size());
    EXPECT_EQ(cards.first().toMap().value("displayName"), "Morning");
    EXPECT_EQ(cards.at(1).toMap().value("displayName"), "Evening");
    model.openCategory(0);
    ASSERT_EQ(navigator->pushed.size(), 1);
    EXPECT_EQ(navigator->pushed.first().first, "DuaDetailScreen");
    // The route carries the stored name "1. Morning", not the "Morning" shown on the card. Passing
    // the display name instead would fail here.
    EXPECT_EQ(navigator->pushed.first().second.value("category"), "1. Morning");
    EXPECT_EQ(navigator->ticks, 1);
}

TEST_F(DuasScreenModelLoadTest, APackNotReadyFailsAndARetryLoadsAgain)
{
    DuaFixturePack pack(folder.path(), /*makeReady=*/false);
    DuasScreenModel model(std::make_shared<DuaRepository>(pack.service()), navigator);
    // The failure ends up in the model's state; load() itself finishes without throwing, and the
    // same model can be loaded again.
    runTask(model.load());
    EXPECT_EQ(model.state(), DuasScreenModel::Failed);
    runTask(pack.service()->ensureReady());
    // Connected after the first attempt, so the list holds only the retry's states. It must pass
    // through Loading again and emit exactly two changes.
    QList<DuasScreenModel::State> states;
    QObject::connect(&model, &DuasScreenModel::changed, [&]() { states << model.state(); });
    runTask(model.load());
    EXPECT_EQ(states, (QList<DuasScreenModel::State>{DuasScreenModel::Loading, DuasScreenModel::Loaded}));
}

// Serves a given list in place of the pack. The base class gets a null service, so a test may rely
// only on the overridden fetch.
class FixedDuas : public DuaRepository {
public:
    explicit FixedDuas(QList<DuaCategory> categories) : DuaRepository(nullptr), m_categories(std::move(categories)) {}
    // Returns a copy, so the stored list stays intact and a repeated load would see the same
    // categories.
    QCoro::Task<QList<DuaCategory>> fetchDuaCategories() override { co_return QList<DuaCategory>(m_categories); }

private:
    QList<DuaCategory> m_categories;
};

TEST_F(DuasScreenModelLoadTest, NoCategoryIsTheEmptyStateAndTheNinthRepeatsTheFirstColours)
{
    DuasScreenModel empty(std::make_shared<FixedDuas>(QList<DuaCategory>{}), navigator);
    runTask(empty.load());
    EXPECT_EQ(empty.state(), DuasScreenModel::Empty);

    QList<DuaCategory> nine;
    // The leading numbers 1 to 9 keep the sorted order equal to this order, so card 8 is "9. Part"
    // and takes the colours of card 0. Card 7 still has the eighth set.
    for (int i = 1; i <= 9; ++i)
        nine.append({QStringLiteral("%1. Part").arg(i)});
    DuasScreenModel model(std::make_shared<FixedDuas>(nine), navigator);
    runTask(model.load());
    const QVariantList cards = model.cards();
    ASSERT_EQ(cards.size(), 9);
    EXPECT_EQ(cards.at(8).toMap().value("colors"), cards.at(0).toMap().value("colors"));
    EXPECT_NE(cards.at(7).toMap().value("colors"), cards.at(0).toMap().value("colors"));
}

TEST(FeelingsModelTest, TheFilterKeepsCatalogueOrderAndDropsEmptyFamilies)
{
    const auto shown = [](const QString &query) {
        QStringList lines;
        for (const FeelingGroup &group : FeelingsModel::filtered(query))
            lines << group.title + ": " + group.feelings.join(", ");
        return lines;
    };
    // Matching ignores case and accepts any part of a feeling's name. Family titles are not
    // searched, so "Uplifted" finds nothing, and a family with no match disappears from the
    // result.
    EXPECT_EQ(shown("OUS"), QStringList({"Struggling: Anxious", "Unsettled: Nervous, Jealous, Envious, Aroused",
                                         "Uplifted: Curious"}));
    EXPECT_EQ(shown("an"), QStringList({"Struggling: Anxious, Angry", "Uplifted: Anticipation"}));
    EXPECT_EQ(shown(" Sad "), QStringList({"Struggling: Sad"}));
    EXPECT_EQ(shown("xyz"), QStringList());
    EXPECT_EQ(shown("Uplifted"), QStringList());
    // A query of spaces is trimmed to nothing and gives back the full catalogue rather than an
    // empty list.
    EXPECT_EQ(FeelingsModel::filtered("   "), FeelingsModel::catalogue());
    // Counts the feelings over all families, so one lost or added by accident changes the total
    // even when the searches above still pass.
    qsizetype total = 0;
    for (const FeelingGroup &group : FeelingsModel::catalogue())
        total += group.feelings.size();
    EXPECT_EQ(total, 51);
}

TEST(FeelingsModelTest, TheQueryIsTrimmedAndNamedWhenNothingMatches)
{
    FeelingsModel model(std::make_shared<RecordingNavigator>());
    // The trimmed text is what gets stored, so the message quotes xyz without the spaces the user
    // typed.
    model.setQuery("  xyz ");
    EXPECT_EQ(model.query(), "xyz");
    EXPECT_TRUE(model.groups().isEmpty());
    EXPECT_EQ(model.noMatchText(), "No feeling matches \"xyz\"");
}

TEST(FeelingsModelTest, FamilyTintsAndChipColours)
{
    // Names match exactly, so "grateful" gets the same fallback tint as the unknown "Homesick". A
    // single feeling is accepted too: "Nervous", listed under Unsettled, has a tint of its own
    // family.
    EXPECT_EQ(feelingFamilyTint("Grateful"), QColor::fromRgba(0xFFC9A227));
    EXPECT_EQ(feelingFamilyTint("grateful"), QColor::fromRgba(0xFF8E7FA3));
    EXPECT_EQ(feelingFamilyTint("Homesick"), QColor::fromRgba(0xFF8E7FA3));
    EXPECT_EQ(feelingFamilyTint("Nervous"), QColor::fromRgba(0xFF6FA8DC));
    // #6FA8DC is hsl(208.6°, 60.9 %, 64.9 %): saturation 92.9 %, lightness set.
    EXPECT_EQ(FeelingsModel::vivid(0xFF6FA8DC, 0.52), QColor(0x13, 0x8A, 0xF6));
    // At lightness 0.30 the spread between channels is 0.6 × 0.929 = 0.557. The highest is 0.30 +
    // 0.279 = 0.579, or 148 (0x94), and the lowest is 0.021, or 5 (0x05).
    EXPECT_EQ(FeelingsModel::vivid(0xFF6FA8DC, 0.30), QColor(0x05, 0x50, 0x94));
}

} // namespace
