// Rule registries and contexts: lookups by key, adding, replacing and removing rules, the
// automatic contexts filled from a class segment of the test's own (realized, unrealized,
// raising and generic classes), the integrator families and their nesting bound, and the
// user-function registry.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "algebra/syntactic_expressions.hpp"
#include "core/utilities.hpp"
#include "expressions_test_util.hpp"

namespace {

using namespace Zuvevoru;
using ExpressionTest::Text;
using ExpressionTest::Utf8;
using ExpressionTest::Var;

// --- test rule classes -----------------------------------------------------------------------

/// What the rules of this test did: their construction and destruction by name, in order.
std::vector<std::string>& Log() {
  // This one log is shared by every test in the file; the fixture's constructor empties it before
  // each test.
  static std::vector<std::string> log;
  return log;
}

/// The live instances of the test's rule classes.
int& LiveRules() {
  // Counts instances of the test's counted classes. The fixture's destructor expects this count to
  // be 0 again.
  static int live = 0;
  return live;
}

/// A derivative rule of the key (name, p, a) that answers a literal of its own tag.
class TTestDerivative : public TFunctionalDerivative {
 public:
  // Each instance raises the live count, and its destructor logs "free <tag>", so tests can see
  // which rules were freed and in what order.
  TTestDerivative(std::string tag, String name, int p, int a)
      : FTag(std::move(tag)), FName(std::move(name)), FP(p), FA(a) {
    ++LiveRules();
  }
  ~TTestDerivative() override {
    --LiveRules();
    Log().push_back("free " + FTag);
  }
  String FunctionName() const override { return FName; }
  int ParameterCount() const override { return FP; }
  int ArgumentCount() const override { return FA; }
  // Answers a literal holding the rule's tag, so a test can tell which rule produced a derivative.
  TExpressionPtr Derivative(const TFunctionExpression&, const String&) const override {
    return std::make_unique<TLiteralExpression>(Rtl::FromUtf8(FTag));
  }
  const std::string& Tag() const { return FTag; }

 private:
  std::string FTag;
  String FName;
  int FP, FA;
};

// By default the rule has the key (sin, 0, 1), the same key that TSinRule has.
std::unique_ptr<TTestDerivative> Rule(const std::string& tag, const String& name = u"sin",
                                      int p = 0, int a = 1) {
  return std::make_unique<TTestDerivative>(tag, name, p, a);
}

// Classes of the class order. Their registered names are their own; the two "sin" rules share
// one key.
class TSinRule : public TTestDerivative {
  ZORVAN_CLASS(TSinRule)
 public:
  TSinRule() : TTestDerivative("sin", u"sin", 0, 1) {}
  // A static IsRealized of true makes an automatic context create an instance of the class.
  static bool IsRealized() { return true; }
};

class TSecondSinRule : public TTestDerivative {
  ZORVAN_CLASS(TSecondSinRule)
 public:
  TSecondSinRule() : TTestDerivative("sin2", u"sin", 0, 1) {}
  static bool IsRealized() { return true; }
};

class TUnrealizedRule : public TTestDerivative {
  ZORVAN_CLASS(TUnrealizedRule)
 public:
  TUnrealizedRule() : TTestDerivative("unrealized", u"u", 0, 1) {}
  // Answers false, so the automatic context skips this class.
  static bool IsRealized() { return false; }
};

class TRaisingQuestionRule : public TTestDerivative {
  ZORVAN_CLASS(TRaisingQuestionRule)
 public:
  TRaisingQuestionRule() : TTestDerivative("question", u"q", 0, 1) {}
  // Raises an engine exception when asked. The class is left out, and the classes after it still
  // register.
  static bool IsRealized() { throw Rtl::EInvalidOpException(u"cannot tell"); }
};

class TRaisingConstructorRule : public TTestDerivative {
  ZORVAN_CLASS(TRaisingConstructorRule)
 public:
  // The constructor raises an engine exception, so no instance is kept and the class is left out.
  TRaisingConstructorRule() : TTestDerivative("constructor", u"c", 0, 1) {
    throw Rtl::EInvalidOpException(u"cannot make");
  }
  static bool IsRealized() { return true; }
};

/// Cannot tell at the first question, realized from then on.
class TLateRule : public TTestDerivative {
  ZORVAN_CLASS(TLateRule)
 public:
  TLateRule() : TTestDerivative("late", u"l", 0, 1) {}
  // The static counter lets IsRealized raise only on the first question, so the first automatic
  // context leaves the rule out and the next one takes it.
  static inline int Questions = 0;
  static bool IsRealized() {
    if (Questions++ == 0) throw Rtl::EInvalidOpException(u"not yet");
    return true;
  }
};

/// Runs out of memory when it is asked or made, or meets an internal fault of the library when
/// it is asked, when told to.
class TOutOfMemoryRule : public TTestDerivative {
  ZORVAN_CLASS(TOutOfMemoryRule)
 public:
  // Switches set by the test. AtQuestion and AtMaking raise std::bad_alloc, and FaultAtQuestion
  // raises std::length_error. These are standard exceptions, which are expected to reach the
  // caller of the fill.
  static inline bool AtQuestion = false;
  static inline bool AtMaking = false;
  static inline bool FaultAtQuestion = false;
  TOutOfMemoryRule() : TTestDerivative("memory", u"m", 0, 1) {
    if (AtMaking) throw std::bad_alloc();
  }
  static bool IsRealized() {
    if (AtQuestion) throw std::bad_alloc();
    if (FaultAtQuestion) throw std::length_error("basic_string::_M_create");
    return true;
  }
};

/// Neither declares nor inherits IsRealized: never instantiated.
class TAbstractlyRealizedRule : public TTestDerivative {
  // Has no IsRealized of its own or from a base, so no instance is ever made.
  ZORVAN_CLASS(TAbstractlyRealizedRule)
 public:
  TAbstractlyRealizedRule() : TTestDerivative("abstract", u"a", 0, 1) {}
};

/// Inherits a realized IsRealized from TSinRule; another key.
class TCosRule : public TSinRule {
  ZORVAN_CLASS(TCosRule)
 public:
  // Also runs the TSinRule constructor, so its tag is "sin" even though its key is cos. This is
  // why an automatic context lists the tags sin, sin2, sin.
  TCosRule() { Log().push_back("cos made"); }
  String FunctionName() const override { return u"cos"; }
};

/// A generic class name (it holds "<"): left out.
class TGenericRule : public TTestDerivative {
 public:
  // The class description is written by hand with a name holding "<", so the automatic context
  // leaves this class out.
  static Rtl::TClass ClassInfo() {
    static const Rtl::TClass info =
        Rtl::DescribeClass<TGenericRule, TFunctionalDerivative>(u"TGenericRule<TFloat>");
    return info;
  }
  Rtl::TClass ClassType() const override { return ClassInfo(); }
  TGenericRule() : TTestDerivative("generic", u"g", 0, 1) {}
  static bool IsRealized() { return true; }
};

// Registers each class with its base. TCosRule is registered under TSinRule, which is how it
// inherits TSinRule's IsRealized.
ZORVAN_DEFINE_CLASS(TSinRule, TFunctionalDerivative)
ZORVAN_DEFINE_CLASS(TSecondSinRule, TFunctionalDerivative)
ZORVAN_DEFINE_CLASS(TUnrealizedRule, TFunctionalDerivative)
ZORVAN_DEFINE_CLASS(TRaisingQuestionRule, TFunctionalDerivative)
ZORVAN_DEFINE_CLASS(TLateRule, TFunctionalDerivative)
ZORVAN_DEFINE_CLASS(TRaisingConstructorRule, TFunctionalDerivative)
ZORVAN_DEFINE_CLASS(TOutOfMemoryRule, TFunctionalDerivative)
ZORVAN_DEFINE_CLASS(TAbstractlyRealizedRule, TFunctionalDerivative)
ZORVAN_DEFINE_CLASS(TCosRule, TSinRule)

/// A function-integral rule of the key (name, 0, 1).
class TTestIntegral : public TFunctionalIntegral {
 public:
  // Counted like the derivative rules, so the checks of live instances cover integral rules too.
  explicit TTestIntegral(String name) : FName(std::move(name)) { ++LiveRules(); }
  ~TTestIntegral() override { --LiveRules(); }
  String FunctionName() const override { return FName; }
  int ParameterCount() const override { return 0; }
  int ArgumentCount() const override { return 1; }
  TExpressionPtr Integral(const TFunctionExpression&, const String&) const override {
    // Gives no integral, for keys whose rule must answer none.
    return nullptr;
  }

