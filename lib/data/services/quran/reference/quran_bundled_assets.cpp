#include "data/services/quran/reference/quran_bundled_assets.h"

QString QuranBundledAssets::tajweedAudio(const QString &fileName)
{
    // A backslash is a separator on Windows, where the asset folder is read too.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\'))
        || fileName.contains(QLatin1String("..")))
        throw QuranAssetNameError(("not a tajweed recording's file name: " + fileName).toStdString());
    return root() + QStringLiteral("/tajweed_audio/") + fileName;
}
