#pragma once

#include <string>
#include <vector>

#include "suite/kev55/store/security_store.h"
#include "tobri/tests/demo_logins.h"

namespace tobri::testing {

// "ana" of group ANA, who may run both windows of application CONTAB with every right.
inline const std::vector<std::string> kAna = Login("ana", "ana", "1", "ANA", "CONTAB");

struct AnaRule {
  std::string procedure;
  std::string control;
  std::string restriction;
  std::string visibility;
};

// A store filler: the demo store, and application CONTAB with ana in it.
struct AnaStore {
  // Both windows' rules flag in CONTAB; none when empty.
  std::string flag;
  // Group ANA's control rules in CONTAB.
  std::vector<AnaRule> rules;
  // CONTAB's version text.
  std::string version = "2.0";
  // Whether ana may run the security definition, KEV045.
  bool may_define_security = false;

  void operator()(kev55::SecurityStore& store) const;
};

}  // namespace tobri::testing
