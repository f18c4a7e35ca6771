/*
 * Each class here owns a LocalServer, whose single background thread accepts loopback connections
 * and calls the owner's session on them one after another. SmtpRecorder and HttpReplier keep what
 * their sessions record behind a mutex, and their accessors return copies, so the test thread can
 * read them while the server thread writes. The public settings of SmtpRecorder are read by
 * session on the server thread as each command arrives, so tests set them right after
 * construction, before a client connects. ClosedPort holds a port open but never listens on it, so
 * clients have a number that refuses connections.
 */
#pragma once
// A small TCP server of the test on 127.0.0.1 (a port the system picks): it runs a handler for each
// connection on its own thread, for a bounded number of connections and with time limits on every
// read, and stops when destroyed.
#include <arpa/inet.h>
#include <atomic>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

class LocalServer {
public:
    using Handler = std::function<void(int fd)>;
    // Binds to loopback with port 0 and reads the number the kernel chose back through
    // getsockname. Once maxConnections connections have been accepted the thread ends, and later
    // connects wait in the backlog of 8 and are never served.
    explicit LocalServer(Handler handler, int maxConnections = 20) : m_handler(std::move(handler))
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_listen, 8);
        socklen_t len = sizeof a;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        // The 100 ms poll timeout means m_stop is looked at least every 100 ms while no client
        // connects, so the destructor's join does not wait forever on an idle server.
        m_thread = std::thread([this, maxConnections] {
            for (int n = 0; n < maxConnections && !m_stop; ) {
                pollfd p{m_listen, POLLIN, 0};
                if (::poll(&p, 1, 100) <= 0)
                    continue;
                // A failed accept is not counted against maxConnections.
                const int fd = ::accept(m_listen, nullptr, nullptr);
                if (fd < 0)
                    continue;
                ++n;
                // The handler runs on this accept thread, so a second connection is served only
                // after the first handler returns. The descriptor is closed here and not by the
                // handler.
                m_handler(fd);
                ::close(fd);
            }
        });
    }
    // Join waits for a running handler, which can sit in readLine for up to its timeout per read
    // (5000 ms by default) before it gives up.
    ~LocalServer()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }
    int port() const { return m_port; }

    // One line without its CR LF; false on end, error or after timeoutMs without data.
    static bool readLine(int fd, std::string* line, int timeoutMs = 5000)
    {
        // Reads one byte per recv, so nothing past the newline is taken from the socket. For
        // example, "EHLO x\r\n" gives "EHLO x", and "abc\n" gives "abc".
        line->clear();
        while (true) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0)
                return false;
            char c;
            if (::recv(fd, &c, 1, 0) != 1)
                return false;
            if (c == '\n') {
                if (!line->empty() && line->back() == '\r')
                    line->pop_back();
                return true;
            }
            line->push_back(c);
            // 1 << 20 is 1,048,576 bytes. A peer that never sends a newline ends the read here
            // instead of growing the string.
            if (line->size() > 1 << 20)
                return false;
        }
    }
    // MSG_NOSIGNAL stops a send to a peer that has already closed from raising SIGPIPE in the test
    // process. The return value is ignored.
    static void write(int fd, const std::string& s) { ::send(fd, s.data(), s.size(), MSG_NOSIGNAL); }

private:
    Handler m_handler;
    int m_listen = -1;
    int m_port = 0;
    // Atomic because the destructor sets it on the test thread and the accept thread reads it.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// An SMTP server that records the dialogue. It offers AUTH, and STARTTLS when asked; it can refuse
// recipients. It speaks no TLS: after "STARTTLS" it closes the connection.
class SmtpRecorder {
public:
    struct Mail {
        std::string from;
        std::vector<std::string> to;
        std::string data;
    };
    // When true, the EHLO reply also lists STARTTLS between the host line and the AUTH line.
    bool offerStartTls = false;
    bool refuseStartTls = false;        // answer STARTTLS with "454 TLS not available" and go on
    std::vector<std::string> refused;   // addresses answered with 550
    std::string greeting = "220 localhost ESMTP test";
    std::string senderRefusal;          // when set, the answer to MAIL FROM once sendersAccepted mails are in
    // mails() counts the mails recorded across all sessions. With sendersAccepted 1, the first
    // MAIL FROM gets 250 while 0 mails are recorded, and each MAIL FROM after one completed DATA
    // gets senderRefusal.
    size_t sendersAccepted = 0;

