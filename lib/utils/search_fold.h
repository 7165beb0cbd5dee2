#pragma once

#include <QString>

// The form a text is searched in: letter case folded, and Arabic written
// the ways readers type it counted as one. Stored texts are folded once,
// into an index; a query is folded as it comes; a match is a plain
// substring test between the two folded forms.
//
// Arabic: the diacritics and Quranic annotation marks are dropped (so is
// the hamza written above or below a seat, which Unicode's decomposition
// splits off), as is the tatweel; the alef forms (with hamza, madda or
// wasla) read as a bare alef, the taa marbuta as haa, and the alef maqsura
// and the Persian yaa as yaa. Compatibility forms (presentation forms,
// ligatures) read as their letters.
namespace search_fold {

QString fold(const QString &text);

} // namespace search_fold
