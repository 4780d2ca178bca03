// TUtilities: the class-level helpers every subsystem uses, assembled from their parts: types and
// values, value-to-text converters, and the operator table.
#pragma once

#include "core/utilities_converters.hpp"
#include "core/utilities_operators.hpp"
#include "core/utilities_types.hpp"

namespace Zuvevoru {

struct TUtilities : TTypeUtilities, TConverterUtilities, TOperatorTableUtilities {};

}  // namespace Zuvevoru
