// The value model: descriptors, the typed bridges, type compatibility, integer and fraction tests.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "core/exceptions.hpp"
#include "core/utilities_types.hpp"

using namespace Zuvevoru;
using Rtl::EInvalidCast;

namespace {

// TParentThing and TChildThing form a two-level class chain, so the cases below can check that a
// child object type is accepted where the parent is expected, but not the reverse.
class TParentThing : public Rtl::TObject {
  ZORVAN_CLASS(TParentThing)
};
class TChildThing : public TParentThing {
  ZORVAN_CLASS(TChildThing)
};
// Each class is registered together with its parent; the compatibility and cast cases further down
// depend on that chain.
ZORVAN_DEFINE_CLASS(TParentThing, Rtl::TObject)
ZORVAN_DEFINE_CLASS(TChildThing, TParentThing)

TEST(ValueDataTable, TwelveRowsInOrder) {
  // Rows run by element kind (Boolean, TFloat, TComplex), each at four depths from scalar to three
  // nested arrays. So row i has depth i % 4 and kind i / 4; for example, row 6 is
  // TArray<TArray<TFloat>>, ntReal, value type 2.
  const auto& table = ValueDataTable();
  const char16_t* names[] = {u"Boolean",
                             u"TArray<Boolean>",
                             u"TArray<TArray<Boolean>>",
                             u"TArray<TArray<TArray<Boolean>>>",
                             u"TFloat",
                             u"TArray<TFloat>",
                             u"TArray<TArray<TFloat>>",
                             u"TArray<TArray<TArray<TFloat>>>",
                             u"TComplex",
                             u"TArray<TComplex>",
                             u"TArray<TArray<TComplex>>",
                             u"TArray<TArray<TArray<TComplex>>>"};
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(TTypeUtilities::TypeToString(table[i].TypeData), names[i]) << i;
    EXPECT_EQ(table[i].NumberType, i < 4 ? ntNotNumber : i < 8 ? ntReal : ntComplex) << i;
    EXPECT_EQ(table[i].ValueType, static_cast<TValueType>(i % 4)) << i;
    EXPECT_EQ(table[i].BoolType, i < 4) << i;
  }
  // Row 4 holds the very descriptor FloatInfo returns, and that descriptor is a different object
  // from the runtime's double type, although both carry reals.
  EXPECT_EQ(table[4].TypeData, FloatInfo());
  EXPECT_NE(FloatInfo(), Rtl::DoubleType());
}

TEST(TypeUtilities, NamesOfTypes) {
  // A null descriptor reads as "NULL" through both names. An object pointer type reads as the bare
  // class name, with no pointer mark.
  EXPECT_EQ(TTypeUtilities::TypeToString(nullptr), u"NULL");
  EXPECT_EQ(TTypeUtilities::GetTypeName(nullptr), u"NULL");
  EXPECT_EQ(TTypeUtilities::TypeToString(BooleanBlockInfo()), u"TArray<TArray<TArray<Boolean>>>");
  EXPECT_EQ(TTypeUtilities::TypeToString<TArray<TFloat>>(), u"TArray<TFloat>");
  EXPECT_EQ(TTypeUtilities::TypeToString(Rtl::TypeInfoOf<TChildThing*>()), u"TChildThing");
  // TypeToValue wraps the type's name as a string value, not the descriptor itself.
  const TValue v = TTypeUtilities::TypeToValue(FloatInfo());
  EXPECT_EQ(v.TypeInfo(), Rtl::StringType());
  EXPECT_EQ(v.StringPayload(), u"TFloat");
  // GetTypeNames maps the list element by element, and a null entry becomes "NULL".
  EXPECT_EQ(TTypeUtilities::GetTypeNames({FloatInfo(), nullptr}),
            (TStringArray{u"TFloat", u"NULL"}));
}

