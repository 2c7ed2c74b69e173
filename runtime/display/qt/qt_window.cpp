#include "runtime/display/qt/qt_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <map>
#include <span>

#include "runtime/display/bitmap_image.h"
#include "runtime/display/codes.h"
#include "runtime/display/marked_letter.h"
#include "runtime/display/qt/make_control.h"
#include "runtime/display/qt/qt_prompt.h"
#include "runtime/display/qt/window_outline.h"
#include "runtime/display/tab_order.h"

namespace rt::display {
namespace {

constexpr int kLargest = 8192;         // pixels, the most a window grows to either way
constexpr int kShowPatienceMs = 5000;  // how long a window may take to reach the screen again

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

// The kinds whose text is a caption, so that "&" in it marks an Alt letter.
bool Captioned(const ControlDefinition& definition) {
  switch (definition.type) {
    case CtlPrompt:
    case CtlButton:
    case CtlGroup:
    case CtlTab:
      return true;
    default:
      return false;
  }
}

QPixmap MakeWallpaper(std::span<const std::uint8_t> file) {
  std::optional<BitmapImage> pixels = DecodeBitmap(file);
  if (!pixels) return {};
  const QImage image(pixels->rgb.data(), pixels->width, pixels->height, pixels->width * 3,
                     QImage::Format_RGB888);
  return QPixmap::fromImage(image);  // a copy: the decoded pixels go
}

}  // namespace

QtWindow::QtWindow(const WindowDefinition& definition, const QtDialogFont& font, bool painted)
    : wallpaper_(MakeWallpaper(definition.wallpaper)), painted_(painted) {
  setWindowTitle(QString::fromStdString(definition.caption));
  setFont(font.font);
  if (painted_) setAttribute(Qt::WA_TranslucentBackground);
  resize(std::max(1, font.X(definition.width)), std::max(1, font.Y(definition.height)));
  int right = 1;
  int bottom = 1;
  // Choosing a face asks the font database and measures it: once per family, not per control.
  std::map<std::string, QtDialogFont> faces{{definition.font, font}};
  const auto face = [&](const std::string& family) -> const QtDialogFont& {
    if (family.empty()) return font;
    auto found = faces.find(family);
    if (found == faces.end()) {
      found = faces.emplace(family, ChooseQtDialogFont(family, definition.fontSize)).first;
    }
    return found->second;
  };
  for (const ControlDefinition& control : definition.controls) {
    const QRect rect(font.X(control.left), font.Y(control.top), font.X(control.width),
                     font.Y(control.height));
    QtControl* holder = Find(control.parent);
    QWidget* parent = holder != nullptr && holder->Holder() != nullptr ? holder->Holder() : this;
    // Definitions place every control relative to the window; a child widget sits relative to
    // its parent.
    const QPoint origin = parent == this ? QPoint() : parent->mapTo(this, QPoint());
    std::unique_ptr<QtControl> made = MakeQtControl(control, {.parent = parent,
                                                              .rect = rect.translated(-origin),
                                                              .font = face(control.font),
                                                              .host = this});
    if (!made) continue;
    if (holder != nullptr) holder->Adopt(*made);
    places_.push_back({rect.x(), rect.y(), rect.width(), rect.height()});
    right = std::max(right, rect.x() + rect.width());
    bottom = std::max(bottom, rect.y() + rect.height());
    controls_.push_back(std::move(made));
  }
  NameFromPrompts();
  designedWidth_ = width();
  designedHeight_ = height();
  // The window can be resized; each control follows its anchors (PlaceControls). Qt paints a window
  // in a buffer of the program's, as large as the window: a window far larger than any screen would
  // cost seconds of painting and gigabytes of memory.
  setMinimumSize(right, bottom);
  setMaximumSize(kLargest, kLargest);
}

QtWindow::~QtWindow() {
  // The controls are ours, not their parents': the ones placed inside others go first, so that
  // no widget deletes a child that a control still owns.
  while (!controls_.empty()) controls_.pop_back();
}

void QtWindow::TakeInput(bool takes) {
  order_.TakeInput(takes);
  for (auto& control : controls_) control->TakeInput(takes);
}

void QtWindow::NameFromPrompts() {
  // A list or a sheet that no prompt labels is named by the window's caption: a reader's user
  // otherwise meets a nameless one.
  for (auto& control : controls_) {
    const std::int32_t type = control->Definition().type;
    if (type == CtlList || type == CtlSheet) control->Name(windowTitle());
  }
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i]->Definition().type != CtlPrompt) continue;
    for (std::size_t j = i + 1; j < controls_.size(); ++j) {
      QtControl& next = *controls_[j];
      if (!next.TakesFocus() || next.Definition().skip) continue;
      static_cast<QtPrompt&>(*controls_[i]).Label(next);
      break;
    }
  }
}

