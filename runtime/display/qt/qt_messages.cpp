#include "runtime/display/qt/qt_messages.h"

#include <QString>
#include <QtGlobal>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace rt::display {
namespace {

// Process-wide, as the handler is.
bool told = false;

void Tell(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Qt's words for a lost connection, just before it ends the process itself.
  if (message.startsWith("The X11 connection broke")) {
    std::fputs("kavrin: the connection to the X server was lost\n", stderr);
    std::_Exit(0);
  }
  if (message.startsWith("The Wayland connection broke")) {
    std::fputs("kavrin: the connection to the Wayland compositor was lost\n", stderr);
    std::_Exit(0);
  }
  if (message.startsWith("QXcbConnection: XCB error:")) {
    if (told) return;
    told = true;
    std::fprintf(stderr,
                 "kavrin: the X server refused request (%s); carrying on, and not reporting "
                 "further refusals\n",
                 qPrintable(message.mid(message.indexOf(':') + 2)));
    return;
  }
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

void InstallQtMessages() {
  // A write to a connection the window system has closed would otherwise end the process by
  // SIGPIPE before Qt sees the broken connection and says so.
  std::signal(SIGPIPE, SIG_IGN);
  qInstallMessageHandler(Tell);
}

}  // namespace rt::display
