// Runtime layer: class descriptors and the program's class order.
#include "core/rtl/types.hpp"

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <mutex>

namespace Rtl {

// Each byte becomes one code unit, so bytes above 0x7F become U+0080 to U+00FF.
String AsciiText(const char* text) {
  String out;
  for (; *text; ++text) out.push_back(static_cast<Char>(static_cast<unsigned char>(*text)));
  return out;
}

// Walks the Parent chain from this class itself, so a class inherits from itself. A null base is
// never inherited from.
bool TClassDescriptor::InheritsFrom(TClass base) const {
  if (base == nullptr) return false;
  for (TClass c = this; c != nullptr; c = c->Parent) {
    if (c == base) return true;
  }
  return false;
}

// The nearest declaration wins: this class's own list is searched before its parents. Within one
// list, the first matching name is taken.
TClassFunction TClassDescriptor::FindClassFunction(std::u16string_view name) const {
  for (TClass c = this; c != nullptr; c = c->Parent) {
    for (const auto& [fname, function] : c->ClassFunctions) {
      if (fname == name) return function;
    }
  }
  return nullptr;
}

namespace Detail {

TClassDescriptor* NewClassDescriptor(String name, TClass parent,
                                     std::vector<std::pair<String, TClassFunction>> functions,
                                     TClassFactory factory) {
  // Descriptors live as long as the program; a deque keeps their addresses stable.
  static std::deque<TClassDescriptor> descriptors;
  TClassDescriptor& d = descriptors.emplace_back();
  d.Name = std::move(name);
  d.Parent = parent;
  d.ClassFunctions = std::move(functions);
  d.Create = factory;
  // The embedded TypeInfo points back to its descriptor, so a class type's descriptor and its
  // class reach each other.
  d.TypeInfo.Kind = TTypeKind::tkClass;
  d.TypeInfo.Name = d.Name;
  d.TypeInfo.ClassType = &d;
  return &d;
}

namespace {

std::vector<TDefinedClass>& DefinedClassList() {
  static std::vector<TDefinedClass> classes;
  return classes;
}

std::mutex& DefinedClassLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

int RecordDefinedClass(TClass (*classInfo)(), const char* file) {
  const std::lock_guard<std::mutex> guard(DefinedClassLock());
  DefinedClassList().push_back(TDefinedClass{classInfo, file});
  // The count after appending starts at 1, so the token is never 0.
  return static_cast<int>(DefinedClassList().size());
}

}  // namespace Detail

std::vector<TDefinedClass> DefinedClasses() {
  const std::lock_guard<std::mutex> guard(Detail::DefinedClassLock());
  // Returns a copy, so callers iterate without holding the lock.
  return Detail::DefinedClassList();
}

TObject::~TObject() = default;

TClass TObject::ClassInfo() {
  // The root descriptor has no parent, no class functions and no factory. It is made once, on the
  // first call.
  static const TClass info = Detail::NewClassDescriptor(u"TObject", nullptr, {}, nullptr);
  return info;
}

String TObject::ToString() const { return ClassType()->Name; }

// --- class order --------------------------------------------------------------------------------

namespace {

// A registered segment uses Source; a scoped segment has a null Source and uses Classes.
struct TSegment {
  TClassSegmentRank Rank;
  String Name;
  TClassList (*Source)() = nullptr;
  TClassList Classes;  // for scoped segments
};

// The map is keyed by id. Ids only grow, so iteration follows the order in which ids were handed
// out.
std::map<int, TSegment>& Segments() {
  static std::map<int, TSegment> segments;
  return segments;
}

/// Guards Segments() and the version counter's changes.
std::mutex& SegmentsLock() {
  static std::mutex lock;
  return lock;
}

std::atomic<std::uint64_t>& Version() {
  // Starts at 1. Each add or remove raises it under SegmentsLock.
  static std::atomic<std::uint64_t> version{1};
  return version;
}

int NextSegmentId() {
  static std::atomic<int> next{0};
  // The first id is 1.
  return ++next;
}

void AddSegment(int id, TSegment segment) {
  const std::lock_guard<std::mutex> guard(SegmentsLock());
  Segments().emplace(id, std::move(segment));
  ++Version();
}

}  // namespace

int RegisterClassSegment(TClassSegmentRank rank, String name, TClassList (*classes)()) {
  const int id = NextSegmentId();
  AddSegment(id, TSegment{rank, std::move(name), classes, {}});
  return id;
}

TClassList ProgramClasses() {
  std::vector<TSegment> ordered;
  {
    // A copy, so that the segments' sources run without the lock.
    const std::lock_guard<std::mutex> guard(SegmentsLock());
    for (const auto& [id, segment] : Segments()) ordered.push_back(segment);
  }
  // Stable by rank: segments of one rank keep their registration order.
  std::stable_sort(ordered.begin(), ordered.end(), [](const TSegment& a, const TSegment& b) {
    return static_cast<int>(a.Rank) < static_cast<int>(b.Rank);
  });
  TClassList all;
  for (const TSegment& segment : ordered) {
    // A registered segment's function runs on every call, so the result reflects what that
    // function answers now.
    const TClassList classes = segment.Source ? segment.Source() : segment.Classes;
    all.insert(all.end(), classes.begin(), classes.end());
  }
  return all;
}

std::uint64_t ClassOrderVersion() { return Version().load(); }

TScopedClassSegment::TScopedClassSegment(TClassSegmentRank rank, TClassList classes)
    : FId(NextSegmentId()) {
  AddSegment(FId, TSegment{rank, u"scoped", nullptr, std::move(classes)});
}

TScopedClassSegment::~TScopedClassSegment() {
  const std::lock_guard<std::mutex> guard(SegmentsLock());
  Segments().erase(FId);
  ++Version();
}

}  // namespace Rtl
