// Runtime layer: the root exception class.
#include "core/rtl/exceptions.hpp"

#include <utility>

namespace Rtl {

Exception::Exception(String message) { SetMessage(std::move(message)); }

Exception::~Exception() = default;

void Exception::SetMessage(String message) {
  FMessage = std::move(message);
  FUtf8 = ToUtf8(FMessage);
}

}  // namespace Rtl
