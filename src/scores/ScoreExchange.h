#pragma once
// The two exchanges with the score server, each on connections of its own and within the request
// limits: fetching a table's text and sending a submission. Both wait for the network, so they
// run off the frame thread. Kept apart from the protocol so that the text it builds and reads
// stays free of sockets, and apart from the game-wide score state so that both the table and the
// background requests can use them without depending on each other.
#include <string>

#include "platform/net/TcpClient.h"
#include "scores/ScoreConfig.h"
#include "scores/ScoreProtocol.h"

namespace zen {

// Fetches the table at `path` and returns the last line of its body. A server that cannot be
// reached, answers too slowly or too much, or with anything but 200 (a redirect, an error page,
// a proxy's complaint) gives "". Waits for the network: off the frame thread.
std::string fetchScoreTableText(const ScoreServerConfig& config, const net::Limits& limits, const std::string& path);

// Sends the score: first a fetch request for the Arcade table is opened (its reply is never read),
// then the submission is sent and its answer awaited; both within the request limits. Nothing is
// sent without a configured server. Waits for the network: off the frame thread.
Delivery sendSubmission(const ScoreServerConfig& config, const net::Limits& limits, const Submission& submission);

}  // namespace zen