 private:
  String FName;
};

class TExpIntegral : public TTestIntegral {
  ZORVAN_CLASS(TExpIntegral)
 public:
  TExpIntegral() : TTestIntegral(u"exp") {}
  static bool IsRealized() { return true; }
};
ZORVAN_DEFINE_CLASS(TExpIntegral, TFunctionalIntegral)

// --- a node for the integrators: depends on its variable and has no integral of its own ------

class TOpaque : public TSimpleExpression {
 public:
  // A leaf node that depends only on its own variable and prints as opaque_<variable>. It has no
  // integral of its own, so only integrators can integrate it.
  explicit TOpaque(String v) : TSimpleExpression(u"opaque"), FVar(std::move(v)) {}
  const String& Var() const { return FVar; }
  int ReadPrecedence() const override { return TUtilities::GetVariablePrecedence(); }
  String Reconstruct() const override { return u"opaque_" + FVar; }
  bool IsConstant() const override { return false; }
  bool DependsOn(const String& vName) const override { return vName == FVar; }
  String Print(int) const override { return Reconstruct(); }

 private:
  String FVar;
};

// Gives nullptr for any node that is not a TOpaque.
const TOpaque* AsOpaque(const TBaseExpression& e) { return dynamic_cast<const TOpaque*>(&e); }

class TTestMatch : public TMatchData {
 public:
  // Match data is counted, so tests can check that every match is freed, including when an
  // integrator raises.
  TTestMatch() { ++LiveRules(); }
  ~TTestMatch() override { --LiveRules(); }
};

/// Integrates opaque_v by v to the literal "T"; raises for opaque_v by v when told to.
class TTestTemplateIntegrator : public TTemplateIntegrator {
  ZORVAN_CLASS(TTestTemplateIntegrator)
 public:
  static bool IsRealized() { return true; }
  static inline bool raise = false;
  std::unique_ptr<TMatchData> MatchTemplate(const TBaseExpression& expr,
                                            const String& vName) const override {
    // Matches only an opaque node whose variable is the integration variable.
    const TOpaque* o = AsOpaque(expr);
    if (!o || o->Var() != vName) return nullptr;
    return std::make_unique<TTestMatch>();
  }
  TExpressionPtr IntegrateMatch(const TBaseExpression&, const TMatchData&,
                                const String&) const override {
    if (raise) throw Rtl::EInvalidOpException(u"template failed");
    return std::make_unique<TLiteralExpression>(u"T");
  }
};

/// Rewrites opaque_v into itself: a rewrite that never ends.
class TLoopingSimplifyIntegrator : public TSimplifyIntegrator {
  ZORVAN_CLASS(TLoopingSimplifyIntegrator)
 public:
  static bool IsRealized() { return true; }
  static inline int deepest = 0;
  TExpressionPtr Rewrite(const TBaseExpression& expr, const String&) const override {
    // Records the deepest nesting seen. Because the rewrite returns an equal node, integration
    // only stops at the nesting bound.
    deepest = std::max(deepest, Nesting());
    const TOpaque* o = AsOpaque(expr);
    return o ? std::make_unique<TOpaque>(o->Var()) : nullptr;
  }
};

/// Substitutes u for opaque_x, with g = w: the integrand is opaque_u. A substituted variable is
/// not substituted again.
class TTestSubstituteIntegrator : public TMatchSubstituteIntegrator {
  ZORVAN_CLASS(TTestSubstituteIntegrator)
 public:
  static bool IsRealized() { return true; }
  static inline String lastName;
  std::unique_ptr<TMatchData> MatchSubstitution(const TBaseExpression& expr,
                                                const String& vName) const override {
    const TOpaque* o = AsOpaque(expr);
    // Names starting with "subst___" are refused, so the variable made by one substitution is
    // never substituted again.
    if (!o || o->Var() != vName || vName.rfind(u"subst___", 0) == 0) return nullptr;
    return std::make_unique<TTestMatch>();
  }
  void CompleteSubstitution(TMatchSubstituteData& data) const override {
    // Keeps the new variable name for the test, and sets g to w so that a result in u is written
    // back as w.
    lastName = data.u;
    data.g = Var("w");
    data.h = Var("h");
  }
  TExpressionPtr SubstitutedIntegrand(const TSubstituteData& data) const override {
    TExpressionPtr e = std::make_unique<TOpaque>(data.u);
    // The new integrand gets the original integrand's context, so the same registry's integrators
    // are tried on it.
    e->WriteContext(data.f->Context());
    return e;
  }
};

/// Integrates opaque_u by a substituted variable u to the variable u.
class TSubstitutedTemplateIntegrator : public TTemplateIntegrator {
  ZORVAN_CLASS(TSubstitutedTemplateIntegrator)
 public:
  static bool IsRealized() { return true; }
  std::unique_ptr<TMatchData> MatchTemplate(const TBaseExpression& expr,
                                            const String& vName) const override {
    const TOpaque* o = AsOpaque(expr);
    // Matches only the variable made by a substitution, which is the opposite condition from
    // TTestSubstituteIntegrator.
    if (!o || o->Var() != vName || vName.rfind(u"subst___", 0) != 0) return nullptr;
    return std::make_unique<TTestMatch>();
  }
  TExpressionPtr IntegrateMatch(const TBaseExpression&, const TMatchData&,
                                const String& vName) const override {
    // The integral of opaque_u by u is u itself, which the substitution then writes back as a copy
    // of g.
    return std::make_unique<TVariableExpression>(vName);
  }
};

/// A call k(a b) of two arguments has no integral of its own: its rule answers none.
class TNoIntegralOfTwo : public TTestIntegral {
 public:
  TNoIntegralOfTwo() : TTestIntegral(u"k") {}
  // Two arguments give this rule the key (k, 0, 2), and its Integral answers none.
  int ArgumentCount() const override { return 2; }
};

bool IsCallOfK(const TBaseExpression& expr, const String& vName) {
  const auto* call = dynamic_cast<const TFunctionExpression*>(&expr);
  // The call must be k with two arguments whose first argument is exactly the variable named
  // vName.
  return call && call->Name() == u"k" && call->ArgumentCount() == 2 &&
         TVariableExpression::IsVariable(call->Arguments().front().get(), vName);
}

/// Substitutes u for x in k(x c), with g = w: the integrand is k(u c), the rest of the call
/// carried over as it is.
class TCallSubstituteIntegrator : public TMatchSubstituteIntegrator {
  ZORVAN_CLASS(TCallSubstituteIntegrator)
 public:
  static bool IsRealized() { return true; }
  std::unique_ptr<TMatchData> MatchSubstitution(const TBaseExpression& expr,
                                                const String& vName) const override {
    if (!IsCallOfK(expr, vName) || vName.rfind(u"subst___", 0) == 0) return nullptr;
    return std::make_unique<TTestMatch>();
  }
  void CompleteSubstitution(TMatchSubstituteData& data) const override {
    data.g = Var("w");
    data.h = Var("h");
  }
  TExpressionPtr SubstitutedIntegrand(const TSubstituteData& data) const override {
    TExpressionList items;
    // Copies the call and replaces every occurrence of x with u. Any other argument is carried
    // over unchanged.
    items.push_back(data.f->Copy(false));
    TStructuredExpression::ReplaceInList(items, data.x, TVariableExpression(data.u));
    items.front()->WriteContext(data.f->Context());
    return std::move(items.front());
  }
};

/// Integrates k(u c) by a substituted variable u to u*c when c is free of u (a constant factor
/// then).
class TCallTemplateIntegrator : public TTemplateIntegrator {
  ZORVAN_CLASS(TCallTemplateIntegrator)
 public:
  static bool IsRealized() { return true; }
  std::unique_ptr<TMatchData> MatchTemplate(const TBaseExpression& expr,
                                            const String& vName) const override {
    if (!IsCallOfK(expr, vName) || vName.rfind(u"subst___", 0) != 0) return nullptr;
    const auto& call = dynamic_cast<const TFunctionExpression&>(expr);
    // When the second argument depends on u, it is not a constant factor, so there is no match.
    if (call.Arguments().back()->DependsOn(vName)) return nullptr;
    return std::make_unique<TTestMatch>();
  }
  TExpressionPtr IntegrateMatch(const TBaseExpression& expr, const TMatchData&,
                                const String& vName) const override {
    const auto& call = dynamic_cast<const TFunctionExpression&>(expr);
    // Builds u*c from a fresh variable and a copy of the call's second argument.
    return TProductExpression::MakeProduct(std::make_unique<TVariableExpression>(vName),
                                           call.Arguments().back()->Copy(false));
  }
};

/// Of no family: never asked.
class TStrayIntegrator : public TIntegrator {
  ZORVAN_CLASS(TStrayIntegrator)
 public:
  static bool IsRealized() { return true; }
  static inline int asked = 0;
  TExpressionPtr Integral(const TBaseExpression&, const String&) const override {
    // Counts the questions, so a test can show that an integrator of no family is never asked.
    ++asked;
    return std::make_unique<TLiteralExpression>(u"stray");
  }
};

/// A second template integrator class below the first.
class TDerivedTemplateIntegrator : public TTestTemplateIntegrator {
  // A class of its own for the integral context, even though it only inherits from
  // TTestTemplateIntegrator.
  ZORVAN_CLASS(TDerivedTemplateIntegrator)
};

ZORVAN_DEFINE_CLASS(TTestTemplateIntegrator, TTemplateIntegrator)
ZORVAN_DEFINE_CLASS(TLoopingSimplifyIntegrator, TSimplifyIntegrator)
ZORVAN_DEFINE_CLASS(TTestSubstituteIntegrator, TMatchSubstituteIntegrator)
ZORVAN_DEFINE_CLASS(TSubstitutedTemplateIntegrator, TTemplateIntegrator)
ZORVAN_DEFINE_CLASS(TCallSubstituteIntegrator, TMatchSubstituteIntegrator)
ZORVAN_DEFINE_CLASS(TCallTemplateIntegrator, TTemplateIntegrator)
ZORVAN_DEFINE_CLASS(TStrayIntegrator, TIntegrator)
ZORVAN_DEFINE_CLASS(TDerivedTemplateIntegrator, TTestTemplateIntegrator)

/// The class segment of this test, for the life of one test.
class TContextTest : public ::testing::Test {
 protected:
  // Makes the listed classes visible to automatic contexts for the life of the test. TLateRule and
  // TOutOfMemoryRule are added only by the tests that need them.
  TContextTest()
      : FSegment(
            Rtl::TClassSegmentRank::csTest,
            {TSinRule::ClassInfo(), TUnrealizedRule::ClassInfo(), TRaisingQuestionRule::ClassInfo(),
             TAbstractlyRealizedRule::ClassInfo(), TGenericRule::ClassInfo(),
             TRaisingConstructorRule::ClassInfo(), TSecondSinRule::ClassInfo(),
             TCosRule::ClassInfo(), TExpIntegral::ClassInfo(), TStrayIntegrator::ClassInfo(),
             TLoopingSimplifyIntegrator::ClassInfo(), TTestTemplateIntegrator::ClassInfo()}) {
    Log().clear();
  }
  // Every rule and match made during the test must be freed by the time the fixture ends.
  ~TContextTest() override { EXPECT_EQ(LiveRules(), 0) << "a rule outlived its context"; }

