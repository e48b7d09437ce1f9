/*
 * Runs HttpClient against a real HTTPS server on the loopback address, and in a few cases against
 * a recording backend or none. The suite setup starts one Python child process, which reports its
 * port through a pipe; tests share that port and the server's folder through static members. A
 * test sends a request whose callback copies the response into an optional Completion, then polls
 * the main queue on its own thread until the optional is filled. Those optionals must stay alive
 * until the completion has run or the client is gone, since the callbacks hold references to them.
 */
#include "engine/platform/HttpClient.h"

#include "engine/base/MainQueue.h"
#include "engine/platform/curl/CurlHttpBackend.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

using engine::CurlHttpBackend;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::MainQueue;
using namespace std::chrono_literals;

namespace {

// What a completion callback saw, copied out of the response.
struct Completion {
    long code = 0;
    bool succeeded = false;
    std::string body;
    std::string error;
    std::string tag;
    // Read inside the callback, while the client and the response still hold the request.
    unsigned requestRefs = 0;
    std::thread::id thread;
};

// The local HTTPS server, started once for the whole suite.
class HttpClientTest : public ::testing::Test {
protected:
    // Starts the server with the write end of a pipe as its standard output, then blocks until it
    // prints "ready" and its port. The fatal assertions stop the setup at the first step that
    // fails.
    static void SetUpTestSuite() {
        folder_ = new testsupport::TempDir();
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        // The child has no use for the read end; its standard output is already the write end.
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string script = BERRY_SOURCE_DIR "/tests/engine/platform/https_test_server.py";
        char* argv[] = {const_cast<char*>("python3"), script.data(),
                        const_cast<char*>(folder_->path().c_str()), nullptr};
        int spawned = posix_spawnp(&server_, "python3", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ASSERT_EQ(spawned, 0) << "cannot start python3";
        std::FILE* lines = ::fdopen(out[0], "r");
        // The parent has closed its own write end by now, so a server that dies early gives end of
        // file here and the assertion fails instead of the read blocking for good.
        ASSERT_EQ(std::fscanf(lines, "ready %d", &port_), 1) << "test server did not start";
        // This closes out[0] too, since the stream took the descriptor over.
        std::fclose(lines);
    }
    static void TearDownTestSuite() {
        // Zero means no server was started. The guard matters because kill() with pid 0 would
        // signal the test's whole process group.
        if (server_ > 0) {
            ::kill(server_, SIGTERM);
            ::waitpid(server_, nullptr, 0);
        }
        // Comes after the server has been waited for, so the folder is not taken away from a
        // running process.
        delete folder_;
    }

    static std::string url(const std::string& path) {
        return "https://127.0.0.1:" + std::to_string(port_) + path;
    }
    static std::string caFile() { return folder_->path() + "/ca.pem"; }
    static std::unique_ptr<CurlHttpBackend> curl() { return std::make_unique<CurlHttpBackend>(); }

    // Sends like the game does: the caller drops its reference right after sending.
    static void send(HttpClient& client, const std::string& address,
                     std::optional<Completion>& result, const std::string& tag = "t") {
        // The request is reference counted and starts with one reference, the caller's, which is
        // given up by release() below.
        auto* request = new HttpRequest();
        request->setUrl(address);
        request->setTag(tag);
        // The callback captures the caller's optional by reference, so that variable must not move
        // or die while the download is pending.
        request->setResponseCallback([&result](HttpClient*, HttpResponse* response) {
            const auto& data = response->responseData();
            // Everything is copied out, so the tests can look at it after the response and the
            // request are gone.
            result = Completion{response->responseCode(),
                                response->isSucceed(),
                                std::string(data.begin(), data.end()),
                                response->errorBuffer(),
                                response->request()->tag(),
                                response->request()->referenceCount(),
                                std::this_thread::get_id()};
        });
        client.send(request);
        request->release();
    }

    // Polls until `done` holds or a generous bound passes; whether it came to hold.
    static bool eventually(const std::function<bool()>& done,
                           std::chrono::milliseconds bound = 20s) {
        // The condition is tested before the clock, so it runs at least once, and it still counts
        // if it came true during the last sleep. It may have side effects: callers use it to run
        // the main queue on each pass.
        for (const auto end = std::chrono::steady_clock::now() + bound; !done();) {
            if (std::chrono::steady_clock::now() >= end) {
                return false;
            }
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    // Runs the main queue until the completion arrives (or a generous bound passes).
    static void waitFor(const std::optional<Completion>& result) {
        // The outcome is dropped here, so a caller has to check the optional itself before reading
        // it.
        eventually([&result] {
            MainQueue::instance().runPending();
            return result.has_value();
        });
    }

    // An address the server takes and never answers; once the request is there the server
    // makes a file, which arrived() waits for.
    static std::string hangUrl(const std::string& id) {
        // A marker left by an earlier request with the same id would make arrived() return true
        // too soon.
        std::filesystem::remove(arrivedMarker(id));
        return url("/hang?id=" + id);
    }
    static bool arrived(const std::string& id) {
        return eventually([&id] { return std::filesystem::exists(arrivedMarker(id)); });
    }
    static std::string arrivedMarker(const std::string& id) {
        return folder_->path() + "/arrived-" + id;
    }

    // Sends and waits in one call. The result is empty if no completion came within the bound of
    // waitFor().
    static std::optional<Completion> fetch(HttpClient& client, const std::string& address) {
        std::optional<Completion> result;
        send(client, address, result);
        waitFor(result);
        return result;
    }

    static testsupport::TempDir* folder_;
    static pid_t server_;
    static int port_;
};

testsupport::TempDir* HttpClientTest::folder_ = nullptr;
// Stays 0 until the spawn succeeds, which the suite teardown relies on.
pid_t HttpClientTest::server_ = 0;
int HttpClientTest::port_ = 0;

} // namespace

TEST_F(HttpClientTest, DeliversBodyAndStatusForATrustedServer) {
    HttpClient client(curl());
    client.setCaFile(caFile());
    std::optional<Completion> result;
    send(client, url("/ok"), result, "conf.json");
    waitFor(result);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->succeeded) << result->error;
    EXPECT_EQ(result->code, 200);
    EXPECT_EQ(result->body, "hello berry");
    EXPECT_EQ(result->error, "");
    EXPECT_EQ(result->tag, "conf.json");
    // The client's reference and the response's.
    EXPECT_EQ(result->requestRefs, 2u);
    // A request stops counting as pending once its completion has been delivered.
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientTest, FailedDownloadsSayWhy) {
    struct Case {
        const char* name;
        std::string address;
        bool trustTestCa;
        long code;
        const char* errorPart;
    };
    // The code column shows how far each download got. An oversized body still has status 200,
    // because the headers came before the 5000 bytes passed the cap of 4096. The redirect keeps
    // its own 302, as its target is refused. Code 0 means no HTTP response was received at all.
    const Case cases[] = {
        {"HTTP error keeps status and body", url("/missing"), true, 404, "404"},
        {"chunked body over the cap", url("/chunked?n=5000"), true, 200, "larger than 4096"},
        {"announced body over the cap", url("/sized?n=5000"), true, 200, "larger than 4096"},
        {"plain http", "http://127.0.0.1:" + std::to_string(port_) + "/ok", true, 0, "http"},
        {"redirect to plain http", url("/to-http"), true, 302, "http"},
        {"certificate from an unknown CA", url("/ok"), false, 0, "certificate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpClient client(curl());
        client.setMaxBodyBytes(4096);
        if (c.trustTestCa) {
            // Without this call the client knows nothing of the test CA, and the handshake with
            // the local server fails.
            client.setCaFile(caFile());
        }
        std::optional<Completion> result = fetch(client, c.address);
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->succeeded);
        EXPECT_EQ(result->code, c.code);
        EXPECT_NE(result->error.find(c.errorPart), std::string::npos) << result->error;
    }
    // A second client without the small cap shows that the body of an error response is delivered
    // as well.
    HttpClient client(curl());
    client.setCaFile(caFile());
    EXPECT_EQ(fetch(client, url("/missing"))->body, "no such file");
}

// Without libcurl to load the game goes on: each download fails saying so, and the log says it
// once.
TEST_F(HttpClientTest, WithoutTheDownloadLibraryDownloadsFailSayingWhy) {
    testsupport::LogCapture log;
    // The second argument replaces the library name to load, so the failure can be produced on a
    // machine that does have libcurl.
    HttpClient client(std::make_unique<CurlHttpBackend>(2, "libno-such-curl.so.4"));
    client.setCaFile(caFile());
    // Two attempts are needed to tell one log line per client from one per download.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::optional<Completion> result = fetch(client, url("/ok"));
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->succeeded);
        EXPECT_EQ(result->code, 0);
        EXPECT_NE(result->error.find("libno-such-curl.so.4"), std::string::npos) << result->error;
    }
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("cannot load the download library libno-such-curl.so.4"),
              std::string::npos)
        << log.lines[0];
}

