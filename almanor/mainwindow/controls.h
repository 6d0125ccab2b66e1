#pragma once
// The numbers of Almanor's windows, controls, popup menus and menu
// commands in the window layer.
namespace almanor {

enum WindowId : int { kMainWindow = 0, kEditorWindow = 1 };

enum ControlId : int {
  // Main window.
  kTodayLabel = 0,
  kNewButton = 1,
  kOptionsButton = 2,
  kHelpButton = 3,
  kEntryList = 4,
  kHistoryToggle = 5,
  kAcknowledgeButton = 6,
  kCloseButton = 7,
  // Editor.
  kTextEdit = 10,
  kDetailsFrame = 11,
  kCaptionLabel = 12,  // two labels share it
  kRepeatBox = 13,
  kCountEdit = 14,
  kUnitCombo = 15,
  kAlertCombo = 17,
  kDeleteButton = 18,
  kOkButton = 19,
  kDatePicker = 100,  // has no number of its own; this one is never clicked
};

enum MenuId : int { kHelpMenu = 0, kOptionsMenu = 1, kEntryMenu = 2 };

enum CommandId : int {
  kShowHelpCommand = 0,
  kInfoCommand = 1,
  kChooseSoundCommand = 2,
  kChooseColourCommand = 3,
  kDoneCommand = 4,
};

}  // namespace almanor
