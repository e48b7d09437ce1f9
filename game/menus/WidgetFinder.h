#pragma once

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <string>

// Looks a screen's widgets up by name among the direct children of a given parent and
// remembers the first one that is missing or of another kind, so a screen whose layout does
// not match refuses to build (with one log line) instead of using a null widget.
class WidgetFinder {
public:
    explicit WidgetFinder(std::string layoutFile) : m_sLayoutFile(std::move(layoutFile)) {}

    template <typename T> T* find(engine::Node* parent, const std::string& name) {
        T* found = parent ? dynamic_cast<T*>(parent->getChildByName(name)) : nullptr;
        if (!found && m_sMissing.empty()) {
            const std::string under = parent ? "\"" + parent->name() + "\"" : "a missing parent";
            m_sMissing = "\"" + name + "\" under " + under;
        }
        return found;
    }

    // True when every look-up so far succeeded; otherwise logs the first failure.
    bool allFound() const {
        if (!m_sMissing.empty()) {
            engine::log("%s: no usable widget %s", m_sLayoutFile.c_str(), m_sMissing.c_str());
        }
        return m_sMissing.empty();
    }

private:
    std::string m_sLayoutFile;
    std::string m_sMissing;
};