TEST(TypeUtilities, Compatibility) {
  // A second descriptor with the same array structure, as a plug-in family might declare one.
  const PTypeInfo otherFloatArray = Rtl::Detail::NewDynArrayType(FloatInfo(), nullptr);
  // otherFloatArray is a separate descriptor with FloatInfo elements. It is compatible with
  // FloatVectorInfo, yet TypeEquals reports the two as different.
  const PTypeInfo parent = Rtl::TypeInfoOf<TParentThing*>();
  const PTypeInfo child = Rtl::TypeInfoOf<TChildThing*>();
  // Array types are compatible when they read alike, whatever reads so: a plain type whose
  // name is spelt as an array, an array of it, arrays of no element type.
  Rtl::TTypeInfo spelt, speltOther;
  // These records are plain types whose Name only reads like an array type; they have no element
  // descriptor of their own.
  spelt.Kind = speltOther.Kind = Rtl::TTypeKind::tkRecord;
  spelt.Name = u"TArray<TFloat>";
  speltOther.Name = u"TArray<TComplex>";
  // speltNull reads the way an array with no element type reads, so the arrayOfNone case against
  // it is compatible.
  Rtl::TTypeInfo speltNull = spelt;
  speltNull.Name = u"TArray<NULL>";
  // arrayOfSpelt reads "TArray<TArray<TFloat>>", the same text as FloatMatrixInfo, which is why
  // that pair is compatible in both directions. Against FloatVectorInfo the texts differ, so it is
  // not.
  const PTypeInfo arrayOfSpelt = Rtl::Detail::NewDynArrayType(&spelt, nullptr);
  const PTypeInfo arrayOfNone = Rtl::Detail::NewDynArrayType(nullptr, nullptr);
  const PTypeInfo otherArrayOfNone = Rtl::Detail::NewDynArrayType(nullptr, nullptr);
  // Each case asks whether a value of type Actual may stand where Expected is asked for. The order
  // matters, as the spelt pair and the parent/child pair show.
  struct {
    PTypeInfo Expected, Actual;
    bool Compatible;
  } cases[] = {
      {FloatVectorInfo(), FloatInfo(), false},
      {FloatMatrixInfo(), FloatVectorInfo(), false},
      {FloatVectorInfo(), &spelt, true},
      {FloatVectorInfo(), &speltOther, false},
      {FloatMatrixInfo(), arrayOfSpelt, true},
      {arrayOfSpelt, FloatMatrixInfo(), true},
      {FloatVectorInfo(), arrayOfSpelt, false},
      {arrayOfNone, &speltNull, true},
      {arrayOfNone, otherArrayOfNone, true},
      {arrayOfNone, FloatVectorInfo(), false},
      {&spelt, FloatVectorInfo(), false},  // only an expected array reads the texts
      {nullptr, nullptr, true},
      {FloatInfo(), nullptr, false},
      {nullptr, FloatInfo(), false},
      {FloatInfo(), Rtl::IntegerType(), false},
      {ComplexInfo(), FloatInfo(), false},
      {FloatVectorInfo(), otherFloatArray, true},
      {FloatVectorInfo(), FloatMatrixInfo(), false},
      {parent, child, true},
      {child, parent, false},
  };
  for (const auto& c : cases) {
    // On failure the message prints both type texts as "expected <- actual", so the failing pair
    // can be read at once.
    EXPECT_EQ(TTypeUtilities::TypeCompatible(c.Expected, c.Actual), c.Compatible)
        << Rtl::ToUtf8(TTypeUtilities::TypeToString(c.Expected)) << " <- "
        << Rtl::ToUtf8(TTypeUtilities::TypeToString(c.Actual));
  }
  EXPECT_FALSE(TTypeUtilities::TypeEquals(FloatVectorInfo(), otherFloatArray));
}

