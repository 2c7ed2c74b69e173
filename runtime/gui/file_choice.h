#pragma once
// The platform's own dialogs for choosing a file to read or to write.

#include <string>

namespace rt {

// Modal to the current window; each answers the chosen file's path in UTF-8, empty when the user
// cancelled. `kind` names the files (the dialog's filter) and `pattern` their names ("*.csv");
// the dialog opens in `folder` (empty: where the platform chooses).
std::string ChooseFileToOpen(const std::string& caption, const std::string& kind,
                             const std::string& pattern, const std::string& folder = {});
// The dialog asks before an existing file is written over; `suggested` is the name offered.
std::string ChooseFileToSave(const std::string& caption, const std::string& kind,
                             const std::string& pattern, const std::string& suggested,
                             const std::string& folder = {});

}  // namespace rt
