// Base.Utilities: type-name words, array searches and the freeing of object arrays.
#include "core/base_utilities.hpp"

#include <algorithm>

#include "core/rtl/exceptions.hpp"

namespace Base {

namespace {

bool IsUpperOrDigit(Rtl::Char c) {
  return UpperCaseLetters.Contains(c) || DecimalDigits.Contains(c);
}

// A type letter followed by an upper-case letter starts at position i (0-based) of s.
bool TypeLetterAt(const Rtl::String& s, std::size_t i) {
  return i + 1 < s.size() && TypePrefixes.Contains(s[i]) && UpperCaseLetters.Contains(s[i + 1]);
}

// A word begins at position i (0-based, i >= 1): after a lower-case letter, or where an
// upper-case letter or digit is followed by a lower-case letter.
bool WordBoundaryBefore(const Rtl::String& s, std::size_t i) {
  if (!IsUpperOrDigit(s[i])) return false;
  return LowerCaseLetters.Contains(s[i - 1]) ||
         (i + 1 < s.size() && LowerCaseLetters.Contains(s[i + 1]));
}

}  // namespace

bool AllUpperOrDigits(std::u16string_view s) {
  return std::all_of(s.begin(), s.end(), IsUpperOrDigit);
}

void StripLowerPrefix(Rtl::String& s) {
  const auto first = std::find_if_not(s.begin(), s.end(),
                                      [](Rtl::Char c) { return LowerCaseLetters.Contains(c); });
  if (first != s.end()) s.erase(s.begin(), first);
}

void StripTypePrefix(Rtl::String& s) {
  if (s.size() < 2) return;
  if (TypeLetterAt(s, 0)) s.erase(0, 1);
  // From the end towards the start, so that each deletion leaves the positions still to be
  // visited where they were.
  for (std::size_t p = s.size(); p-- > 0;) {
    if (s[p] == u'<' && TypeLetterAt(s, p + 1)) s.erase(p + 1, 1);
  }
}

Rtl::String SplitCamelCase(const Rtl::String& s) {
  if (AllUpperOrDigits(s)) return s;
  Rtl::String out;
  out.reserve(s.size() + s.size() / 2);
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (i > 0 && WordBoundaryBefore(s, i)) out.push_back(u' ');
    out.push_back(s[i]);
  }
  return out;
}

Rtl::String PrettyClassName(Rtl::String s) {
  StripTypePrefix(s);
  return SplitCamelCase(s);
}

Rtl::String PrettyEnumName(Rtl::String s) {
  StripLowerPrefix(s);
  return SplitCamelCase(s);
}

void EnumNames(Rtl::PTypeInfo type, bool pretty, std::vector<Rtl::String>& names) {
  names.clear();
  if (type == nullptr || type->Kind != Rtl::TTypeKind::tkEnumeration) return;
  names.reserve(type->EnumNames.size());
  for (const Rtl::String& name : type->EnumNames) {
    names.push_back(pretty ? PrettyEnumName(name) : name);
  }
}

int IndexOfString(const Rtl::String& s, const std::vector<Rtl::String>& values) {
  const auto found = std::find(values.begin(), values.end(), s);
  return found == values.end() ? -1 : static_cast<int>(found - values.begin());
}

int AppendClasses(const Rtl::TClassList& source, Rtl::TClassList& target) {
  if (&source == &target) {
    // Inserting a vector's own range into itself is undefined; append a copy instead.
    const Rtl::TClassList copy = source;
    return AppendClasses(copy, target);
  }
  target.insert(target.end(), source.begin(), source.end());
  return static_cast<int>(target.size()) - 1;
}

namespace Detail {

TClassNameMatcher::TClassNameMatcher(const Rtl::String& name, bool pretty)
    : FName(name), FPrettyName(pretty ? PrettyClassName(name) : Rtl::String()), FPretty(pretty) {}

bool TClassNameMatcher::operator()(const Rtl::String& className) const {
  if (className == FName) return true;
  if (!FPretty) return false;
  const Rtl::String prettyClass = PrettyClassName(className);
  return prettyClass == FName || prettyClass == FPrettyName;
}

bool DestroyObject(std::unique_ptr<Rtl::TObject> object, Rtl::String& errors) {
  // The object is owned here: it is destroyed when this function ends, whether the hook
  // returned, raised an engine exception, or raised anything else.
  auto* hook = dynamic_cast<IBeforeDestruction*>(object.get());
  if (hook == nullptr) return true;
  try {
    hook->BeforeDestruction();
  } catch (const Rtl::Exception& e) {
    errors.push_back(u'\r');
    errors += e.Message();
    return false;
  }
  return true;
}

}  // namespace Detail

}  // namespace Base
