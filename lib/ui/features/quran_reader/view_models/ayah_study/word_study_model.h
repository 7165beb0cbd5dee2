#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include "domain/models/quran/quran_verse.h"
#include "domain/models/quran/quran_word.h"

class AyahStudyHost;
struct TranslationReaderContext;

// One word's card: the word large in the colour of its rule, the rule's
// badge, the meaning and the verse key. The rule is taken once from the
// word's Uthmani text; the badge's fill comes from the rule of the text on
// show, so the two may disagree. Colours follow the dark flag the card is
// given.
class WordDetailCard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The word study makes it")
    Q_PROPERTY(QString displayText READ displayText CONSTANT)
    Q_PROPERTY(QString ruleName READ ruleName CONSTANT)
    Q_PROPERTY(bool showBadge READ showBadge CONSTANT)
    Q_PROPERTY(QString translation READ translation CONSTANT)
    Q_PROPERTY(bool showTranslation READ showTranslation CONSTANT)
    Q_PROPERTY(QString verseKey READ verseKey CONSTANT)
    // "Listen" only where a pronunciation can be had.
    Q_PROPERTY(bool canListen MEMBER m_canListen CONSTANT)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)
    Q_PROPERTY(QColor primary READ primary WRITE setPrimary NOTIFY changed)
    Q_PROPERTY(QColor cardColor READ cardColor NOTIFY changed)
    Q_PROPERTY(QColor glyphColor READ glyphColor NOTIFY changed)
    Q_PROPERTY(QColor badgeFill READ badgeFill NOTIFY changed)
    Q_PROPERTY(QColor badgeLabelColor READ badgeLabelColor NOTIFY changed)
    Q_PROPERTY(QColor translationColor READ translationColor NOTIFY changed)

public:
    WordDetailCard(QuranWord word, bool dark, QColor primary, bool canListen = true, QObject *parent = nullptr);

    const QuranWord &word() const { return m_word; }
    QString displayText() const;
    QString ruleName() const { return m_ruleName; }
    bool showBadge() const { return !m_ruleName.isEmpty(); }
    QString translation() const { return m_word.translation.value_or(QString()); }
    bool showTranslation() const { return m_word.translation.has_value(); }
    QString verseKey() const { return m_word.verseKey; }
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    QColor primary() const { return m_primary; }
    void setPrimary(const QColor &primary);
    QColor cardColor() const;
    QColor glyphColor() const;
    QColor badgeFill() const;
    QColor badgeLabelColor() const { return glyphColor(); }
    QColor translationColor() const;

    // The "Listen" pill; the card stays open.
    Q_INVOKABLE void listen() { emit listenRequested(); }

signals:
    void changed();
    void listenRequested();

private:
    QuranWord m_word;
    QString m_ruleName;
    bool m_dark;
    QColor m_primary;
    bool m_canListen = true;
};

// Word study of the reader's ayah in focus: the word sheet's rows (the
// ayah's words, no other glyphs, in reading order), the detail card of a
// tapped word, and pronunciation on the reader's own word player, which never
// touches the recitation. While the sheet is open the rows follow the
// reader's focus; once it is closed nothing listens.
class WordStudyModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The reader makes it")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    // Without a word-audio host the play buttons are left out and the sheet
    // says what is missing instead.
    Q_PROPERTY(bool canPronounce READ canPronounce CONSTANT)
    Q_PROPERTY(QString missingNote READ missingNote NOTIFY openChanged)

public:
    enum Roles { DisplayTextRole = Qt::UserRole + 1, TranslationRole, VerseKeyRole, PositionRole };
    Q_ENUM(Roles)

    static const QString kTitle;
    static const QString kPronunciationFailed;

    WordStudyModel(TranslationReaderContext &context, QObject *parent = nullptr);

    // text_qpc_hafs, or text_uthmani when that is empty.
    static QString displayText(const QuranWord &word);
    // The verse's words of kind "word", in reading order.
    static QList<QuranWord> studyWords(const QuranVerse &verse);

    QString title() const { return kTitle; }
    bool isOpen() const { return m_open; }
    bool canPronounce() const;
    QString missingNote() const;
    const QList<QuranWord> &words() const { return m_words; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Opens the word sheet for the ayah in focus (one at a time); a tapped
    // row closes it and opens that word's card.
    QCoro::Task<> exploreWords();
    QCoro::Task<> showWordDetail(QuranWord word);
    // Stops the word player, sets the word's recording and plays it. A
    // failure to fetch or play it is logged and told to the user; a verse
    // key that names no recording does nothing.
    QCoro::Task<> playWordPronunciation(QuranWord word);
    // The sheet's play button for a row.
    Q_INVOKABLE void pronounce(int row);
    // The reader's focus moved to another ayah: an open sheet follows it.
    void followFocus();

signals:
    void openChanged();

private:
    void refresh();
    void tellPronunciationFailed();

    TranslationReaderContext &m_context;
    QList<QuranWord> m_words;
    bool m_open = false;
};
