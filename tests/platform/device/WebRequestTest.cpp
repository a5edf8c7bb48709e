// HTTP GET against servers on 127.0.0.1: outcomes, the body limit, delivery in frames,
// cancellation, cookies and refused schemes.

#include "platform/device/WebRequest.h"

#include "TestEngine.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kiko {
namespace {

using ::testing::Eq;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Matcher;
using ::testing::Not;

// Runs real requests against servers in the same process and checks how each one ends. The fixture
// serves an HTTP server from its own thread, while a bare socket that never answers shows when a
// client connects and hangs up. Requests are sent from the test thread, and their results appear
// only while engine frames run, so tests alternate frames with short real pauses until a condition
// holds. Servers bind to port 0 and read back the port the system chose, so no port is fixed.
// Teardown must free the hanging handler before it can join the server.
sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Reads back the port the system assigned to a socket bound to port 0. Without it, the caller
// could not build a URL, as the address passed to bind still says 0.
int BoundPort(int socket) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

// A port nothing listens on: bound to find a free one, then closed again.
int ClosedPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    const int port = BoundPort(s);
    // The socket never listened, and once it is closed a connection to its port is refused instead
    // of left hanging.
    close(s);
    return port;
}

/// A socket that takes connections and never answers: shows whether a client came and when it
/// hung up.
class SilentListener {
public:
    // Non-blocking, so that looking for a client returns at once and the test can go on running
    // frames between looks.
    SilentListener() : m_socket(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0)) {
        sockaddr_in address = Loopback(0);
        bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // From here the system completes connections by itself: a client can connect before
        // Accepted is first called and waits in the queue until then.
        listen(m_socket, 4);
        m_port = BoundPort(m_socket);
    }
    // The object owns its descriptors; a copy would close them a second time.
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    ~SilentListener() {
        if (m_client >= 0) close(m_client);
        close(m_socket);
    }

    // The scheme can be swapped while the port stays the same, so a client that wrongly tried ftp,
    // for instance, would still show up at this socket.
    [[nodiscard]] std::string Url(const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(m_port) + "/";
    }
    /// True once a client has connected.
    bool Accepted() {
        // Keeps the first client and stops accepting after that. With nobody waiting, accept4
        // returns -1 and the next call tries again.
        if (m_client < 0) m_client = accept4(m_socket, nullptr, nullptr, SOCK_NONBLOCK);
        return m_client >= 0;
    }
    /// True once the accepted client has closed its end.
    bool PeerClosed() {
        char buffer[4096];
        for (;;) {
            // The client's request bytes arrive before its close, so they are read and thrown away
            // first. A result of 0 is the orderly end of the stream; -1 usually means there is
            // nothing to read yet, so the caller asks again. Without an accepted client the
            // descriptor is -1 and the answer is false.
            const ssize_t n = recv(m_client, buffer, sizeof buffer, 0);
            if (n == 0) return true;
            if (n < 0) return false;
        }
    }

private:
    int m_socket;
    int m_client = -1;
    int m_port = 0;
};

/// Holds a request in a routine, as game code does.
class Fetcher : public Behaviour {
public:
    bool resumed = false;
    std::string text;

    // Takes the URL by value because the routine may outlive the caller's string; a reference
    // could dangle once the routine is suspended.
    Routine Fetch(std::string url) {
        // The routine's own frame owns the request, so destroying a suspended routine destroys the
        // request too. Stopping the routine relies on this to end the transfer.
        std::unique_ptr<WebRequest> request = WebRequest::Get(std::move(url));
        co_await request->SendWebRequest();
        // Reached only when the wait ends normally, so the flag tells a finished request from a
        // stopped routine.
        resumed = true;
        text = request->downloadHandlerText();
    }
};

// Adds a local HTTP server to the engine fixture. Handlers are registered before the server thread
// starts, and several of them run on server threads, so what they share with the test is either
// atomic or guarded by the mutex.
class WebRequestTest : public test::EngineTest {
protected:
    static void SetUpTestSuite() {
        // The hanging handler answers after its client gave up; the write must not kill the test.
        std::signal(SIGPIPE, SIG_IGN);
    }

