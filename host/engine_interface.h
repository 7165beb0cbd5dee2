#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/binary_messenger.h"

class PluginRegistrar;

// What the engine is started from. Paths are relative to the executable's
// folder.
struct EngineProject {
    std::wstring asset_folder;        // the application's asset bundle
    std::wstring icu_data_file;
    std::wstring application_library; // the compiled application library
    std::string entry_point;          // empty: the library's default entry point
    std::vector<std::string> entry_point_arguments;
};

// The name of the asset bundle's folder below the project folder.
inline constexpr wchar_t kAssetBundleFolder[] = L"app_assets";

// The running application library, as the host sees it.
class Engine {
public:
    virtual ~Engine() = default;

    virtual engine::BinaryMessenger &messenger() = 0;
    virtual PluginRegistrar &registrar() = 0;
    // Runs once, after the next frame the application has drawn; a later call
    // replaces a callback that has not run yet.
    virtual void SetNextFrameCallback(std::function<void()> callback) = 0;
    virtual void ReloadSystemFonts() = 0;
};

// The child window the application draws into.
class EngineView {
public:
    virtual ~EngineView() = default;

    virtual HWND GetNativeWindow() const = 0;
    // Asks for a new frame even when nothing changed.
    virtual void ForceRedraw() = 0;
};

// Owns an engine and its view; destroying it shuts the engine down.
class ViewController {
public:
    virtual ~ViewController() = default;

    // Either is null when it could not be created.
    virtual Engine *GetEngine() = 0;
    virtual EngineView *GetView() = 0;

    // Offers a message of the top-level window to the engine and its plugins;
    // a value means one of them handled it and the window returns that value.
    virtual std::optional<LRESULT> HandleTopLevelWindowProc(HWND window, UINT message, WPARAM wparam,
                                                            LPARAM lparam) = 0;
};

// Starts the engine from the project with a view of the given pixel size;
// null when nothing could be started.
using ViewControllerFactory =
    std::function<std::unique_ptr<ViewController>(int width, int height, const EngineProject &project)>;