TEST(TypeUtilities, ArraysOfTypesReportTheFirstMismatch) {
  // l and r start non-null, so the test can see that the mismatch outputs are really written.
  PTypeInfo l = FloatInfo(), r = FloatInfo();
  EXPECT_TRUE(TTypeUtilities::TypesEqual({}, {}));
  EXPECT_TRUE(TTypeUtilities::TypesCompatible({}, {}));
  // When the lengths differ, the call returns false and sets both outputs to null, because no pair
  // of elements is at fault.
  EXPECT_FALSE(TTypeUtilities::TypesEqual({FloatInfo()}, {}, l, r));
  EXPECT_EQ(l, nullptr);
  EXPECT_EQ(r, nullptr);
  // With equal lengths the outputs receive the first differing pair, here index 1: BooleanInfo
  // from the left and FloatInfo from the right.
  EXPECT_FALSE(
      TTypeUtilities::TypesEqual({FloatInfo(), BooleanInfo()}, {FloatInfo(), FloatInfo()}, l, r));
  EXPECT_EQ(l, BooleanInfo());
  EXPECT_EQ(r, FloatInfo());
  EXPECT_FALSE(TTypeUtilities::TypesCompatible({FloatInfo(), BooleanInfo()},
                                               {FloatInfo(), FloatInfo()}, l, r));
  EXPECT_EQ(l, BooleanInfo());
  // Lists are checked element by element in the same direction as TypeCompatible, so a list of
  // child classes fits a list of parent classes.
  EXPECT_TRUE(TTypeUtilities::TypesCompatible({Rtl::TypeInfoOf<TParentThing*>()},
                                              {Rtl::TypeInfoOf<TChildThing*>()}));
}

TEST(TypeUtilities, IsInteger) {
  // Int64 is the expected 64-bit output, and Is32 says whether the value also fits 32 bits. The
  // cases bracket the tolerance: 5e-9 from an integer is accepted, 2e-8 is refused.
  struct {
    double Value;
    bool Is64;
    std::int64_t Int64;
    bool Is32;
  } cases[] = {
      {3.000000005, true, 3, true},
      {3.00000002, false, 0, false},
      {2.999999999, true, 3, true},
      {2.99999, false, 0, false},
      {-0.000000001, true, 0, true},
      {2147483648.0, true, 2147483648LL, false},
      {-2147483647.0, true, -2147483647LL, true},
      {1e19, false, 0, false},
      {std::nan(""), false, 0, false},
      {std::numeric_limits<double>::infinity(), false, 0, false},
  };
  for (const auto& c : cases) {
    // Both outputs start at -1, so a refused case expecting 0 proves the 64-bit call writes 0 when
    // it says no.
    std::int64_t i64 = -1;
    std::int32_t i32 = -1;
    EXPECT_EQ(TTypeUtilities::IsInteger(c.Value, i64), c.Is64) << c.Value;
    EXPECT_EQ(i64, c.Int64) << c.Value;
    EXPECT_EQ(TTypeUtilities::IsInteger(c.Value, i32), c.Is32) << c.Value;
    // The 32-bit output is only checked when the 32-bit test succeeds; after a refusal its content
    // is not asserted.
    if (c.Is32) {
      EXPECT_EQ(i32, c.Int64) << c.Value;
    }
  }
}

// Folding turned every value within 1e-8 of an integer into that integer, 2e-11 into 0: the
// folding test allows only the rounding of the arithmetic that made a value.
TEST(TypeUtilities, IsIntegerUpToRounding) {
  // ulp3 is the spacing of doubles just above 3 (2^-51). Two steps away still counts as 3, while
  // 64 steps, 6.000000003 and 2.999999999 do not, unlike with IsInteger. Tiny nonzero values such
  // as 2e-11 are not read as 0 either. 2^62 fits int64; 2^63 does not.
  const double ulp3 = std::nextafter(3.0, 4.0) - 3.0;
  struct {
    const char* Name;
    double Value;
    bool Is;
    std::int64_t Int;
  } cases[] = {
      {"an integer", 6, true, 6},
      {"zero", 0, true, 0},
      {"minus zero", -0.0, true, 0},
      {"negative", -12, true, -12},
      {"a rounding of 3 above", 3 + 2 * ulp3, true, 3},
      {"a rounding of 3 below", 3 - 2 * ulp3, true, 3},
      {"0.1*10", 0.1 * 10, true, 1},
      {"1/3*3", 1.0 / 3 * 3, true, 1},
      {"far beyond the rounding", 3 + 64 * ulp3, false, 0},
      {"6.000000003", 6.000000003, false, 0},
      {"2.999999999", 2.999999999, false, 0},
      {"2e-11", 2e-11, false, 0},
      {"the smallest subnormal", 5e-324, false, 0},
      {"a half", 0.5, false, 0},
      {"2^62", 4611686018427387904.0, true, 4611686018427387904LL},
      {"2^63", 9223372036854775808.0, false, 0},
      {"NaN", std::nan(""), false, 0},
      {"infinity", std::numeric_limits<double>::infinity(), false, 0},
  };
  for (const auto& c : cases) {
    // n starts at -1, so every refused case also checks that 0 is written.
    std::int64_t n = -1;
    EXPECT_EQ(TTypeUtilities::IsIntegerUpToRounding(c.Value, n), c.Is) << c.Name;
    EXPECT_EQ(n, c.Int) << c.Name;
  }
}

