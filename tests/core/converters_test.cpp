// SafeToString and the converter registry.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/rtl/format.hpp"
#include "core/utilities_converters.hpp"

using namespace Zuvevoru;

namespace {

enum TColour { clRed, clGreen };

/// A record no converter prints (the pack prints TComplex).
struct TPoint {
  double X = 0;
  double Y = 0;
};

}  // namespace

// Builds the TPoint record descriptor once and caches it in a function-local static, so every
// lookup of TPoint returns the same descriptor, and converters registered for that descriptor find
// it again.
template <>
struct Rtl::TypeProvider<TPoint> {
  static PTypeInfo Get() {
    static const PTypeInfo t = Rtl::Detail::NewRecordType(u"TPoint", nullptr);
    return t;
  }
};

// The enum descriptor lists the names in ordinal order, so clGreen (ordinal 1) prints as "clGreen"
// in PlainValues.
template <>
struct Rtl::TypeProvider<TColour> {
  static PTypeInfo Get() {
    static const PTypeInfo t = Rtl::Detail::NewEnumType(u"TColour", {u"clRed", u"clGreen"});
    return t;
  }
};

namespace {

// What SafeToString prints for a non-null object pointer is this ToString override; a null
// TNamedThing pointer prints NULL instead.
class TNamedThing : public Rtl::TObject {
  ZORVAN_CLASS(TNamedThing)
 public:
  String ToString() const override { return u"a named thing"; }
};
ZORVAN_DEFINE_CLASS(TNamedThing, Rtl::TObject)

/// Registers a converter for the length of a test.
class TScopedConverter {
 public:
  // A refused registration, because the type already has a converter, leaves FRegistered false.
  // The destructor then does not unregister the converter that an earlier registration still owns.
  TScopedConverter(PTypeInfo type, TValueToString convert) : FType(type) {
    FRegistered = TConverterUtilities::RegisterConverter({type, std::move(convert)});
  }
  ~TScopedConverter() {
    if (FRegistered) TConverterUtilities::UnregisterConverter(FType);
  }
  bool Registered() const { return FRegistered; }

