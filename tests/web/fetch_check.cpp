// Sends each request its arguments name (URL TIMEOUT MAX_BODY_BYTES KEEP_BODY, four at a time)
// through WebRequest in the page, frame by frame as the game does, and prints how each ended:
//   fetch URL: RESULT CODE BODY_BYTES ERROR
// A last request with the word "cancel" for its URL sends the one before again and disposes of it
// at once: "cancel: delivered" would mean that its result still came.

#include "platform/device/WebRequest.h"
#include "platform/engine/Engine.h"

#include <fmt/format.h>

#include <chrono>
#include <iostream>
#include <string>
#include <thread>

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
constexpr int kMostFrames = 60 * 30;  // half a minute of frames at the most for one request

// Runs frames until `done` or the frame budget is spent.
template <typename Done>
void RunFrames(kiko::Engine& engine, Done done) {
    for (int frame = 0; frame < kMostFrames && !done(); ++frame) {
        engine.Frame(kFrameSeconds);
        std::this_thread::sleep_for(std::chrono::duration<double>(kFrameSeconds));
    }
}

}  // namespace

int main(int argc, char** argv) {
    kiko::Engine engine(kiko::EngineConfig{"/tmp", {}, {}, {}, {}});
    std::string last;
    for (int i = 1; i + 3 < argc; i += 4) {
        const std::string url = argv[i] == std::string("cancel") ? last : argv[i];
        std::unique_ptr<kiko::WebRequest> request = kiko::WebRequest::Get(url);
        request->timeout = std::stoi(argv[i + 1]);
        request->maxBodyBytes = std::stoul(argv[i + 2]);
        request->keepBody = std::string(argv[i + 3]) == "1";
        (void)request->SendWebRequest();
        if (argv[i] == std::string("cancel")) {
            request->Dispose();
            int frames = 0;
            RunFrames(engine, [&] { return request->isDone() || ++frames > 120; });
            std::cout << (request->isDone() ? "cancel: delivered" : "cancel: nothing delivered") << std::endl;
            continue;
        }
        RunFrames(engine, [&] { return request->isDone(); });
        std::cout << fmt::format("fetch {}: {} {} {} {}", url, kiko::EnumName(request->result()),
                                 request->responseCode(), request->downloadHandlerText().size(), request->error())
                  << std::endl;
        last = url;
    }
    std::cout << "fetch_check: done" << std::endl;
    return 0;
}
