/*
 * Passes jobs from the callers to one worker thread through a queue; one mutex guards the queue,
 * the working flag and each job's state and image. A job moves from Queued to Decoding to Ready,
 * and taking it marks it Gone. Decoding runs with the mutex released, so callers are not held up
 * by it.
 */
#include "engine/backend/ImagePrefetch.h"

#include "engine/backend/ImageDecoder.h"
#include "engine/backend/SurfaceOpacity.h"

#include <utility>

namespace engine {

ImagePrefetch::~ImagePrefetch() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::shared_ptr<Job>& job : queue_) {
            job->state_ = Job::State::Gone;
        }
        queue_.clear();
    }
    // The lock is released by now: the worker needs it to store the image under way before it can
    // end.
    if (worker_.joinable()) {
        worker_.join();
    }
}

std::shared_ptr<ImagePrefetch::Job> ImagePrefetch::request(std::string path, int width,
                                                           int height) {
    auto job = std::make_shared<Job>(std::move(path), width, height);
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(job);
    if (!working_) {
        if (worker_.joinable()) {
            worker_.join(); // it found the queue empty and is ending, or has ended
        }
        working_ = true;
        worker_ = std::thread([this] { work(); });
    }
    return job;
}

bool ImagePrefetch::decoded(const Job& job) {
    std::lock_guard<std::mutex> lock(mutex_);
    return job.state_ == Job::State::Ready && job.image_.pixels;
}

ImagePrefetch::Image ImagePrefetch::take(Job& job) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (job.state_ == Job::State::Queued) {
        job.state_ = Job::State::Gone; // the worker skips it
        lock.unlock();
        return decode(job.path_, job.width_, job.height_);
    }
    // Waiting releases the mutex, so the worker can store its result. A job already taken passes
    // straight through and gives an image with neither pixels nor a reason.
    done_.wait(lock, [&job] { return job.state_ != Job::State::Decoding; });
    job.state_ = Job::State::Gone;
    // Leaves null pixels behind, so ~Job does not free the surface the receiver now owns.
    return std::exchange(job.image_, Image{});
}

void ImagePrefetch::drop(Job& job) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (job.state_ != Job::State::Decoding) {
        job.state_ = Job::State::Gone;
    }
    // One being decoded is marked when it is finished; it goes with the last reference.
}

ImagePrefetch::Image ImagePrefetch::decode(const std::string& path, int width, int height) {
    Image image;
    image.pixels = ImageDecoder::decodeRgba(path, width, height, image.error);
    if (image.pixels) {
        image.mask = opacityMaskOf(*image.pixels);
    }
    return image;
}

void ImagePrefetch::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!queue_.empty()) {
        const std::shared_ptr<Job> job = std::move(queue_.front());
        queue_.pop_front();
        if (job->state_ != Job::State::Queued) {
            continue;
        }
        job->state_ = Job::State::Decoding;
        lock.unlock();
        Image image = decode(job->path_, job->width_, job->height_);
        lock.lock();
        job->image_ = std::move(image);
        job->state_ = Job::State::Ready;
        done_.notify_all();
    }
    // Cleared while the mutex is held: request() sees false only after this thread has let go of
    // it for the last time, so joining under the lock cannot deadlock.
    working_ = false;
}

} // namespace engine
