// Core: the operator table and the search for declared operator overloads.
#include "core/utilities_operators.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace Rtl {

namespace {

// Converts each name with AsciiText, keeping the order given, which is the ordinal order the
// descriptor relies on.
std::vector<String> AsciiTexts(std::initializer_list<const char*> names) {
  std::vector<String> texts;
  for (const char* name : names) texts.push_back(AsciiText(name));
  return texts;
}

}  // namespace

PTypeInfo TypeProvider<Zuvevoru::TOperatorType>::Get() {
  // Built once, on first call. The names follow the enumeration's declaration order, so names[i]
  // is the value with ordinal i; adding or moving an enumerator means changing this list too.
  static const PTypeInfo info = Detail::NewEnumType(
      u"TOperatorType", AsciiTexts({"otUnknown",        "otAnd",           "otOr",
                                    "otIdentically",    "otApproximately", "otNotequal",
                                    "otGreater",        "otLess",          "otGreaterorequal",
                                    "otLessorequal",    "otAdd",           "otSubtract",
                                    "otMultiply",       "otDivide",        "otDot",
                                    "otCross",          "otPower",         "otLeftarrow",
                                    "otRightarrow",     "otUparrow",       "otDownarrow",
                                    "otLeftrightarrow", "otUpdownarrow",   "otNot",
                                    "otQuestion",       "otNumber",        "otMinus",
                                    "otTilde",          "otSquareRoot",    "otDerivative",
                                    "otIntegral",       "otDelta",         "otSum",
                                    "otProduct",        "otFactorial",     "otApostrophe",
                                    "otAccent",         "otAbsolute",      "otNorm"}));
  return info;
}

PTypeInfo TypeProvider<Zuvevoru::TOperatorArity>::Get() {
  // Same scheme as above: names in declaration order, built once on first call.
  static const PTypeInfo info =
      Detail::NewEnumType(u"TOperatorArity", AsciiTexts({"oaNullary", "oaUnary", "oaBinary"}));
  return info;
}

PTypeInfo TypeProvider<Zuvevoru::TOperatorPosition>::Get() {
  // Same scheme: names in declaration order, starting with opUnknown at ordinal 0.
  static const PTypeInfo info = Detail::NewEnumType(
      u"TOperatorPosition",
      AsciiTexts({"opUnknown", "opPrefix", "opPostfix", "opInfix", "opOutfix"}));
  return info;
}

PTypeInfo TypeProvider<Zuvevoru::TBinaryOperationType>::Get() {
  // Same scheme: names in declaration order, starting with botUnknown at ordinal 0.
  static const PTypeInfo info = Detail::NewEnumType(
      u"TBinaryOperationType", AsciiTexts({"botUnknown", "botLogical", "botRelational", "botSum",
                                           "botProduct", "botPower", "botArrow"}));
  return info;
}

}  // namespace Rtl

