// The message of any exception (the one function every boundary takes its message from): the
// engine's own keep theirs, memory that ran out and every other exception get the engine's texts,
// never the library's own.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <future>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <typeinfo>
#include <variant>

#include "core/exceptions.hpp"
#include "core/messages.hpp"
#include "core/rtl/exceptions.hpp"

using namespace Rtl;

namespace {

/// An exception of the standard library's root with a text of its own.
class TLibraryLike : public std::exception {
 public:
  // Derives from std::exception alone and so matches none of the library's narrower kinds. Its
  // expected message is the general one for library exceptions, and its own text must not leak
  // into it.
  const char* what() const noexcept override { return "a text of its own"; }
};

struct TMessageCase {
  // Labels the case in failure output.
  const char* Name;
  // An exception_ptr can carry any thrown object, including an int, or nothing at all. This covers
  // the cases where no exception class exists.
  std::exception_ptr Exception;
  // The expected text in UTF-16, compared with the result after both are converted to UTF-8.
  const char16_t* Message;
  /// The library's text, which the message must not hold; none for the engine's exceptions
  /// and where the kind's words are the library's text.
  const char* LibraryText;
};

// Wraps an exception object as if it had been thrown, so each case keeps its own exception after
// this call returns.
template <class E>
std::exception_ptr Raised(E e) {
  return std::make_exception_ptr(std::move(e));
}

// Derived classes get the text of their nearest named kind. std::future_error derives from
// std::logic_error and expects the logic error text; std::bad_array_new_length derives from
// std::bad_alloc and expects "Out of memory."; std::system_error has its own text although it
// derives from std::runtime_error.
TEST(ExceptionMessage, EachKindHasTheEnginesMessage) {
  // Fault: the boundaries showed what() of a library exception: "std::bad_alloc",
  // "basic_string::_M_create".
  const TMessageCase cases[] = {
      {"an engine exception", Raised(Zuvevoru::EIndexCount(2, 1)),
       u"Error of index count. Expected 2 got 1.", nullptr},
      {"a platform exception", Raised(EZeroDivide(String(SZeroDivide))),
       u"Floating point division by zero", nullptr},
      {"the root itself", Raised(Exception(u"plain")), u"plain", nullptr},
      {"memory that ran out", Raised(std::bad_alloc()), u"Out of memory.", "std::bad_alloc"},
      {"an array of no possible length", Raised(std::bad_array_new_length()), u"Out of memory.",
       "std::bad_array_new_length"},
      {"a string beyond its bound", Raised(std::length_error("basic_string::_M_create")),
       u"Internal fault (length error).", "basic_string::_M_create"},
      {"an index out of range", Raised(std::out_of_range("vector::_M_range_check")),
       u"Internal fault (out of range).", "vector::_M_range_check"},
      {"an invalid argument", Raised(std::invalid_argument("stoi")),
       u"Internal fault (invalid argument).", "stoi"},
      {"a domain error", Raised(std::domain_error("what of domain_error")),
       u"Internal fault (domain error).", "what of domain_error"},
      {"another logic error", Raised(std::logic_error("what of logic_error")),
       u"Internal fault (logic error).", "what of logic_error"},
      {"a future's error", Raised(std::future_error(std::future_errc::no_state)),
       u"Internal fault (logic error).", "No associated state"},
      {"an overflow", Raised(std::overflow_error("what of overflow_error")),
       u"Internal fault (overflow error).", "what of overflow_error"},
      {"an underflow", Raised(std::underflow_error("what of underflow_error")),
       u"Internal fault (underflow error).", "what of underflow_error"},
      {"a range error", Raised(std::range_error("what of range_error")),
       u"Internal fault (range error).", "what of range_error"},
      {"a system error", Raised(std::system_error(std::make_error_code(std::errc::io_error))),
       u"Internal fault (system error).", "Input/output error"},
      {"another runtime error", Raised(std::runtime_error("what of runtime_error")),
       u"Internal fault (runtime error).", "what of runtime_error"},
      {"a bad cast", Raised(std::bad_cast()), u"Internal fault (bad cast).", "std::bad_cast"},
      {"a bad type identification", Raised(std::bad_typeid()),
       u"Internal fault (bad type identification).", "std::bad_typeid"},
      {"an empty function called", Raised(std::bad_function_call()),
       u"Internal fault (bad function call).", "bad_function_call"},
      {"an empty optional read", Raised(std::bad_optional_access()),
       u"Internal fault (bad optional access).", nullptr},
      {"a variant read as another", Raised(std::bad_variant_access()),
       u"Internal fault (bad variant access).", nullptr},
      {"an expired pointer", Raised(std::bad_weak_ptr()), u"Internal fault (bad weak pointer).",
       "bad_weak_ptr"},
      {"a library-like exception", Raised(TLibraryLike()), u"Internal fault (library exception).",
       "a text of its own"},
      {"an exception of no class", std::make_exception_ptr(42),
       u"Internal fault (unknown exception).", nullptr},
      {"no exception", std::exception_ptr(), u"Internal fault (no exception).", nullptr},
  };
  for (const TMessageCase& c : cases) {
    const String message = ExceptionMessage(c.Exception);
    // Both sides are compared as UTF-8 so that gtest prints readable text on failure.
    EXPECT_EQ(ToUtf8(message), ToUtf8(c.Message)) << c.Name;
    if (c.LibraryText != nullptr) {
      // find returns npos only when the library's text appears nowhere in the message, so even a
      // message that merely contains it fails.
      EXPECT_EQ(ToUtf8(message).find(c.LibraryText), std::string::npos) << c.Name;
    }
  }
}

// CurrentExceptionMessage takes no argument and reads whatever exception is being handled at the
// moment it is called.
TEST(ExceptionMessage, TheExceptionBeingHandled) {
  // The call sits inside catch(...) so that the thrown exception is the current one when the
  // message is read.
  const auto inside = [](auto raise) {
    try {
      raise();
    } catch (...) {
      return ToUtf8(CurrentExceptionMessage());
    }
    // Reached only if the callable returns without throwing.
    return std::string("nothing raised");
  };
  EXPECT_EQ(inside([] { throw std::bad_alloc(); }), "Out of memory.");
  EXPECT_EQ(inside([] { throw std::length_error("basic_string::_M_create"); }),
            "Internal fault (length error).");
  // Engine exceptions keep their own message, here with the variable's name in quotes.
  EXPECT_EQ(inside([] { throw Zuvevoru::EVariableNotFound(u"x"); }), "Variable NOT found \"x\".");
  // Outside any handler there is no current exception, so this gives the same text as the null
  // exception_ptr in the table above.
  EXPECT_EQ(ToUtf8(CurrentExceptionMessage()), "Internal fault (no exception).");
}

TEST(ExceptionMessage, TheTextsAreTheMessageTablesOwn) {
  using Zuvevoru::Message;
  using enum Zuvevoru::TMessage;
  // Message for the out-of-memory key must equal the constant that ExceptionMessage's cases
  // expect, so the two sources of that text stay the same.
  EXPECT_EQ(Message(msgOutOfMemory), SOutOfMemory);
  EXPECT_EQ(Message(msgInternalFault), SInternalFault);
}

}  // namespace