TEST(TypeUtilities, IsFraction) {
  std::int64_t num = 0, den = 0;
  // The sign goes on the numerator and the denominator stays positive: 0.75 gives 3/4 and -0.5
  // gives -1/2.
  EXPECT_TRUE(TTypeUtilities::IsFraction(0.75, num, den));
  EXPECT_EQ(num, 3);
  EXPECT_EQ(den, 4);
  EXPECT_TRUE(TTypeUtilities::IsFraction(-0.5, num, den));
  EXPECT_EQ(num, -1);
  EXPECT_EQ(den, 2);
  EXPECT_FALSE(TTypeUtilities::IsFraction(1.0 / 10007, num, den));  // denominator above 10000
  EXPECT_FALSE(TTypeUtilities::IsFraction(std::sqrt(2.0), num, den));
  // A value too small for the continued fraction's first step came out as 0/1: folding made
  // 2e-20 the literal 0.
  for (double v : {2e-20, -1e-300, 5e-324}) {
    EXPECT_FALSE(TTypeUtilities::IsFraction(v, num, den)) << v;
  }
  // Only an exact zero gives 0/1.
  EXPECT_TRUE(TTypeUtilities::IsFraction(0, num, den));
  EXPECT_EQ(num, 0);
  EXPECT_EQ(den, 1);
  // Never raises, whatever the value.
  for (double v : {std::nan(""), std::numeric_limits<double>::infinity(), -1e300, 1e19}) {
    EXPECT_FALSE(TTypeUtilities::IsFraction(v, num, den)) << v;
  }
}

TEST(TypeUtilities, ArgumentChecks) {
  // Zero passes, but even -1e-300 raises, so there is no tolerance below zero. The message ends
  // with the name passed in.
  EXPECT_NO_THROW(TTypeUtilities::CheckNonnegativeArgument(0, u"sqrt"));
  try {
    TTypeUtilities::CheckNonnegativeArgument(-1e-300, u"sqrt");
    FAIL();
  } catch (const ENonnegativeValue& e) {
    EXPECT_EQ(e.Message(), u"Argument value must be nonnegative for sqrt.");
  }
  // The integer check accepts 4.000000001, within the same tolerance IsInteger uses, and refuses
  // 2.5.
  EXPECT_NO_THROW(TTypeUtilities::CheckIntegerArgument(4.000000001, u"!"));
  EXPECT_THROW(TTypeUtilities::CheckIntegerArgument(2.5, u"!"), EIntegerValue);
  // Each element is rounded to its integer, and 3e12 fits 64 bits. The 32-bit ToIntegers below
  // refuses the same 3e12 and raises EIntegerValue.
  EXPECT_EQ(TTypeUtilities::ToIntegers64({1, -2.000000001, 3e12}),
            (std::vector<std::int64_t>{1, -2, 3000000000000}));
  try {
    TTypeUtilities::ToIntegers({1, 3e12});
    FAIL();
  } catch (const EIntegerValue& e) {
    EXPECT_EQ(e.Message(), u"Argument value must be integer for Integer coversion.");
  }
}

