#pragma once

#include <QObject>

#include <functional>

// Work the first screen does not show waits until the window has drawn its
// first frame, so that it never delays that frame. Start-up says a frame is
// coming before it loads the root and that it came once the window drew it;
// work handed in between runs then, in the order it came, unless its context
// is gone. Handed in at any other time (no frame awaited: later on, or in
// tests) it runs at once. UI thread only.
namespace FirstFrame {

void expect();
void drawn();
bool awaited();
void after(QObject *context, std::function<void()> work);

} // namespace FirstFrame
