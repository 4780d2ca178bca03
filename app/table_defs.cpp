// The three tables of the program: their fields, a row each, and the SQL texts built from them.
#include "app/table_defs.hpp"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zorvan {

namespace {

using enum TFieldType;

// The column type a field's values are stored as.
std::string_view ColumnType(TFieldType type) {
  switch (type) {
    case ftAutoInc:
    case ftLargeint:
      return "INTEGER";
    case ftFloat:
      return "REAL";
    case ftString:
    case ftMemo:
    case ftDateTime:
      return "TEXT";
  }
  return "TEXT";
}

// The statements of a table's rows in one schema, from its fields in order: the texts hold the
// program's own names only, and values only ever travel as bound parameters.
TTableSql RecordsSql(std::string_view schema, const std::vector<TFieldDef>& fields) {
  const std::string records = std::string(schema) + ".Records";
  std::string declared = "RecNo INTEGER PRIMARY KEY";
  std::string columns;
  std::string parameters = "?";  // RecNo
  for (const TFieldDef& field : fields) {
    const std::string name = Rtl::ToUtf8(field.Name);
    declared.append(", ").append(name).append(" ").append(ColumnType(field.Type));
    columns.append(columns.empty() ? "" : ", ").append(name);
    parameters.append(", ?");
  }
  const std::string insert =
      " INTO " + records + "(RecNo, " + columns + ") VALUES(" + parameters + ")";
  return {"CREATE TABLE IF NOT EXISTS " + records + "(" + declared + ")",
          "DELETE FROM " + records,
          "INSERT" + insert,
          "INSERT OR REPLACE" + insert,
          "DELETE FROM " + records + " WHERE RecNo = ?",
          "SELECT " + columns + ", RecNo FROM " + records + " ORDER BY RecNo",
          "SELECT " + columns + ", RecNo FROM " + records + " WHERE RecNo = ?"};
}

// A table of these fields, with its statements for both schemas.
TTableDef Table(String name, std::vector<TFieldDef> fields) {
  TTableDef def{std::move(name), std::move(fields), {}, {}};
  def.Main = RecordsSql("main", def.Fields);
  def.Aux = RecordsSql("aux", def.Fields);
  return def;
}

}  // namespace

const TTableDef& HeaderTable() {
  static const TTableDef def = Table(u"EqtnHdr", {{u"ID", ftAutoInc, 0},
                                                  {u"FileName", ftString, 50},
                                                  {u"FileDesc", ftString, 250},
                                                  {u"Equation", ftString, 200},
                                                  {u"EqntTotl", ftFloat, 0},
                                                  {u"EqtnComt", ftMemo, 0},
                                                  {u"DateCreated", ftString, 30},
                                                  {u"LastUpDated", ftDateTime, 0}});
  return def;
}

const TTableDef& DetailTable() {
  static const TTableDef def = Table(u"EqtnDtl", {{u"ID", ftAutoInc, 0},
                                                  {u"FileName", ftString, 50},
                                                  {u"LinkID", ftLargeint, 0},
                                                  {u"VarName", ftString, 20},
                                                  {u"VarDesc", ftString, 100},
                                                  {u"VarValue", ftFloat, 0},
                                                  {u"DateCreated", ftString, 20},
                                                  {u"LastUpDated", ftDateTime, 0}});
  return def;
}

const TTableDef& OptionsTable() {
  // The style name holds the longest listed style file name ("MaterialOxfordBlue.Style").
  static const TTableDef def = Table(u"Options", {{u"ID", ftAutoInc, 0},
                                                  {u"StyleName", ftString, 50},
                                                  {u"EQFileName", ftString, 50},
                                                  {u"LastUpDated", ftDateTime, 0}});
  return def;
}

int StringFieldSize(const TTableDef& table, std::u16string_view field) {
  for (const TFieldDef& def : table.Fields) {
    if (def.Name == field) return def.Type == ftString ? def.Size : 0;
  }
  return 0;
}

}  // namespace Zorvan
