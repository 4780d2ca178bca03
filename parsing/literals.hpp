// Zuvevoru.Literals: the literal evaluator record, a recognition function and an evaluation
// function for one kind of literal text, as the parser keeps them in its list of literal kinds.
#pragma once

#include <functional>
#include <string_view>

#include "core/rtl/value.hpp"

namespace Zuvevoru {

/// Recognises a literal text.
using TLiteralIs = std::function<bool(std::u16string_view literal)>;
/// Evaluates a text the recognition accepted: the value, and its type descriptor in t.
using TLiteralEvaluate = std::function<Rtl::TValue(std::u16string_view literal, Rtl::PTypeInfo& t)>;

/// One kind of literal: how to recognise it and how to evaluate it.
struct TLiteralEvaluator {
  TLiteralIs FIsFunction;
  TLiteralEvaluate FEvaluationFunction;

  static TLiteralEvaluator Create(TLiteralIs li, TLiteralEvaluate le);
};

}  // namespace Zuvevoru
