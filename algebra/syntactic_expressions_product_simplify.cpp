// Zuvevoru.Syntactic.Expressions, product aspect: the product's steps of the chain's
// simplification pipeline (Flatten, RemoveNeutral, FoldConstants) and AbsorbNegation.
//
// Factors are compared by their reconstructed text, computed once per operand and pass, so a
// flat product of many factors simplifies in about linear time per pass.
#include <cmath>
#include <unordered_map>
#include <utility>

#include "algebra/syntactic_expressions.hpp"
#include "algebra/syntactic_expressions_product.hpp"
#include "core/utilities.hpp"

namespace Zuvevoru {

namespace {

using ExpressionDetail::IsMinusOne;
using TType = TOperatorType;

TType SignType(const String& sign) {
  return TUtilities::GetOperatorType(sign, TOperatorArity::oaBinary);
}

String SignOf(TType t) { return TUtilities::GetOperatorSign(t); }

[[noreturn]] void NotApplicable(const String& sign) {
  throw EOperationNotApplicable(TValue::FromString(u"Merge product operands"),
                                TValue::FromString(sign));
}

bool IsMinusNode(const TBaseExpression* e) {
  return TUnaryOperatorExpression::IsUnary(e, TType::otMinus);
}

bool IsNegativeLiteral(const TBaseExpression* e) {
  TFloat x = 0;
  return dynamic_cast<const TLiteralExpression*>(e) && TLiteralExpression::GetRealValue(e, x) &&
         x < 0;
}

bool IsNegativeFactor(const TBaseExpression* e) { return IsMinusNode(e) || IsNegativeLiteral(e); }

// The operand of a minus node, which the node hands over (the emptied node is freed).
TExpressionPtr OperandOfMinus(TExpressionPtr minus) {
  auto* node = static_cast<TUnaryOperatorExpression*>(minus.get());
  TExpressionList released = node->Release();
  return std::move(released.front());
}

TExpressionPtr AbsoluteLiteral(const TBaseExpression* literal) {
  TFloat x = 0;
  TLiteralExpression::GetRealValue(literal, x);
  return TLiteralExpression::Make(std::fabs(x));
}

// The sum of the exponents, as one flat chain: the sum that MakeSum would build from the left,
// which the sum's Flatten splices to the same chain, without nesting one level per exponent (a
// product of thousands of equal factors is fine). Zero exponents drop out; a negated exponent
// after the first joins with "-".
TExpressionPtr SumOfExponents(TExpressionList exponents) {
  TExpressionList terms;
  TStrings signs;
  for (TExpressionPtr& e : exponents) {
    if (TLiteralExpression::IsZero(e.get())) continue;
    if (!terms.empty() && IsMinusNode(e.get())) {
      signs.push_back(SignOf(TType::otSubtract));
      terms.push_back(OperandOfMinus(std::move(e)));
      continue;
    }
    if (!terms.empty()) signs.push_back(SignOf(TType::otAdd));
    terms.push_back(std::move(e));
  }
  if (terms.empty()) return MakeZero();
  if (terms.size() == 1) return std::move(terms.front());
  return std::make_unique<TSumExpression>(String(SNotDefined), std::move(signs), std::move(terms));
}

// A node that a parent chain would replace by its child, replaced here (one level).
TExpressionPtr Unwrapped(TExpressionPtr e) {
  auto* wrapper = dynamic_cast<TStructuredExpression*>(e.get());
  if (!wrapper || !wrapper->IsDegenerated() || !wrapper->Degenerated()) return e;
  return wrapper->ReleaseDegenerated();
}

}  // namespace

// --- Flatten -----------------------------------------------------------------------------------

namespace {

// One operand of the product as the merge of equal bases sees it.
struct TBaseEntry {
  int Position = 0;
  int Direction = 1;   // +1 after "*" (and at position 0), -1 after "/"
  bool Minus = false;  // a unary minus looked through
  String Text;         // the base's text
};

}  // namespace

namespace {

// A power that InvertNegativeExponent would move: a negative exponent after "/", the exponent -1
// after "*".
bool IsNegativeExponentCandidate(const TBaseExpression* e, TType sign) {
  const auto* power = dynamic_cast<const TPowerExpression*>(e);
  if (!power || power->OperationCount() != 1) return false;
  const TBaseExpression* exponent = power->Operands()[1].get();
  TFloat x = 0;
  if (!IsMinusNode(exponent) && !(TLiteralExpression::GetRealValue(exponent, x) && x < 0)) {
    return false;
  }
  if (sign == TType::otDot || sign == TType::otCross) return false;
  if (sign == TType::otMultiply) return IsMinusOne(exponent);
  // After "/", and after a sign of another level (InvertNegativeExponent raises for it).
  return true;
}

// A merged factor that none of the phases SpliceProducts, PairNegatives, MoveSignToFront and
// InvertNegativeExponent acts on, and that no later group can join (its base's group is merged
// in full).
bool IsInert(const TBaseExpression* e) {
  const auto* product = dynamic_cast<const TProductExpression*>(e);
  if (product && product->OperationCount() >= 1) return false;
  if (IsNegativeFactor(e) || IsMinusOne(e)) return false;
  return !IsNegativeExponentCandidate(e, TType::otMultiply) &&
         !IsNegativeExponentCandidate(e, TType::otDivide);
}

}  // namespace

class TProductFlattener {
 public:
  explicit TProductFlattener(TProductExpression& product)
      : FProduct(product),
        FOperands(product.MutableOperands()),
        FSigns(product.MutableOperators()) {}

