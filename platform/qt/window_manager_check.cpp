/*
 * Decides whether a window manager is there from the name of Qt's platform and, on X, from two
 * property reads over Qt's own connection. The first read takes a window from the root, the second
 * takes one from that window, and both must name the same window. Each request waits for its
 * reply, and a missing answer at any step gives false.
 */
#include "platform/qt/window_manager_check.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <optional>

namespace qtdisplay {
namespace {

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// The window that the property of type WINDOW names on `window`; nullopt without one.
std::optional<xcb_window_t> WindowProperty(xcb_connection_t* connection, xcb_window_t window,
                                           xcb_atom_t property) {
  // Passing no error pointer makes an X error, such as a window that no longer exists, come back
  // as a null reply.
  const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1),
      nullptr));
  // An absent property answers with type None and format 0, so all three are checked before the
  // value is read.
  if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32 ||
      xcb_get_property_value_length(reply.get()) < static_cast<int>(sizeof(xcb_window_t))) {
    return std::nullopt;
  }
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

bool XWindowManagerRuns(xcb_connection_t* connection) {
  static constexpr char kCheck[] = "_NET_SUPPORTING_WM_CHECK";
  // The 1 asks only for an existing atom: if no client ever interned the name, no window can carry
  // the property.
  const ReplyPtr<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 1, sizeof(kCheck) - 1, kCheck), nullptr));
  if (!atom || atom->atom == XCB_ATOM_NONE) return false;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (screen == nullptr) return false;
  // A manager that has ended leaves the root's property behind; its check window, which names
  // itself the same way, goes with it.
  const std::optional<xcb_window_t> check = WindowProperty(connection, screen->root, atom->atom);
  // A vanished check window yields nullopt, which never equals the id in check.
  return check && WindowProperty(connection, *check, atom->atom) == check;
}

}  // namespace

bool WindowManagerRuns() {
  const QString platform = QGuiApplication::platformName();
  if (platform.startsWith(QLatin1String("wayland"))) return true;
  if (platform != QLatin1String("xcb")) return false;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr && x11->connection() != nullptr && XWindowManagerRuns(x11->connection());
}

}  // namespace qtdisplay