TEST(TypeUtilities, FindLast) {
  const String s = u"banana";
  // Positions count from 1, and 0 means not found. In "banana", the call searches back from the
  // given position over the given count: position 6 with count 3 covers 4..6 and has no b,
  // position 5 with count 2 finds the a at 4, and count 0 finds nothing.
  EXPECT_EQ(TTypeUtilities::FindLast(u'a', s, 6, 6), 6);
  EXPECT_EQ(TTypeUtilities::FindLast(u'b', s, 6, 3), 0);
  EXPECT_EQ(TTypeUtilities::FindLast(u'a', s, 5, 2), 4);
  EXPECT_EQ(TTypeUtilities::FindLast(u'a', s, 6, 0), 0);
  EXPECT_EQ(TTypeUtilities::FindLast(u'n', s), 5);
  EXPECT_EQ(TTypeUtilities::FindLast(u'x', s), 0);
  EXPECT_EQ(TTypeUtilities::FindLast(u'a', u""), 0);
}

TEST(TypedBridges, ReadTheirOwnTypeAndNothingElse) {
  // ToValue<TFloat> tags the value with FloatInfo, and FromValue reads back only a value of its
  // own type.
  const TValue real = TTypeUtilities::ToValue<TFloat>(2.5);
  EXPECT_EQ(real.TypeInfo(), FloatInfo());
  EXPECT_EQ(TTypeUtilities::FromValue<TFloat>(real), 2.5);
  EXPECT_EQ(TTypeUtilities::FromValue<bool>(TTypeUtilities::ToValue(true)), true);
  // No type at all.
  EXPECT_THROW(TTypeUtilities::FromValue<TFloat>(TValue()), EInvalidCast);
  // A non-empty value of another type is never reinterpreted.
  EXPECT_THROW(TTypeUtilities::FromValue<bool>(real), EInvalidCast);
  EXPECT_THROW(TTypeUtilities::FromValue<TArray<TFloat>>(real), EInvalidCast);
  // An empty value of another type reads as the empty payload.
  const TValue emptyArray = TTypeUtilities::ToValue(TArray<bool>());
  // An empty boolean array is an empty value, so a read of any type gives its default payload: 0.0
  // or an empty array.
  EXPECT_TRUE(emptyArray.IsEmpty());
  EXPECT_EQ(TTypeUtilities::FromValue<TFloat>(emptyArray), 0.0);
  EXPECT_TRUE(TTypeUtilities::FromValue<TArray<TFloat>>(emptyArray).empty());
  // The cast error carries fixed message text.
  try {
    TTypeUtilities::FromValue<TFloat>(TValue());
  } catch (const EInvalidCast& e) {
    EXPECT_EQ(e.Message(), u"Invalid class typecast");
  }
}

