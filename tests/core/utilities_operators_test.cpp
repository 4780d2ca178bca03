// The operator table: every row through its lookups, the refusals of otUnknown, the enumeration
// descriptors and the search for the operator overloads a record type declares.
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/rtl/exceptions.hpp"
#include "core/rtl/value.hpp"
#include "core/utilities_operators.hpp"

using namespace Zuvevoru;
using Rtl::PTypeInfo;
using Rtl::ToUtf8;
using U = TOperatorTableUtilities;
using TOT = TOperatorType;
using TA = TOperatorArity;
using TP = TOperatorPosition;
using TB = TBinaryOperationType;

namespace {

// The helper catches only Rtl::Exception. typeid compares the dynamic type exactly, so a subclass
// of E fails, and what() must equal the whole message.
template <class E>
void ExpectRaises(const std::function<void()>& f, const std::string& message,
                  const std::string& what) {
  try {
    f();
    ADD_FAILURE() << what << ": nothing raised";
  } catch (const Rtl::Exception& e) {
    EXPECT_EQ(typeid(e), typeid(E)) << what;
    EXPECT_EQ(std::string(e.what()), message) << what;
  }
}

// One expected table row; every lookup for Type must agree with it.
struct TRow {
  TOT Type;
  const char* Name;
  const char16_t* Sign;
  TA Arity;
  TP Position;
  int Precedence;
  TB Level;          // binary types
  bool Commutative;  // binary types
  bool Derivative;
  // An empty Overload means the type has no overload name, and the explicit operator searches then
  // find nothing.
  const char16_t* Overload;
};

// The whole table, as the rest of the engine relies on it.
const TRow Rows[] = {
    {TOT::otAnd, "otAnd", u"&", TA::oaBinary, TP::opInfix, 2, TB::botLogical, true, false,
     u"&op_LogicalAnd"},
    {TOT::otOr, "otOr", u"\\", TA::oaBinary, TP::opInfix, 2, TB::botLogical, true, false,
     u"&op_LogicalOr"},
    {TOT::otIdentically, "otIdentically", u"\u2261", TA::oaBinary, TP::opInfix, 4,
     TB::botRelational, true, false, u"&op_Equality"},
    {TOT::otApproximately, "otApproximately", u"\u2248", TA::oaBinary, TP::opInfix, 4,
     TB::botRelational, true, false, u""},
    {TOT::otNotequal, "otNotequal", u"\u2260", TA::oaBinary, TP::opInfix, 4, TB::botRelational,
     true, false, u"&op_Inequality"},
    {TOT::otGreater, "otGreater", u">", TA::oaBinary, TP::opInfix, 4, TB::botRelational, false,
     false, u"&op_GreaterThan"},
    {TOT::otLess, "otLess", u"<", TA::oaBinary, TP::opInfix, 4, TB::botRelational, false, false,
     u"&op_LessThan"},
    {TOT::otGreaterorequal, "otGreaterorequal", u"\u2265", TA::oaBinary, TP::opInfix, 4,
     TB::botRelational, false, false, u"&op_GreaterThanOrEqual"},
    {TOT::otLessorequal, "otLessorequal", u"\u2264", TA::oaBinary, TP::opInfix, 4,
     TB::botRelational, false, false, u"&op_LessThanOrEqual"},
    {TOT::otAdd, "otAdd", u"+", TA::oaBinary, TP::opInfix, 8, TB::botSum, true, true,
     u"&op_Addition"},
    {TOT::otSubtract, "otSubtract", u"-", TA::oaBinary, TP::opInfix, 8, TB::botSum, false, true,
     u"&op_Subtraction"},
    {TOT::otMultiply, "otMultiply", u"*", TA::oaBinary, TP::opInfix, 16, TB::botProduct, true, true,
     u"&op_Multiply"},
    {TOT::otDivide, "otDivide", u"/", TA::oaBinary, TP::opInfix, 16, TB::botProduct, false, true,
     u"&op_Division"},
    {TOT::otDot, "otDot", u"\u2022", TA::oaBinary, TP::opInfix, 16, TB::botProduct, false, false,
     u""},
    {TOT::otCross, "otCross", u"\u00D7", TA::oaBinary, TP::opInfix, 16, TB::botProduct, false,
     false, u""},
    {TOT::otPower, "otPower", u"^", TA::oaBinary, TP::opInfix, 32, TB::botPower, false, true, u""},
    {TOT::otLeftarrow, "otLeftarrow", u"\u2190", TA::oaBinary, TP::opInfix, 64, TB::botArrow, false,
     false, u""},
    {TOT::otRightarrow, "otRightarrow", u"\u2192", TA::oaBinary, TP::opInfix, 64, TB::botArrow,
     false, false, u""},
    {TOT::otUparrow, "otUparrow", u"\u2191", TA::oaBinary, TP::opInfix, 64, TB::botArrow, false,
     false, u""},
    {TOT::otDownarrow, "otDownarrow", u"\u2193", TA::oaBinary, TP::opInfix, 64, TB::botArrow, false,
     false, u""},
    {TOT::otLeftrightarrow, "otLeftrightarrow", u"\u2194", TA::oaBinary, TP::opInfix, 64,
     TB::botArrow, false, false, u""},
    {TOT::otUpdownarrow, "otUpdownarrow", u"\u2195", TA::oaBinary, TP::opInfix, 64, TB::botArrow,
     false, false, u""},
    {TOT::otNot, "otNot", u"\u00AC", TA::oaUnary, TP::opPrefix, 128, TB::botUnknown, false, false,
     u"&op_LogicalNot"},
    {TOT::otQuestion, "otQuestion", u"?", TA::oaUnary, TP::opPrefix, 128, TB::botUnknown, false,
     false, u""},
    {TOT::otNumber, "otNumber", u"#", TA::oaUnary, TP::opPrefix, 128, TB::botUnknown, false, false,
     u""},
    {TOT::otMinus, "otMinus", u"-", TA::oaUnary, TP::opPrefix, 128, TB::botUnknown, false, true,
     u"&op_UnaryNegation"},
    {TOT::otTilde, "otTilde", u"~", TA::oaUnary, TP::opPrefix, 128, TB::botUnknown, false, false,
     u""},
    {TOT::otSquareRoot, "otSquareRoot", u"\u221A", TA::oaUnary, TP::opPrefix, 128, TB::botUnknown,
     false, true, u""},
    {TOT::otDerivative, "otDerivative", u"\u2202", TA::oaUnary, TP::opPrefix, 128, TB::botUnknown,
     false, true, u""},
    {TOT::otIntegral, "otIntegral", u"\u222B", TA::oaUnary, TP::opPrefix, 128, TB::botUnknown,
     false, true, u""},
    {TOT::otDelta, "otDelta", u"\u2206", TA::oaUnary, TP::opPrefix, 128, TB::botUnknown, false,
     true, u""},
    {TOT::otSum, "otSum", u"\u2211", TA::oaUnary, TP::opPrefix, 128, TB::botUnknown, false, true,
     u""},
    {TOT::otProduct, "otProduct", u"\u220F", TA::oaUnary, TP::opPrefix, 128, TB::botUnknown, false,
     false, u""},
    {TOT::otFactorial, "otFactorial", u"!", TA::oaUnary, TP::opPostfix, 256, TB::botUnknown, false,
     false, u""},
    {TOT::otApostrophe, "otApostrophe", u"'", TA::oaUnary, TP::opPostfix, 256, TB::botUnknown,
     false, false, u""},
    {TOT::otAccent, "otAccent", u"`", TA::oaUnary, TP::opPostfix, 256, TB::botUnknown, false, false,
     u""},
    {TOT::otAbsolute, "otAbsolute", u"||", TA::oaUnary, TP::opOutfix, 512, TB::botUnknown, false,
     true, u""},
    {TOT::otNorm, "otNorm", u"\u2016\u2016", TA::oaUnary, TP::opOutfix, 512, TB::botUnknown, false,
     false, u""},
};

}  // namespace

