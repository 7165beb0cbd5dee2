#pragma once

#include <QString>

#include <QCoroTask>

// One content database shipped with the application: its id, its asset and
// the file name it is installed under.
struct ContentPackDescriptor {
    QString id;
    QString assetPath;
    QString fileName;

    friend bool operator==(const ContentPackDescriptor &, const ContentPackDescriptor &) = default;
};

// Installs and updates one content database.
class ContentPackService {
public:
    explicit ContentPackService(ContentPackDescriptor descriptor) : m_descriptor(std::move(descriptor)) {}
    virtual ~ContentPackService() = default;

    const ContentPackDescriptor &descriptor() const { return m_descriptor; }

    // Makes sure the database is installed and can be opened.
    virtual QCoro::Task<> ensureReady() { co_return; }
    // Looks for a newer version of the database on the backend.
    virtual QCoro::Task<> checkForUpdate() { co_return; }

private:
    ContentPackDescriptor m_descriptor;
};
