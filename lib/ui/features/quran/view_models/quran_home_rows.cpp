#include "ui/features/quran/view_models/quran_home_rows.h"

QuranSurahRow QuranSurahRow::of(const Surah &surah)
{
    return QuranSurahRow{surah.number, surah.name,
                         surah.nameMeaning() + QStringLiteral(" · %1 ayahs").arg(surah.ayahCount), surah.arabicName};
}

#include "moc_quran_home_rows.cpp"
