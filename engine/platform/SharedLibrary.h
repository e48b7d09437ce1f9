#pragma once

#include <optional>
#include <string>

namespace engine {

// A shared library opened by its file name when first needed rather than at the program's
// start, so a run that never needs it pays neither its loading nor that of what it pulls in.
// It stays loaded until the process ends: what it pulls in may have registered exit handlers
// or started threads that an unload would pull out from under them.
class SharedLibrary {
public:
    // The library, found as the system's loader finds any (its search path, or a path
    // given); nothing, with the loader's reason in `why`, when it cannot be loaded.
    static std::optional<SharedLibrary> open(const std::string& fileName, std::string& why);

    // Points `function` at the library's symbol `name`; false, with the reason in `why`,
    // when the library has no such symbol.
    template <typename Function>
    bool find(Function*& function, const char* name, std::string& why) const {
        function = reinterpret_cast<Function*>(symbol(name, why));
        return function != nullptr;
    }

private:
    explicit SharedLibrary(void* handle) : handle_(handle) {}
    void* symbol(const char* name, std::string& why) const;

    void* handle_;
};

} // namespace engine
