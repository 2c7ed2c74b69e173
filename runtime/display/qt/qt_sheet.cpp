#include "runtime/display/qt/qt_sheet.h"

#include <QApplication>

#include "runtime/display/qt/qt_tab.h"

namespace rt::display {

QtSheet::QtSheet(const ControlDefinition& definition, const QtControlPlace& place)
    : QWidget(place.parent), QtControl(definition), host_(place.host), strip_(this), page_(this) {
  setGeometry(place.rect);
  strip_.setFont(place.font.font);
  strip_.setFocusPolicy(Qt::StrongFocus);
  strip_.setDrawBase(false);
  strip_.setExpanding(false);
  setFocusProxy(&strip_);
  page_.setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  const int stripHeight = strip_.sizeHint().height();
  strip_.setGeometry(0, 0, width(), stripHeight);
  page_.setGeometry(0, stripHeight, width(), height() - stripHeight);
  connect(&strip_, &QTabBar::currentChanged, [this](int index) {
    if (!selecting_) UserSelects(index + 1);
  });
}

void QtSheet::Adopt(QtControl& child) {
  if (child.Definition().type != CtlTab) return;
  auto& tab = static_cast<QtTab&>(child);
  // A tab fills the page, whatever its definition says.
  tab.setGeometry(page_.geometry().adjusted(2, 2, -2, -2));
  tab.raise();
  tabs_.push_back(&tab);
  tab.ShowCaptionIn([this] { ShowCaptions(); });
  ShowCaptions();
  if (selected_ == 0) Select(1);
}

void QtSheet::ShowCaptions() {
  selecting_ = true;
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    const QString caption = QString::fromStdString(tabs_[i]->Text());
    const int index = static_cast<int>(i);
    if (index < strip_.count()) {
      strip_.setTabText(index, caption);
    } else {
      strip_.addTab(caption);
    }
  }
  selecting_ = false;
}

void QtSheet::Select(std::int32_t selection) {
  selected_ =
      selection >= 1 && selection <= static_cast<std::int32_t>(tabs_.size()) ? selection : 0;
  selecting_ = true;
  strip_.setCurrentIndex(selected_ - 1);
  selecting_ = false;
  ShowPage();
}

void QtSheet::ShowPage() {
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    tabs_[i]->setVisible(static_cast<std::int32_t>(i) + 1 == selected_);
  }
}

void QtSheet::Choose(std::int32_t tab) {
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    if (tabs_[i]->Number() == tab) UserSelects(static_cast<std::int32_t>(i) + 1);
  }
}

bool QtSheet::CtrlTab(bool backward) {
  const auto count = static_cast<std::int32_t>(tabs_.size());
  if (count == 0) return false;
  UserSelects((selected_ + (backward ? count - 2 : 0)) % count + 1);
  return true;
}

void QtSheet::UserSelects(std::int32_t selection) {
  if (!TakesInput() || selection == selected_ || selection < 1 ||
      selection > static_cast<std::int32_t>(tabs_.size())) {
    // The strip may have moved on its own (Left at the first tab does not, nor a screen reader's
    // press while the window ignores the user): keep it in step.
    Select(selected_);
    return;
  }
  // A page that goes would take the focus with it: the caption strip keeps it.
  if (QWidget* focused = QApplication::focusWidget();
      focused != nullptr && focused != &strip_ && isAncestorOf(focused)) {
    strip_.setFocus(Qt::OtherFocusReason);
  }
  Select(selection);
  host_->SelectionChanged(Number(), selection);
}

}  // namespace rt::display
