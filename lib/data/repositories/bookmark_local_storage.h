#pragma once

class Box;

// Access to the box "bookmarks"; it holds no state of its own.
class BookmarkLocalStorage {
public:
    virtual ~BookmarkLocalStorage() = default;
    // The open box; throws the box store's error when it is not open.
    Box &box() const;
};