 private:
  Rtl::TScopedClassSegment FSegment;
};

/// The tags of the test's own rules in a derivative context, in list order.
std::vector<std::string> Tags(const TDerivativeContext& c) {
  // Rules of other classes (the pack's own) are skipped, so only the test's tags appear, in list
  // order.
  std::vector<std::string> tags;
  for (const auto& rule : c.FunctionDerivatives()) {
    if (const auto* t = dynamic_cast<const TTestDerivative*>(rule.get())) tags.push_back(t->Tag());
  }
  return tags;
}

std::string TagOf(const TFunctionalDerivative* rule) {
  const auto* t = dynamic_cast<const TTestDerivative*>(rule);
  return t ? t->Tag() : "nil";
}

// --- derivative context ------------------------------------------------------------------------

TEST_F(TContextTest, LookupIsExactByNameAndCounts) {
  // The key is the name, the parameter count and the argument count. The name must match exactly:
  // "Sin" and the prefix "si" find nothing.
  TDerivativeContext c;
  ASSERT_TRUE(c.Add(Rule("r")));
  EXPECT_EQ(TagOf(c.GetValues(u"sin", 0, 1)), "r");
  EXPECT_EQ(c.GetValues(u"Sin", 0, 1), nullptr);
  EXPECT_EQ(c.GetValues(u"sin", 1, 1), nullptr);
  EXPECT_EQ(c.GetValues(u"sin", 0, 2), nullptr);
  EXPECT_EQ(c.GetValues(u"si", 0, 1), nullptr);
}

TEST_F(TContextTest, AddRefusesAPresentKeyAndSetDerivativeReplacesInPlace) {
  TDerivativeContext c;
  ASSERT_TRUE(c.Add(Rule("first")));
  ASSERT_TRUE(c.Add(Rule("cos", u"cos")));
  auto second = Rule("second");
  EXPECT_FALSE(c.Add(std::move(second)));
  // Add takes the rule only when it accepts it; a refused unique_ptr still holds its rule.
  ASSERT_NE(second, nullptr) << "a refused rule stays with the caller";
  EXPECT_EQ(TagOf(c.GetValues(u"sin", 0, 1)), "first");
  EXPECT_FALSE(c.Add(std::unique_ptr<TFunctionalDerivative>()));

  // SetDerivative replaces the rule of a present key at that key's position and frees the old
  // rule. A new key is appended, and a null rule leaves the list as it was.
  c.SetDerivative(std::move(second));
  EXPECT_EQ(Tags(c), (std::vector<std::string>{"second", "cos"}));
  EXPECT_EQ(Log(), (std::vector<std::string>{"free first"}));
  c.SetDerivative(Rule("tan", u"tan"));
  EXPECT_EQ(Tags(c), (std::vector<std::string>{"second", "cos", "tan"}));
  c.SetDerivative(nullptr);
  EXPECT_EQ(c.FunctionCount(), 3);
}

TEST_F(TContextTest, RemoveAnswersFalseOutsideTheListAndClearFreesBackwards) {
  TDerivativeContext c;
  EXPECT_FALSE(c.Remove(0)) << "never filled";
  EXPECT_FALSE(c.Remove(u"sin", 0, 1));
  c.Clear();
  EXPECT_EQ(c.FunctionCount(), 0);
  for (const char* tag : {"a", "b", "c", "d"}) c.Add(Rule(tag, Rtl::FromUtf8(tag)));
  EXPECT_FALSE(c.Remove(-1));
  // Indexes below 0 or at the count are outside the list, and Remove answers false for them.
  EXPECT_FALSE(c.Remove(c.FunctionCount()));
  EXPECT_FALSE(c.Remove(u"a", 1, 1));
  // Index 1 removes b from a,b,c,d, and then c is removed by key, leaving a,d.
  EXPECT_TRUE(c.Remove(1));
  EXPECT_TRUE(c.Remove(u"c", 0, 1));
  EXPECT_EQ(Tags(c), (std::vector<std::string>{"a", "d"}));
  c.Add(Rule("e", u"e"));
  Log().clear();
  c.Clear();
  // Clear frees the rules from the last to the first.
  EXPECT_EQ(Log(), (std::vector<std::string>{"free e", "free d", "free a"}));
  EXPECT_EQ(c.FunctionCount(), 0);
  EXPECT_EQ(c.GetValues(u"a", 0, 1), nullptr);
}

TEST_F(TContextTest, AutomaticContextHoldsOneInstanceOfEachRealizedClass) {
  TAutoDerivativeContext c;
  // Unrealized, raising, abstractly realized and generic classes are skipped silently, and the
  // classes after the raising ones still register.
  const std::vector<std::string> expected = {"sin", "sin2", "sin"};
  // The tags are TSinRule's, TSecondSinRule's and TCosRule's. TCosRule also carries the tag "sin"
  // because of its base constructor.
  EXPECT_EQ(Tags(c), expected);
  // The pack's rules come first in the class order, so the first enumerated rule of a key may
  // be the pack's own.
  const auto first = [&c](const String& key) -> const TFunctionalDerivative* {
    for (const auto& rule : c.FunctionDerivatives()) {
      if (rule->FunctionName() == key) return rule.get();
    }
    return nullptr;
  };
  // Two rules share the key (sin, 0, 1), and the lookup answers with the one listed first.
  EXPECT_EQ(c.GetValues(u"sin", 0, 1), first(u"sin"))
      << "of two rules with one key the first enumerated answers";
  EXPECT_EQ(c.GetValues(u"cos", 0, 1), first(u"cos"));
  // Each key of a skipped class (unrealized, raising, without IsRealized, generic) finds nothing.
  EXPECT_EQ(c.GetValues(u"u", 0, 1), nullptr);
  EXPECT_EQ(c.GetValues(u"q", 0, 1), nullptr);
  EXPECT_EQ(c.GetValues(u"c", 0, 1), nullptr);
  EXPECT_EQ(c.GetValues(u"a", 0, 1), nullptr);
  EXPECT_EQ(c.GetValues(u"g", 0, 1), nullptr);
  const int live = LiveRules();
  EXPECT_EQ(live, 3);

  // Repeated fills replace the rules rather than adding to them, so the live count stays at three.
  c.UpdateDefault();
  c.UpdateDefault();
  EXPECT_EQ(Tags(c), expected);
  EXPECT_EQ(LiveRules(), live) << "each fill replaces the former rules";
  c.RegisterDerivatives();
  EXPECT_EQ(Tags(c), expected) << "a fill starts a new list";
  EXPECT_EQ(LiveRules(), live);

  TDerivativeContext& plain = c;
  // The qualified call runs the plain context's version, which empties the list without refilling
  // it.
  plain.TDerivativeContext::UpdateDefault();
  EXPECT_EQ(c.FunctionCount(), 0) << "the plain context's UpdateDefault only clears";
}

TEST_F(TContextTest, EachFillingMakesNewRulesAndAsksAgainWhatCouldNotTell) {
  const Rtl::TScopedClassSegment late(Rtl::TClassSegmentRank::csTest, {TLateRule::ClassInfo()});
  TLateRule::Questions = 0;
  // The first fill asks TLateRule for the first time, gets a raise and leaves it out. The second
  // fill asks again and takes it.
  const TAutoDerivativeContext first;
  EXPECT_EQ(Tags(first), (std::vector<std::string>{"sin", "sin2", "sin"}));
  const TAutoDerivativeContext second;
  EXPECT_EQ(Tags(second), (std::vector<std::string>{"sin", "sin2", "sin", "late"}));
  ASSERT_EQ(first.FunctionCount() + 1, second.FunctionCount());
  for (int k = 0; k < first.FunctionCount(); ++k) {
    const auto& a = first.FunctionDerivatives()[static_cast<std::size_t>(k)];
    const auto& b = second.FunctionDerivatives()[static_cast<std::size_t>(k)];
    // Each context makes its own instances: equal classes but different objects.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->ClassType(), b->ClassType());
  }
  EXPECT_EQ(TLateRule::Questions, 2);
}

TEST_F(TContextTest, OnlyTheEnginesExceptionsLeaveARuleOut) {
  // Fault: every exception left the class out, so running out of memory while a context filled
  // itself read later as "Derivative not defined for function ...". The engine's exceptions
  // (TRaisingQuestionRule, TRaisingConstructorRule) leave a class out; the standard library's
  // pass on to the caller.
  const auto fill = [] {
    // The extra segment lasts only for one call of fill, so each call sees TOutOfMemoryRule with
    // the switches as they are at that moment.
    const Rtl::TScopedClassSegment memory(Rtl::TClassSegmentRank::csTest,
                                          {TOutOfMemoryRule::ClassInfo()});
    const TAutoDerivativeContext c;
    return Tags(c);
  };
  TOutOfMemoryRule::AtQuestion = true;
  EXPECT_THROW(fill(), std::bad_alloc);
  TOutOfMemoryRule::AtQuestion = false;
  TOutOfMemoryRule::AtMaking = true;
  EXPECT_THROW(fill(), std::bad_alloc);
  TOutOfMemoryRule::AtMaking = false;
  // An internal fault is no answer of the class either: it reaches the boundary, where it is
  // "Internal fault (length error).", not "Derivative not defined for function m(1).".
  TOutOfMemoryRule::FaultAtQuestion = true;
  EXPECT_THROW(fill(), std::length_error);
  TOutOfMemoryRule::FaultAtQuestion = false;
  // With every switch off, the memory rule registers after the fixture's classes.
  EXPECT_EQ(fill(), (std::vector<std::string>{"sin", "sin2", "sin", "memory"}));
}

// --- integral context -------------------------------------------------------------------------

TEST_F(TContextTest, IntegratorsAreUniqueByExactClass) {
  TIntegralContext c;
  EXPECT_TRUE(c.Add(std::make_unique<TTestTemplateIntegrator>()));
  auto again = std::make_unique<TTestTemplateIntegrator>();
  EXPECT_FALSE(c.Add(std::move(again)));
  // The refused integrator stays with the caller, as refused rules do.
  EXPECT_NE(again, nullptr);
  EXPECT_TRUE(c.Add(std::make_unique<TDerivedTemplateIntegrator>()))
      << "a descendant class is another class";
  EXPECT_EQ(c.IntegratorCount(), 2);
  EXPECT_EQ(c.GetIntegrators(1)->ClassType(), TDerivedTemplateIntegrator::ClassInfo());
  // An index past the end or below zero gives nullptr.
  EXPECT_EQ(c.GetIntegrators(2), nullptr);
  EXPECT_EQ(c.GetIntegrators(-1), nullptr);
  EXPECT_FALSE(c.Remove(TLoopingSimplifyIntegrator::ClassInfo()));
  EXPECT_TRUE(c.Remove(TTestTemplateIntegrator::ClassInfo()));
  EXPECT_EQ(c.GetIntegrators(0)->ClassType(), TDerivedTemplateIntegrator::ClassInfo());

  // A function-integral rule goes to the key-based list, apart from the integrators, and a second
  // rule of the same key is refused.
  EXPECT_TRUE(c.Add(std::make_unique<TExpIntegral>()));
  EXPECT_FALSE(c.Add(std::make_unique<TExpIntegral>()));
  EXPECT_EQ(c.GetValues(u"exp", 0, 1)->ClassType(), TExpIntegral::ClassInfo());
  // The function list holds one rule at index 0, so index 1 is outside it.
  EXPECT_FALSE(c.Remove(1));
  c.Clear();
  EXPECT_EQ(c.FunctionCount(), 0);
  EXPECT_EQ(c.IntegratorCount(), 0);
}

TEST_F(TContextTest, AutomaticIntegralContextFillsRulesAndIntegratorsInClassOrder) {
  // The integrators come in the order of the fixture's class list; only the test's three classes
  // are picked out for comparison.
  TAutoIntegralContext c;
  c.UpdateDefault();
  ASSERT_NE(c.GetValues(u"exp", 0, 1), nullptr);
  std::vector<Rtl::TClass> mine;
  for (const auto& i : c.ExpressionIntegrators()) {
    const Rtl::TClass cls = i->ClassType();
    if (cls == TStrayIntegrator::ClassInfo() || cls == TLoopingSimplifyIntegrator::ClassInfo() ||
        cls == TTestTemplateIntegrator::ClassInfo()) {
      mine.push_back(cls);
    }
  }
  EXPECT_EQ(mine, (std::vector<Rtl::TClass>{TStrayIntegrator::ClassInfo(),
                                            TLoopingSimplifyIntegrator::ClassInfo(),
                                            TTestTemplateIntegrator::ClassInfo()}));
}

// --- integrators ----------------------------------------------------------------------------

/// A context over one integral registry holding the given integrators in that order.
struct TIntegrationFixture {
  TIntegralContext Integrals;
  // Only an integral registry is given, so these nodes have no derivative rules and no user
  // functions.
  TExpressionContext Context{nullptr, &Integrals, nullptr};