QtControl* QtWindow::Find(std::int32_t control) {
  if (control == 0) return nullptr;
  auto found = std::find_if(controls_.begin(), controls_.end(),
                            [control](const auto& c) { return c->Number() == control; });
  return found == controls_.end() ? nullptr : found->get();
}

QtControl* QtWindow::Holding(const QWidget* widget) {
  for (const QWidget* w = widget; w != nullptr && w != this; w = w->parentWidget()) {
    for (auto& control : controls_) {
      if (&control->Widget() == w) return control.get();
    }
  }
  return nullptr;
}

QtControl* QtWindow::FocusedControl() {
  return Holding(QApplication::focusWidget());
}

bool QtWindow::Reachable(QtControl& control) {
  return control.TakesFocus() && control.Widget().isVisible() && control.Widget().isEnabled();
}

template <typename Accept>
bool QtWindow::FocusFirst(std::size_t index, Accept accept) {
  for (std::size_t i = index; i < controls_.size(); ++i) {
    if (Reachable(*controls_[i]) && accept(*controls_[i])) {
      controls_[i]->Focus();
      return true;
    }
  }
  return false;
}

Size QtWindow::OutlineSize() const {
  const qreal scale = devicePixelRatioF();
  return {static_cast<std::int32_t>(std::lround(width() * scale)),
          static_cast<std::int32_t>(std::lround(height() * scale))};
}

ScreenPlace QtWindow::Place() const {
  const qreal scale = devicePixelRatioF();
  const Size size = OutlineSize();
  return {static_cast<std::int32_t>(std::lround(x() * scale)),
          static_cast<std::int32_t>(std::lround(y() * scale)), size.width, size.height};
}

void QtWindow::Place(const ScreenPlace& place) {
  const qreal scale = devicePixelRatioF();
  move(static_cast<int>(std::lround(place.x / scale)),
       static_cast<int>(std::lround(place.y / scale)));
  resize(static_cast<int>(std::lround(place.width / scale)),
         static_cast<int>(std::lround(place.height / scale)));
}

ScreenPlace QtWindow::NormalPlace() const {
  if (!isMaximized()) return Place();
  // Qt keeps the normal place of the outline, not of the frame.
  const qreal scale = devicePixelRatioF();
  const QRect normal = normalGeometry();
  const auto pixels = [scale](int length) {
    return static_cast<std::int32_t>(std::lround(length * scale));
  };
  return {pixels(normal.x() - normalFrame_.x()), pixels(normal.y() - normalFrame_.y()),
          pixels(normal.width()), pixels(normal.height())};
}

std::vector<std::int32_t> QtWindow::ColumnWidths(std::int32_t control) {
  QtControl* c = Find(control);
  return c == nullptr ? std::vector<std::int32_t>{} : c->ColumnWidths();
}

void QtWindow::SetColumnWidths(std::int32_t control, const std::vector<std::int32_t>& widths) {
  if (QtControl* c = Find(control)) c->SetColumnWidths(widths);
}

bool QtWindow::ColumnWidthsChosen(std::int32_t control) {
  const QtControl* c = Find(control);
  return c != nullptr && c->ColumnWidthsChosen();
}

