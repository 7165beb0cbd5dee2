#pragma once

#include <memory>
#include <optional>
#include <tuple>

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include "today_cards.h"
#include "ui/core/glyph_rows_model.h"
#include "today_layout.h"

class Clock;
class DesktopDialogs;
class TodayViewModel;

// Everything the Today page shows, worked out afresh from TodayViewModel and
// one moment ("now") each time the model changes (once a second while a
// schedule is loaded) or the clock format changes. The page only lays it out.
class TodayPresenter : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // Left unset, the root's TodayViewModel.
    Q_PROPERTY(QObject *viewModel READ viewModelObject WRITE setViewModelObject NOTIFY changed)
    Q_PROPERTY(PageState pageState READ pageState NOTIFY changed)
    Q_PROPERTY(QString messageHeading READ messageHeading NOTIFY changed)
    Q_PROPERTY(QString messageText READ messageText NOTIFY changed)
    // The message is about times the calculation method cannot give here:
    // the page offers the method selection beside "Try again".
    Q_PROPERTY(bool offersMethodChange READ offersMethodChange NOTIFY changed)
    // The item whose window the method selection opens over.
    Q_PROPERTY(QQuickItem *dialogContext READ dialogContext WRITE setDialogContext NOTIFY changed)
    Q_PROPERTY(bool refreshEnabled READ refreshEnabled NOTIFY changed)
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
    Q_PROPERTY(QString placeText READ placeText NOTIFY changed)
    // Empty unless today's times follow the high-latitude rule.
    Q_PROPERTY(QString ruleNote READ ruleNote NOTIFY changed)
    // Hero.
    Q_PROPERTY(QString sceneName READ sceneName NOTIFY changed)
    Q_PROPERTY(QColor factInk READ factInk NOTIFY changed)
    Q_PROPERTY(QVariantList facts READ facts NOTIFY changed)
    Q_PROPERTY(bool liveDot READ liveDot NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString eyebrowText READ eyebrowText NOTIFY changed)
    Q_PROPERTY(QString nextNameText READ nextNameText NOTIFY changed)
    Q_PROPERTY(QString arabicName READ arabicName NOTIFY changed)
    Q_PROPERTY(QString beginsText READ beginsText NOTIFY changed)
    Q_PROPERTY(QString heroLabel READ heroLabel NOTIFY changed)
    // Countdown panel.
    // These two move every second; the rest changes rarely, and signalling
    // it each second would make the page evaluate every binding again.
    Q_PROPERTY(QString hmsText READ hmsText NOTIFY countdownChanged)
    // hmsText a character a row: a second tells only the rows whose figure
    // changed.
    Q_PROPERTY(GlyphRowsModel *countdownGlyphs READ countdownGlyphs CONSTANT)
    Q_PROPERTY(QString untilText READ untilText NOTIFY changed)
    Q_PROPERTY(bool hasProgress READ hasProgress NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY countdownChanged)
    // The bar's track width in, its fill in whole pixels out: the fill moves
    // a pixel every so many seconds, and is announced only then.
    Q_PROPERTY(double progressTrackWidth READ progressTrackWidth WRITE setProgressTrackWidth NOTIFY progressFillChanged)
    Q_PROPERTY(double progressFill READ progressFill NOTIFY progressFillChanged)
    Q_PROPERTY(QString progressStartText READ progressStartText NOTIFY changed)
    Q_PROPERTY(QString progressPercentText READ progressPercentText NOTIFY changed)
    Q_PROPERTY(QString progressEndText READ progressEndText NOTIFY changed)
    Q_PROPERTY(QString countdownLabel READ countdownLabel NOTIFY changed)
    // Cards.
    Q_PROPERTY(TodayPrayerCardModel *cards READ cards CONSTANT)
    Q_PROPERTY(TodayInfoCardModel *infoCards READ infoCards CONSTANT)
    // The width the information row is given; the sunrise card needs 900.
    Q_PROPERTY(double infoRowWidth READ infoRowWidth WRITE setInfoRowWidth NOTIFY changed)

