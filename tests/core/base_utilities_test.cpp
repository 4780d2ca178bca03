// Type-name words, array searches, the freeing of object arrays, a variable's value for a scope,
// and the symbol tables.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base_symbols.hpp"
#include "core/base_utilities.hpp"
#include "core/rtl/exceptions.hpp"
#include "core/rtl/value.hpp"

using namespace Base;
using Rtl::String;
using Strings = std::vector<String>;

namespace {

// Compared in UTF-8 so a failing check prints readable text.
std::string Utf8(const String& s) { return Rtl::ToUtf8(s); }

struct TWordCase {
  const char16_t* Input;
  const char16_t* Expected;
};

// Runs an in-place strip function on a copy and returns the copy.
String Stripped(void (*strip)(String&), const char16_t* input) {
  String s = input;
  strip(s);
  return s;
}

TEST(StripTypePrefix, DeletesTheTypeLetterAtTheStartAndAfterEveryAngle) {
  const TWordCase cases[] = {
      {u"TFloat", u"Float"},
      {u"T", u"T"},
      {u"Tx", u"Tx"},
      {u"", u""},
      {u"Type", u"Type"},
      {u"ETA", u"TA"},
      {u"IInterface", u"Interface"},
      {u"PChar", u"Char"},
      {u"TArray<TArray<TFloat>>", u"Array<Array<Float>>"},
      {u"TList<TFoo>", u"List<Foo>"},
      {u"Foo<EBar,Tx>", u"Foo<Bar,Tx>"},
      {u"<TA", u"<A"},
      {u"X<T", u"X<T"},
      {u"AFoo", u"AFoo"},
      // Characters above 255 are in no set, whatever their low byte (U+0154 ends in 0x54 "T",
      // U+0141 in 0x41 "A").
      {u"\u0154Foo", u"\u0154Foo"},
      {u"T\u0141x", u"T\u0141x"},
      {u"T\u0391", u"T\u0391"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8(Stripped(StripTypePrefix, c.Input)), Utf8(c.Expected)) << Utf8(c.Input);
  }
}

TEST(StripLowerPrefix, DeletesTheLeadingLowerCaseRunUnlessThatIsAll) {
  // The leading run of ASCII lower-case letters is removed; a digit ends the run, as in "ab3c",
  // and a word made only of lower-case letters stays whole.
  const TWordCase cases[] = {
      {u"otAdd", u"Add"},       {u"pdPlaneAngle", u"PlaneAngle"},
      {u"real", u"real"},       {u"", u""},
      {u"Add", u"Add"},         {u"ab3c", u"3c"},
      {u"\u00E9t", u"\u00E9t"},  // only ASCII letters are lower-case letters
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8(Stripped(StripLowerPrefix, c.Input)), Utf8(c.Expected)) << Utf8(c.Input);
  }
}