// --- the table ------------------------------------------------------------------------------

TEST(OperatorTable, EveryRowThroughItsLookups) {
  // The row count must equal OperatorCount, so a type added to the table without a row here fails
  // at once.
  ASSERT_EQ(std::size(Rows), static_cast<std::size_t>(U::OperatorCount()));
  for (std::size_t i = 0; i < std::size(Rows); ++i) {
    const TRow& row = Rows[i];
    SCOPED_TRACE(row.Name);
    // The rows follow the enumeration: ordinal 0 is otUnknown, so otAnd is 1 and the last row,
    // otNorm, is 38.
    EXPECT_EQ(static_cast<std::size_t>(row.Type), i + 1);
    EXPECT_EQ(ToUtf8(OperatorTypeName(row.Type)), row.Name);
    EXPECT_EQ(U::GetOperatorSign(row.Type), row.Sign);
    // The sign together with its arity maps back to the same type. This is how "-" tells
    // otSubtract from otMinus.
    EXPECT_EQ(U::GetOperatorType(row.Sign, row.Arity), row.Type);
    EXPECT_EQ(U::GetOperatorArity(row.Type), row.Arity);
    EXPECT_EQ(U::GetOperatorPosition(row.Type), row.Position);
    EXPECT_EQ(U::GetOperatorPrecedence(row.Type), row.Precedence);
    EXPECT_EQ(U::IsDerivativeDefined(row.Type), row.Derivative);
    EXPECT_EQ(U::GetOverloadedOperatorName(row.Type), row.Overload);
    if (row.Arity == TA::oaBinary) {
      // The lookups by type and by sign must give the same level and the same commutativity.
      EXPECT_EQ(U::GetBinaryOperationType(row.Type), row.Level);
      EXPECT_EQ(U::GetBinaryOperationType(row.Sign), row.Level);
      EXPECT_EQ(U::IsCommutative(row.Type), row.Commutative);
      EXPECT_EQ(U::IsCommutative(row.Sign), row.Commutative);
    } else {
      // Only "-" is shared, and it is binary subtraction.
      const TOT binary = U::GetOperatorType(row.Sign, TA::oaBinary);
      EXPECT_EQ(binary, row.Type == TOT::otMinus ? TOT::otSubtract : TOT::otUnknown);
    }
  }
}

