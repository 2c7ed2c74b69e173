#pragma once
// A list: rows of text, one of them selectable, columns apart at '\t', with a line of column
// headings above the rows when the list's text holds any. The list asks for the texts of the rows
// on screen only, as it paints them (list_rows_model.h). Columns are as wide as their widest text
// among the headings and the rows shown so far; the last takes the rest. Choosing a row (a click,
// Up, Down, Page Up, Page Down, Home, End, letters: the next row whose first column starts with
// those typed in quick succession, as TypedSearch gathers them) is reported at once, and so is a
// double-click, as a key; the wheel and the scroll bar scroll without choosing. A click on a column
// heading is reported with its column. A read-only list takes no choice. The user may drag the
// edge between two headings: from then on the list keeps the widths the user gave, whatever rows
// it shows, until its headings change.

#include <QTreeView>

#include <vector>

#include "runtime/display/qt/list_rows_model.h"
#include "runtime/display/qt/qt_control.h"
#include "runtime/display/row_search.h"

namespace rt::display {

class QtList final : public QTreeView, public QtControl {
 public:
  QtList(const ControlDefinition& definition, const QtControlPlace& place);

  QWidget& Widget() override { return *this; }
  bool TakesFocus() const override { return true; }
  void SetRows(std::int32_t count, const RowText& text) override;
  void Select(std::int32_t selection) override;
  // The header's own sort indicator.
  void SetSortMark(std::int32_t column, bool down) override;
  std::vector<std::int32_t> ColumnWidths() const override;
  void SetColumnWidths(const std::vector<std::int32_t>& widths) override;
  bool ColumnWidthsChosen() const override { return chosen_; }

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void keyboardSearch(const QString& search) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

 private:
  void ShowText() override;
  std::int32_t TopRow() const;       // the first row on screen, from 1
  std::int32_t VisibleRows() const;  // rows that fit whole, at least 1
  void MeasureColumns();             // anew, from the headings and the rows on screen
  void MeasureVisibleRows();         // widens the columns for the rows on screen
  void Widen(std::vector<int>& widths, const QStringList& columns) const;
  void FitColumns();

  ControlHost* host_ = nullptr;
  ListRowsModel rows_;
  std::int32_t selected_ = 0;  // 0 = none
  TypedSearch search_;         // the letters typed
  std::vector<int> wanted_;    // each column's widest text (its heading and the rows shown)
  std::vector<int> least_;     // each column's heading
  bool selecting_ = false;     // the program, not the user, changes the selection
  bool sizing_ = false;        // the list, not the user, sizes the columns
  bool chosen_ = false;        // the widths are the user's or the program's: kept, not fitted
};

}  // namespace rt::display
