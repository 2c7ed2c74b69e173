#include "runtime/display/qt/qt_prompt.h"

namespace rt::display {

QtPrompt::QtPrompt(const ControlDefinition& definition, const QtControlPlace& place)
    : QLabel(place.parent), QtControl(definition) {
  setGeometry(place.rect);
  setFont(place.font.font);
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ShowText();
}

void QtPrompt::Label(QtControl& labelled) {
  labelled_ = &labelled;
  setBuddy(&labelled.Widget());
  ShowText();
}

void QtPrompt::ShowText() {
  // A label shows "&" marks as underlined letters only while it has a buddy.
  if (labelled_ == nullptr) {
    setText(WithoutMarks(Text()));
    return;
  }
  setText(QString::fromStdString(Text()));
  labelled_->Name(WithoutMarks(Text()));
}

}  // namespace rt::display
