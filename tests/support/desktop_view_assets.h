#pragma once

#include <QQmlEngine>

#include "asset_bundle/asset_bundle.h"
#include "ui/core/app_fonts.h"
#include "ui/features/desktop/views/kit/glyph_image_provider.h"

// The bundled faces and the desktop's glyph and image providers, which the
// application sets up before it shows its first desktop view.
inline void useDesktopAssets(QQmlEngine &engine)
{
    AppFonts::loadBundled(AssetBundle(AssetBundle::defaultRoot()));
    registerDesktopImageProviders(engine, AssetBundle::defaultRoot());
}
