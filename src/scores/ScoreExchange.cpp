#include "scores/ScoreExchange.h"

#include <algorithm>
#include <chrono>

#include "core/ScoreTables.h"

namespace zen {

std::string fetchScoreTableText(const ScoreServerConfig& config, const net::Limits& limits, const std::string& path) {
  if (!config.hasServer()) return {};
  net::Limits bounded = limits;
  bounded.maxReplyBytes = std::min(limits.maxReplyBytes, kMaxScoreReplyBytes);
  net::Exchange ex = net::exchange(config.endpoint, httpGetRequest(config.scoreServerHost, path), bounded);
  // A reply cut off by the time limit or the size cap is not shown in part; only a 200's body is
  // a table.
  return ex.complete && replyStatus(ex.reply) == 200 ? lastBodyLine(ex.reply) : std::string();
}

Delivery sendSubmission(const ScoreServerConfig& cfg, const net::Limits& givenLimits, const Submission& s) {
  if (!cfg.hasServer()) return Delivery::NotSent;
  const auto start = net::TcpStream::Clock::now();
  const auto deadline = start + givenLimits.totalTimeout;

  // The fetch request goes first so the server sees the requests in their usual order; its reply
  // is never read, so it costs no more than its connect time.
  net::TcpStream fetch;
  if (!fetch.open(cfg.endpoint, givenLimits)) return Delivery::NotSent;
  fetch.writeAll(httpGetRequest(cfg.scoreServerHost, scoreTablePath(scoreTableName(ScoreTable::Arcade))));

  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - net::TcpStream::Clock::now());
  if (left.count() <= 0) return Delivery::NotSent;
  net::Limits limits = givenLimits;
  limits.totalTimeout = left;
  limits.connectTimeout = std::min(limits.connectTimeout, left);
  limits.maxReplyBytes = std::min(limits.maxReplyBytes, kMaxScoreReplyBytes);  // only its status is read
  net::TcpStream submit;
  if (!submit.open(cfg.endpoint, limits) ||
      !submit.writeAll(submissionRequest(cfg.scoreServerHost, cfg.scoreServerPassword, s.table, s.name, s.score)))
    return Delivery::NotSent;
  // Waiting for the answer tells whether the server dealt with the request.
  return deliveryOfAnswer(replyStatus(submit.readRest()));
}

}  // namespace zen
