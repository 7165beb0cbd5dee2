/*
 * Picks how a reciter's audio follows the text from two of the reciter's fields, and turns that
 * mode into a heading or a qualified name through one shared table.
 */
#include "domain/models/quran/recitation_playback.h"

namespace {

struct ModeText {
    const char *name;
    const char *heading;
};
// In the order of the enumeration.
constexpr ModeText kModeTexts[] = {
    {"wordByWord", "Word-by-word highlighting"},
    {"ayahByAyah", "Ayah-by-ayah highlighting"},
    {"continuous", "Continuous recitation"},
};

} // namespace

ReciterPlaybackMode reciterPlaybackMode(const Reciter &reciter)
{
    if (!reciter.audioFolder)
        return ReciterPlaybackMode::wordByWord;
    return reciter.perAyahFiles ? ReciterPlaybackMode::ayahByAyah : ReciterPlaybackMode::continuous;
}

QString reciterPlaybackModeHeading(ReciterPlaybackMode mode)
{
    // The enum value is the row number, so ayahByAyah (1) reads the second row; reordering either
    // side alone mislabels the modes.
    return QString::fromUtf8(kModeTexts[int(mode)].heading);
}

QString toString(ReciterPlaybackMode mode)
{
    return QStringLiteral("ReciterPlaybackMode.") + QString::fromUtf8(kModeTexts[int(mode)].name);
}
