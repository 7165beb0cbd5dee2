#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

#include "ui/features/quran_reader/view_models/translation_reader_context.h"

// The reading options sheet over its reader: the layout segments, word by
// word, the translation in use and the Arabic size in steps of 2 within
// 16..40. Each change shows at once and is stored without waiting; a store
// that fails says nothing and the change holds while the reader is open.
class QuranReadingOptions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The reader makes it")
    Q_PROPERTY(bool showTranslation READ showTranslation NOTIFY changed)
    Q_PROPERTY(bool wordByWord READ wordByWord NOTIFY changed)
    // Under the word-by-word switch: what word study lacks here, or empty.
    Q_PROPERTY(QString wordByWordNote READ wordByWordNote NOTIFY changed)
    Q_PROPERTY(qreal arabicFontSize READ arabicFontSize NOTIFY changed)
    Q_PROPERTY(QString translationName READ translationName NOTIFY changed)

public:
    static constexpr double kFontStep = 2;
    static const QString kModeKey;
    static const QString kWordByWordKey;
    static const QString kFontSizeKey;

    QuranReadingOptions(TranslationReaderContext &context, std::function<void()> openTranslations,
                        QObject *parent = nullptr);

    bool showTranslation() const { return m_context.state.showTranslation; }
    bool wordByWord() const { return m_context.state.wordByWord; }
    QString wordByWordNote() const;
    qreal arabicFontSize() const { return m_context.state.arabicFontSize; }
    QString translationName() const { return m_context.state.translationName; }

    // A segment: true for "Translation", false for "Reading".
    Q_INVOKABLE void chooseMode(bool translation);
    Q_INVOKABLE void setWordByWord(bool on);
    Q_INVOKABLE void increaseFontSize() { stepFontSize(kFontStep); }
    Q_INVOKABLE void decreaseFontSize() { stepFontSize(-kFontStep); }
    // The sheet has closed itself: the picker opens.
    Q_INVOKABLE void openTranslations();

signals:
    void changed();

private:
    void stepFontSize(double step);
    void lightTap();
    // Without waiting and without reporting a failure.
    void store(const QString &key, const QVariant &value);

    TranslationReaderContext &m_context;
    std::function<void()> m_openTranslations;
};
