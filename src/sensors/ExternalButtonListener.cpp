#include "ExternalButtonListener.h"

#include "core/JsonFile.h"
#include "core/Log.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonObject>

#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>

#include <pthread.h>

#include <algorithm>

using namespace velmora::logger;
using boost::asio::ip::udp;

QString const ExternalButtonListener::kInstallationFileName = QStringLiteral("buttons.json");

namespace {

bool isIPv4(QJsonValue const& value)
{
    QHostAddress const address(value.toString());
    return value.isString() && address.protocol() == QAbstractSocket::IPv4Protocol;
}

} // namespace

bool ExternalButtonListener::readOptions(QString const& path, Options& options)
{
    if (!QFile::exists(path))
        return false;
    QJsonObject const settings = velmora::ecs::readJsonObjectFile(path);
    int const port = settings.value("port").toInt(0);
    if (port <= 0 || port > 65535) {
        ECS_LOG_ERROR(WARNING) << "hardware button listener: no valid port in " << path;
        return false;
    }
    Options read;
    read.port = port;
    if (settings.contains("address")) {
        if (!isIPv4(settings.value("address"))) {
            ECS_LOG_ERROR(WARNING) << "hardware button listener: the address in " << path << " is not IPv4";
            return false;
        }
        read.address = settings.value("address").toString().toStdString();
    }
    if (settings.contains("senders")) {
        read.senders.clear();
        for (QJsonValue const& sender : settings.value("senders").toArray()) {
            if (!isIPv4(sender)) {
                ECS_LOG_ERROR(WARNING) << "hardware button listener: a sender in " << path << " is not IPv4";
                return false;
            }
            read.senders.push_back(sender.toString().toStdString());
        }
    }
    options = read;
    return true;
}

bool ExternalButtonListener::isButtonText(QString const& text)
{
    return text == QLatin1String("PWR_PRESSED") || text == QLatin1String("BRIGHT_UP") ||
           text == QLatin1String("BRIGHT_DOWN");
}

ExternalButtonListener::ExternalButtonListener(QObject* parent, Options const& options)
    : QObject(parent), m_socket(m_context), m_maxPerSecond(options.maxPerSecond)
{
    for (std::string const& sender : options.senders)
        m_senders.push_back(boost::asio::ip::make_address_v4(sender));
    udp::endpoint const local(boost::asio::ip::make_address_v4(options.address),
                              static_cast<unsigned short>(options.port));
    m_socket.open(udp::v4());
    m_socket.bind(local);
    m_port = m_socket.local_endpoint().port();
    start_receive();
    m_thread = std::thread([this] { start(); });
}

ExternalButtonListener::~ExternalButtonListener()
{
    m_context.stop();
    if (m_thread.joinable())
        m_thread.join();
    boost::system::error_code ignored;
    m_socket.close(ignored);
}

void ExternalButtonListener::start()
{
    pthread_setname_np(pthread_self(), "Ext btn Listene");
    try {
        m_context.run();
    } catch (std::exception const& e) {
        ECS_LOG_ERROR(ERROR) << "hardware button listener stopped: " << e.what();
    }
}

void ExternalButtonListener::start_receive()
{
    m_socket.async_receive_from(boost::asio::buffer(m_buffer), m_sender,
                                [this](boost::system::error_code const& error, std::size_t bytes) {
                                    handle_receive(error, bytes);
                                });
}

void ExternalButtonListener::handle_receive(const boost::system::error_code& error, std::size_t bytes)
{
    if (error == boost::asio::error::operation_aborted)
        return;
    if (error && error != boost::asio::error::message_size) {
        ECS_LOG_ERROR(WARNING) << "hardware button receive error: " << error.message();
        start_receive();
        return;
    }
    if (!acceptSender()) {
        ECS_LOG_ERROR(WARNING) << "hardware button datagram from an unlisted sender "
                               << m_sender.address().to_string() << " dropped";
    } else if (withinRate()) {
        emit receivedSignal(QString::fromUtf8(m_buffer.data(), int(std::min(bytes, kBufferSize))));
    }
    start_receive();
}

bool ExternalButtonListener::acceptSender() const
{
    return std::find(m_senders.begin(), m_senders.end(), m_sender.address()) != m_senders.end();
}

bool ExternalButtonListener::withinRate()
{
    auto const now = std::chrono::steady_clock::now();
    if (now - m_windowStart >= std::chrono::seconds(1)) {
        m_windowStart = now;
        m_inWindow = 0;
        m_floodLogged = false;
    }
    if (m_inWindow < m_maxPerSecond) {
        ++m_inWindow;
        return true;
    }
    if (!m_floodLogged) {
        ECS_LOG_ERROR(WARNING) << "hardware button datagrams beyond " << m_maxPerSecond
                               << " a second dropped";
        m_floodLogged = true;
    }
    return false;
}