public:
    enum PageState { Loading, Message, Data };
    Q_ENUM(PageState)

    explicit TodayPresenter(QObject *parent = nullptr);
    ~TodayPresenter() override;

    TodayViewModel *viewModel() const { return m_model; }
    void setViewModel(TodayViewModel *model);
    // The moment each recompute reads; the system clock when none is given.
    void setClock(Clock *clock);

    Q_INVOKABLE void load();
    // Opens the method selection for the place that failed; a chosen method
    // reloads the day.
    Q_INVOKABLE void changeMethod();
    QCoro::Task<> _changeMethod();
    // Replaces the kit's dialogs over dialogContext (tests).
    void setDialogs(std::shared_ptr<DesktopDialogs> dialogs);
    QQuickItem *dialogContext() const { return m_dialogContext; }
    void setDialogContext(QQuickItem *context);
    Q_INVOKABLE static TodayPageLayout pageLayout(double width, double height, double needed = 0,
                                                  double infoNeeded = 0)
    {
        return TodayLayout::page(width, height, needed, infoNeeded);
    }
    Q_INVOKABLE static TodayHeroLayout heroLayout(double width, double height, double textsHeight = 0,
                                                  double nameLine = 0)
    {
        return TodayLayout::hero(width, height, textsHeight, nameLine);
    }
    Q_INVOKABLE static double heroMinimumHeight(double textsHeight, double nameLine, double panelHeight)
    {
        return TodayLayout::heroMinimumHeight(textsHeight, nameLine, panelHeight);
    }
    Q_INVOKABLE static bool cardShowsSwatch(double width) { return TodayLayout::cardShowsSwatch(width); }

    // Brings the page up to the clock's now: the countdown every time, the
    // rest when the model changed beyond its countdown or a minute passed.
    void recompute();

    PageState pageState() const { return m_pageState; }
    QString messageHeading() const { return m_messageHeading; }
    QString messageText() const { return m_messageText; }
    bool offersMethodChange() const { return m_offersMethodChange; }
    bool refreshEnabled() const { return m_refreshEnabled; }
    QString dateText() const { return m_dateText; }
    QString placeText() const { return m_placeText; }
    QString ruleNote() const { return m_ruleNote; }
    QString sceneName() const { return m_sceneName; }
    QColor factInk() const { return m_factInk; }
    QVariantList facts() const { return toVariantList(m_facts); }
    const QList<TodayFact> &factList() const { return m_facts; }
    bool liveDot() const { return m_liveDot; }
    QString statusText() const { return m_statusText; }
    QString eyebrowText() const { return m_eyebrowText; }
    QString nextNameText() const { return m_nextNameText; }
    QString arabicName() const { return m_arabicName; }
    QString beginsText() const { return m_beginsText; }
    QString heroLabel() const { return m_heroLabel; }
    QString hmsText() const { return m_hmsText; }
    GlyphRowsModel *countdownGlyphs() { return &m_countdownGlyphs; }
    QString untilText() const { return m_untilText; }
    bool hasProgress() const { return m_hasProgress; }
    double progress() const { return m_progress; }
    double progressTrackWidth() const { return m_progressTrackWidth; }
    void setProgressTrackWidth(double width);
    double progressFill() const { return m_progressFill; }
    QString progressStartText() const { return m_progressStartText; }
    QString progressPercentText() const { return m_progressPercentText; }
    QString progressEndText() const { return m_progressEndText; }
    QString countdownLabel() const { return m_countdownLabel; }
    TodayPrayerCardModel *cards() { return &m_cards; }
    TodayInfoCardModel *infoCards() { return &m_infoCards; }
    double infoRowWidth() const { return m_infoRowWidth; }
    void setInfoRowWidth(double width);

    void classBegin() override;
    void componentComplete() override;

    // Starts building the date and time formatters of the page on a worker,
    // for a start that opens on it.
    static void prepareFormats();

signals:
    // Any property but the countdown's own two changed.
    void changed();
    void countdownChanged();
    void progressFillChanged();

