// Which connection the caps shut to make room, without a server around them.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "Admission.h"

using zscore::Admission;

namespace {

// A connected pair of sockets: the admission holds one end, the test looks
// at the other for the shutdown that makes room.
struct Connection {
  int held = -1, peer = -1;
  Connection() {
    int fds[2] = {-1, -1};
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    held = fds[0];
    peer = fds[1];
  }
  ~Connection() {
    close(held);
    close(peer);
  }
  bool shut() const {
    char byte;
    return recv(peer, &byte, 1, MSG_DONTWAIT) == 0;
  }
};

// Caps over connections the test makes; every place is given back at the end.
class ConnectionCaps : public ::testing::Test {
 protected:
  Admission::Place* admit(const std::string& peer, std::size_t i, bool exempt = false) {
    Admission::Place* place = caps->admit(peer, connections[i].held, exempt);
    if (place) places.push_back(place);
    return place;
  }
  std::vector<bool> shut() const {
    std::vector<bool> out;
    for (const auto& c : connections) out.push_back(c.shut());
    return out;
  }
  void TearDown() override {
    for (auto* place : places) caps->release(place);
  }

  std::unique_ptr<Admission> caps;
  Connection connections[6];
  std::vector<Admission::Place*> places;  // in the order admitted
};

TEST_F(ConnectionCaps, AtTheTotalCapTheOldestStillSendingItsHeadGivesWay) {
  caps = std::make_unique<Admission>(3, 0);
  admit("192.0.2.1", 0);
  admit("192.0.2.2", 1);
  admit("192.0.2.3", 2);
  caps->headArrived(places[0]);  // the oldest, but it keeps its place now
  ASSERT_NE(admit("192.0.2.4", 3), nullptr);
  EXPECT_EQ(shut(), (std::vector<bool>{false, true, false, false, false, false}));
  ASSERT_NE(admit("192.0.2.5", 4), nullptr);
  EXPECT_EQ(shut(), (std::vector<bool>{false, true, true, false, false, false}));
  EXPECT_EQ(caps->open(), 3u);

  // Every place held by a connection that sent its head: none for a newcomer.
  caps->headArrived(places[3]);
  caps->headArrived(places[4]);
  EXPECT_EQ(admit("192.0.2.6", 5), nullptr);
  EXPECT_EQ(caps->open(), 3u);
  // Places shut to make room were given back then, not again at the close.
  caps->release(places[1]);
  places.erase(places.begin() + 1);
  EXPECT_EQ(caps->open(), 3u);
}

TEST_F(ConnectionCaps, AtTheAddressCapTheOldestOfThatAddressGivesWay) {
  caps = std::make_unique<Admission>(10, 2);
  admit("192.0.2.9", 0);  // older than all, from elsewhere
  admit("192.0.2.1", 1);
  admit("192.0.2.1", 2);
  ASSERT_NE(admit("192.0.2.1", 3), nullptr);
  EXPECT_EQ(shut(), (std::vector<bool>{false, true, false, false, false, false}));
  ASSERT_NE(admit("192.0.2.1", 4), nullptr);
  EXPECT_EQ(shut(), (std::vector<bool>{false, true, true, false, false, false}));
  // A trusted proxy is held to no address cap: nobody gives way for it.
  ASSERT_NE(admit("192.0.2.1", 5, true), nullptr);
  EXPECT_EQ(shut(), (std::vector<bool>{false, true, true, false, false, false}));
  EXPECT_EQ(caps->open(), 4u);
}

}  // namespace