    void SetUp() override {
        EngineTest::SetUp();
        server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        server.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        server.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Holds the answer back until teardown sets the flag, so the client's timeout always
            // comes first. The predicate also covers a flag set before the wait begins and
            // spurious wakeups.
            m_releaseChanged.wait(lock, [this] { return m_released; });
            res.set_content("late", "text/plain");
        });
        server.Get("/garbled", [](const httplib::Request&, httplib::Response& res) {
            // The header promises gzip but the body is plain text, so the status arrives as 200
            // and only the decoding fails.
            res.set_header("Content-Encoding", "gzip");
            res.set_content("this is not gzip", "application/octet-stream");
        });
        // 100 MB in 64 KiB chunks, for as long as the client reads.
        server.Get("/huge", [this](const httplib::Request&, httplib::Response& res) {
            constexpr std::size_t kSize = 100'000'000;
            res.set_content_provider(kSize, "application/octet-stream",
                                     [this, chunk = std::string(64 * 1024, 'x')](std::size_t offset, std::size_t length,
                                                                                 httplib::DataSink& sink) {
                                         // The smallest of the chunk, what the server asks for and
                                         // what is left. 100,000,000 bytes make 1525 full chunks
                                         // and a last one of 57,600.
                                         const std::size_t n = std::min({chunk.size(), length, kSize - offset});
                                         hugeServed = std::max<std::size_t>(hugeServed, offset + n);
                                         // A failed write, as after the client hangs up, returns
                                         // false and ends the response early.
                                         return sink.write(chunk.data(), n);
                                     });
        });
        // 2 KiB of gzip that inflates to 2 MiB of zeros.
        server.Get("/inflates", [](const httplib::Request&, httplib::Response& res) {
            std::ifstream in(KIKO_DEVICE_TEST_DIR "/zeros-2MiB.gz", std::ios::binary);
            const std::string gzip((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The file is already compressed, so the header is set by hand and the bytes go out as
            // they are; the client does the inflating.
            res.set_header("Content-Encoding", "gzip");
            res.set_content(gzip, "application/octet-stream");
        });
        server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            // The first hop is plain HTTP, so only a check made on the redirect target can refuse
            // this one.
            res.set_redirect("file:///etc/hostname");
        });
        server.Get("/cookie/set", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Set-Cookie", "session=abc; Path=/");
            res.set_content("set", "text/plain");
        });
        server.Get("/cookie/echo", [](const httplib::Request& req, httplib::Response& res) {
            // Sends back the cookies the client presented, or an empty body when there were none.
            res.set_content(req.get_header_value("Cookie"), "text/plain");
        });
        // One request per connection, so no server thread sits waiting on an idle client when the
        // server is stopped.
        server.set_keep_alive_max_count(1);
        // Binding happens here rather than on the new thread, so the port is known before a test
        // asks for a URL.
        m_port = server.bind_to_any_port("127.0.0.1");
        m_listening = std::thread([this] { server.listen_after_bind(); });
        // A server stopped before it started listening would never stop.
        for (int i = 0; i < 1000 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(server.is_running());
    }

    void TearDown() override {
        EngineTest::TearDown();
        {
            // Set under the mutex so that a handler between checking the flag and going to sleep
            // cannot miss the change.
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_released = true;
        }
        // Must come before the join: the listening thread waits for its handlers to finish, and
        // one still held in /hang would block it forever.
        m_releaseChanged.notify_all();
        server.stop();
        m_listening.join();
    }

    [[nodiscard]] std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

    /// Runs frames with short real pauses until `done` holds; false when it never does.
    bool FramesUntil(const std::function<bool()>& done) {
        // The pauses alone add up to 4 s, well beyond the 1 s timeout that requests get by
        // default. The condition is tested before the first frame and once more after the last.
        for (int i = 0; i < 2000; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frames(1);
        }
        return done();
    }

    std::unique_ptr<WebRequest> Send(const std::string& url, int timeout = 1,
                                     const std::function<void(WebRequest&)>& set = {}) {
        std::unique_ptr<WebRequest> request = WebRequest::Get(url);
        request->timeout = timeout;
        // Runs after the timeout is set and before sending, so a case can change any setting, the
        // timeout included, while it still counts.
        if (set) set(*request);
        request->SendWebRequest();
        return request;
    }

    std::unique_ptr<WebRequest> Fetch(const std::string& url) {
        std::unique_ptr<WebRequest> request = Send(url);
        // Only records a failure and still returns the request, because a fatal assertion cannot
        // be used in a function that returns a value.
        EXPECT_TRUE(FramesUntil([&] { return request->isDone(); })) << url;
        return request;
    }

    struct Outcome {
        std::string name;
        std::string url;
        WebRequestResult result;
        // The HTTP status, or 0 when no response arrived.
        long code;
        Matcher<const std::string&> error;
        std::string text;
        std::function<void(WebRequest&)> set = {};
    };

    /// Sends every request at once (each runs on its own worker, so a hanging one holds up no
    /// other, with a 1 s timeout) and checks how each ended.
    void ExpectOutcomes(const std::vector<Outcome>& cases) {
        std::vector<std::unique_ptr<WebRequest>> requests;
        for (const Outcome& c : cases) requests.push_back(Send(c.url, 1, c.set));
        // Ends the check here when some request never finishes, so the loop below does not read
        // unfinished results.
        ASSERT_TRUE(FramesUntil([&] {
            return std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r->isDone(); });
        }));
        // Requests were added in the order of the cases, so one index serves both.
        for (std::size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].name);
            const WebRequest& r = *requests[i];
            EXPECT_EQ(EnumName(r.result()), EnumName(cases[i].result));
            EXPECT_EQ(r.responseCode(), cases[i].code);
            EXPECT_THAT(r.error(), cases[i].error);
            EXPECT_EQ(r.downloadHandlerText(), cases[i].text);
        }
    }

    httplib::Server server;
    std::atomic<std::size_t> hugeServed{0};  // bytes of /huge handed to the socket, the most of any request

