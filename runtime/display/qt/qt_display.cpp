#include "runtime/display/qt/qt_display.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <cerrno>
#include <cmath>

#include "runtime/display/qt/file_dialog.h"
#include "runtime/display/qt/message_box_dialog.h"
#include "runtime/display/qt/open_qt_display.h"
#include "runtime/display/qt/qt_messages.h"
#include "runtime/display/qt/window_system.h"
#include "runtime/display/x11/x_bell.h"

namespace rt::display {
namespace {

constexpr int kShowPatienceMs = 5000;  // how long a new window may take to reach the screen

}  // namespace

// Hands each window the user events of its widgets before the widgets have them, so that Tab,
// Alt letters, F keys and the right button take the road they take on the other displays.
class QtDisplay::UserEvents final : public QObject {
 public:
  explicit UserEvents(QtDisplay& display) : display_(display) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType()) return false;
    QtWindow* window = display_.WindowOf(watched);
    return window != nullptr && window->TakeUserEvent(static_cast<QWidget*>(watched), event);
  }

 private:
  QtDisplay& display_;
};

QtDisplay::Arguments::Arguments(std::string windowSystem)
    : program(program_invocation_short_name), platform(std::move(windowSystem)) {}

QtDisplay::QtDisplay(const std::string& platform)
    : arguments_(platform),
      // The accessibility bridge starts with the application when an accessibility bus is there.
      application_(std::make_unique<QApplication>(arguments_.argc, arguments_.argv)),
      userEvents_(std::make_unique<UserEvents>(*this)) {
  painted_ = QGuiApplication::platformName() == "wayland";
  if (auto* x = application_->nativeInterface<QNativeInterface::QX11Application>()) {
    xDisplay_ = x->display();
    if (xDisplay_ != nullptr) shaper_ = std::make_unique<WindowShaper>(xDisplay_);
  }
  application_->installEventFilter(userEvents_.get());
  QObject::connect(application_.get(), &QApplication::focusChanged,
                   [this](QWidget* old, QWidget* now) {
                     if (QtWindow* window = WindowOf(old)) window->FocusMoved();
                     if (QtWindow* window = WindowOf(now)) window->FocusMoved();
                   });
}

QtDisplay::~QtDisplay() {
  application_->removeEventFilter(userEvents_.get());
  QObject::disconnect(application_.get(), &QApplication::focusChanged, nullptr, nullptr);
  while (!windows_.empty()) windows_.erase(windows_.begin());
  if (busy_) QApplication::restoreOverrideCursor();
  application_.reset();
}

QtWindow* QtDisplay::Find(std::uintptr_t window) {
  auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : found->second.get();
}

QtWindow* QtDisplay::WindowOf(QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  QWidget* top = static_cast<QWidget*>(object)->window();
  for (auto& [id, window] : windows_) {
    if (window.get() == top) return window.get();
  }
  return nullptr;
}

void QtDisplay::SetProgramIdentity(const ProgramIdentity& identity) {
  // X: WM_CLASS is the program's name and its class, the name with a capital (the desktop entry's
  // StartupWMClass), which Qt takes from the application's name. Wayland: the application id is
  // the desktop entry's name. A screen reader lists the program under the application's name.
  const QString name = QString::fromStdString(identity.name);
  qputenv("RESOURCE_NAME", name.toLocal8Bit());
  QString className = name;
  if (!className.isEmpty() && !painted_) className[0] = className[0].toUpper();
  QCoreApplication::setApplicationName(className);
  QGuiApplication::setDesktopFileName(name);
  QIcon icon;
  for (const IconImage& size : identity.icons) {
    const QImage image(size.rgba, size.width, size.height, size.width * 4,
                       QImage::Format_RGBA8888);
    icon.addPixmap(QPixmap::fromImage(image));
  }
  QApplication::setWindowIcon(icon);
}