// Held downloads reach the backend only when released, in the order sent; a plain http
// address still fails at once.
TEST_F(HttpClientTest, HeldDownloadsStartWhenReleased) {
    // Answers each transfer at once with status 200 and an empty body, without network or threads.
    // The list of addresses belongs to the test because the client owns the backend.
    struct Recorder : engine::HttpBackend {
        explicit Recorder(std::vector<std::string>& seen) : urls(seen) {}
        void start(engine::HttpTransfer transfer, Done done) override {
            urls.push_back(transfer.url());
            done(transfer.finish(200, ""));
        }
        std::vector<std::string>& urls;
    };
    std::vector<std::string> started;
    HttpClient client(std::make_unique<Recorder>(started));
    client.hold();
    std::optional<Completion> first;
    std::optional<Completion> second;
    std::optional<Completion> plain;
    send(client, "https://a.invalid/1", first);
    send(client, "https://a.invalid/2", second);
    send(client, "http://a.invalid/3", plain);
    // Only the plain http request can complete while the client holds the others, so this is the
    // one to wait for.
    waitFor(plain);
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(first);
    // Held downloads count as pending although the backend has not seen them.
    EXPECT_EQ(client.pendingCount(), 2u);
    client.release();
    // Waiting for the second is enough for both, as the recorder finishes them in the order they
    // were started.
    waitFor(second);
    EXPECT_EQ(started, std::vector<std::string>({"https://a.invalid/1", "https://a.invalid/2"}));
    EXPECT_TRUE(first && first->succeeded);
    client.release(); // nothing held: nothing happens
    EXPECT_EQ(started.size(), 2u);
}

