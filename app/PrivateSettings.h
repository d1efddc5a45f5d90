/// \file
/// Qt's own file and colour dialogs keep what they remember (the last folder,
/// the custom colours) in a settings file of the user's configuration folder.
/// Nothing but what the user saves may outlive a run of the workbench, so the
/// settings of the process are kept nowhere instead.
#pragma once

/// @brief Settings of the process kept out of the user's configuration folder.
namespace colorlist::PrivateSettings {

/// @brief Points every later QSettings of the user scope at a folder that can
/// never be made, so that nothing they would write reaches a disk: not the
/// user's configuration folder, nor a temporary folder that a killed process
/// could not remove. What the dialogs keep in memory (the custom colours, the
/// last folder) lasts for the run. Call it before any dialog is shown.
void Install();

} // namespace colorlist::PrivateSettings
