// The class search over the class order, the class factories and the class assembly.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/base_assemblies.hpp"
#include "core/rtl/exceptions.hpp"

using namespace Base;
using Rtl::TClass;

namespace {

// A small hierarchy: TShape <- TPolygon <- TSquare, TShape <- TCircle; TStone stands apart.
class TShape : public Rtl::TObject {
  ZORVAN_CLASS(TShape)
};
class TPolygon : public TShape {
  ZORVAN_CLASS(TPolygon)
 public:
  static bool IsRealized() { return false; }
};
class TSquare : public TPolygon {
  ZORVAN_CLASS(TSquare)
 public:
  static bool IsRealized() { return true; }
};
class TCircle : public TShape {
  ZORVAN_CLASS(TCircle)
 public:
  static bool IsRealized() { return true; }
};
class TStone : public Rtl::TObject {
  ZORVAN_CLASS(TStone)
};
/// An instance of a generic template, as its name shows.
class TGenericShape : public TShape {
  ZORVAN_CLASS(TGenericShape)
 public:
  static bool IsRealized() { return true; }
};
class TBrokenShape : public TShape {
  ZORVAN_CLASS(TBrokenShape)
 public:
  static bool IsRealized() { throw Rtl::EInvalidOpException(u"cannot tell"); }
};

ZORVAN_DEFINE_CLASS(TShape, Rtl::TObject)
ZORVAN_DEFINE_CLASS(TPolygon, TShape)
ZORVAN_DEFINE_CLASS(TSquare, TPolygon)
ZORVAN_DEFINE_CLASS(TCircle, TShape)
ZORVAN_DEFINE_CLASS(TStone, Rtl::TObject)
ZORVAN_DEFINE_CLASS(TBrokenShape, TShape)
Rtl::TClass TGenericShape::ClassInfo() {
  static const Rtl::TClass info =
      Rtl::DescribeClass<TGenericShape, TShape>(u"TGenericShape<TSquare>");
  return info;
}

TClass Shape() { return TShape::ClassInfo(); }
TClass Polygon() { return TPolygon::ClassInfo(); }
TClass Square() { return TSquare::ClassInfo(); }
TClass Circle() { return TCircle::ClassInfo(); }
TClass Stone() { return TStone::ClassInfo(); }

/// The shapes in a class order of their own, the root object class among them.
class ClassFinderTest : public ::testing::Test {
 protected:
  Rtl::TScopedClassSegment FSegment{Rtl::TClassSegmentRank::csTest,
                                    {Rtl::TObject::ClassInfo(), Square(), Shape(), Stone(),
                                     Circle(), Polygon(), TGenericShape::ClassInfo()}};
};

// Shape itself is left out and so are Stone and the root object class, leaving four; they come
// back in the order the fixture's segment lists them, with Square ahead of Polygon, not in
// hierarchy order.
TEST_F(ClassFinderTest, DescendantsFollowTheClassOrderAndLeaveOutTheBaseItself) {
  TClassArray classes;
  EXPECT_EQ(TClassFinder::FindAllDescendants(Shape(), classes), 4);
  EXPECT_EQ(classes, (TClassArray{Square(), Circle(), Polygon(), TGenericShape::ClassInfo()}));

  // Searching from the root object class finds each other listed class, Stone included, but never
  // the root itself.
  TClassFinder::FindAllDescendants(Rtl::TObject::ClassInfo(), classes);
  EXPECT_EQ(std::count(classes.begin(), classes.end(), Rtl::TObject::ClassInfo()), 0);
  EXPECT_EQ(std::count(classes.begin(), classes.end(), Stone()), 1);
}

TEST_F(ClassFinderTest, TheAbstractTestLeavesOutClassesThatAreNotRealized) {
  // Stone is in the array beforehand, so the result shows the array is cleared before the search
  // fills it.
  TClassArray classes{Stone()};  // replaced, not appended to
  // With a function name given, a class whose IsRealized is missing or answers false is dropped:
  // Polygon answers false, so four descendants become three.
  EXPECT_EQ(TClassFinder::FindAllDescendants(Shape(), classes, u"IsRealized"), 3);
  EXPECT_EQ(classes, (TClassArray{Square(), Circle(), TGenericShape::ClassInfo()}));
  // No class has this function, so each one counts as abstract and the array ends up empty.
  EXPECT_EQ(TClassFinder::FindAllDescendants(Shape(), classes, u"NoSuchFunction"), 0);
  EXPECT_TRUE(classes.empty());
}

// The search is kept per base class; each segment added or removed must show in the next one.
TEST(ClassFinder, EachSearchSeesTheSegmentsAddedAndRemovedBeforeIt) {
  TClassArray classes;
  // Runs the search again on each call and returns a copy, so every check sees the class order as
  // it is at that moment.
  const auto shapes = [&classes] {
    TClassFinder::FindAllDescendants(Shape(), classes);
    return classes;
  };
  // NonGenericDescendants hands out a shared pointer to a const array; dereferencing copies the
  // list out.
  const auto nonGeneric = [] { return *TClassFinder::NonGenericDescendants(Shape()); };
  const TClass generic = TGenericShape::ClassInfo();
  // Outside the fixture no segment lists the shapes, so the first search finds none.
  EXPECT_TRUE(shapes().empty());
  {
    const Rtl::TScopedClassSegment tests(Rtl::TClassSegmentRank::csTest, {Square(), Circle()});
    EXPECT_EQ(shapes(), (TClassArray{Square(), Circle()}));
    // Taken while only the test segment exists; it is compared again after the plug-in segment is
    // gone.
    const std::shared_ptr<const TClassArray> held = TClassFinder::NonGenericDescendants(Shape());
    {
      // Added after the test segment, yet its classes come first in the next search, so the
      // segment's rank decides the position, not the order of adding.
      const Rtl::TScopedClassSegment plugIns(Rtl::TClassSegmentRank::csPlugIn,
                                             {generic, Polygon()});
      EXPECT_EQ(shapes(), (TClassArray{generic, Polygon(), Square(), Circle()}));
      // The generic class is the only one dropped from the full list.
      EXPECT_EQ(nonGeneric(), (TClassArray{Polygon(), Square(), Circle()}));
      // The generic class answers true and Polygon false, so the realized shapes are the generic
      // class, Square and Circle.
      EXPECT_EQ(TClassFinder::FindAllDescendants(Shape(), classes, u"IsRealized"), 3);
      EXPECT_EQ(classes, (TClassArray{generic, Square(), Circle()}));
    }
    // Once the plug-in segment ends, a fresh search no longer shows its classes.
    EXPECT_EQ(shapes(), (TClassArray{Square(), Circle()}));
    EXPECT_EQ(*held, (TClassArray{Square(), Circle()}));  // a list once given never changes
  }
  // With the test segment gone too, both kinds of search come back empty.
  EXPECT_TRUE(shapes().empty());
  EXPECT_TRUE(nonGeneric().empty());
}

// A class is not its own descendant, the root object class has no ancestor at all, and a null
// class on either side answers false.
TEST(ClassFinder, IsDescendantNeedsAParentAndAProperAncestor) {
  EXPECT_TRUE(TClassFinder::IsDescendant(Square(), Shape()));
  EXPECT_FALSE(TClassFinder::IsDescendant(Shape(), Shape()));
  EXPECT_FALSE(TClassFinder::IsDescendant(Shape(), Square()));
  EXPECT_FALSE(TClassFinder::IsDescendant(Rtl::TObject::ClassInfo(), Rtl::TObject::ClassInfo()));
  EXPECT_FALSE(TClassFinder::IsDescendant(nullptr, Shape()));
  EXPECT_FALSE(TClassFinder::IsDescendant(Square(), nullptr));
}

TEST(ClassFinder, IsAbstractAsksTheClassFunction) {
  // A null class counts as abstract, and so does a class that lacks the function.
  EXPECT_TRUE(TClassFinder::IsAbstract(nullptr, u"IsRealized"));
  EXPECT_TRUE(TClassFinder::IsAbstract(Shape(), u"IsRealized"));    // has none
  EXPECT_TRUE(TClassFinder::IsAbstract(Polygon(), u"IsRealized"));  // answers false
  EXPECT_FALSE(TClassFinder::IsAbstract(Square(), u"IsRealized"));
  EXPECT_TRUE(TClassFinder::IsAbstract(Square(), u"isrealized"));  // names are exact
  // A try block is used instead of EXPECT_THROW so the message of the passed-on exception can be
  // checked as well.
  try {
    TClassFinder::IsAbstract(TBrokenShape::ClassInfo(), u"IsRealized");
    FAIL() << "the class function's exception was swallowed";
  } catch (const Rtl::EInvalidOpException& e) {
    EXPECT_EQ(e.Message(), u"cannot tell");
  }
}

TEST(ClassFinder, GenericClassesAreToldByTheirName) {
  // The generic class is recognised only by the angle brackets in its described name.
  EXPECT_TRUE(TClassFinder::IsClassGeneric(TGenericShape::ClassInfo()));
  EXPECT_FALSE(TClassFinder::IsClassGeneric(Square()));
  EXPECT_FALSE(TClassFinder::IsClassGeneric(nullptr));
  TClassFinder::InstantiateClass(Square());  // does nothing, and nothing is lost by calling it
}

// --- factories ------------------------------------------------------------------------------

/// Records every event as the class name with a sign: +TSquare, -TSquare.
struct TEventLog {
  std::vector<Rtl::String> Entries;
  // The lambda captures this, so the log must outlive every use of the callback it hands out.
  TClassRegisteredEvent Registered() {
    return [this](TClass c) { Entries.push_back(u"+" + c->Name); };
  }
  TClassRegisteredEvent Unregistered() {
    return [this](TClass c) { Entries.push_back(u"-" + c->Name); };
  }
};

// The factory takes its base class and that class's descendants; each successful change raises one
// event, and a refused one raises none.
TEST(ClassFactory, RegistersDescendantsOfItsBaseOnceAndInOrder) {
  TEventLog log;
  TClassFactory factory(Shape());
  factory.OnClassRegistered = log.Registered();
  factory.OnClassUnregistered = log.Unregistered();

  EXPECT_TRUE(factory.RegisterClass(Square()));
  EXPECT_TRUE(factory.RegisterClass(Shape()));  // a class inherits from itself
  // A second registration of the same class is refused and logs nothing.
  EXPECT_FALSE(factory.RegisterClass(Square()));
  EXPECT_FALSE(factory.RegisterClass(Stone()));
  EXPECT_FALSE(factory.RegisterClass(nullptr));
  EXPECT_TRUE(factory.RegisterClass(Circle()));
  // Square, Shape and Circle, in the order they were registered.
  EXPECT_EQ(factory.ClassCount(), 3);
  EXPECT_EQ(factory.Classes(0), Square());
  // An index past the end or below zero gives null rather than throwing.
  EXPECT_EQ(factory.Classes(3), nullptr);
  EXPECT_EQ(factory.Classes(-1), nullptr);
  EXPECT_EQ(factory.IndexOf(Circle()), 2);
  EXPECT_EQ(factory.IndexOf(Polygon()), -1);

  // Polygon was never registered, so there is nothing to remove and no event is logged.
  EXPECT_FALSE(factory.UnRegisterClass(Polygon()));
  EXPECT_FALSE(factory.UnRegisterClass(nullptr));
  EXPECT_TRUE(factory.UnRegisterClass(Square()));
  // Removing the first entry moves the later ones down one place.
  EXPECT_EQ(factory.Classes(0), Shape());
  EXPECT_EQ(log.Entries,
            (std::vector<Rtl::String>{u"+TSquare", u"+TShape", u"+TCircle", u"-TSquare"}));
}

TEST(ClassFactory, FindsByExactNameAndListsDescendants) {
  TClassFactory factory(Shape());
  factory.RegisterClass(Circle());
  factory.RegisterClass(Square());
  factory.RegisterClass(Polygon());
  EXPECT_EQ(factory.FindClass(u"TSquare"), Square());
  EXPECT_EQ(factory.FindClass(u"tsquare"), nullptr);
  // Unlike the class finder, GetDescendants includes the class asked about, and it keeps
  // registration order: Square was registered before Polygon.
  EXPECT_EQ(factory.GetDescendants(Polygon()), (TClassArray{Square(), Polygon()}));
  EXPECT_TRUE(factory.GetDescendants(Stone()).empty());
}

TEST(ClassFactory, WithoutABaseAcceptsNothing) {
  // Without a base class even the root object class is refused, because nothing descends from a
  // null base.
  TClassFactory factory;
  EXPECT_EQ(factory.BaseClass(), nullptr);
  EXPECT_FALSE(factory.RegisterClass(Square()));
  EXPECT_FALSE(factory.RegisterClass(Rtl::TObject::ClassInfo()));
}

// --- the assembly ---------------------------------------------------------------------------

TEST(ClassAssembly, AClassGoesToTheFactoryWithTheMostSpecificRoot) {
  // The assembly makes one factory per root and sends each class to the factory whose root is
  // nearest to it.
  TClassAssembly assembly;
  // The repeated Shape and the null entry are skipped, so only two factories are made.
  EXPECT_EQ(assembly.BeginClassHierarchies({Shape(), Polygon(), Shape(), nullptr}), 2);
  // Square goes to the Polygon factory and Circle to the Shape factory; Stone has no root and the
  // second Square is a duplicate, so two are registered.
  EXPECT_EQ(assembly.RegisterClasses({Square(), Circle(), Stone(), Square()}), 2);
  EXPECT_EQ(assembly.FindFactory(Polygon())->Classes(0), Square());
  EXPECT_EQ(assembly.FindFactory(Shape())->ClassCount(), 1);
  EXPECT_EQ(assembly.FactoryOf(Stone()), nullptr);
  // Square descends from both roots, so both factories can take it.
  EXPECT_EQ(assembly.FactoriesOf(Square()).size(), 2u);
  // FindFactories gives the factories whose root is the class or descends from it: Shape matches
  // both, Polygon only its own.
  EXPECT_EQ(assembly.FindFactories(Shape()).size(), 2u);
  EXPECT_EQ(assembly.FindFactories(Polygon()).size(), 1u);
  // Classes come factory by factory, Shape's factory first, which puts Circle before Square.
  EXPECT_EQ(assembly.GetDescendants(Shape()), (TClassArray{Circle(), Square()}));
}

TEST(ClassAssembly, TwoFactoriesWithOneRootTakeTheFirst) {
  TClassAssembly assembly;
  assembly.AddFactory(std::make_unique<TClassFactory>(Shape()));
  assembly.AddFactory(std::make_unique<TClassFactory>(Shape()));
  // A null factory is ignored, leaving a count of two.
  assembly.AddFactory(nullptr);
  EXPECT_EQ(assembly.FactoryCount(), 2);
  // With two factories sharing a root, the one added first is chosen.
  EXPECT_EQ(assembly.FactoryOf(Square()), assembly.Factories(0));
  EXPECT_TRUE(assembly.RegisterClass(Square()));
}

TEST(ClassAssembly, FindClassWithARootStopsAtTheFirstFactoryOfThatRoot) {
  TClassAssembly assembly;
  // Three factories in order: Shape (empty), Polygon (holding Square), Shape (holding Circle).
  assembly.AddFactory(std::make_unique<TClassFactory>(Shape()));
  assembly.AddFactory(std::make_unique<TClassFactory>(Polygon()));
  assembly.AddFactory(std::make_unique<TClassFactory>(Shape()));
  assembly.Factories(1)->RegisterClass(Square());
  assembly.Factories(2)->RegisterClass(Circle());

  // With only a root, the search stops at the first factory with that root, which is empty.
  EXPECT_EQ(assembly.FindClass(Shape(), u"TCircle"), nullptr);
  // With the flag false, each factory whose root is exactly Shape is searched, so Circle turns up
  // in the third one.
  EXPECT_EQ(assembly.FindClass(false, Shape(), u"TCircle"), Circle());
  // Square lives in the Polygon factory, whose root is not exactly Shape.
  EXPECT_EQ(assembly.FindClass(false, Shape(), u"TSquare"), nullptr);
  // With the flag true, factories whose root descends from Shape are searched as well.
  EXPECT_EQ(assembly.FindClass(true, Shape(), u"TSquare"), Square());
  EXPECT_EQ(assembly.FindClass(TClassArray{Shape(), Polygon()}, u"TSquare"), Square());
  EXPECT_EQ(assembly.FindClass(Stone(), u"TSquare"), nullptr);
  // With a name only, each factory is searched; TStone was never registered, so it is not found.
  EXPECT_EQ(assembly.FindClass(u"TCircle"), Circle());
  EXPECT_EQ(assembly.FindClass(u"TStone"), nullptr);
}

TEST(ClassAssembly, EventsReachFactoriesPresentAndAddedLater) {
  TEventLog log;
  TClassAssembly assembly;
  // This factory already exists when the handlers are set, and the Stone factory is made
  // afterwards; both report.
  assembly.BeginClassHierarchy(Shape());
  assembly.SetOnClassRegistered(log.Registered());
  assembly.SetOnClassUnregistered(log.Unregistered());
  assembly.BeginClassHierarchy(Stone());

  assembly.RegisterClass(Circle());
  assembly.RegisterClass(Stone());
  // Removing through the factory directly is logged too, so the handler is set on the factory
  // itself.
  assembly.FindFactory(Shape())->UnRegisterClass(Circle());
  EXPECT_EQ(log.Entries, (std::vector<Rtl::String>{u"+TCircle", u"+TStone", u"-TCircle"}));
}

TEST(ClassAssembly, RemovingHierarchiesAndFactories) {
  TClassAssembly assembly;
  assembly.BeginClassHierarchies({Shape(), Polygon(), Stone()});
  // Indexes 3 and -1 are out of range and are ignored, leaving all three factories.
  assembly.DeleteFactory(3);
  assembly.DeleteFactory(-1);
  EXPECT_EQ(assembly.FactoryCount(), 3);
  // Polygon is removed once; Circle is no root, and the second Polygon is already gone, so the
  // count is one.
  EXPECT_EQ(assembly.RemoveClassHierarchies({Polygon(), Circle(), Polygon()}), 1);
  EXPECT_FALSE(assembly.RemoveClassHierarchy(nullptr));
  // Stone moved from index 2 to 1 when Polygon's factory was removed, and moves to 0 after the
  // Shape factory is deleted.
  EXPECT_EQ(assembly.IndexOfRoot(Stone()), 1);
  assembly.DeleteFactory(0);
  EXPECT_EQ(assembly.IndexOfRoot(Stone()), 0);
  EXPECT_EQ(assembly.IndexOfRoot(Shape()), -1);
}

TEST(ClassAssembly, TheDefaultAssemblyIsOneObject) {
  // Each call returns the same object, compared by address.
  EXPECT_EQ(&DefaultClassAssembly(), &DefaultClassAssembly());
}

}  // namespace