// Precedence doubles from level to level: 2 logical, 4 relational, 8 sum, 16 product, 32 power, 64
// arrows, 128 prefix, 256 postfix, 512 outfix. Variables, functions and arrays sit at 1024, above
// every operator.
TEST(OperatorTable, PrecedencesOfOperandsAndCount) {
  EXPECT_EQ(U::OperatorCount(), 38);
  EXPECT_EQ(U::GetVariablePrecedence(), 1024);
  EXPECT_EQ(U::GetFunctionPrecedence(), 1024);
  EXPECT_EQ(U::GetArrayPrecedence(), 1024);
}

TEST(GetOperatorType, MatchesTheWholeSignWithTheArity) {
  struct TCase {
    const char16_t* Sign;
    TA Arity;
    TOT Expected;
  };
  // A sign must match a table sign whole and with the asked arity. "|" alone and a single ‖ are
  // not outfix signs. A trailing blank is not trimmed, "++" is not split, "+" has no unary form,
  // and the empty sign matches nothing.
  const TCase cases[] = {
      {u"-", TA::oaBinary, TOT::otSubtract},    {u"-", TA::oaUnary, TOT::otMinus},
      {u"-", TA::oaNullary, TOT::otUnknown},    {u"+", TA::oaUnary, TOT::otUnknown},
      {u"!", TA::oaBinary, TOT::otUnknown},     {u"||", TA::oaUnary, TOT::otAbsolute},
      {u"|", TA::oaUnary, TOT::otUnknown},      {u"||", TA::oaBinary, TOT::otUnknown},
      {u"\u2016", TA::oaUnary, TOT::otUnknown}, {u"\u2016\u2016", TA::oaUnary, TOT::otNorm},
      {u"", TA::oaBinary, TOT::otUnknown},      {u"+ ", TA::oaBinary, TOT::otUnknown},
      {u"++", TA::oaBinary, TOT::otUnknown},    {u"/", TA::oaBinary, TOT::otDivide},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(U::GetOperatorType(c.Sign, c.Arity), c.Expected) << ToUtf8(c.Sign);
  }
}

