#pragma once
// The console's hardware buttons as short UDP datagrams: received on a thread of the listener's
// own and handed on as receivedSignal, emitted on that thread (receivers take it queued).
// The socket is bound to the one address and port the installation names; datagrams from a sender
// that is not listed, and those beyond a few a second, are dropped. A receive error is logged and
// the next receive armed. Destroying the listener stops the thread and waits for it.

#include <QObject>
#include <QString>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/system/error_code.hpp>

#include <array>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

class ExternalButtonListener : public QObject {
    Q_OBJECT
public:
    struct Options {
        std::string address = "127.0.0.1";
        int port = 0;
        // The senders' IPv4 addresses whose datagrams are taken.
        std::vector<std::string> senders{"127.0.0.1"};
        // At most this many datagrams a second are handed on; the rest are dropped.
        int maxPerSecond = 5;
    };

    // The installation's setting file of the listener, in its shared data folder:
    //   {"address": "127.0.0.1", "port": 5050, "senders": ["127.0.0.1"]}
    // (address and senders default to loopback). Without the file, or without a port, there is
    // no listener.
    static QString const kInstallationFileName;
    // Reads the file at `path` into `options`: false when it names no listener; a file that cannot
    // be understood is logged and names none.
    static bool readOptions(QString const& path, Options& options);
    // The texts the console's buttons send: "PWR_PRESSED", "BRIGHT_UP" and "BRIGHT_DOWN".
    static bool isButtonText(QString const& text);

    // Binds the socket and starts receiving. A bad address or a port that cannot be bound throws
    // boost::system::system_error.
    ExternalButtonListener(QObject* parent, Options const& options);
    ~ExternalButtonListener() override;

    // The port the socket is bound to (the one asked for, or the system's choice for port 0).
    int port() const { return m_port; }

signals:
    void receivedSignal(const QString& signal);

private:
    static constexpr std::size_t kBufferSize = 20;

    void start();
    void start_receive();
    void handle_receive(const boost::system::error_code& error, std::size_t bytes);
    bool acceptSender() const;
    bool withinRate();

    boost::asio::io_context m_context;
    boost::asio::ip::udp::socket m_socket;
    boost::asio::ip::udp::endpoint m_sender;
    std::array<char, kBufferSize> m_buffer{};
    std::vector<boost::asio::ip::address> m_senders;
    int const m_maxPerSecond;
    int m_port = 0;
    // Listener thread only: the current one-second window and what it let through.
    std::chrono::steady_clock::time_point m_windowStart;
    int m_inWindow = 0;
    bool m_floodLogged = false;
    std::thread m_thread;
};
