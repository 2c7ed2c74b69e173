#include "runtime/display/qt/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QString>

namespace rt::display {

std::string RunQtFileDialog(const FileChoiceRequest& request, QWidget* owner) {
  const QString caption = QString::fromStdString(request.caption);
  // "CSV files (*.csv)"; Qt asks before a file that exists is written over.
  const QString filter = request.pattern.empty()
                             ? QString()
                             : QString::fromStdString(request.kind + " (" + request.pattern + ")");
  // With no folder asked for, the user's home, not the program's current folder.
  const QString folder =
      request.folder.empty() ? QDir::homePath() : QString::fromStdString(request.folder);
  const QString start =
      request.suggested.empty() ? folder : folder + "/" + QString::fromStdString(request.suggested);
  const QString chosen = request.purpose == FileChoiceRequest::Purpose::Save
                             ? QFileDialog::getSaveFileName(owner, caption, start, filter)
                             : QFileDialog::getOpenFileName(owner, caption, folder, filter);
  return chosen.toStdString();
}

}  // namespace rt::display
