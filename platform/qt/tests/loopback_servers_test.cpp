// With servers kept on loopback, a socket bound to "any address" listens on the loopback address
// only.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "platform/qt/loopback_servers.h"

namespace qtdisplay {
namespace {

// Owns one descriptor and closes it at the end of the scope, also when an assertion or a skip
// leaves the test early. A failed socket() leaves -1, which is not closed. Copying is ruled out
// because two owners would close the same descriptor twice.
class Socket {
 public:
  explicit Socket(int family) : fd_(::socket(family, SOCK_STREAM, 0)) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

TEST(LoopbackServersTest, AnyAddressBecomesLoopback) {
  KeepServersOnLoopback();

  Socket v4(AF_INET);
  ASSERT_GE(v4.Fd(), 0);
  // Zeroed, so the port is 0 and the system picks a free one.
  sockaddr_in any4{};
  any4.sin_family = AF_INET;
  any4.sin_addr.s_addr = htonl(INADDR_ANY);
  ASSERT_EQ(::bind(v4.Fd(), reinterpret_cast<sockaddr*>(&any4), sizeof any4), 0);
  sockaddr_in bound4{};
  socklen_t length = sizeof bound4;
  ASSERT_EQ(::getsockname(v4.Fd(), reinterpret_cast<sockaddr*>(&bound4), &length), 0);
  // getsockname tells where the socket really ended up, in network byte order, while
  // INADDR_LOOPBACK is in host order.
  EXPECT_EQ(ntohl(bound4.sin_addr.s_addr), INADDR_LOOPBACK);

  Socket v6(AF_INET6);
  if (v6.Fd() < 0) GTEST_SKIP() << "no IPv6 here";
  // With IPV6_V6ONLY off the socket takes IPv4 as well, which the IPv4-mapped loopback address
  // expected below relies on.
  int dual_stack = 0;
  ::setsockopt(v6.Fd(), IPPROTO_IPV6, IPV6_V6ONLY, &dual_stack, sizeof dual_stack);
  sockaddr_in6 any6{};
  any6.sin6_family = AF_INET6;
  any6.sin6_addr = in6addr_any;
  ASSERT_EQ(::bind(v6.Fd(), reinterpret_cast<sockaddr*>(&any6), sizeof any6), 0);
  sockaddr_in6 bound6{};
  // getsockname overwrote the length with the IPv4 size, so it is set again.
  length = sizeof bound6;
  ASSERT_EQ(::getsockname(v6.Fd(), reinterpret_cast<sockaddr*>(&bound6), &length), 0);
  char text[INET6_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET6, &bound6.sin6_addr, text, sizeof text);
  EXPECT_STREQ(text, "::ffff:127.0.0.1");
}

}  // namespace
}  // namespace qtdisplay
