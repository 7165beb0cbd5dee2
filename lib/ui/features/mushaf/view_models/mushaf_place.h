#pragma once

#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <optional>

#include "domain/models/quran/quran_reading_progress.h"
#include "ui/features/mushaf/view_models/mushaf_reader_rules.h"

// The reader's place as the recitation and the session read and move it: the
// page in view, how the pages are laid out, what a page holds, and the place
// kept for the next visit. The mushaf's view model is the one place.
class MushafPlace {
public:
    virtual int currentPage() const = 0;
    virtual MushafRules::ReadMode mode() const = 0;
    virtual bool landscape() const = 0;
    // The index the list or pager last reported.
    virtual int viewIndex() const = 0;
    virtual int chapterForPage(int page) const = 0;

    // The page in the bars, the view left where it is.
    virtual void setCurrentPage(int page) = 0;
    // The view turned to a page (in the spread, put there).
    virtual void goToPage(int page) = 0;
    // The bars shown; the caller announces the change.
    virtual void revealBars() = 0;
    virtual void haptic(bool selection) = 0;

    // Stores the page as the last one read, in the preferences and the session.
    virtual QCoro::Task<> saveLastPage(int page) = 0;
    // Where reading a page starts: its first ayah with its chapter's name.
    virtual QCoro::Task<QuranReadingPosition> positionForPage(int page) = 0;
    virtual QCoro::Task<std::optional<QString>> firstVerseKeyOnPage(int page) = 0;

protected:
    ~MushafPlace() = default;
};

// Taken before a wait, in the coroutine's own frame: whether the part of the
// mushaf (the view model, its recitation or its session) is still in use
// afterwards.
template <typename Part>
struct MushafMount {
    explicit MushafMount(Part *part) : part(part) {}
    explicit operator bool() const { return part && !part->disposed(); }
    QPointer<Part> part;
};