namespace Zuvevoru {

namespace {

using Rtl::PTypeInfo;
using Rtl::String;
using TA = TOperatorArity;
using TP = TOperatorPosition;
using TB = TBinaryOperationType;

// One operator type's fixed properties; the table holds one per type, and no row for otUnknown.
struct TOperatorRow {
  std::u16string_view Sign;
  TOperatorArity Arity;
  TOperatorPosition Position;
  int Precedence;
  TBinaryOperationType Level;  // botUnknown for the unary types
  bool Commutative;            // binary types only
  // True when the operator has a derivative rule; IsDerivativeDefined reads it.
  bool DerivativeDefined;
  // The overload name a record type declares for this operator; empty when the operator has none,
  // which ends the explicit-operator searches early.
  std::u16string_view Overload;
};

// Equals the number of TOperatorType values after otUnknown; the table must have exactly this many
// rows, and row ordinal - 1 describes the type with that ordinal: otAnd (1) is row 0, otNorm (38)
// is row 37.
constexpr int TypeCount = 38;

// One row per operator type, in the order of the enumeration from otAnd on.
constexpr std::array<TOperatorRow, TypeCount> OperatorTable{{
    {u"&", TA::oaBinary, TP::opInfix, 2, TB::botLogical, true, false, u"&op_LogicalAnd"},
    {u"\\", TA::oaBinary, TP::opInfix, 2, TB::botLogical, true, false, u"&op_LogicalOr"},
    {u"≡", TA::oaBinary, TP::opInfix, 4, TB::botRelational, true, false, u"&op_Equality"},
    {u"≈", TA::oaBinary, TP::opInfix, 4, TB::botRelational, true, false, u""},
    {u"≠", TA::oaBinary, TP::opInfix, 4, TB::botRelational, true, false, u"&op_Inequality"},
    {u">", TA::oaBinary, TP::opInfix, 4, TB::botRelational, false, false, u"&op_GreaterThan"},
    {u"<", TA::oaBinary, TP::opInfix, 4, TB::botRelational, false, false, u"&op_LessThan"},
    {u"≥", TA::oaBinary, TP::opInfix, 4, TB::botRelational, false, false,
     u"&op_GreaterThanOrEqual"},
    {u"≤", TA::oaBinary, TP::opInfix, 4, TB::botRelational, false, false, u"&op_LessThanOrEqual"},
    {u"+", TA::oaBinary, TP::opInfix, 8, TB::botSum, true, true, u"&op_Addition"},
    {u"-", TA::oaBinary, TP::opInfix, 8, TB::botSum, false, true, u"&op_Subtraction"},
    {u"*", TA::oaBinary, TP::opInfix, 16, TB::botProduct, true, true, u"&op_Multiply"},
    {u"/", TA::oaBinary, TP::opInfix, 16, TB::botProduct, false, true, u"&op_Division"},
    {u"•", TA::oaBinary, TP::opInfix, 16, TB::botProduct, false, false, u""},
    {u"×", TA::oaBinary, TP::opInfix, 16, TB::botProduct, false, false, u""},
    {u"^", TA::oaBinary, TP::opInfix, 32, TB::botPower, false, true, u""},
    {u"←", TA::oaBinary, TP::opInfix, 64, TB::botArrow, false, false, u""},
    {u"→", TA::oaBinary, TP::opInfix, 64, TB::botArrow, false, false, u""},
    {u"↑", TA::oaBinary, TP::opInfix, 64, TB::botArrow, false, false, u""},
    {u"↓", TA::oaBinary, TP::opInfix, 64, TB::botArrow, false, false, u""},
    {u"↔", TA::oaBinary, TP::opInfix, 64, TB::botArrow, false, false, u""},
    {u"↕", TA::oaBinary, TP::opInfix, 64, TB::botArrow, false, false, u""},
    {u"¬", TA::oaUnary, TP::opPrefix, 128, TB::botUnknown, false, false, u"&op_LogicalNot"},
    {u"?", TA::oaUnary, TP::opPrefix, 128, TB::botUnknown, false, false, u""},
    {u"#", TA::oaUnary, TP::opPrefix, 128, TB::botUnknown, false, false, u""},
    {u"-", TA::oaUnary, TP::opPrefix, 128, TB::botUnknown, false, true, u"&op_UnaryNegation"},
    {u"~", TA::oaUnary, TP::opPrefix, 128, TB::botUnknown, false, false, u""},
    {u"√", TA::oaUnary, TP::opPrefix, 128, TB::botUnknown, false, true, u""},
    {u"∂", TA::oaUnary, TP::opPrefix, 128, TB::botUnknown, false, true, u""},
    {u"∫", TA::oaUnary, TP::opPrefix, 128, TB::botUnknown, false, true, u""},
    {u"∆", TA::oaUnary, TP::opPrefix, 128, TB::botUnknown, false, true, u""},
    {u"∑", TA::oaUnary, TP::opPrefix, 128, TB::botUnknown, false, true, u""},
    {u"∏", TA::oaUnary, TP::opPrefix, 128, TB::botUnknown, false, false, u""},
    {u"!", TA::oaUnary, TP::opPostfix, 256, TB::botUnknown, false, false, u""},
    {u"'", TA::oaUnary, TP::opPostfix, 256, TB::botUnknown, false, false, u""},
    {u"`", TA::oaUnary, TP::opPostfix, 256, TB::botUnknown, false, false, u""},
    {u"||", TA::oaUnary, TP::opOutfix, 512, TB::botUnknown, false, true, u""},
    {u"‖‖", TA::oaUnary, TP::opOutfix, 512, TB::botUnknown, false, false, u""},
}};

/// The name of an enumeration value from its descriptor; the ordinal for a value outside it.
String EnumValueName(Rtl::PTypeInfo type, int ordinal) {
  const auto& names = type->EnumNames;
  // Bounds are checked before indexing, so a cast value outside the enumeration yields its decimal
  // ordinal instead.
  if (ordinal >= 0 && static_cast<std::size_t>(ordinal) < names.size()) return names[ordinal];
  return Rtl::IntToStr(ordinal);
}

/// The table row of a type; none for otUnknown and values outside the table.
const TOperatorRow* FindRow(TOperatorType t) {
  const int ordinal = static_cast<int>(t);
  // Ordinal 0 (otUnknown) and anything above 38 have no row; e.g. otAdd, ordinal 10, maps to row
  // 9, the "+" row.
  if (ordinal < 1 || ordinal > TypeCount) return nullptr;
  return &OperatorTable[ordinal - 1];
}

/// The row of a type, or ENotImplemented with the fixed text and the type's name.
const TOperatorRow& RowOrNotImplemented(TOperatorType t, std::u16string_view text) {
  const TOperatorRow* row = FindRow(t);
  // The exception text is the caller's fixed text and the type name, e.g. "Operator Sign
  // otUnknown".
  if (row == nullptr) throw Rtl::ENotImplemented(String(text) + OperatorTypeName(t));
  return *row;
}

/// The row of a binary type, or the given exception with the fixed text and the type's name.
template <class E>
const TOperatorRow& BinaryRowOr(TOperatorType t, std::u16string_view text) {
  const TOperatorRow* row = FindRow(t);
  // Unary types are refused as well as unknown ones: otNot (ordinal 23) has a unary row, so asking
  // for its binary level throws "Binary operation type not defined for otNot".
  if (row == nullptr || row->Arity != TA::oaBinary) throw E(String(text) + OperatorTypeName(t));
  return *row;
}

constexpr std::u16string_view SBinaryLevelUndefined = u"Binary operation type not defined for ";
constexpr std::u16string_view SCommutativeUnsupported = u"Commutative property not supported for ";

/// The first overload of from with that name whose parameter types are exactly these.
const Rtl::TOperatorOverload* FindOverload(PTypeInfo from, std::u16string_view mname,
                                           std::initializer_list<PTypeInfo> parameters,
                                           PTypeInfo& res) {
  // A descriptor without an Overloads function declares no overloads.
  if (from == nullptr || from->Overloads == nullptr) return nullptr;
  for (const Rtl::TOperatorOverload& overload : from->Overloads()) {
    if (overload.Name != mname) continue;
    // The four-iterator std::equal also compares lengths, so a two-parameter overload never
    // matches a one-parameter request; the parameters are compared as descriptor pointers.
    if (!std::equal(overload.Parameters.begin(), overload.Parameters.end(), parameters.begin(),
                    parameters.end())) {
      continue;
    }
    // res is written only on a match; on failure it keeps its previous value.
    res = overload.ReturnType;
    return &overload;
  }
  return nullptr;
}

}  // namespace

String OperatorTypeName(TOperatorType t) {
  return EnumValueName(Rtl::TypeInfoOf<TOperatorType>(), static_cast<int>(t));
}

String OperatorPositionName(TOperatorPosition p) {
  return EnumValueName(Rtl::TypeInfoOf<TOperatorPosition>(), static_cast<int>(p));
}

String BinaryOperationTypeName(TBinaryOperationType b) {
  return EnumValueName(Rtl::TypeInfoOf<TBinaryOperationType>(), static_cast<int>(b));
}

using U = TOperatorTableUtilities;

String U::GetOperatorSign(TOperatorType aType) {
  // Copies the sign out of the table's view into an owned string.
  return String(RowOrNotImplemented(aType, u"Operator Sign ").Sign);
}

TOperatorType U::GetOperatorType(std::u16string_view sign, TOperatorArity arity) {
  // Rows are scanned in table order and the first with both the arity and the sign wins. "-" as
  // oaBinary stops at row 10, giving otSubtract (11); as oaUnary it passes that row and reaches
  // otMinus (26). No row is oaNullary.
  for (int ordinal = 1; ordinal <= TypeCount; ++ordinal) {
    const TOperatorRow& row = OperatorTable[ordinal - 1];
    if (row.Arity == arity && row.Sign == sign) return static_cast<TOperatorType>(ordinal);
  }
  return TOperatorType::otUnknown;
}

int U::OperatorCount() { return TypeCount; }

int U::GetOperatorPrecedence(TOperatorType aType) {
  return RowOrNotImplemented(aType, u"Operator Precedence ").Precedence;
}

// otNorm has the table's largest precedence, 512, so this gives 1024, binding tighter than every
// operator.
int U::GetVariablePrecedence() { return 2 * GetOperatorPrecedence(TOperatorType::otNorm); }
int U::GetFunctionPrecedence() { return GetVariablePrecedence(); }
int U::GetArrayPrecedence() { return GetVariablePrecedence(); }

TOperatorArity U::GetOperatorArity(TOperatorType aType) {
  return RowOrNotImplemented(aType, u"Operator Arity ").Arity;
}

TOperatorPosition U::GetOperatorPosition(TOperatorType aType) {
  return RowOrNotImplemented(aType, u"Operator Position ").Position;
}

TBinaryOperationType U::GetBinaryOperationType(TOperatorType aType) {
  // Binary types only; otNot or otUnknown throw ENotImplemented.
  return BinaryRowOr<Rtl::ENotImplemented>(aType, SBinaryLevelUndefined).Level;
}

TBinaryOperationType U::GetBinaryOperationType(std::u16string_view sign) {
  // An unknown sign maps to otUnknown and so throws, with "otUnknown" in the text.
  return GetBinaryOperationType(GetOperatorType(sign, TA::oaBinary));
}

bool U::IsCommutative(TOperatorType aType) {
  // Refusals here raise ENotSupportedException, not ENotImplemented.
  return BinaryRowOr<Rtl::ENotSupportedException>(aType, SCommutativeUnsupported).Commutative;
}

bool U::IsCommutative(std::u16string_view sign) {
  // An unknown or unary-only sign becomes otUnknown and is refused the same way.
  return IsCommutative(GetOperatorType(sign, TA::oaBinary));
}

bool U::IsDerivativeDefined(TOperatorType aType) {
  // Unlike the other lookups, a missing row answers false and does not throw.
  const TOperatorRow* row = FindRow(aType);
  return row != nullptr && row->DerivativeDefined;
}

String U::GetOverloadedOperatorName(TOperatorType t) {
  const TOperatorRow* row = FindRow(t);
  // An empty string for otUnknown or out-of-range types, as well as for rows without an overload
  // name.
  return row == nullptr ? String() : String(row->Overload);
}

const Rtl::TOperatorOverload* U::GetUnaryOperatorMethodFrom(PTypeInfo from,
                                                            std::u16string_view mname,
                                                            PTypeInfo operandType, PTypeInfo& res) {
  // A unary overload must take exactly one parameter, of operandType.
  return FindOverload(from, mname, {operandType}, res);
}

const Rtl::TOperatorOverload* U::GetBinaryOperatorMethodFrom(PTypeInfo from,
                                                             std::u16string_view mname,
                                                             PTypeInfo operand1Type,
                                                             PTypeInfo operand2Type,
                                                             PTypeInfo& res) {
  // Parameter order matters: operand1Type must be the first parameter and operand2Type the second.
  return FindOverload(from, mname, {operand1Type, operand2Type}, res);
}

String U::GetExplicitUnaryOperator(TOperatorType t, PTypeInfo operandType, PTypeInfo& res) {
  // An absent operand type returns empty before the name lookup, leaving res untouched.
  if (operandType == nullptr) return String();
  String name = GetOverloadedOperatorName(t);
  // Types without an overload name, such as otApproximately, stop here.
  if (name.empty()) return name;
  // The operand's own type is both the type searched and the parameter type, so only an overload
  // declared on the operand's type for itself counts.
  if (GetUnaryOperatorMethodFrom(operandType, name, operandType, res) == nullptr) return String();
  return name;
}

String U::GetExplicitBinaryOperator(TOperatorType t, PTypeInfo operand1Type, PTypeInfo operand2Type,
                                    PTypeInfo& overloader, PTypeInfo& res) {
  // Cleared first, so a type without an overload name reports no overloader.
  overloader = nullptr;
  String name = GetOverloadedOperatorName(t);
  if (name.empty()) return name;
  // The first operand's type is searched first; when both types declare the overload, the first
  // operand's wins. A null operand type simply finds nothing.
  overloader = operand1Type;
  if (GetBinaryOperatorMethodFrom(operand1Type, name, operand1Type, operand2Type, res)) {
    return name;
  }
  // When this search fails too, the result is empty while overloader stays operand2Type, the type
  // searched last.
  overloader = operand2Type;
  if (GetBinaryOperatorMethodFrom(operand2Type, name, operand1Type, operand2Type, res)) {
    return name;
  }
  return String();
}

}  // namespace Zuvevoru
