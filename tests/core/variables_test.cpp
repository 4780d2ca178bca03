// Variables, the standard scalar kinds and their creators, and the variable set.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "core/base_assemblies.hpp"
#include "core/base_utilities.hpp"
#include "core/rtl/format.hpp"
#include "core/variable_set.hpp"
#include "core/variables_standard.hpp"

using namespace Zuvevoru;

namespace {

// Converts to UTF-8, so gtest prints readable text when a comparison fails.
std::string Utf8(const String& s) { return Rtl::ToUtf8(s); }

/// Real numbers print with a comma, so a test cannot pass on the C library's locale by chance.
class VariablesTest : public ::testing::Test {
 protected:
  // Holds these format settings for the lifetime of each test; in the cases below, the comma is
  // the decimal separator.
  Rtl::TScopedFormatSettings FSettings{Rtl::TFormatSettings{u',', u'.'}};
};

// --- the standard kinds ------------------------------------------------------------------------

TEST_F(VariablesTest, EachKindShowsNameTypeAndValue) {
  // ToString has the form "name (type) = value". An empty TValue prints NULL while the type stays
  // the kind's own.
  struct TCase {
    std::unique_ptr<TVariable> Variable;
    const char16_t* Text;
  };
  TCase cases[] = {
      {std::make_unique<TRealVariable>(u"x", 2), u"x (TFloat) = 2"},
      {std::make_unique<TRealVariable>(u"x"), u"x (TFloat) = 0"},
      {std::make_unique<TRealVariable>(u"y", -0.25), u"y (TFloat) = -0,25"},
      {std::make_unique<TBooleanVariable>(u"flag"), u"flag (Boolean) = False"},
      {std::make_unique<TBooleanVariable>(u"b", true), u"b (Boolean) = True"},
      {std::make_unique<TRealVariable>(u"e", TValue()), u"e (TFloat) = NULL"},
      // The pack's converter prints complex numbers.
      {std::make_unique<TComplexVariable>(u"z"), u"z (TComplex) = 0+0I"},
  };
  for (const TCase& c : cases) EXPECT_EQ(Utf8(c.Variable->ToString()), Utf8(c.Text));
}

TEST_F(VariablesTest, DefaultsOfTheScalarKinds) {
  // The defaults are 0.0 tagged FloatInfo, false tagged BooleanInfo, and a complex zero.
  EXPECT_EQ(TRealVariable(u"x").Value().RawFloat(), 0.0);
  EXPECT_EQ(TRealVariable(u"x").Value().TypeInfo(), FloatInfo());
  EXPECT_EQ(TBooleanVariable(u"b").Value().TypeInfo(), BooleanInfo());
  EXPECT_FALSE(TBooleanVariable(u"b").Value().RawBoolean());
  const TComplex z = TComplexVariable(u"z").Value().AsType<TComplex>();
  EXPECT_EQ(z.Re, 0.0);
  EXPECT_EQ(z.Im, 0.0);
  const TComplex w = TComplexVariable(u"w", TComplex{1, -2}).Value().AsType<TComplex>();
  EXPECT_EQ(w.Re, 1.0);
  EXPECT_EQ(w.Im, -2.0);
}

TEST_F(VariablesTest, AScalarKeepsAValueOfAnotherTypeButNotItsOwnKind) {
  TRealVariable x(u"x", 2);
  // SetValue does not check the type. Value now carries BooleanInfo, but ValueType stays FloatInfo
  // from the kind, and ToString prints the kind's type next to the boolean value.
  x.SetValue(TValue::FromBoolean(true));
  EXPECT_EQ(x.Value().TypeInfo(), BooleanInfo());
  EXPECT_EQ(x.ValueType(), FloatInfo());
  EXPECT_EQ(Utf8(x.ToString()), "x (TFloat) = True");
}

TEST(ObjectVariable, HasNoDefault) {
  try {
    // The name-only constructor raises ENotImplemented with message "Default", so FAIL is reached
    // only if it returns.
    TObjectVariable v(u"o");
    FAIL() << "an object variable was made from a name alone";
  } catch (const Rtl::ENotImplemented& e) {
    EXPECT_EQ(e.Message(), u"Default");
  }
}

TEST(ObjectVariable, TheTypeFollowsEveryValueThatIsNotEmpty) {
  // ValueType follows the last non-empty value set. An empty value, a null object and an empty
  // array all leave it at IntegerType.
  TObjectVariable v(u"o", TValue(), Rtl::StringType());
  EXPECT_EQ(v.ValueType(), Rtl::StringType());
  v.SetValue(TValue::FromInteger(3));
  EXPECT_EQ(v.ValueType(), Rtl::IntegerType());
  v.SetValue(TValue());
  EXPECT_EQ(v.ValueType(), Rtl::IntegerType());
  v.SetValue(TValue::FromObject(nullptr));
  EXPECT_EQ(v.ValueType(), Rtl::IntegerType());
  v.SetValue(TValue::From(TArray<TFloat>()));
  EXPECT_EQ(v.ValueType(), Rtl::IntegerType());

  // A value given at construction wins over the type given with it.
  EXPECT_EQ(TObjectVariable(u"p", TValue::FromBoolean(true), Rtl::StringType()).ValueType(),
            BooleanInfo());
  // With an empty value and no type given, ValueType is null, and the type prints as NULL.
  EXPECT_EQ(TObjectVariable(u"q", TValue()).ValueType(), nullptr);
  EXPECT_EQ(Utf8(TObjectVariable(u"q", TValue()).ToString()), "q (NULL) = NULL");
}

// --- creators --------------------------------------------------------------------------------

TEST_F(VariablesTest, ACreatorMakesItsKindHoldingTheValue) {
  // ClassObject maps a creator class to one class object; asking again returns the same object.
  const TVariableCreatorClass creator =
      TVariableCreator::ClassObject(TRealVariableCreator::ClassInfo());
  ASSERT_NE(creator, nullptr);
  EXPECT_EQ(creator->TargetType(), FloatInfo());
  EXPECT_EQ(creator->VariableClass(), TRealVariable::ClassInfo());
  EXPECT_EQ(creator, TVariableCreator::ClassObject(TRealVariableCreator::ClassInfo()));

  // CreateVariable builds the creator's VariableClass holding the given value.
  const std::unique_ptr<TVariable> r = creator->CreateVariable(u"r", TValue::From(2.0));
  EXPECT_EQ(r->ClassType(), TRealVariable::ClassInfo());
  EXPECT_EQ(Utf8(r->ToString()), "r (TFloat) = 2");
}

TEST(VariableCreator, TheGenericFormsAreNotRealized) {
  using TGeneric = TGenericScalarVariableCreator<TRealVariable, TFloat>;
  // The generic creator's class name spells its template arguments with no space after the comma.
  EXPECT_EQ(Utf8(TGeneric::ClassInfo()->Name),
            "TGenericScalarVariableCreator<TRealVariable,TFloat>");
  EXPECT_EQ(TRealVariableCreator::ClassInfo()->Parent, TGeneric::ClassInfo());
  // IsAbstract reports on the named method: the base and generic creators lack IsRealized, and the
  // realized creator has it. ClassObject gives null for non-creators, for abstract creators and
  // for null.
  EXPECT_TRUE(Base::TClassFinder::IsAbstract(TGeneric::ClassInfo(), u"IsRealized"));
  EXPECT_TRUE(Base::TClassFinder::IsAbstract(TVariableCreator::ClassInfo(), u"IsRealized"));
  EXPECT_FALSE(Base::TClassFinder::IsAbstract(TRealVariableCreator::ClassInfo(), u"IsRealized"));
  // Classes that are not creators, or cannot be made, have no class object.
  EXPECT_EQ(TVariableCreator::ClassObject(TRealVariable::ClassInfo()), nullptr);
  EXPECT_EQ(TVariableCreator::ClassObject(TVariableCreator::ClassInfo()), nullptr);
  EXPECT_EQ(TVariableCreator::ClassObject(nullptr), nullptr);
}

// --- the set ---------------------------------------------------------------------------------

TEST(VariableSet, AnEmptySetFindsNothing) {
  // An empty set reports count 0 and index -1. Lookups and deletes by index or by name give null,
  // and there are no creators.
  TVariableSet set;
  EXPECT_EQ(set.VariableCount(), 0);
  EXPECT_EQ(set.VariableExists(u"x"), -1);
  EXPECT_EQ(set.Variables(0), nullptr);
  EXPECT_EQ(set.Values(u"x"), nullptr);
  EXPECT_EQ(set.Delete(0), nullptr);
  EXPECT_EQ(set.Delete(u"x"), nullptr);
  EXPECT_EQ(set.FindCreator(FloatInfo()), nullptr);
  EXPECT_TRUE(set.Creators().empty());
}

TEST(VariableSet, NamesAreUniqueAndCaseSensitive) {
  TVariableSet set;
  // Names compare case-sensitively, so "x" and "X" coexist. A duplicate name is refused with false
  // and the pointer is left unmoved, and a null pointer is refused too.
  EXPECT_TRUE(set.Add(std::make_unique<TRealVariable>(u"x", 1)));
  EXPECT_TRUE(set.Add(std::make_unique<TRealVariable>(u"X", 2)));

  auto second = std::make_unique<TBooleanVariable>(u"x", true);
  const TBooleanVariable* const secondObject = second.get();
  EXPECT_FALSE(set.Add(std::move(second)));
  ASSERT_EQ(second.get(), secondObject);  // refused, and still the caller's
  EXPECT_EQ(second->Name(), u"x");

  EXPECT_FALSE(set.Add(std::unique_ptr<TVariable>()));
  EXPECT_EQ(set.VariableCount(), 2);
  // VariableExists returns the 0-based index. Variables with an index out of range, negative
  // included, gives null.
  EXPECT_EQ(set.VariableExists(u"X"), 1);
  EXPECT_EQ(set.Values(u"x")->Value().RawFloat(), 1.0);
  EXPECT_EQ(set.Variables(1)->Name(), u"X");
  EXPECT_EQ(set.Variables(2), nullptr);
  EXPECT_EQ(set.Variables(-1), nullptr);
}

TEST(VariableSet, DeleteHandsTheVariableBackAlive) {
  TVariableSet set;
  set.Add(std::make_unique<TRealVariable>(u"a", 1));
  set.Add(std::make_unique<TRealVariable>(u"x", 2));
  set.Add(std::make_unique<TRealVariable>(u"b", 3));
  // The raw pointer is kept to check that Delete hands back the very same object.
  const TVariable* const x = set.Values(u"x");

  // Delete by name passes ownership to the caller with the variable intact. A second delete of the
  // same name finds nothing, and later entries shift down one place.
  std::unique_ptr<TVariable> removed = set.Delete(u"x");
  ASSERT_EQ(removed.get(), x);
  EXPECT_EQ(removed->Value().RawFloat(), 2.0);
  EXPECT_EQ(set.Delete(u"x"), nullptr);
  EXPECT_EQ(set.Variables(1)->Name(), u"b");  // later entries move up

  // An index of -1 or one equal to the count removes nothing.
  EXPECT_EQ(set.Delete(-1), nullptr);
  EXPECT_EQ(set.Delete(set.VariableCount()), nullptr);
  EXPECT_EQ(set.Delete(0)->Name(), u"a");
  EXPECT_EQ(set.VariableCount(), 1);
  // The removed variable may come back.
  EXPECT_TRUE(set.Add(std::move(removed)));
  EXPECT_EQ(set.VariableExists(u"x"), 1);
}

TEST(VariableSet, RenamingAHeldVariableIsNotChecked) {
  TVariableSet set;
  set.Add(std::make_unique<TRealVariable>(u"a", 1));
  set.Add(std::make_unique<TRealVariable>(u"b", 2));
  // SetName on a held variable is not checked against the set, so two entries end up named "a".
  // Values finds the first one, holding 1.
  set.Variables(1)->SetName(u"a");
  EXPECT_EQ(set.VariableCount(), 2);
  EXPECT_EQ(set.Values(u"a")->Value().RawFloat(), 1.0);
}

/// A variable whose destruction may fail, counting the destructions.
class TFragileVariable : public TRealVariable, public Base::IBeforeDestruction {
 public:
  // FDestroyed refers to a counter that outlives the variable. FFailure selects the behaviour: 0
  // raises nothing, 1 raises Rtl::Exception and 2 raises std::runtime_error from
  // BeforeDestruction.
  TFragileVariable(String aName, int& destroyed, int failure)
      : TRealVariable(std::move(aName)), FDestroyed(destroyed), FFailure(failure) {}
  ~TFragileVariable() override { ++FDestroyed; }
  void BeforeDestruction() override {
    if (FFailure == 1) throw Rtl::Exception(u"cannot go");
    if (FFailure == 2) throw std::runtime_error("cannot go either");
  }

