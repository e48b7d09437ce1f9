#pragma once

#include "engine/platform/HttpClient.h"
#include "engine/platform/curl/CurlHttpBackend.h"
#include "game/services/HttpClientUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// The remote configuration folder on a local HTTPS server (config_server.py) with a test CA
// made when it starts. Files put() under "www" are served at https://127.0.0.1:PORT/...;
// paths under /hang/ are never answered.
class ConfigServer {
public:
    ConfigServer() {
        char pattern[] = "/tmp/berry-config-server-XXXXXX";
        if (!::mkdtemp(pattern)) {
            ADD_FAILURE() << "cannot make a folder for the test server";
            return;
        }
        folder_ = pattern;
        int out[2];
        int in[2];
        if (::pipe(out) != 0 || ::pipe2(in, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "pipe";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // The write end stays with this process only: the server ends when it closes.
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        std::string script = BERRY_SOURCE_DIR "/tests/game/services/config_server.py";
        char* argv[] = {const_cast<char*>("python3"), script.data(), folder_.data(), nullptr};
        const int spawned = posix_spawnp(&pid_, "python3", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(in[0]);
        keepAlive_ = in[1];
        std::FILE* lines = ::fdopen(out[0], "r");
        if (spawned != 0 || std::fscanf(lines, "ready %d", &port_) != 1) {
            ADD_FAILURE() << "the test server did not start";
        }
        std::fclose(lines);
    }
    ~ConfigServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        if (keepAlive_ >= 0) {
            ::close(keepAlive_);
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ConfigServer(const ConfigServer&) = delete;
    ConfigServer& operator=(const ConfigServer&) = delete;

    // Base address of a folder on the server, ending with "/".
    std::string url(const std::string& folder = "") const {
        return "https://127.0.0.1:" + std::to_string(port_) + "/" + folder;
    }
    std::string caFile() const { return folder_ + "/ca.pem"; }

    // Serves `bytes` at /<relative>.
    void put(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path path = std::filesystem::path(folder_) / "www" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void remove(const std::string& relative) const {
        std::error_code ignored;
        std::filesystem::remove(std::filesystem::path(folder_) / "www" / relative, ignored);
    }

private:
    std::string folder_;
    pid_t pid_ = -1;
    int port_ = 0;
    int keepAlive_ = -1; // write end of the server's standard input
};

// A test fixture `Base` whose game downloads go to one server for the whole suite; the
// client's settings are put back after each test.
template <typename Base> class WithConfigServer : public Base {
protected:
    static void SetUpTestSuite() { server_ = new ConfigServer(); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        Base::SetUp();
        if (!engine::HttpClient::instance().hasBackend()) {
            engine::HttpClient::instance().setBackend(std::make_unique<engine::CurlHttpBackend>());
        }
        engine::HttpClient::instance().setCaFile(server_->caFile());
        HttpClientUtil::getInstance()->setBaseUrl(server_->url());
    }
    void TearDown() override {
        Base::TearDown();
        engine::HttpClient& client = engine::HttpClient::instance();
        client.setTimeout(std::chrono::seconds(30));
        client.setMaxBodyBytes(1024 * 1024);
        client.setCaFile("");
    }

    static inline ConfigServer* server_ = nullptr;
};
