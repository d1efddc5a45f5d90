/// \file
/// Qt's own file and colour dialogs keep what they remember (the last folder,
/// the custom colours) in a settings file of the user's configuration folder.
/// Nothing but what the user saves may outlive a run of the workbench, so the
/// settings of the process go to a temporary folder of its own instead.
#pragma once

/// @brief Settings of the process kept out of the user's configuration folder.
namespace colorlist::PrivateSettings {

/// @brief Points every later QSettings of the user scope at a new temporary
/// folder, which is removed with whatever was written into it when the
/// process ends. Call it before any dialog is shown; calling it again does
/// nothing.
void Install();

} // namespace colorlist::PrivateSettings
