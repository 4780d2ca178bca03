// Syntax fault classes: descriptions, positions and the exception that owns a fault.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

#include "core/syntax_errors.hpp"

using namespace Zuvevoru;
using Rtl::String;

namespace {

// Converts to UTF-8 so failures print readable characters.
std::string Utf8(std::u16string_view s) { return Rtl::ToUtf8(s); }

// The branches without a message of their own cannot be made.
static_assert(std::is_abstract_v<TSyntaxError>);
static_assert(std::is_abstract_v<TParanthesisError>);
static_assert(std::is_abstract_v<TSymbolParityError>);
static_assert(std::is_base_of_v<EZuvevoru, ESyntax>);
// Copies of an ESyntax are made below and must share one fault, so copying has to compile.
static_assert(std::is_copy_constructible_v<ESyntax>);

TEST(SyntaxFaults, DescriptionOfEveryClass) {
  const TSymbolPair round{u'(', u')'};
  struct TCase {
    std::unique_ptr<TSyntaxError> Fault;
    const char* ClassName;
    const char* Description;
  };
  // Each fault takes the checked text, its position or positions, and a pair, symbol or fragment.
  // In the expected-but-found faults the pair holds the expected character first and the found one
  // second. TUnexpectedParanthesis names the pair's closing character and asks for its opening
  // one.
  TCase cases[] = {
      {std::make_unique<TUnexpectedParanthesis>(u"a)", 2, 2, round), "TUnexpectedParanthesis",
       "Syntax error. Unexpected paranthesis ). It must be preceeded by (."},
      {std::make_unique<TParanthesisExpected>(u"[a", 2, 2, TSymbolPair{u'[', u']'}),
       "TParanthesisExpected", "Syntax error. Paranthesis ] expected."},
      {std::make_unique<TParanthesisExpectedButFound>(u"(a]", 3, 3, TSymbolPair{u')', u']'}),
       "TParanthesisExpectedButFound", "Syntax error. Paranthesis ) expected but ] found."},
      {std::make_unique<TParanthesisMustBeClosedError>(u"|(a|)", 4, 4, TSymbolPair{u'(', u'|'}),
       "TParanthesisMustBeClosedError", "Syntax error. Paranthesis ( expected but | found."},
      {std::make_unique<TClosingSymbolParityError>(u"‖a", 2, 2, TSymbolPair{u'‖', u'‖'}),
       "TClosingSymbolParityError", "Syntax error. Error of symbol ‖ parity."},
      {std::make_unique<TInvalidConstructionError>(u"a*+b", 2, 3, u"*+"),
       "TInvalidConstructionError", "Syntax error. Invalid construction *+."},
      {std::make_unique<TInvalidSymbolError>(u"a$", 2, u'$'), "TInvalidSymbolError",
       "Syntax error. Symbol $ not allowed in an expression."},
      {std::make_unique<TInvalidBeginSymbolError>(u"+a", 1, u'+'), "TInvalidBeginSymbolError",
       "Syntax error. Symbol + cannot be the first symbol in an expression."},
      {std::make_unique<TInvalidEndSymbolError>(u"a+", 2, u'+'), "TInvalidEndSymbolError",
       "Syntax error. Symbol + cannot be the last symbol in an expression."},
  };
  for (const auto& c : cases) {
    // The description joins the class's own wording with the given characters, ahead of the common
    // "Syntax error." start.
    EXPECT_EQ(Utf8(c.Fault->Description()), c.Description) << c.ClassName;
    EXPECT_EQ(Utf8(c.Fault->ClassType()->Name), c.ClassName);
    // ClassType and InheritsFrom check the runtime class information, not only the C++ hierarchy:
    // each concrete fault reports its own name and descends from TSyntaxError.
    EXPECT_TRUE(c.Fault->InheritsFrom(TSyntaxError::ClassInfo())) << c.ClassName;
  }
}

TEST(SyntaxFaults, PrimaryAndPositionsAsGiven) {
  const TInvalidBeginSymbolError begin(u"&a", 1, u'&');
  // A fault made with one position reports it as both Position1 and Position2.
  EXPECT_EQ(begin.Position1(), 1);
  EXPECT_EQ(begin.Position2(), 1);

  // A single-character fault repeats its one position; a pair fault keeps both.
  const TInvalidEndSymbolError end(u"a√", 2, u'√');
  EXPECT_EQ(end.Position1(), 2);
  EXPECT_EQ(end.Position2(), 2);
  const TInvalidConstructionError pair(u"a+-b*/c", 5, 6, u"*/");
  EXPECT_EQ(pair.Position1(), 5);
  EXPECT_EQ(pair.Position2(), 6);

  // The checked text comes back unchanged, blanks and all.
  const String text = u" (a + √b) ";
  const TParanthesisExpected open(text, 10, 10, TSymbolPair{u'(', u')'});
  EXPECT_EQ(open.Primary(), text);
}

// Counts destructions, to show who frees the fault.
class TCountedFault : public TInvalidSymbolError {
 public:
  // The counter is held by reference, so the count outlives the fault and can be read after it is
  // gone.
  explicit TCountedFault(int& destroyed)
      : TInvalidSymbolError(u"x", 1, u'x'), FDestroyed(destroyed) {}
  ~TCountedFault() override { ++FDestroyed; }

 private:
  int& FDestroyed;
};

TEST(SyntaxException, MessageIsTheDescriptionAndCopiesShareTheFault) {
  int destroyed = 0;
  {
    auto fault = std::make_unique<TCountedFault>(destroyed);
    const TSyntaxError* raw = fault.get();
    // ESyntax takes the fault out of the unique_ptr. raw keeps its address so that identity can be
    // checked after the move.
    ESyntax original(std::move(fault));
    EXPECT_EQ(Utf8(original.Message()), "Syntax error. Symbol x not allowed in an expression.");
    {
      // The copy refers to the very same fault object, checked by address.
      const ESyntax copy = original;
      EXPECT_EQ(&copy.Error(), raw);
    }
    EXPECT_EQ(destroyed, 0) << "a copy's end must not free the shared fault";
    EXPECT_EQ(&original.Error(), raw);
  }
  // The fault is destroyed exactly once, only after the original and its copy have both ended.
  EXPECT_EQ(destroyed, 1);
}

TEST(SyntaxException, CaughtAsAnEngineExceptionWithItsFault) {
  try {
    throw ESyntax(std::make_unique<TParanthesisExpected>(u"(a+b", 4, 4, TSymbolPair{u'(', u')'}));
  } catch (const EZuvevoru& e) {
    EXPECT_EQ(Utf8(e.Message()), "Syntax error. Paranthesis ) expected.");
    const auto* syntax = dynamic_cast<const ESyntax*>(&e);
    ASSERT_NE(syntax, nullptr);
    EXPECT_EQ(syntax->Error().Position1(), 4);
    EXPECT_EQ(syntax->Error().Primary(), u"(a+b");
  }
}

TEST(SyntaxException, RefusesAMissingFault) {
  try {
    // Construction itself raises ENULLArgument, so no ESyntax exists without a fault. The message
    // names ESyntax.Create and the argument e.
    ESyntax e(nullptr);
    FAIL() << "an ESyntax without a fault was made";
  } catch (const ENULLArgument& e) {
    EXPECT_EQ(Utf8(e.Message()),
              "NULL argument not allowed. Method - ESyntax.Create, argument - e.");
  }
}

}  // namespace
