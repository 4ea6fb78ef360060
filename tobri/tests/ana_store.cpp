/*
 * Fills a security store with the demo data, then adds one application and one user whose access
 * follows the struct's fields. Grants, the optional rules flag and the control rules are all
 * written under the same application code.
 */
#include "tobri/tests/ana_store.h"

#include <gtest/gtest.h>

#include "tobri/tests/program_fixture.h"

namespace tobri::testing {

void AnaStore::operator()(kev55::SecurityStore& store) const {
  FillDemoStore(store);
  ASSERT_TRUE(store.AddApplication({"CONTAB", version}).Ok());
  ProgramFixture::AddUser(store, {.name = "ana", .group = "ANA"});
  for (const char* procedure : {"Tobri:Frame", "Tobri:TreeApp"}) {
    // A failed ASSERT leaves only this operator, so the caller carries on.
    ASSERT_TRUE(store.SetGrant("ana", "CONTAB", procedure, {1, 1, 1, 1}).Ok());
    if (!flag.empty()) {
      ASSERT_TRUE(store.SetRulesFlag("CONTAB", procedure, flag).Ok());
    }
  }
  if (may_define_security) {
    ASSERT_TRUE(store.SetGrant("ana", "CONTAB", "KEV045", {1, 1, 1, 1}).Ok());
  }
  for (const AnaRule& rule : rules) {
    ASSERT_TRUE(store
                    .SetControlRule({"CONTAB", rule.procedure, rule.control, "ANA",
                                     rule.restriction, rule.visibility})
                    .Ok());
  }
}

}  // namespace tobri::testing
