/*
 * Packs the reader's present state into one request for the tafsir sheet. The ayahs, the focused
 * key, the sources and the source id are taken once, at the call; the callbacks then fetch text,
 * read the reader's notes live and write a newly chosen source back to it.
 */
#include "ui/features/quran_reader/view_models/reader_tafsir.h"

#include <QPointer>

#include "data/repositories/quran/quran_repository.h"
#include "data/services/quran/quran_tafsir_service.h"

TafsirSheetRequest readerTafsirRequest(const TranslationReaderContext &context)
{
    TranslationReaderState &state = context.state;
    TafsirSheetRequest request;
    request.kind = TafsirSheetRequest::Kind::Reader;
    request.verses = state.verses;
    request.verseKey = state.hasVerse() ? state.verse().verseKey : QString();
    // Without a tafsir service the list is built from the repository's sources, or from default
    // ones when there is no repository either.
    request.sources = state.tafsirService ? state.tafsirService->sources()
                                          : QuranTafsirSource::all(state.repository ? state.repository->sources()
                                                                                    : QuranSources{});
    request.sourceId = state.tafsirId;
    // Captures the service by value, not the reader, so a fetch touches no reader state.
    request.fetch = [service = state.tafsirService](QString verseKey, QuranTafsirSource source) {
        return fetchFromTafsirService(service, std::move(verseKey), std::move(source));
    };
    // The reader may close under its sheet: both ask whether it still lives.
    const ReaderMount mount(context);
    TranslationReaderState *reader = &state;
    request.noteOf = [mount, reader](const QString &verseKey) -> std::optional<QString> {
        // An ayah without a note and a closed reader both give nullopt.
        if (!mount || !reader->notes.contains(verseKey))
            return std::nullopt;
        return reader->notes.value(verseKey);
    };
    request.sourceChosen = [mount, reader, rebuild = context.rebuild](const QuranTafsirSource &source) {
        if (!mount)
            return;
        reader->tafsirId = source.id;
        reader->tafsirName = source.title;
        rebuild();
    };
    return request;
}
