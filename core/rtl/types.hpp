// Runtime layer: run-time type information. One descriptor per type, compared by identity; class
// descriptors with their parent, class functions and factory; the program's class order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "core/rtl/blocks.hpp"
#include "core/rtl/string.hpp"

namespace Rtl {

enum class TTypeKind {
  tkUnknown,
  tkBoolean,
  tkInteger,  // 32- and 64-bit integers
  tkFloat,
  tkString,
  tkEnumeration,
  tkRecord,
  tkClass,
  tkDynArray,
  tkPointer,
};

struct TTypeInfo;
struct TClassDescriptor;
struct TOperatorOverload;
class TObject;

/// A type descriptor; none (nullptr) stands for no value.
using PTypeInfo = const TTypeInfo*;
/// A class reference: the descriptor of a class; none (nullptr) is no class.
using TClass = const TClassDescriptor*;

/// What the engine needs of a type: kind, declared name (no module prefix), element type of a
/// dynamic array, class of a class type, value names of an enumeration, and the operator
/// overloads a record type declares, in declaration order.
struct TTypeInfo {
  TTypeKind Kind = TTypeKind::tkUnknown;
  String Name;
  PTypeInfo ElementType = nullptr;                                 // dynamic arrays
  TClass ClassType = nullptr;                                      // classes
  std::vector<String> EnumNames;                                   // enumerations, by ordinal
  int IntegerBits = 0;                                             // integers: 32 or 64
  const std::vector<TOperatorOverload>& (*Overloads)() = nullptr;  // records
  std::size_t (*ArrayLength)(const void* items) = nullptr;         // dynamic arrays
};

/// A class function without arguments answering a Boolean (IsRealized and the like).
using TClassFunction = bool (*)();
/// The argument-free constructor of a class; none for a class that cannot be made.
using TClassFactory = std::unique_ptr<TObject> (*)();

struct TClassDescriptor {
  String Name;
  TClass Parent = nullptr;
  /// The class functions the class declares itself, by name; lookups walk the ancestry.
  std::vector<std::pair<String, TClassFunction>> ClassFunctions;
  TClassFactory Create = nullptr;
  TTypeInfo TypeInfo;  // the class type's descriptor (kind tkClass, ClassType = this)

  /// The class is base or descends from it (a class inherits from itself).
  bool InheritsFrom(TClass base) const;
  /// The class function of that name, declared here or inherited; none when absent.
  TClassFunction FindClassFunction(std::u16string_view name) const;
};

/// The root of every class that has a class descriptor. Objects made with new take their
/// memory from the per-thread block lists (core/rtl/blocks.hpp).
class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject();

  // A virtual destructor hands the size of the object's own class to operator delete.
  static void* operator new(std::size_t size) { return AllocateBlock(size); }
  static void operator delete(void* object, std::size_t size) noexcept { FreeBlock(object, size); }
  // Over-aligned classes and placement keep the general forms.
  static void* operator new(std::size_t size, std::align_val_t alignment) {
    return ::operator new(size, alignment);
  }
  static void operator delete(void* object, std::size_t, std::align_val_t alignment) noexcept {
    ::operator delete(object, alignment);
  }
  static void* operator new(std::size_t, void* place) noexcept { return place; }
  static void operator delete(void*, void*) noexcept {}

  static TClass ClassInfo();
  virtual TClass ClassType() const { return ClassInfo(); }
  /// The class name, unless a class says otherwise.
  virtual String ToString() const;
  bool InheritsFrom(TClass base) const { return ClassType()->InheritsFrom(base); }
};

/// An ASCII text as engine text.
String AsciiText(const char* text);

namespace Detail {
TClassDescriptor* NewClassDescriptor(String name, TClass parent,
                                     std::vector<std::pair<String, TClassFunction>> functions,
                                     TClassFactory factory);
}

/// Describes class T with parent P. A class function IsRealized that T declares or inherits from
/// a class below TObject is recorded by name; T is made by its default constructor when it has
/// one and is not abstract. Call it from T's ClassInfo, which keeps the result.
template <class T, class P>
TClass DescribeClass(String name) {
  static_assert(std::is_base_of_v<P, T>);
  std::vector<std::pair<String, TClassFunction>> functions;
  if constexpr (requires {
                  { T::IsRealized() } -> std::convertible_to<bool>;
                }) {
    functions.emplace_back(u"IsRealized", static_cast<TClassFunction>(&T::IsRealized));
  }
  TClassFactory factory = nullptr;
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    factory = []() -> std::unique_ptr<TObject> { return std::make_unique<T>(); };
  }
  return Detail::NewClassDescriptor(std::move(name), P::ClassInfo(), std::move(functions), factory);
}

/// A class that ZORVAN_DEFINE_CLASS defined: the function that gives its descriptor and the
/// source file that defines it.
struct TDefinedClass {
  TClass (*ClassInfo)() = nullptr;
  const char* File = "";
};

namespace Detail {
/// Notes a class that ZORVAN_DEFINE_CLASS defines, while static objects are initialised; the
/// result only initialises the macro's static.
int RecordDefinedClass(TClass (*classInfo)(), const char* file);
}  // namespace Detail

/// Every class that ZORVAN_DEFINE_CLASS defines in the linked program, in the order its files
/// were initialised. Only tests read it (to find a class that the class order leaves out):
/// nothing the program does depends on it, and no descriptor is made for it.
std::vector<TDefinedClass> DefinedClasses();

/// Declares the class descriptor of a class inside its definition; ZORVAN_DEFINE_CLASS in one
/// source file defines it, and records it among the DefinedClasses.
#define ZORVAN_CLASS(Name)          \
 public:                            \
  static ::Rtl::TClass ClassInfo(); \
  ::Rtl::TClass ClassType() const override { return ClassInfo(); }

#define ZORVAN_DEFINE_CLASS(Name, Parent)                                                          \
  ::Rtl::TClass Name::ClassInfo() {                                                                \
    static const ::Rtl::TClass info = ::Rtl::DescribeClass<Name, Parent>(::Rtl::AsciiText(#Name)); \
    return info;                                                                                   \
  }                                                                                                \
  [[maybe_unused]] static const int ZorvanDefinedClass##Name =                                     \
      ::Rtl::Detail::RecordDefinedClass(&Name::ClassInfo, __FILE__);

// --- The program's class order ----------------------------------------------------------------
//
// C++ cannot enumerate the classes of a program, so each layer that has registrable classes
// declares them in one ordered list (a segment). The class order is the segments by rank, each
// in its own order: the plug-in families first, then the engine's own classes.

enum class TClassSegmentRank { csPlugIn = 0, csEngine = 1, csTest = 2 };

using TClassList = std::vector<TClass>;

/// Adds a segment for the life of the program; returns a token for static registration.
int RegisterClassSegment(TClassSegmentRank rank, String name, TClassList (*classes)());

/// Every class of the program in the class order.
TClassList ProgramClasses();

/// A number that changes whenever a segment is added or removed, so that lists derived from
/// the class order can tell when they are out of date.
std::uint64_t ClassOrderVersion();

/// A segment present for the life of this object (tests).
class TScopedClassSegment {
 public:
  TScopedClassSegment(TClassSegmentRank rank, TClassList classes);
  ~TScopedClassSegment();
  TScopedClassSegment(const TScopedClassSegment&) = delete;
  TScopedClassSegment& operator=(const TScopedClassSegment&) = delete;

 private:
  int FId;
};

}  // namespace Rtl