 private:
  int& FDestroyed;
  int FFailure;
};

// "a" and "c" raise from BeforeDestruction, yet destroying the set must still run all four
// destructors.
TEST(VariableSet, DestroyingTheSetFreesEveryVariableWhateverFails) {
  int destroyed = 0;
  {
    TVariableSet set;
    set.Add(std::make_unique<TFragileVariable>(u"a", destroyed, 1));
    set.Add(std::make_unique<TFragileVariable>(u"b", destroyed, 0));
    set.Add(std::make_unique<TFragileVariable>(u"c", destroyed, 2));
    set.Add(std::make_unique<TFragileVariable>(u"d", destroyed, 0));
  }
  EXPECT_EQ(destroyed, 4);
}

// --- creators in the set ---------------------------------------------------------------------

TEST(AutoVariableSet, EachStandardTypeFindsItsOwnCreator) {
  // The auto set registers the standard creators on construction, in this order: real, boolean,
  // complex, each from scalar through block.
  TAutoVariableSet set;
  TVariableSet::TCreators expected;
  for (const Rtl::TClass c :
       {TRealVariableCreator::ClassInfo(), TRealArrayVariableCreator::ClassInfo(),
        TRealMatrixVariableCreator::ClassInfo(), TRealBlockVariableCreator::ClassInfo(),
        TBooleanVariableCreator::ClassInfo(), TBooleanArrayVariableCreator::ClassInfo(),
        TBooleanMatrixVariableCreator::ClassInfo(), TBooleanBlockVariableCreator::ClassInfo(),
        TComplexVariableCreator::ClassInfo(), TComplexArrayVariableCreator::ClassInfo(),
        TComplexMatrixVariableCreator::ClassInfo(), TComplexBlockVariableCreator::ClassInfo()}) {
    expected.push_back(TVariableCreator::ClassObject(c));
  }
  EXPECT_EQ(set.Creators(), expected);
  struct TCase {
    PTypeInfo Type;
    Rtl::TClass Creator;  // none: no creator
  };
  // A distinct descriptor of an array of reals: array types match by their type text.
  const PTypeInfo otherVector = Rtl::Detail::NewDynArrayType(FloatInfo(), nullptr);
  // Array types match by their type text, so otherVector finds the array creator. A four-level
  // array, an integer array, double, integer, string, an object type and null find no creator.
  const TCase cases[] = {
      {FloatInfo(), TRealVariableCreator::ClassInfo()},
      {BooleanInfo(), TBooleanVariableCreator::ClassInfo()},
      {ComplexInfo(), TComplexVariableCreator::ClassInfo()},
      {FloatVectorInfo(), TRealArrayVariableCreator::ClassInfo()},
      {otherVector, TRealArrayVariableCreator::ClassInfo()},
      {FloatMatrixInfo(), TRealMatrixVariableCreator::ClassInfo()},
      {FloatBlockInfo(), TRealBlockVariableCreator::ClassInfo()},
      {BooleanVectorInfo(), TBooleanArrayVariableCreator::ClassInfo()},
      {BooleanMatrixInfo(), TBooleanMatrixVariableCreator::ClassInfo()},
      {BooleanBlockInfo(), TBooleanBlockVariableCreator::ClassInfo()},
      {ComplexVectorInfo(), TComplexArrayVariableCreator::ClassInfo()},
      {ComplexMatrixInfo(), TComplexMatrixVariableCreator::ClassInfo()},
      {ComplexBlockInfo(), TComplexBlockVariableCreator::ClassInfo()},
      {Rtl::TypeInfoOf<TArray<TArray<TArray<TArray<TFloat>>>>>(), nullptr},
      {Rtl::TypeInfoOf<TArray<std::int32_t>>(), nullptr},
      {Rtl::DoubleType(), nullptr},  // no numeric promotion
      {Rtl::IntegerType(), nullptr},
      {Rtl::StringType(), nullptr},
      {&TRealVariable::ClassInfo()->TypeInfo, nullptr},  // an object type
      {nullptr, nullptr},
  };
  for (const TCase& c : cases) {
    const TVariableCreatorClass found = set.FindCreator(c.Type);
    // Compares the found creator's class, with null standing for no creator.
    EXPECT_EQ(found == nullptr ? nullptr : found->ClassType(), c.Creator)
        << Utf8(TUtilities::TypeToString(c.Type));
  }
}

// RegisterCreators appends a second copy of the list without removing duplicates. FindCreator
// returns the first match, at index 0.
TEST(AutoVariableSet, RegisteringAgainListsEveryCreatorTwice) {
  TAutoVariableSet set;
  const std::size_t once = set.Creators().size();
  set.RegisterCreators();
  ASSERT_EQ(set.Creators().size(), 2 * once);
  for (std::size_t i = 0; i < once; ++i) EXPECT_EQ(set.Creators()[i], set.Creators()[once + i]);
  EXPECT_EQ(set.FindCreator(FloatInfo()), set.Creators()[0]);
}

/// A plug-in kind: text variables and their creator, with a generic instance answering true
/// and a realized creator that cannot be made.
class TTextVariable : public TScalarVariable {
  ZORVAN_CLASS(TTextVariable)
 public:
  // The constructor sets Default, so a fresh text variable holds "empty".
  explicit TTextVariable(String aName) : TScalarVariable(std::move(aName)) { SetValue(Default()); }
  PTypeInfo GetValueType() const override { return Rtl::StringType(); }
  TValue Default() const override { return TValue::FromString(u"empty"); }
};
class TTextVariableCreator : public TGenericScalarVariableCreator<TTextVariable, String> {
  ZORVAN_CLASS(TTextVariableCreator)
 public:
  static bool IsRealized() { return true; }
};
// This creator has only an int constructor, so it cannot be made and gets no class object,
// although IsRealized answers true.
class TUnmadeCreator : public TGenericScalarVariableCreator<TTextVariable, String> {
  ZORVAN_CLASS(TUnmadeCreator)
 public:
  explicit TUnmadeCreator(int) {}
  static bool IsRealized() { return true; }
};
using TTextCreatorBase = TGenericScalarVariableCreator<TTextVariable, String>;
ZORVAN_DEFINE_CLASS(TTextVariable, TScalarVariable)
ZORVAN_DEFINE_CLASS(TTextVariableCreator, TTextCreatorBase)
ZORVAN_DEFINE_CLASS(TUnmadeCreator, TTextCreatorBase)

TEST(AutoVariableSet, PlugInCreatorsJoinInTheClassOrder) {
  // The segment adds the plug-in classes for this scope. The auto set then lists 12 standard
  // creators plus the text creator, which comes first; the generic base and the unmade creator are
  // left out.
  const Rtl::TScopedClassSegment segment(
      Rtl::TClassSegmentRank::csPlugIn, {TTextCreatorBase::ClassInfo(), TUnmadeCreator::ClassInfo(),
                                         TTextVariableCreator::ClassInfo()});
  TAutoVariableSet set;
  ASSERT_EQ(set.Creators().size(), 13u);
  EXPECT_EQ(set.Creators()[0]->ClassType(), TTextVariableCreator::ClassInfo());
  EXPECT_EQ(set.Creators()[1]->ClassType(), TRealVariableCreator::ClassInfo());

  const TVariableCreatorClass text = set.FindCreator(Rtl::StringType());
  ASSERT_NE(text, nullptr);
  std::unique_ptr<TVariable> v = text->CreateVariable(u"s", TValue::FromString(u"abc"));
  // A string-typed variable prints its type as "string".
  EXPECT_EQ(Utf8(v->ToString()), "s (string) = abc");
  EXPECT_EQ(Utf8(TTextVariable(u"t").ToString()), "t (string) = empty");
}

// --- the report ------------------------------------------------------------------------------

TEST_F(VariablesTest, PrintAlignsEachColumnToItsOwnWidestText) {
  TVariableSet set;
  set.Add(std::make_unique<TRealVariable>(u"x", 2));
  set.Add(std::make_unique<TBooleanVariable>(u"flag", true));
  // The header and one row per variable are joined by '\r', with no trailing break. Each column is
  // padded to its widest text, header included, kind names are written out ("Real Variable"), and
  // type names lose their T ("Float"). For example, the Value column is 5 wide, so "2" becomes "2
  // ".
  EXPECT_EQ(Utf8(set.Print()),
            "  |  Variable          |  Name  |  Type     |  Value"
            "\r  |  Real Variable     |  x     |  Float    |  2    "
            "\r  |  Boolean Variable  |  flag  |  Boolean  |  True ");

  // "0,125" is exactly 5 characters, the width of "Value", so the header is unchanged.
  set.Add(std::make_unique<TRealVariable>(u"y", 0.125));
  const String printed = set.Print();
  EXPECT_EQ(Utf8(printed.substr(0, printed.find(u'\r'))),
            "  |  Variable          |  Name  |  Type     |  Value");
  EXPECT_EQ(Utf8(printed.substr(printed.rfind(u'\r') + 1)),
            "  |  Real Variable     |  y     |  Float    |  0,125");
}

TEST(VariableSet, PrintOfAnEmptySetIsTheHeaderLineAlone) {
  // With no rows, each column has its header's width.
  EXPECT_EQ(Utf8(TVariableSet().Print()), "  |  Variable  |  Name  |  Type  |  Value");
}

TEST_F(VariablesTest, PrintShowsTheKindsOwnTypeAndStripsTypeLetters) {
  TVariableSet set;
  // The Type column shows the kind's own type, Float, even though the value is boolean.
  set.Add(std::make_unique<TRealVariable>(u"b", TValue::FromBoolean(false)));
  set.Add(std::make_unique<TComplexVariable>(u"z"));
  EXPECT_EQ(Utf8(set.Print()),
            "  |  Variable          |  Name  |  Type     |  Value"
            "\r  |  Real Variable     |  b     |  Float    |  False"
            "\r  |  Complex Variable  |  z     |  Complex  |  0+0I ");
}

}  // namespace
