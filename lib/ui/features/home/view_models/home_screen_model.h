#pragma once

#include <QColor>
#include <QDate>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "home_rows_model.h"
#include "home_screen_rules.h"
#include "home_view_model.h"
#include "ui/core/glyph_rows_model.h"
#include "ui/features/home/views/sky/window_ayahs.h"

class AppModeProvider;
class Clock;
class WindowAyahs;

// Everything the phone home shows, ready to draw: the hero over the sky, the
// date strip and the day card with its timeline, the verse, the apartment
// note, the journey and the insights. It owns the screen's HomeViewModel and
// recomputes on each of its changes, on a change of presentation and of the
// palette the view hands in. A second of the clock that moves only the
// countdown, within the minute, tells the countdown alone.
//
// The selected day lives as long as the screen; a reload that loads fewer
// past or following days puts it back on today rather than on a day that is
// no longer there.
class HomeScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HomeViewModel *vm READ vm CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool hasDay READ hasDay NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool immersive READ immersive NOTIFY changed)
    Q_PROPERTY(bool resting READ resting NOTIFY changed)
    Q_PROPERTY(int skyState READ skyState NOTIFY changed)
    Q_PROPERTY(double sunProgress READ sunProgress NOTIFY changed)
    Q_PROPERTY(QString watermark READ watermark NOTIFY changed)
    Q_PROPERTY(QString locationLine READ locationLine NOTIFY changed)
    // Empty unless today's times follow the high-latitude rule.
    Q_PROPERTY(QString ruleNote READ ruleNote NOTIFY changed)
    Q_PROPERTY(QString statusPill READ statusPill NOTIFY changed)
    Q_PROPERTY(QString nextName READ nextName NOTIFY changed)
    Q_PROPERTY(QString nextArabic READ nextArabic NOTIFY changed)
    Q_PROPERTY(QString nextTimeText READ nextTimeText NOTIFY changed)
    // The countdown and the iqamah's move every second; the rest changes
    // rarely, and announcing it each second would make the screen evaluate
    // every binding again.
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY countdownChanged)
    // The countdown's characters, a row each under "glyph": a second tells
    // only the rows whose digit changed.
    Q_PROPERTY(GlyphRowsModel *countdownGlyphs READ countdownGlyphs CONSTANT)
    Q_PROPERTY(QString untilText READ untilText NOTIFY changed)
    Q_PROPERTY(QString iqamahText READ iqamahText NOTIFY countdownChanged)
    Q_PROPERTY(bool liveSkyNight READ liveSkyNight NOTIFY changed)
    Q_PROPERTY(QString liveSkyLine READ liveSkyLine NOTIFY changed)
    Q_PROPERTY(int currentStreak READ currentStreak NOTIFY changed)
    Q_PROPERTY(int longestStreak READ longestStreak NOTIFY changed)
    Q_PROPERTY(QString completionText READ completionText NOTIFY changed)

    Q_PROPERTY(HomeRowsModel *dateStrip READ dateStrip CONSTANT)
    Q_PROPERTY(int selectedOffset READ selectedOffset NOTIFY changed)
    Q_PROPERTY(int pastDayCount READ pastDayCount NOTIFY changed)
    Q_PROPERTY(QString dayTitle READ dayTitle NOTIFY changed)
    Q_PROPERTY(QString dayHijri READ dayHijri NOTIFY changed)
    // "mark", "fix" or "salawat".
    Q_PROPERTY(QString dayBadge READ dayBadge NOTIFY changed)
    Q_PROPERTY(QString markText READ markText NOTIFY changed)
    Q_PROPERTY(bool markAmber READ markAmber NOTIFY changed)
    Q_PROPERTY(HomeRowsModel *timeline READ timeline CONSTANT)
    Q_PROPERTY(int progressColumn READ progressColumn NOTIFY changed)

    Q_PROPERTY(QVariantList quickActions READ quickActions CONSTANT)
    Q_PROPERTY(QString ayahHeader READ ayahHeader NOTIFY changed)
    Q_PROPERTY(QString ayahArabic READ ayahArabic NOTIFY changed)
    Q_PROPERTY(QString ayahEnglish READ ayahEnglish NOTIFY changed)
    Q_PROPERTY(QString ayahLabel READ ayahLabel NOTIFY changed)
    Q_PROPERTY(bool showApartmentCard READ showApartmentCard NOTIFY changed)
    Q_PROPERTY(QVariantList apartmentRows READ apartmentRows CONSTANT)
    Q_PROPERTY(HomeRowsModel *heatMap READ heatMap CONSTANT)
    Q_PROPERTY(bool hasInsights READ hasInsights NOTIFY changed)
    Q_PROPERTY(QVariantList insights READ insights NOTIFY changed)

    // The palette the view draws with (the theme's).
    Q_PROPERTY(QColor primaryColor MEMBER m_primary WRITE setPrimaryColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor cardColor MEMBER m_card WRITE setCardColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor textPrimaryColor MEMBER m_textPrimary WRITE setTextPrimaryColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor textSecondaryColor MEMBER m_textSecondary WRITE setTextSecondaryColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor textTertiaryColor MEMBER m_textTertiary WRITE setTextTertiaryColor NOTIFY paletteChanged)
    // All five at once (primary, card, text primary, secondary, tertiary):
    // the rows are worked out once for the whole palette, not once a colour.
    Q_PROPERTY(QVariantList palette READ palette WRITE setPalette NOTIFY paletteChanged)

