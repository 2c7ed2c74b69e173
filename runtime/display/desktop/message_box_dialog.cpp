/*
 * Builds a modal box from a message request, runs it until it is answered and returns the chosen
 * button's value. The constructor measures the text first, because the icon, text, button row and
 * window size are each placed from the results before them. Run then shows the box and turns
 * FLTK's event loop until done_ is set or the window is hidden. A button press, a letter key,
 * Alt+F4 and the close callback all end the wait through done_, and only the first two set
 * answer_, so 0 means closed without a choice. One object serves one Run, as neither field is
 * reset.
 */
#include "runtime/display/desktop/message_box_dialog.h"

#include <FL/Fl.H>

#include <algorithm>
#include <array>
#include <cctype>

#include "runtime/display/codes.h"
#include "runtime/display/desktop/mnemonic.h"

namespace rt::display {
namespace {

// The value serves three ends: the bit tested in the request's buttons, the button's control
// number, and the answer Run returns.
struct Choice {
  std::int32_t value;
  const char* text;
};
constexpr std::array<Choice, 4> kChoices{{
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

// FLTK draws "@" sequences in labels as symbols; doubled, "@" shows as itself.
std::string Literal(const std::string& text) {
  std::string shown;
  for (char c : text) {
    if (c == '@') shown += c;
    shown += c;
  }
  return shown;
}

// FLTK insets a label aligned left by this much on either side.
constexpr int kLabelInset = 3;

}  // namespace

// Widgets made before end() become children of this window, as FLTK's window constructor opens it
// as the current group.
MessageBoxDialog::MessageBoxDialog(const MessageBoxRequest& request, const DialogFont& font)
    : Fl_Double_Window(1, 1) {
  copy_label(request.caption.c_str());
  const std::string text = Literal(request.text);
  const int margin = font.X(kMargin);
  int textLeft = margin;
  int textHeight = 0;
  int textWidth = kLongestLine;
  font.Measure(text, kLongestLine, textWidth, textHeight);
  // Empty text still gets a box one pixel wide and one character high, which keeps the sums below
  // valid.
  textWidth = std::min(std::max(textWidth, 1), kLongestLine);
  textHeight = std::max(textHeight, font.charHeight);

  if (request.icon != Image::None) {
    const bool question = request.icon == Image::Question;
    icon_ = std::make_unique<Fl_Box>(FL_OVAL_BOX, margin, margin, kIconSize, kIconSize,
                                     question ? "?" : "!");
    icon_->color(question ? fl_rgb_color(40, 90, 200) : fl_rgb_color(240, 190, 20));
    icon_->labelcolor(question ? FL_WHITE : FL_BLACK);
    icon_->labelfont(FL_HELVETICA_BOLD);
    icon_->labelsize(22);
    textLeft += kIconSize + margin;
  }
  // Text shorter than the icon is centred on it: 16 pixels high, it starts 8 below the margin.
  // Taller text would start above the margin, so it is held there.
  const int top = std::max(margin, margin + (kIconSize - textHeight) / 2);
  // Widening the box by the inset on both sides leaves the label the full measured width, so it
  // wraps as it was measured.
  message_ = std::make_unique<Fl_Box>(textLeft - kLabelInset, icon_ ? top : margin,
                                      textWidth + 2 * kLabelInset, textHeight);
  // Copied, since the local text ends with the constructor.
  message_->copy_label(text.c_str());
  message_->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP | FL_ALIGN_TOP);
  message_->labelfont(font.face);
  message_->labelsize(font.size);

  std::vector<Choice> shown;
  std::copy_if(kChoices.begin(), kChoices.end(), std::back_inserter(shown),
               [&](const Choice& c) { return (request.buttons & c.value) != 0; });
  if (shown.empty()) shown.push_back(kChoices[0]);  // a box always has a way to answer

  const int buttonWidth = font.X(kButtonWidth);
  const int buttonHeight = font.Y(kButtonHeight);
  const int gap = font.X(kButtonGap);
  // The last button has no gap after it: two of 75 with a gap of 6 take 2 * 81 - 6 = 156.
  const int rowWidth = static_cast<int>(shown.size()) * (buttonWidth + gap) - gap;
  const int contentBottom = std::max(message_->y() + textHeight, icon_ ? margin + kIconSize : 0);
  const int width = std::max(textLeft + textWidth + margin, rowWidth + 2 * margin);
  const int buttonTop = contentBottom + margin + font.Y(4);
  int left = (width - rowWidth) / 2;
  for (const Choice& choice : shown) {
    auto button = std::make_unique<DesktopButton>(
        ControlDefinition{.number = choice.value, .type = CtlButton, .text = choice.text},
        ControlPlace{.x = left,
                     .y = buttonTop,
                     .w = buttonWidth,
                     .h = buttonHeight,
                     .font = font,
                     .host = this});
    if (choice.value == request.defaultButton) default_ = button.get();
    left += buttonWidth + gap;
    buttons_.push_back(std::move(button));
  }
  // Run uses default_ unchecked, so a default that is not among the shown buttons gives way to the
  // first one.
  if (default_ == nullptr) default_ = buttons_.front().get();
  end();
  size(width, buttonTop + buttonHeight + margin);
  set_modal();
  callback(CloseAsked, this);
}

MessageBoxDialog::~MessageBoxDialog() {
  // The unique_ptrs own the widgets, but an FLTK group deletes the children it still holds; taking
  // them out first leaves one owner.
  for (auto& button : buttons_) remove(button.get());
  if (message_) remove(message_.get());
  if (icon_) remove(icon_.get());
}

std::int32_t MessageBoxDialog::Run(Fl_Window* over, const XConnection& connection) {
  int X = 0;
  int Y = 0;
  int W = 0;
  int H = 0;
  Fl::screen_work_area(X, Y, W, H);
  const int centreX = over != nullptr ? over->x() + over->w() / 2 : X + W / 2;
  const int centreY = over != nullptr ? over->y() + over->h() / 2 : Y + H / 2;
  // The inner max keeps clamp's upper bound from falling below its lower one: a box 1200 wide on a
  // 1000 wide area at 0 gets the range 0 to 0 and sits at the left edge.
  position(std::clamp(centreX - w() / 2, X, std::max(X, X + W - w())),
           std::clamp(centreY - h() / 2, Y, std::max(Y, Y + H - h())));
  connection.ShowAndWait(*this);
  // X refuses focus to a window that is not viewable, so this must follow ShowAndWait.
  if (!connection.HasWindowManager()) connection.TakeFocus(*this);
  default_->take_focus();
  while (!done_ && shown()) Fl::wait();
  hide();
  if (over != nullptr && over->shown() && !connection.HasWindowManager()) {
    connection.TakeFocus(*over);
  }
  return answer_;
}

void MessageBoxDialog::ControlPressed(std::int32_t number) {
  answer_ = number;
  done_ = true;
}

int MessageBoxDialog::handle(int event) {
  if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
    const int key = Fl::event_key();
    const bool alt = (Fl::event_state() & FL_ALT) != 0;
    // In a message box the buttons' letters work with or without Alt.
    for (auto& button : buttons_) {
      // The bound keeps function and keypad codes out of tolower and the comparison.
      const bool matches = key < 0x100 && MarkedLetter(button->Text()) == std::tolower(key);
      // Ctrl or Meta without Alt leaves the key to FLTK: Y and Alt+Y answer Yes, Ctrl+Y does not.
      if (matches && (alt || (Fl::event_state() & (FL_CTRL | FL_META)) == 0)) {
        ControlPressed(button->Number());
        return 1;
      }
    }
    if (alt && key == FL_F + 4) {
      done_ = true;
      return 1;
    }
  }
  return Fl_Double_Window::handle(event);
}

// Takes the place of FLTK's default window callback, which hides the window; here Run does the
// hiding once its loop ends.
void MessageBoxDialog::CloseAsked(Fl_Widget*, void* data) {
  // The close button, the window manager's request or Escape: closed without a button.
  static_cast<MessageBoxDialog*>(data)->done_ = true;
}

}  // namespace rt::display