void QtWindow::FocusControl(std::int32_t control) {
  order_.FocusSet(control);
  if (QtControl* c = Find(control)) c->Focus();
}

void QtWindow::SetControlText(std::int32_t control, const std::string& text) {
  if (control == 0) {
    setWindowTitle(QString::fromStdString(text));
    NameFromPrompts();  // the lists and sheets it names
  } else if (QtControl* c = Find(control)) {
    c->SetText(text);
  }
}

void QtWindow::SetCutMark(std::int32_t control, bool cut) {
  if (QtControl* c = Find(control)) c->SetCutMark(cut);
}

void QtWindow::SetTextLimit(std::int32_t control, std::int32_t bytes) {
  if (QtControl* c = Find(control)) c->SetLimit(bytes);
}

void QtWindow::SetListRows(std::int32_t control, std::int32_t count, const RowText& text) {
  if (QtControl* c = Find(control)) c->SetRows(count, text);
}

void QtWindow::SetSortMark(std::int32_t control, std::int32_t column, bool down) {
  if (QtControl* c = Find(control)) c->SetSortMark(column, down);
}

void QtWindow::SetSelection(std::int32_t control, std::int32_t selection) {
  if (QtControl* c = Find(control)) c->Select(selection);
}

void QtWindow::RedrawControl(std::int32_t control) {
  if (control == 0) {
    update();
    for (auto& c : controls_) c->Widget().update();
  } else if (QtControl* c = Find(control)) {
    c->Widget().update();
    for (QWidget* child : c->Widget().findChildren<QWidget*>()) child->update();
  }
}

void QtWindow::SetOutline(const Region* region) {
  if (region == nullptr) {
    outline_.reset();
    clearMask();
    if (painted_) {
      Reframe(true);
      ClipControls();
    }
    update();
    return;
  }
  // An empty mask means no mask to Qt; a pixel outside the window shows nothing instead.
  outline_ = region->Empty() ? QRegion(-1, -1, 1, 1) : OutlineRegion(*region, devicePixelRatioF());
  if (painted_) {
    Reframe(false);
    ClipControls();
    // Paint first, then set the region: the compositor is never shown a frame whose input
    // region and picture disagree.
    repaint();
  }
  setMask(*outline_);
  update();
}

void QtWindow::ClipControls() {
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!outline_) {
      child->clearMask();
      continue;
    }
    const QRegion inside = outline_->translated(-child->pos()) & child->rect();
    if (inside == QRegion(child->rect())) {
      child->clearMask();
    } else {
      // An empty mask means no mask to Qt; a pixel outside the control shows nothing instead.
      child->setMask(inside.isEmpty() ? QRegion(-1, -1, 1, 1) : inside);
    }
  }
}

void QtWindow::Reframe(bool framed) {
  if (windowFlags().testFlag(Qt::FramelessWindowHint) != framed) return;
  // The window goes and comes back with its new frame: not a focus change the user made.
  reframing_ = true;
  const QSize size = this->size();
  setWindowFlag(Qt::FramelessWindowHint, !framed);
  resize(size);  // the outline's size, as the program read it, stays
  show();
  QElapsedTimer waited;
  waited.start();
  while (!windowHandle()->isExposed() && waited.elapsed() < kShowPatienceMs) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
  }
  activateWindow();
  reframing_ = false;
}

void QtWindow::KeyboardFocus(bool has) {
  if (!reframing_) order_.KeyboardFocus(has);
}

void QtWindow::ControlPressed(std::int32_t number) {
  QtControl* button = Find(number);
  if (button != nullptr && order_.TakesInput()) order_.Press(number, !button->Definition().skip);
}

void QtWindow::SelectionChanged(std::int32_t number, std::int32_t selection) {
  QtControl* control = Find(number);
  if (control == nullptr) return;
  // A tab change can hide the focused control: the focus goes to the sheet.
  QtControl* focused = FocusedControl();
  if (focused == nullptr || !Reachable(*focused)) control->Focus();
  order_.Report({.kind = Input::Kind::NewSelection, .control = number, .selection = selection});
}

