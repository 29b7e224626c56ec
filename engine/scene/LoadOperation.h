#pragma once
// A background scene load. The worker reads and checks the file and runs the services' preparation
// of the scene; the streamer activates the scene on the main thread at the end of a frame once
// activation is allowed and that work is done.
#include "engine/scene/ScenePreparation.h"
#include "nw/Scenes.h"

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace nw {

class LoadOperation final : public AsyncOperation {
public:
    LoadOperation(int buildIndex, std::string file) : buildIndex_(buildIndex), file_(std::move(file)) {}
    ~LoadOperation() override {
        if (worker_.valid()) worker_.get();
    }

    float progress() const override { return done_ ? 1.0f : progress_.load(); }
    bool isDone() const override { return done_; }
    bool allowSceneActivation() const override { return allow_; }
    void SetAllowSceneActivation(bool allow) override { allow_ = allow; }

    int buildIndex() const { return buildIndex_; }
    const std::string& file() const { return file_; }

private:
    friend class SceneStreamer;
    std::future<void> worker_;  // a thread of its own, or already done where there are none
    std::atomic<float> progress_{0};
    std::atomic<bool> checked_{false};  // the worker has finished (successfully or not)
    bool ok_ = false;
    std::string error_;
    bool done_ = false;
    bool failed_ = false;
    std::vector<PreparedWork> prepared_;  // asked for on the main thread, run by the worker
    std::future<void> preparing_;          // their run, started once the files are checked

    int buildIndex_;
    std::string file_;
    bool allow_ = true;
};

}  // namespace nw
