// The pack's converters are registered before any test runs, through the one conversion of a
// value to text.
#include <gtest/gtest.h>

#include "core/rtl/format.hpp"
#include "core/utilities_converters.hpp"

using Rtl::TValue;
using Zovazadidu::TComplex;
using Zuvevoru::TConverterUtilities;

namespace {

std::string Text(const TValue& v) { return Rtl::ToUtf8(TConverterUtilities::SafeToString(v)); }

TEST(PackConverters, ComplexValuesPrintTheirTextForm) {
  Rtl::TScopedFormatSettings dot({u'.', u','});
  EXPECT_EQ(Text(TValue::From(TComplex{2, -3})), "2-3I");
  EXPECT_EQ(Text(TValue::From(TComplex{-1.5, 0})), "-1.5+0I");
  Rtl::TScopedFormatSettings comma({u',', u'.'});
  EXPECT_EQ(Text(TValue::From(TComplex{0.5, 0.25})), "0,5+0,25I");
}

TEST(PackConverters, OtherValuesKeepTheirOwnText) {
  Rtl::TScopedFormatSettings dot({u'.', u','});
  EXPECT_EQ(Text(TValue::From(2.5)), "2.5");
  EXPECT_EQ(Text(TValue()), "NULL");
}

}  // namespace
