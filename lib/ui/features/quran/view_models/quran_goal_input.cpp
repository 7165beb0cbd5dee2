/*
 * Checks typed goals with the presenter's own parser, turning a refusal into 0.
 */
#include "ui/features/quran/view_models/quran_goal_input.h"

#include "ui/features/quran/view_models/quran_home_presenter.h"

int QuranGoalInput::goalOf(const QString &text) { return QuranHomePresenter::goalFromText(text).value_or(0); }

#include "moc_quran_goal_input.cpp"
