// Runtime layer: the root exception class.
#include "core/rtl/exceptions.hpp"

#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <typeinfo>
#include <utility>
#include <variant>

namespace Rtl {

Exception::Exception(String message) { SetMessage(std::move(message)); }

Exception::~Exception() = default;

void Exception::SetMessage(String message) {
  FMessage = std::move(message);
  FUtf8 = ToUtf8(FMessage);
}

namespace {

/// The kind of an exception that is neither the engine's nor memory that ran out, in words.
std::u16string_view KindOf(const std::exception_ptr& e) {
  // Rethrowing is the only way to learn an exception's class from an exception_ptr. The handlers
  // run in order, so each derived class (length_error and its siblings under logic_error;
  // overflow_error, range_error and system_error under runtime_error) must stay above its base, or
  // the base's words would be returned.
  try {
    std::rethrow_exception(e);
  } catch (const std::length_error&) {
    return u"length error";
  } catch (const std::out_of_range&) {
    return u"out of range";
  } catch (const std::invalid_argument&) {
    return u"invalid argument";
  } catch (const std::domain_error&) {
    return u"domain error";
  } catch (const std::logic_error&) {
    return u"logic error";
  } catch (const std::overflow_error&) {
    return u"overflow error";
  } catch (const std::underflow_error&) {
    return u"underflow error";
  } catch (const std::range_error&) {
    return u"range error";
  } catch (const std::system_error&) {
    return u"system error";
  } catch (const std::runtime_error&) {
    return u"runtime error";
  } catch (const std::bad_cast&) {
    return u"bad cast";
  } catch (const std::bad_typeid&) {
    return u"bad type identification";
  } catch (const std::bad_function_call&) {
    return u"bad function call";
  } catch (const std::bad_optional_access&) {
    return u"bad optional access";
  } catch (const std::bad_variant_access&) {
    return u"bad variant access";
  } catch (const std::bad_weak_ptr&) {
    return u"bad weak pointer";
  } catch (const std::bad_exception&) {
    return u"bad exception";
  } catch (const std::exception&) {
    return u"library exception";
  } catch (...) {
    return u"unknown exception";
  }
}

}  // namespace

// The outer try keeps this noexcept function from terminating when building the message itself
// fails, for example when Format or the String copy runs out of memory.
String ExceptionMessage(const std::exception_ptr& e) noexcept {
  try {
    // A null exception_ptr must not reach rethrow_exception, whose behaviour is undefined for it.
    if (!e) return Format(SInternalFault, {u"no exception"});
    try {
      std::rethrow_exception(e);
    } catch (const Exception& x) {
      return x.Message();
    } catch (const std::bad_alloc&) {
      return String(SOutOfMemory);
    } catch (...) {
      // KindOf rethrows e a second time, only to name its class.
      return Format(SInternalFault, {KindOf(e)});
    }
  } catch (...) {
    return String();  // not even the message could be made
  }
}

// Outside a catch block current_exception is null, so the result is the "no exception" internal
// fault.
String CurrentExceptionMessage() noexcept { return ExceptionMessage(std::current_exception()); }

}  // namespace Rtl
