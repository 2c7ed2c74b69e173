// A table driver's layouts: no column may take the record number's name, as the engine compares
// names.

#include <gtest/gtest.h>

#include <string>

#include "runtime/core/typed_ref.h"
#include "runtime/data/table_file_driver.h"

namespace {

using rt::ColumnNames;

// Only the two names vary between cases; the table name, the string field's other values and the
// key on field 0 stay fixed, so a differing verdict comes from a name or from the comparison.
rt::RecordLayout Layout(const std::string& field, const std::string& blob) {
  return {.table = "items",
          .fields = {{field, rt::TypeString, 0, 10}},
          .keys = {{.name = "ByName", .fields = {0}}},
          .blobs = {blob}};
}

TEST(TableLayout, TheRecordNumbersColumnNameIsRefusedAsTheEngineComparesNames) {
  struct Case {
    const char* name;
    std::string field;
    std::string blob;
    ColumnNames names;
    bool refused;
  };
  // The pair RowId and Note stands twice, refused under CaseBlind and accepted under Exact, so the
  // comparison alone decides there.
  const Case cases[] = {
      {"a field named rowid", "rowid", "Note", ColumnNames::Exact, true},
      {"a blob named rowid", "Name", "rowid", ColumnNames::Exact, true},
      {"another letter case where names ignore it", "RowId", "Note", ColumnNames::CaseBlind, true},
      {"another letter case where names keep it", "RowId", "Note", ColumnNames::Exact, false},
      {"other names", "Name", "Note", ColumnNames::CaseBlind, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string problem = rt::TableLayoutProblem(Layout(c.field, c.blob), c.names);
    // An empty problem means the layout is accepted; otherwise its text is printed if the check
    // fails.
    EXPECT_EQ(!problem.empty(), c.refused) << problem;
  }
}

}  // namespace
