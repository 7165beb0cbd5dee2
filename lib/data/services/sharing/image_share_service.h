#pragma once

#include <QString>

class QQuickItem;

// Shares content of a screen through the system's share sheet.
class ImageShareService {
public:
    // Hands the text to the share sheet, anchored at the calling item. A
    // failure is printed and, while the item is still on screen, told to the
    // user in a snack bar.
    static void shareAsText(QQuickItem *context, const QString &text);
};
