// Connection caps shared by the server's event loops.
#pragma once

#include <sys/socket.h>

#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zscore {

// Connection caps, total and per address, shared by all event loops: each
// loop has its own daemon, so the library's own counts would each allow the
// whole cap. A place is taken when a connection is accepted and given back
// when it closes.
//
// A connection whose request head has not all arrived yet holds its place
// only until someone needs it: at a cap, the oldest such connection (of the
// same address, for the per-address cap) is shut to make room. So slow or
// idle clients cannot keep out those that send a whole request, and players
// behind one address are not shut out by a slow neighbour.
class Admission {
 public:
  struct Place {
    std::string peer;
    int fd = -1;
    bool waitingForHead = true;
    bool evicted = false;
    std::list<Place*>::iterator inAll, inPeer;
  };

  Admission(unsigned total, unsigned perAddress) : total_(total), perAddress_(perAddress) {}

  // A place for a new connection, or nullptr when every place is held by a
  // connection that already sent its head. `exempt` peers (a trusted
  // proxy) are not held to the per-address cap.
  Place* admit(const std::string& peer, int fd, bool exempt = false) {
    std::lock_guard lock(mutex_);
    // Evicting may drop this peer's entry: look it up afresh each time.
    bool capped = perAddress_ > 0 && !exempt;
    if (capped && byPeer_[peer].open >= perAddress_ && !evictOldest(byPeer_[peer].waiting)) {
      forgetIfUnused(peer);
      return nullptr;
    }
    if (open_ >= total_ && !evictOldest(waiting_)) {
      forgetIfUnused(peer);
      return nullptr;
    }
    PeerState& state = byPeer_[peer];
    auto* place = new Place;
    place->peer = peer;
    place->fd = fd;
    place->inAll = waiting_.insert(waiting_.end(), place);
    place->inPeer = state.waiting.insert(state.waiting.end(), place);
    ++state.open;
    ++open_;
    return place;
  }

  // The head has arrived: from now on the connection keeps its place.
  void headArrived(Place* place) {
    std::lock_guard lock(mutex_);
    if (place->evicted || !place->waitingForHead) return;
    stopWaiting(place);
  }

  // The connection is closed (its socket not yet reused: call this before
  // closing it, or from the library's notice that comes before its close).
  void release(Place* place) {
    {
      std::lock_guard lock(mutex_);
      if (!place->evicted) {
        if (place->waitingForHead) stopWaiting(place);
        giveBack(place->peer);
      }
    }
    delete place;
  }

  unsigned open() {
    std::lock_guard lock(mutex_);
    return open_;
  }

 private:
  struct PeerState {
    unsigned open = 0;
    std::list<Place*> waiting;  // oldest first
  };

  void stopWaiting(Place* place) {
    place->waitingForHead = false;
    waiting_.erase(place->inAll);
    byPeer_[place->peer].waiting.erase(place->inPeer);
  }

  void giveBack(const std::string& peer) {
    --open_;
    auto it = byPeer_.find(peer);
    if (it != byPeer_.end() && --it->second.open == 0) byPeer_.erase(it);
  }

  void forgetIfUnused(const std::string& peer) {
    auto it = byPeer_.find(peer);
    if (it != byPeer_.end() && it->second.open == 0) byPeer_.erase(it);
  }

  // Its owner loop sees the shut socket, closes it and calls release(),
  // which then only frees the record: the place is given back here.
  bool evictOldest(std::list<Place*>& waiting) {
    if (waiting.empty()) return false;
    Place* oldest = waiting.front();
    stopWaiting(oldest);
    oldest->evicted = true;
    ::shutdown(oldest->fd, SHUT_RDWR);
    giveBack(oldest->peer);
    return true;
  }

  std::mutex mutex_;
  unsigned total_;
  unsigned perAddress_;
  unsigned open_ = 0;
  std::list<Place*> waiting_;  // every connection still sending its head, oldest first
  std::unordered_map<std::string, PeerState> byPeer_;
};

}  // namespace zscore
