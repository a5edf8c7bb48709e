#include "platform/device/WorkerThreads.h"

namespace kiko::detail {

WorkerThreads::~WorkerThreads() {
    for (Worker& w : m_workers) w.job->Cancel();
    for (Worker& w : m_workers) w.thread.join();
}

void WorkerThreads::Start(std::shared_ptr<WorkerJob> job) {
    // Threads that are done are joined here, so that a long session does not pile them up.
    std::erase_if(m_workers, [](Worker& w) {
        if (!w.finished->load()) return false;
        w.thread.join();
        return true;
    });
    auto finished = std::make_unique<std::atomic<bool>>(false);
    m_engine.BeginOutsideWork();
    std::thread thread([&engine = m_engine, job, done = finished.get()] {
        if (std::function<void()> finish = job->Run())
            engine.Post([job, finish = std::move(finish)] { finish(); });
        engine.EndOutsideWork();
        done->store(true);
    });
    m_workers.push_back(Worker{std::move(job), std::move(finished), std::move(thread)});
}

}  // namespace kiko::detail
