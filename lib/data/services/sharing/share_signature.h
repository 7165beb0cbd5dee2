#pragma once

#include <QString>

// The lines that end every reading's share text: the application's line and
// "Get it here: " with the store listing. The listing is the installation's
// setting; without one the second line is left out rather than ending on
// nothing.
class ShareSignature {
public:
    static void setStoreListingUrl(const QString &url);
    static QString storeListingUrl();
    // Each line ends in a line feed.
    static QString text();
};