public:
    struct Dependencies {
        HomeViewModel::Dependencies home;
        // Left empty: pushed on the phone's navigator.
        std::function<void(QString route)> open;
        // Left empty: the city picker pushed on the phone's navigator as
        // Settings opens it; answers whether a place was chosen.
        std::function<QCoro::Task<bool>()> chooseCity;
        // Null: the root's.
        AppModeProvider *appMode = nullptr;
        // Null: the shared verses.
        const WindowAyahs *verses = nullptr;
        // Starts its own load; tests start it themselves.
        bool loadOnStart = true;
    };

    explicit HomeScreenModel(QObject *parent = nullptr);
    explicit HomeScreenModel(Dependencies dependencies, QObject *parent = nullptr);
    ~HomeScreenModel() override;

    HomeViewModel *vm() const { return m_vm.get(); }
    bool isLoading() const { return m_vm->isLoading(); }
    bool hasDay() const { return !m_vm->days().isEmpty(); }
    QString errorText() const;
    bool immersive() const { return m_immersive; }
    bool resting() const { return m_vm->inCycleToday(); }
    int skyState() const { return int(m_vm->skyState()); }
    double sunProgress() const { return m_vm->sunProgress(); }
    QString watermark() const;
    QString locationLine() const;
    QString ruleNote() const;
    QString statusPill() const;
    QString nextName() const { return m_vm->nextPrayerDisplay(); }
    QString nextArabic() const;
    QString nextTimeText() const;
    QString countdownText() const;
    QString untilText() const;
    QString iqamahText() const;
    bool liveSkyNight() const { return m_vm->skyState() == HomeSkyState::isha; }
    QString liveSkyLine() const;
    int currentStreak() const { return m_vm->currentStreak(); }
    int longestStreak() const { return m_vm->longestStreak(); }
    QString completionText() const;

    HomeRowsModel *dateStrip() const { return m_strip; }
    int selectedOffset() const { return m_offset; }
    int pastDayCount() const { return int(m_vm->pastDays().size()); }
    // The loaded day at an offset (negative: past days, most recent -1).
    const HomeDay *dayAt(int offset) const;
    QString dayTitle() const;
    QString dayHijri() const;
    QString dayBadge() const;
    QString markText() const;
    bool markAmber() const { return dayBadge() == QLatin1String("mark") && m_vm->windowClosingSoon(); }
    HomeRowsModel *timeline() const { return m_timeline; }
    GlyphRowsModel *countdownGlyphs() const { return m_countdownGlyphs; }
    int progressColumn() const;

    static QVariantList quickActions();
    QString ayahHeader() const;
    QString ayahArabic() const { return ayah().arabic; }
    QString ayahEnglish() const { return ayah().english; }
    QString ayahLabel() const { return ayah().label; }
    bool showApartmentCard() const { return m_vm->country() == QLatin1String("Sri Lanka"); }
    static QVariantList apartmentRows();
    // Filled when first asked for: only the journey card, which the first
    // screen does not show, reads it.
    HomeRowsModel *heatMap() const;
    bool hasInsights() const { return m_vm->hasInsights(); }
    QVariantList insights() const;

    // An asset ("assets/icons/qibla.png") for an Image.
    Q_INVOKABLE static QUrl assetUrl(const QString &path);
    // Decodes the pictures of the home's first screen on another thread, so
    // that a start into the home finds them ready.
    static void decodeFirstScreenPicturesAside(const QString &assetRoot);
    // Reads the home's day now, for a start into the home: the views are
    // still being read and made then, so the reading costs the first frame
    // nothing. The first home made after it that loads itself, with the
    // same services, takes this reading, done or under way, instead of
    // starting its own; one not taken by the first frame is dropped. Only
    // while a first frame is awaited, one at a time, and not with a day
    // fetcher of its own; the reading, or null.
    static HomeViewModel *loadAhead(HomeViewModel::Dependencies services = {});
    // The quick actions' pictures are asked for at this size (twice their
    // drawn size, for sharp edges at a device pixel ratio of 2).
    static constexpr int kActionPicturePixels = 52;
    // The hero's height for a screen of that height.
    Q_INVOKABLE double heroHeight(double screenHeight) const;
    // The oldest and last offsets the strip and swipes reach.
    int oldestOffset() const { return -pastDayCount(); }
    int lastOffset() const;

    Q_INVOKABLE void load();
    Q_INVOKABLE void selectOffset(int offset);
    // A horizontal fling over the day card (pixels per second, left negative).
    Q_INVOKABLE void swipe(double velocity);
    // A tap on the timeline entry of a prayer (0..4) of the shown day.
    Q_INVOKABLE void tapEntry(int slotIndex);
    // The day card's "Mark " pill.
    Q_INVOKABLE void markCurrent();
    Q_INVOKABLE void tapStatusPill();
    Q_INVOKABLE void open(const QString &route);
    // The failed state's way out: the city picker, then a new load when a
    // place was chosen.
    Q_INVOKABLE void changeLocation();
    // The strip's one jump: the offset to scroll to on the first loaded
    // frame, clamped to maxScroll, or -1 when there is none (already done,
    // no past days, not loaded yet).
    Q_INVOKABLE double takeStripJump(double maxScroll);

    void setPrimaryColor(const QColor &color);
    void setCardColor(const QColor &color);
    void setTextPrimaryColor(const QColor &color);
    void setTextSecondaryColor(const QColor &color);
    void setTextTertiaryColor(const QColor &color);
    QVariantList palette() const;
    void setPalette(const QVariantList &colors);

