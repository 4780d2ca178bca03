// Base.Assemblies: the class search, the class factories and the class assembly.
#include "core/base_assemblies.hpp"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "core/base_utilities.hpp"

namespace Base {

// --- TClassFinder -------------------------------------------------------------------------------

bool TClassFinder::IsDescendant(Rtl::TClass it, Rtl::TClass baseClass) {
  // The checks run left to right, so a null class is never dereferenced. A class without a parent
  // is never a descendant, and baseClass itself is left out explicitly, so only strict descendants
  // pass.
  return it != nullptr && it->Parent != nullptr && it != baseClass && it->InheritsFrom(baseClass);
}

namespace {

/// The descendants of one base class, found once per version of the class order.
struct TDescendants {
  // Every descendant of the base, generic or not, in class order.
  TClassArray All;
  // Held by a shared pointer so that a caller of NonGenericDescendants keeps its list alive even
  // after a version change clears the cache entry that made it.
  std::shared_ptr<const TClassArray> NonGeneric;
};

/// The search results by base class, valid for one version of the class order. Every automatic
/// set of every translator asks for the same few bases, and the class order changes only when a
/// segment is added or removed.
class TDescendantCache {
 public:
  // Answers from the map while the class order keeps the version seen at the last clear. For
  // example, entries made under version 5 are all dropped the first time a question arrives under
  // version 6.
  std::shared_ptr<const TDescendants> Find(Rtl::TClass baseClass) {
    // Read before the search: a change during it leaves the entry tagged with an old version,
    // so the next question searches again.
    const std::uint64_t version = Rtl::ClassOrderVersion();
    // The lock is held through Search. Two threads asking first for the same base therefore share
    // one search, and each sees the other's finished entry.
    const std::lock_guard<std::mutex> guard(FLock);
    if (version != FVersion) {
      FEntries.clear();
      FVersion = version;
    }
    // operator[] inserts a null pointer for a base not asked before. The test below fills it. If
    // Search throws, the entry stays null and the next question searches again.
    std::shared_ptr<const TDescendants>& entry = FEntries[baseClass];
    if (entry == nullptr) entry = Search(baseClass);
    return entry;
  }

 private:
  // Walks ProgramClasses once, so All and NonGeneric both keep the class order, and NonGeneric is
  // a subsequence of All.
  static std::shared_ptr<const TDescendants> Search(Rtl::TClass baseClass) {
    auto found = std::make_shared<TDescendants>();
    TClassArray nonGeneric;
    for (Rtl::TClass c : Rtl::ProgramClasses()) {
      if (!TClassFinder::IsDescendant(c, baseClass)) continue;
      found->All.push_back(c);
      if (!TClassFinder::IsClassGeneric(c)) nonGeneric.push_back(c);
    }
    // Frozen as const so every holder can share it without copying or locking.
    found->NonGeneric = std::make_shared<const TClassArray>(std::move(nonGeneric));
    return found;
  }