private:
    int m_port = 0;
    std::thread m_listening;
    std::mutex m_mutex;
    std::condition_variable m_releaseChanged;
    // Guarded by m_mutex; the /hang handlers wait for it to turn true.
    bool m_released = false;
};

TEST_F(WebRequestTest, OutcomesKeepNetworkErrorsHttpErrorsAndTextApart) {
    // The three kinds of failure differ in what they keep: an HTTP error has its status and its
    // body, a network error has code 0 and no text, and an undecodable body has status 200 but no
    // text.
    ExpectOutcomes({
        {"ok", Url("/ok"), WebRequestResult::Success, 200, IsEmpty(), "hello"},
        {"server error", Url("/fail"), WebRequestResult::ProtocolError, 500,
         Eq("HTTP/1.1 500 Internal Server Error"), "broken"},
        {"no such page", Url("/missing"), WebRequestResult::ProtocolError, 404, Eq("HTTP/1.1 404 Not Found"), ""},
        {"hangs past the timeout", Url("/hang"), WebRequestResult::ConnectionError, 0, HasSubstr("timed out"), ""},
        {"closed port", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", WebRequestResult::ConnectionError, 0,
         HasSubstr("connect"), ""},
        {"undecodable body", Url("/garbled"), WebRequestResult::DataProcessingError, 200, Not(IsEmpty()), ""},
    });
}

TEST_F(WebRequestTest, BodiesPastTheLimitFailWithoutText) {
    // Counted as kept, after decompression.
    const std::string pastLimit = "the response body is longer than 1048576 bytes";
    // Builds a setter for one case. The byte count is captured by value, as the setter runs after
    // this call has returned.
    const auto limit = [](std::size_t bytes) { return [bytes](WebRequest& r) { r.maxBodyBytes = bytes; }; };
    // The limit is inclusive: the 5 bytes of hello pass a limit of 5 and fail one of 4. The
    // inflated file is 2,097,152 bytes, over the default of 1,048,576 and exactly 2 << 20. With
    // the body not kept, the same file succeeds under the default limit.
    ExpectOutcomes({
        {"100 MB", Url("/huge"), WebRequestResult::DataProcessingError, 200, Eq(pastLimit), ""},
        {"gzip inflating past the limit", Url("/inflates"), WebRequestResult::DataProcessingError, 200,
         Eq(pastLimit), ""},
        {"inflated within the limit", Url("/inflates"), WebRequestResult::Success, 200, IsEmpty(),
         std::string(2 << 20, '\0'), limit(2 << 20)},
        {"exactly the limit", Url("/ok"), WebRequestResult::Success, 200, IsEmpty(), "hello", limit(5)},
        {"one byte past it", Url("/ok"), WebRequestResult::DataProcessingError, 200,
         Eq("the response body is longer than 4 bytes"), "", limit(4)},
        {"body not kept", Url("/inflates"), WebRequestResult::Success, 200, IsEmpty(), "",
         [](WebRequest& r) { r.keepBody = false; }},
    });
}

// A request that keeps no body ends once the headers are in: the status is all it needs.
TEST_F(WebRequestTest, ABodyNotKeptIsNotReadPastTheHeaders) {
    const auto drop = [](WebRequest& r) { r.keepBody = false; };
    ExpectOutcomes({
        {"100 MB", Url("/huge"), WebRequestResult::Success, 200, IsEmpty(), "", drop},
        {"server error", Url("/fail"), WebRequestResult::ProtocolError, 500, Eq("HTTP/1.1 500 Internal Server Error"),
         "", drop},
    });
    // Not close to zero, because the server can write ahead into socket buffers before it notices
    // that the client has gone.
    EXPECT_LT(hugeServed.load(), 20'000'000u) << "the body was read on";
}

