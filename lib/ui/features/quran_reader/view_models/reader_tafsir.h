#pragma once

#include "ui/features/quran_ayah_tools/view_models/tafsir_sheet_model.h"
#include "ui/features/quran_reader/view_models/translation_reader_context.h"

// The reader's tafsir sheet on the ayah in focus: its chapter's ayahs, the
// reader's notes as they stand at each redraw, and the reader's source,
// which a choice in the picker changes for every later opening in this
// reader.
TafsirSheetRequest readerTafsirRequest(const TranslationReaderContext &context);
