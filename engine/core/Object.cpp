/*
 * Turns the type of an empty reference into a readable name for the error that Ref::get raises.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>

namespace ws {

[[noreturn]] void throwMissingReference(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // __cxa_demangle allocates with malloc, hence free; the text has already been copied into
    // name.
    std::free(demangled);
    if (name.rfind("ws::", 0) == 0) name = name.substr(4);
    throw MissingReferenceError("missing reference: the " + name +
                                " this refers to was never assigned or has been destroyed");
}

}  // namespace ws
