#pragma once

#include "suite/kev55/engine/statement.h"
#include "suite/kev55/store/security_store.h"

namespace kev55 {

// The statements prepared once, when the store opens: everything that may run on a small stack.
struct SecurityStore::Statements {
  Statement login;
  Statement renew_keys;
  Statement grant;
  Statement rules_flag;
  Statement control_rule;
  Statement application_exists;
  Statement set_control_rule;
  Statement procedure_registered;
  Statement register_procedure;
  Statement groups;
  Statement grants_of;
  Statement control_rules_of;
  Statement set_rules_flag;
  Statement remove_control_rule;
  Statement policy;
  Statement recent_refusals;
  Statement refuse_login;
  Statement forget_old_refusals;
  Statement clear_refusals;
  Statement audit;
  Statement begin;
  Statement commit;
  Statement rollback;
};

}  // namespace kev55
