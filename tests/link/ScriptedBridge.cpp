/*
 * Stands in for the device in link tests: calls are logged as text, and writes and reads end as
 * the test has scripted. WriteData remembers the request, so that a responder can answer it in the
 * following ReadData. The script queues are used up one entry per call. Nothing here locks, so
 * calls from several threads must be kept apart by the caller.
 */
#include "ScriptedBridge.h"

#include "DeviceWatcher.h"
#include "Protocol.h"

#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstring>

std::string Hex(std::span<const std::uint8_t> bytes)
{
    std::string text;
    // Two hex digits and the terminating zero fit.
    char piece[4];
    for (std::uint8_t b : bytes) {
        std::snprintf(piece, sizeof piece, "%02X", b);
        if (!text.empty())
            text += ' ';
        text += piece;
    }
    return text;
}

Bytes ReplyOf(std::initializer_list<std::uint8_t> bytes)
{
    Bytes reply(bytes);
    reply.push_back(0x00);
    return reply;
}

Bytes WithSum(Bytes reply)
{
    // An empty reply has no last byte to replace and is returned as it is.
    if (!reply.empty())
        reply.back() = FrameChecksum(std::span(reply).first(reply.size() - 1));
    return reply;
}

void ScriptedBridge::Init() { log.push_back("Init"); }

QString ScriptedBridge::DeviceInterfaceClass() const { return QStringLiteral("test"); }

std::unique_ptr<DeviceWatcher> ScriptedBridge::CreateDeviceWatcher(QObject *) { return nullptr; }

BridgeHandle ScriptedBridge::OpenDevice(std::uint16_t vendorId, std::uint16_t productId)
{
    char line[32];
    std::snprintf(line, sizeof line, "Open %04X %04X", vendorId, productId);
    log.push_back(line);
    // A failed open is logged too. The handle is not advanced, so a reopen gets the same number
    // unless the test changes it.
    return openSucceeds ? nextHandle : kNoHandle;
}

bool ScriptedBridge::SetRate(BridgeHandle handle, int baud, int parity, int stopBits, int dataBits, int interval)
{
    log.push_back("SetRate " + std::to_string(handle) + " " + std::to_string(baud) + " " + std::to_string(parity) + " "
                  + std::to_string(stopBits) + " " + std::to_string(dataBits) + " " + std::to_string(interval));
    return true;
}

bool ScriptedBridge::SetTimeOut(BridgeHandle handle, int writeMs, int readMs)
{
    log.push_back("SetTimeOut " + std::to_string(handle) + " " + std::to_string(writeMs) + " " + std::to_string(readMs));
    return true;
}

bool ScriptedBridge::WriteData(BridgeHandle handle, const std::uint8_t *data, int length, ManualResetEvent *)
{
    m_lastRequest.assign(data, data + length);
    // The handle is named only when it is not the current one, so ordinary lines stay short and a
    // write to an old handle stands out.
    log.push_back("Write " + Hex(m_lastRequest) + (handle == nextHandle ? "" : " on " + std::to_string(handle)));
    if (writeResults.empty())
        return true;
    const bool ok = writeResults.front();
    writeResults.pop_front();
    return ok;
}

bool ScriptedBridge::ReadData(BridgeHandle, std::uint8_t *buffer, int *length, int, ManualResetEvent *)
{
    log.push_back("Read " + std::to_string(*length));
    // Runs before a reply is chosen, so the hook can still change the script for this very read.
    if (duringRead)
        duringRead();
    // Starts as a failed read, which is the outcome when there is neither a scripted reply nor a
    // responder. A scripted nullopt also fails the read, without asking the responder.
    ReadResult result;
    if (!replies.empty()) {
        result = replies.front();
        replies.pop_front();
    } else if (responder) {
        result = responder(m_lastRequest);
    }
    if (!result)
        return false;
    // On entry length is the room in the buffer; a longer reply is cut to fit.
    const std::size_t n = std::min(result->size(), static_cast<std::size_t>(*length));
    std::memcpy(buffer, result->data(), n);
    *length = static_cast<int>(n);
    return true;
}

void ScriptedBridge::CloseDevice(BridgeHandle handle) { log.push_back("Close " + std::to_string(handle)); }

std::vector<std::string> ScriptedBridge::Lines(const std::string &prefix) const
{
    std::vector<std::string> lines;
    for (const std::string &line : log)
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    return lines;
}
