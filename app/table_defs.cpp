// The three tables of the program: their fields, sizes and fixed SQL texts.
#include "app/table_defs.hpp"

namespace Zorvan {

namespace {

// The statements of one table's rows in one schema, put together by the compiler: every SQL text
// is a constant, and values only ever travel as bound parameters.
#define ZORVAN_RECORDS_SQL(schema, declared, columns, parameters)                             \
  TTableSql {                                                                                 \
    "CREATE TABLE IF NOT EXISTS " schema ".Records(RecNo INTEGER PRIMARY KEY, " declared ")", \
        "DELETE FROM " schema ".Records",                                                     \
        "INSERT INTO " schema ".Records(RecNo, " columns ") VALUES(?" parameters ")",         \
        "SELECT " columns " FROM " schema ".Records ORDER BY RecNo"                           \
  }

#define ZORVAN_HEADER_DECLARED                                                              \
  "ID INTEGER, FileName TEXT, FileDesc TEXT, Equation TEXT, EqntTotl REAL, EqtnComt TEXT, " \
  "DateCreated TEXT, LastUpDated TEXT"
#define ZORVAN_HEADER_COLUMNS \
  "ID, FileName, FileDesc, Equation, EqntTotl, EqtnComt, DateCreated, LastUpDated"

#define ZORVAN_DETAIL_DECLARED                                                             \
  "ID INTEGER, FileName TEXT, LinkID INTEGER, VarName TEXT, VarDesc TEXT, VarValue REAL, " \
  "DateCreated TEXT, LastUpDated TEXT"
#define ZORVAN_DETAIL_COLUMNS \
  "ID, FileName, LinkID, VarName, VarDesc, VarValue, DateCreated, LastUpDated"

#define ZORVAN_OPTIONS_DECLARED "ID INTEGER, StyleName TEXT, EQFileName TEXT, LastUpDated TEXT"
#define ZORVAN_OPTIONS_COLUMNS "ID, StyleName, EQFileName, LastUpDated"

#define ZORVAN_EIGHT_PARAMETERS ", ?, ?, ?, ?, ?, ?, ?, ?"
#define ZORVAN_FOUR_PARAMETERS ", ?, ?, ?, ?"

using enum TFieldType;

}  // namespace

const TTableDef& HeaderTable() {
  static const TTableDef def{u"EqtnHdr",
                             {{u"ID", ftAutoInc, 0},
                              {u"FileName", ftString, 50},
                              {u"FileDesc", ftString, 250},
                              {u"Equation", ftString, 200},
                              {u"EqntTotl", ftFloat, 0},
                              {u"EqtnComt", ftMemo, 0},
                              {u"DateCreated", ftString, 30},
                              {u"LastUpDated", ftDateTime, 0}},
                             ZORVAN_RECORDS_SQL("main", ZORVAN_HEADER_DECLARED,
                                                ZORVAN_HEADER_COLUMNS, ZORVAN_EIGHT_PARAMETERS),
                             ZORVAN_RECORDS_SQL("aux", ZORVAN_HEADER_DECLARED,
                                                ZORVAN_HEADER_COLUMNS, ZORVAN_EIGHT_PARAMETERS)};
  return def;
}

const TTableDef& DetailTable() {
  static const TTableDef def{u"EqtnDtl",
                             {{u"ID", ftAutoInc, 0},
                              {u"FileName", ftString, 50},
                              {u"LinkID", ftLargeint, 0},
                              {u"VarName", ftString, 20},
                              {u"VarDesc", ftString, 100},
                              {u"VarValue", ftFloat, 0},
                              {u"DateCreated", ftString, 20},
                              {u"LastUpDated", ftDateTime, 0}},
                             ZORVAN_RECORDS_SQL("main", ZORVAN_DETAIL_DECLARED,
                                                ZORVAN_DETAIL_COLUMNS, ZORVAN_EIGHT_PARAMETERS),
                             ZORVAN_RECORDS_SQL("aux", ZORVAN_DETAIL_DECLARED,
                                                ZORVAN_DETAIL_COLUMNS, ZORVAN_EIGHT_PARAMETERS)};
  return def;
}

const TTableDef& OptionsTable() {
  // The style name holds the longest listed style file name ("MaterialOxfordBlue.Style").
  static const TTableDef def{u"Options",
                             {{u"ID", ftAutoInc, 0},
                              {u"StyleName", ftString, 50},
                              {u"EQFileName", ftString, 50},
                              {u"LastUpDated", ftDateTime, 0}},
                             ZORVAN_RECORDS_SQL("main", ZORVAN_OPTIONS_DECLARED,
                                                ZORVAN_OPTIONS_COLUMNS, ZORVAN_FOUR_PARAMETERS),
                             ZORVAN_RECORDS_SQL("aux", ZORVAN_OPTIONS_DECLARED,
                                                ZORVAN_OPTIONS_COLUMNS, ZORVAN_FOUR_PARAMETERS)};
  return def;
}

}  // namespace Zorvan
