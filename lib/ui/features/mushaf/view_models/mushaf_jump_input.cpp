/*
 * Gives QML the page parser's result, with 0 standing for none.
 */
#include "ui/features/mushaf/view_models/mushaf_jump_input.h"

#include "ui/features/mushaf/view_models/mushaf_reader_rules.h"

int MushafJumpInput::pageOf(const QString &text) { return MushafRules::jumpTarget(text).value_or(0); }

#include "moc_mushaf_jump_input.cpp"
