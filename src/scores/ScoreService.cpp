/*
 * Runs score traffic on a background request thread that is created on first use, and takes the
 * replies back in on the frame thread through pollScores. Each table request carries a generation
 * number: a reply is held only if it answers the latest request, and a request that starts after a
 * newer one was made skips the fetch. Submissions go out in batches. Outcomes that must be sent
 * again return to the queue, at its front for a resend batch and at its back for fresh ones. The
 * resending flag keeps at most one queued batch in flight, and each table request starts the next
 * one.
 */
#include "scores/ScoreService.h"

#include "platform/Trace.h"
#include "scores/ScoreExchange.h"

namespace zen {

namespace {

// Created on first use, so a run that never talks to the server starts no thread; pollScores and
// finishScores return early while it is absent.
net::RequestThread<ScoreReply>& requestsOf(OnlineScores& scores) {
  if (!scores.requests) scores.requests = std::make_unique<net::RequestThread<ScoreReply>>();
  return *scores.requests;
}

net::Limits cancellable(net::Limits limits, const net::Cancellation& cancel) {
  limits.cancel = &cancel;
  return limits;
}

// The lambda captures copies of config and limits, so the worker reads nothing from OnlineScores;
// the cancellation reaches each send through its limits.
void postSubmissions(OnlineScores& scores, std::vector<Submission> batch, bool resend) {
  requestsOf(scores).post([config = scores.config, limits = scores.limits, batch = std::move(batch),
                           resend](const net::Cancellation& cancel) -> ScoreReply {
    SubmissionReply reply;
    reply.resend = resend;
    bool blocked = false;
    for (const auto& s : batch) {
      // Once one could not get through, the rest would fare no better: they wait for next time.
      Delivery d = blocked ? Delivery::NotSent : sendSubmission(config, cancellable(limits, cancel), s);
      // After the first delivery that must go again, the remaining ones are recorded as NotSent
      // without being tried; for example, a batch of 3 whose first send fails reports NotSent for
      // the other two.
      blocked = blocked || mustSendAgain(d);
      reply.outcomes.emplace_back(s, d);
    }
    return reply;
  });
}

void resendWaiting(OnlineScores& scores) {
  if (scores.resending || scores.queue.empty()) return;
  // Takes at most kScoresPerResend (3) entries, and possibly fewer when only unlisted ones may be
  // handed out.
  auto batch = scores.queue.takeOldest(kScoresPerResend);
  if (batch.empty()) return;  // the file that lists them cannot be rewritten: they wait
  // Cleared in takeIn when this batch's reply arrives, whatever its outcomes.
  scores.resending = true;
  postSubmissions(scores, std::move(batch), true);
}

void takeIn(OnlineScores& scores, const TableReply& reply, TraceWriter* trace) {
  // Drops replies that skipped the fetch or answer an older request, so a slow reply cannot
  // replace a newer table.
  if (reply.superseded || reply.generation != scores.tableGeneration) return;
  holdScoreTable(scores, reply.text);
  scores.scoreHeading = reply.heading;
  if (trace)
    trace->event("scoreTable",
                 JsonObject().set("heading", reply.heading).set("entries", scores.scoreTokenizer->tokenCount()));
}

void takeIn(OnlineScores& scores, SubmissionReply& reply, TraceWriter* trace) {
  std::vector<Submission> again;
  for (auto& [submission, delivery] : reply.outcomes) {
    if (trace)
      trace->event("scoreDelivery", JsonObject()
                                        .set("table", submission.table)
                                        .set("name", submission.name)
                                        .set("score", submission.score)
                                        .set("delivery", deliveryName(delivery))
                                        .set("queued", mustSendAgain(delivery)));
    if (mustSendAgain(delivery)) again.push_back(std::move(submission));
  }
  // A resend batch goes back to the front in its order and stays oldest; fresh submissions that
  // failed are appended one at a time, each with its own save.
  if (reply.resend) {
    scores.resending = false;
    scores.queue.returnOldest(std::move(again));
  } else {
    for (auto& s : again) scores.queue.addNewest(std::move(s));
  }
}

}  // namespace

void requestScoreTable(OnlineScores& scores, const std::string& tableName, const std::string& heading) {
  // The shared atomic lets a queued request see, when it starts, that a newer one was made.
  const unsigned generation = ++scores.tableGeneration;
  scores.latestTable->store(generation);
  // Until a first table arrives, the menu looks as it does when the server cannot be reached.
  if (!scores.config.hasServer() || scores.scoreTokenizer->tokenCount() == 0) {
    holdScoreTable(scores, "");
    scores.scoreHeading = heading;
  }
  if (!scores.config.hasServer()) return;
  resendWaiting(scores);
  requestsOf(scores).post([config = scores.config, limits = scores.limits, path = scoreTablePath(tableName), heading,
                           generation, latest = scores.latestTable](const net::Cancellation& cancel) -> ScoreReply {
    TableReply reply;
    reply.generation = generation;
    reply.heading = heading;
    // Clicking through the tables against a slow server must not queue up a wait for each one.
    reply.superseded = latest->load() != generation;
    if (!reply.superseded) reply.text = fetchScoreTableText(config, cancellable(limits, cancel), path);
    return reply;
  });
}

Delivery submitScore(const OnlineScores& scores, const std::string& tableName, const std::string& name, int score) {
  return sendSubmission(scores.config, scores.limits, Submission{tableName, name, score});
}

void postSubmission(OnlineScores& scores, Submission submission) {
  if (!scores.config.hasServer()) return;
  postSubmissions(scores, {std::move(submission)}, false);
}

void pollScores(OnlineScores& scores, TraceWriter* trace) {
  if (!scores.requests) return;
  for (auto& reply : scores.requests->collect()) std::visit([&](auto& r) { takeIn(scores, r, trace); }, reply);
}

bool scoresBusy(const OnlineScores& scores) { return scores.requests && scores.requests->busy(); }

void finishScores(OnlineScores& scores) {
  if (!scores.requests) return;
  scores.requests->stop();
  // Taking in after the stop lets the last outcomes reach the queue, and its file, before the
  // state goes away.
  pollScores(scores);
}

OnlineScores::~OnlineScores() { finishScores(*this); }

}  // namespace zen
