// Test helper shared by the layers' tests: a call raises exactly one exception class with one
// message.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "core/rtl/exceptions.hpp"
#include "core/rtl/string.hpp"

namespace TestSupport {

/// f raises exactly E (not a descendant) with that message.
template <class E, class F>
void ExpectRaises(F&& f, const std::string& message) {
  try {
    f();
    ADD_FAILURE() << "nothing raised; expected: " << message;
  } catch (const Rtl::Exception& e) {
    EXPECT_EQ(typeid(e), typeid(E)) << "raised " << typeid(e).name() << ": " << e.what();
    EXPECT_EQ(Rtl::ToUtf8(e.Message()), message);
  }
}

}  // namespace TestSupport
