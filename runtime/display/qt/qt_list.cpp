#include "runtime/display/qt/qt_list.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <optional>

#include "runtime/display/codes.h"
#include "runtime/display/column_widths.h"
#include "runtime/display/row_search.h"

namespace rt::display {
namespace {

constexpr int kColumnPadding = 8;  // pixels between a column's widest text and the next column
constexpr int kTextInset = 6;      // pixels the view leaves around a cell's text

// Rows as tall as the desktop display's, so that a list shows as many rows on either display.
class RowHeight final : public QStyledItemDelegate {
 public:
  RowHeight(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
  }

 private:
  int height_;
};

}  // namespace

QtList::QtList(const ControlDefinition& definition, const QtControlPlace& place)
    : QTreeView(place.parent), QtControl(definition), host_(place.host) {
  setGeometry(place.rect);
  setFont(place.font.font);
  setFocusPolicy(Qt::StrongFocus);
  setModel(&rows_);
  setItemDelegate(new RowHeight(place.font.charHeight + 2, this));  // the view owns it
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTextElideMode(Qt::ElideNone);
  if (definition.readOnly) setEnabled(false);
  header()->setStretchLastSection(true);
  header()->setSectionsMovable(false);
  header()->setSectionsClickable(true);
  connect(header(), &QHeaderView::sectionClicked,
          [this](int section) { host_->HeadingPressed(Number(), section + 1); });
  header()->setMinimumSectionSize(
      static_cast<int>(std::ceil(kLeastColumnWidth / devicePixelRatioF())));
  // A column but the last that the list did not size: the user dragged its edge.
  connect(header(), &QHeaderView::sectionResized, [this](int section, int, int) {
    if (!sizing_ && section + 1 < header()->count()) chosen_ = true;
  });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, [this] { MeasureVisibleRows(); });
  ShowText();
}

void QtList::SetSortMark(std::int32_t column, bool down) {
  header()->setSortIndicatorShown(column > 0);
  if (column > 0) {
    header()->setSortIndicator(column - 1, down ? Qt::DescendingOrder : Qt::AscendingOrder);
  }
}

std::vector<std::int32_t> QtList::ColumnWidths() const {
  std::vector<std::int32_t> widths;
  // Qt sizes sections in its own pixels; the runtime counts the display's.
  const qreal scale = devicePixelRatioF();
  for (int i = 0; i + 1 < header()->count(); ++i) {
    widths.push_back(static_cast<std::int32_t>(std::lround(header()->sectionSize(i) * scale)));
  }
  return widths;
}

void QtList::SetColumnWidths(const std::vector<std::int32_t>& widths) {
  const std::optional<std::vector<int>> kept =
      WishedColumnWidths(widths, static_cast<std::size_t>(header()->count()));
  if (!kept) return;
  const qreal scale = devicePixelRatioF();
  sizing_ = true;
  for (std::size_t i = 0; i < kept->size(); ++i) {
    setColumnWidth(static_cast<int>(i), static_cast<int>(std::lround((*kept)[i] / scale)));
  }
  sizing_ = false;
  chosen_ = true;
}

void QtList::ShowText() {
  const QString text = QString::fromStdString(Text());
  const QStringList headings = text.isEmpty() ? QStringList{} : text.split('\t');
  if (headings != rows_.Headings()) chosen_ = false;  // other columns: fitted anew
  sizing_ = true;
  rows_.SetHeadings(headings);
  sizing_ = false;
  setHeaderHidden(text.isEmpty());
  selected_ = 0;
  MeasureColumns();
}

void QtList::SetRows(std::int32_t count, const RowText& text) {
  selecting_ = true;
  sizing_ = true;
  rows_.SetRows(count, text);
  sizing_ = false;
  selected_ = 0;
  selecting_ = false;
  scrollToTop();
  MeasureColumns();
}

void QtList::Select(std::int32_t selection) {
  selected_ = selection >= 1 && selection <= rows_.Count() ? selection : 0;
  selecting_ = true;
  if (selected_ == 0) {
    clearSelection();
  } else {
    const QModelIndex row = rows_.index(selected_ - 1, 0);
    selectionModel()->setCurrentIndex(
        row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(row);
  }
  selecting_ = false;
}

void QtList::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QTreeView::selectionChanged(selected, deselected);
  if (selecting_ || selected.indexes().isEmpty()) return;
  // A screen reader chooses through the view's selection even while the window ignores the user:
  // its choice goes again.
  if (!TakesInput()) {
    Select(selected_);
    return;
  }
  const std::int32_t row = selected.indexes().first().row() + 1;
  if (row == selected_) return;
  selected_ = row;
  host_->SelectionChanged(Number(), row);
}