TEST(SplitCamelCase, OneBlankBeforeEveryWordBoundary) {
  // A blank goes before a capital that follows a lower-case letter, before the last capital of a
  // run that is followed by a lower-case letter ("ABc" gives "A Bc"), and before a digit after a
  // letter; a capital after a digit gets none, but one after "<" does.
  const TWordCase cases[] = {
      {u"", u""},
      {u"aB", u"a B"},
      {u"RealVariable", u"Real Variable"},
      {u"ABCVariable", u"ABC Variable"},
      {u"Vector3D", u"Vector 3D"},
      {u"real", u"real"},
      {u"ABC", u"ABC"},
      {u"3D", u"3D"},
      {u"ABc", u"A Bc"},
      {u"TwoWordsHere", u"Two Words Here"},
      {u"List<Foo>", u"List< Foo>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8(SplitCamelCase(c.Input)), Utf8(c.Expected)) << Utf8(c.Input);
  }
}

TEST(AllUpperOrDigits, EveryCharacterAnAsciiCapitalOrDigit) {
  // An empty string passes, while a blank or a non-ASCII capital fails.
  EXPECT_TRUE(AllUpperOrDigits(u""));
  EXPECT_TRUE(AllUpperOrDigits(u"ABC"));
  EXPECT_TRUE(AllUpperOrDigits(u"3D"));
  EXPECT_FALSE(AllUpperOrDigits(u"Ab"));
  EXPECT_FALSE(AllUpperOrDigits(u"A B"));
  EXPECT_FALSE(AllUpperOrDigits(u"\u0391"));
}

TEST(PrettyNames, StripThePrefixThenSplitTheWords) {
  EXPECT_EQ(PrettyClassName(u"TRealVariable"), u"Real Variable");
  // The blank after the angle comes from the camel-case split, which runs after the prefixes are
  // removed.
  EXPECT_EQ(PrettyClassName(u"TArray<TFloat>"), u"Array< Float>");
  EXPECT_EQ(PrettyEnumName(u"pdPlaneAngle"), u"Plane Angle");
  EXPECT_EQ(PrettyEnumName(u"otAdd"), u"Add");
}

TEST(EnumNames, ValueNamesInOrdinalOrder) {
  const Rtl::PTypeInfo enumType =
      Rtl::Detail::NewEnumType(u"TPlaneKind", {u"pkPlaneAngle", u"pkSolidAngle", u"pkABC"});
  // The stale entry is gone afterwards, so the output is replaced, not appended to.
  Strings names = {u"stale"};
  EnumNames(enumType, false, names);
  EXPECT_EQ(names, (Strings{u"pkPlaneAngle", u"pkSolidAngle", u"pkABC"}));
  EnumNames(enumType, true, names);
  // "pkABC" becomes just "ABC": once the prefix is gone the capitals form one word.
  EXPECT_EQ(names, (Strings{u"Plane Angle", u"Solid Angle", u"ABC"}));
}

TEST(EnumNames, EmptyForAnyOtherTypeOrNone) {
  // A float type, a string type and a null type each leave the list empty.
  for (const Rtl::PTypeInfo type : {Rtl::FloatType(), Rtl::StringType(), Rtl::PTypeInfo{}}) {
    Strings names = {u"stale"};
    EnumNames(type, true, names);
    EXPECT_TRUE(names.empty()) << (type ? Utf8(type->Name) : "none");
  }
}

TEST(IndexOfString, FirstExactMatchOrMinusOne) {
  const Strings abb = {u"a", u"b", u"b"};
  // The first of the two equal entries is found, and the match is case-sensitive.
  EXPECT_EQ(IndexOfString(u"b", abb), 1);
  EXPECT_EQ(IndexOfString(u"B", abb), -1);
  EXPECT_EQ(IndexOfString(u"c", abb), -1);
  EXPECT_EQ(IndexOfString(u"a", {}), -1);
}

// --- classes for the object searches ------------------------------------------------------------

class TSampleVariable : public Rtl::TObject {
  ZORVAN_CLASS(TSampleVariable)
};
ZORVAN_DEFINE_CLASS(TSampleVariable, Rtl::TObject)

class TABCSample : public Rtl::TObject {
  ZORVAN_CLASS(TABCSample)
};
ZORVAN_DEFINE_CLASS(TABCSample, Rtl::TObject)

TEST(AppendClasses, AppendsInOrderAndAnswersTheLastIndex) {
  const Rtl::TClass a = TSampleVariable::ClassInfo();
  const Rtl::TClass b = TABCSample::ClassInfo();
  Rtl::TClassList target = {a};
  // The result is the last index after appending, size minus one: three entries give 2, and an
  // empty result gives -1.
  EXPECT_EQ(AppendClasses({b, a}, target), 2);
  EXPECT_EQ(target, (Rtl::TClassList{a, b, a}));

  Rtl::TClassList empty;
  EXPECT_EQ(AppendClasses({}, empty), -1);

  Rtl::TClassList self = {a, b};
  // Appending a list to itself copies its two original entries once, not a growing list.
  EXPECT_EQ(AppendClasses(self, self), 3);
  EXPECT_EQ(self, (Rtl::TClassList{a, b, a, b}));
}

TEST(FindObjectByClassName, ExactNameOrPrettyName) {
  TABCSample abc;
  TSampleVariable first;
  TSampleVariable second;
  // The null entry is skipped, and the first of two objects of the same class is the one found.
  const std::vector<Rtl::TObject*> objects = {nullptr, &abc, &first, &second};
  struct TCase {
    const char16_t* Name;
    bool Pretty;
    Rtl::TObject* Found;
  };
  // With the flag, the exact class name, its pretty form and a name whose pretty form matches all
  // find the object; the match is by class name only, so no object answers to its ancestor
  // TObject.
  const TCase cases[] = {
      {u"TSampleVariable", false, &first},  {u"TSampleVariable", true, &first},
      {u"Sample Variable", false, nullptr}, {u"Sample Variable", true, &first},
      {u"SampleVariable", true, &first},  // its own pretty form is Sample Variable
      {u"ABC Sample", true, &abc},          {u"tsamplevariable", true, nullptr},
      {u"TObject", true, nullptr},          {u"", true, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindObjectByClassName(c.Name, objects, c.Pretty), c.Found)
        << Utf8(c.Name) << " pretty " << c.Pretty;
  }
}

TEST(FindObjectByClassName, SearchesOwnedObjectsToo) {
  std::vector<std::unique_ptr<Rtl::TObject>> owned;
  owned.push_back(nullptr);
  owned.push_back(std::make_unique<TSampleVariable>());
  // The overload over owned pointers skips the null element just the same.
  EXPECT_EQ(FindObjectByClassName(u"Sample Variable", owned, true), owned[1].get());
  EXPECT_EQ(FindObjectByClassName(u"Sample Variable", owned, false), nullptr);
}

// --- FreeObjects ------------------------------------------------------------------------------

// An object whose destruction fails with an engine exception, or with something outside the
// family, when told to; it counts the hooks run and the objects destroyed.
class TFragile : public Rtl::TObject, public IBeforeDestruction {
 public:
  enum TFailure { fNone, fEngine, fForeign };
  struct TLog {
    int Hooks = 0;
    int Destroyed = 0;
  };
  TFragile(TLog& log, TFailure failure, String message)
      : FLog(log), FFailure(failure), FMessage(std::move(message)) {}
  // Runs even after the hook threw, which is how the tests see that every object was destroyed.
  ~TFragile() override { ++FLog.Destroyed; }

  void BeforeDestruction() override {
    ++FLog.Hooks;
    if (FFailure == fEngine) throw Rtl::EInvalidOpException(FMessage);
    if (FFailure == fForeign) throw std::runtime_error("foreign");
  }

 private:
  TLog& FLog;
  TFailure FFailure;
  String FMessage;
};

using TFragileList = std::vector<std::unique_ptr<TFragile>>;

// Messages are numbered from 1 in list order, so a message names the position of the failing
// object.
TFragileList MakeFragile(TFragile::TLog& log, std::vector<TFragile::TFailure> failures) {
  TFragileList list;
  int n = 0;
  for (const auto failure : failures) {
    list.push_back(std::make_unique<TFragile>(log, failure, u"failure " + Rtl::IntToStr(++n)));
  }
  return list;
}

// Each engine failure adds a carriage return and its message to the errors, which replace the
// stale text; the result is false when any hook failed, and the array is always emptied.
TEST(FreeObjects, AFailingElementNeverStopsTheOthers) {
  struct TCase {
    const char* Name;
    std::vector<TFragile::TFailure> Failures;
    bool Result;
    const char16_t* Errors;
  };
  using F = TFragile;
  const TCase cases[] = {
      {"none fails", {F::fNone, F::fNone, F::fNone}, true, u""},
      {"second fails", {F::fNone, F::fEngine, F::fNone}, false, u"\rfailure 2"},
      {"first and last fail", {F::fEngine, F::fNone, F::fEngine}, false, u"\rfailure 1\rfailure 3"},
      {"empty array", {}, true, u""},
  };
  for (const auto& c : cases) {
    TFragile::TLog log;
    TFragileList objects = MakeFragile(log, c.Failures);
    String errors = u"stale";
    EXPECT_EQ(FreeObjects(objects, errors), c.Result) << c.Name;
    EXPECT_EQ(errors, c.Errors) << c.Name;
    EXPECT_TRUE(objects.empty()) << c.Name;
    EXPECT_EQ(log.Hooks, static_cast<int>(c.Failures.size())) << c.Name;
    EXPECT_EQ(log.Destroyed, static_cast<int>(c.Failures.size())) << c.Name;
  }
}

// The null element is skipped and the plain object is destroyed without a hook; only the fragile
// object adds to the log.
TEST(FreeObjects, SkipsAbsentElementsAndPlainObjects) {
  TFragile::TLog log;
  std::vector<std::unique_ptr<Rtl::TObject>> objects;
  objects.push_back(nullptr);
  objects.push_back(std::make_unique<TSampleVariable>());
  objects.push_back(std::make_unique<TFragile>(log, TFragile::fEngine, u"boom"));
  String errors;
  EXPECT_FALSE(FreeObjects(objects, errors));
  EXPECT_EQ(errors, u"\rboom");
  EXPECT_TRUE(objects.empty());
  EXPECT_EQ(log.Destroyed, 1);
}

// The foreign exception escapes, and the errors hold only what was collected before it.
TEST(FreeObjects, PassesOnAForeignFailureAndStillEmptiesTheArray) {
  TFragile::TLog log;
  TFragileList objects = MakeFragile(log, {TFragile::fEngine, TFragile::fForeign, TFragile::fNone});
  String errors;
  EXPECT_THROW(FreeObjects(objects, errors), std::runtime_error);
  EXPECT_TRUE(objects.empty());
  EXPECT_EQ(log.Hooks, 2);      // the third object's hook is never reached
  EXPECT_EQ(log.Destroyed, 3);  // but every object is destroyed: nothing leaks
  EXPECT_EQ(errors, u"\rfailure 1");
}

// --- Base.Symbols -------------------------------------------------------------------------------

String Text(std::span<const Rtl::Char> chars) { return String(chars.begin(), chars.end()); }

// The variable holds the value inside the scope and its former value after it, however the
// scope ends; guards nested over one variable give back each level's value in turn.
TEST(ScopedValue, GivesTheFormerValueBackOnEveryExit) {
  String name = u"outer";
  {
    // The guard stores the current value, sets the new one, and puts the stored value back when it
    // is destroyed.
    const TScopedValue inner(name, String(u"inner"));
    EXPECT_EQ(Utf8(name), "inner");
    {
      const TScopedValue innermost(name, String(u"innermost"));
      EXPECT_EQ(Utf8(name), "innermost");
    }
    EXPECT_EQ(Utf8(name), "inner");
  }
  EXPECT_EQ(Utf8(name), "outer");

  int floor = 1;
  const auto raising = [&] {
    // The guard's destruction during unwinding restores the value even though the lambda leaves by
    // an exception.
    const TScopedValue scoped(floor, 2);
    EXPECT_EQ(floor, 2);
    throw std::runtime_error("leaves the scope");
  };
  EXPECT_THROW(raising(), std::runtime_error);
  EXPECT_EQ(floor, 1);
  // A value written into the variable inside the scope is given up too.
  {
    const TScopedValue scoped(floor, 3);
    // Overwritten with the stored value when the guard ends.
    floor = 4;
  }
  EXPECT_EQ(floor, 1);
}

TEST(SymbolTables, DigitsAndSigns) {
  EXPECT_EQ(Utf8(Text(SubscriptDigits)), "₀₁₂₃₄₅₆₇₈₉");
  EXPECT_EQ(Utf8(Text(SuperscriptDigits)), "⁰¹²³⁴⁵⁶⁷⁸⁹");
  // The tables hold zeros at indexes without a sign, so the length of eight is given explicitly;
  // without it the string would stop at the first zero.
  EXPECT_EQ(Text(SubscriptSigns), String(u"\0\u208A\u208B\0\0\u2091\0\0", 8));
  EXPECT_EQ(Text(SuperscriptSigns), String(u"\0\u207A\u207B\0\0\u1D49\0\u1D35", 8));
}

TEST(GreekLetter, CapitalOrSmallByIndex) {
  struct TCase {
    int Index;
    bool Lower;
    Rtl::Char Letter;
  };
  // The capitals jump at 17: U+0391 plus 17 would be U+03A2, yet the answer is U+03A3, so the
  // letters are not a plain offset from the first one; the small letters jump the same way.
  const TCase cases[] = {
      {0, false, u'\u0391'},  {0, true, u'\u03B1'},   {11, true, u'\u03BC'},
      {16, false, u'\u03A1'}, {17, false, u'\u03A3'}, {16, true, u'\u03C1'},
      {17, true, u'\u03C3'},  {23, false, u'\u03A9'}, {23, true, u'\u03C9'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GreekLetter(c.Index, c.Lower), c.Letter) << c.Index << " " << c.Lower;
  }
}

TEST(ScriptSign, SubscriptBelowSuperscriptAboveNoneAtZero) {
  struct TCase {
    int Index;
    int Position;
    Rtl::Char Sign;
  };
  const TCase cases[] = {
      {5, -1, u'\u2091'}, {5, 1, u'\u1D49'}, {3, 1, 0},         {1, -7, u'\u208A'},
      {2, 3, u'\u207B'},  {7, -1, 0},        {7, 1, u'\u1D35'}, {5, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScriptSign(c.Index, c.Position), c.Sign) << c.Index << " " << c.Position;
  }
}

TEST(SymbolIndexes, OutsideTheTableAreRefused) {
  const auto expectRefused = [](auto call, const char* what) {
    try {
      call();
      ADD_FAILURE() << "no exception for " << what;
    } catch (const Rtl::EArgumentOutOfRangeException& e) {
      EXPECT_EQ(e.Message(), u"Argument out of range") << what;
    }
  };
  expectRefused([] { GreekLetter(24, false); }, "Greek 24");
  expectRefused([] { GreekLetter(-1, true); }, "Greek -1");
  expectRefused([] { ScriptSign(8, 1); }, "sign 8");
  // Index -1 is refused even at position zero, so the index is checked before the position.
  expectRefused([] { ScriptSign(-1, 0); }, "sign -1");
}

TEST(IndexOfChar, FirstEqualElementOrMinusOne) {
  const std::vector<Rtl::Char> chars = {u'a', u'b', u'b'};
  EXPECT_EQ(IndexOfChar(chars, u'b'), 1);
  EXPECT_EQ(IndexOfChar(chars, u'z'), -1);
  EXPECT_EQ(IndexOfChar({}, u'a'), -1);
  // The small letter at index 11 sits at 35, which is 24 plus 11, so the array holds 24 capitals
  // followed by the small letters; U+03C2, the code point skipped between indexes 16 and 17, is
  // not in the array.
  EXPECT_EQ(IndexOfChar(GreekLetters, u'\u03BC'), 35);
  EXPECT_EQ(IndexOfChar(GreekLetters, u'\u03C2'), -1);
  EXPECT_EQ(IndexOfChar(std::u16string_view(u"x+y"), u'+'), 1);
}

}  // namespace
