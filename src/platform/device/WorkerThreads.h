#pragma once
// Worker threads of the device layer (HTTP transfers, pings), kept per engine so that every one
// of them is cancelled and joined before the engine goes away. Internal to the layer.

#include "platform/engine/Engine.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace kiko::detail {

/// One piece of blocking work for a worker thread.
class WorkerJob {
public:
    WorkerJob() = default;
    WorkerJob(const WorkerJob&) = delete;
    WorkerJob& operator=(const WorkerJob&) = delete;
    virtual ~WorkerJob() = default;

    /// Does the work on the worker thread and returns what the main thread does with its result
    /// at the start of the next frame; an empty function when there is nothing to deliver.
    virtual std::function<void()> Run() = 0;
    /// Asks a running job to stop as soon as it can; called on the main thread, at any time.
    virtual void Cancel() = 0;
};

class WorkerThreads : public EngineService {
public:
    explicit WorkerThreads(Engine& engine) : m_engine(engine) {}
    /// Cancels every job still running and joins its thread.
    ~WorkerThreads() override;

    /// Runs `job` on a new thread. Its result is posted to the engine; the post keeps the job
    /// alive until it has run, so the result may refer to the job's own members.
    void Start(std::shared_ptr<WorkerJob> job);

private:
    struct Worker {
        std::shared_ptr<WorkerJob> job;
        std::unique_ptr<std::atomic<bool>> finished;
        std::thread thread;
    };

    Engine& m_engine;
    std::vector<Worker> m_workers;
};

}  // namespace kiko::detail
