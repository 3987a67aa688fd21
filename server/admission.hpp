// Connection caps shared by the server's event loops.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

namespace zscore {

// Connection caps, total and per address, shared by all event loops: each
// loop has its own daemon, so the library's own counts would each allow the
// whole cap. A place is taken when a connection is accepted and given back
// when it closes.
class Admission {
public:
    Admission(unsigned total, unsigned perAddress) : total_(total), perAddress_(perAddress) {}

    bool admit(const std::string& peer) {
        std::lock_guard lock(mutex_);
        if (open_ >= total_) return false;
        if (perAddress_ > 0) {
            unsigned& n = byPeer_[peer];
            if (n >= perAddress_) return false;
            ++n;
        }
        ++open_;
        return true;
    }

    void release(const std::string& peer) {
        std::lock_guard lock(mutex_);
        --open_;
        if (perAddress_ == 0) return;
        auto it = byPeer_.find(peer);
        if (it != byPeer_.end() && --it->second == 0) byPeer_.erase(it);
    }

private:
    std::mutex mutex_;
    unsigned total_;
    unsigned perAddress_;
    unsigned open_ = 0;
    std::unordered_map<std::string, unsigned> byPeer_;
};

}  // namespace zscore
