#pragma once

#include <QList>
#include <QUrl>

#include "data/services/url_launcher.h"

// Remembers each address it is asked to open and answers as told.
class RecordingUrlLauncher : public UrlLauncher {
public:
    bool openExternal(const QUrl &url) override
    {
        opened.append(url);
        return answer;
    }

    QList<QUrl> opened;
    bool answer = true;
};
