#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "domain/models/quran/quran_verse.h"
#include "domain/models/quran/recitation_audio.h"
#include "domain/models/quran/surah.h"
#include "ui/features/quran_reference/view_models/quran_topic_ayah_cards.h"
#include "utils/shared_request.h"

class AudioBackend;

// The ayahs of one topic: loads them with the surah names, and plays one
// ayah at a time as a clip of the default reciter's chapter recording. Each
// chapter's timings are asked for once and shared by its cards, until a
// start that used them fails.
class QuranTopicVersesModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(QVariantList verseIds READ verseIdList WRITE setVerseIdList NOTIFY changed)
    Q_PROPERTY(Status status READ status NOTIFY changed)
    Q_PROPERTY(QString headerText READ headerText NOTIFY changed)
    Q_PROPERTY(QString headerHint READ headerHint CONSTANT)
    Q_PROPERTY(QAbstractItemModel *cards READ cards CONSTANT)

public:
    enum Status { Loading, Failed, Loaded };
    Q_ENUM(Status)

    // The reciter whose chapter recordings the clips come from, whatever
    // reciter the user chose elsewhere.
    static constexpr qint64 kReciterId = 7;

    struct Dependencies {
        std::function<QCoro::Task<QList<QuranVerse>>(QList<qint64> ids)> fetchVerses;
        std::function<QCoro::Task<QList<Surah>>()> fetchSurahs;
        std::function<QCoro::Task<ChapterAudioFile>(qint64 reciterId, int chapter)> fetchTimings;
        // The screen's own player for the clips.
        std::shared_ptr<AudioBackend> player;
        // Replaces the snack bar on screen with this message.
        std::function<void(const QString &message)> showMessage;
    };

    // As the screen creates it: the locator's Quran repository and a new
    // plain player, and the snack bar.
    explicit QuranTopicVersesModel(QObject *parent = nullptr);
    QuranTopicVersesModel(Dependencies dependencies, QObject *parent = nullptr);
    ~QuranTopicVersesModel() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QList<qint64> verseIds() const { return m_verseIds; }
    void setVerseIds(const QList<qint64> &ids);
    QVariantList verseIdList() const;
    // Whole numbers only; anything else in the list is dropped.
    void setVerseIdList(const QVariantList &ids);
    Status status() const { return m_status; }
    // The title, " · ", the number of ayahs loaded and " ayat".
    QString headerText() const;
    static QString headerHint() { return QStringLiteral("Tap play to stream ayah audio · Internet required"); }
    QuranTopicAyahCardsModel *cards() { return &m_cards; }

    std::optional<QString> loadingKey() const { return m_cards.audioState().loading; }
    std::optional<QString> playingKey() const { return m_cards.audioState().playing; }

    // Starts the load the first time the screen is built.
    Q_INVOKABLE void start();
    // "Try again": a new load.
    Q_INVOKABLE void retry();
    // Starts the card's clip, or stops it when it is loading or playing.
    Q_INVOKABLE void toggleVerseAudio(int row);

    QCoro::Task<> load();
    QCoro::Task<> toggleVerseAudioTask(QuranTopicAyahCard card);

    static constexpr const char *kClipFailed = "Ayah audio requires internet. Check your connection and try again.";

signals:
    void changed();

private:
    QCoro::Task<ChapterAudioFile> timingsOf(int chapter);
    void setClipState(std::optional<QString> loading, std::optional<QString> playing);

    Dependencies m_dependencies;
    QString m_title;
    QList<qint64> m_verseIds;
    bool m_started = false;
    Status m_status = Loading;
    int m_loads = 0;
    qsizetype m_verseCount = 0;
    QuranTopicAyahCardsModel m_cards;

    QHash<int, std::shared_ptr<SharedRequest<ChapterAudioFile>>> m_timings;
    // Raised by every start, every stop and by closing.
    int m_generation = 0;
};
