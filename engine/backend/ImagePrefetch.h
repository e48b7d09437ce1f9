#pragma once

#include "engine/core/OpacityMask.h"

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

// Decodes image files into RGBA32 on a worker thread, in the order they were asked for, so a
// picture is ready, or under way, by the time it is first drawn: the first screen's images
// decode while the rest of it is built, and beside each other. The worker ends when nothing
// is left to do, so an idle game holds no thread for it.
class ImagePrefetch {
public:
    // A decoded image: its pixels (the receiver frees them) and which of them are opaque, or
    // nullptr with the reason.
    struct Image {
        SDL_Surface* pixels = nullptr;
        OpacityMask mask;
        std::string error;
    };
    class Job;

    ImagePrefetch() = default;
    // Waits for the image under way; the others are dropped.
    ~ImagePrefetch();
    ImagePrefetch(const ImagePrefetch&) = delete;
    ImagePrefetch& operator=(const ImagePrefetch&) = delete;

    // Queues the file, expected to be width x height (a file of another size is not decoded).
    std::shared_ptr<Job> request(std::string path, int width, int height);
    // True once the job's image is decoded, without a fault, and can be taken at once.
    bool decoded(const Job& job);
    // The job's image: waited for when under way, decoded on the calling thread when the
    // worker has not started it yet. A job is taken once.
    Image take(Job& job);
    // The image is not wanted any more (its texture went away).
    void drop(Job& job);

    // Decodes a file on the calling thread, as the worker does.
    static Image decode(const std::string& path, int width, int height);

private:
    void work();

    std::mutex mutex_;
    std::condition_variable done_;
    std::deque<std::shared_ptr<Job>> queue_;
    std::thread worker_;
    bool working_ = false; // the worker has not yet found the queue empty
};

class ImagePrefetch::Job {
public:
    Job(std::string path, int width, int height)
        : path_(std::move(path)), width_(width), height_(height) {}
    ~Job() { SDL_FreeSurface(image_.pixels); }
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

private:
    friend class ImagePrefetch;
    enum class State { Queued, Decoding, Ready, Gone };

    std::string path_;
    int width_;
    int height_;
    State state_ = State::Queued;
    Image image_;
};

} // namespace engine
