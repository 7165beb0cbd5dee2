#pragma once

#include <functional>
#include <memory>

class BookmarkRepository;
class ReaderHost;

// What every reader needs from outside; each reader's own model fills the
// rest in from the locator.
struct ReaderServices {
    std::shared_ptr<BookmarkRepository> bookmarks;
    std::shared_ptr<ReaderHost> host;
    // A page turned to counts as one read where the reader counts reads.
    std::function<void()> countRead;

    // The locator's bookmarks and the phone's host.
    static ReaderServices ofPhone(std::function<void()> countRead = {});
};