TEST(OperatorTable, RefusesTypesOutsideTheTable) {
  using Rtl::ENotImplemented;
  using Rtl::ENotSupportedException;
  // Ordinal 39 is one past the last row and -1 lies below otUnknown. The messages name these by
  // their number and otUnknown by its name.
  for (const auto& [type, name] : {std::pair{TOT::otUnknown, std::string("otUnknown")},
                                   std::pair{static_cast<TOT>(39), std::string("39")},
                                   std::pair{static_cast<TOT>(-1), std::string("-1")}}) {
    ExpectRaises<ENotImplemented>([t = type] { U::GetOperatorSign(t); }, "Operator Sign " + name,
                                  "sign");
    ExpectRaises<ENotImplemented>([t = type] { U::GetOperatorPrecedence(t); },
                                  "Operator Precedence " + name, "precedence");
    ExpectRaises<ENotImplemented>([t = type] { U::GetOperatorArity(t); }, "Operator Arity " + name,
                                  "arity");
    ExpectRaises<ENotImplemented>([t = type] { U::GetOperatorPosition(t); },
                                  "Operator Position " + name, "position");
    // The sign, precedence, arity, position and level lookups raise ENotImplemented, while
    // commutativity raises ENotSupportedException.
    ExpectRaises<ENotImplemented>([t = type] { U::GetBinaryOperationType(t); },
                                  "Binary operation type not defined for " + name, "level");
    ExpectRaises<ENotSupportedException>([t = type] { U::IsCommutative(t); },
                                         "Commutative property not supported for " + name,
                                         "commutative");
    // These two lookups answer without raising: there is no derivative and the overload name is
    // empty.
    EXPECT_FALSE(U::IsDerivativeDefined(type));
    EXPECT_EQ(U::GetOverloadedOperatorName(type), u"");
  }
}

TEST(OperatorTable, BinaryLookupsRefuseUnaryTypesAndSigns) {
  using Rtl::ENotImplemented;
  using Rtl::ENotSupportedException;
  // The binary-only lookups refuse unary types and name them in the message.
  ExpectRaises<ENotImplemented>([] { U::GetBinaryOperationType(TOT::otFactorial); },
                                "Binary operation type not defined for otFactorial", "type");
  ExpectRaises<ENotSupportedException>([] { U::IsCommutative(TOT::otNot); },
                                       "Commutative property not supported for otNot", "type");
  // The sign forms first look the sign up with binary arity. "!" and "√" have no binary type, so
  // the refusal names otUnknown rather than the unary type.
  ExpectRaises<ENotImplemented>([] { U::GetBinaryOperationType(u"!"); },
                                "Binary operation type not defined for otUnknown", "sign");
  ExpectRaises<ENotSupportedException>([] { U::IsCommutative(u"\u221A"); },
                                       "Commutative property not supported for otUnknown", "sign");
}

// --- names and descriptors of the enumerations ----------------------------------------------

