#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>
#include <optional>

#include "ui/features/quran/view_models/quran_daily_card_model.h"
#include "ui/features/quran/view_models/quran_home_rows.h"

class QuranHomeNavigator;
class QuranHomeViewModel;
class QuranRepository;
class QuranReadingRepository;
class TimerDriver;

// The Quran home screen's model: the view model's state as texts and rows,
// and every tap resolved to the screen it opens, with the goal dialog, the
// surah chooser and their failures. It owns the view model for the home's
// lifetime and starts its first load at once.
class QuranHomePresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(int tab READ tab NOTIFY changed)
    // The selected tab's filtered list is empty.
    Q_PROPERTY(bool showEmptyNotice READ showEmptyNotice NOTIFY changed)
    Q_PROPERTY(QuranDailyCardModel dailyCard READ dailyCard NOTIFY changed)
    Q_PROPERTY(QuranReadingWeekModel week READ week NOTIFY changed)
    Q_PROPERTY(QList<QuranSurahRow> surahRows READ surahRows NOTIFY rowsChanged)
    Q_PROPERTY(QList<QuranListRow> juzRows READ juzRows NOTIFY rowsChanged)
    Q_PROPERTY(QList<QuranListRow> pageRows READ pageRows NOTIFY rowsChanged)
    // The selected tab's rows, as the home's list shows them.
    Q_PROPERTY(QuranHomeListModel *rows READ rows CONSTANT)

public:
    static const QString kEmptyNotice;
    static const QString kPageFailed;
    static const QString kGoalFailed;

    // Over the locator's repositories, the real timers and the phone's
    // navigator, as the screen creates it.
    explicit QuranHomePresenter(QObject *parent = nullptr);
    QuranHomePresenter(std::shared_ptr<QuranRepository> quran, std::shared_ptr<QuranReadingRepository> reading,
                       TimerDriver &timers, std::shared_ptr<QuranHomeNavigator> navigator,
                       QObject *parent = nullptr);
    ~QuranHomePresenter() override;

    bool loading() const;
    QString error() const;
    int tab() const;
    bool showEmptyNotice() const;
    QuranDailyCardModel dailyCard() const { return m_dailyCard; }
    QuranReadingWeekModel week() const { return m_week; }
    QList<QuranSurahRow> surahRows() const { return m_surahRows; }
    QList<QuranListRow> juzRows() const { return m_juzRows; }
    QList<QuranListRow> pageRows() const { return m_pageRows; }
    QuranHomeListModel *rows() { return &m_rows; }
    QuranHomeViewModel &viewModel() const { return *m_model; }

    Q_INVOKABLE void retry();
    Q_INVOKABLE void search(const QString &text);
    Q_INVOKABLE void selectTab(int tab);
    Q_INVOKABLE void back();
    Q_INVOKABLE void openBookmarks();
    Q_INVOKABLE void openReference();
    // Each list's tap by the number its row carries; an unknown one does nothing.
    Q_INVOKABLE void openSurah(int number);
    Q_INVOKABLE void openJuz(int number);
    Q_INVOKABLE void openPage(int page);
    Q_INVOKABLE void continueReading();
    Q_INVOKABLE void editGoal();
    Q_INVOKABLE void chooseFreeRecitation();

    // The same, awaitable.
    QCoro::Task<> load();
    QCoro::Task<> openPageAt(int page);
    QCoro::Task<> askGoal();
    QCoro::Task<> chooseSurahToRecite();

    // The ayah a surah tap opens at for a search text: the whole number after
    // its last ":", 1 when that is none or there is no ":".
    static int ayahFromQuery(const QString &query);
    // A typed goal: a whole number in 1..100, else none.
    static std::optional<int> goalFromText(const QString &text);
    // The ayah a juz opens at: the start of its first chapter's range, 1 when
    // that cannot be read.
    static int juzStartAyah(const Juz &juz, int chapter);

signals:
    void changed();
    void rowsChanged();

private:
    void recompute();
    void openAt(const Surah &surah, int ayah);
    const Surah *surahNumbered(int number) const;

    std::unique_ptr<QuranHomeViewModel> m_model;
    std::shared_ptr<QuranRepository> m_quran;
    std::shared_ptr<QuranReadingRepository> m_reading;
    std::shared_ptr<QuranHomeNavigator> m_navigator;
    QuranDailyCardModel m_dailyCard;
    QuranReadingWeekModel m_week;
    QList<QuranSurahRow> m_surahRows;
    QList<QuranListRow> m_juzRows;
    QList<QuranListRow> m_pageRows;
    QuranHomeListModel m_rows;
};
