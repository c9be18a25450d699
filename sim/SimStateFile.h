#pragma once
// The simulated instrument's memory in a file, so a series of runs (command-line calls) meets
// one instrument. Layout, least significant byte first:
//   0    8 bytes  "ORVSIMST"
//   8    u32      format version (1)
//   12   u64      level seed
//   20   i64      clock reading, ms of the instrument's count
//   28   i64      PC time of that reading, ms since 1970 UTC
//   36   u8       flags: 1 settings, 2 recording held, 4 recording in progress
//   37   80 bytes programmed block (the instrument's byte order)
//   117  80 bytes recording block
//   197  u32      reading count n (at most 32512)
//   201  n × u16  readings
// A file of any other size or content is refused, never half-read.

#include "SimInstrument.h"

#include <QByteArray>
#include <QString>

namespace SimStateLayout {
inline constexpr char kMagic[] = "ORVSIMST";
inline constexpr std::uint32_t kVersion = 1;
inline constexpr int kHeaderSize = 201;
} // namespace SimStateLayout

QByteArray EncodeSimMemory(const SimMemory &memory);
// False with a reason when the bytes are not a state this program wrote.
bool DecodeSimMemory(const QByteArray &bytes, SimMemory &memory, QString *error);

// Writes the file whole or not at all.
bool SaveSimState(const QString &path, const SimMemory &memory, QString *error);

enum class SimStateLoad { Loaded, Missing, Bad };
// Missing: there is no file yet (a fresh instrument). Bad: error says why.
SimStateLoad LoadSimState(const QString &path, SimMemory &memory, QString *error);
