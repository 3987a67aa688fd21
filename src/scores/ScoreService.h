#pragma once
// The score requests as the frame loop sees them: handed to a background thread at once, their
// results taken in once a frame. Submissions that certainly were not stored wait in the queue
// file and go again, a few at a time, with the next table request (the first is at start).
#include <string>

#include "scores/ScoreTable.h"

namespace zen {

class TraceWriter;

inline constexpr std::size_t kScoresPerResend = 3;

// Asks for a table. The held table and heading stay as they are until it arrives (then both
// change); without a configured server the empty table is held at once.
void requestScoreTable(OnlineScores& scores, const std::string& tableName, const std::string& heading);

// Sends a submission at once and waits for its answer: neither the background nor the queue.
Delivery submitScore(const OnlineScores& scores, const std::string& tableName, const std::string& name, int score);

// Hands a submission to the background; nothing without a configured server.
void postSubmission(OnlineScores& scores, Submission submission);

// Takes in what has arrived: a table is held, a submission that must be sent again is queued.
// Events go to `trace` when it is given.
void pollScores(OnlineScores& scores, TraceWriter* trace = nullptr);

// True while a request waits or runs.
bool scoresBusy(const OnlineScores& scores);

// Ends the requests within a moment (a cancelled request counts as not sent unless it was) and
// takes in their results.
void finishScores(OnlineScores& scores);

}  // namespace zen
