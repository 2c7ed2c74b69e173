#pragma once
// A list's rows as Qt's views read them: the row texts come from the runtime's callback when a
// view asks for them, so a list of many rows costs what its rows on screen cost. The last row
// asked for is kept, so that one paint asks the callback once per row for all its columns and
// roles; Forget drops it before each paint, which then shows the rows as they are now.

#include <QAbstractTableModel>
#include <QStringList>

#include <cstdint>

#include "runtime/display/row_text.h"

namespace rt::display {

class ListRowsModel final : public QAbstractTableModel {
 public:
  void SetHeadings(QStringList headings);
  void SetRows(std::int32_t count, RowText text);
  // At least `columns` columns, for rows that hold more than the headings name.
  void Widen(int columns);
  // Row `row` (from 1) split at its tabs.
  const QStringList& Columns(std::int32_t row) const;
  const QStringList& Headings() const { return headings_; }
  std::int32_t Count() const { return count_; }
  // The runtime's texts of the rows, as it gave them.
  const RowText& Text() const { return text_; }
  void Forget() const { cachedRow_ = 0; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QStringList headings_;
  std::int32_t count_ = 0;
  RowText text_;
  int columns_ = 1;
  mutable std::int32_t cachedRow_ = 0;  // 0 = none
  mutable QStringList cached_;
};

}  // namespace rt::display
