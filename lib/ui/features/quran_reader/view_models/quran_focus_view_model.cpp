/*
 * Holds one snapshot of the reader's state and its callbacks, and works out the focus view's
 * texts, sizes and progress from it on demand. No derived value is cached, so it is enough for
 * update() to swap both members and emit changed() for bound properties to catch up. Taps go the
 * other way, through call(), with a busy check first for moving between ayahs and ending the
 * session.
 */
#include "ui/features/quran_reader/view_models/quran_focus_view_model.h"

#include <algorithm>
#include <cmath>

#include "ui/core/user_action.h"
#include "utils/guarded.h"

const QString QuranFocusViewModel::kNoTranslation = QStringLiteral("Translation is unavailable for this ayah.");

namespace {

constexpr int kLongAyahWords = 9;

} // namespace

QuranFocusViewModel::QuranFocusViewModel(QObject *parent) : QObject(parent) {}

void QuranFocusViewModel::update(QuranFocusInputs inputs, QuranFocusActions actions)
{
    m_inputs = std::move(inputs);
    m_actions = std::move(actions);
    // Emitted after both members are replaced, so a binding that re-reads now sees inputs and
    // actions of the same build.
    emit changed();
}

QString QuranFocusViewModel::progressText() const
{
    // The raw count is shown: 12 ayahs on a goal of 10 read "12 of 10" here, while progressValue()
    // stops at 1.
    return QStringLiteral("Today · %1 of %2 ayahs").arg(m_inputs.todayCount).arg(m_inputs.dailyGoal);
}

qreal QuranFocusViewModel::progressValue() const
{
    // A goal of zero or less counts as met, which also keeps a zero divisor out of the division
    // below.
    if (m_inputs.dailyGoal <= 0)
        return 1;
    // The cast makes this a real division: 3 of 10 gives 0.3, where whole numbers would give 0.
    return std::clamp(qreal(m_inputs.todayCount) / m_inputs.dailyGoal, 0.0, 1.0);
}

QString QuranFocusViewModel::ayahLine() const
{
    return QStringLiteral("AYAH %1 / %2").arg(m_inputs.verse.verseNumber).arg(m_inputs.verseCount);
}

bool QuranFocusViewModel::longAyah() const
{
    const QList<QuranWord> &words = m_inputs.verse.words;
    // The limit itself is still short: nine words plus a glyph that is no word count as 9 and keep
    // the large size; a tenth word makes the ayah long.
    return std::count_if(words.begin(), words.end(), [](const QuranWord &word) { return word.isWord(); }) >
           kLongAyahWords;
}

// A line is 68 (58 for a long ayah) times the scale high.
qreal QuranFocusViewModel::arabicSize() const { return (longAyah() ? 27 : 32) * m_inputs.fontScale; }
// Uses the same test and scale as arabicSize(), so the two move together: at scale 1.5 a long ayah
// has size 40.5 and line height 87.
qreal QuranFocusViewModel::arabicLineHeight() const { return (longAyah() ? 58 : 68) * m_inputs.fontScale; }

QString QuranFocusViewModel::bookmarkTooltip() const
{
    return m_inputs.isBookmarked ? QStringLiteral("Edit bookmark") : QStringLiteral("Bookmark ayah");
}

QString QuranFocusViewModel::repeatTooltip() const
{
    return m_inputs.isRepeating ? QStringLiteral("Stop repeating ayah") : QStringLiteral("Repeat ayah");
}

QString QuranFocusViewModel::translationText() const
{
    const std::optional<QString> &translation = m_inputs.verse.translation;
    return translation && !translation->isEmpty() ? *translation : kNoTranslation;
}

QString QuranFocusViewModel::playerSubtitle() const
{
    return m_inputs.surahName + QStringLiteral(" · Ayah ") + QString::number(m_inputs.verse.verseNumber);
}

bool QuranFocusViewModel::scrollsAsOneColumn(qreal availableHeight)
{
    return !std::isinf(availableHeight) && availableHeight < kFullLayoutHeight;
}

void QuranFocusViewModel::chooseMode(bool mushaf) const
{
    if (mushaf)
        call(m_actions.openMushaf);
}

void QuranFocusViewModel::readNext() const
{
    // Checked again at the call, since QML can invoke this whatever state its button is in.
    if (!m_inputs.isBusy)
        call(m_actions.readNext);
}

void QuranFocusViewModel::finishSession() const
{
    if (!m_inputs.isBusy)
        call(m_actions.finishSession);
}

void QuranFocusViewModel::previous() const
{
    if (!m_inputs.isBusy)
        call(m_actions.previous);
}

// Called from a copy: an action may rebuild the view, which replaces the
// actions while this one runs.
void QuranFocusViewModel::call(std::function<void()> action)
{
    if (action)
        user_action::run(QStringLiteral("quran focus view action"), action);
}

#include "moc_quran_focus_view_model.cpp"
