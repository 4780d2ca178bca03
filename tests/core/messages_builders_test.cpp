// The exception builders that name a function with its counts: they return the exception,
// fully composed and not raised, of the class the derivative and integral code catches.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "core/exceptions.hpp"
#include "core/messages.hpp"

using namespace Zuvevoru;
using Rtl::String;

namespace {

// Both sides of every comparison go through UTF-8, so the expectations compare std::string values
// and a mismatch prints as text.
std::string Utf8(std::u16string_view s) { return Rtl::ToUtf8(s); }

// The expected text is the table's message for m with its placeholder filled by text, so the
// builders are checked against the table itself rather than against a copy of its wording.
String Filled(TMessage m, std::u16string_view text) { return Rtl::Format(Message(m), {text}); }

// Checked at compile time, so a broken hierarchy stops the build instead of only failing the catch
// clauses in BuiltExceptionsAreCaughtByTheirFamily.
static_assert(std::is_base_of_v<EDerivative, EFunctionDerivative>);
static_assert(std::is_base_of_v<EDerivative, EFunctionDerivativeParameter>);
static_assert(std::is_base_of_v<EIntegral, EFunctionIntegral>);
static_assert(std::is_base_of_v<EIntegral, EFunctionIntegralParameter>);

TEST(ExceptionBuilders, FunctionHeadsWithCounts) {
  // Head is the expected function head. The parameter count appears in braces only when it is
  // positive, and the argument count appears in parentheses only when it is positive. So f, 2, 1
  // gives f{2}(1), g, 0, 0 gives g(), and k, -1, -4 gives k().
  struct {
    const char16_t* Func;
    int PCount;
    int ACount;
    const char16_t* Head;
  } cases[] = {
      {u"ln", 0, 1, u"ln(1)"}, {u"sin", 0, 1, u"sin(1)"}, {u"f", 2, 1, u"f{2}(1)"},
      {u"g", 0, 0, u"g()"},    {u"h", 3, 0, u"h{3}()"},   {u"k", -1, -4, u"k()"},
  };
  // Both builders must produce the same head for a case; only the table message around it differs.
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8(EFunctionDerivative::Build(c.Func, c.PCount, c.ACount).Message()),
              Utf8(Filled(TMessage::msgFunctionDerivative, c.Head)));
    EXPECT_EQ(Utf8(EFunctionIntegral::Build(c.Func, c.PCount, c.ACount).Message()),
              Utf8(Filled(TMessage::msgFunctionIntegral, c.Head)));
  }
}

// The literal wording is pinned once, including the \r between the two sentences. A table edit
// that the Filled-based cases would silently follow still shows up here.
TEST(ExceptionBuilders, FullTextOfTheIntegralOfLn) {
  const EFunctionIntegral e = EFunctionIntegral::Build(u"ln", 0, 1);
  EXPECT_EQ(Utf8(e.Message()),
            "Integral not defined for function ln(1).\rIntegral can be calculated for the "
            "argument(s) not depending on the variable.");
}

// The parameter builders take only the name, with no counts, and place it inside the sentence.
TEST(ExceptionBuilders, ParameterDependence) {
  EXPECT_EQ(Utf8(EFunctionDerivativeParameter::Build(u"root").Message()),
            "Function root parameter(s) must not depend on variable for derivation.");
  EXPECT_EQ(Utf8(EFunctionIntegralParameter::Build(u"log").Message()),
            "Function log parameter(s) must not depend on variable for integration.");
}

// The built objects are thrown by value and caught as the family base by reference, and they must
// still report their own composed message there.
TEST(ExceptionBuilders, BuiltExceptionsAreCaughtByTheirFamily) {
  try {
    throw EFunctionDerivative::Build(u"f", 1, 1);
  } catch (const EDerivative& e) {
    EXPECT_EQ(Utf8(e.Message()), Utf8(Filled(TMessage::msgFunctionDerivative, u"f{1}(1)")));
  }
  // This builder fills msgParameterIntegral, a different table entry from the msgFunctionIntegral
  // used by EFunctionIntegral::Build.
  try {
    throw EFunctionIntegralParameter::Build(u"f");
  } catch (const EIntegral& e) {
    EXPECT_EQ(Utf8(e.Message()), Utf8(Filled(TMessage::msgParameterIntegral, u"f")));
  }
}

}  // namespace
