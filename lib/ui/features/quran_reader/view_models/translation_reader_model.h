#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>
#include <optional>

#include "ui/features/quran_reader/view_models/quran_focus_view_model.h"
#include "ui/features/quran_reader/view_models/quran_reading_options.h"
#include "ui/features/quran_reader/view_models/reader_chapter_loader.h"
#include "ui/features/quran_reader/view_models/reader_navigation.h"
#include "ui/features/quran_reader/view_models/reader_recitation.h"
#include "ui/features/quran_reader/view_models/reader_translations.h"
#include "ui/features/quran_reader/view_models/translation_reader_context.h"

class AyahActionsModel;
class WordStudyModel;

// The verse-by-verse reader of one surah: one ayah in focus, the chapter's
// load with its spinner and retry, moving on through the Quran while the
// reading session counts, and the focus view's inputs rebuilt at every
// change. It owns its session, its recitation player and its word player
// and lets them all go when it closes.
class TranslationReaderModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // The error view: after a failed load, or a load without ayahs.
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(QString retryLabel READ retryLabel NOTIFY changed)
    Q_PROPERTY(QuranFocusViewModel *focus READ focus CONSTANT)

public:
    static const QString kDefaultReciterName;
    static const QString kBookmarkType;
    static const QString kGoalFailed;

    // Over the process's services, as the screen creates it.
    explicit TranslationReaderModel(QObject *parent = nullptr);
    explicit TranslationReaderModel(TranslationReaderServices services, QObject *parent = nullptr);
    ~TranslationReaderModel() override;

    // Starts the reader on a surah, at an ayah (1 when absent); once.
    void open(QString surahName, int chapter, std::optional<int> ayah);
    // QML's way in: ayah may be undefined.
    Q_INVOKABLE void open(const QString &surahName, int chapter, const QVariant &ayah);
    Q_INVOKABLE void retry();
    // The reader leaves: the close of its page.
    Q_INVOKABLE void back();

    bool loading() const { return m_state.isLoading; }
    bool failed() const { return !m_state.isLoading && (m_state.error || m_state.verses.isEmpty()); }
    QString retryLabel() const { return m_state.error.value_or(QStringLiteral("Retry")); }
    QuranFocusViewModel *focus() const { return m_focus; }

    const TranslationReaderState &state() const { return m_state; }
    QuranReadingViewModel &reading() const { return *m_state.reading; }

    // The actions, for the focus view and for tests that wait on them.
    QCoro::Task<> fetchData() { return m_loader.fetchData(); }
    QCoro::Task<> readNext() { return m_navigation.readNext(); }
    QCoro::Task<> previous() { return m_navigation.previous(); }
    QCoro::Task<> finishSession() { return m_navigation.finishSession(); }
    QCoro::Task<> openMushaf() { return m_navigation.openMushaf(); }
    ReaderRecitation &recitation() { return m_recitation; }
    ReaderTranslations &translations() { return m_translations; }
    QuranReadingOptions *options() const { return m_options; }
    // The focus view's settings button: the reading options sheet.
    void showReadingOptionsSheet();
    QCoro::Task<> showTranslationSheet();
    QCoro::Task<> showDailyGoalDialog();
    // "Read tafsir" of the ayah actions: the tafsir sheet on the ayah in focus.
    void showTafsirSheet();
    WordStudyModel *wordStudy() const { return m_wordStudy; }
    AyahActionsModel *ayahActions() const { return m_ayahActions; }

    // The page has closed; also run by the destructor.
    void dispose();

signals:
    void changed();
    // Right after every move of the focus to another ayah.
    void focusMoved();

private:
    void rebuild();
    QuranFocusInputs focusInputs() const;
    QuranFocusActions focusActions();
    QString subtitle() const;

    TranslationReaderServices m_services;
    TranslationReaderState m_state;
    TranslationReaderContext m_context;
    ReaderTranslations m_translations;
    ReaderRecitation m_recitation;
    ReaderChapterLoader m_loader;
    ReaderNavigation m_navigation;
    QuranFocusViewModel *m_focus;
    QuranReadingOptions *m_options;
    WordStudyModel *m_wordStudy;
    AyahActionsModel *m_ayahActions;
    bool m_opened = false;
};
