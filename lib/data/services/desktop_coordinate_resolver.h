#pragma once

class AssetBundle;

// Resolves a city and country to coordinates from the bundled city tables.
class DesktopCoordinateResolver {
public:
    explicit DesktopCoordinateResolver(AssetBundle *assets)
        : m_assets(assets)
    {
    }
    virtual ~DesktopCoordinateResolver() = default;

private:
    AssetBundle *m_assets;
};
