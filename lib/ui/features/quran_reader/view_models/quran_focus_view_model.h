/*
 * Carries the state of one ayah from the reader to QML and the user's choices back. The reader
 * fills the inputs and actions and passes both to update(), which replaces the former pair and
 * emits changed(). The properties share that one notify signal, so QML re-reads them together and
 * no property has a setter of its own. Getters return an input as it is or derive from it, with
 * longAyah() steering several sizes, while the invokables hand the matching callback to call().
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

#include "domain/models/quran/quran_verse.h"

// What the reader hands the focus view at each of its builds.
struct QuranFocusInputs {
    QuranVerse verse;
    // The total in ayahLine(), as the 7 in "AYAH 3 / 7".
    int verseCount = 0;
    int todayCount = 0;
    // The divisor of progressValue() and the second number of progressText(); 10 holds when the
    // reader sets nothing else.
    int dailyGoal = 10;
    QString surahName;
    QString subtitle;
    QString translationLabel;
    QString elapsedLabel;
    QString reciterName;
    bool isPlaying = false;
    bool isAudioLoading = false;
    // While true, readNext(), finishSession() and previous() do nothing; the other invokables
    // still run their actions.
    bool isBusy = false;
    bool isBookmarked = false;
    bool isRepeating = false;
    bool showTranslation = true;
    bool showWordByWord = true;
    // Multiplies the Arabic size and line height. The minimum height and the translation's sizes
    // do not follow it.
    double fontScale = 1.0;
    // No value and an empty text look the same to QML, because statusMessage() returns an empty
    // string for both.
    std::optional<QString> statusMessage;
};

// The focus view's actions; an absent one leaves its control disabled.
struct QuranFocusActions {
    // This and the callbacks below may be left empty: call() tests each before running it, so an
    // unset one makes its invokable do nothing.
    std::function<void()> back;
    std::function<void()> settings;
    std::function<void()> openMushaf;
    std::function<void()> bookmark;
    std::function<void()> dailyGoal;
    std::function<void()> listen;
    std::function<void()> repeat;
    std::function<void()> ayahActions;
    std::function<void()> exploreWords;
    std::function<void()> playPause;
    std::function<void()> chooseReciter;
    std::function<void()> openFullPlayer;
    std::function<void()> readNext;
    // When empty, finishEnabled() is false even if the reader is idle.
    std::function<void()> finishSession;
    // When empty, previousEnabled() is false even if the reader is idle.
    std::function<void()> previous;
};

// The one ayah in focus, as the focus view draws it: the Arabic text sized
// down for a long ayah, the progress strip, the translation or its
// fallback, the tooltips, what a busy reader leaves enabled, and the
// layout chosen by the height the view has.
class QuranFocusViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The reader makes it")
    Q_PROPERTY(QString surahName READ surahName NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString verseKey READ verseKey NOTIFY changed)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
    Q_PROPERTY(qreal progressValue READ progressValue NOTIFY changed)
    Q_PROPERTY(QString elapsedLabel READ elapsedLabel NOTIFY changed)
    Q_PROPERTY(QString ayahLine READ ayahLine NOTIFY changed)
    Q_PROPERTY(QString arabicText READ arabicText NOTIFY changed)
    Q_PROPERTY(bool longAyah READ longAyah NOTIFY changed)
    Q_PROPERTY(qreal arabicSize READ arabicSize NOTIFY changed)
    Q_PROPERTY(qreal arabicLineHeight READ arabicLineHeight NOTIFY changed)
    Q_PROPERTY(qreal arabicMinHeight READ arabicMinHeight NOTIFY changed)
    Q_PROPERTY(bool bookmarked READ bookmarked NOTIFY changed)
    Q_PROPERTY(QString bookmarkTooltip READ bookmarkTooltip NOTIFY changed)
    Q_PROPERTY(bool repeating READ repeating NOTIFY changed)
    Q_PROPERTY(QString repeatTooltip READ repeatTooltip NOTIFY changed)
    Q_PROPERTY(bool showTranslation READ showTranslation NOTIFY changed)
    Q_PROPERTY(QString translationLabel READ translationLabel NOTIFY changed)
    Q_PROPERTY(QString translationText READ translationText NOTIFY changed)
    Q_PROPERTY(qreal translationSize READ translationSize NOTIFY changed)
    Q_PROPERTY(qreal translationLineHeight READ translationLineHeight NOTIFY changed)
    Q_PROPERTY(bool showWordByWord READ showWordByWord NOTIFY changed)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY changed)
    Q_PROPERTY(QString reciterName READ reciterName NOTIFY changed)
    Q_PROPERTY(QString playerSubtitle READ playerSubtitle NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)
    Q_PROPERTY(bool audioLoading READ audioLoading NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool previousEnabled READ previousEnabled NOTIFY changed)
    Q_PROPERTY(bool finishEnabled READ finishEnabled NOTIFY changed)

public:
    // Compared with a strict less-than in scrollsAsOneColumn(): a height of 559 scrolls, 560 keeps
    // the full layout.
    static constexpr qreal kFullLayoutHeight = 560;
    static constexpr qreal kCompactAyahHeight = 380;
    // What translationText() returns for a translation that is absent or present but empty.
    static const QString kNoTranslation;

    explicit QuranFocusViewModel(QObject *parent = nullptr);

    // Both are taken by value and moved into the members. Pass the complete state each time: a
    // field left out falls back to its default rather than keeping its last value.
    void update(QuranFocusInputs inputs, QuranFocusActions actions);
    // Refers to the member itself, so the next update() changes what the caller sees; copy
    // whatever has to outlast it.
    const QuranFocusInputs &inputs() const { return m_inputs; }

    QString surahName() const { return m_inputs.surahName; }
    QString subtitle() const { return m_inputs.subtitle; }
    QString verseKey() const { return m_inputs.verse.verseKey; }
    QString progressText() const;
    // Today's count over the goal, clamped to 0..1.
    qreal progressValue() const;
    QString elapsedLabel() const { return m_inputs.elapsedLabel; }
    QString ayahLine() const;
    QString arabicText() const { return m_inputs.verse.tanzilHafsText(); }
    // More than nine words (other glyphs not counted).
    bool longAyah() const;
    qreal arabicSize() const;
    qreal arabicLineHeight() const;
    // Depends on the word count alone: at scale 1.5 a long ayah still gets 136, although its text
    // has grown.
    qreal arabicMinHeight() const { return longAyah() ? 136 : 112; }
    bool bookmarked() const { return m_inputs.isBookmarked; }
    QString bookmarkTooltip() const;
    bool repeating() const { return m_inputs.isRepeating; }
    QString repeatTooltip() const;
    bool showTranslation() const { return m_inputs.showTranslation; }
    // Changes the case for display only; inputs() still holds the label as it was given.
    QString translationLabel() const { return m_inputs.translationLabel.toUpper(); }
    QString translationText() const;
    // Chosen by the Arabic word count, not by the translation's own length: ten Arabic words give
    // 15 even if the translation is short.
    qreal translationSize() const { return longAyah() ? 15 : 17; }
    // Switches on the same test as translationSize(), giving the pairs 15 with 25 and 17 with 28;
    // change the two together.
    qreal translationLineHeight() const { return longAyah() ? 25 : 28; }
    bool showWordByWord() const { return m_inputs.showWordByWord; }
    QString statusMessage() const { return m_inputs.statusMessage.value_or(QString()); }
    QString reciterName() const { return m_inputs.reciterName; }
    QString playerSubtitle() const;
    bool playing() const { return m_inputs.isPlaying; }
    bool audioLoading() const { return m_inputs.isAudioLoading; }
    bool busy() const { return m_inputs.isBusy; }
    // Needs both a callback and an idle reader. Both halves change only through update(), so
    // changed() is enough to refresh it.
    bool previousEnabled() const { return m_actions.previous && !m_inputs.isBusy; }
    // Follows the same rule as previousEnabled(), so both controls go off together while the
    // reader is busy.
    bool finishEnabled() const { return m_actions.finishSession && !m_inputs.isBusy; }

    // Below 560 the three blocks scroll as one column; an unbounded height
    // counts as enough.
    Q_INVOKABLE static bool scrollsAsOneColumn(qreal availableHeight);

    // Passing the member to a by-value parameter makes the copy that call() relies on; this holds
    // for the other invokables too.
    Q_INVOKABLE void back() const { call(m_actions.back); }
    Q_INVOKABLE void settings() const { call(m_actions.settings); }
    // The mode tabs: only "Mushaf" leads anywhere; "Verse" is where we are.
    Q_INVOKABLE void chooseMode(bool mushaf) const;
    Q_INVOKABLE void bookmark() const { call(m_actions.bookmark); }
    Q_INVOKABLE void dailyGoal() const { call(m_actions.dailyGoal); }
    Q_INVOKABLE void listen() const { call(m_actions.listen); }
    Q_INVOKABLE void repeat() const { call(m_actions.repeat); }
    Q_INVOKABLE void ayahActions() const { call(m_actions.ayahActions); }
    Q_INVOKABLE void exploreWords() const { call(m_actions.exploreWords); }
    Q_INVOKABLE void playPause() const { call(m_actions.playPause); }
    Q_INVOKABLE void chooseReciter() const { call(m_actions.chooseReciter); }
    Q_INVOKABLE void openFullPlayer() const { call(m_actions.openFullPlayer); }
    // A busy reader takes none of the three.
    Q_INVOKABLE void readNext() const;
    Q_INVOKABLE void finishSession() const;
    Q_INVOKABLE void previous() const;

signals:
    // Emitted once per update(), even when the new inputs equal the old ones.
    void changed();

private:
    // Static, so it touches no member once its argument is copied, even if the action leads back
    // into update().
    static void call(std::function<void()> action);

    QuranFocusInputs m_inputs;
    // Replaced as a whole by update(), possibly while one of its callbacks is running, so run them
    // through call() and not in place.
    QuranFocusActions m_actions;
};
