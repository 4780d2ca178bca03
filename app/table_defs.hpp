// The three tables of the program: project headers, their variables, and the options row.
#pragma once

#include "app/data_set.hpp"

namespace Zorvan {

/// One row per project: "EqtnHdr.cds".
const TTableDef& HeaderTable();
/// One row per variable of a project: "EqtnDtl.cds".
const TTableDef& DetailTable();
/// The style and the start-up project: "Options.cds".
const TTableDef& OptionsTable();

/// The most characters a text field of the table holds; 0 for a field of another type or none.
int StringFieldSize(const TTableDef& table, std::u16string_view field);

}  // namespace Zorvan
