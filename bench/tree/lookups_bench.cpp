// The catalogue's share of the tree window's opening: its 14 O_VERIFI lookups, one after the other on
// a store that is already open, with the arguments made from the login globals as the catalogue
// makes them.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "bench/tree/bench_store.h"
#include "tobri/shell/libraries.h"

namespace bench::tree {
namespace {

void BM_CatalogueLookups(benchmark::State& state) {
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
  for (auto _ : state) {
    int admitted = 0;
    for (std::string_view procedure : kCatalogueProcedures) {
      admitted +=
          kev55::O_VERIFI(kev::USUARIO.Str(), std::string(kev::APLICACION.Raw()), std::string(procedure));
    }
    if (admitted != static_cast<int>(kCatalogueProcedures.size())) {
      state.SkipWithError("the store refused an option of the catalogue");
      break;
    }
  }
  kev55::Kill();
}

BENCHMARK(BM_CatalogueLookups)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench::tree
