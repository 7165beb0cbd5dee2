#pragma once

#include <QPointer>
#include <QStringList>

#include <stdexcept>

#include "quran_reader_fixture.h"
#include "ui/features/quran_reader/view_models/ayah_study/ayah_note_sheet.h"
#include "ui/features/quran_reader/view_models/ayah_study/ayah_study_host.h"
#include "ui/features/quran_reader/view_models/ayah_study/word_study_model.h"
#include "yield_to_event_loop.h"

// What word study and the ayah actions asked of the platform. A sheet stays
// open until the test answers or closes it (or, for the note sheet, until it
// asks to close); the clipboard and the share sheet fail when told to.
class RecordingAyahStudyHost : public AyahStudyHost {
public:
    struct Snack {
        QString text;
        std::optional<QColor> background;
    };

    AyahStudyLook look() const override { return {dark, primary}; }
    QCoro::Task<std::optional<int>> showWordSheet(WordStudyModel *study) override
    {
        ++wordSheets;
        wordSheetOpen = true;
        while (!wordSheetAnswer)
            co_await YieldToEventLoop{};
        const std::optional<int> tapped = *std::exchange(wordSheetAnswer, std::nullopt);
        wordSheetOpen = false;
        Q_UNUSED(study);
        co_return tapped;
    }
    QCoro::Task<> showWordDetail(WordDetailCard *card) override
    {
        const QPointer<WordDetailCard> held(card);
        cards.append(held);
        while (held && !closeCards)
            co_await YieldToEventLoop{};
    }
    QCoro::Task<std::optional<QString>> chooseAyahAction(QVariantList rows) override
    {
        menus.append(rows);
        co_return actionAnswer;
    }
    QCoro::Task<std::optional<QString>> chooseCollection(QVariantList rows) override
    {
        choosers.append(rows);
        while (!collectionAnswer)
            co_await YieldToEventLoop{};
        const std::optional<QString> chosen = *std::exchange(collectionAnswer, std::nullopt);
        co_return chosen;
    }
    QCoro::Task<> showNoteSheet(AyahNoteSheet *sheet) override
    {
        const QPointer<AyahNoteSheet> held(sheet);
        noteSheets.append(held);
        while (held && !held->closing() && !dismissNote)
            co_await YieldToEventLoop{};
        dismissNote = false;
    }
    QCoro::Task<> copyText(QString text) override
    {
        if (failClipboard)
            throw std::runtime_error("the clipboard is gone");
        copied.append(text);
        co_return;
    }
    QCoro::Task<> shareText(QString text, QString subject) override
    {
        if (failShare)
            throw std::runtime_error("no share sheet");
        shared.append({text, subject});
        co_return;
    }
    void showSnack(QString text, std::optional<QColor> background) override { snacks.append({text, background}); }

    bool dark = false;
    QColor primary{0x1B, 0x5E, 0x20};
    int wordSheets = 0;
    bool wordSheetOpen = false;
    // Set to close the word sheet: the tapped row, or none.
    std::optional<std::optional<int>> wordSheetAnswer;
    QList<QPointer<WordDetailCard>> cards;
    bool closeCards = false;
    QList<QVariantList> menus;
    std::optional<QString> actionAnswer;
    QList<QVariantList> choosers;
    // Set to close the chooser: the chosen id, or none.
    std::optional<std::optional<QString>> collectionAnswer;
    QList<QPointer<AyahNoteSheet>> noteSheets;
    bool dismissNote = false;
    bool failClipboard = false;
    bool failShare = false;
    QStringList copied;
    QList<std::pair<QString, QString>> shared;
    QList<Snack> snacks;
};
