#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

// Questions that miqvera_host_windows asks a running host of the same
// session, for scripts and end-to-end tests that must read what the host
// shows without reading its pixels: the tool sends the registered message
// to the main window with the question in wParam and a reply window of its
// own in lParam; the host answers by sending the text to that window as
// WM_COPYDATA, before the tool's send returns. The texts are the ones the
// host already shows on screen.
inline constexpr wchar_t kHostQueryMessageName[] = L"MiqveraHostQuery";
// The class of the tool's reply window; the host answers no other window.
inline constexpr wchar_t kHostQueryReplyClassName[] = L"MiqveraHostQueryReply";

// The tray icon's tooltip.
inline constexpr WPARAM kHostQueryTrayTip = 1;
// The open flyout's next prayer and its countdown, "Isha 01:23:45"; no
// answer while the flyout is closed.
inline constexpr WPARAM kHostQueryFlyoutText = 2;
// The host's clock, in decimal milliseconds since the epoch: the clock its
// countdowns are worked out by (a test's pinned clock where one is set).
inline constexpr WPARAM kHostQueryClock = 3;

// dwData of an answer, so a stray WM_COPYDATA is not taken for one.
inline constexpr ULONG_PTR kHostQueryReplyTag = 0x4D514852;
// The longest answer read, in UTF-16 units: the tooltip holds 128 and the
// flyout's line is shorter still.
inline constexpr size_t kHostQueryMaxReplyLength = 512;

// The host's side: sends the text to the reply window when it is one
// (lParam of the question comes from any process of the session, so it is
// checked), waiting at most a second for a reply window that hangs. False
// when nothing was sent.
bool SendHostQueryReply(HWND from, HWND replyWindow, std::wstring_view text);

// The tool's side: the text of an answer; absent for a WM_COPYDATA that is
// not one (another tag, more than kHostQueryMaxReplyLength units, an odd
// number of bytes, no data).
std::optional<std::wstring> ReadHostQueryReply(const COPYDATASTRUCT &data);
