#include "data/services/quran/quran_font_loader.h"

QuranFontLoader &QuranFontLoader::instance()
{
    static QuranFontLoader loader;
    return loader;
}