  /// One run of the five phases; false when the product stays as it is. Sets Finished when
  /// MoveSignToFront left a single operand (Flatten then ends at once).
  bool Run();
  bool Finished = false;
  bool FoldDue = false;

 private:
  bool SpliceProducts();
  bool PairNegatives();
  bool MoveSignToFront();
  bool MergeBases(bool batch);
  bool InvertNegativeExponent();

  std::vector<TBaseEntry> BaseEntries() const;
  TExpressionPtr MergeGroup(const std::vector<const TBaseEntry*>& group);
  void Remove(std::size_t position);
  void Unlink(std::size_t position);
  std::size_t NextKept(std::size_t position) const;
  bool HasNegativeExponentCandidate() const;
  bool HeadKeepsItsMeaning(std::size_t oldHead, std::size_t oldSecond) const;
  void Assemble();

  TProductExpression& FProduct;
  TExpressionList& FOperands;
  TStrings& FSigns;

  // The state of one MergeBases phase: the operands at the start of the phase, linked in order,
  // those removed skipped, and the merged powers that follow them.
  static constexpr std::size_t None = static_cast<std::size_t>(-1);
  std::vector<std::size_t> FNext;
  std::vector<std::size_t> FPrevious;
  std::size_t FHead = None;
  TExpressionList FMerged;
};

bool TProductFlattener::Run() {
  bool changed = SpliceProducts();
  changed = PairNegatives() || changed;
  changed = MoveSignToFront() || changed;
  if (Finished) return changed;
  changed = MergeBases(!changed) || changed;
  changed = InvertNegativeExponent() || changed;
  return changed;
}

// SpliceProducts: nested products spliced in; after "/" an invertible nested product with its
// signs inverted. Each nested product is judged by its own sign alone, so one sweep does them all.
bool TProductFlattener::SpliceProducts() {
  const auto spliceable = [this](std::size_t q) {
    const auto* nested = dynamic_cast<const TProductExpression*>(FOperands[q].get());
    if (!nested || nested->OperationCount() < 1) return false;
    if (q == 0) return true;
    const TType t = SignType(FSigns[q - 1]);
    if (t == TType::otMultiply) return true;
    return t == TType::otDivide && nested->IsInvertible();
  };
  bool any = false;
  for (std::size_t q = 0; q < FOperands.size() && !any; ++q) any = spliceable(q);
  if (!any) return false;

  TExpressionList operands;
  TStrings signs;
  for (std::size_t q = 0; q < FOperands.size(); ++q) {
    if (q > 0) signs.push_back(FSigns[q - 1]);
    if (!spliceable(q)) {
      operands.push_back(std::move(FOperands[q]));
      continue;
    }
    const bool inverted = q > 0 && SignType(FSigns[q - 1]) == TType::otDivide;
    auto* nested = static_cast<TProductExpression*>(FOperands[q].get());
    TStrings inner = nested->Operators();
    TExpressionList items = nested->Release();
    for (std::size_t k = 0; k < items.size(); ++k) {
      if (k > 0) {
        if (inverted) TProductExpression::InvertSign(inner[k - 1]);
        signs.push_back(std::move(inner[k - 1]));
      }
      operands.push_back(std::move(items[k]));
    }
    FOperands[q].reset();  // the emptied nested node
  }
  FOperands = std::move(operands);
  FSigns = std::move(signs);
  return true;
}

// PairNegatives: pairs of negative factors lose their signs, whatever signs stand between them.
bool TProductFlattener::PairNegatives() {
  bool changed = false;
  int minus = -1;
  int literal = -1;
  auto dropMinus = [this](int i) {
    FOperands[static_cast<std::size_t>(i)] =
        OperandOfMinus(std::move(FOperands[static_cast<std::size_t>(i)]));
  };
  auto dropLiteral = [this](int i) {
    TExpressionPtr& slot = FOperands[static_cast<std::size_t>(i)];
    slot = AbsoluteLiteral(slot.get());
  };
  for (int i = static_cast<int>(FOperands.size()); i-- > 0;) {
    const TBaseExpression* e = FOperands[static_cast<std::size_t>(i)].get();
    if (IsMinusNode(e)) {
      if (literal >= 0) {
        dropLiteral(literal);
        dropMinus(i);
      } else if (minus >= 0) {
        dropMinus(minus);
        dropMinus(i);
      } else {
        minus = i;
        continue;
      }
    } else if (IsNegativeLiteral(e)) {
      if (minus < 0) {
        literal = i;
        continue;
      }
      dropMinus(minus);
      dropLiteral(i);
    } else {
      continue;
    }
    minus = -1;
    literal = -1;
    changed = true;
  }
  return changed;
}

// MoveSignToFront: a leading -1 becomes the negation of the product; else the last negative factor
// gives its sign to the first operand.
bool TProductFlattener::MoveSignToFront() {
  if (FOperands.size() < 2) return false;
  if (SignType(FSigns.front()) != TType::otDivide && IsMinusOne(FOperands.front().get())) {
    FProduct.DeleteOperand(0);
    FProduct.Negate();
    if (FOperands.size() == 1) {
      FOperands.front()->Simplify();
      FProduct.Degenerate();
      Finished = true;
    }
    return true;
  }
  for (std::size_t i = FOperands.size(); i-- > 1;) {
    if (!IsNegativeFactor(FOperands[i].get())) continue;
    FOperands[i] = TUnaryOperatorExpression::Negate(std::move(FOperands[i]));
    FOperands.front() = TUnaryOperatorExpression::Negate(std::move(FOperands.front()));
    return true;
  }
  return false;
}

// The operands MergeBases looks at, in order, with their bases' texts.
std::vector<TBaseEntry> TProductFlattener::BaseEntries() const {
  std::vector<TBaseEntry> entries;
  entries.reserve(FOperands.size());
  for (std::size_t q = 0; q < FOperands.size(); ++q) {
    const TBaseExpression* e = FOperands[q].get();
    TFloat x = 0;
    if (TLiteralExpression::IsRealValue(e, x)) continue;
    TBaseEntry entry;
    entry.Position = static_cast<int>(q);
    if (IsMinusNode(e)) {
      entry.Minus = true;
      e = static_cast<const TUnaryOperatorExpression*>(e)->Operand();
    }
    if (q > 0) {
      const TType t = SignType(FSigns[q - 1]);
      if (t == TType::otDot || t == TType::otCross) continue;
      if (t != TType::otMultiply && t != TType::otDivide) NotApplicable(FSigns[q - 1]);
      entry.Direction = t == TType::otDivide ? -1 : 1;
    }
    const auto* power = dynamic_cast<const TPowerExpression*>(e);
    const TBaseExpression* base =
        power && power->OperationCount() == 1 ? power->Operands().front().get() : e;
    entry.Text = base->Reconstruct();
    entries.push_back(std::move(entry));
  }
  return entries;
}

void TProductFlattener::Unlink(std::size_t position) {
  const std::size_t previous = FPrevious[position];
  const std::size_t next = FNext[position];
  if (previous != None) FNext[previous] = next;
  if (next != None) FPrevious[next] = previous;
  if (FHead == position) FHead = next;
}

std::size_t TProductFlattener::NextKept(std::size_t position) const { return FNext[position]; }

// Removes the operand at position with the sign in front of it; the first operand with the
// sign after it, or, when that sign is "/", leaving the literal 1 in its place.
void TProductFlattener::Remove(std::size_t position) {
  if (position != FHead) {
    Unlink(position);
    return;
  }
  const std::size_t next = NextKept(position);
  if (next == None && FMerged.empty()) {
    Unlink(position);  // the only operand: the list is emptied
    return;
  }
  const TType t = next == None ? TType::otMultiply : SignType(FSigns[next - 1]);
  if (t == TType::otDivide) {
    FOperands[position] = MakeUnit();
    return;
  }
  Unlink(position);
}

// Takes the members out, from the last to the first, and gives their merged power.
TExpressionPtr TProductFlattener::MergeGroup(const std::vector<const TBaseEntry*>& group) {
  TExpressionPtr base;
  TExpressionList exponents(group.size());
  int minuses = 0;
  for (std::size_t k = group.size(); k-- > 0;) {
    const TBaseEntry& member = *group[k];
    const auto position = static_cast<std::size_t>(member.Position);
    TExpressionPtr node = std::move(FOperands[position]);
    if (member.Minus) {
      ++minuses;
      node = OperandOfMinus(std::move(node));
    }
    auto* power = dynamic_cast<TPowerExpression*>(node.get());
    if (power && power->OperationCount() == 1) {
      TExpressionList parts = power->Release();
      exponents[k] = std::move(parts[1]);
      if (k == 0) base = std::move(parts[0]);
    } else {
      exponents[k] = MakeUnit();
      if (k == 0) base = std::move(node);
    }
    Remove(position);
  }
  for (std::size_t k = 0; k < group.size(); ++k) {
    if (group[k]->Direction < 0) {
      exponents[k] = TProductExpression::MakeProduct(std::move(exponents[k]), MakeNegativeUnit());
    }
  }
  TExpressionPtr exponent = SumOfExponents(std::move(exponents));
  exponent->Simplify();
  exponent = Unwrapped(std::move(exponent));
  TExpressionPtr merged = TPowerExpression::MakePower(std::move(base), std::move(exponent));
  if (minuses % 2 != 0) {
    merged = TUnaryOperatorExpression::Negate(std::move(merged));
    FoldDue = true;
  }
  return merged;
}

// After a merge, whether the next run would read the head as this one did. An operand that
// moves to the head counts as standing after "*" there, which changes what the merge sees of one
// that stood after "•" or "×" (and what the splicing of nested products sees); a leading -1
// reacts to a change of the first sign. Any other new head or first sign changes nothing that
// the next run's first phases would act on, as they found nothing to do in this run.
bool TProductFlattener::HeadKeepsItsMeaning(std::size_t oldHead, std::size_t oldSecond) const {
  if (FHead == None) return true;
  if (IsMinusOne(FOperands[FHead].get())) return FHead == oldHead && FNext[FHead] == oldSecond;
  return FHead == oldHead || SignType(FSigns[FHead - 1]) == TType::otMultiply;
}

bool TProductFlattener::HasNegativeExponentCandidate() const {
  for (std::size_t q = FHead; q != None; q = FNext[q]) {
    const TType t = q == FHead ? TType::otMultiply : SignType(FSigns[q - 1]);
    if (IsNegativeExponentCandidate(FOperands[q].get(), t)) return true;
  }
  return false;
}

// The kept operands in order, each with its own sign (the first without), then the merged
// powers after "*".
void TProductFlattener::Assemble() {
  TExpressionList operands;
  TStrings signs;
  for (std::size_t q = FHead; q != None; q = FNext[q]) {
    if (!operands.empty()) signs.push_back(std::move(FSigns[q - 1]));
    operands.push_back(std::move(FOperands[q]));
  }
  for (TExpressionPtr& merged : FMerged) {
    if (!operands.empty()) signs.push_back(SignOf(TType::otMultiply));
    operands.push_back(std::move(merged));
  }
  FMerged.clear();
  FProduct.ClearOperations();
  FOperands = std::move(operands);
  FSigns = std::move(signs);
}

// MergeBases: the first group of factors with the same base text (in the order of their first
// members) is merged into one power at the end, and the phase ends. When the earlier phases of
// this run changed nothing (batch), the groups after it are merged in the same phase as long
// as the next runs would only have merged them one by one to the same result.
bool TProductFlattener::MergeBases(bool batch) {
  if (FOperands.size() < 2) return false;
  const std::vector<TBaseEntry> entries = BaseEntries();
  std::unordered_map<String, std::vector<const TBaseEntry*>> groups;
  groups.reserve(entries.size());
  for (const TBaseEntry& entry : entries) groups[entry.Text].push_back(&entry);

  const std::size_t n = FOperands.size();
  FNext.resize(n);
  FPrevious.resize(n);
  for (std::size_t q = 0; q < n; ++q) {
    FNext[q] = q + 1 < n ? q + 1 : None;
    FPrevious[q] = q > 0 ? q - 1 : None;
  }
  FHead = 0;
  bool merged = false;
  bool checkedExponents = false;
  for (const TBaseEntry& reference : entries) {
    const auto group = groups.find(reference.Text);
    if (group->second.size() < 2 || group->second.front() != &reference) continue;
    const std::size_t oldHead = FHead;
    const std::size_t oldSecond = FHead == None ? None : FNext[FHead];
    FMerged.push_back(MergeGroup(group->second));
    group->second.clear();
    merged = true;
    if (!batch || !HeadKeepsItsMeaning(oldHead, oldSecond)) break;
    if (!IsInert(FMerged.back().get())) break;
    if (!checkedExponents) {
      if (HasNegativeExponentCandidate()) break;
      checkedExponents = true;
    }
  }
  if (merged) Assemble();
  return merged;
}

// InvertNegativeExponent: the first power with a negative exponent after "/" (or with the exponent
// -1 after "*") moves to the other side of the line with the exponent negated.
bool TProductFlattener::InvertNegativeExponent() {
  for (std::size_t q = 0; q < FOperands.size(); ++q) {
    auto* power = dynamic_cast<TPowerExpression*>(FOperands[q].get());
    const TType t = q == 0 ? TType::otMultiply : SignType(FSigns[q - 1]);
    if (!IsNegativeExponentCandidate(power, t)) continue;
    if (t != TType::otMultiply && t != TType::otDivide) NotApplicable(FSigns[q - 1]);

    const String inverted = SignOf(t == TType::otDivide ? TType::otMultiply : TType::otDivide);
    TExpressionList parts = power->Release();
    TExpressionPtr negated = TUnaryOperatorExpression::Negate(std::move(parts[1]));
    negated->Simplify();
    parts[1] = std::move(negated);
    TExpressionPtr rebuilt = std::make_unique<TPowerExpression>(
        String(SNotDefined), TStrings{SignOf(TType::otPower)}, std::move(parts));
    rebuilt->Simplify();
    if (q > 0) {
      FOperands[q] = std::move(rebuilt);
      FSigns[q - 1] = inverted;
    } else if (FOperands.size() == 1) {
      FOperands.front() = std::move(rebuilt);
      FProduct.InsertOperand(0, inverted, MakeUnit());
    } else {
      // After "/" the 1 stays as the numerator; after any other sign it is a placeholder,
      // removed with its sign.
      FOperands.front() = MakeUnit();
      if (SignType(FSigns.front()) != TType::otDivide) FProduct.DeleteOperand(0);
      FSigns.push_back(inverted);
      FOperands.push_back(std::move(rebuilt));
    }
    return true;
  }
  return false;
}

void TProductExpression::Flatten() {
  const TDepthGuard guard;
  if (IsDegenerated() || Operands().empty()) return;
  TProductFlattener flattener(*this);
  for (int run = 0; run < MaxFlattenRuns; ++run) {
    const bool changed = flattener.Run();
    if (flattener.Finished) return;
    if (!changed) break;
  }
  if (flattener.FoldDue) FoldConstants();
}

// --- RemoveNeutral -----------------------------------------------------------------------------

void TProductExpression::RemoveNeutral() {
  const TDepthGuard guard;
  TExpressionList& operands = MutableOperands();
  TStrings& signs = MutableOperators();
  if (operands.size() < 2) return;

  // Factors 1 after any sign go.
  {
    TExpressionList kept;
    TStrings keptSigns;
    kept.push_back(std::move(operands.front()));
    for (std::size_t k = 1; k < operands.size(); ++k) {
      if (TLiteralExpression::IsUnit(operands[k].get())) continue;
      keptSigns.push_back(std::move(signs[k - 1]));
      kept.push_back(std::move(operands[k]));
    }
    operands = std::move(kept);
    signs = std::move(keptSigns);
  }
  if (operands.size() < 2) return;

  // The zero and cancelling steps read the two halves; a sign outside the product level leaves the
  // product.
  std::vector<bool> below(operands.size(), false);
  for (std::size_t k = 1; k < operands.size(); ++k) {
    const TType t = SignType(signs[k - 1]);
    if (t != TType::otMultiply && t != TType::otDivide && t != TType::otDot &&
        t != TType::otCross) {
      return;
    }
    below[k] = t == TType::otDivide;
  }
  const TStrings texts = GetReconstructed(operands);
  int zerosAbove = 0;
  int zerosBelow = 0;
  for (std::size_t k = 0; k < operands.size(); ++k) {
    if (texts[k] == u"0") ++(below[k] ? zerosBelow : zerosAbove);
  }
  // Zero: more zeros above the line than below make the product 0.
  if (zerosAbove > zerosBelow) {
    ClearOperations();
    operands.push_back(MakeZero());
    return;
  }

  // Cancelling: each factor below the line, from the last, cancels the last equal factor above it.
  // A factor 0 never cancels: 0/0 is no 1.
  std::unordered_map<String, std::vector<std::size_t>> above;
  for (std::size_t k = 0; k < operands.size(); ++k) {
    if (!below[k] && texts[k] != u"0") above[texts[k]].push_back(k);
  }
  std::vector<bool> removed(operands.size(), false);
  bool cancelled = false;
  for (std::size_t k = operands.size(); k-- > 1;) {
    if (!below[k]) continue;
    const auto hit = above.find(texts[k]);
    if (hit == above.end() || hit->second.empty()) continue;
    removed[hit->second.back()] = true;
    hit->second.pop_back();
    removed[k] = true;
    cancelled = true;
  }
  if (cancelled) {
    // The numerator keeps its factors with the signs in front of them (the first without),
    // then each remaining denominator factor follows after "/".
    TExpressionList top;
    TStrings topSigns;
    TExpressionList bottom;
    for (std::size_t k = 0; k < operands.size(); ++k) {
      if (removed[k]) continue;
      if (below[k]) {
        bottom.push_back(std::move(operands[k]));
        continue;
      }
      if (!top.empty()) topSigns.push_back(k > 0 ? signs[k - 1] : SignOf(TType::otMultiply));
      top.push_back(std::move(operands[k]));
    }
    if (top.empty()) top.push_back(MakeUnit());
    for (TExpressionPtr& factor : bottom) {
      topSigns.push_back(SignOf(TType::otDivide));
      top.push_back(std::move(factor));
    }
    ClearOperations();
    operands = std::move(top);
    signs = std::move(topSigns);
  }

  // A leading factor 1 before "*" goes.
  if (operands.size() >= 2 && SignType(signs.front()) == TType::otMultiply &&
      TLiteralExpression::IsUnit(operands.front().get())) {
    DeleteOperand(0);
  }
}

// --- AbsorbNegation ----------------------------------------------------------------------------

namespace {

bool CanAbsorb(const TBaseExpression* e) {
  return dynamic_cast<const TSumExpression*>(e) || dynamic_cast<const TVariableExpression*>(e) ||
         dynamic_cast<const TIndexingExpression*>(e) ||
         dynamic_cast<const TFunctionExpression*>(e) ||
         dynamic_cast<const TImplicitFunctionExpression*>(e);
}

}  // namespace

bool TProductExpression::AbsorbNegation() {
  TExpressionList& operands = MutableOperands();
  if (operands.size() != 2) return false;
  std::size_t survivor = 0;
  if (IsMinusOne(operands[1].get()) && CanAbsorb(operands[0].get())) {
    survivor = 0;
  } else if (IsMinusOne(operands[0].get()) && CanAbsorb(operands[1].get()) &&
             SignType(Operators().front()) != TType::otDivide) {
    survivor = 1;
  } else {
    return false;
  }
  TExpressionList released = Release();
  TExpressionPtr negated = std::move(released[survivor]);
  if (auto* sum = dynamic_cast<TSumExpression*>(negated.get())) {
    sum->Negate();
  } else {
    negated = TUnaryOperatorExpression::Negate(std::move(negated));
  }
  released.clear();  // the -1
  operands.push_back(std::move(negated));
  return true;
}

// --- FoldConstants -----------------------------------------------------------------------------

namespace {

// The value of a real factor, an integer where it is one up to rounding.
TFloat SnappedValue(TFloat v) {
  std::int64_t n = 0;
  return TUtilities::IsIntegerUpToRounding(v, n) ? static_cast<TFloat>(n) : v;
}

}  // namespace

void TProductExpression::FoldConstants() {
  const TDepthGuard guard;
  if (AbsorbNegation()) return;
  std::vector<bool> flags;
  std::vector<TFloat> values;
  if (GetRealValues(flags, values) < 2) return;
  TExpressionList& operands = MutableOperands();
  TStrings& signs = MutableOperators();
  const std::size_t n = operands.size();

  // The fate of each real factor, from the last operand to the first: what each real factor does.
  // The sign that joins the operand at hand to what follows it changes as later operands go.
  enum class TFate { Stays, Above, AboveWithNext, Below };
  std::vector<TFate> fates(n, TFate::Stays);
  TFloat numerator = 1;
  TFloat denominator = 1;
  TFloat finiteNumerator = 1;  // the numerator's finite factors alone
  bool infiniteAbove = false;
  const auto multiplyAbove = [&](TFloat v) {
    numerator *= v;
    if (std::isinf(v)) {
      infiniteAbove = true;
    } else {
      finiteNumerator *= v;
    }
  };
  {
    bool hasNext = false;
    String next;  // the sign joining operand q to the part kept after it
    for (std::size_t q = n; q-- > 0;) {
      const String before = q > 0 ? signs[q - 1] : String();
      if (flags[q]) {
        const TFloat v = SnappedValue(values[q]);
        const TType t = q == 0 ? TType::otMultiply : SignType(before);
        if (t == TType::otMultiply) {
          multiplyAbove(v);
          fates[q] = TFate::Above;
        } else if (t == TType::otDivide) {
          denominator *= v;
          fates[q] = TFate::Below;
        } else if (t == TType::otDot || t == TType::otCross) {
          if (hasNext && SignType(next) == TType::otMultiply) {
            multiplyAbove(v);
            fates[q] = TFate::AboveWithNext;
          }
        } else {
          throw EUnsupportedExpressionType(TValue::From(t));
        }
      }
      if (q == 0) break;
      if (fates[q] == TFate::Stays) {
        next = before;
        hasNext = true;
      } else if (fates[q] == TFate::AboveWithNext) {
        next = before;
      }
      // removed with the sign before it: next stays the sign joining the left neighbour
    }
  }
  // A zero divisor, or a coefficient beyond the reals, is not folded: 0/0 stays 0/0, and 2/0
  // and 1e200*1e200 keep the error their calculation raises. An infinite factor folds where the
  // calculation gives an infinity without error: ∞*2 is ∞, while ∞*0 and ∞/∞ (NaN) stay, and so
  // does ∞*1e200*1e200, whose finite factors overflow.
  const TFloat x = numerator / denominator;
  const bool infinite = std::isinf(x) && infiniteAbove && std::isfinite(finiteNumerator);
  if (denominator == 0 || (!std::isfinite(x) && !infinite)) return;

  // Remove the folded operands (operand 0 stays in any case).
  {
    TExpressionList kept;
    TStrings keptSigns;
    String pending;  // the sign that joins the next kept operand to the previous kept one
    bool hasPending = false;
    for (std::size_t q = 0; q < n; ++q) {
      const TFate fate = q == 0 ? TFate::Stays : fates[q];
      if (fate == TFate::Stays) {
        if (q > 0) keptSigns.push_back(hasPending ? pending : signs[q - 1]);
        kept.push_back(std::move(operands[q]));
        hasPending = false;
      } else if (fate == TFate::AboveWithNext) {
        // the operand goes with the sign after it: the next operand takes this one's sign
        pending = hasPending ? pending : signs[q - 1];
        hasPending = true;
      }
      // Above and Below go with the sign before them: the next operand keeps its own sign.
    }
    ClearOperations();
    operands = std::move(kept);
    signs = std::move(keptSigns);
  }

  // The coefficient.
  std::int64_t whole = 0;
  std::int64_t num = 0;
  std::int64_t den = 0;
  bool unit = false;
  bool negativeUnit = false;
  bool fraction = false;
  TExpressionPtr coefficient;
  if (TUtilities::IsIntegerUpToRounding(x, whole)) {
    if (whole == 1 || whole == -1) {
      unit = true;
      negativeUnit = whole == -1;
      coefficient = MakeUnit();
    } else {
      coefficient = TLiteralExpression::Make(static_cast<TFloat>(whole));
    }
  } else if (TUtilities::IsFraction(x, num, den)) {
    coefficient = MakeDivision(TLiteralExpression::Make(num), TLiteralExpression::Make(den));
    fraction = true;
  } else {
    coefficient = TLiteralExpression::Make(x);
  }

  // Where the coefficient goes.
  if (flags[0]) {
    if (unit && operands.size() > 1) {
      const TType t = SignType(signs.front());
      if (t == TType::otMultiply) {
        DeleteOperand(0);
      } else if (t == TType::otDivide || t == TType::otDot || t == TType::otCross) {
        operands.front() = MakeUnit();  // 1/x, and 1•x keeps the dot product's form
      } else {
        throw EUnsupportedExpressionType(TValue::From(t));
      }
    } else {
      operands.front() = std::move(coefficient);
    }
  } else if (!unit) {
    InsertOperand(0, SignOf(TType::otMultiply), std::move(coefficient));
  }
  if (negativeUnit) Negate();
  if (fraction) Flatten();
  AbsorbNegation();
}

}  // namespace Zuvevoru
