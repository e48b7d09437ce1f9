#pragma once

#include <jni.h>

#include <string>

namespace engine {

// UTF-8 to UTF-16, as a Java string holds text. Characters past U+FFFF become surrogate
// pairs; NUL is kept; each ill-formed sequence becomes one U+FFFD (its maximal valid prefix
// is consumed, so decoding resynchronises on the next possible lead byte).
std::u16string utf16FromUtf8(const std::string& text);

// A new local-reference java.lang.String holding `text`. Built from UTF-16 rather than with
// NewStringUTF, which expects modified UTF-8 and mangles NUL and four-byte characters.
// nullptr (with the exception cleared) when the JVM is out of memory.
jstring newJavaString(JNIEnv* env, const std::string& text);

} // namespace engine
