/*
 * Creates the one shared font loader on first use.
 */
#include "data/services/quran_font_loader.h"

QuranFontLoader &QuranFontLoader::instance()
{
    static QuranFontLoader loader;
    return loader;
}