  TExpressionPtr Opaque(const std::string& v) {
    auto e = std::make_unique<TOpaque>(Rtl::FromUtf8(v));
    // The node must carry the context, or Integrate would not find the registry's integrators.
    e->WriteContext(&Context);
    return e;
  }
};

TEST_F(TContextTest, IntegrateTriesTheFamiliesInTheirOrder) {
  TIntegrationFixture f;
  // The stray integrator is listed first, so the test shows that list order alone does not decide
  // which integrator answers.
  f.Integrals.Add(std::make_unique<TStrayIntegrator>());
  f.Integrals.Add(std::make_unique<TTestSubstituteIntegrator>());
  f.Integrals.Add(std::make_unique<TTestTemplateIntegrator>());
  TStrayIntegrator::asked = 0;
  // The template family answers before the algorithm family listed earlier.
  EXPECT_EQ(Text(f.Opaque("x")->Integrate(u"x")), "T");
  EXPECT_EQ(TStrayIntegrator::asked, 0) << "an integrator of no family is never asked";
  EXPECT_EQ(LiveRules(), 0) << "the match is freed";

  // When IntegrateMatch raises, the exception reaches the caller and the match data is still
  // freed.
  TTestTemplateIntegrator::raise = true;
  EXPECT_THROW((void)f.Opaque("x")->Integrate(u"x"), Rtl::EInvalidOpException);
  TTestTemplateIntegrator::raise = false;
  EXPECT_EQ(LiveRules(), 0) << "the match is freed when IntegrateMatch raises";
}

TEST_F(TContextTest, SubstitutionIntegratesInTheNewVariableAndWritesBack) {
  TIntegrationFixture f;
  f.Integrals.Add(std::make_unique<TTestSubstituteIntegrator>());
  // Without an integral of the substituted integrand the substitution gives nil.
  EXPECT_EQ(f.Opaque("x")->Integrate(u"x"), nullptr);
  const std::string name = Utf8(TTestSubstituteIntegrator::lastName);
  // The name has the form subst___x_<number>.
  ASSERT_EQ(name.rfind("subst___x_", 0), 0u) << name;

  // Integrated in the new variable u to u itself, which is written back as a copy of g.
  f.Integrals.Add(std::make_unique<TSubstitutedTemplateIntegrator>());
  // The template integrator now integrates in u, and u is written back as w.
  EXPECT_EQ(Text(f.Opaque("x")->Integrate(u"x")), "w");
  EXPECT_NE(Utf8(TTestSubstituteIntegrator::lastName), name) << "a new name each time";
  EXPECT_EQ(LiveRules(), 0) << "match and substitution data are freed";
}

// Regression: the substitution's new variable subst___x_N could be a name the integrand already
// held, which was then taken for the new variable (k(u u) has no integral) and written back as g.
TEST_F(TContextTest, SubstitutionsNewVariableIsNoNameOfTheIntegrand) {
  TIntegrationFixture f;
  f.Integrals.Add(std::make_unique<TNoIntegralOfTwo>());
  f.Integrals.Add(std::make_unique<TCallSubstituteIntegrator>());
  f.Integrals.Add(std::make_unique<TCallTemplateIntegrator>());
  // "@" stands for the name the substitution makes next.
  struct TCase {
    const char* name;
    const char* integrand;
    const char* integral;
  };
  const TCase cases[] = {
      {"a constant of another name", "k(x c)", "w*c"},
      {"a constant of that name", "k(x @)", "w*@"},
      {"that name in a call of the integrand", "k(x sin(@))", "w*sin(@)"},
      {"that name and the next fresh one", "k(x @*@_)", "w*(@*@_)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // This takes one name from the shared counter. The next name integration will make is that
    // number plus 1, here called next, and the integrand below deliberately contains it.
    const std::string last = Utf8(NewVariableName(u"x"));
    // substr(10) skips the ten characters of "subst___x_" and keeps only the number.
    const std::string next = "subst___x_" + std::to_string(std::stol(last.substr(10)) + 1);
    const auto put = [&](std::string text) {
      for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at)) {
        text.replace(at, 1, next);
      }
      return text;
    };
    const TExpressionPtr integrand = ExpressionTest::Tree(put(c.integrand), &f.Context);
    ASSERT_NE(integrand, nullptr);
    // The expected integral still holds the name as a constant, so the substitution picked a name
    // not found in the integrand.
    EXPECT_EQ(Text(integrand->Integrate(u"x")), put(c.integral));
  }
  // Only TNoIntegralOfTwo, which is a counted rule, is still registered.
  EXPECT_EQ(LiveRules(), 1) << "the context's rule only: every match is freed";
}

