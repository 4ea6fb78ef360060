// The catalogue's share of the tree window's opening: its 14 O_VERIFI lookups on a store that is
// already open, in one opening's read transaction (kev55::OpeningReads) as the window makes them,
// with the arguments made from the login globals as the catalogue makes them; against the floor,
// the same 14 queries in one bare SQLite read transaction on a connection of their own, their
// statements prepared once and their keys given as the store keeps them. Timed alternately in one
// run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <string_view>

#include "bench/paired_samples.h"
#include "bench/tree/bench_store.h"
#include "tobri/shell/libraries.h"

namespace bench::tree {
namespace {

using Clock = std::chrono::steady_clock;

constexpr char kGrantQuery[] =
    "SELECT can_add, can_change, can_delete, view_only FROM grants"
    " WHERE user_name = ?1 AND application = ?2 AND procedure_key = ?3";

// The floor's connection and statements.
class BareReads {
 public:
  BareReads() {
    if (sqlite3_open_v2("security.db", &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return;
    sqlite3_prepare_v3(db_, "BEGIN", -1, SQLITE_PREPARE_PERSISTENT, &begin_, nullptr);
    sqlite3_prepare_v3(db_, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit_, nullptr);
    sqlite3_prepare_v3(db_, kGrantQuery, -1, SQLITE_PREPARE_PERSISTENT, &grant_, nullptr);
  }
  ~BareReads() {
    for (sqlite3_stmt* statement : {begin_, commit_, grant_}) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }
  BareReads(const BareReads&) = delete;
  BareReads& operator=(const BareReads&) = delete;

  bool Ready() const { return begin_ != nullptr && commit_ != nullptr && grant_ != nullptr; }

  // The rows found, one per granted procedure.
  int Run() {
    int found = 0;
    sqlite3_step(begin_);
    sqlite3_reset(begin_);
    for (std::string_view procedure : kCatalogueProcedures) {
      sqlite3_bind_text(grant_, 1, kUser.data(), static_cast<int>(kUser.size()), SQLITE_STATIC);
      sqlite3_bind_text(grant_, 2, kApplication.data(), static_cast<int>(kApplication.size()),
                        SQLITE_STATIC);
      sqlite3_bind_text(grant_, 3, procedure.data(), static_cast<int>(procedure.size()),
                        SQLITE_STATIC);
      if (sqlite3_step(grant_) == SQLITE_ROW) {
        found += sqlite3_column_int(grant_, 0) == 1;
      }
      sqlite3_reset(grant_);
    }
    sqlite3_step(commit_);
    sqlite3_reset(commit_);
    return found;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* grant_ = nullptr;
};

// The catalogue's lookups as one opening makes them.
int OpeningLookups() {
  const kev55::OpeningReads opening;
  int admitted = 0;
  for (std::string_view procedure : kCatalogueProcedures) {
    admitted += kev55::O_VERIFI(kev::USUARIO.Str(), std::string(kev::APLICACION.Raw()),
                                std::string(procedure));
  }
  return admitted;
}

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_CatalogueLookupsAgainstOneTransaction(benchmark::State& state) {
  StoreDirectory directory;
  if (!directory.Error().empty()) {
    state.SkipWithError(directory.Error().c_str());
    return;
  }
  if (const std::string error = OpenSecurityLibrary(); !error.empty()) {
    kev55::Kill();
    state.SkipWithError(error.c_str());
    return;
  }
  kev::USUARIO.Set(kUser);
  kev::APLICACION.Set(kApplication);
  BareReads bare;
  if (!bare.Ready()) {
    kev55::Kill();
    state.SkipWithError("the floor's connection could not be prepared");
    return;
  }
  const int all = static_cast<int>(kCatalogueProcedures.size());
  PairedSamples samples(state.max_iterations);
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    const int admitted = OpeningLookups();
    samples.AddSubject(Seconds(start));
    start = Clock::now();
    const int found = bare.Run();
    samples.AddFloor(Seconds(start));
    if (admitted != all || found != all) {
      state.SkipWithError("the store refused an option of the catalogue");
      break;
    }
  }
  samples.Report(state);
  kev55::Kill();
}

BENCHMARK(BM_CatalogueLookupsAgainstOneTransaction)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench::tree
