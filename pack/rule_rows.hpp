// Zovazadidu rule rows: each derivative rule and each table integral of the pack is one row of
// its family's table (the name of its class, its key and how it builds its result), and one
// class template makes a registrable rule class of every row. A new rule is a new row.
#pragma once

#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "algebra/syntactic_expressions_base.hpp"
#include "core/rtl/types.hpp"

namespace Zovazadidu {

using Rtl::String;
using Zuvevoru::TExpressionPtr;

/// The result of a rule of f(u), built from the argument u it takes over.
using TSimpleResult = TExpressionPtr (*)(TExpressionPtr u);
/// The result of a rule of f{p}(u), built from the parameter p and the argument u.
using TParametricResult = TExpressionPtr (*)(TExpressionPtr p, TExpressionPtr u);

/// One rule: the name of its class (what the class order and every class name report show),
/// its key (function name, parameter and argument counts) and its result, Simple for f(u) or
/// Parametric for f{p}(u); the other one is none.
struct TRuleRow {
  std::u16string_view ClassName;
  std::u16string_view Function;
  int Parameters = 0;
  int Arguments = 0;
  TSimpleResult Simple = nullptr;
  TParametricResult Parametric = nullptr;

  constexpr TRuleRow(std::u16string_view className, std::u16string_view function, int parameters,
                     int arguments, TSimpleResult result)
      : ClassName(className),
        Function(function),
        Parameters(parameters),
        Arguments(arguments),
        Simple(result) {}
  constexpr TRuleRow(std::u16string_view className, std::u16string_view function, int parameters,
                     int arguments, TParametricResult result)
      : ClassName(className),
        Function(function),
        Parameters(parameters),
        Arguments(arguments),
        Parametric(result) {}
};

/// The class of row Index of a family's table, TShape::Rows(), on TShape: the pack's base of
/// the row's family and shape (TPackSimpleDerivative, ...), which hands the row's result on. The
/// class descriptor bears the row's class name; the key is the row's.
template <class TShape, std::size_t Index>
class TPackRule : public TShape {
 public:
  static Rtl::TClass ClassInfo() {
    static const Rtl::TClass info =
        Rtl::DescribeClass<TPackRule, TShape>(String(Entry().ClassName));
    return info;
  }
  Rtl::TClass ClassType() const override { return ClassInfo(); }

  String FunctionName() const override { return String(Entry().Function); }
  int ParameterCount() const override { return Entry().Parameters; }
  int ArgumentCount() const override { return Entry().Arguments; }

 protected:
  const TRuleRow& Row() const override { return Entry(); }

 private:
  static const TRuleRow& Entry() { return TShape::Rows()[Index]; }
};

namespace RuleRows {

/// Every row of the table can be a class of the class order: one result whose shape its counts
/// name (f(u): no parameter, one argument; f{p}(u): one of each, the shapes the bases of the
/// rule families take), a class name that is no template instance's (the class search leaves
/// out names with "<" or ">"), and no class name or key twice (a context finds only the first
/// rule of a key).
consteval bool Valid(std::span<const TRuleRow> rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TRuleRow& row = rows[i];
    const bool simple = row.Simple != nullptr && row.Parametric == nullptr && row.Parameters == 0;
    const bool parametric =
        row.Simple == nullptr && row.Parametric != nullptr && row.Parameters == 1;
    if (row.Arguments != 1 || !(simple || parametric)) return false;
    if (row.ClassName.empty() || row.Function.empty() ||
        row.ClassName.find_first_of(u"<>") != std::u16string_view::npos) {
      return false;
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (rows[j].ClassName == row.ClassName) return false;
      if (rows[j].Function == row.Function && rows[j].Parameters == row.Parameters &&
          rows[j].Arguments == row.Arguments) {
        return false;
      }
    }
  }
  return true;
}

/// The class of row Index of Rows: on TSimple when the row gives f(u), on TParametric when it
/// gives f{p}(u).
template <class TSimple, class TParametric, const auto& Rows, std::size_t Index>
using TClassOf =
    TPackRule<std::conditional_t<Rows[Index].Simple != nullptr, TSimple, TParametric>, Index>;

template <class TSimple, class TParametric, const auto& Rows, std::size_t... Index>
Rtl::TClassList ClassesOf(std::index_sequence<Index...>) {
  return {TClassOf<TSimple, TParametric, Rows, Index>::ClassInfo()...};
}

/// The classes of every row of Rows, in the table's order.
template <class TSimple, class TParametric, const auto& Rows>
Rtl::TClassList Classes() {
  static_assert(Valid(Rows));
  return ClassesOf<TSimple, TParametric, Rows>(std::make_index_sequence<std::size(Rows)>());
}

}  // namespace RuleRows

}  // namespace Zovazadidu