TEST(TypedBridges, ArraysAreValuesThatShareUntilWritten) {
  // Fault: copying an array shared its buffer for good, so a write through a copy (a variable
  // made from another's value, an array read out of a value) changed the original.
  TArray<TFloat> items{1, 2, 3};
  // The value and back share the buffer of items. The first write through back gives it its own
  // copy, which leaves items and the value still reading 1.
  const TValue v = TTypeUtilities::ToValue(items);
  EXPECT_EQ(v.ArrayLength(), 3u);
  TArray<TFloat> back = TTypeUtilities::FromValue<TArray<TFloat>>(v);
  EXPECT_TRUE(back.SharesWith(items));  // reading copies nothing
  back[0] = 10;
  EXPECT_FALSE(back.SharesWith(items));
  EXPECT_EQ(items[0], 1);
  EXPECT_EQ(TTypeUtilities::FromValue<TArray<TFloat>>(v)[0], 1);  // the value keeps its items
  EXPECT_EQ(back[0], 10);
  // Written while nothing else holds it, an array writes in place.
  const auto* buffer = back.Buffer().get();
  back[1] = 20;
  back.resize(4);
  EXPECT_EQ(back.Buffer().get(), buffer);
  // items still shared its buffer with v, so this write detaches items, and v keeps reading 3.
  items[2] = 30;  // the original is written alone too
  EXPECT_EQ(TTypeUtilities::FromValue<TArray<TFloat>>(v)[2], 3);

  // Each level of a nested array is an array: a write copies the rows and the row written.
  TArray<TArray<TFloat>> rows{TArray<TFloat>{1, 2}, TArray<TFloat>{3, 4}};
  // copy shares the outer buffer. Writing copy[1][0] through non-const indexing copies the outer
  // array and row 1 only, and row 0 stays shared.
  TArray<TArray<TFloat>> copy = rows;
  copy[1][0] = 30;
  EXPECT_EQ(rows[1][0], 3);
  EXPECT_FALSE(copy.SharesWith(rows));
  // std::as_const keeps these checks from counting as writes, which would unshare the rows they
  // are inspecting.
  EXPECT_TRUE(std::as_const(copy)[0].SharesWith(std::as_const(rows)[0]));  // the row not written
  EXPECT_FALSE(std::as_const(copy)[1].SharesWith(std::as_const(rows)[1]));
  // Reading through const access, iterators included, copies nothing.
  const TArray<TArray<TFloat>>& seen = copy;
  TFloat sum = 0;
  for (const TArray<TFloat>& row : seen) {
    for (const TFloat x : row) sum += x;
  }
  // 1 + 2 + 30 + 4 = 37, the rows of copy after the write above.
  EXPECT_EQ(sum, 37);
  EXPECT_TRUE(seen[0].SharesWith(std::as_const(rows)[0]));
  const TArray<TArray<TComplex>> matrix{TArray<TComplex>{TComplex{1, 2}}};
  const auto read =
      TTypeUtilities::FromValue<TArray<TArray<TComplex>>>(TTypeUtilities::ToValue(matrix));
  // Nested complex arrays survive the round trip through a value intact.
  EXPECT_EQ(read[0][0].Im, 2);
}

TEST(TypedBridges, ObjectsAreReadByTheirOwnClass) {
  TChildThing child;
  TParentThing parent;
  // FromObject tags the value with the object's own class, and reading it as the parent class is
  // allowed. A value built as a parent pointer that holds a child still reads as the child; a real
  // parent object refuses. Null objects give empty values.
  const TValue v = TValue::FromObject(&child);
  EXPECT_EQ(v.TypeInfo(), Rtl::TypeInfoOf<TChildThing*>());
  EXPECT_EQ(v.AsType<TParentThing*>(), &child);
  EXPECT_EQ(TValue::From<TParentThing*>(&child).AsType<TChildThing*>(), &child);
  EXPECT_THROW(TValue::From<TParentThing*>(&parent).AsType<TChildThing*>(), EInvalidCast);
  EXPECT_TRUE(TValue::FromObject(nullptr).IsEmpty());
  EXPECT_TRUE(TValue::From<TParentThing*>(nullptr).IsEmpty());
}

TEST(TypedBridges, ConvertingReadAsReal) {
  // AsFloat converts float, integer and double-typed values. An empty value or an empty array
  // reads as 0, while boolean and complex values raise EInvalidCast.
  EXPECT_EQ(TValue::From(2.5).AsFloat(), 2.5);
  EXPECT_EQ(TValue::FromInteger(-7).AsFloat(), -7.0);
  EXPECT_EQ(TValue::FromWithType(1.5, Rtl::DoubleType()).AsFloat(), 1.5);
  EXPECT_EQ(TValue().AsFloat(), 0.0);
  EXPECT_EQ(TValue::From(TArray<TFloat>()).AsFloat(), 0.0);
  EXPECT_THROW(TValue::From(true).AsFloat(), EInvalidCast);
  EXPECT_THROW(TValue::From(TComplex{1, 1}).AsFloat(), EInvalidCast);
}

}  // namespace
