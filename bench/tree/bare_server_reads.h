#pragma once

#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <string>

// The reads of one tree window's opening on the server without the program: the same statements,
// in the same order and read-only transaction as the opening's snapshot sends them, prepared once
// on a bare libpq connection of their own. What the server and the socket cost the opening at
// least.

namespace bench::tree {

class BareServerReads {
 public:
  explicit BareServerReads(const std::string& connection_string);

  // Empty when the connection is made and the statements prepared; otherwise why not.
  const std::string& Error() const { return error_; }

  // Sends the opening's statements one after the other, each waiting for its answer; the seconds
  // they took, or nullopt when one failed.
  std::optional<double> Run();

  // The statements Run sends, each a round trip to the server.
  static int RoundTrips();

 private:
  bool Execute(const char* name, int count, const char* const* values);

  std::unique_ptr<PGconn, decltype(&PQfinish)> connection_;
  std::string error_;
};

}  // namespace bench::tree
