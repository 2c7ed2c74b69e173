/*
 * Builds a modal dialog from a request and turns the user's choice into a number. The constructor
 * first lists the requested buttons in choices_, then gives each entry its QPushButton. A click
 * and a letter key both end the dialog through done() with that entry's value. Run() returns what
 * exec() yields, which is that value, or 0 when the box was dismissed.
 */
#include "runtime/display/qt/message_box_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <array>

#include "runtime/display/codes.h"
#include "runtime/display/marked_letter.h"

namespace rt::display {
namespace {

struct Button {
  std::int32_t value;
  const char* text;
};
// The order here is the order of the buttons on screen, whatever the request holds.
constexpr std::array<Button, 4> kButtons{{
    {ButtonOk, "OK"},
    {ButtonYes, "&Yes"},
    {ButtonNo, "&No"},
    {ButtonCancel, "Cancel"},
}};

// Sizes in dialog units, as classic message boxes have them.
constexpr int kMargin = 7;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;
constexpr int kIconSize = 32;      // pixels
constexpr int kLongestLine = 480;  // pixels before the text wraps

}  // namespace

QtMessageBox::QtMessageBox(const MessageBoxRequest& request, const QtDialogFont& font,
                           QWidget* over)
    : QDialog(over) {
  setWindowTitle(QString::fromStdString(request.caption));
  setFont(font.font);
  setModal(true);
  auto* column = new QVBoxLayout(this);  // the dialog owns its layouts and widgets
  const int margin = font.X(kMargin);
  column->setContentsMargins(margin, margin, margin, margin);
  column->setSpacing(margin);
  auto* content = new QHBoxLayout;
  content->setSpacing(margin);
  column->addLayout(content);
  if (request.icon != Image::None) {
    auto* icon = new QLabel(this);
    // Any icon but None and Question shows as the warning sign.
    const auto kind = request.icon == Image::Question ? QStyle::SP_MessageBoxQuestion
                                                      : QStyle::SP_MessageBoxWarning;
    icon->setPixmap(style()->standardIcon(kind).pixmap(kIconSize, kIconSize));
    icon->setAccessibleName(request.icon == Image::Question ? "Question" : "Warning");
    content->addWidget(icon, 0, Qt::AlignTop);
  }
  auto* text = new QLabel(QString::fromStdString(request.text), this);
  // Otherwise QLabel guesses the format and may read text with angle brackets as rich text.
  text->setTextFormat(Qt::PlainText);
  text->setWordWrap(true);
  text->setMaximumWidth(kLongestLine);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  content->addWidget(text, 1, Qt::AlignVCenter);

  auto* row = new QHBoxLayout;
  row->setSpacing(font.X(kButtonGap));
  row->addStretch();
  for (const Button& b : kButtons) {
    if ((request.buttons & b.value) == 0) continue;
    choices_.push_back({b.value, MarkedLetter(std::string(b.text)), nullptr});
  }
  if (choices_.empty()) choices_.push_back({ButtonOk, 0, nullptr});  // a box always has a way out
  // By now choices_ has its final size. Its values come from kButtons, the fallback OK included,
  // so find_if finds an entry each time.
  for (Choice& choice : choices_) {
    const auto* known = std::find_if(kButtons.begin(), kButtons.end(),
                                     [&](const Button& b) { return b.value == choice.value; });
    choice.button = new QPushButton(known->text, this);
    choice.button->setMinimumSize(font.X(kButtonWidth), font.Y(kButtonHeight));
    choice.button->setAutoDefault(true);
    // Copied because the click handler runs long after the loop's reference is gone.
    const std::int32_t value = choice.value;
    connect(choice.button, &QPushButton::clicked, [this, value] { done(value); });
    if (value == request.defaultButton) default_ = choice.button;
    row->addWidget(choice.button);
  }
  row->addStretch();
  column->addLayout(row);
  // A request for Yes and No with Cancel as the default matches no button, so Yes, the first,
  // takes its place. Run() relies on default_ being set.
  if (default_ == nullptr) default_ = choices_.front().button;
  default_->setDefault(true);
}

std::int32_t QtMessageBox::Run() {
  default_->setFocus(Qt::OtherFocusReason);
  // QDialog answers 0 (rejected) for Escape, the close button and the window manager's request.
  return exec();
}

void QtMessageBox::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if ((modifiers & Qt::AltModifier) != 0 && event->key() == Qt::Key_F4) {
    reject();
    return;
  }
  const int key = event->key();
  // A letter key has its capital's ASCII code: Key_Y is 0x59, 'Y', which becomes 'y'. Function and
  // arrow keys lie far above 0x80 and give 0, which must not match a button without a letter.
  const char letter = key < 0x80 ? static_cast<char>(QChar(key).toLower().toLatin1()) : 0;
  // Shift and Alt pass, so Y and Alt+Y both answer Yes, while Ctrl+Y goes on to QDialog.
  if (letter != 0 && (modifiers & (Qt::ControlModifier | Qt::MetaModifier)) == 0) {
    for (const Choice& choice : choices_) {
      if (choice.letter == letter) {
        done(choice.value);
        return;
      }
    }
  }
  QDialog::keyPressEvent(event);
}

}  // namespace rt::display
