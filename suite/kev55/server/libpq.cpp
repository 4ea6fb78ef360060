/*
 * Loads libpq at run time and fills a table of function pointers, so that the program itself does
 * not link to it. LoadLibpq comes first and reports a failure as text; Pq then gives the same
 * table without a way to report one. Both go through Library, which holds the single result, good
 * or bad.
 */
#include "suite/kev55/server/libpq.h"

#include <dlfcn.h>

#include <cassert>
#include <mutex>

namespace kev55 {
namespace {

// The library's name with its interface version, as Debian's libpq5 installs it.
constexpr char kLibrary[] = "libpq.so.5";

struct Loaded {
  Libpq functions{};
  bool ok = false;
  std::string why;
};

template <typename Function>
bool Find(void* library, const char* name, Function& function, std::string& why) {
  // `why` keeps the first name found missing; later misses still return false but leave the text
  // alone.
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (function == nullptr && why.empty()) why = std::string(kLibrary) + " has no " + name;
  return function != nullptr;
}

Loaded Load() {
  Loaded loaded;
  // RTLD_NOW resolves the library's undefined functions here, so a missing one fails the load
  // rather than a later call. RTLD_LOCAL keeps its symbols from serving libraries loaded
  // afterwards.
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* error = dlerror();
    loaded.why = error != nullptr ? error : std::string(kLibrary) + " cannot be loaded";
    return loaded;
  }
  Libpq& f = loaded.functions;
  std::string& why = loaded.why;
  // & instead of && makes every lookup run, even after a miss. It fixes no order between them, so
  // with several functions missing, `why` may name any one of them.
  loaded.ok =
      Find(library, "PQconnectdbParams", f.PQconnectdbParams, why) &
      Find(library, "PQstatus", f.PQstatus, why) &
      Find(library, "PQerrorMessage", f.PQerrorMessage, why) &
      Find(library, "PQfinish", f.PQfinish, why) &
      Find(library, "PQconnectionNeedsPassword", f.PQconnectionNeedsPassword, why) &
      Find(library, "PQconninfoParse", f.PQconninfoParse, why) &
      Find(library, "PQconninfoFree", f.PQconninfoFree, why) &
      Find(library, "PQfreemem", f.PQfreemem, why) & Find(library, "PQexec", f.PQexec, why) &
      Find(library, "PQsendQuery", f.PQsendQuery, why) &
      Find(library, "PQsendQueryParams", f.PQsendQueryParams, why) &
      Find(library, "PQsetnonblocking", f.PQsetnonblocking, why) &
      Find(library, "PQflush", f.PQflush, why) & Find(library, "PQsocket", f.PQsocket, why) &
      Find(library, "PQconsumeInput", f.PQconsumeInput, why) &
      Find(library, "PQisBusy", f.PQisBusy, why) &
      Find(library, "PQgetResult", f.PQgetResult, why) &
      Find(library, "PQunescapeBytea", f.PQunescapeBytea, why) &
      Find(library, "PQtransactionStatus", f.PQtransactionStatus, why) &
      Find(library, "PQresultStatus", f.PQresultStatus, why) &
      Find(library, "PQresultErrorMessage", f.PQresultErrorMessage, why) &
      Find(library, "PQresultErrorField", f.PQresultErrorField, why) &
      Find(library, "PQclear", f.PQclear, why) & Find(library, "PQntuples", f.PQntuples, why) &
      Find(library, "PQgetisnull", f.PQgetisnull, why) & Find(library, "PQftype", f.PQftype, why) &
      Find(library, "PQgetvalue", f.PQgetvalue, why) &
      Find(library, "PQgetlength", f.PQgetlength, why) &
      Find(library, "PQcmdTuples", f.PQcmdTuples, why);
  return loaded;
}

// Loaded once and kept for the process: connections may outlive any one store.
const Loaded& Library() {
  // A static local is initialised once even when threads race for it. A failed load is kept as
  // well: installing libpq later helps only after a restart.
  static const Loaded loaded = Load();
  return loaded;
}

}  // namespace

const Libpq* LoadLibpq(std::string& why) {
  const Loaded& loaded = Library();
  if (!loaded.ok) {
    why = "the PostgreSQL client library cannot be used: " + loaded.why;
    return nullptr;
  }
  return &loaded.functions;
}

const Libpq& Pq() {
  const Loaded& loaded = Library();
  // Checked only in builds with assertions on; otherwise the callers must keep this condition
  // themselves.
  assert(loaded.ok);
  return loaded.functions;
}

}  // namespace kev55
