// Base.Assemblies: the class search over the program's class order (TClassFinder), a box for one
// class reference, and a general registry of classes grouped by root class with its events.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "core/rtl/string.hpp"
#include "core/rtl/types.hpp"

namespace Zuvevoru {
/// Registers the engine's own segment of the class order, once; later calls do nothing. It is
/// defined beside the engine's one list of classes (core/assembly.cpp). The class search calls
/// it, so that list is linked into every program that searches, whatever the order of static
/// initialisation.
void RegisterEngineClasses();
}  // namespace Zuvevoru

namespace Base {

using TClassArray = Rtl::TClassList;

/// Class-level questions about the program's classes; no instances.
struct TClassFinder {
  /// it has a parent, inherits from baseClass and is not baseClass itself.
  static bool IsDescendant(Rtl::TClass it, Rtl::TClass baseClass);
  /// classes := every class of the program, in the class order, that descends from baseClass;
  /// the result is its length.
  static int FindAllDescendants(Rtl::TClass baseClass, TClassArray& classes);
  /// The same, leaving out every class for which IsAbstract(class, notAbstract) holds. An
  /// exception raised by a class function passes to the caller.
  static int FindAllDescendants(Rtl::TClass baseClass, TClassArray& classes,
                                std::u16string_view notAbstract);
  /// The classes FindAllDescendants finds, without those IsClassGeneric holds for, in the class
  /// order. The list is shared and never changes; a later change of the class order gives a
  /// new one.
  static std::shared_ptr<const TClassArray> NonGenericDescendants(Rtl::TClass baseClass);
  /// Does nothing: the class order of this program is declared, not discovered.
  static void InstantiateClass(Rtl::TClass aClass);
  /// The class name is that of an instance of a generic template (it holds "<" or ">").
  static bool IsClassGeneric(Rtl::TClass aClass);
  /// True for none and for a class without the class function cMethod; otherwise the negation
  /// of that function's answer.
  static bool IsAbstract(Rtl::TClass aClass, std::u16string_view cMethod);
};

/// What a module works out from the class order once per version of it (the realized classes
/// of a root, and what follows from them), shared read-only by every user until the order
/// changes. Make runs without the lock; what it raises passes to the caller, and nothing is
/// kept, so the next question makes it again. made, when given, tells whether this question
/// made the value.
template <class T>
class TClassOrderCache {
 public:
  template <class Make>
  std::shared_ptr<const T> Get(Make make, bool* made = nullptr) {
    Zuvevoru::RegisterEngineClasses();
    if (made != nullptr) *made = false;
    // Read before making: a change meanwhile leaves the value tagged with an old version, so
    // the next question makes it again.
    const std::uint64_t version = Rtl::ClassOrderVersion();
    {
      const std::lock_guard<std::mutex> guard(FLock);
      if (FValue != nullptr && FVersion == version) return FValue;
    }
    std::shared_ptr<const T> value = make();
    if (made != nullptr) *made = true;
    const std::lock_guard<std::mutex> guard(FLock);
    FValue = value;
    FVersion = version;
    return value;
  }

 private:
  std::mutex FLock;
  std::uint64_t FVersion = 0;  // no version of the class order is 0
  std::shared_ptr<const T> FValue;
};

/// A box for one class reference.
class TClassContainer : public Rtl::TObject {
  ZORVAN_CLASS(TClassContainer)
 public:
  explicit TClassContainer(Rtl::TClass aClass) : Value(aClass) {}
  Rtl::TClass Value;
};

/// Called with the class that was registered or unregistered.
using TClassRegisteredEvent = std::function<void(Rtl::TClass)>;

/// The classes registered below one base class, in registration order.
class TClassFactory : public Rtl::TObject {
  ZORVAN_CLASS(TClassFactory)
 public:
  /// A factory without a base class accepts nothing.
  explicit TClassFactory(Rtl::TClass base = nullptr);

  /// Index of aClass among the registered classes; -1 when absent.
  virtual int IndexOf(Rtl::TClass aClass) const;
  /// Appends aClass when it inherits from the base class and is not registered yet.
  virtual bool RegisterClass(Rtl::TClass aClass);
  virtual bool UnRegisterClass(Rtl::TClass aClass);
  /// The first registered class of exactly that name; none when absent.
  virtual Rtl::TClass FindClass(std::u16string_view aName) const;

