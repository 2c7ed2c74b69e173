/*
 * Builds a window's FLTK widgets from its definition and turns what the user does there into
 * queued Input. The constructor fills controls_ with holders ahead of what they hold, and hit
 * tests, Alt letters, focus searches and re-placing rely on that order. Events come in through
 * handle(), or from the controls themselves through the ControlHost methods, and both ways lead to
 * order_, which keeps the queue. The setters go the other way: the program names a control by
 * number and Find gives its object. DropInputOfBlockedWindows has to be installed before events
 * arrive.
 */
#include "runtime/display/desktop/desktop_window.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cctype>
#include <map>
#include <span>
#include <utility>

#include "runtime/display/codes.h"
#include "runtime/display/desktop/make_control.h"
#include "runtime/display/desktop/mnemonic.h"
#include "runtime/display/tab_order.h"

namespace rt::display {
namespace {

// The runtime's code of a key that the focused control may leave to the program; 0 for others.
std::int32_t LeftKey(int key) {
  // The main and the keypad Enter give one code, so the program cannot tell them apart. The 0 lets
  // handle() go on to its other key rules.
  switch (key) {
    case FL_Enter:
    case FL_KP_Enter:
      return KeyEnter;
    case FL_Escape:
      return KeyEscape;
    case FL_Delete:
      return KeyDelete;
    default:
      return 0;
  }
}

// Focus, show, hide and close events are absent here, so a window that takes no input still
// follows its own state. Closing is stopped in CloseAsked instead.
bool IsUserInput(int event) {
  switch (event) {
    case FL_PUSH:
    case FL_RELEASE:
    case FL_DRAG:
    case FL_MOUSEWHEEL:
    case FL_KEYBOARD:
    case FL_KEYUP:
    case FL_SHORTCUT:
    case FL_PASTE:
    case FL_DND_ENTER:
    case FL_DND_DRAG:
    case FL_DND_RELEASE:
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

// A file that does not decode costs just the picture: wallpaper_ stays null and draw() fills with
// the plain window colour.
std::unique_ptr<TiledWallpaper> MakeWallpaper(std::span<const std::uint8_t> file) {
  std::optional<BitmapImage> pixels = DecodeBitmap(file);
  if (!pixels) return nullptr;
  return std::make_unique<TiledWallpaper>(std::move(*pixels));
}

}  // namespace

DesktopWindow::DesktopWindow(const WindowDefinition& definition, const DialogFont& font)
    : Fl_Double_Window(std::max(1, font.X(definition.width)),
                       std::max(1, font.Y(definition.height))),
      wallpaper_(MakeWallpaper(definition.wallpaper)) {
  copy_label(definition.caption.c_str());
  int right = 1;
  int bottom = 1;
  // Choosing a face asks fontconfig and measures it: once per family, not once per control.
  std::map<std::string, DialogFont> faces{{definition.font, font}};
  // The map starts with the window's own family, so a control that names it reuses the given font.
  // Map entries do not move when others are added, so the returned reference holds as long as
  // `faces` does.
  const auto face = [&](const std::string& family) -> const DialogFont& {
    if (family.empty()) return font;
    auto found = faces.find(family);
    if (found == faces.end()) {
      found = faces.emplace(family, ChooseDialogFont(family, definition.fontSize)).first;
    }
    return found->second;
  };
  for (const ControlDefinition& control : definition.controls) {
    ControlPlace place{.x = font.X(control.left),
                       .y = font.Y(control.top),
                       .w = font.X(control.width),
                       .h = font.Y(control.height),
                       .font = face(control.font),
                       .host = this};
    std::unique_ptr<DesktopControl> made = MakeControl(control, place);
    // A definition that yields no control is left out of places_ and controls_ alike.
    // PlaceControls pairs the two by index, so they must grow together.
    if (!made) continue;
    places_.push_back({place.x, place.y, place.w, place.h});
    // Finds a holder only if it was defined earlier, as controls_ has just the controls made so
    // far. With no holder found, the control stays a direct child of the window.
    if (DesktopControl* holder = Find(control.parent)) {
      if (Fl_Group* group = holder->Holder()) group->add(made->Widget());
      holder->Adopt(*made);
    }
    right = std::max(right, place.x + place.w);
    bottom = std::max(bottom, place.y + place.h);
    controls_.push_back(std::move(made));
  }
  // The FLTK window constructor made this window the current group, which collects new widgets.
  // Without end(), widgets created later elsewhere would land in it too.
  end();
  designedWidth_ = w();
  designedHeight_ = h();
  // No resizable child: FLTK leaves the controls alone, and PlaceControls puts each where its
  // anchors say.
  resizable(nullptr);
  // The far edges of the controls become the smallest size. With a character width of 6, a control
  // at 10 units and 50 wide spans pixels 15 to 90, so `right` is at least 90.
  least_ = {right, bottom};
  size_range(right, bottom);
  // Replaces FLTK's default window callback, which would hide the window at once.
  callback(CloseAsked, this);
}

DesktopWindow::~DesktopWindow() {
  // The controls are ours, not their groups': take every widget out before a group would delete
  // it. A widget that goes makes FLTK move the focus, which this window handles: it must find
  // no controls by then.
  std::vector<std::unique_ptr<DesktopControl>> controls = std::move(controls_);
  controls_.clear();
  for (auto& control : controls) {
    Fl_Widget& widget = control->Widget();
    if (widget.parent() != nullptr) widget.parent()->remove(widget);
  }
}

// 0 is no control: SetControlText and RedrawControl take it to mean the window itself. An unknown
// number gives null, which the setters quietly ignore.
DesktopControl* DesktopWindow::Find(std::int32_t control) {
  if (control == 0) return nullptr;
  auto found = std::find_if(controls_.begin(), controls_.end(),
                            [control](const auto& c) { return c->Number() == control; });
  return found == controls_.end() ? nullptr : found->get();
}

// Climbs from the widget through its parents, since the focus may sit on an inner part of a
// control. The first match wins, so a widget of a control inside a group gives that control and
// not the group.
DesktopControl* DesktopWindow::Holding(const Fl_Widget* widget) {
  for (const Fl_Widget* w = widget; w != nullptr && w != this; w = w->parent()) {
    for (auto& control : controls_) {
      if (&control->Widget() == w) return control.get();
    }
  }
  return nullptr;
}

DesktopControl* DesktopWindow::At(int x, int y) {
  // Later controls lie over earlier ones (a holder comes before what it holds).
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    Fl_Widget& widget = (*it)->Widget();
    // visible_r() also looks at the parents, so a control on a hidden page is not hit. The right
    // and bottom edges are outside: x 10 with width 20 covers 10 to 29.
    if (widget.visible_r() && x >= widget.x() && x < widget.x() + widget.w() && y >= widget.y() &&
        y < widget.y() + widget.h()) {
      return it->get();
    }
  }
  return nullptr;
}

DesktopControl* DesktopWindow::FocusedControl() {
  return Holding(Fl::focus());
}

// The _r tests include the parents: a control in a hidden or disabled holder is not reachable,
// though its own flags may be set.
bool DesktopWindow::Reachable(DesktopControl& control) {
  return control.TakesFocus() && control.Widget().visible_r() && control.Widget().active_r();
}

// Does not wrap round to the start. With no match, or an index past the end, the focus stays where
// it is and the result is false.
template <typename Accept>
bool DesktopWindow::FocusFirst(std::size_t index, Accept accept) {
  for (std::size_t i = index; i < controls_.size(); ++i) {
    if (Reachable(*controls_[i]) && accept(*controls_[i])) {
      controls_[i]->Focus();
      return true;
    }
  }
  return false;
}

// order_ is told first, because FLTK sends focus events while the focus moves and handle() answers
// those with SyncFocus.
void DesktopWindow::FocusControl(std::int32_t control) {
  order_.FocusSet(control);
  if (DesktopControl* c = Find(control)) c->Focus();
}

void DesktopWindow::SetControlText(std::int32_t control, const std::string& text) {
  if (control == 0) {
    copy_label(text.c_str());
  } else if (DesktopControl* c = Find(control)) {
    c->SetText(text);
  }
}

void DesktopWindow::SetCutMark(std::int32_t control, bool cut) {
  if (DesktopControl* c = Find(control)) c->SetCutMark(cut);
}

void DesktopWindow::SetTextLimit(std::int32_t control, std::int32_t bytes) {
  if (DesktopControl* c = Find(control)) c->SetLimit(bytes);
}

void DesktopWindow::SetListRows(std::int32_t control, std::int32_t count, const RowText& text) {
  if (DesktopControl* c = Find(control)) c->SetRows(count, text);
}

void DesktopWindow::SetSortMark(std::int32_t control, std::int32_t column, bool down) {
  if (DesktopControl* c = Find(control)) c->SetSortMark(column, down);
}

std::vector<std::int32_t> DesktopWindow::ColumnWidths(std::int32_t control) {
  DesktopControl* c = Find(control);
  return c == nullptr ? std::vector<std::int32_t>{} : c->ColumnWidths();
}

void DesktopWindow::SetColumnWidths(std::int32_t control, const std::vector<std::int32_t>& widths) {
  if (DesktopControl* c = Find(control)) c->SetColumnWidths(widths);
}

bool DesktopWindow::ColumnWidthsChosen(std::int32_t control) {
  const DesktopControl* c = Find(control);
  return c != nullptr && c->ColumnWidthsChosen();
}

void DesktopWindow::SetSelection(std::int32_t control, std::int32_t selection) {
  if (DesktopControl* c = Find(control)) c->Select(selection);
}

void DesktopWindow::RedrawControl(std::int32_t control) {
  if (control == 0) {
    redraw();
  } else if (DesktopControl* c = Find(control)) {
    c->Widget().redraw();
  }
}

// Called by the controls and by AltLetter, so a button pressed by its letter takes the same path
// as a clicked one.
void DesktopWindow::ControlPressed(std::int32_t number) {
  DesktopControl* button = Find(number);
  if (button != nullptr) order_.Press(number, !button->Definition().skip);
}

void DesktopWindow::SelectionChanged(std::int32_t number, std::int32_t selection) {
  DesktopControl* control = Find(number);
  if (control == nullptr) return;
  // A tab change can hide the focused control: the focus goes to the sheet.
  if (FocusedControl() == nullptr || !Reachable(*FocusedControl())) control->Focus();
  order_.Report({.kind = Input::Kind::NewSelection, .control = number, .selection = selection});
}

void DesktopWindow::KeyPressed(std::int32_t number, std::int32_t key) {
  if (Find(number) == nullptr) return;
  order_.Report({.kind = Input::Kind::Key, .control = number, .key = key});
}

// The column travels in the `selection` field, so whoever reads a Heading input must look for it
// there.
void DesktopWindow::HeadingPressed(std::int32_t number, std::int32_t column) {
  order_.Report({.kind = Input::Kind::Heading, .control = number, .selection = column});
}

void DesktopWindow::TextChanged(std::int32_t number) {
  if (Find(number) != nullptr) order_.TextLeft(number);
}

void DesktopWindow::MoveFocus(bool backward) {
  // From where the focus is, or else from where the runtime last knew it.
  const DesktopControl* from = FocusedControl();
  if (from == nullptr) from = Find(order_.KnownFocus());
  DesktopControl* to = TabTarget(
      controls_, from, [](DesktopControl& c) { return Reachable(c) && !c.Definition().skip; },
      backward);
  if (to == nullptr) return;
  // SyncFocus must follow the move, since order_ learns the present focus through
  // FocusedControl().
  to->Focus();
  order_.SyncFocus();
}

// The control the runtime last knew as focused comes first, and may be a `skip` one: that flag
// counts only in the fallback search.
void DesktopWindow::FocusAtStart() {
  if (DesktopControl* known = Find(order_.KnownFocus()); known != nullptr && Reachable(*known)) {
    known->Focus();
  } else {
    FocusFirst(0, [](DesktopControl& c) { return !c.Definition().skip; });
  }
}

bool DesktopWindow::AltLetter(int key) {
  // FLTK's codes for function, arrow and similar keys lie at 0x100 and above, and are no letters.
  if (key >= 0x100) return false;
  const char letter = static_cast<char>(std::tolower(key));
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    DesktopControl& control = *controls_[i];
    const ControlDefinition& definition = control.Definition();
    if (!Captioned(definition) || MarkedLetter(control.Text()) != letter) continue;
    // A tab's page is hidden while another tab is selected; its caption shows with its sheet.
    DesktopControl* sheet = definition.type == CtlTab ? Find(definition.parent) : nullptr;
    Fl_Widget& shown = sheet != nullptr ? sheet->Widget() : control.Widget();
    // Hidden or disabled captions are passed over, so a letter used on several tab pages reaches
    // the one in view. Among the rest the first in control order wins.
    if (!shown.visible_r() || !shown.active_r()) continue;
    switch (definition.type) {
      case CtlButton:
        ControlPressed(control.Number());
        return true;
      case CtlPrompt:
        // Searches past the prompt: for one at index 3 it starts at 4 and takes the first
        // reachable control without `skip`, however far on. The letter counts as used even when
        // there is none.
        if (FocusFirst(i + 1, [](DesktopControl& c) { return !c.Definition().skip; })) {
          order_.SyncFocus();
        }
        return true;
      case CtlGroup:
        // contains() looks through nested holders too, so a control deeper in the group qualifies,
        // while one after the group does not.
        if (FocusFirst(i + 1, [&control](DesktopControl& c) {
              return !c.Definition().skip && control.Widget().contains(&c.Widget());
            })) {
          order_.SyncFocus();
        }
        return true;
      case CtlTab:
        if (sheet != nullptr) {
          // The sheet takes the focus before the page changes, so that no control on the page
          // about to be hidden still holds it.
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

bool DesktopWindow::RightButton(int event) {
  if (event == FL_PUSH) {
    DesktopControl* control = At(Fl::event_x(), Fl::event_y());
    // A push on bare window is not claimed, and handle() passes it to the base class. A claimed
    // push makes FLTK send the drag and release here as well, instead of to a child.
    if (control == nullptr) return false;
    if (Reachable(*control) && !control->Definition().skip) control->Focus();
    // Also reached for a control that cannot take the focus, such as a disabled one.
    order_.RightDown(control->Number());
    return true;
  }
  if (event == FL_RELEASE) return order_.RightUp();
  return event == FL_DRAG && order_.RightHeld();
}

void DesktopWindow::DropInputOfBlockedWindows() {
  Fl::event_dispatch([](int event, Fl_Window* window) {
    const auto* shown = dynamic_cast<const DesktopWindow*>(window);
    // Answering 1 tells FLTK the event was used, so a dropped key is not offered again as a
    // shortcut. Other kinds of window, and a null one, go on to the normal handling.
    if (shown != nullptr && !shown->order_.TakesInput() && IsUserInput(event)) return 1;
    return Fl::handle_(event, window);
  });
}

int DesktopWindow::handle(int event) {
  switch (event) {
    case FL_HIDE:
      // A minimised window still has its system window, so shown() stays true. Hiding it for good
      // does not count as minimising.
      if (shown()) order_.Minimise(true);
      break;
    case FL_SHOW:
      if (order_.Minimised()) {
        // The base class and order_ learn of the return first; FocusAtStart comes last because it
        // picks among visible controls.
        const int handled = Fl_Double_Window::handle(event);
        order_.Minimise(false);
        FocusAtStart();
        return handled;
      }
      break;
    case FL_PUSH:
    case FL_DRAG:
    case FL_RELEASE:
      if (Fl::event_button() == FL_RIGHT_MOUSE && RightButton(event)) return 1;
      break;
    // FLTK offers a key to the focused widget and its parents, then again as a shortcut if none
    // used it. Answering 1 ends that, so one key is not reported twice.
    case FL_KEYBOARD:
    case FL_SHORTCUT: {
      const int key = Fl::event_key();
      const int state = Fl::event_state();
      const bool alt = (state & FL_ALT) != 0;
      const bool ctrl = (state & FL_CTRL) != 0;
      if (alt && key == FL_F + 4) {
        // Where a window manager runs it takes Alt+F4 itself and sends its close request instead.
        order_.Report({.kind = Input::Kind::Close});
        return 1;
      }
      // The runtime's codes for F1 to F12 must be consecutive: F5 is FL_F + 5 and becomes KeyF1 +
      // 4. Ctrl and Shift do not matter here.
      if (key > FL_F && key <= FL_F + 12 && !alt) {
        order_.FocusedKey(KeyF1 + (key - FL_F - 1));
        return 1;
      }
      // What the focused control left of Enter, Escape and Delete is the program's to use.
      if (const std::int32_t code = LeftKey(key); code != 0 && !alt && !ctrl) {
        order_.FocusedKey(code);
        return 1;
      }
      if (key == FL_Tab && !alt && !ctrl) {
        // Answered with 1 even if the focus has nowhere to go, which keeps the base class from
        // moving it by rules that know nothing of `skip`.
        MoveFocus((state & FL_SHIFT) != 0);
        return 1;
      }
      if (alt && AltLetter(key)) return 1;
      break;
    }
    default:
      break;
  }
  const int handled = Fl_Double_Window::handle(event);
  if (event == FL_FOCUS && FocusedControl() == nullptr) FocusAtStart();
  // A child may have moved the focus while handling the event, a click for instance, so order_ is
  // brought up to date after each event that gets this far.
  order_.SyncFocus();
  return handled;
}

void DesktopWindow::draw() {
  // With FL_DAMAGE_CHILD alone the background is left as it is and draw_children() repaints just
  // the damaged controls. Painting it then would wipe out the undamaged ones.
  if ((damage() & ~FL_DAMAGE_CHILD) != 0) {
    if (wallpaper_) {
      wallpaper_->Fill(w(), h());
    } else {
      fl_rectf(0, 0, w(), h(), color());
    }
  }
  draw_children();
}

void DesktopWindow::resize(int x, int y, int w, int h) {
  // FLTK calls this for plain moves too. The old size must be read before the base class stores
  // the new one.
  const bool sized = w != this->w() || h != this->h();
  Fl_Double_Window::resize(x, y, w, h);
  if (sized) PlaceControls();
  if (sized && shown()) order_.Report({.kind = Input::Kind::Resize, .size = {w, h}});
}

void DesktopWindow::PlaceControls() {
  // In control order, holders before what they hold: a holder that moves its children as FLTK
  // resizes it is overruled by the children's own places.
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    // Works from the designed places, not the present ones, so rounding does not build up over
    // many resizes.
    const PixelRect place = AnchoredPlace(places_[i], designedWidth_, designedHeight_, w(), h(),
                                          controls_[i]->Definition().anchors);
    controls_[i]->Widget().resize(place.x, place.y, place.w, place.h);
  }
  redraw();
}

void DesktopWindow::CloseAsked(Fl_Widget*, void* data) {
  auto* window = static_cast<DesktopWindow*>(data);
  // FLTK also calls a window's callback for Escape, which is no close request here; and a window
  // that takes no input now cannot be closed either.
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  if (!window->order_.TakesInput()) return;
  // The request is just queued; the window stays open until the program acts on it.
  window->order_.Report({.kind = Input::Kind::Close});
}

}  // namespace rt::display
