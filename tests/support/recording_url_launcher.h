#pragma once

#include <QList>
#include <QUrl>

#include "data/services/url_launcher.h"

// Remembers each address it is asked to open and answers as told.
class RecordingUrlLauncher : public UrlLauncher {
public:
    bool canOpen(const QUrl &url) override
    {
        asked.append(url);
        return handled;
    }
    bool openExternal(const QUrl &url) override
    {
        opened.append(url);
        return answer;
    }

    QList<QUrl> asked;
    QList<QUrl> opened;
    // Whether a handler for the address exists; whether opening it succeeds.
    bool handled = true;
    bool answer = true;
};