// The keys move from the selection, or from the top of the screen when no row is selected (as
// the other displays do), rather than from the view's current row.
QModelIndex QtList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const std::int32_t count = rows_.Count();
  if (count == 0) return {};
  const std::int32_t page = std::max(1, VisibleRows() - 1);
  std::int32_t row = 0;
  switch (action) {
    case MoveDown:
    case MoveNext:
      row = selected_ == 0 ? 1 : selected_ + 1;
      break;
    case MoveUp:
    case MovePrevious:
      row = selected_ == 0 ? 1 : selected_ - 1;
      break;
    case MovePageDown:
      row = selected_ == 0 ? TopRow() : selected_ + page;
      break;
    case MovePageUp:
      row = selected_ == 0 ? TopRow() : selected_ - page;
      break;
    case MoveHome:
      row = 1;
      break;
    case MoveEnd:
      row = count;
      break;
    default:
      return QTreeView::moveCursor(action, modifiers);
  }
  const QModelIndex chosen = rows_.index(std::clamp(row, 1, count) - 1, 0);
  // The view selects what the key moves to only when it is not its current row already (which a
  // focus taken by Tab sets without selecting it).
  if (chosen == currentIndex() && row != selected_) {
    selectionModel()->select(chosen,
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  return chosen;
}

// The letters typed as the other displays gather them (TypedSearch), not as the view does.
void QtList::keyboardSearch(const QString& search) {
  const QByteArray typed = search.right(1).toUtf8();
  const std::int32_t row = search_.Typed(
      std::string_view(typed.constData(), static_cast<std::size_t>(typed.size())),
      TypedSearch::Clock::now(), rows_.Count(), rows_.Text(), selected_,
      OrderOfSortMark(header()->isSortIndicatorShown() ? header()->sortIndicatorSection() + 1 : 0,
                      header()->sortIndicatorOrder() == Qt::DescendingOrder));
  if (row == 0) return;
  const QModelIndex chosen = rows_.index(row - 1, 0);
  selectionModel()->setCurrentIndex(
      chosen, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(chosen);
}

void QtList::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeView::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid()) {
    host_->KeyPressed(Number(), KeyMouseLeftTwice);
  }
}

std::int32_t QtList::TopRow() const {
  const QModelIndex top = indexAt(QPoint(0, 0));
  return top.isValid() ? top.row() + 1 : 1;
}

std::int32_t QtList::VisibleRows() const {
  const int rowHeight = std::max(1, sizeHintForRow(0));
  return std::max(1, viewport()->height() / rowHeight);
}

void QtList::paintEvent(QPaintEvent* event) {
  rows_.Forget();
  QTreeView::paintEvent(event);
}

void QtList::resizeEvent(QResizeEvent* event) {
  QTreeView::resizeEvent(event);
  MeasureVisibleRows();
}

void QtList::MeasureColumns() {
  least_.clear();
  Widen(least_, rows_.Headings());
  wanted_ = least_;
  MeasureVisibleRows();
}

void QtList::MeasureVisibleRows() {
  if (rows_.Count() > 0) {
    const std::int32_t top = TopRow();
    const std::int32_t last = std::min(rows_.Count(), top + VisibleRows() - 1);
    for (std::int32_t row = top; row <= last; ++row) Widen(wanted_, rows_.Columns(row));
  }
  sizing_ = true;
  rows_.Widen(static_cast<int>(wanted_.size()));
  FitColumns();
  sizing_ = false;
}

// A column is as wide as the widest text it has shown, so scrolling never cuts a text it can fit.
void QtList::Widen(std::vector<int>& widths, const QStringList& columns) const {
  const QFontMetrics metrics(font());
  if (widths.size() < static_cast<std::size_t>(columns.size())) widths.resize(columns.size(), 0);
  for (qsizetype i = 0; i < columns.size(); ++i) {
    const int width = metrics.horizontalAdvance(columns[i]) + kTextInset + kColumnPadding;
    widths[i] = std::max(widths[i], width);
  }
}

void QtList::FitColumns() {
  if (chosen_) return;
  const std::vector<int> widths = FitColumnWidths(wanted_, least_, viewport()->width());
  for (std::size_t i = 0; i < widths.size(); ++i) {
    setColumnWidth(static_cast<int>(i), widths[i]);
  }
}

}  // namespace rt::display
