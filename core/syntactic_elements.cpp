// Zuvevoru.Syntactic.Elements: the texts of the alphabet's records.
#include "core/syntactic_elements.hpp"

namespace Zuvevoru {

Rtl::String TSymbolPair::ToString() const { return Rtl::String{FOpening, FClosing}; }

Rtl::String TPairIndexes::ToString() const {
  return Rtl::Format(u"PairIndexes (%d,%d):%d",
                     {Rtl::IntToStr(FIndex1), Rtl::IntToStr(FIndex2), Rtl::IntToStr(Count())});
}

}  // namespace Zuvevoru