  std::mutex FLock;
  // Because no real version is 0, the first Find always takes the clearing branch and records the
  // current version.
  std::uint64_t FVersion = 0;  // no version of the class order is 0
  std::unordered_map<Rtl::TClass, std::shared_ptr<const TDescendants>> FEntries;
};

// Registers the engine segment before any search. A search made during another module's static
// initialisation, before assembly.cpp's own start-up registration, still sees the engine's
// classes.
std::shared_ptr<const TDescendants> CachedDescendants(Rtl::TClass baseClass) {
  Zuvevoru::RegisterEngineClasses();
  // A function-local static, built on first use, so the cache exists whenever this is first
  // called.
  static TDescendantCache cache;
  return cache.Find(baseClass);
}

}  // namespace

// Copies the cached list into the caller's array; the cache itself is untouched.
int TClassFinder::FindAllDescendants(Rtl::TClass baseClass, TClassArray& classes) {
  classes = CachedDescendants(baseClass)->All;
  return static_cast<int>(classes.size());
}

// The filter runs on every call and is not cached, because notAbstract can differ from call to
// call.
int TClassFinder::FindAllDescendants(Rtl::TClass baseClass, TClassArray& classes,
                                     std::u16string_view notAbstract) {
  const std::shared_ptr<const TDescendants> found = CachedDescendants(baseClass);
  // Cleared first. If a class function throws, classes holds only the classes accepted before that
  // one.
  classes.clear();
  for (Rtl::TClass c : found->All) {
    if (!IsAbstract(c, notAbstract)) classes.push_back(c);
  }
  return static_cast<int>(classes.size());
}

std::shared_ptr<const TClassArray> TClassFinder::NonGenericDescendants(Rtl::TClass baseClass) {
  return CachedDescendants(baseClass)->NonGeneric;
}

void TClassFinder::InstantiateClass(Rtl::TClass) {}

bool TClassFinder::IsClassGeneric(Rtl::TClass aClass) {
  // Any '<' or '>' anywhere in the name makes the class generic.
  return aClass != nullptr && aClass->Name.find_first_of(u"<>") != Rtl::String::npos;
}

// For example, a class that lacks cMethod counts as abstract, while one whose cMethod returns true
// does not.
bool TClassFinder::IsAbstract(Rtl::TClass aClass, std::u16string_view cMethod) {
  if (aClass == nullptr) return true;
  const Rtl::TClassFunction function = aClass->FindClassFunction(cMethod);
  return function == nullptr || !function();
}

// --- TClassContainer, TClassFactory ----------------------------------------------------------

ZORVAN_DEFINE_CLASS(TClassContainer, Rtl::TObject)
ZORVAN_DEFINE_CLASS(TClassFactory, Rtl::TObject)

TClassFactory::TClassFactory(Rtl::TClass base) : FBaseClass(base) {}

// A linear search in registration order; -1 when absent.
int TClassFactory::IndexOf(Rtl::TClass aClass) const {
  const auto it = std::find(FClasses.begin(), FClasses.end(), aClass);
  return it == FClasses.end() ? -1 : static_cast<int>(it - FClasses.begin());
}

bool TClassFactory::RegisterClass(Rtl::TClass aClass) {
  // Refuses null, classes outside the base's hierarchy and a second registration of the same
  // class. Each class therefore appears at most once per factory.
  if (aClass == nullptr || !aClass->InheritsFrom(FBaseClass) || IndexOf(aClass) >= 0) {
    return false;
  }
  FClasses.push_back(aClass);
  // Fired after the append, so a handler already finds the class through this factory.
  if (OnClassRegistered) OnClassRegistered(aClass);
  return true;
}

bool TClassFactory::UnRegisterClass(Rtl::TClass aClass) {
  const int index = aClass == nullptr ? -1 : IndexOf(aClass);
  if (index < 0) return false;
  FClasses.erase(FClasses.begin() + index);
  // Fired after the erase, so a handler no longer finds the class here.
  if (OnClassUnregistered) OnClassUnregistered(aClass);
  return true;
}

// Exact comparison of the UTF-16 names. The first match in registration order wins.
Rtl::TClass TClassFactory::FindClass(std::u16string_view aName) const {
  for (Rtl::TClass c : FClasses) {
    if (c->Name == aName) return c;
  }
  return nullptr;
}

Rtl::TClass TClassFactory::Classes(int index) const {
  return index < 0 || index >= ClassCount() ? nullptr : FClasses[index];
}

TClassArray TClassFactory::GetDescendants(Rtl::TClass base) const {
  TClassArray result;
  for (Rtl::TClass c : FClasses) {
    if (c->InheritsFrom(base)) result.push_back(c);
  }
  return result;
}

// --- TClassAssembly -----------------------------------------------------------------------------

ZORVAN_DEFINE_CLASS(TClassAssembly, Rtl::TObject)

TClassAssembly::~TClassAssembly() {
  // Each factory is handed to DestroyObject separately, so an exception from one cannot skip the
  // rest. The errors text is discarded.
  for (auto& factory : FFactories) {
    // A failing factory is still destroyed (DestroyObject owns it) and its failure goes nowhere:
    // the assembly is being destroyed and must free the others.
    try {
      Rtl::String errors;
      Detail::DestroyObject(std::move(factory), errors);
    } catch (...) {
    }
  }
}

int TClassAssembly::IndexOfRoot(Rtl::TClass root) const {
  for (std::size_t i = 0; i < FFactories.size(); ++i) {
    if (FFactories[i]->BaseClass() == root) return static_cast<int>(i);
  }
  return -1;
}

// Copies the assembly's current handlers. A factory added after SetOnClassRegistered reports the
// same way as older ones.
void TClassAssembly::AddFactory(std::unique_ptr<TClassFactory> factory) {
  if (factory == nullptr) return;
  factory->OnClassRegistered = FOnClassRegistered;
  factory->OnClassUnregistered = FOnClassUnregistered;
  FFactories.push_back(std::move(factory));
}

void TClassAssembly::DeleteFactory(int index) {
  if (index < 0 || index >= FactoryCount()) return;
  // Moved out before the erase, so the factory is destroyed only after it has left FFactories.
  std::unique_ptr<TClassFactory> removed = std::move(FFactories[index]);
  FFactories.erase(FFactories.begin() + index);
}

TClassFactories TClassAssembly::FactoriesOf(Rtl::TClass aClass) const {
  TClassFactories result;
  if (aClass == nullptr) return result;
  for (const auto& factory : FFactories) {
    // Factory order is kept, and overlapping roots give several candidates.
    if (aClass->InheritsFrom(factory->BaseClass())) result.push_back(factory.get());
  }
  return result;
}

// For example, with roots A and B where B inherits from A, a class C below B gets candidates [A,
// B]. A is skipped because B lies below it, so B is returned.
TClassFactory* TClassAssembly::FactoryOf(Rtl::TClass aClass) const {
  const TClassFactories candidates = FactoriesOf(aClass);
  // The most specific root: no other candidate's root lies strictly below it. Two factories with
  // the same root do not exclude each other, so the first of them is taken.
  for (TClassFactory* f : candidates) {
    const bool moreSpecificExists =
        std::any_of(candidates.begin(), candidates.end(), [f](const TClassFactory* g) {
          return g->BaseClass() != f->BaseClass() && g->BaseClass()->InheritsFrom(f->BaseClass());
        });
    if (!moreSpecificExists) return f;
  }
  // Reached only when FactoriesOf found no factory.
  return nullptr;
}

bool TClassAssembly::BeginClassHierarchy(Rtl::TClass rootClass) {
  // One factory per root through this path; a root already present is refused.
  if (rootClass == nullptr || IndexOfRoot(rootClass) >= 0) return false;
  AddFactory(std::make_unique<TClassFactory>(rootClass));
  return true;
}

bool TClassAssembly::RemoveClassHierarchy(Rtl::TClass rootClass) {
  const int index = rootClass == nullptr ? -1 : IndexOfRoot(rootClass);
  if (index < 0) return false;
  DeleteFactory(index);
  return true;
}

int TClassAssembly::BeginClassHierarchies(const TClassArray& rootClasses) {
  int successes = 0;
  for (Rtl::TClass root : rootClasses) successes += BeginClassHierarchy(root) ? 1 : 0;
  return successes;
}

int TClassAssembly::RemoveClassHierarchies(const TClassArray& rootClasses) {
  int successes = 0;
  for (Rtl::TClass root : rootClasses) successes += RemoveClassHierarchy(root) ? 1 : 0;
  return successes;
}

bool TClassAssembly::RegisterClass(Rtl::TClass aClass) {
  TClassFactory* factory = FactoryOf(aClass);
  // The class goes only to the most specific factory, not to every factory whose root it inherits
  // from.
  return factory != nullptr && factory->RegisterClass(aClass);
}

int TClassAssembly::RegisterClasses(const TClassArray& classes) {
  int successes = 0;
  for (Rtl::TClass c : classes) successes += RegisterClass(c) ? 1 : 0;
  return successes;
}

Rtl::TClass TClassAssembly::FindClass(std::u16string_view aName) const {
  for (const auto& factory : FFactories) {
    if (Rtl::TClass found = factory->FindClass(aName)) return found;
  }
  return nullptr;
}

Rtl::TClass TClassAssembly::FindClass(Rtl::TClass root, std::u16string_view aName) const {
  const int index = IndexOfRoot(root);
  // Only the first factory with that exact root is asked. A later factory with the same root,
  // added through AddFactory, is never consulted here.
  return index < 0 ? nullptr : FFactories[index]->FindClass(aName);
}

Rtl::TClass TClassAssembly::FindClass(bool byInheritance, Rtl::TClass root,
                                      std::u16string_view aName) const {
  for (const auto& factory : FFactories) {
    const Rtl::TClass base = factory->BaseClass();
    const bool asked =
        base == root || (byInheritance && base != nullptr && base->InheritsFrom(root));
    if (!asked) continue;
    if (Rtl::TClass found = factory->FindClass(aName)) return found;
  }
  return nullptr;
}

Rtl::TClass TClassAssembly::FindClass(const TClassArray& roots, std::u16string_view aName) const {
  for (Rtl::TClass root : roots) {
    // Roots are tried in the given order, and the first hit ends the search.
    if (Rtl::TClass found = FindClass(root, aName)) return found;
  }
  return nullptr;
}

TClassFactory* TClassAssembly::FindFactory(Rtl::TClass root) const {
  const int index = IndexOfRoot(root);
  return index < 0 ? nullptr : FFactories[index].get();
}

TClassFactories TClassAssembly::FindFactories(Rtl::TClass base) const {
  TClassFactories result;
  for (const auto& factory : FFactories) {
    const Rtl::TClass root = factory->BaseClass();
    // The factory whose root equals base is included as well; a factory without a root is skipped.
    if (root != nullptr && root->InheritsFrom(base)) result.push_back(factory.get());
  }
  return result;
}

TClassArray TClassAssembly::GetDescendants(Rtl::TClass base) const {
  TClassArray result;
  for (const auto& factory : FFactories) {
    const TClassArray part = factory->GetDescendants(base);
    // A class registered in several factories appears once for each of them.
    result.insert(result.end(), part.begin(), part.end());
  }
  return result;
}

TClassFactory* TClassAssembly::Factories(int index) const {
  return index < 0 || index >= FactoryCount() ? nullptr : FFactories[index].get();
}

void TClassAssembly::SetOnClassRegistered(TClassRegisteredEvent handler) {
  FOnClassRegistered = std::move(handler);
  // Overwrites the handler in every existing factory, including one set directly on a factory.
  for (const auto& factory : FFactories) factory->OnClassRegistered = FOnClassRegistered;
}

void TClassAssembly::SetOnClassUnregistered(TClassRegisteredEvent handler) {
  FOnClassUnregistered = std::move(handler);
  for (const auto& factory : FFactories) factory->OnClassUnregistered = FOnClassUnregistered;
}

TClassAssembly& DefaultClassAssembly() {
  // A function-local static: built on first call and destroyed at program exit.
  static TClassAssembly assembly;
  return assembly;
}

}  // namespace Base
