/*
 * Feeds a Qt table view from a row count and a callback that gives a row's text with tabs between
 * its cells. data() goes through Columns(), which fetches and splits a row only when it is not the
 * one kept. Changes of headings, rows or width sit between Qt's begin and end calls, which views
 * need to stay in step.
 */
#include "runtime/display/qt/list_rows_model.h"

#include <algorithm>

namespace rt::display {

void ListRowsModel::SetHeadings(QStringList headings) {
  beginResetModel();
  headings_ = std::move(headings);
  columns_ = std::max<int>(1, static_cast<int>(headings_.size()));
  endResetModel();
}

void ListRowsModel::SetRows(std::int32_t count, RowText text) {
  beginResetModel();
  count_ = text ? std::max(count, 0) : 0;
  text_ = std::move(text);
  columns_ = std::max<int>(1, static_cast<int>(headings_.size()));
  cachedRow_ = 0;
  endResetModel();
}

// Only grows: from 2 columns, Widen(5) inserts columns 2 to 4, counted from 0. SetRows goes back
// to the headings' count.
void ListRowsModel::Widen(int columns) {
  if (columns <= columns_) return;
  beginInsertColumns({}, columns_, columns - 1);
  columns_ = columns;
  endInsertColumns();
}

const QStringList& ListRowsModel::Columns(std::int32_t row) const {
  if (row != cachedRow_) {
    cached_ =
        row >= 1 && row <= count_ ? QString::fromStdString(text_(row)).split('\t') : QStringList{};
    cachedRow_ = row;
  }
  return cached_;
}

int ListRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count_;
}

int ListRowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_;
}

QVariant ListRowsModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
  // Qt counts rows from 0 and the callback from 1, which leaves 0 free to mean that no row is
  // kept.
  const QStringList& columns = Columns(index.row() + 1);
  return index.column() < columns.size() ? columns[index.column()] : QString();
}

QVariant ListRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return section < headings_.size() ? headings_[section] : QString();
}

}  // namespace rt::display
