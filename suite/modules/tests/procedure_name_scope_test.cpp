/*
 * Checks that a ProcedureNameScope sets its own name in the error manager while it lives and puts
 * the earlier name back when its block ends.
 */
#include "suite/modules/procedure_name_scope.h"

#include <gtest/gtest.h>

namespace modules {
namespace {

TEST(ProcedureNameScope, NamesTheProcedureWhileItLastsAndGivesTheEnclosingNameBack) {
  classlib::ErrorClass errors;
  errors.SetProcedureName("Qolin:TreeApp");
  {
    const ProcedureNameScope scope(&errors, "Pilk:SlcEMP");
    EXPECT_EQ(errors.GetProcedureName(), "Pilk:SlcEMP");
  }
  EXPECT_EQ(errors.GetProcedureName(), "Qolin:TreeApp");
}

}  // namespace
}  // namespace modules
