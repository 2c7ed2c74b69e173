#include "runtime/display/desktop/file_dialog.h"

#include <FL/Fl_Native_File_Chooser.H>

#include <cstdlib>

namespace rt::display {

std::string RunFileDialog(const FileChoiceRequest& request) {
  const bool save = request.purpose == FileChoiceRequest::Purpose::Save;
  Fl_Native_File_Chooser chooser(save ? Fl_Native_File_Chooser::BROWSE_SAVE_FILE
                                      : Fl_Native_File_Chooser::BROWSE_FILE);
  chooser.title(request.caption.c_str());
  const std::string filter = request.kind + "\t" + request.pattern;
  if (!request.pattern.empty()) chooser.filter(filter.c_str());
  // With no folder asked for, the user's home: FLTK's own chooser would open in the program's
  // current folder, and GTK's save dialog in its recently used files, where a name alone saves
  // nowhere.
  const char* home = std::getenv("HOME");
  const std::string folder = !request.folder.empty() ? request.folder
                             : home != nullptr       ? std::string(home)
                                                     : std::string();
  if (!folder.empty()) chooser.directory(folder.c_str());
  if (save) {
    chooser.options(Fl_Native_File_Chooser::SAVEAS_CONFIRM | Fl_Native_File_Chooser::NEW_FOLDER);
    // The name given in the folder: FLTK's own chooser takes a name alone as one in the
    // program's current folder, and saves there.
    const std::string preset = folder.empty() || request.suggested.empty()
                                   ? request.suggested
                                   : folder + "/" + request.suggested;
    if (!preset.empty()) chooser.preset_file(preset.c_str());
  }
  // 0: a file was chosen; 1: cancelled; -1: the dialog failed.
  if (chooser.show() != 0 || chooser.filename() == nullptr) return {};
  return chooser.filename();
}

}  // namespace rt::display
