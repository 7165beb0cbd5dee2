/*
 * Holds a fixed catalogue of feelings in families and turns it into the groups a QML screen draws.
 * The search text is kept trimmed in m_query; groups() filters the catalogue by it on each read
 * and derives the chip colours from each family's tint. The catalogue is one shared constant list,
 * so filtered, vivid and feelingFamilyTint work without a model instance. A single changed signal
 * serves every property and fires on a new query or when the navigator changes. A tapped feeling
 * leaves through the navigator, which opens its reader.
 */
#include "ui/features/content/view_models/feelings_model.h"

#include <algorithm>

#include "ui/core/color_math.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/user_action.h"
#include "ui/features/content/view_models/library_home_navigator.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

namespace {

// Used by the "Struggling" family and by the fallback of feelingFamilyTint, so a change here moves
// both together. The leading FF is the alpha byte, which fromRgba reads too; without it the colour
// would be transparent.
constexpr QRgb kStrugglingTint = 0xFF8E7FA3;

} // namespace

QColor feelingFamilyTint(const QString &feeling)
{
    // The match is on the whole name and its case: "sad" is not found under "Sad" and falls
    // through to the fallback colour. The catalogue lists each name in one family, so the first
    // match is the only one.
    for (const FeelingGroup &group : FeelingsModel::catalogue()) {
        if (group.feelings.contains(feeling))
            return QColor::fromRgba(group.tint);
    }
    return QColor::fromRgba(kStrugglingTint);
}

FeelingsModel::FeelingsModel(QObject *parent) : FeelingsModel(sl.get<LibraryHomeNavigator>(), parent) {}

FeelingsModel::FeelingsModel(std::shared_ptr<LibraryHomeNavigator> navigator, QObject *parent)
    : QObject(parent), m_navigator(std::move(navigator))
{
    // canGoBack is read from the navigator and not stored here, so QML learns of a new answer only
    // because this signal is passed on. The navigator is used without a null check, so it must be
    // set.
    connect(m_navigator.get(), &LibraryHomeNavigator::changed, this, &FeelingsModel::changed);
}

FeelingsModel::~FeelingsModel() = default;

const QList<FeelingGroup> &FeelingsModel::catalogue()
{
    // Built once, on the first call, and kept until the process ends, so callers may hold the
    // reference. The order of the families here is the order in which filtered and groups() return
    // them.
    static const QList<FeelingGroup> groups = {
        {QStringLiteral("Struggling"), QStringLiteral("ضِيق"), QStringLiteral("healing_outlined"), kStrugglingTint,
         {QStringLiteral("Sad"), QStringLiteral("Anxious"), QStringLiteral("Angry"), QStringLiteral("Overwhelmed"),
          QStringLiteral("Depressed"), QStringLiteral("Scared"), QStringLiteral("Lonely"), QStringLiteral("Hurt"),
          QStringLiteral("Tired"), QStringLiteral("Lost"), QStringLiteral("Desperate"), QStringLiteral("Defeated"),
          QStringLiteral("Humiliated"), QStringLiteral("Unloved"), QStringLiteral("Weak"), QStringLiteral("Guilty"),
          QStringLiteral("Regret"), QStringLiteral("Rage"), QStringLiteral("Hatred"), QStringLiteral("Suicidal"),
          QStringLiteral("Urge to Sin")}},
        {QStringLiteral("Unsettled"), QStringLiteral("قَلَق"), QStringLiteral("waves_outlined"), 0xFF6FA8DC,
         {QStringLiteral("Uncertain"), QStringLiteral("Confused"), QStringLiteral("Doubtful"), QStringLiteral("Nervous"),
          QStringLiteral("Uneasy"), QStringLiteral("Insecure"), QStringLiteral("Irritated"), QStringLiteral("Impatient"),
          QStringLiteral("Indecisive"), QStringLiteral("Jealous"), QStringLiteral("Envious"), QStringLiteral("Bored"),
          QStringLiteral("Lazy"), QStringLiteral("Greedy"), QStringLiteral("Offended"), QStringLiteral("Disbelief"),
          QStringLiteral("Hypocritical"), QStringLiteral("Nostalgic"), QStringLiteral("Desire"),
          QStringLiteral("Aroused")}},
        {QStringLiteral("Uplifted"), QStringLiteral("سَكِينَة"), QStringLiteral("wb_sunny_outlined"), 0xFFC9A227,
         {QStringLiteral("Grateful"), QStringLiteral("Happy"), QStringLiteral("Peaceful"), QStringLiteral("Content"),
          QStringLiteral("Love"), QStringLiteral("Confident"), QStringLiteral("Determined"), QStringLiteral("Satisfied"),
          QStringLiteral("Curious"), QStringLiteral("Anticipation")}},
    };
    return groups;
}

