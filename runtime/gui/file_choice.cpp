/*
 * Opens the display's file dialogs for reading and writing. Both public functions only fill in a
 * request with their purpose and texts; the shared helper adds the owner window, does the work due
 * before a wait and passes back the display's answer unchanged.
 */
#include "runtime/gui/file_choice.h"

#include "runtime/core/before_waiting.h"
#include "runtime/display/display_driver.h"
#include "runtime/gui/gui_state.h"
#include "runtime/profile/profile.h"

namespace rt {
namespace {

std::string Choose(display::FileChoiceRequest request) {
  ProfileFlush();  // the user may end the program from here
  // Like the event loop, this runs the pending work first, because the dialog holds the program
  // until the user answers.
  BeforeWaiting();
  const Window* current = gui::CurrentWindow();
  // Owner 0 stands for no current window.
  request.owner = current ? current->Handle() : 0;
  return display::Display().ChooseFile(request);
}

}  // namespace

std::string ChooseFileToOpen(const std::string& caption, const std::string& kind,
                             const std::string& pattern, const std::string& folder) {
  return Choose({.purpose = display::FileChoiceRequest::Purpose::Open,
                 .caption = caption,
                 .kind = kind,
                 .pattern = pattern,
                 .folder = folder});
}

std::string ChooseFileToSave(const std::string& caption, const std::string& kind,
                             const std::string& pattern, const std::string& suggested,
                             const std::string& folder) {
  return Choose({.purpose = display::FileChoiceRequest::Purpose::Save,
                 .caption = caption,
                 .kind = kind,
                 .pattern = pattern,
                 .suggested = suggested,
                 .folder = folder});
}

}  // namespace rt
