#pragma once

#include "platform/classlib/toolbar_class.h"
#include "tobri/tree/option_catalogue.h"
#include "tobri/tree/tree_data.h"
#include "tobri/windows/program_window.h"

namespace tobri {

class TreeController final : public ProgramWindow {
 public:
  TreeController(rt::Window& window, TreeData& data, classlib::ToolbarClass& toolbar);

  classlib::Level Init() override;
  classlib::Level Kill() override;
  classlib::Level TakeAccepted() override;
  classlib::Level TakeFieldEvent() override;
  classlib::Level TakeNewSelection() override;
  classlib::Level TakeWindowEvent() override;

  // Expands every row; changes no selection and does not redisplay.
  void ExpandAll();
  void HideTree();

 private:
  // The caption and layout the suite's flag asks for, and no timer.
  void ShowAsTheSuiteAsks();
  // The launch parameters and the rows filter flag, then the option tree, every node contracted.
  void BuildTree();
  // Tells the frame that the tree window shows, then selects the row of the procedure that ran
  // before it, if any.
  void AnnounceShowing();
  // Finds the next row, after the tree list's selection, whose text holds the find text (or is it,
  // with the exact check box checked), without regard to case; asks to start again from the top
  // when there is none.
  void FindOption();
  void ShowFoundRow(std::int32_t position);
  // Shows the option list's pick in the tree list, and launches it with the exact check box
  // checked.
  void PickOption();
  void SelectPreviousProcedure();
  classlib::Level LaunchSelectedRow();

  TreeData& data_;
  OptionCatalogue catalogue_;
};

}  // namespace tobri