TEST(OperatorEnumerations, ValueNames) {
  EXPECT_EQ(OperatorTypeName(TOT::otUnknown), u"otUnknown");
  const char16_t* positions[] = {u"opUnknown", u"opPrefix", u"opPostfix", u"opInfix", u"opOutfix"};
  // Position names follow ordinals 0 to 4, and level names ordinals 0 to 6.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(OperatorPositionName(static_cast<TP>(i)), positions[i]);
  const char16_t* levels[] = {u"botUnknown", u"botLogical", u"botRelational", u"botSum",
                              u"botProduct", u"botPower",   u"botArrow"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(BinaryOperationTypeName(static_cast<TB>(i)), levels[i]);
  // An ordinal outside the named values is written as its number.
  EXPECT_EQ(OperatorPositionName(static_cast<TP>(5)), u"5");
}

TEST(OperatorEnumerations, ValuesCarryTheirDescriptorAndName) {
  // Each value must carry a descriptor of enumeration kind with the enumeration's name, and the
  // value names must be indexed by ordinal.
  const auto check = [](const Rtl::TValue& v, const char16_t* typeName, const char16_t* name) {
    ASSERT_NE(v.TypeInfo(), nullptr);
    EXPECT_EQ(v.TypeInfo()->Kind, Rtl::TTypeKind::tkEnumeration);
    EXPECT_EQ(v.TypeInfo()->Name, typeName);
    EXPECT_EQ(v.TypeInfo()->EnumNames.at(static_cast<std::size_t>(v.Ordinal())), name);
  };
  check(Rtl::TValue::From(TOT::otNorm), u"TOperatorType", u"otNorm");
  check(Rtl::TValue::From(TA::oaBinary), u"TOperatorArity", u"oaBinary");
  check(Rtl::TValue::From(TP::opOutfix), u"TOperatorPosition", u"opOutfix");
  check(Rtl::TValue::From(TB::botArrow), u"TBinaryOperationType", u"botArrow");
  EXPECT_EQ(Rtl::TValue::From(TOT::otAdd).AsType<TOT>(), TOT::otAdd);
  // AsType checks the descriptor, so reading an operator type as a position raises EInvalidCast
  // even though both are enumerations.
  EXPECT_THROW(Rtl::TValue::From(TOT::otAdd).AsType<TP>(), Rtl::EInvalidCast);
}

// --- overloads declared by a record type ----------------------------------------------------

namespace {

/// A small record type that declares a few operator overloads.
struct TTestNumber {
  // The number that Read takes out of a record value.
  double Value;
};

/// Another record, declaring nothing.
struct TTestPlain {
  // Gives the test a record whose descriptor has no overload list.
  int Value;
};

}  // namespace

// Get is only declared here and defined further down, after TestNumberOverloads, whose address the
// descriptor takes.
template <>
struct Rtl::TypeProvider<TTestNumber> {
  static PTypeInfo Get();
};
template <>
struct Rtl::TypeProvider<TTestPlain> {
  // The static local creates one descriptor on the first call and returns that same one
  // afterwards, so descriptors can be compared by pointer. nullptr gives the record no overloads.
  static PTypeInfo Get() {
    static const PTypeInfo info = Detail::NewRecordType(u"TTestPlain", nullptr);
    return info;
  }
};

namespace {

// Reads a record's field, or any other value as a float, so Sum works whether the record comes
// first or second.
double Read(const Rtl::TValue& v) {
  if (v.TypeInfo() == Rtl::TypeInfoOf<TTestNumber>()) return v.AsType<TTestNumber>().Value;
  return v.AsFloat();
}

// Called with the arguments in parameter order; the result is always a record, matching the
// declared result type t.
Rtl::TValue Sum(std::span<const Rtl::TValue> args) {
  return Rtl::TValue::From(TTestNumber{Read(args[0]) + Read(args[1])});
}
Rtl::TValue Negation(std::span<const Rtl::TValue> args) {
  return Rtl::TValue::From(TTestNumber{-Read(args[0])});
}
Rtl::TValue Equality(std::span<const Rtl::TValue> args) {
  // Returns a Boolean value, matching the result type declared for the first equality overload.
  return Rtl::TValue::From(Read(args[0]) == Read(args[1]));
}
// Stands for overloads a search must pass over; it returns an empty value.
Rtl::TValue Unused(std::span<const Rtl::TValue>) { return {}; }

// The list is built on the first call and returned by reference, so the descriptor always reaches
// this one list.
const std::vector<Rtl::TOperatorOverload>& TestNumberOverloads() {
  const PTypeInfo t = Rtl::TypeInfoOf<TTestNumber>();
  const PTypeInfo f = Rtl::FloatType();
  const PTypeInfo b = Rtl::BooleanType();
  static const std::vector<Rtl::TOperatorOverload> overloads = {
      {u"&op_Addition", {t, t}, t, Sum},
      {u"&op_Addition", {f, t}, t, Sum},
      {u"&op_Addition", {t, f}, t, Sum},
      // Two parameters do not make a unary overload, nor three a binary one.
      {u"&op_UnaryNegation", {t, t}, f, Unused},
      {u"&op_UnaryNegation", {t}, t, Negation},
      {u"&op_Subtraction", {t, t, t}, t, Unused},
      // Declaration order decides between two overloads of the same signature.
      {u"&op_Equality", {t, t}, b, Equality},
      {u"&op_Equality", {t, t}, f, Unused},
      // A name the table never asks for.
      {u"&op_Power", {t, t}, t, Unused},
  };
  return overloads;
}

}  // namespace

Rtl::PTypeInfo Rtl::TypeProvider<TTestNumber>::Get() {
  // The record descriptor carries its name and the function that yields its overloads.
  static const PTypeInfo info = Detail::NewRecordType(u"TTestNumber", &TestNumberOverloads);
  return info;
}

namespace {

const PTypeInfo T = Rtl::TypeInfoOf<TTestNumber>();
const PTypeInfo Plain = Rtl::TypeInfoOf<TTestPlain>();
const PTypeInfo Float = Rtl::FloatType();
// The string type is the sentinel because no search in this file can return it, so a changed value
// shows a write on a miss.
const PTypeInfo Sentinel = Rtl::StringType();

}  // namespace

TEST(OperatorOverloads, MethodSearchesMatchNameAndExactParameterTypes) {
  PTypeInfo res = Sentinel;
  // Only T's own list is searched, for the name with exactly one parameter of type T. The
  // two-parameter negation entry is passed over, and res receives the match's result type.
  const Rtl::TOperatorOverload* found =
      U::GetUnaryOperatorMethodFrom(T, u"&op_UnaryNegation", T, res);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Parameters.size(), 1u);
  EXPECT_EQ(res, T);
  const std::vector<Rtl::TValue> operand = {Rtl::TValue::From(TTestNumber{2.5})};
  // Invoke calls Negation on the operand, so 2.5 comes back as a TTestNumber of -2.5.
  const Rtl::TValue negated = found->Invoke(operand);
  EXPECT_EQ(negated.AsType<TTestNumber>().Value, -2.5);

  res = Sentinel;
  // Two equality overloads share this signature; the first declared one, with a Boolean result and
  // Equality, is the one returned.
  found = U::GetBinaryOperatorMethodFrom(T, u"&op_Equality", T, T, res);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(res, Rtl::BooleanType());
  EXPECT_EQ(found->Invoke, &Equality);

  res = Sentinel;
  // Parameter types are matched in order, so Float then T finds the {f, t} entry.
  found = U::GetBinaryOperatorMethodFrom(T, u"&op_Addition", Float, T, res);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Parameters, (std::vector<PTypeInfo>{Float, T}));

  struct TMiss {
    const char* What;
    std::function<const Rtl::TOperatorOverload*(PTypeInfo&)> Search;
  };
  // Each search must return nullptr and leave r untouched. The parameter count must equal the
  // arity, types match exactly and in order, and names are case-sensitive. Only the searched
  // type's own list is read, so Float finds nothing even though T declares a {f, t} addition.
  const TMiss misses[] = {
      {"three parameters",
       [](PTypeInfo& r) { return U::GetBinaryOperatorMethodFrom(T, u"&op_Subtraction", T, T, r); }},
      {"no such types",
       [](PTypeInfo& r) {
         return U::GetBinaryOperatorMethodFrom(T, u"&op_Addition", Float, Float, r);
       }},
      {"operands swapped",
       [](PTypeInfo& r) {
         return U::GetBinaryOperatorMethodFrom(T, u"&op_Equality", T, Float, r);
       }},
      {"name is case-sensitive",
       [](PTypeInfo& r) { return U::GetUnaryOperatorMethodFrom(T, u"&op_unarynegation", T, r); }},
      {"no unary overload of that name",
       [](PTypeInfo& r) { return U::GetUnaryOperatorMethodFrom(T, u"&op_Addition", T, r); }},
      {"absent operand type",
       [](PTypeInfo& r) {
         return U::GetUnaryOperatorMethodFrom(T, u"&op_UnaryNegation", nullptr, r);
       }},
      {"from absent",
       [](PTypeInfo& r) {
         return U::GetUnaryOperatorMethodFrom(nullptr, u"&op_UnaryNegation", T, r);
       }},
      {"from without overloads",
       [](PTypeInfo& r) {
         return U::GetBinaryOperatorMethodFrom(Float, u"&op_Addition", Float, T, r);
       }},
      {"record without overloads",
       [](PTypeInfo& r) {
         return U::GetBinaryOperatorMethodFrom(Plain, u"&op_Addition", Plain, Plain, r);
       }},
  };
  for (const TMiss& miss : misses) {
    PTypeInfo r = Sentinel;
    EXPECT_EQ(miss.Search(r), nullptr) << miss.What;
    // A miss must not write the result type, so callers can keep their prior value.
    EXPECT_EQ(r, Sentinel) << miss.What << ": result type changed";
  }
}

