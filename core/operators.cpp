// Zuvevoru.Operators: type caches and texts of operators, run-time operators over declared
// overloads, and the operator set with its three-pass lookups and its table.
#include "core/operators.hpp"

#include <array>

#include "core/base_text.hpp"
#include "core/base_utilities.hpp"
#include "core/exceptions.hpp"
#include "core/syntactic_builder.hpp"

namespace Zuvevoru {

ZORVAN_DEFINE_CLASS(TOperator, Rtl::TObject)
ZORVAN_DEFINE_CLASS(TUnaryOperator, TOperator)
ZORVAN_DEFINE_CLASS(TBinaryOperator, TOperator)
ZORVAN_DEFINE_CLASS(TAddOperator, TBinaryOperator)
ZORVAN_DEFINE_CLASS(TSubtractOperator, TBinaryOperator)
ZORVAN_DEFINE_CLASS(TMultiplyOperator, TBinaryOperator)
ZORVAN_DEFINE_CLASS(TDivideOperator, TBinaryOperator)
ZORVAN_DEFINE_CLASS(TPowerOperator, TBinaryOperator)
ZORVAN_DEFINE_CLASS(TMinusOperator, TUnaryOperator)
ZORVAN_DEFINE_CLASS(TFactorialOperator, TUnaryOperator)
ZORVAN_DEFINE_CLASS(TAbsoluteOperator, TUnaryOperator)
ZORVAN_DEFINE_CLASS(TRuntimeUnaryOperator, TUnaryOperator)
ZORVAN_DEFINE_CLASS(TRuntimeBinaryOperator, TBinaryOperator)
ZORVAN_DEFINE_CLASS(TOperatorSet, Rtl::TObject)

namespace {

/// A type as it appears in an operator's text: its name in parentheses.
String TypeInParentheses(PTypeInfo t) {
  // Texts are joined by appending throughout: g++ 12 warns falsely about a literal before a
  // string in optimised builds.
  String text = u"(";
  text += TUtilities::TypeToString(t);
  text += u')';
  return text;
}

/// "Operator " + the operation + "=" + the result type.
String OperatorText(const String& operation, PTypeInfo result) {
  String text = u"Operator ";
  text += operation;
  text += u'=';
  text += TypeInParentheses(result);
  return text;
}

// Gives start + name + "."; for example Sentence(u"Method is not an overloaded operator ", u"X")
// yields "Method is not an overloaded operator X.".
String Sentence(std::u16string_view start, const String& name) {
  String text(start);
  text += name;
  text += u'.';
  return text;
}

/// A type as the operator table shows it: TFloat as Float, TComplex as Complex.
String TypeWord(PTypeInfo t) {
  String word = TUtilities::TypeToString(t);
  Base::StripTypePrefix(word);
  return word;
}

/// Declared overloads are looked up by their operator names, so a routine found under any
/// other name, or one that cannot be called, is no operator overload.
bool IsOperatorOverload(const Rtl::TOperatorOverload* overload) {
  // The null test comes first so the other two reads never touch a missing overload; any failure
  // sends the caller to one of the raise helpers below.
  return overload != nullptr && overload->Invoke != nullptr && overload->Name.starts_with(u"&op_");
}

// A lookup that found nothing still gets a useful message: it names the operation that was
// searched for instead of a routine.
String RoutineName(const Rtl::TOperatorOverload* overload, const String& searched) {
  return overload != nullptr ? overload->Name : searched;
}

[[noreturn]] void RaiseNotAnOperator(const Rtl::TOperatorOverload* overload,
                                     const String& searched) {
  // Raised while binding, from the run-time constructors.
  throw EZuvevoru(
      Sentence(u"Method is not an overloaded operator ", RoutineName(overload, searched)));
}

[[noreturn]] void RaiseCallingNotAnOperator(const Rtl::TOperatorOverload* overload,
                                            const String& searched) {
  // Raised while calculating, when a later search no longer yields a callable operator overload.
  throw EZuvevoru(
      Sentence(u"Calling method is not an overloaded operator ", RoutineName(overload, searched)));
}

}  // namespace

namespace Detail {

// Parameters are joined by a comma with no space. For example, a name N with types A and B gives
// "N<A,B>", and no parameters give "N<>".
String GenericClassName(std::u16string_view name, std::initializer_list<PTypeInfo> parameters) {
  String text(name);
  text += u'<';
  bool first = true;
  for (PTypeInfo t : parameters) {
    if (!first) text += u',';
    text += TUtilities::TypeToString(t);
    first = false;
  }
  text += u'>';
  return text;
}

}  // namespace Detail

// --- the abstract operators -------------------------------------------------------------------

PTypeInfo TOperator::GetReturnType() const {
  // A null cache means "not asked yet", so a DoGetReturnType that returns null is asked again on
  // every read.
  if (FReturnType == nullptr) FReturnType = DoGetReturnType();
  return FReturnType;
}

PTypeInfo TUnaryOperator::GetOperandType() const {
  if (FOperandType == nullptr) FOperandType = DoGetOperandType();
  return FOperandType;
}

String TUnaryOperator::ToString() const {
  // Position decides where BuildUnaryOperation puts the sign relative to the parenthesised operand
  // type.
  return OperatorText(
      TBuilder::BuildUnaryOperation(Sign(), TypeInParentheses(OperandType()), Position(), false),
      ReturnType());
}

PTypeInfo TBinaryOperator::GetOperand1Type() const {
  if (FOperand1Type == nullptr) FOperand1Type = DoGetOperand1Type();
  return FOperand1Type;
}

PTypeInfo TBinaryOperator::GetOperand2Type() const {
  if (FOperand2Type == nullptr) FOperand2Type = DoGetOperand2Type();
  return FOperand2Type;
}

String TBinaryOperator::ToString() const {
  // The text is built from the two parenthesised operand types joined by the single sign.
  const TStrings operands = {TypeInParentheses(Operand1Type()), TypeInParentheses(Operand2Type())};
  return OperatorText(TBuilder::BuildBinaryOperations(operands, {Sign()}, {}), ReturnType());
}

// --- run-time operators -----------------------------------------------------------------------

TRuntimeUnaryOperator::TRuntimeUnaryOperator(TOperatorType t, PTypeInfo opnd, const String& oper)
    : FOperation(oper) {
  // The lookup reports the overload's result type through this out-parameter. Fields are set only
  // after the check passes, so a refused overload throws before anything is stored.
  PTypeInfo result = nullptr;
  const Rtl::TOperatorOverload* overload =
      TUtilities::GetUnaryOperatorMethodFrom(opnd, FOperation, opnd, result);
  if (!IsOperatorOverload(overload)) RaiseNotAnOperator(overload, FOperation);
  FOperatorType = t;
  FOperand = opnd;
  FResult = result;
}

// The overload is searched again on every call rather than kept from the constructor, so each
// evaluation pays one lookup.
TValue TRuntimeUnaryOperator::CalculateUnary(const TValue& operand) const {
  PTypeInfo result = nullptr;
  const Rtl::TOperatorOverload* overload =
      TUtilities::GetUnaryOperatorMethodFrom(FOperand, FOperation, FOperand, result);
  if (!IsOperatorOverload(overload)) RaiseCallingNotAnOperator(overload, FOperation);
  const std::array<TValue, 1> arguments{operand};
  return overload->Invoke(arguments);
}

// Overloader is the type whose declared overloads are searched. The operand types only select
// among its overloads.
TRuntimeBinaryOperator::TRuntimeBinaryOperator(TOperatorType t, PTypeInfo opnd1, PTypeInfo opnd2,
                                               PTypeInfo overloader, const String& oper)
    : FOperation(oper) {
  PTypeInfo result = nullptr;
  const Rtl::TOperatorOverload* overload =
      TUtilities::GetBinaryOperatorMethodFrom(overloader, FOperation, opnd1, opnd2, result);
  if (!IsOperatorOverload(overload)) RaiseNotAnOperator(overload, FOperation);
  FOverloader = overloader;
  FOperatorType = t;
  FOperand1 = opnd1;
  FOperand2 = opnd2;
  FResult = result;
}

TValue TRuntimeBinaryOperator::CalculateBinary(const TValue& operand1,
                                               const TValue& operand2) const {
  PTypeInfo result = nullptr;
  const Rtl::TOperatorOverload* overload = TUtilities::GetBinaryOperatorMethodFrom(
      FOverloader, FOperation, FOperand1, FOperand2, result);
  if (!IsOperatorOverload(overload)) RaiseCallingNotAnOperator(overload, FOperation);
  const std::array<TValue, 2> arguments{operand1, operand2};
  return overload->Invoke(arguments);
}

// --- the operator set -------------------------------------------------------------------------

namespace {

/// The first operator of the list that is a TKind and passes the test. An object's class
/// descriptor is its own class's or its nearest described ancestor's, whose parents are its C++
/// bases: it inherits from TKind's descriptor exactly when the object is a TKind.
template <class TKind, class Test>
TKind* FirstFit(const TOperatorList& list, Test test) {
  // The descriptor is fetched once, not once per operator.
  const Rtl::TClass kind = TKind::ClassInfo();
  for (const std::unique_ptr<TOperator>& op : list) {
    // A list holds every operator added under one operator type, whatever its arity, so members
    // that are not a TKind are skipped.
    if (!op->ClassType()->InheritsFrom(kind)) continue;
    auto* candidate = static_cast<TKind*>(op.get());
    if (test(*candidate)) return candidate;
  }
  return nullptr;
}

// The raw pointer is taken before the move, because afterwards op is empty while the list owns the
// object.
template <class TKind>
TKind* Append(TOperatorList& list, std::unique_ptr<TKind> op) {
  TKind* appended = op.get();
  list.push_back(std::move(op));
  return appended;
}

}  // namespace

// Freeing goes through Clear, so the destructor keeps its order: the last list first and each list
// from its end.
TOperatorSet::~TOperatorSet() { Clear(); }

TOperatorList* TOperatorSet::ListOf(TOperatorType atype) {
  const auto index = static_cast<std::size_t>(atype);
  // Both otUnknown and any value cast from outside the enumeration's range land here. They get no
  // list instead of an out-of-range index.
  if (atype == TOperatorType::otUnknown || index >= ListCount) return nullptr;
  return &FData[index];
}

const TOperatorList* TOperatorSet::GetList(TOperatorType atype) const {
  // Reuses the same bounds check. ListOf changes nothing, so the const read stays unchanged.
  return const_cast<TOperatorSet*>(this)->ListOf(atype);
}

// There are three passes: exact type, then compatible type, then a new run-time operator. Pass
// three appends an operator whose OperandType equals operand, so the next call with the same type
// ends in pass one.
TUnaryOperator* TOperatorSet::FindUnary(TOperatorType atype, PTypeInfo operand) {
  TOperatorList* list = ListOf(atype);
  if (list == nullptr) return nullptr;
  if (auto* op = FirstFit<TUnaryOperator>(
          *list, [&](const TUnaryOperator& u) { return u.OperandType() == operand; })) {
    return op;
  }
  if (auto* op = FirstFit<TUnaryOperator>(*list, [&](const TUnaryOperator& u) {
        return TUtilities::TypeCompatible(u.OperandType(), operand);
      })) {
    return op;
  }
  PTypeInfo result = nullptr;
  // The result type is reported but unused here. An empty name means the type declares no explicit
  // overload.
  const String name = TUtilities::GetExplicitUnaryOperator(atype, operand, result);
  if (name.empty()) return nullptr;
  // The constructor can still raise EZuvevoru when the named overload is not callable. In that
  // case nothing is appended.
  return Append(*list, std::make_unique<TRuntimeUnaryOperator>(atype, operand, name));
}

TBinaryOperator* TOperatorSet::FindBinary(TOperatorType atype, PTypeInfo operand1,
                                          PTypeInfo operand2) {
  TOperatorList* list = ListOf(atype);
  if (list == nullptr) return nullptr;
  // Both operand types must match exactly. Swapped operands, such as (B, A) against a stored (A,
  // B), do not match here.
  if (auto* op = FirstFit<TBinaryOperator>(*list, [&](const TBinaryOperator& b) {
        return b.Operand1Type() == operand1 && b.Operand2Type() == operand2;
      })) {
    return op;
  }
  if (auto* op = FirstFit<TBinaryOperator>(*list, [&](const TBinaryOperator& b) {
        return TUtilities::TypeCompatible(b.Operand1Type(), operand1) &&
               TUtilities::TypeCompatible(b.Operand2Type(), operand2);
      })) {
    return op;
  }
  // GetExplicitBinaryOperator reports which operand type declares the overload, and the new
  // operator searches that type on every calculation.
  PTypeInfo overloader = nullptr;
  PTypeInfo result = nullptr;
  const String name =
      TUtilities::GetExplicitBinaryOperator(atype, operand1, operand2, overloader, result);
  if (name.empty()) return nullptr;
  return Append(
      *list, std::make_unique<TRuntimeBinaryOperator>(atype, operand1, operand2, overloader, name));
}

void TOperatorSet::Clear() {
  // Counting down with i-- > 0 visits ListCount-1 through 0 without an unsigned wrap below zero.
  for (std::size_t i = ListCount; i-- > 0;) {
    TOperatorList& list = FData[i];
    while (!list.empty()) list.pop_back();
  }
}

int TOperatorSet::Count() const {
  std::size_t count = 0;
  for (const TOperatorList& list : FData) count += list.size();
  // The total is summed as size_t and narrowed to int only at the end.
  return static_cast<int>(count);
}

String TOperatorSet::Print() const {
  // The four columns are parallel. Every operator pushes exactly one cell into each, so row k of
  // every column describes the same operator.
  std::vector<String> signs;
  std::vector<String> operands1;
  std::vector<String> operands2;
  std::vector<String> results;
  for (const TOperatorList& list : FData) {
    for (std::size_t k = 0; k < list.size(); ++k) {
      const TOperator& op = *list[k];
      // The sign is written only on the first row of each list, so a group of operators of one
      // type shows it once. For example, three add operators give the sign followed by two blank
      // cells.
      signs.push_back(k == 0 ? op.Sign() : String());
      // Run-time operators derive from the unary and binary classes too, so they are printed like
      // any other. Only an operator of neither kind gets blank operand cells.
      if (const auto* unary = dynamic_cast<const TUnaryOperator*>(&op)) {
        operands1.push_back(TypeWord(unary->OperandType()));
        operands2.emplace_back();
      } else if (const auto* binary = dynamic_cast<const TBinaryOperator*>(&op)) {
        operands1.push_back(TypeWord(binary->Operand1Type()));
        operands2.push_back(TypeWord(binary->Operand2Type()));
      } else {
        operands1.emplace_back();
        operands2.emplace_back();
      }
      results.push_back(TypeWord(op.ReturnType()));
    }
  }
  String headerLine;
  std::vector<String> rows;
  // Each column is left-justified under its title before being appended. The order of the four
  // calls below sets the column order.
  const auto append = [&](const char16_t* header, std::vector<String>& cells) {
    String title = header;
    Base::AlignColumn(Base::TAlignment::taLeftJustify, title, cells);
    Base::AppendColumn(title, cells, headerLine, rows);
  };
  append(u"Operator", signs);
  append(u"Operand 1", operands1);
  append(u"Operand 2", operands2);
  append(u"Result", results);
  // The header line comes first, then one line per row.
  return Base::JoinLines(headerLine, rows);
}

}  // namespace Zuvevoru