std::uintptr_t QtDisplay::OpenWindow(const WindowDefinition& definition) {
  const QtDialogFont font = ChooseQtDialogFont(definition.font, definition.fontSize);
  auto made = std::make_unique<QtWindow>(definition, font, painted_);
  QtWindow& window = *made;
  // In the list before it shows, so that the focus news its showing brings find it.
  const auto id = static_cast<std::uintptr_t>(window.winId());
  windows_[id] = std::move(made);
  window.show();
  // Until the window is on the screen, so that what the program does next (outlines, sizes)
  // applies to the window the user sees.
  QElapsedTimer waited;
  waited.start();
  while (!window.windowHandle()->isExposed() && waited.elapsed() < kShowPatienceMs) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  window.activateWindow();
  return id;
}

void QtDisplay::CloseWindow(std::uintptr_t window) {
  auto found = windows_.find(window);
  if (found == windows_.end()) return;
  // Out of the list first: the focus news its going brings finds no window of ours.
  std::unique_ptr<QtWindow> going = std::move(found->second);
  windows_.erase(found);
  going.reset();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

Size QtDisplay::OutlineSize(std::uintptr_t window) {
  const QtWindow* shown = Find(window);
  return shown == nullptr ? Size{} : shown->OutlineSize();
}

ScreenPlace QtDisplay::WindowPlace(std::uintptr_t window) {
  const QtWindow* shown = Find(window);
  return shown == nullptr ? ScreenPlace{} : shown->Place();
}

void QtDisplay::PlaceWindow(std::uintptr_t window, const ScreenPlace& place) {
  if (QtWindow* shown = Find(window)) shown->Place(place);
}

bool QtDisplay::IsMaximised(std::uintptr_t window) {
  const QtWindow* shown = Find(window);
  return shown != nullptr && shown->isMaximized();
}

ScreenPlace QtDisplay::NormalPlace(std::uintptr_t window) {
  const QtWindow* shown = Find(window);
  return shown == nullptr ? ScreenPlace{} : shown->NormalPlace();
}

void QtDisplay::Maximise(std::uintptr_t window) {
  if (QtWindow* shown = Find(window)) shown->showMaximized();
}

std::vector<std::int32_t> QtDisplay::ColumnWidths(std::uintptr_t window, std::int32_t control) {
  QtWindow* shown = Find(window);
  return shown == nullptr ? std::vector<std::int32_t>{} : shown->ColumnWidths(control);
}

void QtDisplay::SetColumnWidths(std::uintptr_t window, std::int32_t control,
                                const std::vector<std::int32_t>& widths) {
  if (QtWindow* shown = Find(window)) shown->SetColumnWidths(control, widths);
}

bool QtDisplay::ColumnWidthsChosen(std::uintptr_t window, std::int32_t control) {
  QtWindow* shown = Find(window);
  return shown != nullptr && shown->ColumnWidthsChosen(control);
}

ScreenPlace QtDisplay::ScreenArea(const ScreenPlace& place) {
  QScreen* screen =
      QGuiApplication::screenAt(QPoint(place.x + place.width / 2, place.y + place.height / 2));
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return DisplayDriver::ScreenArea(place);
  const QRect area = screen->availableGeometry();
  const qreal scale = screen->devicePixelRatio();
  const auto pixels = [scale](int length) {
    return static_cast<std::int32_t>(std::lround(length * scale));
  };
  return {pixels(area.x()), pixels(area.y()), pixels(area.width()), pixels(area.height())};
}

void QtDisplay::SetFocus(std::uintptr_t window, std::int32_t control) {
  if (QtWindow* shown = Find(window)) shown->FocusControl(control);
}

void QtDisplay::SetControlText(std::uintptr_t window, std::int32_t control,
                               const std::string& text) {
  if (QtWindow* shown = Find(window)) shown->SetControlText(control, text);
}

void QtDisplay::SetTextLimit(std::uintptr_t window, std::int32_t control, std::int32_t bytes) {
  if (QtWindow* shown = Find(window)) shown->SetTextLimit(control, bytes);
}

void QtDisplay::SetCutMark(std::uintptr_t window, std::int32_t control, bool cut) {
  if (QtWindow* shown = Find(window)) shown->SetCutMark(control, cut);
}

void QtDisplay::SetListRows(std::uintptr_t window, std::int32_t control, std::int32_t count,
                            const RowText& text) {
  if (QtWindow* shown = Find(window)) shown->SetListRows(control, count, text);
}

void QtDisplay::SetSelection(std::uintptr_t window, std::int32_t control, std::int32_t selection) {
  if (QtWindow* shown = Find(window)) shown->SetSelection(control, selection);
}

void QtDisplay::SetSortMark(std::uintptr_t window, std::int32_t control, std::int32_t column,
                            bool down) {
  if (QtWindow* shown = Find(window)) shown->SetSortMark(control, column, down);
}

void QtDisplay::Redraw(std::uintptr_t window, std::int32_t control) {
  if (QtWindow* shown = Find(window)) shown->RedrawControl(control);
}

void QtDisplay::SetOutline(std::uintptr_t window, std::unique_ptr<Region> region) {
  QtWindow* shown = Find(window);
  if (shown == nullptr) return;
  // The driver owns the region from here; the server, or the window, keeps its own copy.
  if (shaper_) {
    shaper_->Apply(window, region.get());
    shaper_->Sync();
    return;
  }
  shown->SetOutline(region.get());
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtDisplay::SetInputWindow(std::uintptr_t window) {
  inputWindow_ = window;
  for (auto& [id, shown] : windows_) shown->TakeInput(window == 0 || id == window);
}

Input QtDisplay::WaitInput(std::uintptr_t window) {
  QtWindow* shown = Find(window);
  if (shown == nullptr) return {.kind = Input::Kind::GiveUp};
  while (shown->Inputs().empty()) {
    if (!shown->isVisible()) return {.kind = Input::Kind::GiveUp};
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  Input input = std::move(shown->Inputs().front());
  shown->Inputs().pop_front();
  return input;
}

std::int32_t QtDisplay::ShowMessageBox(const MessageBoxRequest& request) {
  const QtDialogFont font = ChooseQtDialogFont({}, 0);
  QtMessageBox box(request, font, Find(request.owner));
  return box.Run();
}

std::string QtDisplay::ChooseFile(const FileChoiceRequest& request) {
  // The dialog runs its own loop: the program's windows ignore the user until it is gone.
  for (auto& [id, shown] : windows_) shown->TakeInput(false);
  std::string chosen = RunQtFileDialog(request, Find(request.owner));
  SetInputWindow(inputWindow_);
  return chosen;
}

void QtDisplay::Beep(std::int32_t frequency, std::int32_t duration) {
  if (xDisplay_ != nullptr) {
    RingBell(xDisplay_, frequency, duration);
    return;
  }
  // Elsewhere the window system's bell, where it has one, at its own pitch and length.
  QApplication::beep();
}

void QtDisplay::SetCursor(Cursor cursor) {
  const bool busy = cursor == Cursor::Wait;
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
  // The program is busy from here on and may not wait for input soon: show it now.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::unique_ptr<DisplayDriver> OpenQtDisplay(std::string* whyNot) {
  InstallQtMessages();
  const std::optional<std::string> platform = ReachableWindowSystem(whyNot);
  if (!platform) return nullptr;
  // Without a session bus D-Bus would start one of its own through the X server, and leave its
  // address in a file in the user's home. There is no accessibility bus to reach then either.
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") &&
      (runtime.isEmpty() || !QFileInfo::exists(QString::fromLocal8Bit(runtime) + "/bus"))) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  }
  return std::make_unique<QtDisplay>(*platform);
}

}  // namespace rt::display
