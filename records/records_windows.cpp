/*
 * Builds the stored definitions of the list window and of the book form, the form once for each
 * request. Control makes a bare control from its number, type, text and place, Anchored adds how
 * it follows a resize, and the window builders set the remaining flags before copying the controls
 * into a definition. The result is plain data made anew on each call.
 */
#include "records/records_windows.h"

#include <string>

#include "window/requests.h"

namespace {

constexpr const char* kFont = "MS Sans Serif";

rt::ControlDefinition Control(std::int32_t number, rt::ControlType type, std::string text,
                              std::int32_t left, std::int32_t top, std::int32_t width,
                              std::int32_t height) {
  // Fields not named here keep their defaults; callers set anchors, readOnly, required, immediate
  // or skip on the result.
  return {.number = number,
          .type = type,
          .text = std::move(text),
          .left = left,
          .top = top,
          .width = width,
          .height = height};
}

// Anchors: the list and the note fill what a larger window gives; the buttons stay at the edges
// they stand by.
constexpr std::uint8_t kTopLeft = rt::AnchorLeft | rt::AnchorTop;
// Held at left and right, a control widens with its window; kFills holds the bottom as well, so it
// also grows in height.
constexpr std::uint8_t kAcross = kTopLeft | rt::AnchorRight;
constexpr std::uint8_t kFills = kAcross | rt::AnchorBottom;
constexpr std::uint8_t kBottomLeft = rt::AnchorLeft | rt::AnchorBottom;
constexpr std::uint8_t kBottomRight = rt::AnchorRight | rt::AnchorBottom;

rt::ControlDefinition Anchored(rt::ControlDefinition control, std::uint8_t anchors) {
  control.anchors = anchors;
  return control;
}

rt::WindowDefinition ListWindow() {
  auto find = Anchored(Control(kFindEntry, rt::CtlEntry, "", 32, 6, 150, 13), kAcross);
  find.immediate = true;  // the list narrows as the user types
  // The places leave a margin of 6 at the edges: the book list spans 6 to 6 + 308 = 314 of a width
  // of 320, and the buttons end at 184 + 14 = 198 of a height of 204.
  return {
      .module = kRecordsModule,
      .label = kListWindowLabel,
      .caption = "Books",
      .font = kFont,
      .fontSize = 8,
      .width = 320,
      .height = 204,
      .controls = {
          Control(kFindPrompt, rt::CtlPrompt, "&Find:", 6, 8, 24, 10),
          find,
          Anchored(Control(kCountPrompt, rt::CtlPrompt, "", 190, 8, 124, 10),
                   rt::AnchorRight | rt::AnchorTop),
          Anchored(
              Control(kBookList, rt::CtlList, "Title\tAuthor\tFinished\tGenre", 6, 24, 308, 152),
              kFills),
          Anchored(Control(kInsertButton, rt::CtlButton, "&Insert", 6, 184, 50, 14), kBottomLeft),
          Anchored(Control(kChangeButton, rt::CtlButton, "&Change", 60, 184, 50, 14), kBottomLeft),
          Anchored(Control(kDeleteButton, rt::CtlButton, "&Delete", 114, 184, 50, 14), kBottomLeft),
          Anchored(Control(kExportButton, rt::CtlButton, "E&xport...", 168, 184, 44, 14),
                   kBottomLeft),
          Anchored(Control(kImportButton, rt::CtlButton, "I&mport...", 216, 184, 44, 14),
                   kBottomLeft),
          Anchored(Control(kCloseButton, rt::CtlButton, "C&lose", 264, 184, 50, 14), kBottomRight),
      }};
}

// The book form for one request: the caption and the OK button say what completing it does.
rt::WindowDefinition FormWindow(std::uint8_t request) {
  struct Wording {
    const char* caption;
    const char* ok;
  };
  constexpr Wording kWordings[] = {
      {"New Book", "&Save"}, {"Change Book", "&Save"}, {"Delete Book", "&Delete"}};
  // The request counts from RequestInsert, here and in kFormWindowLabels. It must be one of the
  // three, numbered in the order insert, change, delete; another value would read outside the
  // arrays.
  const Wording& wording = kWordings[request - RequestInsert];

  constexpr std::int32_t kLabelLeft = 8, kLabelWidth = 52, kFieldLeft = 62;
  const auto label = [](std::int32_t number, const char* text, std::int32_t top) {
    // The prompt starts 2 below the field's top to line up with it: the title's field at 8 has its
    // label at 10.
    return Control(number, rt::CtlPrompt, text, kLabelLeft, top + 2, kLabelWidth, 10);
  };
  // A delete form shows the book as it is: nothing in it can be changed, nor recalled.
  const bool shows = request == RequestDelete;
  const auto entry = [shows](std::int32_t number, std::int32_t top, std::int32_t width) {
    auto control = Control(number, rt::CtlEntry, "", kFieldLeft, top, width, 13);
    // The genre list and the note are not made by this helper and set the same flag themselves.
    control.readOnly = shows;
    return control;
  };
  auto title = Anchored(entry(kTitleEntry, 8, 190), kAcross);
  title.required = true;  // a book needs its title
  auto genre = Control(kGenreList, rt::CtlList, "", kFieldLeft, 76, 90, 46);
  genre.readOnly = shows;
  auto note = Anchored(Control(kNoteText, rt::CtlText, "", kFieldLeft, 128, 190, 58), kFills);
  note.readOnly = shows;
  rt::WindowDefinition window{.module = kRecordsModule,
                              .label = kFormWindowLabels[request - RequestInsert],
                              .caption = wording.caption,
                              .font = kFont,
                              .fontSize = 8,
                              .width = 260,
                              .height = 214};
  // Labels take the number just before their field's, and the date hint takes 8 + 1 = 9, still
  // free below the genre label's 11 - 1 = 10. A control added here needs a number not yet used.
  window.controls = {
      label(kTitleEntry - 1, "&Title:", 8),
      title,
      label(kAuthorEntry - 1, "&Author:", 25),
      Anchored(entry(kAuthorEntry, 25, 150), kAcross),
      label(kPagesEntry - 1, "&Pages:", 42),
      entry(kPagesEntry, 42, 40),
      label(kFinishedEntry - 1, "&Finished:", 59),
      entry(kFinishedEntry, 59, 56),
      Control(kFinishedEntry + 1, rt::CtlPrompt, "YYYY-MM-DD, empty if not yet", 122, 61, 130, 10),
      label(kGenreList - 1, "&Genre:", 76),
      genre,
      label(kNoteText - 1, "&Note:", 128),
      note,
      Anchored(Control(kOkButton, rt::CtlButton, wording.ok, 148, 194, 50, 14), kBottomRight),
      Anchored(Control(kCancelButton, rt::CtlButton, "Cancel", 202, 194, 50, 14), kBottomRight),
  };
  if (!shows) {
    auto recall = Anchored(Control(kRecallButton, rt::CtlButton, "&Recall (F2)", 8, 194, 60, 14),
                           kBottomLeft);
    recall.skip = true;  // the focus stays in the field whose value it recalls
    // The insertion point counts on those two being last in the list; a control added after them
    // would put the recall button in the wrong place.
    window.controls.insert(window.controls.end() - 2, recall);  // before OK and Cancel
  }
  return window;
}

}  // namespace

std::vector<rt::WindowDefinition> RecordsWindows() {
  return {ListWindow(), FormWindow(RequestInsert), FormWindow(RequestChange),
          FormWindow(RequestDelete)};
}
