#pragma once

namespace Tavelune {

// What an ended countdown means for the review-request bookkeeping: nothing,
// drop a pending review moment, or break the streak of clean sessions.
enum class ReviewOutcome { none, dropPeak, breakStreak };

} // namespace Tavelune