  /// The class at index; none outside the range.
  Rtl::TClass Classes(int index) const;
  int ClassCount() const { return static_cast<int>(FClasses.size()); }
  Rtl::TClass BaseClass() const { return FBaseClass; }
  /// The registered classes that inherit from base (base itself included), in order.
  TClassArray GetDescendants(Rtl::TClass base) const;

  TClassRegisteredEvent OnClassRegistered;
  TClassRegisteredEvent OnClassUnregistered;

 private:
  Rtl::TClass FBaseClass = nullptr;
  TClassArray FClasses;
};

/// Factories referenced, not owned.
using TClassFactories = std::vector<TClassFactory*>;

/// Factories of classes grouped by root class; it owns its factories.
class TClassAssembly : public Rtl::TObject {
  ZORVAN_CLASS(TClassAssembly)
 public:
  TClassAssembly() = default;
  /// Frees every factory; a factory whose destruction fails does not keep the others alive.
  ~TClassAssembly() override;

  /// Index of the first factory with exactly that root; -1 when none.
  virtual int IndexOfRoot(Rtl::TClass root) const;
  /// Appends the factory (none is ignored) and gives it both of the assembly's events.
  virtual void AddFactory(std::unique_ptr<TClassFactory> factory);
  /// Removes and frees the factory at index; an index out of range is ignored.
  virtual void DeleteFactory(int index);
  /// The factories whose base class aClass inherits from, in factory order.
  virtual TClassFactories FactoriesOf(Rtl::TClass aClass) const;
  /// The factory with the most specific root among FactoriesOf(aClass); none when none.
  virtual TClassFactory* FactoryOf(Rtl::TClass aClass) const;
  virtual bool BeginClassHierarchy(Rtl::TClass rootClass);
  virtual bool RemoveClassHierarchy(Rtl::TClass rootClass);
  /// The single forms applied in order; the result is the number of successes.
  virtual int BeginClassHierarchies(const TClassArray& rootClasses);
  virtual int RemoveClassHierarchies(const TClassArray& rootClasses);
  virtual bool RegisterClass(Rtl::TClass aClass);
  virtual int RegisterClasses(const TClassArray& classes);
  /// The first class of that name known to any factory, in factory order.
  virtual Rtl::TClass FindClass(std::u16string_view aName) const;
  /// The answer of the first factory with exactly that root (even when it has no such class).
  virtual Rtl::TClass FindClass(Rtl::TClass root, std::u16string_view aName) const;
  /// Asks every factory with that root (or, by inheritance, a root below it) in order.
  virtual Rtl::TClass FindClass(bool byInheritance, Rtl::TClass root,
                                std::u16string_view aName) const;
  virtual Rtl::TClass FindClass(const TClassArray& roots, std::u16string_view aName) const;
  virtual TClassFactory* FindFactory(Rtl::TClass root) const;
  /// The factories whose base class inherits from base, in order.
  virtual TClassFactories FindFactories(Rtl::TClass base) const;

  /// Every factory's GetDescendants(base), concatenated in factory order.
  TClassArray GetDescendants(Rtl::TClass base) const;
  int FactoryCount() const { return static_cast<int>(FFactories.size()); }
  TClassFactory* Factories(int index) const;

  const TClassRegisteredEvent& OnClassRegistered() const { return FOnClassRegistered; }
  const TClassRegisteredEvent& OnClassUnregistered() const { return FOnClassUnregistered; }
  /// Stores the handler and copies it into every factory present.
  void SetOnClassRegistered(TClassRegisteredEvent handler);
  void SetOnClassUnregistered(TClassRegisteredEvent handler);

 private:
  TClassRegisteredEvent FOnClassRegistered;
  TClassRegisteredEvent FOnClassUnregistered;
  std::vector<std::unique_ptr<TClassFactory>> FFactories;
};

/// The process-wide assembly, made on first use and freed at the end of the program; nothing in
/// the engine reads it.
TClassAssembly& DefaultClassAssembly();

}  // namespace Base
