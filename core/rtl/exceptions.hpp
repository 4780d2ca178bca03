// Runtime layer: the root exception class and the platform exception classes the engine raises.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "core/rtl/string.hpp"

namespace Rtl {

/// Root of every exception the engine raises: a message and nothing else.
class Exception : public std::exception {
 public:
  explicit Exception(String message);
  ~Exception() override;

  const String& Message() const noexcept { return FMessage; }
  /// The message in UTF-8.
  const char* what() const noexcept override { return FUtf8.c_str(); }

 protected:
  void SetMessage(String message);

 private:
  String FMessage;
  std::string FUtf8;
};

// Fixed platform messages.
inline constexpr std::u16string_view SInvalidCast = u"Invalid class typecast";
inline constexpr std::u16string_view SInvalidOp = u"Invalid floating point operation";
inline constexpr std::u16string_view SZeroDivide = u"Floating point division by zero";
inline constexpr std::u16string_view SOverflow = u"Floating point overflow";
inline constexpr std::u16string_view SDivByZero = u"Division by zero";
inline constexpr std::u16string_view SIntOverflow = u"Integer overflow";
inline constexpr std::u16string_view SAbstractError = u"Abstract Error";
// The messages of what the engine does not raise itself (entries of the engine's message table
// too): memory that ran out, and any other exception, named by its kind.
inline constexpr std::u16string_view SOutOfMemory = u"Out of memory.";
inline constexpr std::u16string_view SInternalFault = u"Internal fault (%s).";

#define RTL_EXCEPTION_CLASS(Name, Parent)                         \
  class Name : public Parent {                                    \
   public:                                                        \
    explicit Name(String message) : Parent(std::move(message)) {} \
  };

RTL_EXCEPTION_CLASS(EInvalidCast, Exception)
RTL_EXCEPTION_CLASS(EConvertError, Exception)
RTL_EXCEPTION_CLASS(EArgumentException, Exception)
RTL_EXCEPTION_CLASS(EArgumentOutOfRangeException, EArgumentException)
RTL_EXCEPTION_CLASS(ENotImplemented, Exception)
RTL_EXCEPTION_CLASS(ENotSupportedException, Exception)
RTL_EXCEPTION_CLASS(EInvalidOpException, Exception)
RTL_EXCEPTION_CLASS(EAbstractError, Exception)
// Floating-point errors.
RTL_EXCEPTION_CLASS(EMathError, Exception)
RTL_EXCEPTION_CLASS(EInvalidOp, EMathError)
RTL_EXCEPTION_CLASS(EZeroDivide, EMathError)
RTL_EXCEPTION_CLASS(EOverflow, EMathError)
// Integer errors.
RTL_EXCEPTION_CLASS(EIntError, Exception)
RTL_EXCEPTION_CLASS(EDivByZero, EIntError)
RTL_EXCEPTION_CLASS(EIntOverflow, EIntError)

#undef RTL_EXCEPTION_CLASS

/// The message the engine shows for an exception, whatever raised it: one of the engine's own
/// (Exception and its descendants) keeps its message; memory that ran out (std::bad_alloc and
/// its descendants) is SOutOfMemory; any other exception is SInternalFault with its kind in
/// words ("length error" for std::length_error, "unknown exception" for one of no class). The
/// text a library exception carries (what()) is never the message. Every boundary that ends an
/// operation with a message (the interpreter's Run, the programs and tools) takes it from here.
/// Never raises: where even the message cannot be made (memory is exhausted), it is empty.
String ExceptionMessage(const std::exception_ptr& e) noexcept;
/// ExceptionMessage of the exception being handled: call it inside a catch block.
String CurrentExceptionMessage() noexcept;

}  // namespace Rtl
