/*
 * Builds the server's parts and runs them in dependency order. Members are built in declaration
 * order, so the cache, writer, routes and listener each get references to parts already
 * constructed. `start` checks the proxy address, then opens the log, the store, the cache from the
 * store, and the socket before any loop runs. `shutdown` winds them down in reverse.
 */
#include "Server.h"

#include <chrono>
#include <thread>

namespace zscore {

Server::Server(Options options, std::string password)
    : options_(std::move(options)),
      cache_(site_, options_.cacheMaxAge),
      writer_(options_.maxBatch),
      routes_(options_, std::move(password), cache_, site_, writer_, log_),
      listener_(options_, routes_, log_) {}

bool Server::start(std::string& error) {
  if (!options_.trustedProxy.empty()) {
    auto address = canonicalAddress(options_.trustedProxy.c_str());
    if (!address) {
      error = "bad --trusted-proxy address (want an IP address)";
      return false;
    }
    options_.trustedProxy = *address;
  }
  if (!log_.open(options_.accessLog, error)) return false;
  if (!writer_.open(options_.db, options_.maxDbBytes, error)) return false;
  if (!cache_.load(writer_.store(), error)) return false;
  if (!listener_.open(error)) return false;
  // Committed rows with their ids update the cache; each group of submissions is then answered
  // with whether it was committed.
  writer_.start([this](const auto& rows, const auto& ids) { cache_.add(rows, ids); },
                [this](const auto& group, bool committed) { routes_.answer(group, committed); });
  if (!listener_.startLoops(error)) return false;
  listener_.announce();
  return true;
}

void Server::shutdown() {
  // No new connections; those open are still served.
  listener_.stopListening();
  writer_.stop();
  // Give resumed connections a moment to send their answers.
  for (int i = 0; i < 200 && routes_.unanswered() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  listener_.stop();
  cache_.clear();
  routes_.clear();
  log_.close();
}

}  // namespace zscore
