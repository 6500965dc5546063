// The fault host: one thread accepts, one thread per connection plays the fault.
#include "support/fault_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace snackboard::testing {

namespace {

// Plays one chosen fault to every client that connects over loopback. The accept thread hands each
// connection to a thread running Serve, which reads the request headers, counts the request and
// sends the answer for the fault. The mutex guards the lists of open sockets and threads, while
// the atomic stopping flag ends the loops. Waits are cut into slices of 10 or 20 ms so that the
// destructor is not held up by a slow fault. The body callback runs on the connection threads
// without a lock, so it must bear concurrent calls.
std::string Answer(const std::string& status, const std::string& type, const std::string& body) {
    return "HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// A fixed seed makes the 4096 bytes the same on every run, so a failing test can be repeated. Each
// byte is the top eight bits of the generator's state.
std::string GarbageBytes() {
    std::string bytes;
    uint32_t state = 0x9e3779b9u;
    for (int i = 0; i < 4096; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes.push_back(static_cast<char>(state >> 24));
    }
    // Guarantees a NUL inside the body whatever the generator yields, for clients that treat the
    // bytes as a C string.
    bytes[100] = '\0';
    return bytes;
}

const char* const kPortalPage =
    "<!DOCTYPE html>\n<html>\n<head><title>Guest Wi-Fi</title></head>\n<body>\n"
    "<h1>Welcome, please log in</h1>\n<form method=\"post\" action=\"/login\">\n"
    "Room, surname: <input name=\"room\">, <input name=\"name\">\n"
    "<input type=\"submit\" value=\"Connect\">\n</form>\n</body>\n</html>\n";

}  // namespace

const char* FaultName(Fault fault) {
    switch (fault) {
        case Fault::Refused: return "refused";
        case Fault::Status500: return "http_500";
        case Fault::Status404: return "http_404";
        case Fault::NeverAnswers: return "never_answers";
        case Fault::Drip: return "drip";
        case Fault::CutShort: return "cut_short";
        case Fault::Garbage: return "garbage";
        case Fault::EmptyBody: return "empty_body";
        case Fault::HtmlPage: return "html_page";
    }
    return "?";
}

FaultServer::FaultServer(Fault f, std::function<std::string(const std::string&)> body)
    : fault(f), goodBody(std::move(body)) {
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname below reads back which one it chose.
    address.sin_port = 0;
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    // A bound socket that does not listen answers every connection with a reset, and keeps the
    // port from going to anyone else while the test runs.
    if (fault == Fault::Refused) return;
    ::listen(listener, 16);
    // Started last, since AcceptLoop uses the listener at once.
    acceptThread = std::thread([this] { AcceptLoop(); });
}

// The order matters. Joining the accept thread first means no connection can be added after the
// lists are handled. Shutting the sockets down wakes threads blocked in send or recv, and only
// then are they joined.
FaultServer::~FaultServer() {
    stopping = true;
    if (acceptThread.joinable()) acceptThread.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(connectionsMutex);
        for (int c : openConnections) ::shutdown(c, SHUT_RDWR);
        // Moved out so that the joins happen without the mutex: Serve takes it on its way out, and
        // joining under the lock would deadlock.
        threads.swap(connectionThreads);
    }
    for (std::thread& t : threads) t.join();
    ::close(listener);
}

std::string FaultServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

void FaultServer::AcceptLoop() {
    while (!stopping) {
        pollfd waiting{listener, POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0) continue;
        int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        // Held until both lists are updated. A connection that ends at once waits for this lock
        // before it removes its socket, so the entry is already there to be found.
        std::lock_guard<std::mutex> lock(connectionsMutex);
        openConnections.push_back(connection);
        // Finished threads stay in the list too; the destructor joins them all.
        connectionThreads.emplace_back([this, connection] { Serve(connection); });
    }
}

// Reads and drops whatever the client still sends, and returns early when the client hangs up or
// the socket is shut down.
void FaultServer::WaitForStop(int connection) {
    while (!stopping) {
        pollfd waiting{connection, POLLIN, 0};
        if (::poll(&waiting, 1, 20) > 0) {
            char sink[512];
            if (::recv(connection, sink, sizeof sink, 0) <= 0) return;
        }
    }
}

bool FaultServer::SendAll(int connection, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size() && !stopping) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error instead of a SIGPIPE that would end the test process.
        ssize_t n = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return sent == bytes.size();
}

void FaultServer::Serve(int connection) {
    std::string request;
    char buffer[1024];
    // Reads up to the blank line that ends the headers. A client that hangs up earlier gets no
    // answer and is not counted.
    while (!stopping && request.find("\r\n\r\n") == std::string::npos) {
        pollfd waiting{connection, POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0) continue;
        ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
    }
    if (request.find("\r\n\r\n") != std::string::npos) {
        // Counted before any answer goes out, so a client holding its response already finds
        // itself in Requests().
        ++requests;
        // The path lies between the first two spaces: in "GET /food_info.csv HTTP/1.1" start is 4,
        // the next space is at 18, and the 14 characters between them are the path.
        size_t start = request.find(' ') + 1;
        std::string path = request.substr(start, request.find(' ', start) - start);
        switch (fault) {
            case Fault::Refused: break;
            case Fault::Status500:
                SendAll(connection, Answer("500 Internal Server Error", "text/plain", "Internal Server Error"));
                break;
            case Fault::Status404: SendAll(connection, Answer("404 Not Found", "text/plain", "Not Found")); break;
            case Fault::NeverAnswers: WaitForStop(connection); break;
            case Fault::Drip: {
                std::string answer = Answer("200 OK", "text/csv", goodBody(path));
                for (size_t i = 0; i < answer.size() && !stopping; ++i) {
                    // One byte per send, then a second's pause, so a 100-byte answer takes about
                    // 100 seconds. Each byte arrives well within a typical idle timeout; only a
                    // limit on the whole request ends it sooner.
                    if (!SendAll(connection, answer.substr(i, 1))) break;
                    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
                    while (!stopping && std::chrono::steady_clock::now() < until) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    }
                }
                break;
            }
            case Fault::CutShort: {
                // Whole lines only, so the part that arrives is itself a table a parser would take.
                std::string body = goodBody(path);
                // Finds the last line break at or before the middle. For the 12-byte body
                // "a,b\n1,2\n3,4\n" the search starts at 6 and finds 3, so the 4 bytes "a,b\n" are
                // kept.
                size_t cut = body.rfind('\n', body.size() / 2);
                std::string answer = Answer("200 OK", "text/csv", body);
                // The headers were made for the full body, so Content-Length still promises 12
                // bytes in that example. Without a line break in the first half, only the headers
                // are sent.
                answer.resize(answer.size() - body.size() + (cut == std::string::npos ? 0 : cut + 1));
                SendAll(connection, answer);
                break;
            }
            case Fault::Garbage:
                SendAll(connection, Answer("200 OK", "application/octet-stream", GarbageBytes()));
                break;
            case Fault::EmptyBody: SendAll(connection, Answer("200 OK", "text/csv", "")); break;
            case Fault::HtmlPage: SendAll(connection, Answer("200 OK", "text/html", kPortalPage)); break;
        }
    }
    std::lock_guard<std::mutex> lock(connectionsMutex);
    // The socket leaves the list before it is closed, under the same lock. Otherwise the
    // destructor could shut down a descriptor number that has since been reused for something
    // else.
    openConnections.erase(std::remove(openConnections.begin(), openConnections.end(), connection),
                          openConnections.end());
    ::close(connection);
}

}  // namespace snackboard::testing
