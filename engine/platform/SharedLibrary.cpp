/*
 * Wraps the system's dynamic loader: a library is opened once, symbols are looked up through its
 * handle, and failures carry the loader's own text.
 */
#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

namespace {

std::string loaderError() {
    const char* error = ::dlerror();
    return error ? error : "unknown error";
}

} // namespace

std::optional<SharedLibrary> SharedLibrary::open(const std::string& fileName, std::string& why) {
    // RTLD_LOCAL: its symbols serve only the lookups made through this handle.
    void* handle = ::dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        why = loaderError();
        return std::nullopt;
    }
    return SharedLibrary(handle);
}

void* SharedLibrary::symbol(const char* name, std::string& why) const {
    ::dlerror();
    // The pending error was cleared first, so the reason reported belongs to this lookup.
    void* found = ::dlsym(handle_, name);
    if (!found) {
        why = loaderError();
    }
    return found;
}

} // namespace engine
