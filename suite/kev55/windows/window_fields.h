#pragma once

namespace kev55 {

// The fields of the security definition window, in the order of its definition.
enum DefinitionField {
  kDefinitionProcedure = 1,
  kDefinitionRulesFlag = 2,
  kDefinitionGroupPrompt = 3,
  kDefinitionGroups = 4,
  kDefinitionControlsPrompt = 5,
  kDefinitionControls = 6,
  kDefinitionRestrictionPrompt = 7,
  kDefinitionRestriction = 8,
  kDefinitionVisibilityPrompt = 9,
  kDefinitionVisibility = 10,
  kDefinitionSave = 11,
  kDefinitionCancel = 12,
};

// The fields of the procedure record window.
enum RecordField {
  kRecordProcedure = 1,
  kRecordRegistration = 2,
  kRecordRulesFlag = 3,
  kRecordUsersPrompt = 4,
  kRecordUsers = 5,
  kRecordRulesPrompt = 6,
  kRecordRules = 7,
  kRecordClose = 8,
};

}  // namespace kev55