QList<FeelingGroup> FeelingsModel::filtered(const QString &query)
{
    const QString needle = query.trimmed().toLower();
    // An empty or blank query skips the filter and returns the whole catalogue.
    if (needle.isEmpty())
        return catalogue();
    QList<FeelingGroup> shown;
    for (const FeelingGroup &group : catalogue()) {
        // The copy keeps the title, Arabic word, glyph and tint; only its names are emptied and
        // refilled. The catalogue's own list is not touched.
        FeelingGroup matching = group;
        matching.feelings.clear();
        for (const QString &feeling : group.feelings) {
            // Both sides are in lower case and any part of the name may match: "love" finds
            // "Unloved" in Struggling and "Love" in Uplifted.
            if (feeling.toLower().contains(needle))
                matching.feelings.append(feeling);
        }
        // A family left without names is dropped, so the screen gets no empty headings; for "love"
        // that is Unsettled.
        if (!matching.feelings.isEmpty())
            shown.append(matching);
    }
    return shown;
}

QColor FeelingsModel::vivid(QRgb tint, qreal lightness)
{
    ColorMath::Hsl hsl = ColorMath::toHsl(QColor::fromRgba(tint));
    // The clamp keeps the raised saturation in range: 0.80 would become 1.12 and is held at 1.0.
    // The lightness below is replaced, not shifted, so all families come out equally light
    // whatever their tint.
    hsl.saturation = std::clamp(hsl.saturation + 0.32, 0.0, 1.0);
    hsl.lightness = lightness;
    return ColorMath::fromHsl(hsl);
}

void FeelingsModel::setQuery(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Compared after trimming, so a space typed after "sad" changes nothing and causes no rebuild
    // of the groups.
    if (trimmed == m_query)
        return;
    m_query = trimmed;
    emit changed();
}

QVariantList FeelingsModel::groups() const
{
    QVariantList groups;
    for (const FeelingGroup &group : filtered(m_query)) {
        // Both shades keep the hue of the family's tint and differ in lightness, 0.52 against
        // 0.30. The darker one is the lower end of the gradient and, made partly transparent, the
        // chip's shadow.
        const QColor top = vivid(group.tint, 0.52);
        const QColor shadow = vivid(group.tint, 0.30);
        // The label and its glyph read on both ends of the chip's gradient.
        const ColorMath::GradientText look = ColorMath::textAcross(top, shadow, 0.85);
        groups.append(QVariantMap{
            {QStringLiteral("title"), group.title},
            {QStringLiteral("arabic"), group.arabic},
            {QStringLiteral("glyph"), group.glyph},
            {QStringLiteral("tint"), QColor::fromRgba(group.tint)},
            {QStringLiteral("feelings"), group.feelings},
            {QStringLiteral("chipTop"), top},
            {QStringLiteral("chipBottom"), shadow},
            {QStringLiteral("chipShadow"), ColorMath::withOpacity(shadow, 0.45)},
            {QStringLiteral("chipText"), look.text},
            {QStringLiteral("chipSoftText"), look.softText},
            {QStringLiteral("chipScrim"), look.scrim},
        });
    }
    return groups;
}

QString FeelingsModel::noMatchText() const
{
    // Built from the query alone, without checking that nothing matched; it has a value even while
    // groups are shown.
    return QStringLiteral("No feeling matches \"") + m_query + QLatin1Char('"');
}

bool FeelingsModel::canGoBack() const { return m_navigator->canPop(); }

void FeelingsModel::openFeeling(const QString &feeling)
{
    m_navigator->lightTick();
    // The push is a task, and a void method called from QML cannot await it, so it is handed on
    // with a text that names the failure.
    user_action::spawn(QStringLiteral("feeling reader failed"),
                 m_navigator->push(QStringLiteral("FeelingDetailScreen"), QVariantMap{{QStringLiteral("feeling"), feeling}}));
}

MIQVERA_PHONE_ROUTE(Page, "FeelingsScreen", "qrc:/Miqvera/ui/features/content/views/FeelingsScreen.qml")

#include "moc_feelings_model.cpp"