signals:
    // Any property but the two of countdownChanged moved.
    void changed();
    void countdownChanged();
    void paletteChanged();

private:
    // What the screen's rows and texts are worked out from besides the
    // countdown. Its times are whole minutes; a span measured from one
    // turns on the minute, one measured to one a millisecond after it, so
    // both minutes count.
    struct Basis {
        quint64 revision = 0;
        qint64 minute = 0;
        qint64 minuteBefore = 0;
        bool operator==(const Basis &) const = default;
    };
    Basis basisNow() const;
    // What the heat map's cells were last worked out from.
    struct HeatBasis {
        quint64 revision = 0;
        QDate day;
        QRgb primary = 0;
        QRgb tertiary = 0;
        bool operator==(const HeatBasis &) const = default;
    };
    void modelChanged();
    void recompute();
    void announceCountdown();
    // The values of the properties announced by changed, in their order.
    QVariantList announcedValues() const;
    QCoro::Task<> chooseCityAndReload();
    void syncPresentation();
    void applyRestMode();
    void showToast(const MarkResult &result);
    void setPaletteColor(QColor &slot, const QColor &color);
    WindowAyah ayah() const;
    QDate today() const;
    QList<QVariantMap> stripRows() const;
    QList<QVariantMap> timelineRows() const;
    void fillHeatMap() const;

    // The view model came read ahead (see loadAhead).
    bool m_readAhead = false;
    std::unique_ptr<HomeViewModel> m_vm;
    std::function<void(QString)> m_open;
    std::function<QCoro::Task<bool>()> m_chooseCity;
    AppModeProvider *m_appMode;
    const WindowAyahs *m_verses;
    Clock *m_clock;
    HomeRowsModel *m_strip;
    HomeRowsModel *m_timeline;
    HomeRowsModel *m_heat;
    GlyphRowsModel *m_countdownGlyphs;
    mutable bool m_heatWanted = false;
    mutable std::optional<HeatBasis> m_heatBasis;
    bool m_immersive = true;
    int m_offset = 0;
    bool m_stripPositioned = false;
    bool m_modeCheckQueued = false;
    // What the screen was last told.
    std::optional<QVariantList> m_announced;
    QString m_announcedCountdown;
    QString m_announcedIqamah;
    std::optional<Basis> m_basis;

    QColor m_primary{0xFF1B6B4Au};
    QColor m_card{0xFFFFFFFFu};
    QColor m_textPrimary{0xFF1A1C1Eu};
    QColor m_textSecondary{0xFF5F6368u};
    QColor m_textTertiary{0xFF9AA0A6u};
};
