/*
 * Checks a static Java call and hands it to whichever backend is installed. A call passes only if
 * a backend is set, both names are usable and the signature spells out exactly the given
 * arguments; otherwise it returns false without reaching the backend. The signature check walks
 * the text once, with each argument consuming its own type.
 */
#include "engine/platform/JniHelper.h"

#include <utility>

namespace engine {
namespace {

constexpr const char* kStringType = "Ljava/lang/String;";

// Consumes the type of one parameter at `pos` if it is the type `arg` needs.
bool consumeParameter(const std::string& signature, std::size_t& pos, const JniArg& arg) {
    // JniArg has two alternatives, so whatever is not an int here is text.
    if (std::holds_alternative<int>(arg)) {
        if (signature.compare(pos, 1, "I") != 0) {
            return false;
        }
        pos += 1;
        return true;
    }
    const std::string stringType = kStringType;
    if (signature.compare(pos, stringType.size(), stringType) != 0) {
        return false;
    }
    pos += stringType.size();
    return true;
}

// JNI takes zero-terminated names: an embedded NUL would name another class or method.
bool isName(const std::string& name) {
    return !name.empty() && name.find('\0') == std::string::npos;
}

} // namespace

JniHelper& JniHelper::instance() {
    static JniHelper helper;
    return helper;
}

// Ownership of the old backend passes to the caller, who can put it back later by passing it in
// again.
std::unique_ptr<JniBackend> JniHelper::setBackend(std::unique_ptr<JniBackend> backend) {
    return std::exchange(backend_, std::move(backend));
}

bool JniHelper::callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                     const std::string& signature, const JniArgs& args) {
    if (!backend_ || !isName(classPath) || !isName(method) || !signatureMatches(signature, args)) {
        return false;
    }
    return backend_->callStaticVoidMethod(classPath, method, signature, args);
}

// For an int and a text, "(ILjava/lang/String;)V" is read from position 1; "I" moves it to 2 and
// the 18-character string type to 20, where ")V" must be all that is left. A missing parameter
// fails inside the loop and an extra one at the final comparison. The position advances only over
// matched text, so it cannot pass the end.
bool JniHelper::signatureMatches(const std::string& signature, const JniArgs& args) {
    if (signature.empty() || signature.front() != '(') {
        return false;
    }
    std::size_t pos = 1;
    for (const JniArg& arg : args) {
        if (!consumeParameter(signature, pos, arg)) {
            return false;
        }
    }
    return signature.compare(pos, std::string::npos, ")V") == 0;
}

} // namespace engine
