#pragma once
// How a replay matches a request of the program with the requests a cable trace holds: by its
// bytes, except where they carry the PC's clock, which differs from run to run. Set Time
// matches on its command and length; the parameter segment that holds the setting time
// (segment 2) on its command, segment and length.

#include <QByteArray>
#include <cstdint>
#include <span>

QByteArray ReplayKey(std::span<const std::uint8_t> request);
