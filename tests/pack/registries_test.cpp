// The registries cannot be half-filled. Every class that a registry root would take (a
// realized operator, function, variable creator or rule class) stands in the class order, and
// every real function of the registry has a derivative rule and a table integral or is named
// below as a function without one. This program links every object of the engine's libraries,
// referenced or not (tests/CMakeLists.txt), and the pack's, so it holds every class they define.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "algebra/syntactic_contexts.hpp"
#include "core/base_assemblies.hpp"
#include "core/operations.hpp"
#include "core/variables.hpp"
#include "tests/class_order.hpp"
#include "tests/real_vocabulary.hpp"

namespace {

using namespace Zuvevoru;

std::string Utf8(const String& text) { return Rtl::ToUtf8(text); }

/// The file of a definition from the source root: "core/functions_algebraic.cpp".
std::string SourcePath(const char* file) {
  const std::string root = std::string(ZORVAN_SOURCE_DIR) + "/";
  std::string path = file;
  if (path.starts_with(root)) path.erase(0, root.size());
  // A build that names its sources relative to the build folder (a compiler cache's base
  // folder, say) records "../../tests/x.cpp".
  while (path.starts_with("../")) path.erase(0, 3);
  return path;
}

/// Realized as its registry asks it; an IsRealized that raises counts, since a rule context
/// asks such a class again at every filling.
bool Realized(Rtl::TClass c, Rtl::TClass root) {
  try {
    return TestSupport::IsRealizedClass(c, root);
  } catch (const Rtl::Exception&) {
    return true;
  }
}

TEST(ClassOrder, HoldsEveryRealizedClassOfEveryRegistryRoot) {
  // A class left out of its layer's class list (core/assembly.cpp) is defined, compiles and
  // passes its own tests, yet no registry makes it: the user meets "Function not found".
  RegisterEngineClasses();
  const Rtl::TClassList order = Rtl::ProgramClasses();
  const std::set<Rtl::TClass> ordered(order.begin(), order.end());
  // The roots the class order feeds: each registry makes one instance of every realized class
  // below its root that stands in the class order, and knows no other class.
  const Rtl::TClass roots[] = {
      TOperator::ClassInfo(),           TFunction::ClassInfo(),
      TVariableCreator::ClassInfo(),    TFunctionalDerivative::ClassInfo(),
      TFunctionalIntegral::ClassInfo(), TIntegrator::ClassInfo(),
  };
  std::set<Rtl::TClass> defined;
  for (const Rtl::TDefinedClass& definition : Rtl::DefinedClasses()) {
    const std::string file = SourcePath(definition.File);
    if (file.starts_with("tests/")) continue;  // a test's own classes join by scoped segments
    const Rtl::TClass c = definition.ClassInfo();
    defined.insert(c);
    for (const Rtl::TClass root : roots) {
      if (!Realized(c, root)) continue;
      EXPECT_TRUE(ordered.contains(c))
          << Utf8(c->Name) << " (" << file << ") is realized below " << Utf8(root->Name)
          << " but stands in no class list of the class order, so no registry makes it";
    }
  }
  // The record sees the classes the registries make (the pack's rule classes are made from
  // its rows, in the order of its tables, and are not recorded), so the check above looks at
  // the real thing.
  const TAutoOperations operations;
  int seen = 0;
  for (const TFunction* f : operations.GetAllFunctions()) {
    EXPECT_TRUE(defined.contains(f->ClassType())) << Utf8(f->ClassType()->Name);
    ++seen;
  }
  for (const TOperator* op : TestSupport::AllOperators(operations)) {
    EXPECT_TRUE(defined.contains(op->ClassType())) << Utf8(op->ClassType()->Name);
    ++seen;
  }
  EXPECT_GT(seen, 0);
}

/// Real functions without a derivative rule: delta (1 at 0, 0 elsewhere) has no derivative
/// as a function, and the conditional's is that of the argument it chooses, which a rule of
/// one argument cannot give.
const std::set<std::string> WithoutDerivativeRule = {"delta", "if"};

/// Real functions without a table integral: the step functions and delta, whose
/// antiderivatives are no functions of the registry, and the conditional.
const std::set<std::string> WithoutTableIntegral = {"sgn",   "H",    "delta", "ceil",
                                                    "floor", "frac", "if"};

/// Every real function of the registry has a rule of its key (name, parameter and argument
/// counts) in the context, unless its name stands on the list; every name on the list is a
/// real function without one.
template <class TContext>
void ExpectARuleForEveryRealFunction(const TContext& context, const char* rule,
                                     const std::set<std::string>& without, const char* table) {
  const TAutoOperations operations;
  std::set<std::string> unruled;
  for (const TFunction* f : TestSupport::RealFunctions(operations)) {
    const int parameters = static_cast<int>(f->ParameterTypes().size());
    const int arguments = static_cast<int>(f->ArgumentTypes().size());
    const std::string name = Utf8(f->Name());
    if (context.GetValues(f->Name(), parameters, arguments) != nullptr) continue;
    unruled.insert(name);
    EXPECT_TRUE(without.contains(name))
        << "the real function " << name << " (" << Utf8(f->ClassType()->Name) << ") has no " << rule
        << ": give it a row of " << table << ", or name it among the functions without one";
  }
  for (const std::string& name : without) {
    EXPECT_TRUE(unruled.contains(name))
        << name << " is named as a real function without a " << rule
        << ", but it has one or is no real function of the registry";
  }
}

TEST(RuleTables, EveryRealFunctionHasADerivativeRuleOrIsNamedWithoutOne) {
  // Without its row the user meets "Derivative not defined for function f(1)".
  const TAutoDerivativeContext derivatives;
  ExpectARuleForEveryRealFunction(derivatives, "derivative rule", WithoutDerivativeRule,
                                  "pack/derivatives.cpp");
}

TEST(RuleTables, EveryRealFunctionHasATableIntegralOrIsNamedWithoutOne) {
  // Without its row the user meets "Integral not defined for function f(1)".
  const TAutoIntegralContext integrals;
  ExpectARuleForEveryRealFunction(integrals, "table integral", WithoutTableIntegral,
                                  "pack/integrals.cpp");
}

}  // namespace