TEST_F(HttpClientTest, BodyAtTheCapIsAccepted) {
    HttpClient client(curl());
    client.setCaFile(caFile());
    // The cap equals the body size exactly, 200000 bytes, so the limit is inclusive: only a larger
    // body is refused.
    client.setMaxBodyBytes(200000);
    std::optional<Completion> result = fetch(client, url("/chunked?n=200000"));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->succeeded) << result->error;
    EXPECT_EQ(result->body.size(), 200000u);
}

TEST_F(HttpClientTest, ServerThatNeverAnswersTimesOut) {
    HttpClient client(curl());
    client.setCaFile(caFile());
    // Far below the 20 seconds waitFor() allows, so the client's own timeout ends the download and
    // not the test's bound.
    client.setTimeout(300ms);
    std::optional<Completion> result = fetch(client, url("/hang"));
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->succeeded);
    EXPECT_NE(result->error.find("timed out"), std::string::npos) << result->error;
}

TEST_F(HttpClientTest, CompletionRunsOnlyInsideTheMainQueueOnItsThread) {
    HttpClient client(curl());
    client.setCaFile(caFile());
    MainQueue::instance().runPending(); // what earlier clients left behind
    std::optional<Completion> result;
    send(client, url("/ok"), result);
    // The download ends on its worker, which only posts the completion.
    ASSERT_TRUE(eventually([] { return MainQueue::instance().pendingCount() > 0; }));
    // The completion is queued but the queue has not been run, so the callback has not been called
    // and the request still counts as pending.
    EXPECT_FALSE(result);
    EXPECT_EQ(client.pendingCount(), 1u);
    waitFor(result);
    ASSERT_TRUE(result);
    // The callback ran on the thread that called runPending(), not on the worker that did the
    // download.
    EXPECT_EQ(result->thread, std::this_thread::get_id());
}

