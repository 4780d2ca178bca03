// The program's one door to the engine: a translator per calculation, filled with the grid's
// variables, that checks an equation, calculates it and gives the result as text.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "core/rtl/string.hpp"

namespace Zuvevoru {
class TTranslator;
}

namespace Zorvan {

/// How an equation reads a text given as a variable's name, as the engine itself reads it: as
/// that variable, as no name at all ("2q", "y "), as a literal (e, π, Pi, I, True, Inf, ...) or,
/// for "NULL", as no value.
enum class TNameReading { Variable, NoName, Literal, NoValue };
TNameReading ReadVariableName(std::u16string_view name);

struct TVariableValue {
  Rtl::String Name;
  double Value = 0.0;
};

class TCalculator {
 public:
  TCalculator();
  ~TCalculator();
  TCalculator(const TCalculator&) = delete;
  TCalculator& operator=(const TCalculator&) = delete;

  /// A new translator for the next calculation, holding the variables in order (a name already
  /// held is skipped); the translator of the previous calculation is freed.
  void Prepare(std::span<const TVariableValue> variables);
  /// Checks the syntax of the equation, calculates it with the prepared translator and gives the
  /// value as text (reals in the general format under the user's settings, "True"/"False").
  /// Raises the engine's exception on a fault.
  Rtl::String Evaluate(const Rtl::String& equation);

 private:
  std::unique_ptr<Zuvevoru::TTranslator> FTranslator;
};

}  // namespace Zorvan