void QtWindow::KeyPressed(std::int32_t number, std::int32_t key) {
  if (Find(number) == nullptr || !order_.TakesInput()) return;
  order_.Report({.kind = Input::Kind::Key, .control = number, .key = key});
}

void QtWindow::HeadingPressed(std::int32_t number, std::int32_t column) {
  if (Find(number) == nullptr || !order_.TakesInput()) return;
  order_.Report({.kind = Input::Kind::Heading, .control = number, .selection = column});
}

void QtWindow::TextChanged(std::int32_t number) {
  if (Find(number) != nullptr && order_.TakesInput()) order_.TextLeft(number);
}

void QtWindow::MoveFocus(bool backward) {
  // From where the focus is, or else from where the runtime last knew it.
  const QtControl* from = FocusedControl();
  if (from == nullptr) from = Find(order_.KnownFocus());
  QtControl* to = TabTarget(
      controls_, from, [](QtControl& c) { return Reachable(c) && !c.Definition().skip; }, backward);
  if (to == nullptr) return;
  to->Widget().setFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
  order_.SyncFocus();
}

void QtWindow::FocusAtStart() {
  if (QtControl* known = Find(order_.KnownFocus()); known != nullptr && Reachable(*known)) {
    known->Focus();
  } else {
    FocusFirst(0, [](QtControl& c) { return !c.Definition().skip; });
  }
}

bool QtWindow::AltLetter(int key) {
  const char letter = key < 0x80 ? static_cast<char>(QChar(key).toLower().toLatin1()) : 0;
  if (letter == 0) return false;
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    QtControl& control = *controls_[i];
    const ControlDefinition& definition = control.Definition();
    if (!Captioned(definition) || MarkedLetter(control.Text()) != letter) continue;
    // A tab's page is hidden while another tab is selected; its caption shows with its sheet.
    QtControl* sheet = definition.type == CtlTab ? Find(definition.parent) : nullptr;
    QWidget& shown = sheet != nullptr ? sheet->Widget() : control.Widget();
    if (!shown.isVisible() || !shown.isEnabled()) continue;
    switch (definition.type) {
      case CtlButton:
        ControlPressed(control.Number());
        return true;
      case CtlPrompt:
        if (FocusFirst(i + 1, [](QtControl& c) { return !c.Definition().skip; }))
          order_.SyncFocus();
        return true;
      case CtlGroup:
        if (FocusFirst(i + 1, [&control](QtControl& c) {
              return !c.Definition().skip && control.Widget().isAncestorOf(&c.Widget());
            })) {
          order_.SyncFocus();
        }
        return true;
      case CtlTab:
        if (sheet != nullptr) {
          sheet->Focus();
          order_.SyncFocus();
          sheet->Choose(control.Number());
        }
        return true;
      default:
        break;
    }
  }
  return false;
}

bool QtWindow::CtrlTab(bool backward) {
  // The focused control first, then the controls that hold it (a text on a sheet's page types
  // the tab; the sheet turns its page).
  for (QtControl* c = FocusedControl(); c != nullptr; c = Find(c->Definition().parent)) {
    if (c->CtrlTab(backward)) return true;
  }
  return false;
}

bool QtWindow::TakeKey(QKeyEvent& key) {
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  const bool alt = (modifiers & Qt::AltModifier) != 0;
  const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
  const int code = key.key();
  if (alt && code == Qt::Key_F4) {
    // Where a window manager runs it takes Alt+F4 itself and sends its close request instead.
    order_.Report({.kind = Input::Kind::Close});
    return true;
  }
  if (code >= Qt::Key_F1 && code <= Qt::Key_F12 && !alt) {
    order_.FocusedKey(KeyF1 + (code - Qt::Key_F1));
    return true;
  }
  if ((code == Qt::Key_Tab || code == Qt::Key_Backtab) && !alt) {
    const bool backward = code == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier) != 0;
    if (ctrl) {
      CtrlTab(backward);
    } else {
      MoveFocus(backward);
    }
    return true;
  }
  return alt && AltLetter(code);
}