TEST_F(WebRequestTest, ResultArrivesOnlyDuringAFrame) {
    Fetcher& fetcher = GameObject::Create("Fetcher").AddComponent<Fetcher>();
    std::unique_ptr<WebRequest> polled = Send(Url("/ok"));
    fetcher.StartRoutine(fetcher.Fetch(Url("/ok")));
    EXPECT_TRUE(FramesUntil([&] {
        // Both states are sampled, then compared again after a pause in which no frame runs. A
        // result published straight from the worker would change one of them in between.
        const bool done = polled->isDone();
        const bool resumed = fetcher.resumed;
        // Between frames the worker may finish, but nothing it found may show yet.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(polled->isDone(), done);
        EXPECT_EQ(fetcher.resumed, resumed);
        return done && resumed;
    }));
    EXPECT_EQ(polled->downloadHandlerText(), "hello");
    EXPECT_EQ(fetcher.text, "hello");
}

TEST_F(WebRequestTest, RoutineStoppedWithItsObjectCancelsItsRequest) {
    SilentListener silent;
    Fetcher& fetcher = GameObject::Create("Fetcher").AddComponent<Fetcher>();
    fetcher.StartRoutine(fetcher.Fetch(silent.Url()));  // no timeout: only a cancel ends it
    // Waits for the connection first, so that what gets cancelled is a transfer under way.
    ASSERT_TRUE(FramesUntil([&] { return silent.Accepted(); }));
    fetcher.gameObject().SetActive(false);
    EXPECT_TRUE(FramesUntil([&] { return silent.PeerClosed(); }));
    // Gives a late result a few frames in which it could wrongly resume the routine.
    Frames(5);
    EXPECT_FALSE(fetcher.resumed);
}

TEST_F(WebRequestTest, DisposeCancelsARunningRequestAndDropsItsResult) {
    SilentListener silent;
    // A timeout of 0 means none, so the hang-up seen below can only come from Dispose.
    std::unique_ptr<WebRequest> request = Send(silent.Url(), 0);
    ASSERT_TRUE(FramesUntil([&] { return silent.Accepted(); }));
    request->Dispose();
    EXPECT_TRUE(FramesUntil([&] { return silent.PeerClosed(); }));
    Frames(5);
    // A disposed request never turns into a finished one: it stays in progress instead of
    // reporting an error.
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->result(), WebRequestResult::InProgress);
}

TEST_F(WebRequestTest, EngineShutdownCancelsAndJoinsRequestsThatOutliveIt) {
    SilentListener silent;
    std::unique_ptr<WebRequest> request = Send(silent.Url(), 0);
    ASSERT_TRUE(FramesUntil([&] { return silent.Accepted(); }));
    // The request is still held here, so the engine has to end the transfer itself. The hang-up is
    // then checked once, without polling.
    engine.reset();
    // The worker is joined, so its connection is closed already.
    EXPECT_TRUE(silent.PeerClosed());
    EXPECT_FALSE(request->isDone());
    // Destroyed after the engine on purpose: the request's cleanup must not need an engine.
    request.reset();
}

TEST_F(WebRequestTest, ClearedCookiesAreNotSent) {
    // Cookies are kept across requests, so the test starts from an empty store whatever ran before
    // it.
    WebRequest::ClearCookieCache();
    EXPECT_EQ(Fetch(Url("/cookie/set"))->result(), WebRequestResult::Success);
    EXPECT_EQ(Fetch(Url("/cookie/echo"))->downloadHandlerText(), "session=abc");
    WebRequest::ClearCookieCache();
    EXPECT_EQ(Fetch(Url("/cookie/echo"))->downloadHandlerText(), "");
}

TEST_F(WebRequestTest, OtherSchemesAreRefusedWithoutATransfer) {
    SilentListener silent;
    // The file exists, so an error about the scheme cannot be mistaken for one about a missing
    // file.
    const auto file = assets.Write("secret.txt", "secret");
    const std::string urls[] = {"file://" + file.string(), silent.Url("ftp"), silent.Url("FTP"), silent.Url("gopher"),
                                Url("/to-file")};
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        std::unique_ptr<WebRequest> request = Fetch(url);
        EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
        EXPECT_THAT(request->error(), HasSubstr("not supported"));
        EXPECT_EQ(request->downloadHandlerText(), "");
    }
    // The ftp, FTP and gopher URLs all point at this socket. A connection from any of them would
    // be waiting in its queue, so none was even opened.
    EXPECT_FALSE(silent.Accepted());
}

}  // namespace
}  // namespace kiko