    // The server starts in the member initializer, and m_server is declared last, so the mutex and
    // vectors exist before any session can touch them.
    SmtpRecorder() : m_server([this](int fd) { session(fd); }) {}
    int port() const { return m_server.port(); }
    std::vector<std::string> dialogue() const
    {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_dialogue;
    }
    std::vector<Mail> mails() const
    {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_mails;
    }

private:
    void log(const std::string& s)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_dialogue.push_back(s);
    }
    void session(int fd)
    {
        LocalServer::write(fd, greeting + "\r\n");
        // A greeting such as "421 busy" ends the session right after it is sent, as a server that
        // takes no mail would.
        if (greeting.rfind("220", 0) != 0)
            return;
        Mail mail;
        std::string line;
        while (LocalServer::readLine(fd, &line)) {
            log(line);
            // Only the first 10 characters are uppercased, so command words match in any case
            // while line keeps its original text for the arguments taken from it below.
            std::string up = line.substr(0, 10);
            for (char& c : up)
                c = char(toupper(c));
            if (up.rfind("EHLO", 0) == 0) {
                LocalServer::write(fd, std::string("250-localhost\r\n") + (offerStartTls ? "250-STARTTLS\r\n" : "") +
                                           "250 AUTH PLAIN LOGIN\r\n");
            } else if (up.rfind("HELO", 0) == 0) {
                LocalServer::write(fd, "250 localhost\r\n");
            } else if (up.rfind("STARTTLS", 0) == 0 && refuseStartTls) {
                LocalServer::write(fd, "454 TLS not available\r\n");
            } else if (up.rfind("STARTTLS", 0) == 0) {
                LocalServer::write(fd, "220 go ahead\r\n");
                return;   // no TLS here: the client must not go on in the clear
            } else if (up.rfind("AUTH PLAIN", 0) == 0) {
                // "AUTH PLAIN " is 11 characters, so a longer line carries the credentials inline.
                // Otherwise one more line is read after the 334 prompt. Every login gets 235.
                if (line.size() > 11)
                    LocalServer::write(fd, "235 ok\r\n");
                else {
                    LocalServer::write(fd, "334 \r\n");
                    if (LocalServer::readLine(fd, &line))
                        log(line);
                    LocalServer::write(fd, "235 ok\r\n");
                }
            } else if (up.rfind("AUTH LOGIN", 0) == 0) {
                // Sends two prompts, reads and logs one line after each, and accepts whatever was
                // sent.
                LocalServer::write(fd, "334 VXNlcm5hbWU6\r\n");
                if (LocalServer::readLine(fd, &line))
                    log(line);
                LocalServer::write(fd, "334 UGFzc3dvcmQ6\r\n");
                if (LocalServer::readLine(fd, &line))
                    log(line);
                LocalServer::write(fd, "235 ok\r\n");
            } else if (up.rfind("MAIL FROM", 0) == 0) {
                mail = Mail{};
                mail.from = line.substr(10);
                // mails() takes m_mutex itself, so it is called here without holding the lock.
                if (!senderRefusal.empty() && mails().size() >= sendersAccepted)
                    LocalServer::write(fd, senderRefusal + "\r\n");
                else
                    LocalServer::write(fd, "250 ok\r\n");
            } else if (up.rfind("RCPT TO", 0) == 0) {
                const std::string to = line.substr(8);
                bool refuse = false;
                for (const std::string& r : refused)
                    refuse = refuse || to.find(r) != std::string::npos;
                if (refuse) {
                    LocalServer::write(fd, "550 no such user\r\n");
                } else {
                    mail.to.push_back(to);
                    LocalServer::write(fd, "250 ok\r\n");
                }
            } else if (up.rfind("DATA", 0) == 0) {
                LocalServer::write(fd, "354 go\r\n");
                // Collects lines until a lone ".", appending CR LF to each. The mail is stored
                // under the lock because the test thread may be reading m_mails.
                while (LocalServer::readLine(fd, &line) && line != ".")
                    mail.data += line + "\r\n";
                {
                    std::lock_guard<std::mutex> g(m_mutex);
                    m_mails.push_back(mail);
                }
                LocalServer::write(fd, "250 queued\r\n");
            } else if (up.rfind("QUIT", 0) == 0) {
                LocalServer::write(fd, "221 bye\r\n");
                return;
            } else if (up.rfind("RSET", 0) == 0 || up.rfind("NOOP", 0) == 0) {
                LocalServer::write(fd, "250 ok\r\n");
            } else {
                LocalServer::write(fd, "502 unknown\r\n");
            }
        }
    }

    // Mutable so the const accessors can lock it.
    mutable std::mutex m_mutex;
    std::vector<std::string> m_dialogue;
    std::vector<Mail> m_mails;
    LocalServer m_server;   // last: it starts serving once the rest is built
};

// An HTTP server answering every GET with one status and body, recording the request paths.
class HttpReplier {
public:
    int status = 200;
    std::string body;
    HttpReplier() : m_server([this](int fd) { session(fd); }) {}
    int port() const { return m_server.port(); }
    std::vector<std::string> paths() const
    {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_paths;
    }

private:
    void session(int fd)
    {
        std::string line;
        if (!LocalServer::readLine(fd, &line))
            return;
        {
            std::lock_guard<std::mutex> g(m_mutex);
            // "GET /a/b HTTP/1.1" gives "/a/b". A line without two separate spaces is recorded
            // whole.
            const size_t a = line.find(' '), b = line.rfind(' ');
            m_paths.push_back(a != std::string::npos && b > a ? line.substr(a + 1, b - a - 1) : line);
        }
        // Skips the header lines up to the blank line. A request body is never read.
        while (LocalServer::readLine(fd, &line) && !line.empty()) {
        }
        // The reason phrase is always "X". Content-Length and Connection: close tell the client
        // where the body ends, and LocalServer closes the descriptor after this returns.
        LocalServer::write(fd, "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
                                   "\r\nConnection: close\r\n\r\n" + body);
    }
    mutable std::mutex m_mutex;
    std::vector<std::string> m_paths;
    LocalServer m_server;
};

// A loopback port on which nothing listens: bound, never listening, so a connection is refused.
class ClosedPort {
public:
    ClosedPort()
    {
        // Binding port 0 without listen keeps a kernel-chosen port held by this socket for the
        // object's lifetime, so a connect to it is refused.
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_bound = ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        socklen_t len = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
    }
    ~ClosedPort() { ::close(m_fd); }
    // Copying is deleted so that only one object closes m_fd.
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
    bool bound() const { return m_bound; }
    int port() const { return m_port; }

private:
    int m_fd = -1;
    bool m_bound = false;
    int m_port = 0;
};
