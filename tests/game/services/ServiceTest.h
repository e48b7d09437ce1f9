/*
 * Gives a test its own temporary writable directory and collects the engine's log lines while it
 * runs, then undoes both. Teardown flushes while the directory still exists, and reloads the
 * key-value store once the directory is gone.
 */
#pragma once

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "game/services/MobClickCpp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A fresh writable directory (key-value store, downloads, analytics) and the log lines of
// each test.
class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/berry-services-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        // The trailing slash lets writeFile join paths by plain concatenation.
        dir_ = std::string(pattern) + "/";
        engine::FileUtils::instance().setWritablePath(dir_);
        previousSink_ =
            engine::setLogSink([this](const std::string& line) { logs_.push_back(line); });
    }

    void TearDown() override {
        MobClickCpp::flush(); // nothing buffered leaks into the next test's directory
        engine::setLogSink(previousSink_);
        std::filesystem::remove_all(dir_);
        engine::KeyValueStore::instance().reload();
    }

    void writeFile(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are written out
        // before this returns.
        std::ofstream(dir_ + name, std::ios::binary) << bytes;
    }

    std::string dir_;
    std::vector<std::string> logs_;

private:
    engine::LogSink previousSink_;
};
