#include "platform/qt/loopback_servers.h"

#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cstring>

namespace qtdisplay {
namespace {

std::atomic<bool> loopback_only{false};

using BindFunction = int (*)(int, const sockaddr*, socklen_t);

}  // namespace

void KeepServersOnLoopback() { loopback_only.store(true, std::memory_order_release); }

}  // namespace qtdisplay

// The C library's bind(), seen by every library of the process once the executable exports this
// one.
extern "C" int bind(int socket, const sockaddr* address, socklen_t length) {
  static const auto next = reinterpret_cast<qtdisplay::BindFunction>(dlsym(RTLD_NEXT, "bind"));
  if (next == nullptr) return -1;
  if (!qtdisplay::loopback_only.load(std::memory_order_acquire) || address == nullptr) {
    return next(socket, address, length);
  }
  if (address->sa_family == AF_INET && length >= sizeof(sockaddr_in)) {
    sockaddr_in local;
    std::memcpy(&local, address, sizeof local);
    if (local.sin_addr.s_addr == htonl(INADDR_ANY)) local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return next(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local);
  }
  if (address->sa_family == AF_INET6 && length >= sizeof(sockaddr_in6)) {
    sockaddr_in6 local;
    std::memcpy(&local, address, sizeof local);
    if (std::memcmp(&local.sin6_addr, &in6addr_any, sizeof in6addr_any) == 0) {
      // IPv4's loopback as an IPv6 address: Qt listens on a dual-stack socket, which then takes
      // connections to 127.0.0.1.
      local.sin6_addr = in6addr_any;
      local.sin6_addr.s6_addr[10] = 0xFF;
      local.sin6_addr.s6_addr[11] = 0xFF;
      local.sin6_addr.s6_addr[12] = 127;
      local.sin6_addr.s6_addr[15] = 1;
    }
    return next(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local);
  }
  return next(socket, address, length);
}
