#pragma once

#include "platform/classlib/toolbar_class.h"
#include "platform/classlib/window_manager.h"
#include "tobri/tree/option_catalogue.h"
#include "tobri/tree/tree_data.h"

namespace tobri {

class TreeController final : public classlib::WindowManager {
 public:
  TreeController(rt::Window& window, TreeData& data, classlib::ToolbarClass& toolbar);

  classlib::Level Init() override;
  classlib::Level Kill() override;
  using WindowManager::Run;
  classlib::Level Run(int number, classlib::Request request) override;
  classlib::Level TakeAccepted() override;
  classlib::Level TakeFieldEvent() override;
  classlib::Level TakeNewSelection() override;
  classlib::Level TakeWindowEvent() override;

  // Expands every row; changes no selection and does not redisplay.
  void ExpandAll();
  void HideTree();

 private:
  // Finds the next row, after the tree list's selection, whose text holds the find text (or is it,
  // with the exact check box checked), without regard to case; asks to start again from the top
  // when there is none.
  void FindOption();
  void ShowFoundRow(std::int32_t position);
  // Shows the option list's pick in the tree list, and launches it with the exact check box checked.
  void PickOption();
  void SelectPreviousProcedure();
  classlib::Level LaunchSelectedRow();

  TreeData& data_;
  classlib::ToolbarClass& toolbar_;
  OptionCatalogue catalogue_;
};

}  // namespace tobri