TEST_F(TContextTest, NestedIntegratorsStopAtTheirBound) {
  TIntegrationFixture f;
  f.Integrals.Add(std::make_unique<TLoopingSimplifyIntegrator>());
  TLoopingSimplifyIntegrator::deepest = 0;
  // The endless rewrite stops at MaxIntegratorNesting and gives nil.
  EXPECT_EQ(f.Opaque("x")->Integrate(u"x"), nullptr);
  EXPECT_EQ(TLoopingSimplifyIntegrator::deepest, MaxIntegratorNesting);
  // The nesting count is back at zero after the deepest level returns.
  EXPECT_EQ(TIntegrator::Nesting(), 0) << "every level is given back";
  // Integral, unlike Integrate, raises when no integral is found.
  ExpressionTest::ExpectRaises<EExpressionIntegral>(
      [&] { (void)f.Opaque("x")->Integral(u"x"); },
      "Integral cannot be evaluated for \"opaque_x\" expression.");
}

TEST(NewVariableName, CountsAcrossTheProcess) {
  const std::string first = Utf8(NewVariableName(u"x"));
  ASSERT_EQ(first.rfind("subst___x_", 0), 0u) << first;
  const long n = std::stol(first.substr(10));
  // The counter is shared across variable names: the name for y continues from the name for x.
  EXPECT_EQ(Utf8(NewVariableName(u"x")), "subst___x_" + std::to_string(n + 1));
  EXPECT_EQ(Utf8(NewVariableName(u"y")), "subst___y_" + std::to_string(n + 2));
}

