#include "runtime/display/qt/file_dialog.h"

#include <QFileDialog>
#include <QString>

namespace rt::display {

std::string RunQtFileDialog(const FileChoiceRequest& request, QWidget* owner) {
  const QString caption = QString::fromStdString(request.caption);
  // "CSV files (*.csv)"; Qt asks before a file that exists is written over.
  const QString filter = request.pattern.empty()
                             ? QString()
                             : QString::fromStdString(request.kind + " (" + request.pattern + ")");
  const QString chosen =
      request.purpose == FileChoiceRequest::Purpose::Save
          ? QFileDialog::getSaveFileName(owner, caption, QString::fromStdString(request.suggested),
                                         filter)
          : QFileDialog::getOpenFileName(owner, caption, QString(), filter);
  return chosen.toStdString();
}

}  // namespace rt::display
