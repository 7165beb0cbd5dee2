#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

// A glyph of an icon font: its code point, font family and font package.
struct IconData {
    qint64 codePoint = 0;
    std::optional<QString> fontFamily;
    std::optional<QString> fontPackage;
    bool matchTextDirection = false;

    friend bool operator==(const IconData &, const IconData &) = default;
};
Q_DECLARE_METATYPE(IconData)
