#pragma once

#include <QString>

#include <optional>

// How the application shows itself in its toasts: the logo file in the asset
// folder beside the executable, and that file as a URI for the toast XML.
class WindowsToastBranding {
public:
    WindowsToastBranding() = delete;

    // The logo under the running executable's folder when the file exists.
    static std::optional<QString> logoPath();
    // The same under another executable folder.
    static std::optional<QString> logoPathIn(const QString &executableDir);
    // "file:///" + the path with slashes, drive letter kept, and what a URI
    // path may not hold percent-encoded (UTF-8).
    static QString logoUri(const QString &path);
};
