// Runtime layer: class descriptors and the program's class order.
#include "core/rtl/types.hpp"

#include <algorithm>
#include <deque>
#include <map>

namespace Rtl {

String AsciiText(const char* text) {
  String out;
  for (; *text; ++text) out.push_back(static_cast<Char>(static_cast<unsigned char>(*text)));
  return out;
}

bool TClassDescriptor::InheritsFrom(TClass base) const {
  if (base == nullptr) return false;
  for (TClass c = this; c != nullptr; c = c->Parent) {
    if (c == base) return true;
  }
  return false;
}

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
  d.TypeInfo.Kind = TTypeKind::tkClass;
  d.TypeInfo.Name = d.Name;
  d.TypeInfo.ClassType = &d;
  return &d;
}

}  // namespace Detail

TObject::~TObject() = default;

TClass TObject::ClassInfo() {
  static const TClass info = Detail::NewClassDescriptor(u"TObject", nullptr, {}, nullptr);
  return info;
}

String TObject::ToString() const { return ClassType()->Name; }

// --- class order --------------------------------------------------------------------------------

namespace {

struct TSegment {
  TClassSegmentRank Rank;
  String Name;
  TClassList (*Source)() = nullptr;
  TClassList Classes;  // for scoped segments
};

std::map<int, TSegment>& Segments() {
  static std::map<int, TSegment> segments;
  return segments;
}

int NextSegmentId() {
  static int next = 0;
  return ++next;
}

}  // namespace

int RegisterClassSegment(TClassSegmentRank rank, String name, TClassList (*classes)()) {
  const int id = NextSegmentId();
  Segments().emplace(id, TSegment{rank, std::move(name), classes, {}});
  return id;
}

TClassList ProgramClasses() {
  std::vector<const TSegment*> ordered;
  for (const auto& [id, segment] : Segments()) ordered.push_back(&segment);
  // Stable by rank: segments of one rank keep their registration order.
  std::stable_sort(ordered.begin(), ordered.end(), [](const TSegment* a, const TSegment* b) {
    return static_cast<int>(a->Rank) < static_cast<int>(b->Rank);
  });
  TClassList all;
  for (const TSegment* segment : ordered) {
    const TClassList classes = segment->Source ? segment->Source() : segment->Classes;
    all.insert(all.end(), classes.begin(), classes.end());
  }
  return all;
}

TScopedClassSegment::TScopedClassSegment(TClassSegmentRank rank, TClassList classes)
    : FId(NextSegmentId()) {
  Segments().emplace(FId, TSegment{rank, u"scoped", nullptr, std::move(classes)});
}

TScopedClassSegment::~TScopedClassSegment() { Segments().erase(FId); }

}  // namespace Rtl
