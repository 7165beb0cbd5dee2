#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

// The Quran screens' line icons: one vector file per name under
// "assets/icons/quran/<name>.svg", drawn by the "glyph" image provider in
// any colour (the artwork's own colours replaced).
namespace quran_icons {

const QStringList &names();
QString assetPath(const QString &name);
// The image source of an icon in a colour; empty for a name that is no icon.
QString source(const QString &name, const QColor &color);

} // namespace quran_icons