// --- rule bases -------------------------------------------------------------------------------

/// sin(u)' = cos(u).
class TSinDerivative : public TSimpleFunctionalDerivative {
 public:
  String FunctionName() const override { return u"sin"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override {
    return TFunctionExpression::CreateSimple(u"cos", std::move(u));
  }
};

/// root{p}(u)' = droot{p}(u).
class TRootDerivative : public TParametricFunctionalDerivative {
 public:
  String FunctionName() const override { return u"root"; }
  TExpressionPtr DerivativeOf(TExpressionPtr p, TExpressionPtr u) const override {
    return TFunctionExpression::CreateParametric(u"droot", std::move(p), std::move(u));
  }
};

/// clamp{a b}(u)' = dclamp{a b}(u).
class TClampDerivative : public TBiparametricFunctionalDerivative {
 public:
  String FunctionName() const override { return u"clamp"; }
  TExpressionPtr DerivativeOf(TExpressionPtr a, TExpressionPtr b, TExpressionPtr u) const override {
    return TFunctionExpression::CreateBiparametric(u"dclamp", std::move(a), std::move(b),
                                                   std::move(u));
  }
};

/// atan2(u v): the partials p1(u v) and p2(u v); the second raises when told to.
class TAtan2Derivative : public TBinaryFunctionalDerivative {
 public:
  static inline bool raise = false;
  String FunctionName() const override { return u"atan2"; }
  TExpressionPtr FirstPartial(TExpressionPtr u, TExpressionPtr v) const override {
    return TFunctionExpression::CreateBinary(u"p1", std::move(u), std::move(v));
  }
  TExpressionPtr SecondPartial(TExpressionPtr u, TExpressionPtr v) const override {
    if (raise) throw Rtl::EInvalidOpException(u"no second partial");
    return TFunctionExpression::CreateBinary(u"p2", std::move(u), std::move(v));
  }
};

/// exp(u) integrates to exp(u); pw{p}(u) to ipw{p}(u).
class TExpRule : public TSimpleFunctionalIntegral {
 public:
  String FunctionName() const override { return u"exp"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override {
    return TFunctionExpression::CreateSimple(u"exp", std::move(u));
  }
};

class TPowRule : public TParametricFunctionalIntegral {
 public:
  String FunctionName() const override { return u"pw"; }
  TExpressionPtr IntegralOf(TExpressionPtr p, TExpressionPtr u) const override {
    return TFunctionExpression::CreateParametric(u"ipw", std::move(p), std::move(u));
  }
};

/// Registries with the rules above, and calls built over them.
struct TRuleFixture {
  TDerivativeContext Derivatives;
  TIntegralContext Integrals;
  TExpressionContext Context{&Derivatives, &Integrals, nullptr};