 private:
  PTypeInfo FType;
  bool FRegistered = false;
};

String Text(const TValue& v) { return TConverterUtilities::SafeToString(v); }

TEST(SafeToString, PlainValues) {
  // A dot as the decimal separator fixes the texts of the real cases below; the next test switches
  // to a comma.
  Rtl::TScopedFormatSettings dot({u'.', u','});
  const double inf = std::numeric_limits<double>::infinity();
  struct {
    TValue Value;
    const char16_t* Text;
  } cases[] = {
      {TValue(), u"NULL"},
      {TValue::From(1.0 / 3), u"0.333333333333333"},
      {TValue::From(1e-5), u"1E-5"},
      {TValue::From(0.0001), u"0.0001"},
      {TValue::From(1e15), u"1E15"},
      {TValue::From(1e15 - 1), u"999999999999999"},
      {TValue::From(1e300), u"1E300"},
      {TValue::From(std::nan("")), u"NAN"},
      {TValue::From(inf), u"INF"},
      {TValue::From(-inf), u"-INF"},
      {TValue::From(true), u"True"},
      {TValue::From(false), u"False"},
      {TValue::FromInteger(-7), u"-7"},
      {TValue::FromString(u"text"), u"text"},
      {TValue::From(clGreen), u"clGreen"},
      {TValue::From(TPoint{1, 2}), u"TPoint"},
      {TValue::From(TArray<TFloat>()), u"NULL"},
      // The pack prints arrays of reals, complex numbers and Booleans; integers it leaves.
      {TValue::From(TArray<std::int32_t>{1, 2, 3}), u"(dynamic array [0..2] of Integer)"},
      {TValue::From<TNamedThing*>(nullptr), u"NULL"},
  };
  // Both sides go through UTF-8 so a mismatch is shown as readable text.
  for (const auto& c : cases) EXPECT_EQ(Rtl::ToUtf8(Text(c.Value)), Rtl::ToUtf8(c.Text));
  TNamedThing thing;
  EXPECT_EQ(Text(TValue::FromObject(&thing)), u"a named thing");
}

TEST(SafeToString, FollowsTheDecimalSeparator) {
  // A comma as the separator turns the same 1/3 into "0,333333333333333": the number text follows
  // the current settings.
  Rtl::TScopedFormatSettings comma({u',', u'.'});
  EXPECT_EQ(Text(TValue::From(1.0 / 3)), u"0,333333333333333");
}

TEST(ConverterRegistry, FirstRegistrationWins) {
  const PTypeInfo point = Rtl::TypeInfoOf<TPoint>();
  // The descriptor is fetched once so both registrations use the same key.
  TScopedConverter first(point, [](const TValue&) { return String(u"first"); });
  ASSERT_TRUE(first.Registered());
  TScopedConverter second(point, [](const TValue&) { return String(u"second"); });
  // The duplicate is refused and "first" keeps serving. Only the first scope unregisters when the
  // test ends.
  EXPECT_FALSE(second.Registered());
  EXPECT_EQ(Text(TValue::From(TPoint{1, 2})), u"first");
}

TEST(ConverterRegistry, ServesArraysOfTheSameTypeName) {
  using TIntegers = TArray<std::int32_t>;
  // The converter registered for TArray<int32> also serves a value carrying a separately built
  // Integer dynamic array descriptor. That value reports ArrayLength 0, while the one made by From
  // reports 2.
  TScopedConverter vectors(Rtl::TypeInfoOf<TIntegers>(), [](const TValue& v) {
    return u"vector of " + Rtl::IntToStr(static_cast<std::int64_t>(v.ArrayLength()));
  });
  ASSERT_TRUE(vectors.Registered());
  const PTypeInfo otherDescriptor = Rtl::Detail::NewDynArrayType(Rtl::IntegerType(), nullptr);
  EXPECT_EQ(Text(TValue::FromWithType(TIntegers{1, 2}, otherDescriptor)), u"vector of 0");
  EXPECT_EQ(Text(TValue::From(TIntegers{1, 2})), u"vector of 2");
  EXPECT_EQ(Text(TValue::From(2.0)), u"2");  // other types keep their own text
}

class TReverseStringConverter : public TBaseGenericConverter<String> {
  ZORVAN_CLASS(TReverseStringConverter)
 public:
  // Reverses the string payload, e.g. "abc" becomes "cba", once registered as the converter for
  // strings.
  String Convert(const TValue& v) const override {
    const String& s = v.StringPayload();
    return String(s.rbegin(), s.rend());
  }
};
ZORVAN_DEFINE_CLASS(TReverseStringConverter, TBaseConverter)

TEST(ConverterRegistry, BaseConverterClasses) {
  // Registering by class info creates an instance and installs it for its value type. A class that
  // is no converter, such as TNamedThing, yields nullptr.
  auto converter = TConverterUtilities::RegisterBaseConverter(TReverseStringConverter::ClassInfo());
  ASSERT_NE(converter, nullptr);
  EXPECT_FALSE(converter->SkipInfo());
  EXPECT_EQ(Text(TValue::FromString(u"abc")), u"cba");
  // Refused a second time, but the caller still gets (and owns) its instance.
  auto again = TConverterUtilities::RegisterBaseConverter(TReverseStringConverter::ClassInfo());
  EXPECT_NE(again, nullptr);
  // Unregistering the string type removes the reversing converter, so strings print as they are
  // again.
  TConverterUtilities::UnregisterConverter(Rtl::StringType());
  EXPECT_EQ(Text(TValue::FromString(u"abc")), u"abc");
  EXPECT_EQ(TConverterUtilities::RegisterBaseConverter(TNamedThing::ClassInfo()), nullptr);
}

}  // namespace
