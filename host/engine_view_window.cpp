/*
 * Provides a child window that paints a placeholder text and hands private messages to a callback.
 * Create registers the class and passes the new object along as the creation parameter; WndProc
 * stores that pointer in the window's user data and finds the object through it for later
 * messages. Either side may go first: the destructor and WM_NCDESTROY both cut the link, so
 * neither uses the other afterwards.
 */
#include "engine_view_window.h"

#include "win32_handles.h"

namespace {

constexpr wchar_t kViewClassName[] = L"MiqveraEngineView";
constexpr COLORREF kPlaceholderBackground = RGB(0x0B, 0x11, 0x0F);
constexpr COLORREF kPlaceholderText = RGB(0xA3, 0xB0, 0xA8);

// Only the first call registers, with the procedure it was given; later calls get the same result,
// a failure included.
bool RegisterViewClass(WNDPROC windowProcedure)
{
    static const bool registered = [windowProcedure] {
        WNDCLASSW description{};
        description.lpfnWndProc = windowProcedure;
        description.hInstance = GetModuleHandleW(nullptr);
        description.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        description.lpszClassName = kViewClassName;
        return RegisterClassW(&description) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

} // namespace

std::unique_ptr<EngineViewWindow> EngineViewWindow::Create(EngineViewCreateArgs args)
{
    if (!RegisterViewClass(&EngineViewWindow::WndProc))
        return nullptr;
    std::unique_ptr<EngineViewWindow> view(new EngineViewWindow(std::move(args)));
    // Made under the message-only parent because a child needs a parent
    // before the main window takes it over with SetParent.
    const HWND window = CreateWindowExW(0, kViewClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, view->m_args.width,
                                        view->m_args.height, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                                        view.get());
    if (!window)
        return nullptr;
    return view;
}

EngineViewWindow::~EngineViewWindow()
{
    if (m_window) {
        // Unlinked before the window is destroyed, so the messages sent during DestroyWindow get
        // default handling and do not reach an object that is being torn down.
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
}

LRESULT CALLBACK EngineViewWindow::WndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        auto *self = static_cast<EngineViewWindow *>(reinterpret_cast<CREATESTRUCTW *>(lparam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        // Set here because messages can arrive before CreateWindowExW returns, and their handlers
        // need the handle.
        self->m_window = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    auto *self = reinterpret_cast<EngineViewWindow *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // No object is linked before WM_NCCREATE or after either side has cut the link.
    if (!self)
        return DefWindowProcW(window, message, wparam, lparam);
    switch (message) {
    case WM_PAINT:
        self->OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // painted whole in WM_PAINT
    case WM_NCDESTROY:
        // Destroyed with its parent: the object must not destroy it again.
        self->m_window = nullptr;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        return DefWindowProcW(window, message, wparam, lparam);
    default:
        // Messages below WM_APP are not offered to the callback. When it is unset or returns
        // false, the message gets default handling.
        if (message >= WM_APP && self->m_args.onPrivateMessage
            && self->m_args.onPrivateMessage(message, wparam, lparam))
            return 0;
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

void EngineViewWindow::OnPaint()
{
    PaintScope paint(m_window);
    RECT client{};
    GetClientRect(m_window, &client);
    UniqueBrush background(CreateSolidBrush(kPlaceholderBackground));
    FillRect(paint.dc(), &client, background.get());
    SetBkMode(paint.dc(), TRANSPARENT);
    SetTextColor(paint.dc(), kPlaceholderText);
    // Vertical centring works only together with DT_SINGLELINE, and DT_NOPREFIX shows an "&" as it
    // is instead of underlining the next letter.
    DrawTextW(paint.dc(), m_args.placeholderText.c_str(), -1, &client,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
