#include "widget_window.h"

#include "desktop_environment.h"
#include "host_messages.h"
#include "win32_handles.h"

// The widget's context menu and what its commands do.

namespace {

void AppendMenuEntries(HMENU menu, const std::vector<WidgetMenuEntry> &entries)
{
    for (const WidgetMenuEntry &entry : entries) {
        if (!entry.submenu.empty()) {
            // The parent menu owns the submenu and destroys it with itself.
            const HMENU submenu = CreatePopupMenu();
            if (!submenu)
                continue;
            AppendMenuEntries(submenu, entry.submenu);
            AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), entry.text.c_str());
        } else if (entry.id == 0) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuW(menu, MF_STRING | (entry.checked ? MF_CHECKED : MF_UNCHECKED), entry.id, entry.text.c_str());
        }
    }
}


} // namespace

void WidgetWindow::ShowContextMenu()
{
    const HWND foreground = m_environment.ForegroundWindow();
    const HWND above = GetWindow(m_popup, GW_HWNDPREV);
    UINT chosen = 0;
    {
        const UniqueMenu menu(CreatePopupMenu());
        if (!menu)
            return;
        AppendMenuEntries(menu.get(), WidgetMenu(m_config.styleable, m_style, m_alwaysOnTop, m_locked));
        // Without the foreground the menu would not close on a click
        // elsewhere.
        SetForegroundWindow(m_popup);
        POINT cursor{};
        GetCursorPos(&cursor);
        chosen = static_cast<UINT>(
            TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, m_popup, nullptr));
    }
    // The user's application gets the foreground back, and the widget its
    // place in the stack.
    if (foreground && foreground != m_popup && IsWindow(foreground))
        SetForegroundWindow(foreground);
    if (!m_alwaysOnTop && m_popup && above && IsWindow(above))
        SetWindowPos(m_popup, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RunMenuCommand(chosen);
}

void WidgetWindow::RunMenuCommand(UINT id)
{
    switch (id) {
    case kWidgetMenuOpen:
        PostMessageW(m_args.owner, kShowMainWindowMessage, 0, 0);
        return;
    case kWidgetMenuHide:
        if (m_popup)
            HidePopup();
        Raise(kWidgetEventHidden, {}, false);
        return;
    case kWidgetMenuKeepOnTop:
        SetAlwaysOnTop(!m_alwaysOnTop);
        Raise(kWidgetEventChanged, kWidgetKeyAlwaysOnTop, m_alwaysOnTop);
        return;
    case kWidgetMenuLock:
        m_locked = !m_locked;
        Raise(kWidgetEventChanged, kWidgetKeyLocked, m_locked);
        return;
    case kWidgetMenuSettings:
        // Shown first, so the application opens its settings in a window
        // the user sees.
        PostMessageW(m_args.owner, kShowMainWindowMessage, 0, 0);
        Raise(kWidgetEventOpenSettings, {}, false);
        return;
    }
    if (const std::optional<WidgetStyle> style = MenuStyle(id))
        ChooseStyle(*style);
}

void WidgetWindow::ChooseStyle(WidgetStyle style)
{
    SetStyle(style);
    // Also when nothing changed: the application stores what was chosen.
    Raise(kWidgetEventChanged, kWidgetKeyStyle, std::string(WidgetStyleName(m_style)));
}

void WidgetWindow::Raise(std::string_view event, std::string_view key, WidgetEventValue value)
{
    if (m_eventCallback)
        m_eventCallback(m_config.id, std::string(event), std::string(key), value);
}
