#pragma once
// Record files (*.WRec) and the download buffer share one layout, least significant byte first:
//   0-3    signature 0x30212135 (the bytes "5!!0"), set by the writer
//   4-7    download time, seconds since 1970 UTC
//   8-87   the recording's ParamBlock; its testRecords (offset 81) is the reading count n
//   88..   n readings of RecordSize() bytes each, as the instrument sent them
// A file is exactly 88 + 2n bytes and holds at most 32512 readings.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <span>

class QIODevice;

namespace RecordLayout {
inline constexpr std::uint32_t kSignature = 0x30212135;
inline constexpr std::size_t kDownloadTimeOffset = 4;
inline constexpr std::size_t kParamOffset = 8;
inline constexpr std::size_t kTestRecordsOffset = kParamOffset + 73;
inline constexpr std::size_t kHeaderSize = 88;
inline constexpr int kMaxFileRecords = 32512;  // 0x7F00
inline constexpr std::size_t kMaxFileSize = kHeaderSize + 2 * kMaxFileRecords; // 65112
inline constexpr std::size_t kDownloadBufferSize = 131070;
inline constexpr int kMaxDecodedRecords = 32768;
} // namespace RecordLayout

// Bytes per reading for a device type; 0 for a type this program cannot read.
int RecordSize(int deviceType);

std::uint16_t BufferTestRecords(std::span<const std::uint8_t> buffer);
void SetBufferTestRecords(std::span<std::uint8_t> buffer, std::uint16_t count);
std::uint32_t BufferDownloadTime(std::span<const std::uint8_t> buffer);
void SetBufferDownloadTime(std::span<std::uint8_t> buffer, std::uint32_t seconds);

// Writes the buffer as a record file: sets the signature and caps testRecords at 32512 in the
// buffer itself, then writes header and readings through the safe writer (SafeFileWriter): the
// old file is replaced only once the new one is complete and synced, so a failed write leaves
// it as it was. The reason of a failure in error when given.
bool WriteRecordFile(int deviceType, const QString &path, std::span<std::uint8_t> buffer,
                     QString *error = nullptr);

// How many readings a record file's header names and how many of them it holds. A file cut
// short (a copy broken off, a full disk) holds fewer; it is read for what it holds, and the user
// is told.
struct RecordFileCounts {
    int named = 0;
    int held = 0;
    bool Short() const { return held < named; }
};

// Reads a record file into the buffer; returns its device type (10), or 0 when it cannot be
// opened, is not a regular file (a folder, a FIFO, a device), is shorter than a header or does
// not start with the signature (the buffer is then untouched). Only the first 65112 bytes are
// read; testRecords in the buffer is lowered to the readings actually present, so every later
// reader sees one count. counts (when given) tells what the header named and what was held.
int ReadRecordFile(std::span<std::uint8_t> buffer, const QString &path, RecordFileCounts *counts = nullptr);
// The same from a device open for reading, at its start.
int ReadRecordFile(std::span<std::uint8_t> buffer, QIODevice &file, RecordFileCounts *counts = nullptr);

// What a file cut short is told by: "It holds 456 of the 1000 readings it names; only those are
// shown."
QString ShortRecordFileText(const RecordFileCounts &counts);
