#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "data/services/quran/quran_tafsir_source.h"
#include "domain/models/quran/quran_verse.h"

// How a tafsir sheet is opened: on which ayah of which list, from which
// source, and the caller's ways to fetch, to look up notes, to keep a chosen
// source and to show the source picker. The translation reader and the ayah
// tools each fill it their own way.
struct TafsirSheetRequest {
    enum class Kind {
        // The reader's sheet: failures read as the tafsir's text, the bottom
        // bar names the verse key, and the reader keeps the chosen source.
        Reader,
        // The ayah tools' sheet: failures offer "Try again", the bottom bar
        // counts "i of n", and the source is forgotten on close.
        AyahTools,
    };

    Kind kind = Kind::AyahTools;
    QList<QuranVerse> verses;
    // The ayah opened; not in the list: the list's first.
    QString verseKey;
    // The sources in the picker's order; the first stands in for an unknown id.
    QList<QuranTafsirSource> sources;
    qint64 sourceId = QuranTafsirSource::kDefaultId;
    // The cleaned tafsir text; throws when there is none.
    std::function<QCoro::Task<QString>(QString verseKey, QuranTafsirSource source)> fetch;
    // Asked at every redraw, so the note follows the shown ayah.
    std::function<std::optional<QString>(const QString &verseKey)> noteOf;
    // Told of every source chosen in the picker.
    std::function<void(const QuranTafsirSource &source)> sourceChosen;
    // Shows the picker with pickerArgs(); the chosen source's id, none when
    // it was dismissed.
    std::function<QCoro::Task<std::optional<qint64>>(QVariantMap pickerArgs)> pickSource;
};
Q_DECLARE_METATYPE(TafsirSheetRequest)

class QuranTafsirService;

// The service's text for a request's fetch; throws when there is no service.
QCoro::Task<QString> fetchFromTafsirService(std::shared_ptr<QuranTafsirService> service, QString verseKey,
                                            QuranTafsirSource source);

// One opening of a tafsir sheet: the ayah shown (stepping never moves the
// opener's own ayah), its texts and note, the current source and the tafsir
// request in flight. Each step and each source chosen asks again; an answer
// for an ayah or a source no longer shown is dropped.
class TafsirSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A TafsirSheetRequest, as the sheet's arguments carry it; opens the sheet's state.
    Q_PROPERTY(QVariant request READ request WRITE setRequest NOTIFY changed)
    Q_PROPERTY(bool readerStyle READ readerStyle NOTIFY changed)
    Q_PROPERTY(bool hasVerse READ hasVerse NOTIFY changed)
    Q_PROPERTY(QString verseKey READ verseKey NOTIFY changed)
    Q_PROPERTY(QString arabicText READ arabicText NOTIFY changed)
    // The translation, or "Translation not available".
    Q_PROPERTY(QString translation READ translation NOTIFY changed)
    Q_PROPERTY(bool hasTranslation READ hasTranslation NOTIFY changed)
    Q_PROPERTY(qint64 sourceId READ sourceId NOTIFY changed)
    Q_PROPERTY(QString sourceTitle READ sourceTitle NOTIFY changed)
    Q_PROPERTY(Status status READ status NOTIFY changed)
    // The tafsir once loaded; for the reader's sheet also its failure sentence.
    Q_PROPERTY(QString tafsirText READ tafsirText NOTIFY changed)
    Q_PROPERTY(QString failureText READ failureText NOTIFY changed)
    // A failed request offers "Try again" (the ayah tools' sheet).
    Q_PROPERTY(bool canRetry READ canRetry NOTIFY changed)
    // The note of the shown ayah, empty when none.
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(bool hasNote READ hasNote NOTIFY changed)
    Q_PROPERTY(int index READ index NOTIFY changed)
    Q_PROPERTY(bool canPrevious READ canPrevious NOTIFY changed)
    Q_PROPERTY(bool canNext READ canNext NOTIFY changed)
    // Under the tafsir, between the chevrons: the verse key (reader) or "i of n".
    Q_PROPERTY(QString positionLabel READ positionLabel NOTIFY changed)

public:
    enum Status { Loading, Loaded, Failed };
    Q_ENUM(Status)

    static const QString kReaderFailure;
    static const QString kToolsFailure;
    static const QString kNoTranslation;

    explicit TafsirSheetModel(QObject *parent = nullptr);
    ~TafsirSheetModel() override;

    // Shows the request's ayah and asks for its tafsir.
    void open(TafsirSheetRequest request);
    QVariant request() const;
    void setRequest(const QVariant &request);

    bool readerStyle() const { return m_request.kind == TafsirSheetRequest::Kind::Reader; }
    bool hasVerse() const { return m_index >= 0 && m_index < m_request.verses.size(); }
    QString verseKey() const;
    QString arabicText() const;
    QString translation() const;
    bool hasTranslation() const;
    qint64 sourceId() const { return m_source.id; }
    QString sourceTitle() const { return m_source.title; }
    Status status() const { return m_status; }
    QString tafsirText() const;
    QString failureText() const { return readerStyle() ? kReaderFailure : kToolsFailure; }
    bool canRetry() const { return !readerStyle() && m_status == Failed; }
    QString note() const;
    bool hasNote() const { return !note().isEmpty(); }
    int index() const { return m_index; }
    bool canPrevious() const { return hasVerse() && m_index > 0; }
    bool canNext() const { return hasVerse() && m_index + 1 < m_request.verses.size(); }
    QString positionLabel() const;
    const QuranTafsirSource &source() const { return m_source; }

    // The picker's sheet: {title, readerStyle, rows: [{id, title, language, selected}]}.
    QVariantMap pickerArgs() const;

    Q_INVOKABLE void previous();
    Q_INVOKABLE void next();
    Q_INVOKABLE void retry();
    // The source picker; a choice (the current source included) asks again.
    Q_INVOKABLE void chooseSource();
    QCoro::Task<> pickSource();

signals:
    void changed();

private:
    void load();
    QCoro::Task<> fetchInto(int generation, QString verseKey, QuranTafsirSource source);
    QuranTafsirSource sourceWithId(qint64 id) const;

    TafsirSheetRequest m_request;
    int m_index = -1;
    QuranTafsirSource m_source;
    Status m_status = Loading;
    QString m_text;
    // Raised by each request: only the latest one's answer is shown.
    int m_generation = 0;
};