private:
    QObject *viewModelObject() const;
    void setViewModelObject(QObject *object);
    // The properties announced by changed, for telling whether a recompute
    // changed any of them.
    auto rarelyChanging() const
    {
        return std::tie(m_pageState, m_messageHeading, m_messageText, m_offersMethodChange, m_refreshEnabled, m_dateText, m_placeText, m_ruleNote, m_sceneName, m_factInk,
                        m_facts, m_liveDot, m_statusText, m_eyebrowText, m_nextNameText, m_arabicName, m_beginsText,
                        m_heroLabel, m_untilText, m_hasProgress, m_progressStartText, m_progressPercentText,
                        m_progressEndText, m_countdownLabel);
    }
    // What the texts beside the countdown are worked out from. The page's
    // times are whole minutes; a span measured from one turns on the minute,
    // one measured to one a millisecond after it, so both minutes count.
    struct TextsBasis {
        const TodayViewModel *model = nullptr;
        quint64 revision = 0;
        qint64 minute = 0;
        qint64 minuteBefore = 0;
        bool operator==(const TextsBasis &) const = default;
    };
    TextsBasis textsBasisAt(qint64 nowMs) const;
    // Works every value out again, whatever moved.
    void recomputeAll();
    void computeAll(const QDateTime &now);
    // Sunrise as an event at the place: none on a day that follows the
    // nearest latitude.
    std::optional<QDateTime> shownSunrise() const;
    bool inPolarNight() const;
    void computeHero(const QDateTime &now);
    // The window the progress bar spans, and the texts around it.
    void computeWindow();
    // What moves every second: the countdown and the progress. Each text
    // is made again only when the figure it shows moved.
    void computeCountdown(qint64 nowMs);
    // The countdown's own signals, for what computeCountdown moved.
    void announceCountdown(const QString &hmsBefore, double progressBefore);
    void placeProgressFill();
    void computeCards(const QDateTime &now);
    void computeInfoCards(const QDateTime &now);

    QPointer<TodayViewModel> m_model;
    Clock *m_clock;
    QMetaObject::Connection m_modelConnection;
    QMetaObject::Connection m_countdownConnection;
    QPointer<QQuickItem> m_dialogContext;
    std::shared_ptr<DesktopDialogs> m_dialogs;
    // The dialogs follow dialogContext (not when a test gave its own).
    bool m_dialogsFromContext = true;
    // Made by a view that is not complete yet.
    bool m_building = false;

    PageState m_pageState = Data;
    QString m_messageHeading;
    QString m_messageText;
    bool m_offersMethodChange = false;
    bool m_refreshEnabled = true;
    QString m_dateText;
    QString m_placeText;
    QString m_ruleNote;
    QString m_sceneName;
    QColor m_factInk;
    QList<TodayFact> m_facts;
    bool m_liveDot = false;
    QString m_statusText;
    QString m_eyebrowText;
    QString m_nextNameText;
    QString m_arabicName;
    QString m_beginsText;
    QString m_heroLabel;
    QString m_hmsText;
    QString m_untilText;
    bool m_hasProgress = false;
    double m_progress = 0;
    double m_progressTrackWidth = 0;
    double m_progressFill = 0;
    GlyphRowsModel m_countdownGlyphs;
    // What the countdown's texts were last made from; -1 makes them anew.
    qint64 m_countdownSeconds = -1;
    long m_progressPercent = -1;
    QString m_progressStartText;
    QString m_progressPercentText;
    QString m_progressEndText;
    QString m_countdownLabel;
    TodayPrayerCardModel m_cards;
    TodayInfoCardModel m_infoCards;
    double m_infoRowWidth = 0;

    std::optional<TextsBasis> m_textsBasis;

    // Values shared by the parts of one recompute.
    std::optional<QString> m_current;
    std::optional<QDateTime> m_currentTime;
    bool m_morning = false;
    QString m_next;
    std::optional<QDateTime> m_windowStart;
    // The progress window in milliseconds since the epoch, read every second.
    qint64 m_windowStartMs = 0;
    qint64 m_windowEndMs = 0;
};
