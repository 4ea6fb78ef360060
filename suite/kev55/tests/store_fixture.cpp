#include "suite/kev55/tests/store_fixture.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace kev55::testing {

void FillSample(const std::filesystem::path& file) {
  OpenedStore created = SecurityStore::Create(file);
  ASSERT_TRUE(created.store) << created.error;
  SecurityStore& store = *created.store;
  const Status steps[] = {
      store.AddCompany({"01", "Vestana Demo S.A.", "900123456-7", "/data/01", "/lib/01"}),
      store.AddCompany({"02", "Otra S.A.", "800000000-1", "", ""}),
      store.AddApplication({"NOMINA", "1.0 Demo"}),
      store.AddUser({"admin", "ADM", 500, "T", 0, "H"}, kAdminPassword, HashCost::TestOnly),
      store.AddUser({"clerk", "USR"}, kClerkPassword, HashCost::TestOnly),
      store.AllowCompany("admin", "01"),
      store.AllowCompany("clerk", "01"),
      store.SetGrant("admin", "NOMINA", "Tobri:Frame", {1, 2, 3, 4}),
      store.SetGrant("clerk", "NOMINA", "Tobri:TreeApp", {0, 0, 0, 0}),
      store.SetRulesFlag("NOMINA", "Tobri:TreeApp", "1"),
      store.SetControlRule({"NOMINA", "Tobri:TreeApp", "?Boton1", "USR", "1", "D"}),
  };
  for (const Status& step : steps) ASSERT_TRUE(step.Ok()) << step.Error();
}

std::unique_ptr<SecurityStore> OpenOrFail(const std::filesystem::path& file) {
  OpenedStore opened = SecurityStore::Open(file);
  EXPECT_TRUE(opened.store) << opened.error;
  return std::move(opened.store);
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace kev55::testing