TEST(OperatorOverloads, ExplicitUnaryOperator) {
  struct TCase {
    TOT Type;
    PTypeInfo Operand;
    const char16_t* Expected;
    PTypeInfo Result;
  };
  // The type is mapped to its overload name, and the operand type's list is then searched for a
  // one-parameter overload. On success the name is returned and res is set; otherwise "" comes
  // back with res untouched. otUnknown also answers "" instead of raising.
  const TCase cases[] = {
      {TOT::otMinus, T, u"&op_UnaryNegation", T},
      {TOT::otMinus, nullptr, u"", Sentinel},
      {TOT::otMinus, Float, u"", Sentinel},
      {TOT::otNot, T, u"", Sentinel},         // a name, but no overload of it
      {TOT::otSquareRoot, T, u"", Sentinel},  // no overload name
      {TOT::otUnknown, T, u"", Sentinel},
  };
  for (const TCase& c : cases) {
    PTypeInfo res = Sentinel;
    EXPECT_EQ(U::GetExplicitUnaryOperator(c.Type, c.Operand, res), c.Expected)
        << ToUtf8(OperatorTypeName(c.Type));
    EXPECT_EQ(res, c.Result) << ToUtf8(OperatorTypeName(c.Type));
  }
}

TEST(OperatorOverloads, ExplicitBinaryOperatorSearchesFirstThenSecondOperand) {
  struct TCase {
    const char* What;
    TOT Type;
    PTypeInfo Left, Right;
    const char16_t* Expected;
    PTypeInfo Overloader, Result;
  };
  const PTypeInfo boolean = Rtl::BooleanType();
  // The left type is searched first, and the right only if the left has no fitting overload.
  // Overloader ends as the type searched last, so after a miss on the left it holds the right
  // operand, even nullptr; it is nullptr when the type has no overload name. res changes only on
  // success.
  const TCase cases[] = {
      {"both records", TOT::otAdd, T, T, u"&op_Addition", T, T},
      {"record first", TOT::otAdd, T, Float, u"&op_Addition", T, T},
      {"record second", TOT::otAdd, Float, T, u"&op_Addition", T, T},
      {"relational", TOT::otIdentically, T, T, u"&op_Equality", T, boolean},
      {"no overload name", TOT::otPower, T, T, u"", nullptr, Sentinel},
      {"approximately has none", TOT::otApproximately, T, T, u"", nullptr, Sentinel},
      {"unknown type", TOT::otUnknown, T, T, u"", nullptr, Sentinel},
      {"neither declares it", TOT::otAdd, Float, Float, u"", Float, Sentinel},
      {"no fitting types", TOT::otAdd, T, boolean, u"", boolean, Sentinel},
      {"three parameters only", TOT::otSubtract, T, T, u"", T, Sentinel},
      {"absent first operand", TOT::otAdd, nullptr, T, u"", T, Sentinel},
      {"absent second operand", TOT::otAdd, T, nullptr, u"", nullptr, Sentinel},
  };
  for (const TCase& c : cases) {
    // Both outputs start as Sentinel so that each case can tell an untouched value from a written
    // one.
    PTypeInfo overloader = Sentinel, res = Sentinel;
    EXPECT_EQ(U::GetExplicitBinaryOperator(c.Type, c.Left, c.Right, overloader, res), c.Expected)
        << c.What;
    EXPECT_EQ(overloader, c.Overloader) << c.What;
    EXPECT_EQ(res, c.Result) << c.What;
  }
}