  TRuleFixture() {
    Derivatives.Add(std::make_unique<TSinDerivative>());
    Derivatives.Add(std::make_unique<TRootDerivative>());
    Derivatives.Add(std::make_unique<TClampDerivative>());
    Derivatives.Add(std::make_unique<TAtan2Derivative>());
    Integrals.Add(std::make_unique<TExpRule>());
    Integrals.Add(std::make_unique<TPowRule>());
  }
  TExpressionPtr Node(const std::string& text) {
    return TBaseExpression::Build(&Context, Rtl::FromUtf8(text));
  }
  TExpressionPtr InContext(TExpressionPtr e) {
    e->WriteContext(&Context);
    return e;
  }
};

TEST(RuleBases, CountsOfTheIntermediateBases) {
  const TSinDerivative s;
  const TRootDerivative r;
  const TClampDerivative c;
  const TAtan2Derivative a;
  const TExpRule e;
  const TPowRule p;
  // The intermediate bases fix the counts: simple (0,1), parametric (1,1), biparametric (2,1),
  // binary (0,2); the integral bases use the same counts.
  const std::pair<int, int> counts[] = {
      {s.ParameterCount(), s.ArgumentCount()}, {r.ParameterCount(), r.ArgumentCount()},
      {c.ParameterCount(), c.ArgumentCount()}, {a.ParameterCount(), a.ArgumentCount()},
      {e.ParameterCount(), e.ArgumentCount()}, {p.ParameterCount(), p.ArgumentCount()},
  };
  const std::pair<int, int> expected[] = {{0, 1}, {1, 1}, {2, 1}, {0, 2}, {0, 1}, {1, 1}};
  for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(counts[i], expected[i]) << i;
  EXPECT_FALSE(e.Overrides());
}

TEST(RuleBases, DerivativesFollowTheChainRule) {
  TRuleFixture f;
  struct {
    TExpressionPtr Call;
    const char* By;
    const char* Expected;
  } cases[] = {
      {TFunctionExpression::CreateSimple(u"sin", Var("x")), "x", "cos(x)"},
      {TFunctionExpression::CreateSimple(u"sin", Var("y")), "x", "0"},
      {TFunctionExpression::CreateParametric(u"root", f.Node("3"), Var("x")), "x", "droot{3}(x)"},
      {TFunctionExpression::CreateBiparametric(u"clamp", Var("a"), Var("b"), Var("x")), "x",
       "dclamp{a b}(x)"},
      // The two chain-rule terms were joined by a plain sum, keeping a zero term: p1(x y)+0.
      {TFunctionExpression::CreateBinary(u"atan2", Var("x"), Var("y")), "x", "p1(x y)"},
      {TFunctionExpression::CreateBinary(u"atan2", Var("x"), Var("y")), "y", "p2(x y)"},
  };
  // Each call gets the fixture's context before it is derived, so the rules registered above are
  // found.
  for (auto& c : cases) {
    const TExpressionPtr call = f.InContext(std::move(c.Call));
    EXPECT_EQ(Text(call->Derivative(Rtl::FromUtf8(c.By))), c.Expected) << Text(call);
  }
}

TEST(RuleBases, ParametersMustNotDependOnTheVariable) {
  TRuleFixture f;
  const TExpressionPtr root =
      f.InContext(TFunctionExpression::CreateParametric(u"root", Var("x"), Var("x")));
  // Parameters that depend on the variable raise for both derivative bases, and the integral base
  // raises in the same way.
  ExpressionTest::ExpectRaises<EFunctionDerivativeParameter>(
      [&] { (void)root->Derivative(u"x"); },
      "Function root parameter(s) must not depend on variable for derivation.");
  const TExpressionPtr clamp =
      f.InContext(TFunctionExpression::CreateBiparametric(u"clamp", Var("a"), Var("x"), Var("x")));
  ExpressionTest::ExpectRaises<EFunctionDerivativeParameter>(
      [&] { (void)clamp->Derivative(u"x"); },
      "Function clamp parameter(s) must not depend on variable for derivation.");
  const TExpressionPtr pw =
      f.InContext(TFunctionExpression::CreateParametric(u"pw", Var("x"), Var("x")));
  ExpressionTest::ExpectRaises<EFunctionIntegralParameter>(
      [&] { (void)pw->Integrate(u"x"); },
      "Function pw parameter(s) must not depend on variable for integration.");
}

TEST(RuleBases, APartialThatRaisesFreesTheFirstTerm) {
  TRuleFixture f;
  const TExpressionPtr call =
      f.InContext(TFunctionExpression::CreateBinary(u"atan2", Var("x"), Var("x")));
  // The second partial raises after the first has been built. That first term must be freed as the
  // exception passes.
  TAtan2Derivative::raise = true;
  EXPECT_THROW((void)call->Derivative(u"x"), Rtl::EInvalidOpException);  // no leak under ASan
  TAtan2Derivative::raise = false;
  // With both arguments equal to x, both partials count and are joined by "+".
  EXPECT_EQ(Text(call->Derivative(u"x")), "p1(x x)+p2(x x)");
}

TEST(RuleBases, IntegralsOfTheVariableItself) {
  TRuleFixture f;
  // Each rule's own result comes back as the integral when the argument is the variable itself.
  EXPECT_EQ(Text(f.InContext(TFunctionExpression::CreateSimple(u"exp", Var("x")))->Integrate(u"x")),
            "exp(x)");
  EXPECT_EQ(Text(f.InContext(TFunctionExpression::CreateParametric(u"pw", f.Node("2"), Var("x")))
                     ->Integrate(u"x")),
            "ipw{2}(x)");
}

// --- user functions ----------------------------------------------------------------------------

std::unique_ptr<TFunctionalData> Data(const String& name, TStrings vars, const String& body) {
  return std::make_unique<TFunctionalData>(name, std::move(vars), body);
}

TEST(FunctionalContext, RecordsAreUniqueByNameAndPrintInOrder) {
  TFunctionalContext c;
  EXPECT_EQ(Utf8(c.Print()), "");
  ASSERT_TRUE(c.Add(Data(u"f", {u"x", u"y"}, u"x+y")));
  auto again = Data(u"f", {u"z"}, u"z");
  // A second record named f is refused and stays with the caller, and a null record is refused
  // too.
  EXPECT_FALSE(c.Add(std::move(again)));
  EXPECT_NE(again, nullptr);
  ASSERT_TRUE(c.Add(Data(u"g", {u"t"}, u"t^2")));
  EXPECT_FALSE(c.Add(nullptr));
  // GetData matches the name exactly, so "F" is not f.
  EXPECT_EQ(c.GetData(u"F"), nullptr);
  EXPECT_EQ(Utf8(c.GetData(u"f")->Formula()), "x+y");
  // Print writes each record as name(variables)->formula followed by "\r", in the order the
  // records were added.
  EXPECT_EQ(Utf8(c.Print()), "f(x y)->x+y\rg(t)->t^2\r");

  EXPECT_TRUE(c.Remove(u"f"));
  EXPECT_FALSE(c.Remove(u"f"));
  EXPECT_EQ(Utf8(c.Print()), "g(t)->t^2\r");
  c.Clear();
  EXPECT_EQ(c.Count(), 0);
  EXPECT_TRUE(c.Add(Data(u"f", {}, u"1")));
  EXPECT_EQ(Utf8(c.Print()), "f()->1\r");
}

TEST(FunctionalContext, CheckVariablesComparesNamesInOrder) {
  const auto f = Data(u"f", {u"x", u"y"}, u"x+y");
  const TStrings xy = {u"x", u"y"}, x = {u"x"}, yx = {u"y", u"x"}, xyz = {u"x", u"y", u"z"};
  // The names must match in number and in order: x alone, y x, and x y z are all refused.
  EXPECT_TRUE(f->CheckVariables(xy));
  EXPECT_FALSE(f->CheckVariables(x));
  EXPECT_FALSE(f->CheckVariables(yx));
  EXPECT_FALSE(f->CheckVariables(xyz));
  EXPECT_TRUE(Data(u"c", {}, u"1")->CheckVariables({}));
  EXPECT_FALSE(Data(u"c", {}, u"1")->CheckVariables(x));
}

TEST(ExpressionContext, OwnsNoneOfTheRegistries) {
  auto d = std::make_unique<TDerivativeContext>();
  auto i = std::make_unique<TIntegralContext>();
  auto f = std::make_unique<TFunctionalContext>();
  {
    // The context only points at the registries. Destroying it leaves them usable, as the final
    // Add shows.
    TExpressionContext c(d.get(), i.get(), f.get());
    EXPECT_EQ(c.Derivatives(), d.get());
    EXPECT_EQ(c.Integrals(), i.get());
    EXPECT_EQ(c.Functions(), f.get());
  }
  EXPECT_TRUE(f->Add(Data(u"f", {}, u"1"))) << "the registries live on";
}

}  // namespace