TEST_F(HttpClientTest, CallbackMaySendTheNextRequest) {
    HttpClient client(curl());
    client.setCaFile(caFile());
    std::optional<Completion> first, second;
    auto* request = new HttpRequest();
    request->setUrl(url("/ok"));
    // Sends again from inside a completion, so the client must accept a new request while the main
    // queue is running. The second answer then arrives through a later entry in that same queue.
    request->setResponseCallback([&](HttpClient* self, HttpResponse* response) {
        first.emplace();
        first->code = response->responseCode();
        send(*self, url("/missing"), second);
    });
    client.send(request);
    request->release();
    // The first completion must run before the second request exists, so waiting for the second
    // covers both.
    waitFor(second);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->code, 404);
}

TEST_F(HttpClientTest, RunningDownloadsNeitherBlockNorCrashTheEnd) {
    // The fast style forks and runs each block directly in the child, which therefore reuses the
    // server and folder of this suite. The exit code carries the verdict: 0 is success, 1 means
    // the callback ran after its client was destroyed, and 2 means the request did not reach the
    // server. The alarm kills a child that hangs, which also fails the expectation.
    GTEST_FLAG_SET(death_test_style, "fast");
    // A client destroyed mid-download: no completion afterwards, the queue stays safe.
    EXPECT_EXIT(
        {
            ::alarm(30);
            bool called = false;
            {
                HttpClient client(curl());
                client.setCaFile(caFile());
                auto* request = new HttpRequest();
                request->setUrl(hangUrl("destroyed"));
                request->setResponseCallback(
                    [&called](HttpClient*, HttpResponse*) { called = true; });
                client.send(request);
                request->release();
                if (!arrived("destroyed")) {
                    // Without an arrived request the client would be destroyed with nothing
                    // running, and the check would prove nothing.
                    std::exit(2);
                }
            }
            MainQueue::instance().runPending();
            std::exit(called ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    // The process ends while the shared client still has a download running.
    EXPECT_EXIT(
        {
            ::alarm(30);
            HttpClient::instance().setBackend(curl());
            HttpClient::instance().setCaFile(caFile());
            std::optional<Completion> result;
            send(HttpClient::instance(), hangUrl("at-exit"), result);
            std::exit(arrived("at-exit") ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace {

// Reads the kernel's thread count for this process from /proc, or gives -1 if the line is not
// found.
int threadsOfThisProcess() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Threads:", 0) == 0) {
            // The label "Threads:" is 8 characters long, and stoi() skips the white space that
            // follows it.
            return std::stoi(line.substr(8));
        }
    }
    return -1;
}

} // namespace

TEST_F(HttpClientTest, ManyDownloadsShareTheFixedPoolAndEachGetsItsOwnAnswer) {
    // Taken before the client exists, so the difference to the peak is what the client adds.
    const int before = threadsOfThisProcess();
    HttpClient client(std::make_unique<CurlHttpBackend>(3));
    client.setCaFile(caFile());
    constexpr int kRequests = 24;
    // Sized once and not resized afterwards, because each callback holds a reference to its
    // element.
    std::vector<std::optional<Completion>> results(kRequests);
    for (int i = 0; i < kRequests; ++i) {
        // Each request has its own tag and body size, from 100 to 123 bytes, so a mixed-up answer
        // would show in the checks below.
        send(client, url("/chunked?n=" + std::to_string(100 + i)), results[i], std::to_string(i));
    }
    int peak = 0;
    const bool all = eventually([&] {
        // The count is sampled on each poll, so the peak is the highest value seen while the 24
        // downloads shared 3 workers.
        peak = std::max(peak, threadsOfThisProcess());
        MainQueue::instance().runPending();
        return std::all_of(results.begin(), results.end(),
                           [](const std::optional<Completion>& r) { return r.has_value(); });
    });
    ASSERT_TRUE(all) << client.pendingCount() << " downloads still pending";
    EXPECT_LE(peak, before + 3);
    for (int i = 0; i < kRequests; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(results[i]->succeeded) << results[i]->error;
        EXPECT_EQ(results[i]->tag, std::to_string(i));
        EXPECT_EQ(results[i]->body.size(), static_cast<std::size_t>(100 + i));
    }
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientTest, RequestsTheBackendNeverSeesStillComplete) {
    struct Case {
        const char* name;
        std::string address;
        bool withBackend;
        const char* errorPart;
    };
    const Case cases[] = {
        {"not https", "ftp://127.0.0.1/ok", true, "only https://"},
        {"no scheme", "127.0.0.1/ok", true, "only https://"},
        {"no backend", url("/ok"), false, "no download backend"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null backend is allowed: the client then fails the request itself.
        HttpClient client(c.withBackend ? curl() : nullptr);
        std::optional<Completion> result;
        send(client, c.address, result);
        // Never inside send(): the game's callbacks expect to run from the main queue.
        EXPECT_FALSE(result);
        waitFor(result);
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->succeeded);
        EXPECT_NE(result->error.find(c.errorPart), std::string::npos) << result->error;
        EXPECT_EQ(client.pendingCount(), 0u);
    }
}

TEST_F(HttpClientTest, ANewBackendEndsWhatTheOldOneHeld) {
    // With a single worker the hanging download occupies it, which keeps the second request queued
    // behind it.
    HttpClient client(std::make_unique<CurlHttpBackend>(1));
    client.setCaFile(caFile());
    std::optional<Completion> running, queued;
    send(client, hangUrl("replaced"), running);
    send(client, url("/ok"), queued);
    // Makes sure the first download is really running before the backend is swapped; otherwise
    // both might still be queued.
    ASSERT_TRUE(arrived("replaced"));
    client.setBackend(curl());
    waitFor(queued);
    waitFor(running);
    ASSERT_TRUE(running && queued);
    EXPECT_FALSE(running->succeeded);
    EXPECT_FALSE(queued->succeeded);
    // The text is checked only for the queued request; the running one just has to fail.
    EXPECT_EQ(queued->error, "the download was abandoned");
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientTest, WorkersWaitWhileTheMainThreadHasNotTakenWhatTheyFinished) {
    MainQueue::instance().runPending(); // what earlier clients left behind
    HttpClient client(std::make_unique<CurlHttpBackend>(2));
    client.setCaFile(caFile());
    // Three times the four completions that may wait at once, so the workers have to stall and
    // resume.
    constexpr int kRequests = 12;
    std::vector<std::optional<Completion>> results(kRequests);
    for (int i = 0; i < kRequests; ++i) {
        send(client, url("/ok"), results[i]);
    }
    const auto delivered = [&results] {
        return std::count_if(results.begin(), results.end(),
                             [](const std::optional<Completion>& r) { return r.has_value(); });
    };
    // Two workers hold at most four finished bodies for the main thread: however long it
    // stays away, no more are posted.
    ASSERT_TRUE(eventually([] { return MainQueue::instance().pendingCount() >= 4; }));
    // This wait is expected to run out, hence the short bound: for half a second the count must
    // not rise above four.
    EXPECT_FALSE(eventually([] { return MainQueue::instance().pendingCount() > 4; }, 500ms));
    MainQueue::instance().runPending();
    // One run of the queue hands over the four that were waiting.
    EXPECT_EQ(delivered(), 4);
    // Each pass takes finished downloads off the queue, which lets the workers go on until all
    // twelve have arrived.
    ASSERT_TRUE(eventually([&] {
        MainQueue::instance().runPending();
        return delivered() == kRequests;
    }));
}