bool QtWindow::RightButton(QWidget* target, QMouseEvent& mouse) {
  const QEvent::Type type = mouse.type();
  if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
      mouse.button() == Qt::RightButton) {
    QtControl* control = Holding(target);
    if (control == nullptr) return false;
    if (Reachable(*control) && !control->Definition().skip) control->Focus();
    order_.RightDown(control->Number());
    return true;
  }
  return type == QEvent::MouseButtonRelease && mouse.button() == Qt::RightButton &&
         order_.RightUp();
}

bool QtWindow::TakeUserEvent(QWidget* target, QEvent* event) {
  if (!IsUserInput(event->type())) return false;
  if (!order_.TakesInput()) return true;
  switch (event->type()) {
    case QEvent::ShortcutOverride: {
      // The window matches Alt letters itself, against every control: none of Qt's own
      // mnemonic shortcuts may take the key before it.
      auto* key = static_cast<QKeyEvent*>(event);
      if ((key->modifiers() & Qt::AltModifier) != 0) {
        key->accept();
        return true;
      }
      return false;
    }
    case QEvent::KeyPress:
      return TakeKey(*static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      return RightButton(target, *static_cast<QMouseEvent*>(event));
    case QEvent::ContextMenu:
      return true;  // the right button is the program's (an alert key), not a menu's
    default:
      return false;
  }
}

void QtWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (painted_ && outline_) painter.setClipRegion(*outline_);
  if (!wallpaper_.isNull()) {
    painter.fillRect(rect(), QBrush(wallpaper_));
  } else {
    painter.fillRect(rect(), palette().color(QPalette::Window));
  }
}

void QtWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Without a window manager nothing holds another client to the largest size: the window asks
  // the server for it again, and reports the size it comes back with.
  if (width() > kLargest || height() > kLargest) {
    resize(std::min(width(), kLargest), std::min(height(), kLargest));
    return;
  }
  PlaceControls();
  if (isVisible()) order_.Report({.kind = Input::Kind::Resize, .size = OutlineSize()});
}

void QtWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (!isMaximized() && !isFullScreen()) normalFrame_ = geometry().topLeft() - pos();
}

void QtWindow::PlaceControls() {
  // In control order, holders first: a child widget sits relative to its holder's new place.
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const PixelRect place = AnchoredPlace(places_[i], designedWidth_, designedHeight_, width(),
                                          height(), controls_[i]->Definition().anchors);
    QWidget& widget = controls_[i]->Widget();
    QWidget* parent = widget.parentWidget();
    const QPoint origin =
        parent == nullptr || parent == this ? QPoint() : parent->mapTo(this, QPoint());
    widget.setGeometry(QRect(place.x, place.y, place.w, place.h).translated(-origin));
  }
}

void QtWindow::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  std::int32_t code = 0;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      code = KeyEnter;
      break;
    case Qt::Key_Escape:
      code = KeyEscape;
      break;
    case Qt::Key_Delete:
      code = KeyDelete;
      break;
    default:
      break;
  }
  if (code == 0 || (modifiers & (Qt::AltModifier | Qt::ControlModifier)) != 0) {
    QWidget::keyPressEvent(event);
    return;
  }
  order_.FocusedKey(code);
}

void QtWindow::closeEvent(QCloseEvent* event) {
  // The runtime decides whether the window closes; one that takes no input now cannot be closed.
  event->ignore();
  if (order_.TakesInput()) order_.Report({.kind = Input::Kind::Close});
}

void QtWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (FocusedControl() == nullptr) FocusAtStart();
}

void QtWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange) {
    KeyboardFocus(isActiveWindow());
    if (isActiveWindow() && FocusedControl() == nullptr) FocusAtStart();
  } else if (event->type() == QEvent::WindowStateChange) {
    const bool minimised = (windowState() & Qt::WindowMinimized) != 0;
    if (order_.Minimise(minimised) && !minimised) FocusAtStart();
  }
}

}  // namespace rt::display
